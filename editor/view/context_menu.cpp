// The context menu (release of the right button): the edit, search, revision and insert
// commands with a selection; without one the element's own commands, its links, its
// attributes and the View commands. The chosen command is posted to the view.
#include <utility>
#include <vector>

#include "editor/core/main_frame_values.h"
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

// Command 0 marks an entry that only opens its items, and GreyDisabledItems passes over it for
// that reason.
MenuItem Submenu(const char* caption, std::vector<MenuItem> items) {
    MenuItem item = Item(caption, 0);
    item.submenu = std::move(items);
    return item;
}

// The elements met from the one around the caret out to the owner of its attributes (the
// first that is not transparent): the first TAI, the first URL and, before any URL, the
// first SRF; beyond the owner an enclosing SRF stands in when neither link was met.
struct MenuElements {
    StackEntry* owner = nullptr;
    StackEntry* tailoring = nullptr;
    StackEntry* url = nullptr;
    StackEntry* srf = nullptr;
};

// The definition is tested first because entries without one occur in the chain, and they match no
// name.
bool Named(const StackEntry* e, const char* name) { return e->tagDef != nullptr && e->GetTagName() == name; }

// The search starts at the parent, so the owner itself never matches. A null owner gives null.
StackEntry* EnclosingNamed(StackEntry* owner, const char* name) {
    for (StackEntry* e = owner != nullptr ? owner->parent : nullptr; e != nullptr; e = e->parent) {
        if (Named(e, name)) return e;
    }
    return nullptr;
}

// Climbs from the containing element through transparent ones and stops at the first that is not,
// which becomes the owner. If the chain runs out first, owner is null and the fallback search for
// an SRF finds nothing either.
MenuElements FindMenuElements(StackEntry* current) {
    MenuElements found;
    StackEntry* owner = current != nullptr ? current->GetContainingElement() : nullptr;
    for (; owner != nullptr; owner = owner->parent) {
        // An entry without a definition is stepped over and can't become the owner.
        if (owner->tagDef == nullptr) continue;
        if (Named(owner, "TAI") && found.tailoring == nullptr) found.tailoring = owner;
        if (Named(owner, "URL") && found.url == nullptr) found.url = owner;
        // The URL test above runs first, so an SRF lying outside a URL is ignored. An SRF inside a
        // URL is met earlier, and then both are recorded; AppendElementItems prefers the SRF.
        if (Named(owner, "SRF") && found.srf == nullptr && found.url == nullptr) found.srf = owner;
        if (!owner->IsTransparent()) break;
    }
    found.owner = owner;
    if (found.url == nullptr && found.srf == nullptr) found.srf = EnclosingNamed(owner, "SRF");
    return found;
}

// The two switches exclude each other through NAME: SUBFORMAT leaves only the first, AUTONUMBER
// only the second, and any other value offers both, unchecked. A check mark needs the matching
// CONTENT value as well.
void AppendMetaSwitches(std::vector<MenuItem>& items, const StackEntry& owner) {
    if (!owner.IsMeta() || !owner.TagAllowsAttribute("CONTENT")) return;
    const bool subformat = owner.AttributeHasValue("NAME", "SUBFORMAT");
    const bool autonumber = owner.AttributeHasValue("NAME", "AUTONUMBER");
    if (!autonumber) {
        items.push_back(
            Item("New &Submittal Descriptions", 34750, subformat && owner.AttributeHasValue("CONTENT", "NEW")));
    }
    if (!subformat) {
        items.push_back(
            Item("&Automatically Number Paragraphs", 34720, autonumber && owner.AttributeHasValue("CONTENT", "TRUE")));
    }
}

// The "&Attributes" submenu's items; none when it is not made.
std::vector<MenuItem> AttributeItems(const MenuElements& found) {
    std::vector<MenuItem> items;
    const StackEntry* owner = found.owner;
    // Only the attribute items need an owner with an attribute list; the tailoring and hyperlink
    // items below are added without one.
    if (owner != nullptr && owner->HasAttributeList()) {
        AppendMetaSwitches(items, *owner);
        if (owner->TagAllowsAttribute("INDENT")) items.push_back(Item("&Indent", 34950));
        if (owner->TagAllowsAttribute("LEFTMARGIN")) items.push_back(Item("&Margin", 34955));
        if (owner->TagAllowsAttribute("JUSTIFY")) {
            items.push_back(
                Submenu("&Justify", {Item("&Left", 34951, owner->AttributeHasValue("JUSTIFY", "LEFT")),
                                     Item("&Right", 34952, owner->AttributeHasValue("JUSTIFY", "RIGHT")),
                                     Item("&Center", 34953, owner->AttributeHasValue("JUSTIFY", "CENTER"))}));
        }
        if (owner->TagAllowsAttribute("STYLE")) {
            items.push_back(
                Submenu("&Style", {Item("&Bold", 34960, owner->AttributeHasValue("STYLE", "BOLD")),
                                   Item("&Italic", 34961, owner->AttributeHasValue("STYLE", "ITALIC")),
                                   Item("&Underline", 34962, owner->AttributeHasValue("STYLE", "UNDERLINE"))}));
        }
    }
    // FindMenuElements records a TAI only up to the owner, so one further out is looked for here.
    // Each later group gets a separator only when something stands before it, so the submenu can't
    // open with one.
    if (found.tailoring != nullptr || EnclosingNamed(found.owner, "TAI") != nullptr) {
        if (!items.empty()) Separator(items);
        items.push_back(Submenu("&Tailoring", {Item("&Add Option...", 34511), Item("&Delete Option...", 34512)}));
    }
    if (found.url != nullptr) {
        if (!items.empty()) Separator(items);
        items.push_back(Item("&Hyperlink", 101));
    }
    return items;
}

}  // namespace

std::vector<ui::MenuItem> CQMEditorView::BuildContextMenu() {
    std::vector<MenuItem> menu;
    if (CanUndo()) menu.push_back(Item("&Undo\tCtrl+Z", 57643));
    if (CanRedo()) menu.push_back(Item("Red&o\tCtrl+Y", 57644));
    // The separator is added only if Undo or Redo was, so the menu never begins with one.
    if (!menu.empty()) Separator(menu);
    // With a selection the menu ends here, so the element, View and attribute items are left out.
    if (selectionShown_) {
        AppendSelectionItems(menu);
        AppendCheckReference(menu);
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
    // The three unit items compare one option with different values, so at most one of them is
    // checked.
    menu.push_back(Item("View En&glish\tAlt+G", 34383, options_.units == 1));
    menu.push_back(Item("View &Metric\tAlt+M", 34384, options_.units == 2));
    menu.push_back(Item("View &Both\tAlt+B", 34385, options_.units == 3));
    if (doc_->GetTailoringOptionCount() > 0) {
        Separator(menu);
        menu.push_back(Item("View Tailoring O&ptions...", 34389));
    }
    AppendInsertItems(menu);
    std::vector<MenuItem> attributes =
        AttributeItems(FindMenuElements(doc_->EntryAt(doc_->FindPrevMarker(caretOffset_))));
    // With nothing to offer, both the separator and the submenu are left out.
    if (!attributes.empty()) {
        Separator(menu);
        menu.push_back(Submenu("&Attributes", std::move(attributes)));
    }
    AppendCheckReference(menu);
    return menu;
}

// Check Reference ends the menu when a reference list is preloaded and the caret lies in a
// RID, directly or through transparent elements.
void CQMEditorView::AppendCheckReference(std::vector<ui::MenuItem>& menu) {
    const MainFrameValues* frame = MainFrame();
    if (frame == nullptr || frame->options.preloadReferenceFile == 0) return;
    // The climb passes entries that have no definition or are transparent, and stops at a RID or
    // at the first other element. It can therefore end on null or on an element that is no RID,
    // which is why the result is tested again afterwards.
    StackEntry* e = ElementBeforeCaret();
    while (e != nullptr && !e->IsReferenceId() && (e->tagDef == nullptr || e->IsTransparent())) e = e->parent;
    if (e == nullptr || !e->IsReferenceId()) return;
    Separator(menu);
    menu.push_back(Item("&Check Reference...", 34830));
}

void CQMEditorView::AppendSelectionItems(std::vector<ui::MenuItem>& menu) {
    menu.push_back(Item("Cu&t\tCtrl+X", 57635));
    menu.push_back(Item("&Copy\tCtrl+C", 57634));
    menu.push_back(Item("Copy &Without Tags\tCtrl+E", 34102));
    menu.push_back(Item("&Paste\tCtrl+V", 57637));
    menu.push_back(Item("&Delete\tDel", 34101));
    AppendSearchItems(menu);
    const bool writable = !doc_->IsReadOnly();
    // The null arguments ask only whether such a revision exists, not where. In a read-only
    // document neither search is made and the three revision items stay away.
    const bool deleted = writable && FindRevisionBounds("DEL", nullptr, nullptr, nullptr) != 0;
    const bool added = writable && FindRevisionBounds("ADD", nullptr, nullptr, nullptr) != 0;
    if (deleted) {
        Separator(menu);
        menu.push_back(Item("&Undelete Redlined Revisions\tCtrl+U", 34116));
    }
    if (added) {
        // Undelete has already added the separator if it is present, so the revision items form
        // one group. Removing all is offered only when both kinds are found.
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
    // With tags hidden the caret can't be seen to stand at a tag, so the item is offered only
    // while they are shown.
    if (options_.tags != 0 && doc_->IsMarkerAt(caretOffset_)) {
        StackEntry* at = doc_->EntryAt(caretOffset_);
        if (at != nullptr && at->tagDef != nullptr && at->IsBegin() && !at->IsHidden()) {
            // The caption is put together from the tag's description, so the item is pushed with
            // an empty one and filled in place: a description of "Table" would read "Delete
            // Table".
            menu.push_back(Item("", 34124));
            menu.back().caption = "Delete " + at->GetTagDescription() + "\tShift+Delete";
        }
    }
    // The log item needs a "Validating " entry somewhere before the caret; a result of 0 or less
    // counts as none.
    if (doc_->IsValidationLog() && doc_->FindLastBefore("Validating ", caretOffset_) > 0) {
        Separator(menu);
        menu.push_back(Item("Open Referenced Section", 34970));
    }
    const MenuElements found = FindMenuElements(current);
    // At most one of the two link items appears, and the SRF wins when both were met.
    if (found.srf != nullptr) {
        Separator(menu);
        menu.push_back(Item("Open Referenced Section", 34971));
    } else if (found.url != nullptr) {
        Separator(menu);
        menu.push_back(Item("Browse to Hyperlink", 34972));
    }
}

// Builds the menu for the current caret, greys it, shows it and posts the choice. The caret is
// clamped first because the marker search and the menu's contents all start from its offset.
void CQMEditorView::OnRButtonUp(int x, int y) {
    if (doc_ == nullptr) return;
    ClampCaret();
    const int marker = doc_->FindPrevMarker(caretOffset_);
    // The menu is built only if a marker lies strictly before the caret, since the element lookups
    // begin at that marker.
    if (!doc_->IsMarkerAt(marker) || marker >= caretOffset_) return;
    std::vector<MenuItem> menu = BuildContextMenu();
    GreyDisabledItems(menu);
    const win::POINT screen = host_->ClientToScreen({x, y});
    // The point is kept in screen coordinates, and is stored before the menu opens so that it is
    // set by the time a command is posted.
    contextPoint_ = screen;
    const int chosen = ui::TrackPopupMenu(menu, screen);
    // An answer of 0 means that nothing was chosen, so nothing is posted.
    if (chosen != 0) host_->PostCommand(chosen);
}

}  // namespace editor::view
