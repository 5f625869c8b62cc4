#pragma once
// The library's progress window: its own dialog 201 "Processing" (the fields Action, File
// and Report beside their labels in a frame, and a default Cancel button) on the
// platform's shared progress window, with the Cancel flag the exports test between steps.
#include "platform/win_types.h"

namespace qmprep {

constexpr int kProgressAction = 102;
constexpr int kProgressFile = 103;
constexpr int kProgressReport = 104;
constexpr int kProgressCancel = 2;

// Opens the window over the owner (disabled meanwhile) with the caption ("Processing"
// when null) and clears the Cancel flag.
void OpenProgressDialog(win::HWND owner, const char* caption);

// Sets a field's text; the Cancel button's id sets the Cancel flag instead.
void SetProgressText(int controlId, const char* text);

// Lets pending window messages run and returns the Cancel flag.
bool CheckCancel();

// Enables the owner again and closes the window; true when one was open.
bool CloseProgressDialog();

}  // namespace qmprep
