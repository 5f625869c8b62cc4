// The enabling rules of the view's commands, so menus, toolbars and the context menu
// show the same states.
#include "editor/view/qm_editor_view.h"

#include <utility>

namespace editor::view {

// Tests the two ends of the selection only, not the text between them. With revisions switched off
// the answer is false without asking the document.
bool CQMEditorView::SelectionInDeletedText() const {
    return options_.revisions != 0 && (doc_->IsInDeletedText(selStart_) || doc_->IsInDeletedText(selEnd_));
}

bool CQMEditorView::OnUpdateChangeCase() const {
    if (doc_ == nullptr) return false;
    // While a cell editor is open its own selection decides, and the view's selection flag is not
    // consulted.
    if (const InCellEditor* cell = CellEditor()) return cell->HasSelection();
    return selectionShown_ && !doc_->IsReadOnly() && !SelectionInDeletedText();
}

bool CQMEditorView::OnUpdateInsertTag() const {
    if (doc_ == nullptr) return false;
    if (selectionShown_) return !SelectionInDeletedText();
    return !(options_.revisions != 0 && doc_->IsInDeletedText(caretOffset_));
}

bool CQMEditorView::OnUpdateInsertFile() const {
    return doc_ != nullptr && !selectionShown_ && EditGrid() == nullptr &&
           !(options_.revisions != 0 && doc_->IsInDeletedText(caretOffset_));
}

bool CQMEditorView::OnUpdateSave() const { return doc_ != nullptr && doc_->IsModified(); }

bool CQMEditorView::IsCommandEnabled(int command) const {
    using Rule = bool (CQMEditorView::*)() const;
    // Maps command ids to the member functions that judge them; several ids may share one rule, as
    // 57635 and 34101 do. A command missing here counts as enabled, so 34380 gives true, and a new
    // command that can be unavailable needs an entry.
    static constexpr std::pair<int, Rule> kRules[] = {
        {57635, &CQMEditorView::CanCutOrDelete},
        {34101, &CQMEditorView::CanCutOrDelete},
        {57634, &CQMEditorView::CanCopy},
        {34102, &CQMEditorView::CanCopy},
        {57637, &CQMEditorView::CanPaste},
        {34108, &CQMEditorView::OnUpdateEditNext},
        {34703, &CQMEditorView::OnUpdateChangeCase},
        {34501, &CQMEditorView::OnUpdateInsertFile},
        {34502, &CQMEditorView::OnUpdateInsertTag},
        {34511, &CQMEditorView::OnUpdateAddTailoringOptions},
        {34512, &CQMEditorView::OnUpdateRemoveTailoringOptions},
    };
    for (const auto& [id, rule] : kRules) {
        if (id == command) return (this->*rule)();
    }
    return true;
}

// As the frame's menus do, the pop-up menu greys the items whose commands are disabled.
void CQMEditorView::GreyDisabledItems(std::vector<ui::MenuItem>& items) const {
    for (ui::MenuItem& item : items) {
        // A submenu's caption carries command 0 and keeps its state, while the items below it are
        // still visited. An empty submenu ends the recursion.
        if (item.command != 0) item.grayed = !IsCommandEnabled(item.command);
        GreyDisabledItems(item.submenu);
    }
}

bool CQMEditorView::OnUpdateNumericParagraphs() const { return doc_ != nullptr && doc_->NumberingStyle() >= 2; }

}  // namespace editor::view
