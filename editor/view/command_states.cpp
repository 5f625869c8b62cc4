// The enabling rules of the view's commands, so menus, toolbars and the context menu
// show the same states.
#include "editor/view/qm_editor_view.h"

namespace editor::view {

bool CQMEditorView::SelectionInDeletedText() const {
    return options_.revisions != 0 && (doc_->IsInDeletedText(selStart_) || doc_->IsInDeletedText(selEnd_));
}

bool CQMEditorView::OnUpdateChangeCase() const {
    if (doc_ == nullptr) return false;
    if (const InCellEditor* cell = CellEditor()) return cell->HasSelection();
    return selectionShown_ && !doc_->IsReadOnly() && !SelectionInDeletedText();
}

bool CQMEditorView::OnUpdateInsertTag() const {
    if (doc_ == nullptr) return false;
    if (selectionShown_) return !SelectionInDeletedText();
    return !(options_.revisions != 0 && doc_->IsInDeletedText(caretOffset_));
}

bool CQMEditorView::OnUpdateInsertFile() const {
    return doc_ != nullptr && !selectionShown_ && CellEditor() == nullptr &&
           !(options_.revisions != 0 && doc_->IsInDeletedText(caretOffset_));
}

bool CQMEditorView::OnUpdateSave() const { return doc_ != nullptr && doc_->IsModified(); }

bool CQMEditorView::OnUpdateNumericParagraphs() const { return doc_ != nullptr && doc_->NumberingStyle() >= 2; }

}  // namespace editor::view
