// Bracket Replacement in a cell: the run of adjacent bracketed fields from the search's hit
// in the cell's stored text, shown in the view's dialog and replaced through the in-cell
// editor (so revision marks are made as typing makes them), the edit stored with its
// undo record after each replacement.
#include <algorithm>

#include "editor/core/qm_editor_doc.h"
#include "editor/table/qm_cug_grid.h"
#include "platform/ui.h"

namespace editor::table {
namespace {

// The kind of a highlight the bracket run sets: a search on goes on from its end.
constexpr int kBracketKind = 4;
constexpr const char* kTitle = "Bracket Replacement";
constexpr const char* kUnmatched = "Unmatched bracket detected. Please correct this condition and then try again.";

// Looks for a DEL begin tag still open in the text before the position. A complete DEL element
// pairs off in UnmatchedTags, and a lone "</DEL>" does not contain "<DEL", so neither counts.
bool InDeletedText(const std::string& text, std::size_t at) {
    return UnmatchedTags(std::string_view(text).substr(0, at)).find("<DEL") != std::string::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A field's text as the dialog lists it: tags left out, a line break one blank.
std::string ItemText(const std::string& cell, int open, int close) {
    std::string bare;
    for (int at = open + 1; at < close; ++at) {
        if (cell[static_cast<std::size_t>(at)] != '<') {
            bare += cell[static_cast<std::size_t>(at)];
            continue;
        }
        const std::size_t gt = cell.find('>', static_cast<std::size_t>(at));
        if (cell.compare(static_cast<std::size_t>(at), 6, "<BRK/>") == 0) bare += ' ';
        // A tag that runs to or past the closing bracket ends the field's text.
        if (gt == std::string::npos || static_cast<int>(gt) >= close) break;
        at = static_cast<int>(gt);
    }
    // Converted after the tags are gone, so that an escaped "&lt;" is not taken for the start of
    // one.
    return ToEditingText(bare);
}

}  // namespace

// Returns the offset of the "]" that closes the "[" at open, or -1 when there is none. The depth
// starts at 1 for that bracket itself: in "[a[b]c]" from 0 it goes to 2 at offset 2, back to 1 at
// 4 and to 0 at 6, which is returned.
int QMCugGrid::FindClosingBracket(const std::string& text, int open) {
    const KnownTag known = CellTags();
    int depth = 1;
    for (std::size_t at = static_cast<std::size_t>(open) + 1; at < text.size(); ++at) {
        const char c = text[at];
        // Known tags are stepped over whole, so a bracket inside an attribute does not count.
        if (c == '<' && known(std::string_view(text).substr(at + 1))) {
            at = text.find('>', at);
            continue;
        }
        // A bracket in deleted text takes no part in the pairing.
        if ((c != '[' && c != ']') || InDeletedText(text, at)) continue;
        depth += c == '[' ? 1 : -1;
        if (depth == 0) return static_cast<int>(at);
    }
    return -1;
}

// Finds the next "[" that still belongs to the run, passing over blanks, line breaks, recognised
// tags and elements that are hidden or deleted. Other text in between gives -1 and ends the run.
int QMCugGrid::FindAdjacentBracket(const std::string& text, int from) {
    const tagformat::TagFormatTable& formats = TagFormats();
    for (std::size_t at = static_cast<std::size_t>(std::max(0, from)); at < text.size();) {
        const char c = text[at];
        if (IsBlank(c)) {
            ++at;
            continue;
        }
        if (c == '[') return static_cast<int>(at);
        const std::size_t gt = c == '<' ? text.find('>', at) : std::string::npos;
        // Reached by a character that is neither blank, "[" nor the start of a tag, as well as by
        // a "<" with no ">" after it.
        if (gt == std::string::npos) return -1;
        if (text.compare(at, 6, "<BRK/>") == 0) {
            at = gt + 1;
            continue;
        }
        const tagformat::TagFormat* format =
            tagformat::FindTagFormat(std::string_view(text).substr(at + 1, gt - at), formats);
        if (format == nullptr) return -1;
        const bool passedWhole =
            (format->formatFlags & tagformat::kFormatHidden) != 0 || (format->kindFlags & tagformat::kKindDeleted) != 0;
        // A hidden or deleted element is skipped together with its content, so a bracket inside it
        // cannot join the run. For other formats just the tag is skipped and the content is looked
        // at.
        if (text[at + 1] != '/' && passedWhole) {
            const std::size_t partner = FindMatchingTag(text, at);
            const std::size_t end = partner == std::string::npos ? partner : text.find('>', partner);
            if (end == std::string::npos) return -1;
            at = end + 1;
            continue;
        }
        at = gt + 1;
    }
    return -1;
}

// Collects the run of bracketed fields from the highlighted hit and shows the dialog for it. In
// "[a] [b] c" from 0 the groups are 0 to 2 and 4 to 6, and the "c" ends the run. Returns 1 when a
// bracket has no partner, in which case the dialog is not shown even for groups already collected,
// and 0 otherwise.
int QMCugGrid::ReplaceBrackets(BracketScanState& state) {
    state.inTable = 0;
    const int column = highlight_.column;
    const int row = highlight_.row;
    const std::string cell = highlight_.shown && column >= 0 && row >= 0 ? grid_.QuickGetText(column, row) : "";
    int result = 0;
    state.groupCount = 0;
    if (view_ != nullptr && document_ != nullptr && !cell.empty()) {
        int open = static_cast<int>(cell.find('[', static_cast<std::size_t>(std::max(0, highlight_.first))));
        while (open >= 0 && state.groupCount < kMaxBracketGroups) {
            const int close = FindClosingBracket(cell, open);
            if (close < 0) {
                SetHighlight(true, column, row, open, open + 1, kBracketKind);
                state.done = true;
                ReportBracketError(kUnmatched);
                result = 1;
                break;
            }
            // The whole run counts as one find, however many fields it has.
            if (state.groupCount == 0) ++state.found;
            state.groups[static_cast<std::size_t>(state.groupCount++)] = {open, close};
            open = FindAdjacentBracket(cell, close + 1);
        }
        if (result == 0 && state.groupCount > 0) {
            // Points at a local string, so it is cleared again before returning.
            state.cellText = &cell;
            RunBracketDialog(state, cell);
            if (window_ != nullptr) window_->Invalidate();
        }
    }
    state.itemStates.fill(0);
    state.groupCount = 0;
    state.cellText = nullptr;
    return result;
}

void QMCugGrid::ReportBracketError(const char* text) {
    if (view_ != nullptr) {
        // The cell is laid out, scrolled to and repainted before the message, so the highlighted
        // bracket can be seen behind it.
        view_->GridLayoutThrough(lastLine_);
        EnsureCellVisible(highlight_.column, highlight_.row, 1);
        view_->GridRepaint();
    }
    if (window_ != nullptr) window_->Invalidate();
    ui::ShowMessage(text, kTitle, win::MB_OK | win::MB_ICONERROR);
}

// Needs at least one group. The highlight covers the run from its first "[" to just past its last
// "]", and the caller's search continues from wherever this method leaves the highlight.
void QMCugGrid::RunBracketDialog(BracketScanState& state, const std::string& cell) {
    const int column = highlight_.column;
    const int row = highlight_.row;
    const int first = state.groups[0].first;
    const int last = state.groups[static_cast<std::size_t>(state.groupCount - 1)].second + 1;
    view_->GridLayoutThrough(lastLine_);
    EnsureCellVisible(column, row, 1);
    view_->GridSetCaretOffset(elementStart_);
    SetHighlight(true, column, row, first, last, kBracketKind);
    view_->GridRepaint();
    std::vector<std::string> items;
    for (int g = 0; g < state.groupCount; ++g) {
        const auto [open, close] = state.groups[static_cast<std::size_t>(g)];
        items.push_back(ItemText(cell, open, close));
    }
    const win::RECT r = CellRect(column, row);
    // The cell's rectangle is shifted by the grid's own placement.
    const win::RECT hit{placed_.left + r.left, placed_.top + r.top, placed_.left + r.right, placed_.top + r.bottom};
    switch (view_->GridRunBracketDialog(state, std::move(items), hit)) {
        case kBracketReplace:
            ++state.edited;
            ApplyBracketMode(state, column, row);
            FinishEdit(true);
            if (state.pause != 0) state.done = true;
            // The highlight shrinks to the start of the run, because the old end no longer fits
            // the changed text.
            SetHighlight(true, column, row, first, first, kBracketKind);
            view_->GridSaveBracketSettings(state);
            break;
        case kBracketClose:
            state.done = true;
            break;
        case kBracketUndoLast:
            if (state.edited > 0) {
                const int changed = view_->GridUndoLast();
                // A negative result leaves the search state as it is.
                if (changed >= 0) {
                    // A cell's undo record holds no text position: the table is searched again.
                    state.scanPosition = changed > 0 ? changed : elementStart_;
                    state.hitGrid = nullptr;
                    // Takes back two finds, the run on show and the one undone, since the new
                    // search can meet both again: 5 becomes 3.
                    state.found = std::max(0, state.found - 2);
                    state.edited = std::max(0, state.edited - 1);
                }
            }
            SetHighlight(true, column, row, last, last, kBracketKind);
            break;
        default:
            view_->GridSaveBracketSettings(state);
            break;
    }
}

// The groups from the last to the first, so that the earlier positions stay valid.
void QMCugGrid::ApplyBracketMode(BracketScanState& state, int column, int row) {
    // Read before the deletions below. Working from the last group back, the positions still to be
    // handled stay the same as in this copy.
    const std::string cell = grid_.QuickGetText(column, row);
    if (state.KeepsChosenFields()) {
        for (int g = state.groupCount - 1; g >= 0; --g) {
            const auto [open, close] = state.groups[static_cast<std::size_t>(g)];
            if (state.itemStates[static_cast<std::size_t>(g)] == 1) {
                // The closing bracket goes first, as removing the opening one would move it.
                DeleteCellRange(column, row, close, close + 1);
                DeleteCellRange(column, row, open, open + 1);
                continue;
            }
            // A field left out takes the separators after it, unless it is the run's last.
            std::size_t end = static_cast<std::size_t>(close) + 1;
            // In "[a] [b]" with just the second field chosen, the first is deleted from 0 to 4,
            // its blank included, and "b" remains.
            while (g < state.groupCount - 1 && end < cell.size() &&
                   (cell[end] == ' ' || cell[end] == '\t' || cell[end] == ',' || cell[end] == ';')) {
                ++end;
            }
            DeleteCellRange(column, row, open, static_cast<int>(end));
        }
        return;
    }
    // With the text cleared, the run is deleted and nothing takes its place.
    if (state.mode == kModeNoText) state.text.clear();
    const int first = state.groups[0].first;
    const int last = state.groups[static_cast<std::size_t>(state.groupCount - 1)].second + 1;
    // The other modes replace the whole run, including what stands between its fields.
    DeleteCellRange(column, row, first, last);
    // The new text goes in through the cell editor, so the cell must still be open for editing
    // after the deletion.
    if (!state.text.empty() && Editing()) cellEdit_->InsertText(state.text);
}

}  // namespace editor::table
