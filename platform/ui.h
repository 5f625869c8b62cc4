#pragma once
// The user-interface seam. Message boxes, input boxes, beeps, modal forms, the common
// dialogs, progress windows, event pumping and the mouse pointer go through one handler:
// the programs install the Qt handler at start (platform/qt), tests a scripted one
// (testkit), a batch run the batch handler that answers with the default button and logs
// the text. A prompt may be raised on any thread. Nothing here depends on Qt.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/ui_dialogs.h"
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
// A Help button after the others: it runs the prompt's help and the box stays open.
constexpr UINT MB_HELP = 0x4000;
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
// The Help button's ID; it never closes a box, so MessageBox never returns it.
constexpr int IDHELP = 9;

// MessageBox: shows the text with the caption ("Error" when null, as Windows does) and
// the buttons and icon of `type` over the owner window; returns the ID of the button
// chosen, or 0 with ERROR_INVALID_MSGBOX_STYLE for a button set it does not know.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

// MessageBeep: the system sound, whatever the type asks for; always succeeds.
BOOL MessageBeep(UINT type);

}  // namespace win

namespace ui {

enum class PromptKind { MessageBox, InputBox, Form, OpenFile, SaveFile, Folder, Font, Color, PrintSetup, Progress };

// One question put to the user, as a handler sees it. Texts are Windows-1252. Every
// member has a default, so designated initializers name only the ones that matter.
struct Prompt {
    PromptKind kind = PromptKind::MessageBox;
    std::string title = {};
    std::string text = {};            // dialogs: the filter, the font face, the colour, the printer
    win::UINT type = 0;               // MessageBox buttons, icon and default button; dialog flags
    std::string defaultText = {};     // InputBox default; dialogs: the path or value they start with
    std::string formName = {};        // Form: the form's defined name
    win::HWND owner = 0;              // MessageBox: the owner window, 0 for none
    std::function<void()> help = {};  // MessageBox with MB_HELP: what its Help button opens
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

// The mouse pointer the whole program shows.
enum class Pointer { Default, Wait, ArrowWait };

// A progress window as a handler shows it; destroying it closes the window and enables
// its owner again.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void SetField(int id, const std::string& text) = 0;
    // Dispatches the pending events of the program, the window's among them; true once
    // Cancel was pressed.
    virtual bool Pump() = 0;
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
    // The common dialogs: the choice, or nothing when cancelled. The seam checks a file
    // choice against the request's flags afterwards.
    virtual std::optional<FileChoice> FileDialog(const FileRequest& request, bool save) = 0;
    virtual std::optional<std::string> FolderDialog(const FolderRequest& request) = 0;
    virtual std::optional<FontChoice> FontDialog(const FontRequest& request) = 0;
    virtual std::optional<ColorChoice> ColorDialog(const ColorRequest& request) = 0;
    // `printers`: the device names of WIN.INI's [devices], in their order.
    virtual std::optional<PrintSetup> PrintDialog(const PrintRequest& request,
                                                  const std::vector<std::string>& printers) = 0;
    // Shows a progress window titled `caption` over `owner`, which it disables meanwhile.
    virtual std::unique_ptr<ProgressView> OpenProgress(const ProgressLayout& layout, const std::string& caption,
                                                       win::HWND owner) = 0;
    // VB DoEvents: dispatches the pending events.
    virtual void PumpEvents() = 0;
    virtual void ShowPointer(Pointer pointer) = 0;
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

// The button's English name ("OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No",
// "Help"), empty for another ID.
std::string_view ButtonName(int id);

// The prompt that stands for a modal form in logs and records: its title and name.
Prompt FormPrompt(const ModalForm& form);

// The prompts that stand for the dialogs in logs and records: the title shown ("Open",
// "Save As", "Browse for Folder", "Font", "Color", "Print Setup" or "Print" when the
// request has none), the flags as type, and in text and defaultText: the filter and the
// starting path; the face and the font as FontText gives it; the colour as "0xBBGGRR";
// the printer; for a progress window its caption.
Prompt FilePrompt(const FileRequest& request, bool save);
Prompt FolderPrompt(const FolderRequest& request);
Prompt FontPrompt(const FontRequest& request);
Prompt ColorPrompt(const ColorRequest& request);
Prompt PrintPrompt(const PrintRequest& request);
Prompt ProgressPrompt(const std::string& caption);

// A font as one text: face, tenths of a point, weight, italic, underline, strike-out (0 or
// 1) and colour, separated by commas ("Arial,120,700,0,1,0,0xFF"); and back, where fields
// left out keep the values of `base`. Nothing for a text that does not read so.
std::string FontText(const FontChoice& font);
std::optional<FontChoice> ParseFontText(std::string_view text, const FontChoice& base);

// A print set-up as "key=value" items separated by commas (printer, copies, collate,
// selection, pages "from-to", orientation, paper), and back, where items left out keep
// the values of `base`. Nothing for an unknown key or a value that does not read.
std::string PrintSetupText(const PrintSetup& setup);
std::optional<PrintSetup> ParsePrintSetupText(std::string_view text, const PrintSetup& base);

// The prompt on one line, for logs: kind, title, text and detail (the message box type
// in hex, the input box default, the form name) separated by tabs, with CR, LF and tab
// inside texts shown as \r, \n and \t.
std::string LogLine(const Prompt& prompt);

// CR, LF and tab as \r, \n and \t, so that a text stays on its log line.
std::string Escaped(std::string_view text);

// The handler in force; the batch handler until another is installed. The reference
// stays valid while that handler is installed.
Handler& CurrentHandler();

// The handler in force, shared, so that it outlives a prompt during which it is replaced.
std::shared_ptr<Handler> HandlerInForce();

// Installs a handler and returns the previous one (null for the built-in batch handler).
std::shared_ptr<Handler> SetHandler(std::shared_ptr<Handler> handler);

// Answers every prompt with its default button and logs its text to standard error;
// an input box keeps its default text, a form is not shown (result 0).
std::shared_ptr<Handler> MakeBatchHandler();

// Answers prompts in order from a script file (QM_UI_SCRIPT for a started program) and
// appends each prompt to "<script>.log". One answer per line; blank lines are skipped:
//   message box      a button name (OK, Cancel, Abort, Retry, Ignore, Yes, No) or number
//   input box        "text:<value>" or "cancel"
//   form             a number, its result (the form itself is not run)
//   open, save       "file:<path>", several paths separated by "|", or "cancel"
//   folder           "folder:<path>" or "cancel"
//   font             "font:<font>" in the form of FontText, or "cancel"
//   colour           "color:<0xBBGGRR>" (the custom colours stay as given), or "cancel"
//   print set-up     "print:<set-up>" in the form of PrintSetupText, or "cancel"
//   progress window  "progress" (never cancelled) or "progress:cancel:<N>" (Cancel is
//                    pressed at the Nth field change)
// A box with MB_HELP also takes "Help": its help runs, the box is logged and stays, and
// the next line answers it. Each prompt is logged as LogLine gives it; a progress window logs each field change as
// "Field", its id and its text, and the press of Cancel as "Cancel", tab-separated. A
// prompt with no answer left, or whose answer does not fit it (another kind, a button the
// box does not have, a value that does not read), is logged as "UNEXPECTED" followed by a
// tab and its line, and ends the program with exit code 3. Events are not pumped and the
// pointer is not shown.
std::shared_ptr<Handler> MakeScriptFileHandler(const std::string& hostScriptPath);

// Installs the script-file handler when QM_UI_SCRIPT is set; true when it did.
bool InstallScriptFromEnvironment();

// Form steps of a script file. A line "form <FormName>: <step>; <step> ..." answers the
// next form of that name by showing it and working its controls (through the runner that
// the window layer installs); the form's result is what its own modal loop returns. A line
// "main: <steps>" is taken by the program for its main window (TakeMainSteps). `fail`
// logs the step that could not be done as UNEXPECTED and ends the program with code 3.
using FormStepRunner =
    std::function<int(ModalForm& form, const std::string& steps, const std::function<void(const std::string&)>& fail)>;
void SetFormStepRunner(FormStepRunner runner);
// The steps of a "main:" line when it is the next unread line of the script in force
// (logged as "Main", a tab and the steps); nothing otherwise.
std::optional<std::string> TakeMainSteps();
// Ends the program as an unexpected prompt does, logging "UNEXPECTED", a tab and the text.
[[noreturn]] void ScriptFailure(const std::string& text);

// A message box through the current handler (the Windows contract of MessageBox); with
// MB_HELP its Help button runs `help` (the topic the caller names) and the box stays.
int ShowMessage(std::string_view text, std::string_view title, win::UINT type, std::function<void()> help = {});

// VB InputBox: the text entered, or an empty text when cancelled (as VB returns it).
std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText);

// Shows a modal form through the current handler.
int ShowModal(ModalForm& form);

// GetOpenFileName and GetSaveFileName: the file chosen, nothing when cancelled. A choice
// that breaks OFN_FILEMUSTEXIST or OFN_PATHMUSTEXIST is refused with the Windows warning
// and the dialog asked again; with OFN_OVERWRITEPROMPT an existing file is replaced only
// after Yes to "<path> already exists.\nDo you want to replace it?". Without
// OFN_NOCHANGEDIR the current folder becomes the chosen file's folder.
std::optional<FileChoice> AskOpenFile(const FileRequest& request);
std::optional<FileChoice> AskSaveFile(const FileRequest& request);

// Where a document printed on the built-in PDF printer goes, as that printer asks on
// Windows: the save dialog over the owner proposes <stem>.pdf in the printed file's folder
// (asking before a replace); with no live owner window the PDF goes beside the file;
// nothing after Cancel.
std::optional<std::string> AskPdfOutput(win::HWND owner, const std::string& printedFile);

// SHBrowseForFolder: the folder chosen as a Windows path, nothing when cancelled.
std::optional<std::string> AskFolder(const FolderRequest& request);

// ChooseFont: the font chosen, nothing when cancelled; without CF_EFFECTS underline,
// strike-out and colour stay as the request gave them.
std::optional<FontChoice> AskFont(const FontRequest& request);

// ChooseColor: the colour chosen and the 16 custom colours as the dialog left them;
// nothing when cancelled.
std::optional<ColorChoice> AskColor(const ColorRequest& request);

// PrintDlg: the set-up chosen among WIN.INI's printers, nothing when cancelled or when
// no printer is installed. PD_NOSELECTION and PD_NOPAGENUMS keep their choice off.
std::optional<PrintSetup> AskPrintSetup(const PrintRequest& request);

// VB DoEvents through the current handler.
void PumpEvents();

// Shows the pointer through the current handler; CurrentPointer is the last one set.
void SetPointer(Pointer pointer);
Pointer CurrentPointer();

// Shows the wait pointer while it lives, then the pointer shown before.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Pointer previous_;
};

// A library's modeless progress window with Cancel, made from the library's own dialog
// description; one window at a time, with its own Cancel flag.
class ProgressDialog {
public:
    explicit ProgressDialog(ProgressLayout layout);
    ~ProgressDialog();
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;

    // OpenProgressDialog: shows the window over `owner` (disabled while it shows) titled
    // `caption`, or the layout's own caption when null, and clears the Cancel flag; a
    // window still open is closed first.
    void Open(win::HWND owner, const char* caption);
    // SetProgressText: the field's text; the Cancel button's id sets the Cancel flag
    // instead. Nothing happens while no window is open.
    void SetText(int id, std::string_view text);
    // CheckCancel and the abort procedure: unless Cancel is already set, dispatches the
    // pending events (through the window while one is open); then the Cancel flag.
    bool CheckCancel();
    // CloseProgressDialog: enables the owner again and destroys the window; false when
    // no window was open.
    bool Close();
    bool IsOpen() const { return view_ != nullptr; }

private:
    ProgressLayout layout_;
    std::unique_ptr<ProgressView> view_;
    bool cancelled_ = false;
};

}  // namespace ui
