#pragma once
// The in-cell editor's logic on a text and selection model, in the editing form of the
// cell text: the caret kept out of tags, typing and deleting marked as ADD and DEL while
// revisions are marked, tags put around the selection, the tags open at the selection,
// the revision commands and Change Case on it, and a one-step undo. A window shows the
// text; this class decides what the keys and commands do to it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/table/cell_text.h"

namespace editor::table {

// The end tag of deleted text, as revision marking writes it.
inline constexpr std::string_view kDelEnd = "</DEL>";

class QMCUGEdit {
public:
    static constexpr char kBackspace = 8;

    explicit QMCUGEdit(KnownTag known) : known_(std::move(known)) {}

    void SetText(std::string editing);
    const std::string& Text() const { return text_; }
    // The selection (start <= end after the call); equal ends are the caret.
    void SetSel(std::size_t start, std::size_t end);
    std::size_t SelStart() const { return start_; }
    std::size_t SelEnd() const { return end_; }
    void SetRevisionMarking(bool on) { marking_ = on; }
    bool RevisionMarking() const { return marking_; }
    // Set by Delete inside deleted text (where a window would beep); cleared by the caller.
    bool beeped = false;

    // 1 when the tag pattern (cut after its name) is open at the selection start, plus 2
    // when it is open at its end.
    int IsInsideTag(std::string_view pattern) const;
    // Recomputes the tags open at both ends of the selection: whether any is open.
    bool UpdateOpenTags();

    // A typed character (kBackspace for Backspace).
    void OnChar(char c);
    // The Delete key: what DeleteAtCaret leaves to the edit control is deleted plainly.
    void OnDelete();
    // Enter: the selection deleted, then a line break (CR LF) at the caret; nothing
    // inside deleted text.
    void OnEnter();
    // Left and Right jump over a known tag next to the caret.
    void OnLeft(bool shift);
    void OnRight(bool shift);
    // Handles a Delete at the caret (revision marks, tags and their partners): false when
    // a plain character is left for the edit control to delete.
    bool DeleteAtCaret();
    void DeleteSelection();
    // Puts the begin tag and its end tag around the selection (or at the caret), closing
    // and reopening them around tags whose partners lie outside it; with `merge` tags of
    // the same name inside are dropped. False for a tag without a name.
    bool InsertTag(std::string_view beginTag, bool merge);
    // Text put in for the selection (pasted or replacing a hit): a tab gives three blanks,
    // LF and the line-break mark CR LF, other control characters go; a known tag stays
    // only when `cellTag` allows it and it is empty or its partner is in the text. Under
    // revision marking its revisions are carried out and it goes into an ADD element
    // unless one is open. The caret ends after it.
    void InsertText(std::string_view text, const KnownTag& cellTag);

    // What Copy puts on the clipboard from the selection: tags whose partner lies outside
    // it left out, the revisions carried out (DEL text dropped, ADD tags taken out) and,
    // with `stripAll`, every known tag. Empty without a selection.
    std::string CopySelection(bool stripAll) const;

    // The tailoring options of the TAI element open at the selection start (`atStart`)
    // or end, its first or (`last`) innermost one. Add puts an option at the end of its
    // list; Remove takes out each option of a comma-separated list, the TAI tags with it
    // when none is left (each with its message): false when no TAI is open.
    bool AddTailoringOption(std::string_view option, bool last, bool atStart);
    bool RemoveTailoringOption(std::string_view options, bool last, bool atStart);
    std::string GetTailoringOptions(bool last, bool atStart) const;

    // The text of the element of that name open at the selection start, tags taken out
    // and blanks trimmed, and its begin tag; empty when none is open there.
    std::pair<std::string, std::string> GetElementText(std::string_view name) const;
    // The value in the double quotes after "<name>=" in a begin tag; empty without one.
    static std::string GetAttributeValue(std::string_view beginTag, std::string_view name);
    // The names of the begin tags open at the selection start, innermost first.
    std::vector<std::string> OpenTagNames() const;

    // Undelete Redlined Revisions (34116), Delete Added Revisions (34118) or both (34120)
    // on the selection, so that only the selected text changes: whether it did.
    bool RevisionCommand(int command);
    // Change Case (modes 1 to 5) on the selection, run by run between its tags: a run in
    // deleted text stays; a changed run under revision marking and outside added text
    // becomes the new run added and the old one deleted. False without a selection.
    bool ChangeCase(int mode);
    // Replaces the selection with the text, the caret `caret` characters into it.
    void ReplaceSelection(std::string_view text, std::size_t caret);
    void SelectAll() { SetSel(0, text_.size()); }

    // The edit control's one-step undo: the text and selection before the last change
    // (typing in a row counts as one change) come back, and a second undo redoes it.
    bool CanUndo() const { return undo_.has_value(); }
    bool Undo();
    // A caret move ends the typing that one undo step takes back.
    void EndTyping() { typing_ = false; }

    bool HasSelection() const { return end_ > start_; }

private:
    struct Snapshot {
        std::string text;
        std::size_t start = 0;
        std::size_t end = 0;
    };
    // Marks a change of the text: its undo step is the state before the outermost one
    // (typing joins the typing before it), taken when it first replaces text.
    class Change {
    public:
        Change(QMCUGEdit& edit, bool typing);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        QMCUGEdit& edit_;
    };
    // The flags title and sentence case start with, looked for before the selection.
    void CaseStartFlags(bool& wordStart, bool& sentenceStart) const;
    // One run of the selection between tags, changed by the mode.
    std::string CaseRun(int mode, std::size_t from, std::size_t to, bool& wordStart, bool& sentenceStart) const;
    void UndeleteRevisions();
    // The begin tag of the open TAI element: its position, npos when none.
    std::size_t FindTaiOption(bool last, bool atStart) const;
    // Puts a new TAI begin tag for the one at `at`, the caret kept with the text after it.
    void ReplaceBeginTag(std::size_t at, const std::string& tag, bool atStart);
    // The end of the known tag starting at `at`, or npos when none starts there.
    std::size_t TagEndAt(std::size_t at) const;
    // The start of the known tag whose last character is at `at`, or npos.
    std::size_t TagStartBefore(std::size_t at) const;
    void Replace(std::size_t from, std::size_t to, std::string_view with);
    void DeleteAddedRevisions();

    KnownTag known_;
    std::string text_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool marking_ = false;
    bool backspace_ = false;
    std::string openAtStart_;
    std::string openAtEnd_;
    std::optional<Snapshot> undo_;
    std::optional<Snapshot> pending_;
    int changeDepth_ = 0;
    bool pendingTyping_ = false;
    bool typing_ = false;
};

}  // namespace editor::table
