// Find, Replace and Next over the document's tagged text, and the end-of-file question
// that every search of the view asks.
#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "editor/view/qm_editor_view.h"
#include "editor/view/search_dialogs.h"
#include "libs/common/format.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

// Runs a search while the caret-and-redraw flag is off, restoring it afterwards.
class RedrawOff {
public:
    explicit RedrawOff(bool& flag) : flag_(flag), was_(flag) { flag_ = false; }
    ~RedrawOff() { flag_ = was_; }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    bool& flag_;
    bool was_;
};

// Whether a text ending in `last` and the replacement both end in a letter or digit, or
// neither does, as a whole word's search tells them.
bool SameWordEdge(char last, const std::string& replacement) {
    auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    return !replacement.empty() && wordChar(last) == wordChar(replacement.back());
}

}  // namespace

std::uint32_t CQMEditorView::SearchFlags(bool wholeWord, bool ignoreCase) const {
    std::uint32_t flags = 0;
    if (ignoreCase) flags |= kFindIgnoreCase;
    if (wholeWord) flags |= kFindWholeWord;
    if (options_.tags == 0) flags |= kFindAcrossTags;
    return flags;
}

int CQMEditorView::AskRestartSearch(std::string_view text, bool ask, bool quote) {
    const char* q = quote ? "'" : "";
    const std::string what(text);
    const std::string message =
        ask ? qmcommon::Format(
                  "The QUILLMARK Editor has searched to the end of the file and can not find %s%s%s.  "
                  "Do you wish to start at the beginning of the file?",
                  q, what.c_str(), q)
            : qmcommon::Format("The QUILLMARK Editor has searched to the end of the file and can not find %s%s%s.", q,
                               what.c_str(), q);
    if (!ask) {
        ui::ShowMessage(message, "Find", win::MB_OK | win::MB_ICONINFORMATION);
        return 0;
    }
    if (ui::ShowMessage(message, "Find", win::MB_YESNO | win::MB_ICONINFORMATION) != win::IDYES) return 0;
    caretOffset_ = 0;
    return 1;
}

int CQMEditorView::FindString(std::string_view text, bool wholeWord, bool ignoreCase, bool fromTop, bool reportRedlined,
                              bool /*tags: the view's own option counts*/, bool showMessages, bool selectHit) {
    // A grid being edited starts the search at its edited or current cell.
    if (QMCug* grid = ActiveGrid(); grid != nullptr && !fromTop && grid->entry != nullptr) {
        grid->BeginSearch(false, 0);
        if (highlightedGrid_ != grid) ClearTableHighlight();
        highlightedGrid_ = grid;
        const int marker = doc_->MarkerPosition(grid->entry);
        if (marker >= 0 && caretOffset_ < marker) caretOffset_ = marker;
    }
    return FindFrom(text, fromTop ? 0 : caretOffset_ + 1, fromTop, SearchFlags(wholeWord, ignoreCase), reportRedlined,
                    showMessages, selectHit);
}

int CQMEditorView::FindFrom(std::string_view text, int from, bool fromTop, std::uint32_t flags, bool reportRedlined,
                            bool showMessages, bool selectHit, bool layOut) {
    if (doc_ == nullptr || text.empty()) return 0;
    const int caret = caretOffset_;
    RedrawOff redraw(caretRedraw_);
    const bool report = reportRedlined && options_.revisions != 0;
    QMCug* resume = HighlightedGrid();
    for (;;) {
        int end = 0;
        bool crossed = false;
        QMCug* grid = resume;
        const int hit = from < doc_->Length() ? doc_->FindText(text, from, &end, flags, &crossed, &grid) : 0;
        if (hit <= 0) {
            caretOffset_ = caret;
            if (!showMessages) return 0;
            // From the top there is nothing more to find: asking to start again would
            // only repeat the same search.
            if (!fromTop) return AskRestartSearch(text, true, true) != 0 ? 2 : 0;
            ui::ShowMessage("Cannot find '" + std::string(text) + "'.", "Find", win::MB_OK | win::MB_ICONINFORMATION);
            return 0;
        }
        // A hit in a cell is redlined by its grid's answer alone.
        const bool redlined =
            crossed || (grid == nullptr && (doc_->IsInDeletedText(hit) || doc_->IsInDeletedText(end)));
        if (redlined && !report) {
            from = std::max(end, hit + 1);
            resume = grid;
            continue;
        }
        if (grid != highlightedGrid_) ClearTableHighlight();
        highlightedGrid_ = grid;
        lastSearch_ = std::string(text.substr(0, kSearchTextMax));
        selStart_ = hit;
        selEnd_ = end;
        caretOffset_ = hit;
        if (layOut) {
            SetBusyCursor(host_, true);
            LineFromOffset(caretOffset_, selectHit);
            SetBusyCursor(host_, false);
        }
        if (selectHit && grid != nullptr) {
            ShowGridHit(*grid);
        } else if (selectHit) {
            ShowHit();
        }
        return redlined ? 3 : 1;
    }
}

// The hit is the shown selection, its line brought into the middle of the window when
// it lies outside it.
void CQMEditorView::ShowHit() {
    selectionShown_ = selStart_ != selEnd_;
    hScroll_ = 0;
    const int line = LineFromOffset(caretOffset_);
    if (line >= 0 && (line < topLine_ || line >= topLine_ + visibleLines_)) {
        SetTopLine(std::max(0, line - visibleLines_ / 2));
    }
    EnsureCaretVisible(false);
    host_->Invalidate(nullptr, false);
}

// A hit in a cell: the grid shows it; the view's current line is the hit cell's, brought
// into the middle of the window when it lies outside it.
void CQMEditorView::ShowGridHit(QMCug& grid) {
    selectionShown_ = false;
    hScroll_ = 0;
    LineFromOffset(AfterTable(grid));
    const int line = grid.GetCurrentCellY(0);
    if (line >= 0 && line < lines_.Count()) caretLine_ = line;
    if (line >= 0 && (line < topLine_ || line >= topLine_ + visibleLines_)) {
        SetTopLine(std::max(0, line - visibleLines_ / 2));
    }
    grid.SetPainting(true);
    host_->Invalidate(nullptr, false);
    // The caret goes into the cell once the grid has drawn the hit.
    grid.WantCaret();
    PlaceCaret();
}

int CQMEditorView::AfterTable(const QMCug& grid) const {
    const StackEntry* end = grid.entry != nullptr ? grid.entry->mate : nullptr;
    const int at = end != nullptr ? doc_->MarkerPosition(end) : -1;
    return at < 0 ? caretOffset_ : at + kMarkerLength;
}

QMCug* CQMEditorView::HighlightedGrid() const {
    return highlightedGrid_ != nullptr && doc_ != nullptr && doc_->OwnsGrid(highlightedGrid_) ? highlightedGrid_
                                                                                              : nullptr;
}

void CQMEditorView::ClearTableHighlight() {
    if (QMCug* grid = HighlightedGrid()) grid->ClearHighlight();
    highlightedGrid_ = nullptr;
    caretAwaited_ = false;
    // A caret the grid had put into its cell comes back to the text.
    if (caretInGrid_ && host_ != nullptr) {
        caretRedraw_ = true;
        PlaceCaret();
    }
}

void CQMEditorView::StepCaretOn() { caretOffset_ = selStart_ + (doc_->IsMarkerAt(selStart_) ? kMarkerLength : 1); }

std::string CQMEditorView::ProposedSearchText() const {
    if (!selectionShown_ || doc_ == nullptr) return {};
    char buffer[kSearchTextMax + 1] = {};
    doc_->CopyTextWithoutTags(buffer, static_cast<int>(sizeof buffer), std::min(selStart_, selEnd_),
                              std::max(selStart_, selEnd_), true);
    return buffer;
}

void CQMEditorView::RunFind(const std::string& text, bool wholeWord, bool ignoreCase, bool fromTop) {
    const bool report = options_.revisions != 0;
    while (FindString(text, wholeWord, ignoreCase, fromTop, report, options_.tags != 0, true, true) == 2) {
    }
}

void CQMEditorView::OnEditFind() {
    if (doc_ == nullptr) return;
    std::unique_ptr<CFind> dialog = CurrentSearchDialogMakers().find(ProposedSearchText());
    caretRedraw_ = false;
    const int answer = ui::ShowModal(*dialog);
    caretRedraw_ = true;
    if (answer != win::IDOK || dialog->text.empty()) return;
    lastFound_ = kSearchFind;
    RunFind(dialog->text, dialog->wholeWord, dialog->ignoreCase, dialog->entireFile);
}

void CQMEditorView::OnEditReplace() {
    if (doc_ == nullptr) return;
    std::unique_ptr<CReplace> dialog =
        CurrentSearchDialogMakers().replace(ProposedSearchText(), options_.revisions != 0);
    caretRedraw_ = false;
    const int answer = ui::ShowModal(*dialog);
    caretRedraw_ = true;
    if (answer != win::IDOK || dialog->text.empty()) return;
    lastFound_ = kSearchReplace;
    ReplaceString(dialog->text, dialog->replacement, dialog->wholeWord, dialog->ignoreCase, dialog->confirm,
                  dialog->entireFile, dialog->changeAll, true);
}

void CQMEditorView::OnEditNext() {
    if (doc_ == nullptr) return;
    const FindSettings settings = FindSettings::Load();
    const std::string text = settings.find.empty() ? std::string() : settings.find.front();
    switch (lastFound_) {
        case kSearchFind:
            if (text.empty()) return;
            caretOffset_ += doc_->IsMarkerAt(caretOffset_) ? kMarkerLength : 1;
            RunFind(text, settings.wholeWord != 0, settings.ignoreCase != 0, false);
            break;
        case kSearchReplace:
            if (text.empty()) return;
            ReplaceString(text, settings.replace.empty() ? std::string() : settings.replace.front(),
                          settings.wholeWord != 0, settings.ignoreCase != 0, settings.confirmChanges != 0, false, false,
                          true);
            break;
        case kSearchTags:
            RunFindTags(true);
            break;
        case kSearchBrackets:
            OnEditBracketReplacement();
            break;
        default:
            break;
    }
}

bool CQMEditorView::PlaceAtText(const std::string& spec) {
    const bool select = spec.starts_with("select:");
    if (!select && !spec.starts_with("caret:")) return false;
    const std::string text = spec.substr(spec.find(':') + 1);
    if (FindString(text, false, true, true, false, options_.tags != 0, false, true) != 1) return false;
    if (!select) {
        selectionShown_ = false;
        selEnd_ = selStart_;
        host_->Invalidate(nullptr, false);
    }
    return true;
}

win::RECT CQMEditorView::GetSelectionScreenRect() {
    const int startLine = std::max(0, LineFromOffset(std::min(selStart_, selEnd_)));
    const int endLine = std::max(startLine, LineFromOffset(std::max(selStart_, selEnd_)));
    int right = endLine == startLine ? CaretXAt(startLine, std::max(selStart_, selEnd_)) : pageWidth_;
    int bottom = caretY_;
    for (int i = startLine; i <= endLine && i < lines_.Count(); ++i) bottom += lines_[i].height;
    return {ToDevice(caretX_), ToDevice(caretY_), ToDevice(right), ToDevice(bottom)};
}

int CQMEditorView::ConfirmReplacement() {
    const win::RECT client{0, 0, host_->ClientWidth(), host_->ClientHeight()};
    std::unique_ptr<CReplaceMes> dialog = CurrentSearchDialogMakers().confirm(GetSelectionScreenRect(), client);
    const int answer = ui::ShowModal(*dialog);
    return answer == win::IDYES || answer == win::IDNO ? answer : win::IDCANCEL;
}

// The grid replaces its highlighted text.
bool CQMEditorView::ReplaceGridHit(QMCug& grid, const std::string& text) {
    if (grid.ReplaceHighlight(text)) return true;
    StepCaretOn();
    return false;
}

// Deletes the selected hit (into DEL under revision marking) and inserts the text after
// what is left of it; the caret ends after the new text.
bool CQMEditorView::ReplaceHit(const std::string& text) {
    int start = selStart_;
    int end = selEnd_;
    const int tail = doc_->Length() - end;
    doc_->OnTextInvalidated(start);
    if (doc_->DeleteBlock(start, end, true, true, true) == 0) {
        StepCaretOn();
        return false;
    }
    int at = doc_->Length() - tail;
    if (doc_->IsInDeletedText(at)) at = end;
    const int before = doc_->Length();
    if (!text.empty()) doc_->InsertPairedString(at, text, true, true);
    caretOffset_ = at + (doc_->Length() - before);
    return true;
}

// Lays the lines out up to the caret after a replacement: past the table of a grid's.
void CQMEditorView::LayOutAfterReplacement(QMCug* grid, bool shown) {
    LineFromOffset(grid != nullptr ? AfterTable(*grid) : caretOffset_, shown);
}

// A run that asks nothing per hit lays the lines out once, at its end, and replaces its
// plain hits (text only, in a text without tags, revision marking off) together in one
// pass over the text; the whole run is one step of Undo.
int CQMEditorView::ReplaceString(std::string_view search, std::string_view replacement, bool wholeWord, bool ignoreCase,
                                 bool confirm, bool fromTop, bool changeAll, bool interactive) {
    if (doc_ == nullptr || search.empty()) return 0;
    const std::string text(replacement.substr(0, kSearchTextMax));
    const bool busy = !confirm && changeAll;
    if (busy) SetBusyCursor(host_, true);
    const bool together = busy && !doc_->RevisionMarking() && text.find('<') == std::string::npos;
    const std::uint32_t flags = SearchFlags(wholeWord, ignoreCase);
    int replaced = 0;
    int redlined = 0;
    int from = fromTop ? 0 : caretOffset_ + 1;
    bool top = fromTop;
    QMCug* lastGrid = nullptr;
    std::vector<std::pair<int, int>> pending;
    // The hits put off so far, replaced: the caret after the last one, the search on from it.
    auto replacePending = [&] {
        const int hitLength = pending.back().second - pending.back().first;
        caretOffset_ = doc_->ReplacePlainRanges(pending, text);
        selStart_ = caretOffset_ - static_cast<int>(text.size());
        selEnd_ = selStart_ + hitLength;
        from = caretOffset_;
        pending.clear();
    };
    undo_.SetNewGroup(true);
    for (;;) {
        const int result =
            FindFrom(search, from, top, flags, changeAll && redlined < 2, !changeAll, interactive && !busy, !busy);
        if (result == 0) break;
        top = false;
        if (result == 2) {
            from = caretOffset_ + 1;
            continue;
        }
        if (result == 3) {
            ++redlined;
            from = caretOffset_ = selEnd_;
            continue;
        }
        QMCug* grid = HighlightedGrid();
        if (together && grid == nullptr && doc_->IsPlainRange(selStart_, selEnd_)) {
            pending.emplace_back(selStart_, selEnd_);
            ++replaced;
            from = caretOffset_ = selEnd_;
            // A whole word after it is told by the character before it: the search goes on in
            // the replaced text when that is not alike.
            if (wholeWord && !SameWordEdge(doc_->Text()[selEnd_ - 1], text)) replacePending();
            continue;
        }
        // A hit that needs more is found again once the hits put off are replaced.
        if (!pending.empty()) {
            replacePending();
            continue;
        }
        const int answer = confirm ? ConfirmReplacement() : win::IDYES;
        if (answer == win::IDYES) {
            if (grid != nullptr ? ReplaceGridHit(*grid, text) : ReplaceHit(text)) {
                ++replaced;
                lastGrid = grid;
                if (!busy) LayOutAfterReplacement(grid, interactive);
            }
        } else {
            StepCaretOn();
            if (!(changeAll && answer == win::IDNO)) break;
        }
        // On from the caret itself: a hit right after the last one is still found; in a
        // grid, on from its highlight.
        from = grid != nullptr && caretOffset_ == selStart_ ? caretOffset_ + 1 : caretOffset_;
        if (!changeAll) break;
    }
    if (!pending.empty()) replacePending();
    undo_.SetNewGroup(true);
    if (busy && replaced > 0) FinishReplaceAll(lastGrid, interactive);
    ClearTableHighlight();
    selectionShown_ = false;
    host_->Invalidate(nullptr, false);
    if (busy) SetBusyCursor(host_, false);
    if (changeAll && interactive) ReportReplacements(replaced, redlined);
    return replaced > 0 ? 1 : 0;
}

// In a window the run ends showing its last replacement, laid out to it, as it would have
// had each hit been shown; otherwise only the window's lines are laid out again, the rest
// when they are asked for.
void CQMEditorView::FinishReplaceAll(QMCug* lastGrid, bool interactive) {
    if (!interactive) {
        LayoutLines(lines_.Count(), topLine_ + visibleLines_ + 2);
        return;
    }
    LayOutAfterReplacement(lastGrid, true);
    if (lastGrid == nullptr) ShowHit();
}

void CQMEditorView::ReportReplacements(int replaced, int redlined) {
    std::string message = qmcommon::Format("Replace Finished.  There %s %d replacement%s made.",
                                           replaced == 1 ? "was" : "were", replaced, replaced == 1 ? "" : "s");
    if (redlined > 0) {
        message += qmcommon::Format("\nRedlined occurrence%s not replaced.", redlined == 1 ? " was" : "s were");
    }
    ui::ShowMessage(message, "Replace", win::MB_OK | win::MB_ICONINFORMATION);
}

}  // namespace editor::view
