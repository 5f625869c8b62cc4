// The element attribute commands: styles, justification, indentation and left margin,
// the switches of a meta-data element and the hyperlink of a URL element, each on the
// element around the caret, which is laid out again afterwards.
#include <memory>
#include <string>

#include "editor/view/attribute_dialogs.h"
#include "editor/view/qm_editor_view.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

// The fixed amount a left margin toggle adds; the indentation toggle uses indentToggle_, which the
// dialog can change.
constexpr double kLeftMarginToggle = 0.16;

bool IsIndent(const char* attribute) { return std::string(attribute) == "INDENT"; }

}  // namespace

// The caret is clamped before the lookup, which depends on it. The climb then passes entries that
// have no tag definition or are transparent, so a target that is not null has a definition. Null
// means no document or no such element around the caret.
StackEntry* CQMEditorView::AttributeTarget() {
    if (doc_ == nullptr) return nullptr;
    ClampCaret();
    StackEntry* e = ElementBeforeCaret();
    while (e != nullptr && (e->tagDef == nullptr || e->IsTransparent())) e = e->parent;
    return e;
}

// Lays out from the line where the entry's marker is found, searching from the caret. If the
// marker is not found, the caret's own line is used, and if no line holds that offset, layout
// starts at the line count, after the last line.
void CQMEditorView::ShowEntry(StackEntry* entry) {
    if (doc_ == nullptr || entry == nullptr) return;
    int at = caretOffset_;
    const int from = doc_->FindMarker(entry->GetMarker(), at, -1) != 0 ? at : caretOffset_;
    const int line = lines_.FindLine(from);
    RelayoutFrom(line < 0 ? lines_.Count() : line, 0);
}

// Lays the element out again; a document open for reading only is not marked changed,
// nor one the command left as it was.
void CQMEditorView::RefreshElement(StackEntry* target, bool changed) {
    // The caller must have a document, as doc_ is used here unchecked; the commands get here
    // through OnAttributeCommand, which tests it. Layout runs even when `changed` is false.
    ShowEntry(target);
    if (changed && !doc_->IsReadOnly()) doc_->SetModifiedFlag(true);
    selectionShown_ = false;
    host_->Invalidate(nullptr, false);
}

// Answers whether the id is one of these commands, not whether anything happened: without a
// document a known id still returns true and nothing runs.
bool CQMEditorView::OnAttributeCommand(int command) {
    using Run = void (*)(CQMEditorView&);
    static constexpr std::pair<int, Run> kCommands[] = {
        {34960, [](CQMEditorView& v) { v.ToggleStyle("BOLD"); }},
        {34961, [](CQMEditorView& v) { v.ToggleStyle("ITALIC"); }},
        {34962, [](CQMEditorView& v) { v.ToggleStyle("UNDERLINE"); }},
        {34951, [](CQMEditorView& v) { v.ToggleJustify("LEFT"); }},
        {34952, [](CQMEditorView& v) { v.ToggleJustify("RIGHT"); }},
        {34953, [](CQMEditorView& v) { v.ToggleJustify("CENTER"); }},
        {34950, [](CQMEditorView& v) { v.OnIndentDialog("INDENT", "Indentation", true); }},
        {34955, [](CQMEditorView& v) { v.OnIndentDialog("LEFTMARGIN", "Left Margin", true); }},
        {34705, [](CQMEditorView& v) { v.ToggleMargin("INDENT"); }},
        {34710, [](CQMEditorView& v) { v.ToggleMargin("LEFTMARGIN"); }},
        {34706, [](CQMEditorView& v) { v.OnIndentDialog("INDENT", "Indentation", false); }},
        {34720, [](CQMEditorView& v) { v.ToggleMetaSwitch("AUTONUMBER", "TRUE", "FALSE"); }},
        {34750, [](CQMEditorView& v) { v.ToggleMetaSwitch("SUBFORMAT", "NEW", "OLD"); }},
        {101, [](CQMEditorView& v) { v.OnEditHyperlink(); }},
    };
    for (const auto& [id, run] : kCommands) {
        if (id != command) continue;
        if (doc_ != nullptr) run(*this);
        return true;
    }
    return false;
}

// STYLE can hold several values, so just the given one is added or taken out: toggling BOLD on an
// element with BOLD and ITALIC leaves ITALIC. If the value cannot be added, nothing is laid out or
// marked changed.
void CQMEditorView::ToggleStyle(const char* value) {
    StackEntry* target = AttributeTarget();
    if (target == nullptr || !target->TagAllowsAttribute("STYLE")) return;
    if (target->AttributeHasValue("STYLE", value)) {
        target->RemoveAttributeValue("STYLE", value);
    } else if (!target->AddAttributeValue("STYLE", value)) {
        return;
    }
    // The flags must follow the attribute before the layout below measures the text.
    target->UpdateStyleFlags();
    // The element's fonts changed, so its lines are measured again whether tags show or not.
    RefreshElement(target, true);
}

// JUSTIFY holds one value, unlike STYLE: toggling RIGHT on an element set to LEFT replaces LEFT,
// and toggling RIGHT again removes the attribute.
void CQMEditorView::ToggleJustify(const char* value) {
    StackEntry* target = AttributeTarget();
    if (target == nullptr || !target->TagAllowsAttribute("JUSTIFY")) return;
    if (target->AttributeHasValue("JUSTIFY", value)) {
        target->RemoveAttribute("JUSTIFY");
    } else if (!target->SetAttribute("JUSTIFY", value)) {
        return;
    }
    RefreshElement(target, true);
}

void CQMEditorView::ToggleMargin(const char* attribute) {
    StackEntry* target = AttributeTarget();
    if (target == nullptr || !target->TagAllowsAttribute(attribute)) return;
    // An attribute already there is removed whatever its value, so toggling off does not depend on
    // the current toggle amount.
    if (target->HasAttribute(attribute)) {
        target->RemoveAttribute(attribute);
        RefreshElement(target, true);
        return;
    }
    const bool indent = IsIndent(attribute);
    const double amount = indent ? indentToggle_ : kLeftMarginToggle;
    // An indentation toggle set to zero would change nothing, so the command ends without a
    // message.
    if (amount == 0) return;
    // The amount is checked on top of the element's present first indent. With an indent of 0.50,
    // a toggle of -0.75 gives -0.25, which is below zero and refused; -0.50 gives 0 and passes.
    // The slack keeps rounding in the sum from refusing an amount exactly on the bound.
    const double first = target->GetIndent(true);
    if (first + amount < -kAmountSlack || first + amount > kMaxIndentAmount + kAmountSlack) {
        const std::string name = target->GetTagName().empty() ? "these" : target->GetTagName();
        ui::ShowMessage(IndentRangeMessage(indent ? "Indentation" : "Left Margin", amount, -first, name),
                        indent ? "Indentation Not Changed" : "Margin Not Changed",
                        win::MB_OK | win::MB_ICONERROR | win::MB_TASKMODAL);
        return;
    }
    // A result of zero means no adjustment was made, so the document is not marked changed.
    if (target->AdjustIndent(amount, attribute) == 0) return;
    RefreshElement(target, true);
}

// With forTarget the dialog edits the attribute of the element at the caret; without it the target
// stays null and the dialog edits the view's indentation toggle amount, which touches no element
// and needs no layout.
void CQMEditorView::OnIndentDialog(const char* attribute, const char* label, bool forTarget) {
    StackEntry* target = nullptr;
    if (forTarget) {
        target = AttributeTarget();
        if (target == nullptr || !target->TagAllowsAttribute(attribute)) return;
    }
    std::unique_ptr<CIndentDlg> dialog = MakeIndentDialog(*doc_, target, attribute, label, indentToggle_);
    // Caret redrawing is off just while the modal dialog runs and must be turned on again on every
    // answer, so it is restored before the answer is looked at.
    caretRedraw_ = false;
    const int answer = ui::ShowModal(*dialog);
    caretRedraw_ = true;
    if (!forTarget) {
        if (answer == win::IDOK && dialog->Changed()) indentToggle_ = dialog->Toggle();
        return;
    }
    // The element is laid out again after Cancel too, but the document is marked changed only for
    // an accepted change.
    RefreshElement(target, answer == win::IDOK && dialog->Changed());
}

void CQMEditorView::ToggleMetaSwitch(const char* name, const char* first, const char* second) {
    StackEntry* target = AttributeTarget();
    if (target == nullptr || !target->IsMeta() || !target->TagAllowsAttribute("CONTENT")) return;
    // A meta-data element that already carries another NAME is left alone; one without a NAME
    // takes this one and becomes the switch.
    if (target->HasAttribute("NAME") && !target->AttributeHasValue("NAME", name)) return;
    if (!target->HasAttribute("NAME") && !target->SetAttribute("NAME", name)) return;
    // Anything but `first` turns into `first`, a missing CONTENT included: AUTONUMBER goes from
    // none to TRUE, then FALSE, then TRUE.
    if (!target->SetAttribute("CONTENT", target->AttributeHasValue("CONTENT", first) ? second : first)) return;
    if (std::string(name) == "AUTONUMBER") {
        // The numbering setting is taken from the element before the paragraphs are renumbered by
        // it, and both come before the layout.
        doc_->SetNumberingFromMeta(target, false);
        doc_->RenumberParagraphs(false);
    }
    RefreshElement(target, true);
}

// Climbs to the nearest hyperlink element instead of using AttributeTarget, so the caret may be in
// an element nested inside the URL.
void CQMEditorView::OnEditHyperlink() {
    ClampCaret();
    StackEntry* url = ElementBeforeCaret();
    while (url != nullptr && !url->IsHyperlink()) url = url->parent;
    if (url == nullptr) return;
    std::unique_ptr<CURLDlg> dialog = MakeUrlDialog(*doc_, *url, caretOffset_, host_);
    caretRedraw_ = false;
    const int answer = ui::ShowModal(*dialog);
    caretRedraw_ = true;
    const bool accepted = answer == win::IDOK;
    if (accepted && !dialog->HandedBack().empty()) {
        // The search for the URL's begin marker starts just past the marker before the caret. When
        // it is found, the address goes in directly behind it, as the first text between the tags.
        int at = doc_->FindPrevMarker(caretOffset_) + kMarkerLength;
        if (doc_->FindMarker(url->GetMarker(), at, -1) != 0) {
            doc_->InsertString(at + kMarkerLength, dialog->HandedBack(), true, true);
        } else {
            ui::ShowMessage("Unable to insert hyperlink between URL tags.", "Unable to Add Hyperlink",
                            win::MB_OK | win::MB_ICONERROR);
        }
    }
    ShowEntry(url);
    if (accepted && dialog->Changed() && !doc_->IsReadOnly()) doc_->SetModifiedFlag(true);
    host_->Invalidate(nullptr, false);
}

// Climbs as AttributeTarget does but leaves the caret unclamped, being const. The first element
// that qualifies decides: if its tag lacks the attribute, the answer is false even when a parent's
// tag has it.
bool CQMEditorView::OnUpdateToggleMargin(const char* attribute) const {
    if (doc_ == nullptr) return false;
    for (const StackEntry* e = ElementBeforeCaret(); e != nullptr; e = e->parent) {
        if (e->tagDef == nullptr || e->tagDef->Kind(kDefTransparent)) continue;
        return e->tagDef->HasAttributeName(attribute);
    }
    return false;
}

}  // namespace editor::view
