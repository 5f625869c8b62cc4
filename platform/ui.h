#pragma once
// The user-interface seam. Message boxes, input boxes, beeps and modal forms go through
// one handler: the programs install the Qt handler at start (platform/qt), tests a
// scripted one (testkit), a batch run the batch handler that answers with the default
// button and logs the text. Nothing here depends on Qt.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace win {

// Buttons, icons and default-button bits of MessageBox, with their Windows values.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

// Results of MessageBox.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;


// MessageBox: shows the text with the caption ("Error" when null, as Windows does) and
// the buttons and icon of `type` over the owner window; returns the ID of the button
// chosen, or 0 with ERROR_INVALID_MSGBOX_STYLE for a button set it does not know.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// MessageBeep: the system sound, whatever the type asks for; always succeeds.
BOOL MessageBeep(UINT type);

}  // namespace win

namespace ui {

enum class PromptKind { MessageBox, InputBox, Form };

// One question put to the user, as a handler sees it. Texts are Windows-1252. Every
// member has a default, so designated initializers name only the ones that matter.
struct Prompt {
    PromptKind kind = PromptKind::MessageBox;
    std::string title = {};
    std::string text = {};
    win::UINT type = 0;            // MessageBox buttons, icon and default button
    std::string defaultText = {};  // InputBox default
    std::string formName = {};     // Form: the form's defined name
    win::HWND owner = 0;           // MessageBox: the owner window, 0 for none
};

// A modal form shown through the seam: RunModal is the real modal loop of the form;
// a scripted handler works the form's controls instead and closes it.
class ModalForm {
public:
    virtual ~ModalForm() = default;
    virtual std::string FormName() const = 0;
    virtual std::string FormTitle() const = 0;
    // Runs the form's own modal loop and returns its result code.
    virtual int RunModal() = 0;
};

class Handler {
public:
    virtual ~Handler() = default;
    // Returns an ID of win::IDOK..IDNO.
    virtual int MessageBox(const Prompt& prompt) = 0;
    // The text entered, or nothing when cancelled.
    virtual std::optional<std::string> InputBox(const Prompt& prompt) = 0;
    virtual void Beep() = 0;
    virtual int ShowModal(ModalForm& form) = 0;
};

// The buttons of a message box of that type, in Windows order (left to right); empty
// for a button set that Windows does not know.
std::span<const int> MessageButtons(win::UINT type);

// The button a message box chooses when nobody answers: its default button
// (MB_DEFBUTTON1..3; a default beyond the last button is the first, as on Windows).
// 0 for an unknown button set.
int DefaultAnswer(win::UINT type);

// The answer Escape or the close box gives: IDCANCEL when the box has Cancel, IDOK for
// MB_OK, 0 when the box cannot be dismissed that way (MB_YESNO, MB_ABORTRETRYIGNORE).
int EscapeAnswer(win::UINT type);

// The button's English name ("OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"),
// empty for another ID.
std::string_view ButtonName(int id);

// The prompt that stands for a modal form in logs and records: its title and name.
Prompt FormPrompt(const ModalForm& form);

// The prompt on one line, for logs: kind, title, text and detail (the message box type
// in hex, the input box default, the form name) separated by tabs, with CR, LF and tab
// inside texts shown as \r, \n and \t.
std::string LogLine(const Prompt& prompt);

// The handler in force; the batch handler until another is installed. The reference
// stays valid while that handler is installed.
Handler& CurrentHandler();

// Installs a handler and returns the previous one (null for the built-in batch handler).
std::shared_ptr<Handler> SetHandler(std::shared_ptr<Handler> handler);

// Answers every prompt with its default button and logs its text to standard error;
// an input box keeps its default text, a form is not shown (result 0).
std::shared_ptr<Handler> MakeBatchHandler();

// Answers prompts in order from a script file (QM_UI_SCRIPT for a started program) and
// appends each prompt to "<script>.log". One answer per line: a button name (OK, Cancel,
// Abort, Retry, Ignore, Yes, No) or number for a message box, "text:<value>" or "cancel"
// for an input box, a number for a form (the form itself is not run); blank lines are
// skipped. Each prompt is logged as LogLine gives it. A prompt with no answer left, or
// whose answer does not fit it (another kind, a button the box does not have), is logged
// as "UNEXPECTED" followed by a tab and its line, and ends the program with exit code 3.
std::shared_ptr<Handler> MakeScriptFileHandler(const std::string& hostScriptPath);

// Installs the script-file handler when QM_UI_SCRIPT is set; true when it did.
bool InstallScriptFromEnvironment();

// A message box through the current handler (the Windows contract of MessageBox).
int ShowMessage(std::string_view text, std::string_view title, win::UINT type);

// VB InputBox: the text entered, or an empty text when cancelled (as VB returns it).
std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText);

// Shows a modal form through the current handler.
int ShowModal(ModalForm& form);

}  // namespace ui
