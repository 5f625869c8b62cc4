// The text read for draft printing: markers, breaks, tabs, blank runs and words.
#include <algorithm>

#include "editor/core/display_item.h"
#include "editor/core/sgml_buffer.h"

namespace editor {

namespace {

constexpr std::size_t kItemText = 209;
// A run of 100 blanks comes out as two items, of 80 and 20.
constexpr std::size_t kBlankRun = 80;

// Whether the element matters for printing: its own font, margins, justification, a
// table, or colours when printing in colour.
bool ChangesFormat(const StackEntry* e, bool colours) {
    return e->HasOwnFont() || e->HasMargins() || e->HasJustification() || e->IsTable() || (colours && e->HasColors());
}

}  // namespace

// Returns the offset to pass to the next call, or -1 at the end of the text. Only text, element
// and lineBreak are reset here; the table, reference, page-break and heading fields carry over, so
// one item must serve the whole run.
int TSGMLBuffer::ScanDisplayItem(int offset, DisplayItem& item, bool showTags, bool colours) const {
    item.text.clear();
    item.element = nullptr;
    item.lineBreak = 0;
    if (offset < 0 || offset >= length_ || text_[offset] == '\0') return -1;
    const char c = text_[offset];
    if (IsMarkerByte(c)) return ScanMarker(offset, item, showTags, colours);
    if (c == kTableLine || c == kLineBreak) {
        item.lineBreak = 1;
        return offset + 1;
    }
    if (c == kTab) {
        item.text += item.tabText;
        return offset + 1;
    }
    std::string_view rest = View().substr(static_cast<std::size_t>(offset));
    if (c == ' ') {
        // For blanks up to the end of the text the search gives npos, which the two limits cut to
        // 80 and then to what is left.
        const std::size_t run = std::min(rest.find_first_not_of(' '), kBlankRun);
        item.text.assign(rest.substr(0, std::min(run, rest.size())));
        return offset + static_cast<int>(item.text.size());
    }
    rest = rest.substr(0, std::min(rest.find('\0'), kItemText));
    std::size_t cut = FindWordBreak(rest, item.inReference != 0);
    // The blanks after a word go with it: for "word  next" with the break at 4, cut becomes 6 and
    // the next item starts at "next".
    if (cut == std::string_view::npos) cut = rest.size();
    else if (rest[cut] == ' ') cut = std::min(rest.find_first_not_of(' ', cut), rest.size());
    item.text.assign(rest.substr(0, cut));
    return offset + static_cast<int>(cut);
}

int TSGMLBuffer::ScanMarker(int offset, DisplayItem& item, bool showTags, bool colours) const {
    StackEntry* e = DecodeMarker(text_ + offset);
    const int past = offset + kMarkerLength;
    if (e == nullptr) return past;
    if (e->IsHidden()) {
        int at = offset;
        // FindMarker starts from at and leaves it on the mate's marker, so a hidden element is
        // skipped with its content; without a mate only its own marker is skipped.
        if (e->IsBegin() && e->mate != nullptr && FindMarker(e->GetMateMarker(), at, 1) != 0) {
            return at + kMarkerLength;
        }
        return past;
    }
    if (showTags) item.text = e->FormatTag(false);
    else if (e->IsEntity()) item.text = e->GetEntityText();
    if (e->IsTBL()) item.inTable = e->IsBegin() ? 1 : 0;
    // inTable may come from an earlier call, as a THD is met only after the TBL that holds it.
    if (item.inTable != 0 && e->IsTHD() && e->IsBegin()) {
        int at = past;
        const bool found = e->mate != nullptr && FindMarker(e->GetMateMarker(), at, 1) != 0;
        item.headStart = found ? past : -1;
        item.headEnd = found ? at : -1;
    }
    if (e->IsPageBreak()) item.pageBreak = 1;
    if (e->IsNED()) item.need = 1;
    if (e->IsSectionReference() || e->IsReferenceId()) item.inReference = e->IsBegin() ? 1 : 0;
    if (ChangesFormat(e, colours)) item.element = e;
    return past;
}

}  // namespace editor
