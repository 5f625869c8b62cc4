/*
 * Works out margins, font, colour and script level for one entry by walking the parent links
 * outwards from its containing element. Margins and script levels add up over the walk, colour and
 * justification stop at the first element that supplies one, and the font is composed by tagformat
 * from a list of layers. The inside-ADD and inside-DEL bits of the entry's state decide whether
 * revision elements and their styles count.
 */
#include "editor/core/entry_format.h"

#include <cstring>
#include <vector>

#include "editor/core/sgml_stack.h"
#include "tagformat/font_compose.h"

namespace editor {

namespace {

constexpr std::uint32_t kStyleBits = kFontBold | kFontItalic | kFontUnderline | kFontStrikeout;

// A null definition answers false, so FontFlagsOf can pass an entry without a tag and fall back to
// the entry's own flags.
bool OwnFontNotPlain(const TagDef* def) { return def != nullptr && def->Font(kFontOwn) && !def->Font(kFontPlain); }

std::uint32_t FontFlagsOf(const StackEntry& e) {
    // Both sources are masked to the four style bits, so no other flag reaches the composed font.
    return OwnFontNotPlain(e.tagDef) ? (e.tagDef->FontFlags() & kStyleBits) : (e.flags & kStyleBits);
}

// An element takes part in the font of `entry` unless it is a revision element that the
// entry does not lie inside.
bool TakesPart(const StackEntry& element, const StackEntry& entry) {
    if (!element.HasOwnFont()) return false;
    // The entry itself passes before the revision tests, so an ADD or DEL element keeps its own
    // font even when its state does not place it inside itself.
    if (&element == &entry || element.tagDef == nullptr) return true;
    if (element.IsAdded() && (entry.state & kInsideAdd) == 0) return false;
    if (element.IsDeleted() && (entry.state & kInsideDel) == 0) return false;
    return true;
}

TagDef* RevisionTag(StackEntry& entry, std::string_view name) {
    // An entry without an owner gets null; callers then add no style or use the built-in colour.
    return entry.owner != nullptr ? entry.owner->FindTagDef(name) : nullptr;
}

// What an element taking part gives the font (the element rule of tagformat).
tagformat::FontLayer LayerOf(const StackEntry& element) {
    // Needs a tag definition; GetLogFont checks for one before calling.
    const TagDef& def = *element.tagDef;
    tagformat::FontLayer layer;
    if (const auto& record = def.FontRecord()) {
        win::LOGFONTA& lf = layer.font.emplace();
        // The new record starts zeroed, so copying at most LF_FACESIZE - 1 characters keeps the
        // ending null. Without a font record the layer has no font but still carries its flags and
        // styles.
        std::strncpy(lf.lfFaceName, record->face.c_str(), win::LF_FACESIZE - 1);
        lf.lfHeight = record->height;
        lf.lfWidth = record->width;
    }
    layer.faceInherited = def.Font(kFontFaceInherited);
    layer.sizeInherited = def.Font(kFontSizeInherited);
    layer.persist = def.Font(kFontPersist);
    layer.styles = FontFlagsOf(element);
    return layer;
}

// The styles of the ADD and DEL tags for an entry inside those elements.
std::uint32_t RevisionStyles(StackEntry& entry) {
    // An entry can lie inside both elements; the styles are then combined.
    std::uint32_t styles = 0;
    if ((entry.state & kInsideAdd) != 0) {
        if (TagDef* add = RevisionTag(entry, "ADD")) styles |= add->FontFlags() & kStyleBits;
    }
    if ((entry.state & kInsideDel) != 0) {
        if (TagDef* del = RevisionTag(entry, "DEL")) styles |= del->FontFlags() & kStyleBits;
    }
    return styles;
}

win::COLORREF RevisionColour(StackEntry& entry, bool added) {
    TagDef* def = RevisionTag(entry, added ? "ADD" : "DEL");
    // The tag's colour is used only when its colours are defined and a foreground is set.
    // Otherwise additions are green and deletions red.
    if (def != nullptr && def->Kind(kDefColors) && def->Foreground()) return *def->Foreground();
    return added ? MakeRgb(0, 127, 0) : MakeRgb(255, 0, 0);
}

}  // namespace

void ComputeIndentation(StackEntry& entry, int& indent, int& hanging, int& justification, double scale) {
    indent = hanging = justification = 0;
    // The parent test ends the walk before the root, whose margins GetRootMargins supplies, so a
    // caller that adds the two does not count them twice.
    for (StackEntry* e = entry.GetContainingElement(); e != nullptr && e->parent != nullptr; e = e->parent) {
        if (e->tagDef == nullptr) continue;
        int first = 0;
        int second = 0;
        bool centred = false;
        e->tagDef->GetScaledMargins(first, second, centred, scale);
        indent += first;
        hanging += second;
        // The fraction is cut for each element, not for the sum: an extra indent of 3 at scale 1.5
        // adds 4.
        if (e->tagDef->Font(kFontMargins)) indent += static_cast<int>(e->extraIndent * scale);
        // The innermost element with a justification wins; 0 means none found so far.
        if (justification == 0) justification = e->GetJustification();
    }
}

void GetRootMargins(const TSGMLStack& stack, int& left, int& right, int& justification, double scale) {
    left = right = justification = 0;
    const StackEntry* root = stack.Head();
    if (root == nullptr || root->tagDef == nullptr) return;
    bool centred = false;
    root->tagDef->GetScaledMargins(left, right, centred, scale);
    justification = centred ? 2 : 0;
}

win::LOGFONTA GetLogFont(StackEntry& entry, bool showRevisions) {
    StackEntry* start = entry.GetContainingElement();
    // Asked for every measured text and every display run: the layers' buffer is kept, so
    // a call allocates nothing once it has met the deepest nesting.
    thread_local std::vector<tagformat::FontLayer> layers;
    layers.clear();
    // Layers are listed from the innermost element outwards, and that order must be kept for the
    // composition.
    for (StackEntry* e = start; e != nullptr; e = e->parent)
        if (e->tagDef != nullptr && TakesPart(*e, entry)) layers.push_back(LayerOf(*e));
    const bool inherit = entry.tagDef != nullptr && entry.tagDef->Font(kFontInherit);
    // The containing element's styles are passed separately, so they are supplied even when that
    // element added no layer.
    return tagformat::ComposeElementFont(layers, start != nullptr ? FontFlagsOf(*start) : 0, inherit,
                                         showRevisions ? RevisionStyles(entry) : 0);
}

win::COLORREF GetTextColor(StackEntry& entry, bool tagText) {
    // ADD is tested first, so an entry inside both elements gets the addition colour.
    if ((entry.state & kInsideAdd) != 0) return RevisionColour(entry, true);
    if ((entry.state & kInsideDel) != 0) return RevisionColour(entry, false);
    // A begin entry shows its own tag's colour ahead of its ancestors'. HasColors must imply a tag
    // definition here, because the pointer is then used unchecked.
    if ((entry.IsBegin() || tagText) && entry.HasColors() && entry.tagDef->Foreground()) {
        return *entry.tagDef->Foreground();
    }
    for (StackEntry* e = entry.GetContainingElement(); e != nullptr; e = e->parent) {
        if (!e->HasColors() || !e->tagDef->Foreground()) continue;
        // Both revision bits are clear by this point, so an ADD or DEL element met on the way must
        // not lend its colour.
        if (e->IsAdded() || e->IsDeleted()) continue;
        return *e->tagDef->Foreground();
    }
    return 0;
}

int GetScriptLevel(StackEntry& entry) {
    int level = 0;
    // Two nested superscripts give 2, and a subscript inside a superscript cancels to 0.
    for (StackEntry* e = entry.GetContainingElement(); e != nullptr; e = e->parent) {
        if (e->IsSuperscript()) ++level;
        if (e->IsSubscript()) --level;
    }
    return level;
}

}  // namespace editor
