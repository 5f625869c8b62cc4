/*
 * One process-wide progress dialog serves the processing code: the functions here forward open,
 * text, cancel and close calls to it, so callers pass no handle around.
 */
#include "libs/prep/progress.h"

#include "platform/ui.h"
#include "platform/ui_dialogs.h"

namespace qmprep {
namespace {

ui::ProgressLayout ProcessingLayout() {
    ui::ProgressLayout layout;
    layout.caption = "Processing";
    layout.fields = {{kProgressAction, "Action"}, {kProgressFile, "File"}, {kProgressReport, "Report"}};
    layout.cancelId = kProgressCancel;
    layout.pointSize = 10;
    layout.bold = true;
    return layout;
}

// Built on first use; later calls reach the same dialog and its state.
ui::ProgressDialog& Dialog() {
    static ui::ProgressDialog dialog(ProcessingLayout());
    return dialog;
}

}  // namespace

void OpenProgressDialog(win::HWND owner, const char* caption) { Dialog().Open(owner, caption); }

// A null text clears the field.
void SetProgressText(int controlId, const char* text) { Dialog().SetText(controlId, text == nullptr ? "" : text); }

bool CheckCancel() { return Dialog().CheckCancel(); }

bool CloseProgressDialog() { return Dialog().Close(); }

}  // namespace qmprep
