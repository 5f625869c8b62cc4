// The view filters: Notes, Revisions and Units hide tags of the document's tag table or
// draw them plain.
#include "editor/view/qm_editor_view.h"

namespace editor::view {

namespace {

void SetTagBit(CQMEditorDoc& doc, const char* name, std::uint32_t bit, bool on) {
    if (TagDef* def = doc.FindTagDef(name)) def->SetFontBit(bit, on);
}

}  // namespace

void CQMEditorView::ApplyViewFilters(bool force) {
    if (doc_ == nullptr) return;
    if (options_.notes == 0 || force) {
        SetTagBit(*doc_, "NTE", kFontHidden, options_.notes == 0);
        SetTagBit(*doc_, "HDR", kFontHidden, options_.notes == 0);
    }
    if (options_.revisions == 0 || force) {
        SetTagBit(*doc_, "DEL", kFontHidden, options_.revisions == 0);
        SetTagBit(*doc_, "ADD", kFontPlain, options_.revisions == 0);
    }
    if (options_.units != 3 || force) {
        SetTagBit(*doc_, "MET", kFontHidden, options_.units == 1);
        SetTagBit(*doc_, "ENG", kFontHidden, options_.units == 2);
    }
}

}  // namespace editor::view
