// Bracket Replacement in the text: each run of adjacent bracketed fields found from the
// caret is shown in the dialog and replaced as the writer chooses, the blanks, line
// breaks and punctuation around it tidied.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/view/bracket_dialog.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/search_dialogs.h"
#include "libs/common/format.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

// Key code handed to DeleteChar for the deletions made here, in DeleteChar's key argument.
constexpr int kDeleteKey = 46;
constexpr const char* kTitle = "Bracket Replacement";
// The table mark is 17 characters long; it is added below this length, so a text that ends with it
// has at most 997 characters.
constexpr std::size_t kTableMarkRoom = 981;

bool IsSpaceMark(char c) { return c == ' ' || c == kTab || c == kLineBreak; }

// The offset moved back over the tags before it, a hidden element taken whole.
int SkipTagsBackward(const CQMEditorDoc& doc, int p) {
    // The lower bound keeps the test from reading a marker before the first text. For an end
    // marker whose mate is hidden, the walk jumps to the begin marker, so the hidden content is
    // passed as one unit; if the mate is not found, just the end marker is passed.
    while (p >= kFirstText + kMarkerLength && doc.IsMarkerAt(p - kMarkerLength)) {
        p -= kMarkerLength;
        const StackEntry* e = doc.EntryAt(p);
        if (e == nullptr || e->IsBegin() || e->mate == nullptr || !e->mate->IsHidden()) continue;
        int at = p;
        if (doc.FindMarker(e->GetMateMarker(), at, -1) != 0) p = at;
    }
    return p;
}

}  // namespace

// Turns the stored text from `from` up to but not including `to` into what the dialog lists.
// Markers vanish, hidden elements vanish with their content, line breaks become blanks and tabs
// widen to tabWidth_ blanks. ApplyBracketMode also takes the size of this result as the field's
// width in a table.
std::string CQMEditorView::GetDisplayText(int from, int to) const {
    std::string out;
    const char* text = doc_->Text();
    for (int p = from; p < to && out.size() < kBracketTextMax;) {
        const char c = text[p];
        if (IsMarkerByte(c)) {
            const StackEntry* e = doc_->EntryAt(p);
            int next = p + kMarkerLength;
            if (e != nullptr && e->IsBegin() && e->IsHidden() && e->mate != nullptr) {
                int at = p;
                if (doc_->FindMarker(e->GetMateMarker(), at, 1) != 0) next = at + kMarkerLength;
            }
            // A marker must be passed by its full length, since its inner bytes are not characters
            // to show.
            p = next;
            continue;
        }
        if (c == kTableLine) {
            // A table ends the text: what follows it in the field is not shown, and Bare later
            // cuts the item at this mark.
            if (out.size() < kTableMarkRoom) out += kTableMark;
            break;
        }
        if (c == ' ' || c == kLineBreak) {
            out += ' ';
        } else if (c == kTab) {
            out.append(static_cast<std::size_t>(tabWidth_), ' ');
        } else {
            out += c;
        }
        ++p;
    }
    // The loop tests the size before adding, so a wide tab can overshoot the limit and has to be
    // cut back here.
    if (out.size() > kBracketTextMax) out.resize(kBracketTextMax);
    return out;
}

// Runs after a replacement or an ignored run. It writes the options that differ from their
// remembered values, so an unchanged dialog causes no profile writes.
void CQMEditorView::SaveBracketSettings(BracketScanState& state) {
    lastFound_ = kSearchBrackets;
    FindSettings::SaveFoundLast(kSearchBrackets);
    struct Option {
        const char* key;
        int value;
        int& remembered;
    };
    // Has to be worked out before the loop below, which overwrites rememberedOptions[2] through
    // the reference in Option; afterwards the change could no longer be seen.
    const bool pauseSwitchedOn = state.pause == 1 && state.rememberedOptions[2] != 1;
    Option options[] = {{"EDITANDPAUSE", state.pause, state.rememberedOptions[2]},
                        {"VIEWOPTION", state.detailsShown, state.rememberedOptions[1]},
                        {"DONTMOVE", state.dontMove, state.rememberedDontMove},
                        {"PRESERVETABLESPACING", state.preserveTableSpacing, state.rememberedOptions[0]}};
    for (Option& o : options) {
        if (o.value == o.remembered) continue;
        CQMEditorApp::WriteProfileString("BRACKETS", o.key, std::to_string(o.value).c_str(), "quillsgml.ini");
        // `remembered` refers into the state, so the next call compares with the value just
        // written.
        o.remembered = o.value;
    }
    if (!pauseSwitchedOn) return;
    // The next command starts its scan at the caret, so the caret is left where this scan would
    // have gone on.
    caretOffset_ = state.scanPosition;
    ui::ShowMessage("The QUILLMARK Editor will pause after each replacement.\nTo continue, please press the F3 key.",
                    kTitle, win::MB_OK);
}

// Drives the whole command: BracketStep is called until something sets state.done, which may be
// the writer closing the dialog, a pause, a failed deletion, an unmatched bracket or the end of
// the search.
void CQMEditorView::OnEditBracketReplacement() {
    if (doc_ == nullptr) return;
    BracketScanState state;
    state.LoadSettings();
    state.scanPosition = caretOffset_;
    // At a table whose grid holds the last run, the run goes on from there in its cells.
    if (QMCug* grid = HighlightedGrid(); grid != nullptr && grid->entry != nullptr && doc_->IsMarkerAt(caretOffset_) &&
                                         doc_->EntryAt(caretOffset_) == grid->entry) {
        state.hitGrid = grid;
        // Starting past the table's marker lets hitGrid carry the search on in that grid instead
        // of meeting its marker again.
        state.scanPosition = caretOffset_ + kMarkerLength;
    }
    // With tags hidden the search may match across them, and BracketStep then learns of it through
    // `crossed`.
    state.searchFlags = (options_.tags == 0 ? std::uint32_t{kFindAcrossTags} : 0u) | kFindIgnoreCase;
    SetBusyCursor(host_, true);
    while (!state.done) BracketStep(state);
    SetBusyCursor(host_, false);
    selectionShown_ = false;
    host_->Invalidate(nullptr, false);
}

// Handles one hit: finds the next "[", gives a hit in a table to BracketGridStep, and otherwise
// collects the run and shows the dialog. It returns after each hit, so the positions and state it
// leaves must suffice for the next call.
void CQMEditorView::BracketStep(BracketScanState& state) {
    int end = 0;
    bool crossed = false;
    QMCug* grid = state.hitGrid;
    const int hit = state.scanPosition < doc_->Length()
                        ? doc_->FindText("[", state.scanPosition, &end, state.searchFlags, &crossed, &grid)
                        : 0;
    // A hit outside a table clears the grid, so the next search does not resume in cells already
    // left behind.
    state.hitGrid = hit > 0 ? grid : nullptr;
    if (hit > 0 && grid != nullptr) return BracketGridStep(state, *grid, hit, crossed);
    if (hit <= 0) {
        // The wrap to the start is offered once. When the second pass also runs out, the command
        // ends without asking again.
        if (!state.firstPass) {
            state.done = true;
            return;
        }
        SetBusyCursor(host_, false);
        const std::string what = qmcommon::Format("any %sbrackets", state.found > 0 ? "more " : "");
        const bool again = AskRestartSearch(what, true, false) != 0;
        SetBusyCursor(host_, true);
        state.firstPass = false;
        state.scanPosition = kFirstText;
        state.done = !again;
        return;
    }
    if (crossed || doc_->IsInDeletedText(hit) || hit <= kFirstText) {
        // Such a hit is passed without a dialog. If it lies on a marker the scan moves by the
        // marker's full length, so that the next search does not begin inside it.
        state.scanPosition = hit + (doc_->IsMarkerAt(hit) ? kMarkerLength : 1);
        return;
    }
    state.groupCount = 0;
    // CollectGroups expects the open bracket of the first group to be in place before it is
    // called.
    state.groups[0].first = hit;
    if (!CollectGroups(state)) return;
    RunBracketDialog(state);
    // Cleared for the next run, because the dialog sets states just for the items it is given and
    // older choices would otherwise remain in later slots.
    state.itemStates.fill(0);
    state.groupCount = 0;
}

void CQMEditorView::BracketGridStep(BracketScanState& state, QMCug& grid, int marker, bool crossed) {
    // A table inside deleted text is passed whole; otherwise the scan goes on in its cells
    // after the hit (or after the run shown there).
    if (doc_->IsInDeletedText(marker)) {
        state.hitGrid = nullptr;
        state.scanPosition = AfterTable(grid);
        return;
    }
    state.scanPosition = marker + kMarkerLength;
    if (crossed) return;
    selectionShown_ = false;
    highlightedGrid_ = &grid;
    grid.ReplaceBrackets(state);
    undo_.SetNewGroup(true);
    // If the grid left scanPosition untouched, the caret goes on the table's marker, which lets
    // the next command recognise the highlighted grid and continue in its cells. Otherwise the
    // caret takes the position the grid reported.
    if (state.done) caretOffset_ = state.scanPosition == marker + kMarkerLength ? marker : state.scanPosition;
}

// Entry for a grid: it supplies the items and the rectangle of its hit, which the text path takes
// from the selection instead. The return value is the dialog's result.
int CQMEditorView::GridRunBracketDialog(BracketScanState& state, std::vector<std::string> items, const win::RECT& hit) {
    state.hitRect = hit;
    // The cell's replacement opens an undo group of its own.
    undo_.SetNewGroup(true);
    return ShowBracketDialog(state, std::move(items));
}

int CQMEditorView::GridUndoLast() {
    if (!undo_.CanUndo()) return -1;
    // Read before OnEditUndo, which uses up the group this position belongs to. The caller gets -1
    // when there is nothing to undo.
    const int changed = static_cast<int>(undo_.FirstChangedPosition());
    OnEditUndo();
    return changed;
}

// Shows the dialog modally and returns the result it wrote into the state. The busy cursor is
// lifted meanwhile and put back because the scan loop is still running.
int CQMEditorView::ShowBracketDialog(BracketScanState& state, std::vector<std::string> items) {
    std::unique_ptr<CBracket> dialog = MakeBracketDialog(state, std::move(items), undo_.CanUndo());
    SetBusyCursor(host_, false);
    // PlaceCaret tests this flag, so a repositioning while the dialog is open does not show the
    // caret.
    caretRedraw_ = false;
    ui::ShowModal(*dialog);
    caretRedraw_ = true;
    SetBusyCursor(host_, true);
    return state.result;
}

// Finds the "]" for the "[" at `open` by counting depth, or gives -1. In "[a [b] c]" the depth
// goes 1, 2, 1, 0, so the last bracket is the match and the inner pair stays part of the field.
int CQMEditorView::MatchBracket(int open) const {
    int depth = 1;
    for (int from = open + 1;;) {
        const int p = doc_->FindAnyOf("[]", from);
        if (p <= 0) return -1;
        from = p + 1;
        if (doc_->IsInDeletedText(p)) continue;
        const int outline = doc_->CompareOutlinePositions(open, p);
        // A negative comparison ends the search as unmatched, while a positive one passes the
        // bracket without counting it. Brackets in deleted text are not counted either.
        if (outline < 0) return -1;
        if (outline > 0) continue;
        depth += doc_->Text()[p] == '[' ? 1 : -1;
        if (depth == 0) return p;
    }
}

// Gives the offset of the next visible character that is no blank, tab or line break, or -1 at the
// end of the text. Hidden and deleted elements are passed with their content, so a bracket inside
// one cannot join a run.
int CQMEditorView::SkipToChar(int from) const {
    const char* text = doc_->Text();
    for (int p = from; p < doc_->Length();) {
        if (IsSpaceMark(text[p])) {
            ++p;
            continue;
        }
        if (!IsMarkerByte(text[p])) return p;
        const StackEntry* e = doc_->EntryAt(p);
        int next = p + kMarkerLength;
        if (e != nullptr && e->IsBegin() && e->mate != nullptr && (e->IsHidden() || e->IsDeleted())) {
            int at = p;
            if (doc_->FindMarker(e->GetMateMarker(), at, 1) != 0) next = at + kMarkerLength;
        }
        p = next;
    }
    return -1;
}

// Matches the open bracket of group 1 and the adjacent fields after it; false when the
// run ended on an unmatched bracket.
bool CQMEditorView::CollectGroups(BracketScanState& state) {
    for (;;) {
        // groupCount is the index of the group being matched; its open bracket was stored by
        // BracketStep or by the previous turn.
        const int open = state.groups[static_cast<std::size_t>(state.groupCount)].first;
        const int close = MatchBracket(open);
        if (close < 0) {
            // The offending bracket is selected before the message so that the writer sees which
            // one to correct; the scan then ends.
            SetSelection(open, open + 1);
            UpdateSelection(0, false);
            SetBusyCursor(host_, false);
            ui::ShowMessage("Unmatched bracket detected. Please correct this condition and then try again.", kTitle,
                            win::MB_OK | win::MB_ICONERROR);
            SetBusyCursor(host_, true);
            state.done = true;
            return false;
        }
        state.groups[static_cast<std::size_t>(state.groupCount)].second = close;
        // Counts runs, not fields: "[a] [b]" raises the counter by one.
        if (state.groupCount == 0) ++state.found;
        ++state.groupCount;
        state.inTable = doc_->IsInsideTag("TBL", close) ? 1 : 0;
        // The limit is tested before the next open bracket is stored, which keeps the index inside
        // the array. In a table a run is a single field.
        if (state.groupCount >= kMaxBracketGroups || state.inTable != 0) return true;
        const int next = SkipToChar(close + 1);
        // Only blanks, breaks and tags may stand between fields of a run: "[a] [b]" gives two
        // groups, whereas "[a] or [b]" gives one and leaves "[b]" for a later step.
        if (next < 0 || doc_->Text()[next] != '[' || doc_->CompareOutlinePositions(close, next) != 0) return true;
        state.groups[static_cast<std::size_t>(state.groupCount)].first = next;
    }
}

void CQMEditorView::RunBracketDialog(BracketScanState& state) {
    const int first = state.groups[0].first;
    // One past the last closing bracket, the form in which SetSelection and the deletion take a
    // range's end.
    const int last = state.groups[static_cast<std::size_t>(state.groupCount - 1)].second + 1;
    SetSelection(first, last);
    UpdateSelection(0, false);
    state.hitRect = GetSelectionScreenRect();
    std::vector<std::string> items;
    for (int g = 0; g < state.groupCount; ++g) {
        const auto& [open, close] = state.groups[static_cast<std::size_t>(g)];
        items.push_back(GetDisplayText(open + 1, close));
    }
    switch (ShowBracketDialog(state, std::move(items))) {
        case kBracketReplace:
            ReplaceBracketRun(state);
            break;
        case kBracketIgnore:
            state.scanPosition = last;
            SaveBracketSettings(state);
            break;
        case kBracketUndoLast:
            if (undo_.CanUndo()) {
                // The position is read before the undo, and the scan returns there so that the
                // restored run is offered again.
                state.scanPosition = static_cast<int>(undo_.FirstChangedPosition());
                state.edited = std::max(0, state.edited - 1);
                // Two runs will be counted anew: the restored one and the one now on show. With 5
                // found, the counter drops to 3 and reaches 5 again once both have been met.
                state.found = std::max(0, state.found - 2);
                OnEditUndo();
            } else {
                state.scanPosition = first;
            }
            break;
        default:
            state.done = true;
            break;
    }
}

void CQMEditorView::ReplaceBracketRun(BracketScanState& state) {
    const int first = state.groups[0].first;
    ++state.edited;
    doc_->OnTextInvalidated(first);
    if (!ApplyBracketMode(state)) {
        state.done = true;
        return;
    }
    // The deletion may have shortened the document to less than the run's old offset.
    const int start = std::min(first, doc_->Length());
    TidyPunctuation(start);
    // Scanning resumes at the run's start rather than its end, so inner fields that were kept are
    // met too: "[a [b]]" with its item chosen becomes "a [b]", and "[b]" is the next hit.
    state.scanPosition = caretOffset_ = start;
    if (state.pause != 0) state.done = true;
    if (doc_->NumberingRefresh()) doc_->RenumberParagraphs(false);
    selectionShown_ = false;
    undo_.SetNewGroup(true);
    // The layout restarts one line above the change, since shorter text can move up onto that
    // line.
    ReformatFrom(std::max(0, lines_.FindLine(start) - 1));
    SaveBracketSettings(state);
}

// Adds blanks that make up for deleted characters, so that what follows in a table keeps its
// column. It does nothing outside tables or with the option off. Callers insert behind the field
// before deleting, which leaves the bracket offsets valid.
void CQMEditorView::PadForTable(const BracketScanState& state, int at, int width) {
    if (state.inTable == 0 || state.preserveTableSpacing == 0 || width <= 0) return;
    doc_->InsertString(at, std::string(static_cast<std::size_t>(width), ' '), true, true);
}

// Groups are handled from the last to the first, so that earlier offsets stay valid.
bool CQMEditorView::ApplyBracketMode(BracketScanState& state) {
    const bool spaced = state.inTable != 0 && state.preserveTableSpacing != 0;
    if (state.KeepsChosenFields()) {
        for (int g = state.groupCount - 1; g >= 0; --g) {
            const auto [open, close] = state.groups[static_cast<std::size_t>(g)];
            if (state.itemStates[static_cast<std::size_t>(g)] == 1) {
                // Two blanks stand in for the two brackets of a chosen field; its text remains.
                PadForTable(state, close + 1, 2);
                // The closing bracket goes first, because removing the open one would shift it.
                int at = close;
                doc_->DeleteChar(at, true, kDeleteKey, true);
                at = open;
                doc_->DeleteChar(at, true, kDeleteKey, true);
                continue;
            }
            // A field not chosen is deleted whole and its shown width is refilled: "[abc]" leaves
            // five blanks. The blanks around it are then not collapsed.
            PadForTable(state, close + 1, static_cast<int>(GetDisplayText(open, close + 1).size()));
            int from = open;
            if (!DeleteBracketRange(state, from, close + 1, !spaced, true)) return false;
        }
        return true;
    }
    if (state.mode == kModeNoText) state.text.clear();
    const int first = state.groups[0].first;
    const int last = state.groups[static_cast<std::size_t>(state.groupCount - 1)].second + 1;
    std::string text = state.text;
    if (spaced) {
        const std::size_t width = GetDisplayText(first, last).size();
        // In a table a shorter text is filled up to the old width: "xy" in place of "[abc]" gets
        // three blanks. A longer text goes in uncut.
        if (text.size() < width) text.append(width - text.size(), ' ');
    }
    int at = first;
    if (!DeleteBracketRange(state, at, last, false, false)) return false;
    // DeleteBracketRange can move `at` back while tidying line breaks, so the text is inserted
    // there and not at `first`.
    if (!text.empty()) doc_->InsertPairedString(at, text, true, true);
    return true;
}

// Deletes from `start` to `end` after adjusting both. `collapse` drops surplus blanks, `widen`
// takes in the tags of an element left empty. On failure it selects the range, tells the writer,
// ends the scan and returns false.
bool CQMEditorView::DeleteBracketRange(BracketScanState& state, int& start, int end, bool collapse, bool widen) {
    const char* text = doc_->Text();
    if (collapse) {
        std::vector<int> blanks;
        for (int p = end; p < doc_->Length();) {
            if (text[p] == ' ') {
                blanks.push_back(p++);
            } else if (IsMarkerByte(text[p])) {
                p += kMarkerLength;
            } else {
                break;
            }
        }
        if (!blanks.empty()) {
            // Keeps one blank of those behind the field, and none if a blank already stands before
            // it. In "a [x]  b" the end moves from 5 to 6 and then to 7, leaving "a b".
            if (blanks.size() > 1) end = blanks[blanks.size() - 2] + 1;
            const int before = SkipTagsBackward(*doc_, start);
            if (before > 0 && text[before - 1] == ' ') end = blanks.back() + 1;
        }
    }
    // An element whose content the range is goes with it, unless new text replaces it.
    while (widen && start >= kMarkerLength && doc_->IsMarkerAt(start - kMarkerLength) && doc_->IsMarkerAt(end)) {
        const StackEntry* b = doc_->EntryAt(start - kMarkerLength);
        // The range grows while the markers on both sides are mates, one nested element at a time;
        // deleting one marker of a pair without the other would unbalance the tags.
        if (b == nullptr || !b->IsBegin() || b->mate == nullptr || doc_->EntryAt(end) != b->mate) break;
        start -= kMarkerLength;
        end += kMarkerLength;
    }
    TidyLineBreaks(start, end);
    // Copies of the range asked for, so that a refusal can show it whatever DeleteBlock did to its
    // arguments.
    const int from = start;
    const int to = end;
    if (doc_->DeleteBlock(start, end, true, true, true) != 0) return true;
    SetSelection(from, to);
    UpdateSelection(0, false);
    SetBusyCursor(host_, false);
    ui::ShowMessage("Unable to delete highlighted text. You may continue searching for brackets by pressing Ctrl-B.",
                    kTitle, win::MB_OK | win::MB_ICONERROR);
    SetBusyCursor(host_, true);
    // With the caret behind the refused range, the next command goes on after it.
    caretOffset_ = to;
    state.done = true;
    return false;
}

// Adjusts the range by the line breaks next to it, looking past blanks. Nothing changes unless
// breaks stand on both sides, so a field inside a line keeps its surroundings.
void CQMEditorView::TidyLineBreaks(int& start, int& end) const {
    const char* text = doc_->Text();
    int b = start;
    while (b > kFirstText && text[b - 1] == ' ') --b;
    int before = 0;
    while (b - before > kFirstText && text[b - before - 1] == kLineBreak) ++before;
    int a = end;
    while (a < doc_->Length() && text[a] == ' ') ++a;
    int after = 0;
    while (a + after < doc_->Length() && text[a + after] == kLineBreak) ++after;
    if (before == 0 || after == 0) return;
    if (before == 1 && after == 1) {
        // The run stood alone on its line, so one break goes with it: a field between lines A and
        // B leaves them adjacent, without an empty line.
        start = b - 1;
        return;
    }
    // A blank line on a side gives up one of its marks.
    if (before >= 2) start = b - 1;
    // With two breaks on each side, one is taken from each, and the two that remain keep a single
    // blank line.
    if (after >= 2) end = a + 1;
}

// Removes the blank that a deletion left before punctuation, up to the end of the sentence: "see
// [x], and go." becomes "see , and go." and then "see, and go.". Without a later ".", "!" or "?"
// outside deleted text it does nothing.
void CQMEditorView::TidyPunctuation(int from) {
    const int caret = caretOffset_;
    int sentenceEnd = from;
    for (;;) {
        sentenceEnd = doc_->FindAnyOf(".!?", sentenceEnd);
        if (sentenceEnd <= 0) return;
        if (!doc_->IsInDeletedText(sentenceEnd)) break;
        ++sentenceEnd;
    }
    std::vector<int> marks;
    for (int p = from; p <= sentenceEnd; ++p) {
        const char c = doc_->Text()[p];
        if (IsMarkerByte(c)) {
            // With the loop's own increment this passes the whole marker, whose bytes must not be
            // read as punctuation.
            p += kMarkerLength - 1;
            continue;
        }
        if (std::string_view(".,!?;:").find(c) != std::string_view::npos && !doc_->IsInDeletedText(p)) {
            marks.push_back(p);
        }
    }
    // Going from the last mark to the first keeps the collected offsets valid, since a deletion
    // shifts just the text behind it.
    for (auto m = marks.rbegin(); m != marks.rend(); ++m) {
        // The blank may stand right before the run's start, where the run left it.
        int blank = SkipTagsBackward(*doc_, *m) - 1;
        if (blank < kFirstText || blank + 1 < from || doc_->Text()[blank] != ' ') continue;
        // Two or more blanks before a mark are taken as intended spacing and left alone.
        if (blank > kFirstText && doc_->Text()[blank - 1] == ' ') continue;
        doc_->DeleteChar(blank, true, kDeleteKey, true);
    }
    // The deletions may move the caret, so its old offset is put back, limited to the shortened
    // text.
    caretOffset_ = std::min(caret, doc_->Length());
}

}  // namespace editor::view
