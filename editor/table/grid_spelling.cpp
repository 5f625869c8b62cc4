// Spelling in a grid's cells: word by word from the highlight or the first cell, a
// replacement marked as a revision while revisions are marked, each changed cell stored
// with its undo record.
#include <cctype>
#include <cstring>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/spell_engine.h"
#include "editor/table/qm_cug_grid.h"
#include "libs/abi/SSCE5332.h"

namespace editor::table {
namespace {

// Checks the words of the grid's cells and writes corrections back into the stored text.
// SpellCheck chooses the cells and records undo, SpellCheckCell rebuilds one cell's text word by
// word, CheckSpellingWord asks the engine about a word, and ShowSpellingDialog lets the user
// decide on a doubtful one. Negative results travel back up and end the run.
constexpr std::size_t kLongestChecked = 80;
constexpr int kScopeWord = 1;
constexpr int kScopeSelection = 2;
constexpr int kSpellKind = 2;
constexpr int kEngineErrorBit = 0x8000;

// The cast keeps bytes above 0x7F from reaching isalpha as negative values.
bool Letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// Returns 0 to leave the word, 1 with a replacement to apply without asking, 2 to ask the user and
// -1 after a reported engine error. Words over 80 characters, and all words when there is no
// engine or view, are left as they are.
int QMCugGrid::CheckSpellingWord(int session, const std::string& word, std::string& replacement) {
    SpellEngine* engine = TheSpellEngine();
    if (view_ == nullptr || engine == nullptr || word.size() > kLongestChecked) return 0;
    char buffer[SpellEngine::kReplacementSize] = {};
    const int status = engine->CheckWord(session, word, buffer, sizeof buffer);
    if (status == 0) return 0;
    // Errors are sorted out before the result bits are read, so a failed check is not taken for an
    // automatic change.
    if (status < 0 || (status & kEngineErrorBit) != 0) {
        view_->GridReportSpellError(status, nullptr);
        return -1;
    }
    if ((status & SSCE_AUTO_CHANGE_WORD_RSLT) != 0) {
        replacement = buffer;
        return 1;
    }
    return 2;
}

// Returns 0 with the new word, 1 to keep the word and -1 to stop. A word that would fill the
// buffer is refused, because the zeroed buffer must keep at least one zero after the copied
// characters to end the string.
int QMCugGrid::ShowSpellingDialog(std::string& word) {
    SpellEngine* engine = TheSpellEngine();
    if (engine == nullptr || word.size() >= SpellEngine::kReplacementSize) return -1;
    char buffer[SpellEngine::kReplacementSize] = {};
    std::memcpy(buffer, word.data(), word.size());
    const int result = engine->CheckBlockDlg(view_ != nullptr ? view_->GridParentWindow() : 0, buffer,
                                             static_cast<int>(word.size()), sizeof buffer, 0);
    if (result < 0) {
        if (result != SSCE_CANCEL_ERR && view_ != nullptr) {
            view_->GridReportSpellError(result, "Error encountered while checking spelling.");
        }
        // These three codes keep the word and let the check go on; any other negative result stops
        // it.
        return result == -20 || result == -19 || result == -8 ? 1 : -1;
    }
    if (word == buffer) return 1;
    word = buffer;
    return 0;
}

// Returns 0 for no change, 1 for a changed cell, -1 to stop and -2 when the user stops after
// earlier words were changed. Throughout the loop, out holds the new form of everything before at,
// so out plus the rest of text is the whole cell at any moment.
int QMCugGrid::SpellCheckCell(int session, int column, int row, int from, int to, int scope) {
    const std::string text = grid_.QuickGetText(column, row);
    const bool marking =
        document_ != nullptr && document_->RevisionMarking() && (entry == nullptr || (entry->state & kInsideAdd) == 0);
    // The start is moved back to the beginning of its word, so a caret inside a word still checks
    // it: from and to of 5 in "the teh" move the start to 4, and "teh" is checked whole although
    // it runs past the end.
    std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(from, 0)), text.size());
    const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(std::max(to, 0)), text.size());
    while (at > 0 && Letter(text[at - 1])) --at;
    std::string out = text.substr(0, at);
    bool changed = false;
    // A word's new text: plain, or the new word added before the old one deleted.
    const auto put = [&](const std::string& word, const std::string& replacement) {
        // Inside an open ADD the text is already marked as new, so the replacement goes in plain.
        // Elsewhere, while marking, "teh" becomes "<ADD>the</ADD><DEL>teh</DEL>".
        if (!marking || UnmatchedTags(out).find("<ADD") != std::string::npos) {
            out += replacement;
        } else {
            out += "<ADD>" + replacement + "</ADD><DEL>" + word + "</DEL>";
        }
        changed = true;
    };
    int result = 0;
    while (at < end && result == 0) {
        const char c = text[at];
        if (!Letter(c)) {
            // Entities and tags stand as they are.
            const char close = c == '&' ? ';' : c == '<' ? '>' : '\0';
            const std::size_t stop = close != '\0' ? text.find(close, at) : std::string::npos;
            // An entity such as "&amp;" is copied whole, so its letters are not checked as a word.
            // Without a closing character only the one character is copied.
            const std::size_t next = stop == std::string::npos ? at + 1 : stop + 1;
            out += text.substr(at, next - at);
            at = next;
            continue;
        }
        std::size_t wordEnd = at;
        while (wordEnd < text.size() && Letter(text[wordEnd])) ++wordEnd;
        std::string word = text.substr(at, wordEnd - at);
        // Deleted words are not checked; the tags are read from out because it holds everything
        // before this word.
        const bool deleted = UnmatchedTags(out).find("<DEL") != std::string::npos;
        std::string replacement;
        const int verdict = deleted ? 0 : CheckSpellingWord(session, word, replacement);
        if (verdict == 1) {
            put(word, replacement);
        } else if (verdict == 2) {
            // The word is shown highlighted in the cell as it stands now.
            if (changed) grid_.QuickSetText(column, row, out + text.substr(at));
            // The offset is taken in out, not in text, because earlier replacements may have moved
            // the word.
            const int shownAt = static_cast<int>(out.size());
            SetHighlight(true, column, row, shownAt, shownAt + static_cast<int>(word.size()), kSpellKind);
            EnsureCellVisible(column, row, 1);
            if (view_ != nullptr) view_->GridRepaint();
            std::string chosen = word;
            const int answer = ShowSpellingDialog(chosen);
            SetHighlight(false, -1, -1, 0, 0, 0);
            if (answer == 0) {
                put(word, chosen);
            } else if (answer < 0) {
                result = changed ? -2 : -1;
                out += word;
            } else {
                out += word;
            }
        } else if (verdict < 0) {
            result = -1;
            out += word;
        } else {
            out += word;
        }
        at = wordEnd;
        if (scope == kScopeWord) break;
    }
    if (!changed) {
        grid_.QuickSetText(column, row, text);
        return result;
    }
    // The untouched rest after the checked range is added back; without it a check of part of a
    // cell would cut the cell short.
    grid_.QuickSetText(column, row, out + text.substr(at));
    return result < 0 ? result : 1;
}

// Returns 1 if a cell was changed, 0 if none was and -1 if the check was stopped. It starts at the
// highlight if one is shown, at the current cell for a selection without one, and otherwise at the
// first cell.
int QMCugGrid::SpellCheck(int session, int scope) {
    const bool shown = highlight_.shown;
    int startColumn = 0;
    int startRow = 0;
    if (shown || scope == kScopeSelection) {
        startColumn = std::max(0, shown ? highlight_.column : grid_.GetCurrentCol());
        startRow = std::max(0, shown ? highlight_.row : grid_.GetCurrentRow());
    }
    // The highlight is copied before the loop because SpellCheckCell replaces and clears it around
    // each dialog. An end of -1 means up to the end of the cell.
    const int startFirst = shown ? highlight_.first : 0;
    const int startLast = shown ? highlight_.last : -1;
    int result = 0;
    for (int row = startRow; row < grid_.GetNumberRows(); ++row) {
        for (int col = row == startRow ? startColumn : 0; col < grid_.GetNumberCols(); ++col) {
            int ownerColumn = col;
            int ownerRow = row;
            grid_.GetJoinStartCell(col, row, ownerColumn, ownerRow);
            const std::string old = grid_.QuickGetText(col, row);
            // Only the cell that owns a joined area is checked, so the area is not gone through
            // again for each cell it covers.
            if ((ownerColumn != col || ownerRow != row) || old.empty()) continue;
            const bool first = row == startRow && col == startColumn;
            const int to = first && startLast >= 0 ? startLast : static_cast<int>(old.size());
            const int checked = SpellCheckCell(session, col, row, first ? startFirst : 0, to, scope);
            // A result of -2 also records the change, with the old text for undo, before the
            // return below ends the run.
            if (checked == 1 || checked == -2) {
                SetModified();
                if (document_ != nullptr) document_->AddCellEditUndo(this, col, row, old);
                if (checked == 1) result = 1;
            }
            if (checked < 0) return -1;
            // For these two scopes the first cell with text is the only one checked.
            if (scope == kScopeWord || scope == kScopeSelection) return result;
        }
    }
    return result;
}

}  // namespace editor::table
