// Search in a grid's cells: text (in its stored form) or a tag, cell by cell from a start
// cell and character, passing over tags when asked and over text of hidden tailoring
// options, with the match kept as the grid's highlight.
#include <algorithm>
#include <cctype>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/table/cell_editor.h"
#include "editor/table/qm_cug_grid.h"
#include "platform/ui.h"

namespace editor::table {
namespace {

// Finds text or a tag in the grid's cells and keeps the hit as the highlight from which later
// searches and replacements go on. FindInCells picks the start position, FindText walks the cells
// row by row and hands each to FindTextInCell or FindTagInCell, and both ask IsMatchVisible
// whether a hit lies in hidden or deleted text. Highlight positions are offsets into the stored
// text, tags included, so ReplaceHighlight converts them before it edits. BeginSearch sets up a
// highlight to start from when none is shown.
constexpr std::uint32_t kBeginTag = 0x1;
constexpr std::uint32_t kEndTag = 0x2;
constexpr std::uint32_t kPassTags = 0x20;
constexpr std::uint32_t kFirstOnly = 0x80000;
constexpr std::uint32_t kReportDeleted = 0x100000;
constexpr std::uint32_t kIgnoreCase = 0x200000;
constexpr std::uint32_t kHidden = 0x2000000;
constexpr std::uint32_t kWholeWord = 0x400000;
constexpr int kFoundKind = 1;

// The bounds test lets callers ask about the position just past the text, which counts as no word
// character. The cast keeps bytes above 0x7F from reaching isalnum as negative values.
bool WordChar(const std::string& text, std::size_t at) {
    return at < text.size() && std::isalnum(static_cast<unsigned char>(text[at])) != 0;
}

bool Same(char a, char b, bool ignoreCase) {
    if (!ignoreCase) return a == b;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// A tag's name after its "<" or "</": up to a blank, "/" or ">".
std::string TagName(const std::string& text, std::size_t at) {
    std::size_t from = at + 1;
    if (from < text.size() && text[from] == '/') ++from;
    std::size_t end = from;
    while (end < text.size() && text[end] != ' ' && text[end] != '>' && text[end] != '/') ++end;
    return text.substr(from, end - from);
}

// Dropping attributes and the closing bracket lets one search string match a tag whatever
// attributes it carries: "<P ID=1>" becomes "<P".
std::string CutAtBlankOrClose(std::string tag) {
    const std::size_t cut = tag.find_first_of(" >");
    return cut == std::string::npos ? tag : tag.substr(0, cut);
}

}  // namespace

// Hiding keeps the old position fields, so readers must test shown before they use them. Showing
// replaces all but growth, which FindText sets just before it calls here.
void QMCugGrid::SetHighlight(bool shown, int column, int row, int first, int last, int kind) {
    if (!shown) {
        highlight_.shown = false;
        highlight_.growth = 0;
        ForgetCaret();
        if (window_ != nullptr) window_->Invalidate();
        return;
    }
    const int growth = highlight_.growth;
    highlight_ = Highlight{column, row, first, last, true, kind, growth};
    if (window_ != nullptr) window_->Invalidate();
}

// Answers 0 for text in a hidden option, 3 for text inside an open DEL tag and 1 for other text.
// It judges by the tags still open in the stored text before the position, so a match at position
// 0 is visible without a look.
int QMCugGrid::IsMatchVisible(const std::string& cell, int position) {
    if (position <= 0 || cell.empty() || document_ == nullptr) return 1;
    const std::string open = UnmatchedTags(std::string_view(cell).substr(0, static_cast<std::size_t>(position)));
    if (open.empty()) return 1;
    // Options the document hides hide their text.
    for (std::size_t at = open.find("<TAI OPT="); at != std::string::npos; at = open.find("<TAI OPT=", at + 1)) {
        // Ten characters skip the nine of the searched prefix and the opening quote, leaving the
        // start of the option list.
        const std::size_t from = at + 10;
        const std::size_t quote = open.find('"', from);
        // Without a closing quote the subtraction yields a huge unsigned value, and the minimum
        // then limits the list to 201 characters.
        const std::string list = open.substr(from, std::min<std::size_t>(201, quote - from));
        bool removed = false;
        // The text is hidden only if something was removed and nothing is left; one remaining
        // option keeps it visible. A list that was empty from the start hides nothing, hence the
        // second test.
        if (RemoveHiddenOptions(list, removed).empty() && removed) return 0;
    }
    return open.find("<DEL") != std::string::npos ? 3 : 1;
}

// Returns the offset of the first usable match at or after from, or -1. The end is exclusive and
// counts the tags passed over: with B a known tag and kPassTags set, "abc" in "a<B>bc" gives start
// 0 and end 6. The end and deleted outputs are written only on a match.
int QMCugGrid::FindTextInCell(const std::string& cell, const std::string& search, int from, std::uint32_t flags,
                              int& end, bool& deleted) {
    const bool ignoreCase = (flags & kIgnoreCase) != 0;
    const tagformat::TagFormatTable& formats = TagFormats();
    const KnownTag known = CellTags();
    if (search.empty()) return -1;
    for (std::size_t start = static_cast<std::size_t>(std::max(0, from)); start < cell.size(); ++start) {
        // A candidate inside a tag is passed over to the tag's end.
        if (TagSpanAt(cell, start, known) != start) {
            const std::size_t gt = cell.find('>', start);
            if (gt == std::string::npos) break;
            start = gt;
            continue;
        }
        if (!Same(cell[start], search[0], ignoreCase)) continue;
        bool inDeleted = false;
        std::size_t at = start + 1;
        std::size_t matched = 1;
        while (matched < search.size() && at < cell.size()) {
            // A "<" that equals the wanted character is compared as text, so a search string may
            // itself hold tags. Otherwise a known tag is stepped over or ends the attempt,
            // depending on kPassTags.
            if (cell[at] == '<' && !Same(cell[at], search[matched], ignoreCase)) {
                const std::size_t gt = cell.find('>', at);
                const tagformat::TagFormat* format =
                    gt == std::string::npos ? nullptr : tagformat::FindTagFormat(TagName(cell, at) + ">", formats);
                if (format != nullptr && (flags & kPassTags) != 0) {
                    // Crossing either the opening or the closing DEL tag means the match touches
                    // deleted text, even if it begins outside it.
                    inDeleted = inDeleted || TagName(cell, at) == "DEL";
                    at = gt + 1;
                    continue;
                }
                if (format != nullptr) break;
            }
            if (!Same(cell[at], search[matched], ignoreCase)) break;
            ++at;
            ++matched;
        }
        if (matched < search.size()) continue;
        // Both neighbours in the stored text are tested: "cat" in "concat" starts at 3, and the
        // "n" before it rejects the match.
        if ((flags & kWholeWord) != 0 && ((start > 0 && WordChar(cell, start - 1)) || WordChar(cell, at))) continue;
        const int visible = IsMatchVisible(cell, static_cast<int>(start));
        if (visible == 0) continue;
        deleted = inDeleted || visible == 3;
        end = static_cast<int>(at);
        return static_cast<int>(start);
    }
    return -1;
}

// Looks for whichever of the two tag forms the flags ask for and returns the nearer hit, with end
// set after the tag's ">" or at the cell's end if there is none. A begin tag shorter than two
// characters has no name and finds nothing.
int QMCugGrid::FindTagInCell(const std::string& cell, const std::string& beginTag, const std::string& endTag, int from,
                             std::uint32_t flags, int& end, bool& deleted) {
    if (cell.empty() || beginTag.size() < 2) return -1;
    for (std::size_t at = static_cast<std::size_t>(std::max(0, from)); at < cell.size();) {
        const std::size_t begin = (flags & kBeginTag) != 0 ? cell.find(beginTag, at) : std::string::npos;
        const std::size_t close = (flags & kEndTag) != 0 ? cell.find(endTag, at) : std::string::npos;
        // A form that was not asked for or not found is npos, the largest value, so the minimum
        // picks the real hit and is npos only when both are missing.
        const std::size_t hit = std::min(begin, close);
        if (hit == std::string::npos) return -1;
        const int visible = IsMatchVisible(cell, static_cast<int>(hit));
        if (visible != 0) {
            deleted = visible == 3;
            const std::size_t gt = cell.find('>', hit);
            end = static_cast<int>(gt == std::string::npos ? cell.size() : gt + 1);
            return static_cast<int>(hit);
        }
        at = hit + 1;
    }
    return -1;
}

// Returns 0 for no match, 1 for a match and 3 for one that touches deleted text. The start column
// and character apply only to the start row and start cell; later rows begin at column 0 and later
// cells at character 0.
int QMCugGrid::FindText(const std::string& text, int startColumn, int startRow, int startChar, std::uint32_t flags,
                        std::string* copy, int copyLength, int copyOffset) {
    const bool tagSearch = (flags & (kBeginTag | kEndTag)) != 0;
    std::string search = text;
    std::string beginTag;
    std::string endTag;
    if (tagSearch) {
        // The name is taken with or without its brackets, so "P", "<P>" and "</P>" all give the
        // begin tag "<P" and the end tag "</P".
        const std::size_t name = text.rfind("</", 0) == 0 ? 2 : text.rfind('<', 0) == 0 ? 1 : 0;
        beginTag = CutAtBlankOrClose("<" + text.substr(name));
        endTag = CutAtBlankOrClose("</" + text.substr(name));
    } else {
        search = ToStoredText(text, CellTags());
        // Growth is how much longer the stored form is than the text as given.
        highlight_.growth = static_cast<int>(search.size()) - static_cast<int>(text.size());
    }
    // The earlier paint mode is put back after the loops, so a caller that had painting off keeps
    // it off. A return added in between would leave the grid unpainted.
    const bool painting = grid_.GetPaintMode();
    SetPainting(false);
    int result = 0;
    for (int row = std::max(0, startRow); row < grid_.GetNumberRows() && result == 0; ++row) {
        for (int col = row == startRow ? std::max(0, startColumn) : 0; col < grid_.GetNumberCols(); ++col) {
            const std::string cell = grid_.QuickGetText(col, row);
            if (cell.empty()) continue;
            const int from = row == startRow && col == startColumn ? startChar : 0;
            int end = 0;
            bool deleted = false;
            const int hit = tagSearch ? FindTagInCell(cell, beginTag, endTag, from, flags, end, deleted)
                                      : FindTextInCell(cell, search, from, flags, end, deleted);
            if (hit < 0) continue;
            // With kFirstOnly the highlight is empty and sits on the hit's first position, while
            // end still marks the whole match for the copy below.
            const int last = (flags & kFirstOnly) != 0 ? hit : end;
            if ((flags & kHidden) != 0) {
                highlight_ = Highlight{col, row, hit, last, false, kFoundKind, highlight_.growth};
            } else {
                SetHighlight(true, col, row, hit, last, kFoundKind);
            }
            grid_.GotoCell(col, row);
            result = deleted ? 3 : 1;
            if (copy != nullptr && !deleted) {
                // The offset is held to the match's end: a hit from 10 to 18 with offset 3 and
                // length 20 copies the 5 characters from 13. A deleted match leaves the caller's
                // string untouched.
                const int at = std::min(hit + copyOffset, end);
                *copy =
                    cell.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(std::min(copyLength, end - at)));
            }
            break;
        }
    }
    SetPainting(painting);
    if (result == 3 && (flags & kReportDeleted) != 0) {
        ui::ShowMessage("Found text includes redlining.", "Text Includes Redlines", win::MB_OK);
    }
    return result;
}

int QMCugGrid::FindInCells(const std::string& text, std::uint32_t flags, bool fromFirstCell) {
    int column = 0;
    int row = 0;
    int from = 0;
    if (!fromFirstCell && highlight_.shown && highlight_.column >= 0) {
        // On from the last hit: an empty one (a tag's first position) one character on.
        column = highlight_.column;
        row = highlight_.row;
        // An empty hit at 7 continues at 8, since starting at 7 would find it again; a hit from 4
        // to 9 continues at 9. An empty highlight of another kind is searched from its own
        // position.
        from = highlight_.last + (highlight_.first == highlight_.last && highlight_.kind == kFoundKind ? 1 : 0);
    } else if (!fromFirstCell) {
        column = std::max(0, grid_.GetCurrentCol());
        row = std::max(0, grid_.GetCurrentRow());
    }
    return FindText(text, column, row, from, flags);
}

// A highlight already shown keeps its position and only changes kind, so the search goes on from
// it.
void QMCugGrid::BeginSearch(bool fromEnd, int kind) {
    if (Editing()) {
        // The edited cell is stored and searched from its start.
        const int column = editColumn_;
        const int row = editRow_;
        FinishEdit(true);
        highlight_ = Highlight{column, row, 0, 0, true, kind, 0};
    } else if (!highlight_.shown) {
        const int column = std::max(0, grid_.GetCurrentCol());
        const int row = std::max(0, grid_.GetCurrentRow());
        const int at = fromEnd ? static_cast<int>(grid_.QuickGetText(column, row).size()) : 0;
        highlight_ = Highlight{column, row, at, at, true, kind, 0};
    } else {
        highlight_.kind = kind;
    }
    caretWanted_ = true;
}

// Replaces the highlighted text through an off-screen editor, so revision marking applies as it
// does to typing, and stores the cell through OnEditFinish. Returns false, with nothing replaced,
// when no highlight is shown.
bool QMCugGrid::ReplaceHighlight(const std::string& text) {
    if (Editing()) FinishEdit(true);
    if (!highlight_.shown || highlight_.column < 0 || highlight_.row < 0) return false;
    const std::string cell = grid_.QuickGetText(highlight_.column, highlight_.row);
    // The cell may have become shorter since the highlight was set, so both ends are held within
    // its text and last is kept from falling before first.
    const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(highlight_.first), cell.size());
    const std::size_t last = std::clamp<std::size_t>(static_cast<std::size_t>(highlight_.last), first, cell.size());
    // The edit works on the editing form: the stored positions converted.
    const std::size_t editFirst = ToEditingText(std::string_view(cell).substr(0, first)).size();
    const std::size_t editLast = ToEditingText(std::string_view(cell).substr(0, last)).size();
    const KnownTag known = CellTags();
    QMCUGEdit edit(known);
    edit.SetText(ToEditingText(cell));
    edit.SetRevisionMarking(document_ != nullptr && document_->RevisionMarking() &&
                            (entry == nullptr || (entry->state & kInsideAdd) == 0));
    edit.SetSel(editFirst, editLast);
    edit.DeleteSelection();
    // The new text goes where the hit began, before what deletion marked.
    edit.SetSel(editFirst, editFirst);
    edit.InsertText(text, PastedCellTags());
    // The text up to the caret after the insertion, in stored form, gives the highlight's new end.
    // Replacing 2 to 5 of "a cat" with "dog", unmarked, gives "a dog" and the end 5.
    const std::string inserted = ToStoredText(std::string_view(edit.Text()).substr(0, edit.SelStart()), known);
    const std::string stored = ToStoredText(edit.Text(), known);
    OnEditFinish(highlight_.column, highlight_.row, stored, false);
    highlight_.last = std::max(highlight_.first, static_cast<int>(std::min(inserted.size(), stored.size())));
    if (window_ != nullptr) window_->Invalidate();
    return true;
}

}  // namespace editor::table
