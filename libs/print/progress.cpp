/*
 * Drives one shared progress window and turns its Cancel state into the abort procedure's answer,
 * where FALSE makes GDI give up the job.
 */
#include "libs/print/progress.h"

#include "platform/ui.h"

namespace qmprint {
namespace {

ui::ProgressLayout PrintingLayout() {
    ui::ProgressLayout layout;
    layout.caption = "Printing";
    layout.fields = {
        {kProgressTitle, ""}, {kProgressFile, "Printing"}, {kProgressPage, "Page"}, {kProgressPrinter, "To"}};
    layout.cancelId = kProgressCancel;
    return layout;
}

// Built on the first call and kept until the program ends, so opening, text changes and cancel
// checks reach the same window.
ui::ProgressDialog& Dialog() {
    static ui::ProgressDialog dialog(PrintingLayout());
    return dialog;
}

}  // namespace

win::ABORTPROC OpenProgressDialog(win::HWND owner, const char* caption) {
    Dialog().Open(owner, caption);
    return &ProgressAbortProc;
}

void CloseProgressDialog() { Dialog().Close(); }

void SetProgressText(int id, const char* text) { Dialog().SetText(id, text == nullptr ? "" : text); }

bool CheckCancel(win::HDC) { return Dialog().CheckCancel(); }

win::BOOL ProgressAbortProc(win::HDC dc, int) { return CheckCancel(dc) ? win::FALSE : win::TRUE; }

}  // namespace qmprint
