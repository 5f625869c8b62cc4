#pragma once
// The library's progress window while it prints: dialog 201 "Printing" with the title
// line (101), the file (102), the page (103) and the printer (104), and a default Cancel
// button, on the platform's shared progress window. Its pump is also the abort procedure
// of the job's device context, so the printer stops a job once Cancel was pressed.
#include "platform/gdi/print_job.h"
#include "platform/win_types.h"

namespace qmprint {

constexpr int kProgressTitle = 101;
constexpr int kProgressFile = 102;
constexpr int kProgressPage = 103;
constexpr int kProgressPrinter = 104;
constexpr int kProgressCancel = 2;

// Opens the window over `owner` (disabled meanwhile) with the caption ("Printing" when
// null), clears the Cancel flag and returns the abort procedure to install.
win::ABORTPROC OpenProgressDialog(win::HWND owner, const char* caption);

// Enables the owner again and destroys the window.
void CloseProgressDialog();

// Puts the text into field 101..104; the Cancel id sets the Cancel flag instead.
void SetProgressText(int id, const char* text);

// Pumps the pending messages as the abort procedure does; true once Cancel was pressed.
bool CheckCancel(win::HDC dc);

// The abort procedure: pumps while Cancel is not pressed; TRUE to go on, FALSE to abort.
win::BOOL ProgressAbortProc(win::HDC dc, int code);

}  // namespace qmprint
