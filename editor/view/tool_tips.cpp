// The tool tips of the view: after the pointer rests on a hyperlink, a reference, a part or
// subpart title or a tailoring option, a tip names it for 15 seconds; links take the link
// cursor.
#include <cstdlib>

#include "editor/core/main_frame_values.h"
#include "editor/core/reference_sources.h"
#include "editor/view/qm_editor_view.h"

namespace editor::view {

namespace {

// Turns a resting pointer into a tool tip. UpdateHint has FindHintElement name the element under
// the point, times the rest with the host's tick count, and builds the text through
// DescribeReference, DescribeHyperlink or directly from an attribute. The state kept between moves
// is the target offset, the tick at which the rest began, whether a tip is shown and the running
// timer's id. HideTip clears the shown flag and the target, so the next move over a target starts
// a new rest.
constexpr int kHintLink = 2;
constexpr int kHintTailoring = 4;
constexpr int kHintReference = 8;
constexpr int kHintPart = 16;
constexpr int kTipMs = 15000;
constexpr win::DWORD kTipRest = 100;
constexpr std::size_t kTipSize = 350;
constexpr std::size_t kHyperlinkSize = 212;
constexpr std::size_t kDescriptionSize = 40;

// The size counts a closing zero as a C buffer would, so a size of 350 keeps at most 349
// characters. It must not be 0.
std::string Cut(std::string text, std::size_t size) {
    if (text.size() >= size) text.resize(size - 1);
    return text;
}

}  // namespace

// Collects the text between an element's begin and end markers, from offset `from` if that lies
// further in. Markers of nested tags are stepped over whole, reserved table lines are dropped, and
// breaks and tabs become spaces so the tip stays on one line. The result is empty when either
// marker cannot be found.
std::string CQMEditorView::ElementText(const StackEntry& e, int from) const {
    int begin = 0;
    if (doc_->FindMarker(e.GetMarker(), begin, 1) == 0) return {};
    int end = begin;
    if (e.mate == nullptr || doc_->FindMarker(e.GetMateMarker(), end, 1) == 0) return {};
    std::string text;
    const char* bytes = doc_->Text();
    for (int p = std::max(begin + kMarkerLength, from); p < end; ++p) {
        if (IsMarkerByte(bytes[p])) {
            p += kMarkerLength - 1;
        } else if (bytes[p] != kTableLine) {
            text += bytes[p] == kLineBreak || bytes[p] == kTab ? ' ' : bytes[p];
        }
    }
    return text;
}

// Climbs from the innermost element to the outermost, so of several of one kind the outermost
// wins. The result holds a bit for every kind met, while `element` is one choice in the order
// reference, link, part, tailoring. A reference inside a tailoring option gives 8 + 4 = 12 and the
// reference. For a title the element is its part or subpart, whose attribute the tip needs.
int CQMEditorView::FindHintElement(int x, int y, int& offset, StackEntry*& element) {
    offset = OffsetAtPoint(x, y);
    StackEntry* link = nullptr;
    StackEntry* reference = nullptr;
    StackEntry* part = nullptr;
    StackEntry* tailoring = nullptr;
    const auto any = [](const StackEntry&) { return true; };
    for (StackEntry* e = doc_->FindEnclosingEntry(any, offset); e != nullptr; e = e->parent) {
        if (e->tagDef == nullptr) continue;
        if (e->IsHyperlink() || e->IsSectionReference()) link = e;
        if (e->IsReferenceId()) reference = e;
        if (e->IsTailoring()) tailoring = e;
        if (e->IsTitle() && e->parent != nullptr && (e->parent->IsPart() || e->parent->IsSubpart())) part = e->parent;
    }
    element = reference != nullptr ? reference : link != nullptr ? link : part != nullptr ? part : tailoring;
    return (link != nullptr ? kHintLink : 0) | (tailoring != nullptr ? kHintTailoring : 0) |
           (reference != nullptr ? kHintReference : 0) | (part != nullptr ? kHintPart : 0);
}

// The result tells whether a link has claimed the cursor, whatever happens to the tip.
bool CQMEditorView::UpdateHint(int x, int y) {
    int offset = 0;
    StackEntry* e = nullptr;
    const int kind = FindHintElement(x, y, offset, e);
    const bool claimed = (kind & kHintLink) != 0;
    if (claimed) {
        linkCursor_ = true;
        host_->SetCursor(ViewCursor::Note);
    }
    // Leaves the tip's state as it was; nothing is hidden on this path.
    if (kind == 0 || e == nullptr || e->IsSectionReference()) return claimed;
    const win::DWORD now = host_->TickCount();
    // A shift of one offset still counts as resting. The target stays where the rest began, so
    // with a target of 50 a move to 51 goes on waiting and 52 starts again.
    if (tipTarget_ < 0 || std::abs(offset - tipTarget_) >= 2) {
        tipTarget_ = offset;
        tipTick_ = now;
        if (tipShown_) HideTip();
        return claimed;
    }
    // The tick counts are unsigned, so the difference stays right when the counter wraps round to
    // 0.
    if (tipShown_ || now - tipTick_ <= kTipRest) return claimed;
    std::string text;
    if (e->IsReferenceId()) {
        DescribeReference(ElementText(*e, 0), text, kTipSize);
    } else if (e->IsHyperlink()) {
        DescribeHyperlink(*e, text, kTipSize);
    } else if (e->IsPart() || e->IsSubpart()) {
        text = Cut(std::string(e->IsSubpart() ? "Subpart: " : "Part: ") +
                       (doc_->IsInDeletedText(offset) ? "Deleted" : e->GetAttribute("")),
                   kTipSize);
    } else {
        text = Cut("Tailoring Option: " + e->GetAttribute("OPT"), kTipSize);
    }
    tipShown_ = true;
    // The id depends on the kind and HideTip stops no timer, so an earlier timer could otherwise
    // cut the new tip short.
    if (tipTimer_ != 0) host_->StopTimer(tipTimer_);
    tipTimer_ = kTipTimerBase + kind;
    host_->StartTimer(tipTimer_, kTipMs);
    // With an empty text nothing is shown, but the tip counts as shown, so later moves at the same
    // place do not build it again.
    if (!text.empty()) host_->SetToolTip(text);
    return claimed;
}

void CQMEditorView::HideTip() {
    tipShown_ = false;
    tipTarget_ = -1;
    host_->SetToolTip("");
}

bool CQMEditorView::DescribeHyperlink(const StackEntry& e, std::string& text, std::size_t size) const {
    if (size <= kHyperlinkSize) return false;
    const std::string address = e.GetAttribute("HREF");
    // Reads tipTarget_, so the target has to be set before the call.
    text = Cut("Hyperlink: " + (address.empty() ? ElementText(e, tipTarget_) : address), size);
    return true;
}

// A tip never waits for a list still loading: the cache is asked without waiting.
bool CQMEditorView::DescribeReference(const std::string& identifier, std::string& text, std::size_t size) const {
    // On this path `text` keeps its old value.
    if (identifier.empty() || size <= kDescriptionSize) return false;
    const ORGRECORD* organization = nullptr;
    const KEYRECORD* found = nullptr;
    int count = 0;
    std::string label;
    // Three lists are asked in turn, each only if the one before had no match: the checking list,
    // the supplemental list for this document's path, then the section's own references.
    if (const QmRef* list = CheckingList(false)) {
        found = list->FindReference(identifier, &organization, &count);
        if (found != nullptr) {
            const std::string& name = MainFrame()->options.masterReferenceFile;
            // For a tip of 350 this keeps at most 260 characters of the name and leaves room for
            // the organization and title.
            label = name.substr(0, size - 90);
            if (name.find("Reference") == std::string::npos) label += " Master Reference";
        }
    }
    if (found == nullptr) {
        if (const QmRef* list = SupplementalListFor(doc_->GetPathName(), false)) {
            found = list->FindReference(identifier, &organization, &count);
            if (found != nullptr) label = kSupplementalListName;
        }
    }
    if (found == nullptr) {
        if (const QmRef* list = doc_->GetArticleReferences(true, false)) {
            found = list->FindReference(identifier, &organization, &count);
        }
        label = found != nullptr ? "Current Section Reference" : "Reference";
    }
    if (found != nullptr && organization != nullptr) {
        if (count > 1) label += " (" + std::to_string(count) + " matching RIDs; only first shown)";
        label += " [ORG: " + organization->name + "]";
    } else {
        // A match without an organization also gets this plain label, but its title still follows.
        label = "Reference";
    }
    text = Cut(label + " = " + (found != nullptr ? found->title : std::string("NOT FOUND")), size);
    return found != nullptr;
}

}  // namespace editor::view
