// Tags put into the text (Insert Tags, the tags bar, Page Break) and taken out of it
// (Remove Tags), checked against the content rules of the elements at the caret; and the
// idle step that shows the open tags in the status bar.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "editor/core/main_frame_values.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/tag_dialog.h"
#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kDeleteKey = 46;
constexpr std::size_t kOpenTagsRoom = 194;
constexpr const char* kRules = "Rules Violation";

// The name of a tag text: 3 characters after "<" when the fourth is ">" or a blank, else 4.
std::string TagNameOf(const std::string& tagText) {
    if (tagText.size() < 4) return tagText.size() > 1 ? tagText.substr(1) : std::string();
    // "<TBL>" gives "TBL" and "<&AST>" gives "&AST". A text of just four characters, such as
    // "<TBL", is treated as if the bracket followed.
    const char fourth = tagText.size() > 4 ? tagText[4] : '>';
    return tagText.substr(1, fourth == '>' || fourth == ' ' ? 3 : 4);
}

bool XmlForm() {
    const MainFrameValues* frame = MainFrame();
    return frame != nullptr && frame->options.useXmlFormat != 0;
}

// The texts of the tags that insert more than their own pair, by name.
struct Template {
    const char* name;
    const char* text;
    // The distance in stored bytes from behind the opening marker to where the caret shall rest;
    // InsertTag adds the markers' length. With 0 the caret stays right behind the opening tag.
    int advance;
};
constexpr Template kTemplates[] = {
    {"REF", "<REF><ORG>Org</ORG>\x14\x14<RID>Ref Id</RID><RTL>Ref Title</RTL>\x14\x14</REF>", 10},
    {"RTL", "<RTL>Ref Title</RTL>\x14\x14", 0},
    {"TBL", "<TBL>\x14<THD>Table Header</THD>\x14\x14Table Text\x14</TBL>", 11},
    {"SUB", "<SUB></SUB>", 0},
    {"ORG", "<ORG></ORG>", 0},
    {"NUP", "<NUP><PAT>NUMBERED ITEM</PAT></NUP>\x14\x14", 0},
    {"URL", "<URL></URL>", 0},
};

// The reference tags the Reference Wizard fills, in the order of its modes.
constexpr std::string_view kWizardTags[] = {"REF", "ORG", "RID", "RTL"};
constexpr int kWizardEmptyTags = 1;
constexpr int kWizardNotAgain = 2;

}  // namespace

// Returns 1 with the wizard's markup in text, 0 when the ordinary text shall be used, and -1 when
// the wizard was cancelled and nothing may be inserted. The mode is an index into kWizardTags.
int CQMEditorView::ReferenceFromWizard(int mode, std::string& text) {
    MainFrameValues* frame = MainFrame();
    if (frame == nullptr || frame->options.useRefDlg == 0) return 0;
    std::string markup;
    int flags = 0;
    const KEYRECORD* key = nullptr;
    const ORGRECORD* org = nullptr;
    if (RunReferenceWizard(mode, markup, flags, &key, &org) != win::IDOK) return -1;
    // The flags are separate bits. Turning the wizard off is saved even when this same run asks
    // for empty tags or gives no markup.
    if (flags & kWizardNotAgain) {
        frame->options.useRefDlg = 0;
        SaveOptions(frame->options, kEditOptions);
    }
    if ((flags & kWizardEmptyTags) || markup.empty()) return 0;
    text = markup;
    // Kept until after the insertion, when the reference is checked against them; both pointers
    // must still be valid then.
    wizardKey_ = key;
    wizardOrg_ = org;
    return 1;
}

// Null when no marker is found before the caret or it has no entry, so callers have to test the
// result.
StackEntry* CQMEditorView::ElementBeforeCaret() const {
    const int at = doc_->FindPrevMarker(caretOffset_);
    if (!doc_->IsMarkerAt(at)) return nullptr;
    StackEntry* e = doc_->EntryAt(at);
    return e != nullptr ? e->GetContainingElement() : nullptr;
}

// In a cell being edited: the tags open in the cell, then the table's element and its
// ancestors.
int CQMEditorView::CollectOpenTags() {
    // The list runs from the innermost tag outwards. CheckTagAllowed relies on that order to find
    // the nearest rule, and OnIdleUpdate reverses it for display.
    openTags_.clear();
    StackEntry* from = ElementBeforeCaret();
    if (const InCellEditor* cell = CellEditor()) {
        openTags_ = cell->GetOpenTagDefinitions();
        // An open cell editor is taken to mean that there is an active grid. The walk then starts
        // at the table, as the tags within the cell are already in the list.
        from = ActiveGrid()->entry;
    }
    for (StackEntry* e = from; e != nullptr; e = e->parent) {
        if (e->tagDef != nullptr) openTags_.push_back(e->tagDef);
    }
    return openTags_.empty() ? 0 : 1;
}

// The result is 0 so that a check can return the refusal directly.
int CQMEditorView::RefuseTag(const std::string& text, const char* title) {
    LayoutLines();
    ui::ShowMessage(text, title, win::MB_OK | win::MB_ICONERROR);
    return 0;
}

// Returns 1 when the tag may go in at the caret or around the selection. A 0 comes without a
// message when there is no document, it is read-only or no tag is open; the other refusals show
// one. As a side effect openTags_ is filled anew.
int CQMEditorView::CheckTagAllowed(const std::string& name) {
    if (doc_ == nullptr || doc_->IsReadOnly() || CollectOpenTags() == 0) return 0;
    const QMCug* grid = ActiveGrid();
    // The table has the focus but no cell is being edited, so there is no text position for a tag.
    if (grid != nullptr && CellEditor() == nullptr && grid->WindowFocused()) {
        return RefuseTag(
            "Quillmark cannot insert tags into or around the current table. To insert tags around the entire table, "
            "please first select the entire table.  To do this, right-click on the table and select the menu option "
            "'Select Table.'  To insert tags inside a table, you must first edit a table cell.",
            "Cannot Insert Tags Into Or Around Table");
    }
    // Transparent elements set no content rule, so the nearest one that is not transparent
    // decides. If there is none, the outermost tag does; back() is valid because an empty list has
    // already returned.
    const auto governing =
        std::find_if(openTags_.begin(), openTags_.end(), [](const TagDef* d) { return !d->Kind(kDefTransparent); });
    const TagDef* owner = governing != openTags_.end() ? *governing : openTags_.back();
    const TagDef* def = doc_->FindTagDef(name);
    const bool transparent = def != nullptr && def->Kind(kDefTransparent);
    auto refuse = [&](const TagDef* within) {
        if (within->Kind(kDefTab)) {
            return RefuseTag(qmcommon::Format("'%s' tags cannot be contained within tables (TAB tags).", name.c_str()),
                             kRules);
        }
        return RefuseTag(
            qmcommon::Format("'%s' tags cannot be contained within '%s' tags.", name.c_str(), within->Name().c_str()),
            kRules);
    };
    if (name == "MTA") {
        const StackEntry* e = ElementBeforeCaret();
        const std::string last = e != nullptr ? e->GetTagName() : std::string();
        // A preceding MTA is accepted too, so that several can follow one another.
        if (last != "MTA" && !win::EqualNoCase(last, "SEC") && !win::EqualNoCase(last, "DOC") &&
            !win::EqualNoCase(last, "OTH")) {
            return RefuseTag("Meta data tags (<MTA>) must immediately follow the <SEC>, <DOC>, or <OTH> tag", kRules);
        }
    }
    if (name == "TAB" && selectionShown_) {
        return RefuseTag(
            "You cannot place table tags around existing text.  To insert a new table, you must first "
            "un-select any selected (highlighted) text.",
            kRules);
    }
    // A transparent tag passes whatever the owner's content rule says. A name without a definition
    // is not transparent and depends on AllowsChild.
    if (!owner->AllowsChild(name) && !transparent) return refuse(owner);
    if (!selectionShown_ || transparent) {
        // Outside a cell editor a table takes no tag, not even one that its content rule permits.
        if (owner->Kind(kDefTab) && CellEditor() == nullptr) return refuse(owner);
        return 1;
    }
    // The end of the selection at the caret has been checked above. The other end may lie in a
    // different element, whose rule must allow the tag as well.
    const int other = caretOffset_ == selEnd_ ? selStart_ : selEnd_;
    const int at = doc_->FindPrevMarker(other);
    StackEntry* e = doc_->IsMarkerAt(at) ? doc_->EntryAt(at) : nullptr;
    const TagDef* far = e != nullptr ? e->GetContentModelOwner() : nullptr;
    if (far != nullptr && !far->AllowsChild(name)) return refuse(far);
    return 1;
}

// Counts the markers by which the caret has to move to stand behind the new opening tag. It is 1
// without revision marking or within added text, 2 when an opening marker for added text comes
// first, and 0 right behind the end marker of added text. It looks at the surroundings of the
// caret, so it has to be asked before the insertion.
int CQMEditorView::MarkersBeforeInsertion() const {
    if (!doc_->RevisionMarking() || doc_->IsInAddedText(caretOffset_)) return 1;
    const int before = caretOffset_ - kMarkerLength;
    const StackEntry* e = before >= 0 && doc_->IsMarkerAt(before) ? doc_->EntryAt(before) : nullptr;
    return e != nullptr && e->IsAdded() && e->IsEnd() ? 0 : 2;
}

// Returns the caret's advance behind the opening tag, or -1 to insert nothing. An empty text with
// 0 tells InsertTag to put the tag around the selection instead.
int CQMEditorView::BuildTagText(const std::string& tagText, std::string& text, bool& wrap) {
    const std::string name = TagNameOf(tagText);
    const TagDef* def = doc_->FindTagDef(name);
    text.clear();
    wrap = false;
    // An empty element has no end tag. It is handled before the selection is looked at, so it is
    // inserted rather than wrapped around text.
    if (def != nullptr && def->Kind(kDefEmpty)) {
        text = tagText;
        return 0;
    }
    if (selectionShown_) return 0;
    if (const InCellEditor* cell = CellEditor(); cell != nullptr && cell->HasSelection() && name != "URL") return 0;
    // Typed numbers leave "#" placeholders for NumberNewPart; automatic numbering puts the
    // caret at the start of "Sub Title", never inside the marker after it.
    const bool typedNumbers = doc_->NumberingStyle() <= 1;
    if (name == "PRT") {
        text = typedNumbers ? "<PRT><TTL>PART #   TITLE</TTL>\x14\x14<SPT><TTL>#.1   Sub Title</TTL>\x14\x14"
                              "<TXT>Text</TXT>\x14\x14</SPT></PRT>"
                            : "<PRT><TTL>PART #   TITLE</TTL>\x14\x14<SPT><TTL>Sub Title</TTL>\x14\x14"
                              "<TXT>Text</TXT>\x14\x14</SPT></PRT>";
        return 10;
    }
    if (name == "SPT") {
        text = typedNumbers ? "<SPT><TTL>#.1   Sub Title</TTL>\x14\x14<TXT>Text</TXT>\x14\x14</SPT>"
                            : "<SPT><TTL>Sub Title</TTL>\x14\x14<TXT>Text</TXT>\x14\x14</SPT>";
        return 10;
    }
    if (name == "NTE") {
        // The advance is the same for both forms, because it counts stored markers of fixed length
        // and not the characters of "<AST>" or "<&AST>".
        text = XmlForm() ? "<NTE>\x14<AST>\x14<NPR>NOTE:  </NPR>\x14<AST>\x14</NTE>"
                         : "<NTE>\x14<&AST>\x14<NPR>NOTE:  </NPR>\x14<&AST>\x14</NTE>";
        return 29;
    }
    const auto mode = std::find(std::begin(kWizardTags), std::end(kWizardTags), name);
    const int fromWizard =
        mode != std::end(kWizardTags) ? ReferenceFromWizard(static_cast<int>(mode - std::begin(kWizardTags)), text) : 0;
    if (fromWizard < 0) return -1;
    const Template* t = std::find_if(std::begin(kTemplates), std::end(kTemplates),
                                     [&](const Template& entry) { return name == entry.name; });
    // The wizard's markup replaces the text but the template's advance still holds: 10 for REF,
    // and 0 for RID, which has no template.
    if (fromWizard > 0) return t != std::end(kTemplates) ? t->advance : 0;
    if (name == "RID") {
        text = "<RID>Ref Id</RID>";
        // Within a reference the identifier is followed by a title; elsewhere it stands alone.
        if (doc_->IsInsideTag("REF", caretOffset_)) text += "<RTL>Ref Title</RTL>\x14\x14";
        return 0;
    }
    // A new formatted table comes with the table grid of the view.
    if (name == "TAB") return -1;
    if (t != std::end(kTemplates)) {
        text = t->text;
        return t->advance;
    }
    // "<TXT>" becomes "<TXT></TXT>".
    text = tagText + "</" + tagText.substr(1);
    return 0;
}

void CQMEditorView::InsertTag(const std::string& tagText) {
    if (doc_ == nullptr || tagText.size() < 3) return;
    const int markers = MarkersBeforeInsertion();
    idleUpdate_ = true;
    const std::string name = TagNameOf(tagText);
    // A formatted table is made with its grid, as Insert Table makes it.
    if (name == "TAB") {
        OnInsertTable();
        return;
    }
    InCellEditor* cell = CellEditor();
    // Has to be matched by RestoreState: with true when nothing is inserted, with false before
    // InsertTagInCell changes the cell.
    if (cell != nullptr) cell->SaveState();
    // Records left from an earlier insertion would make the check after this one look at the wrong
    // reference.
    wizardKey_ = nullptr;
    wizardOrg_ = nullptr;
    std::string text;
    bool wrap = false;
    // The content rules come first, so the wizard does not open for a tag that is then refused.
    const int advance = CheckTagAllowed(name) != 0 ? BuildTagText(tagText, text, wrap) : -1;
    if (advance < 0) {
        if (cell != nullptr) cell->RestoreState(true);
        return;
    }
    if (cell != nullptr) {
        cell->RestoreState(false);
        InsertTagInCell(tagText, text, wrap);
        return;
    }
    bool done = false;
    bool wrapped = false;
    // Taken before the text changes; the layout is redone from one line above the caret.
    const int line = std::max(0, LineFromOffset(caretOffset_) - 1);
    if (!text.empty()) {
        const int before = doc_->Length();
        doc_->InsertString(caretOffset_, text, true, true);
        // Success is read from the length of the document, so the caret stays put when nothing
        // went in.
        done = doc_->Length() != before;
        if (done) caretOffset_ += markers * kMarkerLength + advance;
    } else if (selectionShown_) {
        // The selection can run in either direction, so its ends are put in order first.
        int start = std::min(selStart_, selEnd_);
        int end = std::max(selStart_, selEnd_);
        const TagDef* def = doc_->FindTagDef(name);
        const bool transparent = def != nullptr && def->Kind(kDefTransparent);
        if (doc_->WrapRangeInTag(tagText, start, end, transparent, true) > 0) {
            caretOffset_ = end;
            selectionShown_ = false;
            done = wrapped = true;
        }
    }
    if (!done) return;
    undo_.SetNewGroup(true);
    RelayoutFrom(line, 0);
    EnsureCaretVisible(false);
    // This comes last because it finds the new element from the caret, which must already stand in
    // its final place.
    AfterTagInserted(tagText, wrapped);
}

void CQMEditorView::InsertTagInCell(const std::string& tagText, std::string text, bool wrap) {
    InCellEditor* cell = CellEditor();
    if (cell == nullptr) return;
    // The search goes on behind the two characters just written.
    for (std::size_t at = text.find(kLineBreak); at != std::string::npos; at = text.find(kLineBreak, at + 2))
        text.replace(at, 1, "\r\n");
    if (cell->HasSelection()) {
        cell->InsertTag(wrap ? text : tagText);
    } else {
        // Added text is marked by hand here, unless the caret already stands in added text within
        // the cell.
        const bool added = cell->MarksRevisions() && !cell->IsInsideTag("<ADD");
        if (added) text = "<ADD>" + text + "</ADD>";
        std::size_t gt = text.find('>');
        // The caret goes behind the new opening tag and not behind the ADD tag: in
        // "<ADD><SUB></SUB></ADD>" the second bracket is at 9, which gives position 10.
        if (added && gt != std::string::npos) gt = text.find('>', gt + 1);
        cell->ReplaceSelection(text, gt == std::string::npos ? text.size() : gt + 1);
    }
    if (wizardKey_ == nullptr || wizardOrg_ == nullptr) return;
    // The identifier the wizard chose is checked as the text it put into the cell.
    std::string identifier;
    // Drops the tags and keeps the text between them: "<RID>ABC 1</RID>" gives "ABC 1". A tag that
    // is not closed ends the loop.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '<') {
            identifier += text[at];
        } else if ((at = text.find('>', at)) == std::string::npos) {
            break;
        }
    }
    CheckReference(nullptr, wizardKey_, wizardOrg_, identifier.c_str());
}

void CQMEditorView::AfterTagInserted(const std::string& tagText, bool wrapped) {
    const std::string name = TagNameOf(tagText);
    const bool typedNumbers = doc_->NumberingStyle() <= 1;
    // A reference the wizard chose is checked against the article's list.
    if (wizardKey_ != nullptr && wizardOrg_ != nullptr) {
        // After wrapping, the caret stands at the end of the range; one marker back, the search
        // starts within the wrapped element.
        if (wrapped && caretOffset_ > kMarkerLength) caretOffset_ -= kMarkerLength;
        StackEntry* rid = ElementBeforeCaret();
        while (rid != nullptr && !rid->IsReferenceId()) rid = rid->parent;
        if (rid != nullptr) CheckReference(rid, wizardKey_, wizardOrg_, nullptr);
        return;
    }
    // Both PRT templates hold a "PART #" to fill in, but an SPT holds "#.1" with typed numbers
    // alone.
    if (name != "PRT" && !(name == "SPT" && typedNumbers)) return;
    // Text that was already there holds no placeholder to replace.
    if (wrapped) return;
    NumberNewPart(ElementBeforeCaret());
}

void CQMEditorView::NumberNewPart(StackEntry* element) {
    StackEntry* part = element;
    while (part != nullptr && !part->IsPart() && !part->IsSubpart()) part = part->parent;
    if (part == nullptr) return;
    const std::string number = part->GetAttribute("");
    // A subpart without a number keeps its placeholder.
    if (part->IsSubpart() && number.empty()) return;
    const std::string shown = part->IsPart() ? "PART " + number : number;
    undo_.SetNewGroup(false);
    const bool marking = doc_->RevisionMarking();
    // Filling in the number shall not appear as a revision of its own. The earlier setting is put
    // back below, whether or not the deletion succeeds.
    doc_->SetRevisionMarking(false);
    int start = caretOffset_;
    // "PART #" has 6 characters and "#.1" has 3. The caret must stand at the start of the
    // placeholder, where the template's advance left it.
    int end = caretOffset_ + (part->IsPart() ? 6 : 3);
    if (doc_->DeleteBlock(start, end, true, true, true) != 0) {
        doc_->InsertString(caretOffset_, shown, true, true);
        if (part->IsPart() && !number.empty() && doc_->NumberingStyle() <= 1) {
            int placeEnd = 0;
            bool deleted = false;
            const int at = doc_->FindText("#.1", caretOffset_, &placeEnd, 0, &deleted);
            StackEntry* sub = at > 0 ? doc_->FindEnclosingTag("SPT", at) : nullptr;
            // The next "#.1" may belong to another part, so it is filled in only in a direct
            // subpart of this one. For part 2 the "#" is replaced and "2.1" remains.
            if (sub != nullptr && sub->parent == part) {
                int hash = at;
                doc_->DeleteChar(hash, true, kDeleteKey, true);
                doc_->InsertString(at, number, true, true);
            }
        }
    }
    doc_->SetRevisionMarking(marking);
    ReformatFrom(std::max(0, lines_.FindLine(caretOffset_) - 1));
    EnsureCaretVisible(false);
    undo_.SetNewGroup(true);
}

void CQMEditorView::OnInsertTags() {
    if (doc_ == nullptr) return;
    std::unique_ptr<CTag> dialog = MakeTagDialog(*doc_, XmlForm());
    InCellEditor* cell = CellEditor();
    if (cell != nullptr) cell->SaveState();
    // Caret redrawing is off just while the dialog is open.
    caretRedraw_ = false;
    const int answer = ui::ShowModal(*dialog);
    caretRedraw_ = true;
    // The cell gets its state back before InsertTag runs, as that saves the state again itself.
    if (cell != nullptr) cell->RestoreState(true);
    if (answer == win::IDOK && !dialog->TagText().empty()) InsertTag(dialog->TagText());
}

void CQMEditorView::OnRemoveTags() {
    if (doc_ == nullptr || doc_->IsReadOnly()) return;
    if (selectionShown_) {
        ui::ShowMessage("This feature is unavailable when you have highlighted any text.", "Remove Tags",
                        win::MB_OK | win::MB_ICONERROR);
        return;
    }
    int p = caretOffset_;
    for (;;) {
        doc_->SkipHiddenBackward(p);
        if (p <= kFirstText) return;
        // Ordinary text is crossed byte by byte, markers as a whole. The search stops at the
        // nearest begin marker, even if that element has already ended before the caret.
        if (!IsMarkerByte(doc_->Text()[p - 1])) {
            --p;
            continue;
        }
        p -= kMarkerLength;
        const StackEntry* e = doc_->EntryAt(p);
        if (e != nullptr && e->IsBegin()) break;
    }
    if (p <= kFirstText || p >= caretOffset_) return;
    const StackEntry* e = doc_->EntryAt(p);
    if (e->IsTable()) {
        ui::ShowMessage("You cannot remove TAB tags.  To do this, you must delete the entire table.",
                        "Cannot Remove TAB Tags", win::MB_OKCANCEL | win::MB_ICONWARNING);
        return;
    }
    // The root element has no parent and keeps its tags.
    if (e->parent == nullptr) return;
    if (ui::ShowMessage("Remove '" + e->FormatTag(false) + "' tags?", "Remove Tags",
                        win::MB_OKCANCEL | win::MB_ICONQUESTION) != win::IDOK) {
        return;
    }
    // The search for the end tag starts at the begin tag and leaves its position in close. If the
    // end tag lies before the caret too, two markers vanish in front of it and the caret goes back
    // by both lengths, otherwise by one.
    int close = p;
    const bool endBefore =
        e->mate != nullptr && doc_->FindMarker(e->GetMateMarker(), close, 1) != 0 && close < caretOffset_;
    const int back = endBefore ? 2 * kMarkerLength : kMarkerLength;
    const int line = std::max(0, lines_.FindLine(p) - 1);
    // A copy is handed to DeleteChar, so p still names the place for OnTextInvalidated.
    int at = p;
    if (doc_->DeleteChar(at, true, kDeleteKey, true) == 0) return;
    doc_->OnTextInvalidated(p);
    caretOffset_ = std::max(0, caretOffset_ - back);
    idleUpdate_ = true;
    RelayoutFrom(line, 0);
    EnsureCaretVisible(false);
    undo_.SetNewGroup(true);
}

void CQMEditorView::OnPageBreak() {
    if (doc_ == nullptr) return;
    InCellEditor* cell = CellEditor();
    if (cell != nullptr) cell->SaveState();
    if (CheckTagAllowed("PGE") == 0) {
        if (cell != nullptr) cell->RestoreState(true);
        return;
    }
    const bool marking = doc_->RevisionMarking();
    // Both insertions below are made without revision marks; the earlier setting is put back after
    // them.
    doc_->SetRevisionMarking(false);
    const int line = std::max(0, LineFromOffset(caretOffset_));
    // The page break starts on a line of its own, so a line break goes in first when the caret is
    // within a line.
    if (caretOffset_ != lines_.StartOffset(line)) {
        const int before = doc_->Length();
        doc_->InsertString(caretOffset_, std::string(1, kLineBreak), true, true);
        caretOffset_ += doc_->Length() - before;
    }
    const int before = doc_->Length();
    doc_->InsertString(caretOffset_, "<PGE>", true, true);
    // The caret moves by what the document really grew, and so ends behind the tag. The length is
    // measured anew for each of the two insertions.
    caretOffset_ += doc_->Length() - before;
    doc_->SetRevisionMarking(marking);
    idleUpdate_ = true;
    RelayoutFrom(std::max(0, line - 1), 0);
    EnsureCaretVisible(false);
    undo_.SetNewGroup(true);
}

// Returns 1 when the status bar was brought up to date. With no open tags idleUpdate_ stays set,
// so a later idle call tries again.
int CQMEditorView::OnIdleUpdate() {
    if (doc_ == nullptr || !idleUpdate_ || CollectOpenTags() == 0) return 0;
    std::string text;
    // Reversed, the names run from the outermost tag inwards. The room is tested before a name is
    // added, so the text can exceed it by the last name.
    for (auto d = openTags_.rbegin(); d != openTags_.rend() && text.size() <= kOpenTagsRoom; ++d) {
        if (!text.empty()) text += ", ";
        text += (*d)->Name();
    }
    host_->SetStatusText(1, text);
    // Overwriting is not shown while revisions are marked.
    host_->SetStatusText(6, insertMode_ == 0 && !doc_->RevisionMarking() ? "OVR" : "");
    host_->SetScrollPos(SB_HORZ, hScroll_);
    host_->SetScrollPos(SB_VERT, topLine_);
    idleUpdate_ = false;
    return 1;
}

}  // namespace editor::view
