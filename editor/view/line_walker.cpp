/*
 * Turns marked-up document text into display lines, for layout when there is no sink and for
 * painting when there is one. Walk restores the state at a line's start through Start, then reads
 * tokens and sends markers, table lines and text runs to their handlers. Those change font and
 * margins or place runs through PlaceRun, which wraps, justifies and calls BreakLine; Commit then
 * stores the line or hands it to the sink. Start resumes from the table entry of the line before,
 * so that entry must be up to date.
 */
#include "editor/view/line_walker.h"

#include <algorithm>

#include "editor/core/entry_format.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"

namespace editor::view {

namespace {

constexpr int kMaxRun = 210;
constexpr int kMaxNumberText = 241;
constexpr double kUnitsPerInch = 72.0;

// Covers both values that Justify shifts: 2 halves the free space, 3 takes it whole and so ends
// the line at the right limit.
bool Centred(int justification) { return justification == 2 || justification == 3; }

}  // namespace

LineWalker::LineWalker(CQMEditorView& view, win::HDC hdc, LineSink* sink)
    : view_(view), doc_(*view.doc_), hdc_(hdc), sink_(sink) {}

int LineWalker::Measure(const std::string& text) const {
    win::SIZE size{};
    win::GetTextExtentPoint32(hdc_, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void LineWalker::SelectFont(StackEntry* e) {
    font_ = e != nullptr ? view_.FontFor(e) : static_cast<win::HFONT>(win::GetStockObject(win::SYSTEM_FONT));
    win::SelectObject(hdc_, font_);
    win::TEXTMETRICA tm{};
    fontHeight_ = win::GetTextMetrics(hdc_, &tm) ? tm.tmHeight : 0;
}

void LineWalker::Start(int from) {
    LineTable& table = view_.lines_;
    line_ = std::min(from, table.Count());
    tagTextWidth_ = 0;
    breakOffset_ = -1;
    if (line_ == 0) {
        offset_ = 0;
        element_ = nullptr;
        entry_ = LineEntry{};
        entry_.justification = 1;
        tableCounter_ = 0;
    } else {
        // The preceding line's entry says where this line starts and in which element; its flags
        // and height are cleared because they describe that other line only.
        entry_ = table[line_ - 1];
        offset_ = entry_.endOffset;
        element_ = entry_.endElement;
        entry_.pageFlag = entry_.hiddenFlag = 0;
        entry_.linkFlag = entry_.tailoringFlag = entry_.referenceFlag = 0;
        entry_.hiddenOffset = 0;
        entry_.height = 0;
        tableCounter_ = element_ != nullptr && element_->IsTable() ? entry_.tableLine + 1 : 0;
        entry_.tableLine = 0;
        const bool keepNotes =
            view_.options_.tags != 0 && (doc_.IsInsideTag("NTE", offset_) || doc_.IsInsideTag("HDR", offset_));
        if (offset_ < doc_.Length() && doc_.Text()[offset_] == kBeginKind && !keepNotes) {
            doc_.SkipHiddenForward(offset_);
        }
    }
    rightLimit_ = view_.pageWidth_;
    links_ = tailoring_ = references_ = 0;
    justification_ = rightMargin_ = leftMargin_ = x_ = 0;
    lineState_ = 1;
    SelectFont(element_);
    if (element_ != nullptr) {
        ComputeIndentation(*element_, leftMargin_, rightMargin_, justification_, kUnitsPerInch);
        rightLimit_ = view_.pageWidth_ - rightMargin_;
        entry_.startX = leftMargin_;
        entry_.justification = justification_;
        // A line can start inside an open link or title whose begin marker this walk never meets,
        // so the enclosing elements are counted up front.
        for (StackEntry* e = element_->GetContainingElement(); e != nullptr; e = e->parent) Count(e, 1);
        // Zeroed so that ApplyElementFormat sees x_ at the left edge and moves it to the real
        // margin. The forced call also skips INDENT, which would otherwise indent a continuation
        // line like a first line.
        justification_ = rightMargin_ = leftMargin_ = 0;
        ApplyElementFormat(true);
    }
}

bool LineWalker::Walk(int from, int limit) {
    Start(from);
    std::string token;
    bool afterHidden = false;
    int hiddenBegin = offset_;
    bool ended = false;
    while (line_ <= limit) {
        int at = offset_;
        const int n = doc_.GetNextToken(token, at, kMaxRun, false, element_);
        if (n == 0) {
            ended = true;
            break;
        }
        if (afterHidden && entry_.hiddenFlag == 0) {
            entry_.hiddenFlag = 1;
            entry_.hiddenOffset = hiddenBegin;
        }
        const char kind = token[0];
        if (kind == kHiddenToken) {
            afterHidden = true;
            offset_ = at;
            continue;
        }
        if (kind == kBeginKind || kind == kEndKind) {
            StackEntry* e = DecodeMarker(doc_.Text() + at);
            offset_ = at + kMarkerLength;
            if (e == nullptr) continue;
            if (kind == kBeginKind) {
                BeginMarker(e);
            } else {
                EndMarker(e);
            }
        } else if (kind == kTableLine) {
            offset_ = at + 1;
            TableLine();
        } else {
            offset_ = at + n;
            TextRun(token, n);
        }
        afterHidden = false;
        hiddenBegin = offset_;
    }
    entry_.endOffset = offset_;
    entry_.endElement = element_;
    const bool hasText = entry_.endOffset > view_.lines_.StartOffset(line_) || line_ == 0;
    Commit();
    if (sink_ == nullptr) {
        view_.lines_.SetCount(ended && hasText ? line_ + 1 : line_);
        view_.layoutIncomplete_ = !ended;
    }
    return ended;
}

void LineWalker::BeginMarker(StackEntry* e) {
    element_ = e;
    if (e->IsEmptyTag()) {
        if (e->IsPageBreak()) {
            entry_.pageFlag = 1;
        } else if (view_.options_.tags == 0 && !e->GetEntityText().empty()) {
            PlaceText(e->GetEntityText(), true);
        }
    }
    if (e->IsTable()) {
        view_.tablesPresent_ = true;
        tableCounter_ = 1;
    }
    if (lineState_ != 2) lineState_ = 1;
    const bool forced = lastEndHanging_ && !e->HasMargins();
    lastEndHanging_ = false;
    ApplyElementFormat(forced);
    if (view_.options_.tags != 0) PlaceText(e->FormatTag(false), true);
    if (e->IsSubpart() && doc_.NumberingStyle() != 1 && !e->GetNumberText().empty()) {
        PlaceText(e->GetNumberText().substr(0, kMaxNumberText), false);
    }
    Count(e, 1);
}

void LineWalker::EndMarker(StackEntry* e) {
    element_ = e;
    if (view_.options_.tags != 0) PlaceText(e->FormatTag(false), true);
    if (e->IsTable()) tableCounter_ = 0;
    lastEndHanging_ = e->HasHangingIndent();
    // State 0 keeps ApplyElementFormat away from the margins, so the rest of this line is still
    // justified the old way. PlaceRun recomputes when the line ends, unless a begin marker sets
    // the state back to 1 first.
    if (lineState_ != 2 && Centred(justification_)) lineState_ = 0;
    ApplyElementFormat(false);
    CloseElementCounters(e);
}

// A table line is one blank that ends its line; its length of 1 with endsLine set lets PlaceRun
// skip the wrap test. The counter runs 1, 2, 3 inside a table and stays 0 outside.
void LineWalker::TableLine() {
    entry_.tableLine = tableCounter_;
    if (sink_ == nullptr) view_.RecordGridLine(element_, line_, offset_ - 1, tableCounter_);
    if (tableCounter_ > 0) ++tableCounter_;
    const std::string blank = " ";
    const int w = Measure(blank);
    PlaceRun(blank, 1, offset_, w, w, true, true, false);
}

void LineWalker::TextRun(const std::string& token, int length) {
    const bool glued = doc_.PunctuationFollows();
    bool endsLine = false;
    const std::string run = ExpandRun(token, endsLine);
    const int width = Measure(run);
    // Punctuation that follows must stay with this run. A run 50 wide with 10 glued on needs 60,
    // so at x 400 with a limit of 455 it wraps, though 450 alone would fit.
    const int mustFit = glued ? width + GluedWidth() : width;
    source_ = token;
    PlaceRun(run, length, offset_, width, mustFit, endsLine, false, false);
    source_.clear();
}

// The width of the text run after the markers (and hidden stretches) that follow. The run
// is cut into words as the element it lies in wants, the one its last marker opens or
// closes: the text after a reference's end is cut at its blanks.
int LineWalker::GluedWidth() {
    std::string next;
    int p = offset_;
    StackEntry* context = element_;
    while (true) {
        int at = p;
        const int n = doc_.GetNextToken(next, at, kMaxRun, false, context);
        if (n == 0 || next[0] == kTableLine) return 0;
        if (next[0] == kHiddenToken) {
            p = at;
            continue;
        }
        if (IsMarkerByte(next[0])) {
            if (StackEntry* e = DecodeMarker(doc_.Text() + at)) context = e;
            p = at + n;
            continue;
        }
        bool endsLine = false;
        return Measure(ExpandRun(next, endsLine));
    }
}

void LineWalker::PlaceText(const std::string& text, bool tagText) {
    const int width = Measure(text);
    // The width of shown tags is kept apart and added to the right limit, so it takes no room from
    // the text: limit 468 with 40 of tags lets x_ run to 508.
    if (tagText) tagTextWidth_ += width;
    PlaceRun(text, static_cast<int>(text.size()), offset_, width, width, false, false, tagText);
}

std::string LineWalker::ExpandRun(const std::string& run, bool& endsLine) const {
    endsLine = !run.empty() && run.back() == kLineBreak;
    if (!run.empty() && run.back() == kTab) {
        return run.substr(0, run.size() - 1) + std::string(static_cast<std::size_t>(view_.tabWidth_), ' ');
    }
    return run;
}

void LineWalker::PlaceRun(const std::string& run, int length, int after, int width, int mustFit, bool endsLine,
                          bool tableLine, bool tagText) {
    if (static_cast<unsigned>(fontHeight_) > static_cast<unsigned>(entry_.height)) {
        entry_.height = fontHeight_;
    }
    // A lone line break takes no room; testing it could wrap a full line and leave an empty one
    // after it.
    if (!(endsLine && length == 1)) {
        if (x_ + mustFit > rightLimit_ + tagTextWidth_) {
            if (Centred(justification_) && lineState_ != 2) Justify();
            if (rightLimit_ - leftMargin_ < mustFit) {
                // Justify may have raised leftMargin_, so the width is tested again with the
                // element's own margins before the run counts as too wide. An overflowing run is
                // placed anyway and its line ended right after it.
                Recompute();
                if (rightLimit_ - leftMargin_ < mustFit) {
                    overflow_ = true;
                    if (x_ <= leftMargin_) x_ = leftMargin_;
                }
            }
            if (lineState_ != 1) Recompute();
            if (leftMargin_ < x_ - tagTextWidth_) {
                // PlaceText has already added this tag's width, yet the tag goes on the next line.
                // With 80 in total and 30 for this tag, the finished line gets 50 and the next
                // starts with 30.
                const int tagWidth = tagText ? width : 0;
                tagTextWidth_ -= tagWidth;
                BreakLine(breakOffset_ >= 0 ? breakOffset_ : after - length);
                tagTextWidth_ += tagWidth;
                entry_.height = fontHeight_;
            }
        }
        entry_.remainingWidth -= width;
    }
    if (lineOrigin_ < 0) lineOrigin_ = x_;
    PlacedRun placed;
    placed.x = x_;
    placed.width = width;
    placed.text = run;
    placed.source = source_;
    placed.element = element_;
    placed.font = font_;
    placed.startOffset = tagText ? after - kMarkerLength : after - length;
    placed.endOffset = after;
    placed.tagText = tagText;
    placed.tableLine = tableLine;
    if (sink_ != nullptr) runs_.push_back(std::move(placed));
    breakOffset_ = after;
    x_ += width;
    if (!endsLine && !overflow_) return;
    if (Centred(justification_) && lineState_ != 2) Justify();
    if (lineState_ != 1 || (!Centred(justification_) && (leftMargin_ != 0 || rightLimit_ != view_.pageWidth_))) {
        Recompute();
    }
    if (overflow_) {
        entry_.startX = 0;
        overflow_ = false;
    }
    BreakLine(after);
}

void LineWalker::Recompute() {
    if (element_ != nullptr) {
        ComputeIndentation(*element_, leftMargin_, rightMargin_, justification_, kUnitsPerInch);
    }
    rightLimit_ = view_.pageWidth_ - rightMargin_;
    lineState_ = 1;
}

// x_ is the line's end here. With origin 0, x_ 300 and limit 468, value 2 starts the line at 84
// and value 3 at 168. State 2 marks leftMargin_ as the shifted start, so Recompute has to run
// before the next line uses it.
void LineWalker::Justify() {
    int start = rightLimit_ - x_;
    if (justification_ == 2) start /= 2;
    start = std::max(leftMargin_, start);
    shift_ = start - (lineOrigin_ >= 0 ? lineOrigin_ : x_);
    leftMargin_ = start;
    lineState_ = 2;
    entry_.startX = start;
    entry_.justification = justification_;
}

// Callers settle leftMargin_ first, as both the next x_ and startX come from it. The stored
// endElement is what a later Start resumes with. A count still above zero flags the line, so an
// open link marks each line it spans.
void LineWalker::BreakLine(int endOffset) {
    entry_.endOffset = endOffset;
    entry_.endElement = element_;
    x_ = leftMargin_;
    entry_.remainingWidth += tagTextWidth_;
    if (links_ > 0) entry_.linkFlag = 1;
    if (tailoring_ > 0) entry_.tailoringFlag = 1;
    if (references_ > 0) entry_.referenceFlag = 1;
    tagTextWidth_ = 0;
    Commit();
    ++line_;
    const int justification = entry_.justification;
    entry_ = LineEntry{};
    entry_.startX = leftMargin_;
    entry_.remainingWidth = rightLimit_;
    entry_.justification = justification;
}

void LineWalker::Commit() {
    if (sink_ == nullptr) {
        view_.lines_.At(line_) = entry_;
    } else {
        const LineTable& table = view_.lines_;
        // Keeps the first line whose stored end differs; later differences don't replace it.
        if (line_ < table.Count() && table[line_].endOffset != entry_.endOffset && firstChanged_ < 0) {
            firstChanged_ = line_;
        }
        if (!runs_.empty() || entry_.endOffset > table.StartOffset(line_)) {
            sink_->Line(line_, entry_, runs_, shift_);
        }
    }
    runs_.clear();
    lineOrigin_ = -1;
    shift_ = 0;
}

void LineWalker::ApplyElementFormat(bool forced) {
    StackEntry* e = element_;
    if (e == nullptr) return;
    if (e->HasOwnFont() || forced) SelectFont(e);
    // Margins change only in state 1, because a justified line must keep its shifted edge; the
    // font above changes at once.
    if (lineState_ != 1 || !(e->HasMargins() || forced)) return;
    const bool atLeft = x_ == leftMargin_;
    const int oldLeft = leftMargin_;
    ComputeIndentation(*e, leftMargin_, rightMargin_, justification_, kUnitsPerInch);
    rightLimit_ = view_.pageWidth_ - rightMargin_;
    entry_.remainingWidth = rightLimit_;
    entry_.justification = justification_;
    if (atLeft && leftMargin_ < x_) entry_.startX = leftMargin_;
    if (x_ < leftMargin_ || (atLeft && leftMargin_ < oldLeft)) {
        tagTextWidth_ = 0;
        x_ = leftMargin_;
        double indent = 0;
        // INDENT is in inches, so 0.5 adds 36 units.
        if (!forced && e->GetAttributeFloat("INDENT", indent, true)) {
            x_ += static_cast<int>(indent * kUnitsPerInch);
        }
        if (lineOrigin_ < 0) entry_.startX = x_;
    }
}

void LineWalker::Count(StackEntry* e, int step) {
    // Held at 0 so that an unmatched end can't leave -1, from which the next begin would only
    // reach 0 and go unflagged.
    if (e->IsSectionReference() || e->IsHyperlink()) links_ = std::max(0, links_ + step);
    if (e->IsTailoring()) tailoring_ = std::max(0, tailoring_ + step);
    if (e->IsReferenceId() || e->IsTitle()) references_ = std::max(0, references_ + step);
}

void LineWalker::CloseElementCounters(StackEntry* e) {
    if (e->IsReference()) doc_.SetReferencesValid(false);
    // The flags are set here because Count lowers the counters before BreakLine looks at them; a
    // link that opens and closes within one line would go unmarked.
    if (e->IsSectionReference() || e->IsHyperlink()) entry_.linkFlag = 1;
    if (e->IsTailoring()) entry_.tailoringFlag = 1;
    if (e->IsReferenceId() || e->IsTitle()) entry_.referenceFlag = 1;
    Count(e, -1);
}

}  // namespace editor::view
