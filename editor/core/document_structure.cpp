/*
 * Searches a document while passing over hidden elements, compares outline positions, and manages
 * the tailoring options that decide what is hidden. The searches wrap those of TSGMLBuffer and
 * test each hit with IsInHiddenElement. Option names are collected from the document, merged into
 * tailoringOptions_ and applied by FilterTailoringElements; RemoveHiddenOptions and
 * FilterTagOptions read the same list to strip hidden names from tag text. ShowAllHidden lifts the
 * hiding, and the last two methods pass text changes on to the view.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include "editor/core/qm_editor_doc.h"
#include "platform/cp1252.h"
#include "platform/ui.h"

namespace editor {

namespace {

constexpr std::size_t kMaxTailoringOptions = 150;
// Longer names are cut to this length before they are compared or stored.
constexpr std::size_t kMaxOptionName = 60;
constexpr const char* kAlwaysShownTags[] = {"NTE", "HDR", "DEL", "ENG", "MET"};
// The view commands Revisions and Both units.
constexpr int kRevisionsView = 34382;
constexpr int kBothUnitsView = 34385;

// The busy pointer while a search of a document with a view runs.
class SearchPointer {
public:
    // Without a view busy_ stays empty; otherwise the pointer lasts until this object leaves the
    // search's scope.
    explicit SearchPointer(const CDocument& doc) {
        if (doc.GetView() != nullptr) busy_.emplace();
    }

private:
    std::optional<ui::BusyCursor> busy_;
};

}  // namespace

// Walks outward from the innermost element and stops at the first hidden one. With move set,
// position goes just past that element's end marker; it stays put if there is no mate or its place
// is unknown. With no marker before it, position becomes 0.
int CQMEditorDoc::IsInHiddenElement(int& position, bool move) const {
    if (position <= 0) return 0;
    if (MarkerBefore(position) == nullptr) {
        position = 0;
        return 0;
    }
    for (const StackEntry* e = ElementAt(position); e != nullptr; e = e->parent) {
        if (e->tagDef == nullptr || !e->IsHidden()) continue;
        if (move && e->mate != nullptr) {
            const int end = MarkerPosition(e->mate);
            if (end >= 0) position = end + kMarkerLength;
        }
        return 1;
    }
    return 0;
}

int CQMEditorDoc::FindText(std::string_view search, int offset, int* endOffset, std::uint32_t options,
                           bool* inDeleted) {
    const SearchPointer busy(*this);
    for (int from = offset;;) {
        const int hit = TSGMLBuffer::FindText(search, from, endOffset, options, inDeleted);
        if (hit == 0) return 0;
        int past = hit;
        if (IsInHiddenElement(past, true) == 0) return hit;
        // Goes on behind the hidden element, or at least one past the hit. For a hit at 100 and an
        // end marker at 180, the search resumes at 180 + kMarkerLength; without an end marker it
        // resumes at 101.
        from = std::max(past, hit + 1);
    }
}

int CQMEditorDoc::FindAnyOf(std::string_view set, int offset) {
    const SearchPointer busy(*this);
    for (int from = offset;;) {
        const int hit = TSGMLBuffer::FindAnyOf(set, from);
        if (hit == 0) return 0;
        // A hit on a marker lies in the element the marker opens or closes.
        int past = IsMarkerAt(hit) ? hit + kMarkerLength : hit + 1;
        if (IsInHiddenElement(past, true) == 0) return hit;
        from = std::max(past, hit + 1);
    }
}

int CQMEditorDoc::FindAnyOfBackward(std::string_view set, int from, int to) {
    const SearchPointer busy(*this);
    while (to > from) {
        const int hit = TSGMLBuffer::FindAnyOfBackward(set, from, to);
        if (hit == 0) return 0;
        int at = hit + 1;
        // Does not move the position, because the end of the hidden element lies the wrong way for
        // a backward search.
        if (IsInHiddenElement(at, false) == 0) return hit;
        to = hit;
    }
    return 0;
}

// Walks back from the tail, leaving out the root and its end tag, and skips hidden or deleted
// elements. 0 means no match.
int CQMEditorDoc::FindLastMatchingTag(const StackEntry::Predicate& predicate, bool afterMarker) const {
    const StackEntry* root = Head();
    for (const StackEntry* e = Tail(); e != nullptr && e != root; e = e->previous) {
        if (e->tagDef == nullptr || e->mate == root || !predicate(*e)) continue;
        if (e->IsHidden() || (e->state & kInsideDel) != 0) continue;
        const int at = MarkerPosition(e);
        if (at >= 0) return afterMarker ? at + kMarkerLength : at;
    }
    return 0;
}

// This is a test for nesting, not an ordering. "2.1" against "2.1.3" gives 1, because the second
// starts with the first; the reverse gives -1, and so do "1" and "2" either way round. It is also
// 1 when only one side has a number.
std::int16_t CQMEditorDoc::CompareOutlinePositions(int a, int b) const {
    StackEntry* ea = MarkerBefore(a);
    StackEntry* eb = MarkerBefore(b);
    if (ea != nullptr) ea = ea->GetContainingElement();
    if (eb != nullptr) eb = eb->GetContainingElement();
    if (ea == nullptr || eb == nullptr || ea == eb) return 0;
    const std::string na = ea->GetOutlineNumber();
    const std::string nb = eb->GetOutlineNumber();
    if (na.empty() != nb.empty()) return 1;
    if (na == nb) return 0;
    return nb.compare(0, na.size(), na) == 0 ? 1 : -1;
}

// The list holds names that each end in a zero byte, and an empty name ends it: "A\0B\0\0" adds A
// and B. Returns 0 when the table is full, though the names added so far stay and are applied.
int CQMEditorDoc::LoadTailoringOptions(std::string_view list, bool merge) {
    const std::size_t first = tailoringOptions_.size();
    const bool merging = merge && !tailoringOptions_.empty();
    int result = 1;
    for (std::size_t at = 0; at < list.size() && list[at] != '\0';) {
        std::size_t end = list.find('\0', at);
        if (end == std::string_view::npos) end = list.size();
        const std::string name(list.substr(at, std::min(end - at, kMaxOptionName)));
        at = end + 1;
        if (merging && std::any_of(tailoringOptions_.begin(), tailoringOptions_.end(),
                                   [&](const TailoringOptionEntry& t) { return win::EqualNoCase(t.name, name); })) {
            continue;
        }
        // Tested after the duplicate check, so a known name does not fail a full table.
        if (tailoringOptions_.size() == kMaxTailoringOptions) {
            result = 0;
            break;
        }
        tailoringOptions_.push_back({name, 0});
    }
    // Only the new entries are switched on; choices already made for older ones stand.
    for (std::size_t i = first; i < tailoringOptions_.size(); ++i) tailoringOptions_[i].selected = 1;
    FilterTailoringElements(tailoringOptions_, true);
    return result;
}

void CQMEditorDoc::ReportTailoringFailure(const char* word) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Unable to %s all tailoring options; file will be opened for reading only.\n"
                  "Please contact QUILLMARK customer support.",
                  word);
    ui::ShowMessage(text, "Error Processing Tailoring Options", win::MB_OK | win::MB_ICONERROR);
    SetAccess(false);
    // With the flag cleared, AutoBackup writes nothing for this document.
    SetModifiedFlag(false);
}

void CQMEditorDoc::RefreshTailoringOptions() {
    std::string names;
    if (!ReserveWorkBuffer(names)) return;
    if (CollectTailoringOptions(names, kTailoringListSize) == 0) {
        ReportTailoringFailure("list");
        return;
    }
    if (LoadTailoringOptions(names, true) == 0) ReportTailoringFailure("load");
}

// Returns whether any option stays. With B hidden, "A,,B,C" gives "A,C"; names not in
// tailoringOptions_ stay too. The flag behind removed is set but not reset, so the caller must
// start it at false.
bool CQMEditorDoc::RemoveHiddenOptions(std::string_view list, std::string* out, bool* removed) const {
    bool kept = false;
    if (out != nullptr) out->clear();
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        const std::string_view option = list.substr(start, comma - start);
        start = comma + 1;
        if (option.empty()) continue;
        const bool hidden = std::any_of(
            tailoringOptions_.begin(), tailoringOptions_.end(),
            [&](const TailoringOptionEntry& t) { return t.selected == 0 && win::EqualNoCase(t.name, option); });
        if (hidden) {
            if (removed != nullptr) *removed = true;
            continue;
        }
        if (out != nullptr) {
            if (kept) *out += ',';
            *out += option;
        }
        kept = true;
    }
    return kept;
}

void CQMEditorDoc::FilterTagOptions(std::string& tagText) const {
    const std::size_t opt = tagText.find(" OPT=");
    if (opt == std::string::npos) return;
    const std::size_t from = opt + 5;
    std::size_t to = tagText.find('>', from);
    if (to == std::string::npos) to = tagText.size();
    const std::size_t nextEquals = tagText.find('=', from);
    // Another attribute may follow, so the value ends at the last blank before the next "=". With
    // B hidden, "<X OPT=A,B TYPE=1>" becomes "<X OPT=A TYPE=1>".
    if (nextEquals != std::string::npos && nextEquals < to) {
        const std::size_t blank = tagText.rfind(' ', nextEquals);
        if (blank != std::string::npos && blank >= from) to = blank;
    }
    std::string value = tagText.substr(from, to - from);
    const std::string rest = to < tagText.size() ? tagText.substr(to) : ">";
    // A quoted list keeps its quotes around the options that stay.
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (quoted) value = value.substr(1, value.size() - 2);
    std::string kept;
    RemoveHiddenOptions(value, &kept, nullptr);
    tagText.resize(from);
    tagText += quoted ? "\"" + kept + "\"" : kept;
    tagText += rest;
}

// With showOptions, states records 1 for each option that was hidden, up to size entries.
// OnSaveDocument passes false because it handles the options itself.
void CQMEditorDoc::ShowAllHidden(bool showOptions, int* states, int size) {
    if (showOptions) {
        bool changed = false;
        for (std::size_t i = 0; i < tailoringOptions_.size(); ++i) {
            TailoringOptionEntry& t = tailoringOptions_[i];
            if (states != nullptr && static_cast<int>(i) < size) states[i] = t.selected == 0 ? 1 : 0;
            if (t.selected == 0) {
                t.selected = 1;
                changed = true;
            }
        }
        if (changed) FilterTailoringElements(tailoringOptions_, true);
    }
    for (const char* name : kAlwaysShownTags) {
        // HideCurrentTag takes no name and relies on the lookup just before it, so the two calls
        // belong together.
        if (FindTagIndex(name) >= 0) HideCurrentTag(false);
    }
    if (GetView() != nullptr) {
        GetView()->SyncCellTagVisibility(kRevisionsView, true);
        GetView()->SyncCellTagVisibility(kBothUnitsView, false);
    }
}

void CQMEditorDoc::OnTextMoved(int delta, int position) {
    if (stopLineMoves_ != 0 || GetView() == nullptr) return;
    GetView()->TextMoved(delta, position);
}

int CQMEditorDoc::OnTextInvalidated(int offset) {
    return GetView() != nullptr ? GetView()->TextInvalidated(offset) : -1;
}

}  // namespace editor
