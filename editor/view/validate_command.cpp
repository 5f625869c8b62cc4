// Tools, Validate: the document's tagging checked into its validation log, the result
// told, and the log offered in a window of its own when it holds errors.
#include "editor/core/editor_app.h"
#include "editor/view/qm_editor_view.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

// Runs the validate command from start to end: it finds the log's path, has the document check
// itself into that log, and reports the outcome in a message. When errors were found the user may
// ask for the log, which is opened as the last step. The busy cursor is on and caret redraw off
// during the work, and both are put back on every path past the first check.
void Tell(const std::string& text, const char* title, win::UINT icon) {
    ui::ShowMessage(text, title, win::MB_OK | icon);
}

}  // namespace

// Needs a document that has a path and is read-only in neither of the two senses the document
// knows.
bool CQMEditorView::CanValidate() const {
    return doc_ != nullptr && !doc_->GetPathName().empty() && !doc_->IsReadOnly() && !doc_->IsReadOnlySwitch();
}

void CQMEditorView::OnToolsValidate() {
    if (doc_ == nullptr) return;
    caretRedraw_ = false;
    SetBusyCursor(host_, true);
    const std::string path = doc_->GetPathName();
    std::string log;
    bool showLog = false;
    if (doc_->IsValidationLog()) {
        // A log is not validated itself.
    } else if (CQMEditorDoc::GetValidationLogPath(path, log, 300) == 0) {
        Tell("Cannot validate file " + path + ".  Please contact Quillmark support.", "Unable to Validate",
             win::MB_ICONINFORMATION);
    } else {
        LayoutLines();
        // 1 means valid, -1 that the log could not be opened for writing, -2 that the log is open
        // already; any other result means errors were found.
        switch (doc_->ValidateIntoLog(path, log)) {
            case 1:
                Tell("This file is valid.", "Valid File", win::MB_ICONINFORMATION);
                break;
            case -1:
                Tell("Unable to validate file. Could not open validation log file " + log + ".", "Unable to Validate",
                     win::MB_ICONWARNING);
                break;
            case -2:
                Tell("Cannot validate file " + path + " with log file open.", "Unable to Validate",
                     win::MB_ICONINFORMATION);
                break;
            default:
                // The normal cursor returns while the question waits for an answer, then the busy
                // one comes back so that the common ending below fits this path too.
                SetBusyCursor(host_, false);
                showLog = CQMEditorDoc::AskToSeeValidationLog(path, log);
                SetBusyCursor(host_, true);
                break;
        }
    }
    SetBusyCursor(host_, false);
    caretRedraw_ = true;
    // Waits until cursor and caret are restored, because opening the log brings in another
    // document. Without a file opener the log is just not shown.
    if (showLog && CQMEditorApp::Files() != nullptr) CQMEditorApp::Files()->OpenDocumentFile(log);
}

}  // namespace editor::view
