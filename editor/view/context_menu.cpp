// The context menu (release of the right button): the edit, search, revision and insert
// commands with a selection; without one the element's own commands, its links and the
// View commands. The chosen command is posted to the view.
#include <vector>

#include "editor/view/qm_editor_view.h"
#include "platform/ui_menu.h"

namespace editor::view {

namespace {

using ui::MenuItem;

MenuItem Item(const char* caption, int command, bool checked = false) { return MenuItem{caption, command, checked}; }

void Separator(std::vector<MenuItem>& menu) { menu.push_back(MenuItem{.separator = true}); }

void AppendSearchItems(std::vector<MenuItem>& menu) {
    Separator(menu);
    menu.push_back(Item("&Find...\tCtrl+F", 57636));
    menu.push_back(Item("F&ind Tags...\tCtrl+I", 34103));
    menu.push_back(Item("&Replace...\tCtrl+H", 57641));
    menu.push_back(Item("&Bracket Replacement...\tCtrl+B", 34106));
    menu.push_back(Item("&Next\tF3", 34108));
}

void AppendInsertItems(std::vector<MenuItem>& menu) {
    Separator(menu);
    menu.push_back(Item("Insert Page Brea&k\tCtrl+Enter", 34501));
    menu.push_back(Item("In&sert Tags...\tF4", 34502));
}

}  // namespace

std::vector<ui::MenuItem> CQMEditorView::BuildContextMenu() {
    std::vector<MenuItem> menu;
    if (CanUndo()) menu.push_back(Item("&Undo\tCtrl+Z", 57643));
    if (CanRedo()) menu.push_back(Item("Red&o\tCtrl+Y", 57644));
    if (!menu.empty()) Separator(menu);
    if (selectionShown_) {
        AppendSelectionItems(menu);
        return menu;
    }
    menu.push_back(Item("&Paste\tCtrl+V", 57637));
    AppendSearchItems(menu);
    Separator(menu);
    menu.push_back(Item("Re&move Tags...\tCtrl+M", 34110));
    AppendElementItems(menu);
    Separator(menu);
    menu.push_back(Item("View &Tags\tAlt+S", 34380, options_.tags != 0));
    menu.push_back(Item("View &Notes\tAlt+N", 34381, options_.notes != 0));
    menu.push_back(Item("View &Revisions\tAlt+R", 34382, options_.revisions != 0));
    Separator(menu);
    menu.push_back(Item("View En&glish\tAlt+G", 34383, options_.units == 1));
    menu.push_back(Item("View &Metric\tAlt+M", 34384, options_.units == 2));
    menu.push_back(Item("View &Both\tAlt+B", 34385, options_.units == 3));
    if (doc_->GetTailoringOptionCount() > 0) {
        Separator(menu);
        menu.push_back(Item("View Tailoring O&ptions...", 34389));
    }
    AppendInsertItems(menu);
    return menu;
}

void CQMEditorView::AppendSelectionItems(std::vector<ui::MenuItem>& menu) {
    menu.push_back(Item("Cu&t\tCtrl+X", 57635));
    menu.push_back(Item("&Copy\tCtrl+C", 57634));
    menu.push_back(Item("Copy &Without Tags\tCtrl+E", 34102));
    menu.push_back(Item("&Paste\tCtrl+V", 57637));
    menu.push_back(Item("&Delete\tDel", 34101));
    AppendSearchItems(menu);
    const bool writable = !doc_->IsReadOnly();
    const bool deleted = writable && FindRevisionBounds("DEL", nullptr, nullptr, nullptr) != 0;
    const bool added = writable && FindRevisionBounds("ADD", nullptr, nullptr, nullptr) != 0;
    if (deleted) {
        Separator(menu);
        menu.push_back(Item("&Undelete Redlined Revisions\tCtrl+U", 34116));
    }
    if (added) {
        if (!deleted) Separator(menu);
        menu.push_back(Item("D&elete Added Revisions\tCtrl+T", 34118));
    }
    if (deleted && added) menu.push_back(Item("Remove &All Revisions\tCtrl+A", 34120));
    AppendInsertItems(menu);
    menu.push_back(Item("Insert &Tailoring...", 34511));
    Separator(menu);
    menu.push_back(Item("C&hange Case...\tAlt+K", 34703));
}

// Delete of the element whose begin tag is at the caret, a log's referenced section, and
// the SRF or URL met from the element around the caret out to the attributes' owner.
void CQMEditorView::AppendElementItems(std::vector<ui::MenuItem>& menu) {
    StackEntry* current = doc_->EntryAt(doc_->FindPrevMarker(caretOffset_));
    if (options_.tags != 0 && doc_->IsMarkerAt(caretOffset_)) {
        StackEntry* at = doc_->EntryAt(caretOffset_);
        if (at != nullptr && at->tagDef != nullptr && at->IsBegin() && !at->IsHidden()) {
            menu.push_back(Item("", 34124));
            menu.back().caption = "Delete " + at->GetTagDescription() + "\tShift+Delete";
        }
    }
    if (doc_->IsValidationLog() && doc_->FindLastBefore("Validating ", caretOffset_) > 0) {
        Separator(menu);
        menu.push_back(Item("Open Referenced Section", 34970));
    }
    StackEntry* url = nullptr;
    StackEntry* srf = nullptr;
    StackEntry* owner = current != nullptr ? current->GetContainingElement() : nullptr;
    for (; owner != nullptr; owner = owner->parent) {
        if (owner->tagDef == nullptr) continue;
        const std::string name = owner->GetTagName();
        if (name == "URL" && url == nullptr) url = owner;
        if (name == "SRF" && srf == nullptr && url == nullptr) srf = owner;
        if (!owner->IsTransparent()) break;
    }
    if (url == nullptr && srf == nullptr && owner != nullptr) {
        for (StackEntry* e = owner->parent; e != nullptr && srf == nullptr; e = e->parent) {
            if (e->tagDef != nullptr && e->GetTagName() == "SRF") srf = e;
        }
    }
    if (srf != nullptr) {
        Separator(menu);
        menu.push_back(Item("Open Referenced Section", 34971));
    } else if (url != nullptr) {
        Separator(menu);
        menu.push_back(Item("Browse to Hyperlink", 34972));
    }
}

void CQMEditorView::OnRButtonUp(int x, int y) {
    if (doc_ == nullptr) return;
    ClampCaret();
    const int marker = doc_->FindPrevMarker(caretOffset_);
    if (!doc_->IsMarkerAt(marker) || marker >= caretOffset_) return;
    const std::vector<MenuItem> menu = BuildContextMenu();
    const win::POINT screen = host_->ClientToScreen({x, y});
    contextPoint_ = screen;
    const int chosen = ui::TrackPopupMenu(menu, screen);
    if (chosen != 0) host_->PostCommand(chosen);
}

}  // namespace editor::view
