// The view's tailoring commands: Add and Remove Tailoring Options and Tailoring Options.
#include <algorithm>
#include <cstdio>

#include "editor/core/editor_app.h"
#include "editor/core/main_frame_values.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/tailoring.h"
#include "platform/cp1252.h"

namespace editor::view {

namespace {

// Runs the commands that put tailoring options on text, take them off and edit the document's list
// of them. The update handlers decide when adding, removing or editing is available; the command
// handlers work in the in-cell editor when it applies and otherwise on the document at the caret
// or selection. The dialogs hand the chosen names back in one string, which is split, merged into
// the document's option list and written to an OPT attribute or a new TAI tag. The list has a
// fixed maximum, so adding also has a path that reports the limit and takes back a tag already
// placed.
constexpr std::size_t kCellAddLimit = 252;
constexpr std::size_t kCellRemoveLimit = 202;
constexpr const char* kAddTitle = "Error Adding Tailoring Tag";

// The insertion follows the first sentence directly, so one that is not empty brings its own
// leading blank, as " Tailoring options not changed." does. The buffer holds 199 characters and
// snprintf cuts whatever goes beyond.
void ReportTailoringLimit(const char* insertion) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "Maximum number of tailoring tags reached.%s \nPlease contact QUILLMARK customer support.",
                  insertion);
    ui::ShowMessage(text, kAddTitle, win::MB_OK | win::MB_ICONERROR);
}

// The tag text that wraps a selection: the names in double quotes, so that a reader that
// stops at a blank still takes the whole value.
std::string TailoringTagText(const std::string& names) { return "<TAI OPT=\"" + names + "\">"; }

}  // namespace

// Starts at the last marker before the caret and climbs through the parents, so with nested
// tailoring tags the innermost one wins. Gives null when no entry belongs to that marker or no
// enclosing element is a tailoring one. With clamp set, the caret itself may move before the
// search.
StackEntry* CQMEditorView::TailoringElementAtCaret(bool clamp) {
    if (clamp) ClampCaret();
    const int m = doc_->FindPrevMarker(caretOffset_);
    StackEntry* e = doc_->EntryAt(m);
    if (e == nullptr) return nullptr;
    for (e = e->GetContainingElement(); e != nullptr; e = e->parent)
        if (e->IsTailoring()) return e;
    return nullptr;
}

void CQMEditorView::RefilterTailoring() { doc_->FilterTailoringElements(doc_->TailoringOptions(), true); }

void CQMEditorView::ShowTailoringElement(const StackEntry* element) {
    const std::string marker = element->GetMarker();
    // A negative caret offset would turn into a huge unsigned position and let rfind search the
    // whole text, hence the floor of 0.
    const std::size_t at = doc_->View().rfind(marker, static_cast<std::size_t>(std::max(caretOffset_, 0)));
    const int line = lines_.FindLine(at == std::string_view::npos ? caretOffset_ : static_cast<int>(at));
    RelayoutFrom(line > 0 ? line - 1 : 0, 0);
    host_->Invalidate(nullptr, false);
}

// Gives 1 when every name has a place in the document's list and 0 when a new name finds it full.
// A name already listed needs no room, so it passes even then.
int CQMEditorView::MergeTailoringOptions(const std::string& names) {
    std::vector<TailoringOptionEntry>& options = doc_->TailoringOptions();
    bool added = false;
    for (const std::string& name : SplitOptions(names)) {
        if (std::any_of(options.begin(), options.end(), [&](const TailoringOptionEntry& o) { return o.name == name; }))
            continue;
        if (static_cast<int>(options.size()) >= kMaxDocumentOptions) return 0;
        options.push_back({name.substr(0, kMaxOptionLength), 1});
        added = true;
    }
    if (added) RefilterTailoring();
    return 1;
}

// Adding needs either a selection to wrap or a caret already inside a TAI tag to extend. While
// revisions are marked, text inside a deletion is ruled out.
bool CQMEditorView::OnUpdateAddTailoringOptions() const {
    if (doc_ == nullptr) return false;
    if (const InCellEditor* cell = CellEditor()) {
        if (cell->MarksRevisions() && cell->IsInsideTag("<DEL")) return false;
        return cell->HasSelection() || cell->IsInsideTag("<TAI");
    }
    if (options_.revisions != 0) {
        // Both ends of a selection are tested, so one that starts in live text and ends in deleted
        // text disables the command too.
        const bool deleted = selectionShown_ ? doc_->IsInDeletedText(selStart_) || doc_->IsInDeletedText(selEnd_)
                                             : doc_->IsInDeletedText(caretOffset_);
        if (deleted) return false;
    }
    return selectionShown_ || doc_->IsInsideTag("TAI", caretOffset_);
}

// Removal works on the tags around a caret, so a selection disables it. In the document, deleted
// text rules it out whether or not revisions are switched on.
bool CQMEditorView::OnUpdateRemoveTailoringOptions() const {
    if (doc_ == nullptr) return false;
    if (const InCellEditor* cell = CellEditor()) {
        if (cell->MarksRevisions() && cell->IsInsideTag("<DEL")) return false;
        return !cell->HasSelection() && cell->IsInsideTag("<TAI");
    }
    return !selectionShown_ && doc_->IsInsideTag("TAI", caretOffset_) && !doc_->IsInDeletedText(caretOffset_);
}

bool CQMEditorView::OnUpdateTailoringOptions() const { return doc_ != nullptr && doc_->GetTailoringOptionCount() > 0; }

// Four cases share one dialog: a selection, in a cell or in the document, is wrapped in a new tag,
// while a bare caret adds the names to the tag around it. The element and the cell's current
// options are looked up only for the caret cases.
void CQMEditorView::OnAddTailoringOptions() {
    if (doc_ == nullptr) return;
    InCellEditor* cell = CellEditor();
    const bool selected = cell != nullptr ? cell->HasSelection() : selectionShown_ && selStart_ != selEnd_;
    if (doc_->GetTailoringOptionCount() >= kMaxDocumentOptions) return ReportTailoringLimit("");
    StackEntry* element = nullptr;
    std::string cellText;
    const bool cellCurrent = cell != nullptr && !selected;
    if (cellCurrent && !cell->GetTailoringOptions(cellText, kCellAddLimit)) return;
    if (!selected && cell == nullptr && (element = TailoringElementAtCaret(true)) == nullptr) return;

    std::string names;
    // The cell's state is saved before the modal dialog and restored before the result is tested,
    // so Cancel restores it as well.
    if (cell != nullptr) cell->SaveState();
    CAddTailor dialog(*doc_, names, contextPoint_.x, contextPoint_.y, element, CAddTailor::kAdd,
                      cellCurrent ? cellText.c_str() : nullptr);
    const int result = dialog.DoModal();
    if (cell != nullptr) cell->RestoreState(true);
    if (result != win::IDOK) return;

    bool merged = false;
    bool wrapped = false;
    if (selected && cell != nullptr) {
        merged = MergeTailoringOptions(names) != 0;
        if (merged) cell->InsertTag(TailoringTagText(names));
    } else if (selected) {
        // A selection made backwards has its start after its end: 40 and 25 become start 25 and
        // end 40.
        int start = std::min(selStart_, selEnd_);
        int end = std::max(selStart_, selEnd_);
        // The line is looked up before the wrap, while the layout still matches the text; the
        // layout is redone from there further down.
        const int line = lines_.FindLine(start);
        const int first = line > 0 ? line - 1 : 0;
        if (doc_->WrapRangeInTag(TailoringTagText(names), start, end, true, true) <= 0) return RefilterTailoring();
        wrapped = true;
        undo_.SetNewGroup(true);
        caretOffset_ = end;
        selectionShown_ = false;
        merged = MergeTailoringOptions(names) != 0;
        RelayoutFrom(first, 0);
        EnsureCaretVisible(false);
    } else if (cell != nullptr) {
        merged = MergeTailoringOptions(names) != 0;
        if (merged) cell->AddTailoringOption(names);
    } else {
        // A tag without an OPT attribute is left as it is, and the names are not merged into the
        // list.
        if (!element->HasAttribute("OPT")) return RefilterTailoring();
        merged = MergeTailoringOptions(names) != 0;
        if (merged) {
            // Names the tag already carries are skipped: with A and B present and B and C chosen,
            // only C is added.
            for (const std::string& name : SplitOptions(names))
                if (!element->AttributeHasValue("OPT", name)) element->AddAttributeValue("OPT", name);
            ShowTailoringElement(element);
            doc_->SetModifiedFlag(!doc_->IsReadOnly());
            RefilterTailoring();
        }
    }
    // Past this line the merge has failed. A tag already wrapped round the selection is taken back
    // through undo; the other cases merge before they write a tag, so they only refilter.
    if (merged) return;
    ReportTailoringLimit(" Tailoring options not changed.");
    if (wrapped) OnEditUndo();
    else RefilterTailoring();
}

// Takes the names off one by one and returns true when the caller still has to redraw the element.
// shownSince turns false with each removal, and the element is redrawn before a message appears,
// so the user answers in front of the current state.
bool CQMEditorView::RemoveTailoringNames(StackEntry* element, const std::vector<std::string>& names) {
    std::vector<std::string> removed;
    bool shownSince = true;
    for (const std::string& name : names) {
        if (!element->AttributeHasValue("OPT", name)) {
            if (!removed.empty() && !shownSince) {
                ShowTailoringElement(element);
                shownSince = true;
            }
            char text[400];
            std::snprintf(text, sizeof text,
                          "Could not remove tailoring option %s.\nBe sure that you are positioned within tailoring "
                          "tags that contain this option.",
                          name.c_str());
            ui::ShowMessage(text, "Error Removing Tailoring Option", win::MB_OK | win::MB_ICONERROR);
            continue;
        }
        const std::string value = element->GetAttribute("OPT");
        // A value without a comma holds one name, so taking it off would leave an empty option
        // list. With A and B both chosen from a tag holding just those, A goes quietly and B
        // brings up the question.
        if (win::EqualNoCase(value, name) || value.find(',') == std::string::npos) {
            if (!removed.empty() && !shownSince) ShowTailoringElement(element);
            const int answer =
                ui::ShowMessage("Removing this tailoring option would remove the entire tag. Do you want to continue?",
                                "Remove Tailoring Tag?", win::MB_YESNO | win::MB_ICONQUESTION);
            // No calls off the whole command, so names already taken off in this call are put
            // back.
            if (answer != win::IDYES) {
                for (const std::string& back : removed) element->AddAttributeValue("OPT", back);
                RefilterTailoring();
                return false;
            }
            const std::size_t at = doc_->View().rfind(element->GetMarker(), static_cast<std::size_t>(caretOffset_));
            if (at == std::string_view::npos) return false;
            int position = static_cast<int>(at);
            const int line = lines_.FindLine(position);
            doc_->RemoveTag(position, true, true);
            // Removing the tag shortens the text, so the caret could otherwise stand past its end.
            caretOffset_ = std::min(caretOffset_, doc_->Length());
            RelayoutFrom(line > 0 ? line - 1 : 0, 0);
            undo_.SetNewGroup(true);
            host_->Invalidate(nullptr, false);
            RefilterTailoring();
            return false;
        }
        element->RemoveAttributeValue("OPT", name);
        RefilterTailoring();
        removed.push_back(name);
        shownSince = false;
    }
    return !removed.empty() && !shownSince;
}

void CQMEditorView::OnRemoveTailoringOptions() {
    if (doc_ == nullptr) return;
    InCellEditor* cell = CellEditor();
    std::string cellText;
    const bool cellCase = cell != nullptr && !cell->HasSelection() && cell->IsInsideTag("<TAI") &&
                          cell->GetTailoringOptions(cellText, kCellRemoveLimit);
    StackEntry* element = nullptr;
    if (!cellCase) {
        // Leaves before the next call can clamp the caret, so the caret stays put when there is no
        // entry.
        if (doc_->EntryAt(doc_->FindPrevMarker(caretOffset_)) == nullptr) return;
        element = TailoringElementAtCaret(true);
        if (element == nullptr || !element->HasAttribute("OPT")) return;
    }
    std::string names;
    if (cell != nullptr) cell->SaveState();
    CAddTailor dialog(*doc_, names, contextPoint_.x, contextPoint_.y, element, CAddTailor::kRemove,
                      cellCase ? cellText.c_str() : nullptr);
    const int result = dialog.DoModal();
    if (cell != nullptr) cell->RestoreState(true);
    if (result != win::IDOK || names.empty()) return;
    if (cellCase) return cell->RemoveTailoringOption(names);
    if (RemoveTailoringNames(element, SplitOptions(names))) ShowTailoringElement(element);
}

// Without a main frame the dialog starts with the show setting at 1. After OK the setting goes to
// the profile and to the frame, so it holds now and at the next start.
void CQMEditorView::OnTailoringOptions() {
    if (doc_ == nullptr) return;
    MainFrameValues* frame = MainFrame();
    CTailor dialog(*doc_, frame != nullptr ? frame->options.showTailorDialogOnEdit : 1);
    if (dialog.DoModal() != win::IDOK) return;
    const int show = dialog.ShowOnEdit();
    CQMEditorApp::WriteProfileString("QMEditor", "SHOWTAILORDIALOGONEDIT", std::to_string(show).c_str(),
                                     "quillsgml.ini");
    if (frame != nullptr) frame->options.showTailorDialogOnEdit = show;
    // Filtering comes before the reformat from offset 0, so the new layout is built on the new
    // options.
    RefilterTailoring();
    SetBusyCursor(host_, true);
    selectionShown_ = false;
    ReformatFrom(0);
    SetTopLine(0);
    caretLine_ = 0;
    host_->Invalidate(nullptr, true);
    SetBusyCursor(host_, false);
    doc_->SetModifiedFlag(!doc_->IsReadOnly());
}

}  // namespace editor::view
