// The grid's in-cell editor as the view's commands reach it: the Edit commands on an open
// edit or on the highlight, the editor's selection set from the stored text, and ranges
// of a cell deleted through it.
#include <algorithm>

#include "editor/core/qm_editor_doc.h"
#include "editor/table/qm_cug_grid.h"

namespace editor::table {

InCellEditor* QMCugGrid::CellEditor() { return Editing() ? cellEdit_.get() : nullptr; }

bool QMCugGrid::WindowFocused() const { return window_ != nullptr && window_->HasFocus(); }

KnownTag QMCugGrid::PastedCellTags() {
    return [this](std::string_view afterOpen) {
        const std::size_t gt = afterOpen.find('>');
        const tagformat::TagFormat* format = gt == std::string_view::npos
                                                 ? nullptr
                                                 : tagformat::FindTagFormat(afterOpen.substr(0, gt + 1), TagFormats());
        return format != nullptr && IsCellTag(*format);
    };
}

void QMCugGrid::SetEditorSelection(int first, int last, bool startEdit) {
    if (!Editing() && startEdit && highlight_.column >= 0 && highlight_.row >= 0) {
        EditCell(highlight_.column, highlight_.row);
    }
    if (!Editing()) return;
    if (first == highlight_.first && last == highlight_.last && highlight_.growth > 0) {
        last = std::max(first, last - highlight_.growth);
    }
    cellEdit_->SelectStored(grid_.QuickGetText(editColumn_, editRow_), first, last);
}

void QMCugGrid::DeleteCellRange(int column, int row, int first, int last) {
    if (!Editing() || editColumn_ != column || editRow_ != row) EditCell(column, row);
    if (!Editing()) return;
    highlight_.growth = 0;
    cellEdit_->SelectStored(grid_.QuickGetText(column, row), first, last);
    cellEdit_->DeleteSelection();
    if (window_ != nullptr) window_->Invalidate();
}

// An open edit works on its selection; a highlight is opened in its cell with its range
// selected, and the edit stored after the command.
bool QMCugGrid::OpenHighlight() {
    if (!highlight_.shown) return false;
    SetEditorSelection(highlight_.first, highlight_.last, true);
    return Editing();
}

bool QMCugGrid::Copy(bool withoutTags) {
    if (Editing()) {
        cellEdit_->Copy(withoutTags);
        return true;
    }
    if (!OpenHighlight()) return false;
    cellEdit_->Copy(withoutTags);
    FinishEdit(true);
    return true;
}

bool QMCugGrid::Paste() {
    if (Editing()) {
        cellEdit_->Paste();
        return true;
    }
    if (!OpenHighlight()) return false;
    cellEdit_->Paste();
    ClearHighlight();
    FinishEdit(true);
    return true;
}

bool QMCugGrid::DeleteSelection() {
    const bool editing = Editing();
    if (!editing && !OpenHighlight()) return false;
    highlight_.growth = 0;
    cellEdit_->DeleteSelection();
    if (editing) return true;
    ClearHighlight();
    FinishEdit(true);
    return true;
}

}  // namespace editor::table
