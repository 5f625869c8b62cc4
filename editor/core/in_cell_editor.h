#pragma once
// The in-cell editor of a table cell being edited, as the view's commands see it: its
// selection and the tags open at it, the Edit and revision commands, tag insertion, the
// tailoring options and Change Case on the cell's text. The table grid's editor implements
// it; the view reaches it through its active grid.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

class TagDef;

class InCellEditor {
public:
    virtual ~InCellEditor() = default;
    virtual bool HasSelection() const = 0;
    virtual bool MarksRevisions() const = 0;
    // Whether an element of the tag text ("<DEL", "<TAI") is open at the selection's start
    // or end.
    virtual bool IsInsideTag(std::string_view tag) const = 0;

    // The Edit commands on the selection, by the editor's rules (revision marks, the tags
    // kept whole, the tags a cell may hold).
    virtual bool CanUndo() const = 0;
    virtual bool Undo() = 0;
    virtual void Copy(bool withoutTags) = 0;
    virtual void Paste() = 0;
    virtual void DeleteSelection() = 0;
    // Undelete Redlined Revisions (34116), Delete Added Revisions (34118) or both (34120)
    // on the selection: whether anything was done.
    virtual bool RevisionCommand(int command) = 0;

    // The tag definitions of the begin tags open at the selection start, innermost first.
    virtual std::vector<TagDef*> GetOpenTagDefinitions() const = 0;
    // Wraps the selection in the begin tag and its end tag.
    virtual void InsertTag(const std::string& beginTag) = 0;
    // Replaces the selection with the text (line breaks as CR LF), the caret `caret`
    // characters into it.
    virtual void ReplaceSelection(const std::string& text, std::size_t caret) = 0;

    // The OPT value of the TAI element at the caret, cut to size - 1; false for none.
    virtual bool GetTailoringOptions(std::string& out, std::size_t size) = 0;
    virtual void AddTailoringOption(const std::string& names) = 0;
    // Removes the names; the whole TAI element when no name remains.
    virtual void RemoveTailoringOption(const std::string& names) = 0;

    // Change Case on the selection (modes 1 to 5): 1, or 0 after an unexpected error.
    virtual int ChangeCase(int mode) = 0;

    // Kept while a dialog of the view is shown: the edit stays open and its selection is
    // remembered; afterwards the selection is put back (when asked) and the editor focused.
    virtual void SaveState() = 0;
    virtual void RestoreState(bool withSelection) = 0;
};

}  // namespace editor
