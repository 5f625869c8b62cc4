#pragma once
// The library's progress window: dialog 201 "Processing" with the fields Action, File and
// Report and a Cancel button, and the Cancel flag the exports test between steps. The
// platform's shared progress window is not yet there, so this keeps the window's state
// (caption, field texts, the Cancel flag) and is the one place the exports reach it.
#include <string>

namespace qmprep {

constexpr int kProgressAction = 102;
constexpr int kProgressFile = 103;
constexpr int kProgressReport = 104;
constexpr int kProgressCancel = 2;

// Opens the window with the caption ("Processing" when null) and clears the Cancel flag.
void OpenProgressDialog(const char* caption);

// Sets a field's text; the Cancel button's id sets the Cancel flag instead.
void SetProgressText(int controlId, const char* text);

// Lets pending window messages run and returns the Cancel flag.
bool CheckCancel();

// Closes the window; true when one was open.
bool CloseProgressDialog();

// The window's caption and a field's text while it is open; empty otherwise.
std::string ProgressCaption();
std::string ProgressText(int controlId);

}  // namespace qmprep
