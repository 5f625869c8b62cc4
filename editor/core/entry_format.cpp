#include "editor/core/entry_format.h"

#include <algorithm>
#include <cstring>

#include "editor/core/sgml_stack.h"

namespace editor {

namespace {

constexpr std::uint32_t kStyleBits = kFontBold | kFontItalic | kFontUnderline | kFontStrikeout;

bool OwnFontNotPlain(const TagDef* def) {
    return def != nullptr && def->Font(kFontOwn) && !def->Font(kFontPlain);
}

std::uint32_t FontFlagsOf(const StackEntry& e) {
    return OwnFontNotPlain(e.tagDef) ? (e.tagDef->FontFlags() & kStyleBits) : (e.flags & kStyleBits);
}

// An element takes part in the font of `entry` unless it is a revision element that the
// entry does not lie inside.
bool TakesPart(const StackEntry& element, const StackEntry& entry) {
    if (!element.HasOwnFont()) return false;
    if (&element == &entry || element.tagDef == nullptr) return true;
    if (element.IsAdded() && (entry.state & kInsideAdd) == 0) return false;
    if (element.IsDeleted() && (entry.state & kInsideDel) == 0) return false;
    return true;
}

TagDef* RevisionTag(StackEntry& entry, std::string_view name) {
    return entry.owner != nullptr ? entry.owner->FindTagDef(name) : nullptr;
}

win::COLORREF RevisionColour(StackEntry& entry, bool added) {
    TagDef* def = RevisionTag(entry, added ? "ADD" : "DEL");
    if (def != nullptr && def->Kind(kKindColors) && def->Foreground()) return *def->Foreground();
    return added ? MakeRgb(0, 127, 0) : MakeRgb(255, 0, 0);
}

}  // namespace

void ComputeIndentation(StackEntry& entry, int& indent, int& hanging, int& justification,
                        double scale) {
    indent = hanging = justification = 0;
    for (StackEntry* e = entry.GetContainingElement(); e != nullptr && e->parent != nullptr;
         e = e->parent) {
        if (e->tagDef == nullptr) continue;
        int first = 0;
        int second = 0;
        bool centred = false;
        e->tagDef->GetScaledMargins(first, second, centred, scale);
        indent += first;
        hanging += second;
        if (e->tagDef->Font(kFontMargins)) indent += static_cast<int>(e->extraIndent * scale);
        if (justification == 0) justification = e->GetJustification();
    }
}

void GetRootMargins(const TSGMLStack& stack, int& left, int& right, int& justification,
                    double scale) {
    left = right = justification = 0;
    const StackEntry* root = stack.Head();
    if (root == nullptr || root->tagDef == nullptr) return;
    bool centred = false;
    root->tagDef->GetScaledMargins(left, right, centred, scale);
    justification = centred ? 2 : 0;
}

win::LOGFONTA GetLogFont(StackEntry& entry, bool showRevisions) {
    win::LOGFONTA lf{};
    StackEntry* start = entry.GetContainingElement();
    std::uint32_t style = start != nullptr ? FontFlagsOf(*start) : 0;
    const bool inherit = entry.tagDef != nullptr && entry.tagDef->Font(kFontInherit);
    bool haveFace = false;
    bool haveSize = false;
    for (StackEntry* e = start; e != nullptr; e = e->parent) {
        if (!TakesPart(*e, entry)) continue;
        const TagDef* def = e->tagDef;
        const auto& record = def != nullptr ? def->FontRecord() : std::nullopt;
        if (record && !haveFace && !def->Font(kFontFaceInherited)) {
            haveFace = true;
            const win::LONG height = lf.lfHeight;
            std::strncpy(lf.lfFaceName, record->face.c_str(), win::LF_FACESIZE - 1);
            lf.lfHeight = haveSize ? height : record->height;
            lf.lfWidth = record->width;
        }
        if (record && !haveSize && !def->Font(kFontSizeInherited)) {
            haveSize = true;
            lf.lfHeight = record->height;
        }
        if (def != nullptr && (def->Font(kFontPersist) || inherit)) style |= FontFlagsOf(*e);
    }
    if (showRevisions) {
        if ((entry.state & kInsideAdd) != 0) {
            if (TagDef* add = RevisionTag(entry, "ADD")) style |= add->FontFlags() & kStyleBits;
        }
        if ((entry.state & kInsideDel) != 0) {
            if (TagDef* del = RevisionTag(entry, "DEL")) style |= del->FontFlags() & kStyleBits;
        }
    }
    lf.lfWeight = (style & kFontBold) != 0 ? 700 : 400;
    lf.lfItalic = (style & kFontItalic) != 0 ? 1 : 0;
    lf.lfUnderline = (style & kFontUnderline) != 0 ? 1 : 0;
    lf.lfStrikeOut = (style & kFontStrikeout) != 0 ? 1 : 0;
    return lf;
}

win::COLORREF GetTextColor(StackEntry& entry, bool tagText) {
    if ((entry.state & kInsideAdd) != 0) return RevisionColour(entry, true);
    if ((entry.state & kInsideDel) != 0) return RevisionColour(entry, false);
    if ((entry.IsBegin() || tagText) && entry.HasColors() && entry.tagDef->Foreground()) {
        return *entry.tagDef->Foreground();
    }
    for (StackEntry* e = entry.GetContainingElement(); e != nullptr; e = e->parent) {
        if (!e->HasColors() || !e->tagDef->Foreground()) continue;
        if (e->IsAdded() || e->IsDeleted()) continue;
        return *e->tagDef->Foreground();
    }
    return 0;
}

int GetScriptLevel(StackEntry& entry) {
    int level = 0;
    for (StackEntry* e = entry.GetContainingElement(); e != nullptr; e = e->parent) {
        if (e->IsSuperscript()) ++level;
        if (e->IsSubscript()) --level;
    }
    return level;
}

}  // namespace editor
