// Format, Change Case: the selected text changed run by run between tags, only the runs
// whose letters change being rewritten, so unchanged text gains no revision marks; a run
// is put back as text, so one that reads as a tag once changed makes no element.
#include "editor/view/change_case.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "editor/core/editor_app.h"
#include "editor/view/qm_editor_view.h"

namespace editor::view {

namespace {

constexpr const char* kSection = "QMEditor";
constexpr const char* kKey = "LAST_CASE_CHANGE";
constexpr int kTokenLimit = 210;

// The function-local static is built on first use, so a maker can be set during start-up of
// another unit without depending on initialisation order. SetCaseDialogMaker and MakeCaseDialog
// share this one object.
std::function<std::unique_ptr<CCase>()>& CaseMaker() {
    static std::function<std::unique_ptr<CCase>()> maker;
    return maker;
}

}  // namespace

int LastCaseChange() {
    const int mode = CQMEditorApp::GetProfileInt(kSection, kKey, kOppositeCase, kSettingsFile);
    return mode >= kLowerCase && mode <= kSentenceCase ? mode : kOppositeCase;
}

CCase::CCase() : mode(LastCaseChange()) {}

// OnFormatChangeCase calls this only after the change has gone through, so a cancelled dialog or a
// change that threw leaves the remembered mode as it was. The number is stored as text and
// LastCaseChange reads it back as an integer.
void CCase::OnOK() const {
    CQMEditorApp::WriteProfileString(kSection, kKey, std::to_string(mode).c_str(), kSettingsFile);
}

void SetCaseDialogMaker(std::function<std::unique_ptr<CCase>()> maker) { CaseMaker() = std::move(maker); }

// Without a maker the plain CCase is used, whose RunModal answers IDCANCEL.
std::unique_ptr<CCase> MakeCaseDialog() { return CaseMaker() ? CaseMaker()() : std::make_unique<CCase>(); }

void CQMEditorView::ApplyCaseChange(int mode, std::string& text, bool& wordStart, bool& sentenceStart) {
    editor::ApplyCaseChange(mode, text, wordStart, sentenceStart);
}

void CQMEditorView::OnFormatChangeCase() {
    if (doc_ == nullptr || doc_->IsReadOnly()) return;
    std::unique_ptr<CCase> dialog = MakeCaseDialog();
    InCellEditor* cell = CellEditor();
    // The cell's state is saved before the dialog and restored before the answer is tested, so
    // cancelling restores it too.
    if (cell != nullptr) cell->SaveState();
    caretRedraw_ = false;
    const int answer = ui::ShowModal(*dialog);
    caretRedraw_ = true;
    if (cell != nullptr) cell->RestoreState(true);
    if (answer != win::IDOK) return;
    try {
        if (cell != nullptr) {
            cell->ChangeCase(dialog->mode);
        } else {
            ChangeSelectionCase(dialog->mode);
        }
    } catch (const std::exception&) {
        ui::ShowMessage(
            "Unexpected error while changing text case. If this condition persists after closing and "
            "restarting the Editor, please contact Quillmark support.",
            "Unexpected Condition", win::MB_OK | win::MB_ICONERROR);
        return;
    }
    dialog->OnOK();
}

// Walks the selection token by token, gathering adjacent text into a run; a tag, a hidden element
// or deleted text closes the run, and closeRun rewrites it in place. Since a rewrite can change
// the document's length, offsets behind it must be shifted by what closeRun returns before they
// are used again.
void CQMEditorView::ChangeSelectionCase(int mode) {
    if (!selectionShown_) return;
    const int start = std::min(selStart_, selEnd_);
    int end = std::max(selStart_, selEnd_);
    const int firstLine = std::max(0, lines_.FindLine(start));
    doc_->OnTextInvalidated(start);
    caretOffset_ = start;
    bool word = false;
    bool sentence = false;
    // Only title and sentence case depend on what precedes the selection. The walk goes backwards,
    // stepping over a whole marker at once, until LookBackForCase reports that a character settles
    // the matter.
    if (mode == kTitleCase || mode == kSentenceCase) {
        const char* text = doc_->Text();
        bool stopped = false;
        for (int p = start - 1; p >= kFirstText && !stopped;) {
            if (IsMarkerByte(text[p])) {
                p -= kMarkerLength;
            } else {
                stopped = LookBackForCase(text[p--], word, sentence);
            }
        }
        // Nothing before the selection settled the state, so its first letter counts as the start
        // of both a word and a sentence.
        if (!stopped && start >= kFirstText) word = sentence = true;
    }
    std::string run;
    int runStart = -1;
    // Changes the run collected; answers by how much the text grew.
    auto closeRun = [&]() {
        int grown = 0;
        if (!run.empty()) {
            std::string changed = run;
            // Both flags are passed by reference and outlive the run, so a word split by a tag
            // carries its state into the next run even when this run's text stays the same.
            ApplyCaseChange(mode, changed, word, sentence);
            if (changed != run) {
                selStart_ = runStart;
                selEnd_ = runStart + static_cast<int>(run.size());
                // Growth is measured on the document and not on the two strings, because the
                // replacement may add more than the changed letters. If the length goes from 1000
                // to 1014, end moves by 14 and a token found at 60 is then at 74.
                const int before = doc_->Length();
                ReplaceSelectedText(static_cast<int>(run.size()), changed, true);
                grown = doc_->Length() - before;
            }
        }
        run.clear();
        runStart = -1;
        end += grown;
        return grown;
    };
    for (int p = start; p < end;) {
        std::string token;
        int at = p;
        const int n = doc_->GetNextToken(token, at, kTokenLimit, false, nullptr);
        if (n <= 0) break;
        // A hidden element passed over before the token ends the run; a hidden note
        // stands as one token already past the element.
        if (at > p) at += closeRun();
        if (at >= end) break;
        if (n == 1 && token[0] == kHiddenToken) {
            // Here at is already past the hidden element, so the token's length is not added.
            p = at;
            continue;
        }
        const bool marker = n == kMarkerLength && IsMarkerByte(token[0]);
        if (marker || (options_.revisions != 0 && doc_->IsInDeletedText(at))) {
            at += closeRun();
            p = at + n;
            continue;
        }
        if (runStart < 0) runStart = at;
        // The last token may reach beyond the selection and is cut there: with at 95, n 10 and end
        // 100, five bytes are taken, and p becomes 105, which ends the loop.
        run.append(token, 0, static_cast<std::size_t>(std::min(n, end - at)));
        p = at + n;
    }
    // Text reaching the end of the selection has no tag to close it. This also brings end up to
    // date before the caret is placed there.
    closeRun();
    caretOffset_ = end;
    LineFromOffset(caretOffset_);
    selectionShown_ = false;
    RelayoutFrom(firstLine, 0);
    host_->Invalidate(nullptr, false);
}

}  // namespace editor::view
