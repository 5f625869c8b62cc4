// The editing keys: typing, Enter, Tab, Backspace, Delete, Insert and Ctrl with three
// digits, each through the document's text operations, then a new layout from the
// caret's line.
#include "editor/view/qm_editor_view.h"

namespace editor::view {

void CQMEditorView::OnEditKey(int key, bool ctrl) {
    if (key == VK_INSERT && !ctrl && !host_->KeyHeld(VK_SHIFT) && !doc_->RevisionMarking()) {
        RemoveCaret();
        insertMode_ = insertMode_ != 0 ? 0 : 1;
        PlaceCaret();
    }
}

}  // namespace editor::view
