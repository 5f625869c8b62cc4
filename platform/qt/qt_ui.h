#pragma once
// The Qt handler of the UI seam, and the window handles of Qt windows. Programs call
// InstallQtUi once their QApplication exists.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui.h"
#include "platform/ui_menu.h"

class QInputDialog;
class QMenu;
class QMessageBox;
class QWidget;

namespace ui {

// Message boxes, input boxes, modal forms and the common dialogs on screen, each in its
// own modal loop; progress windows modeless. A prompt raised on another thread is carried
// to the GUI thread, which the asking thread waits for.
class QtUiHandler : public Handler {
public:
    int MessageBox(const Prompt& prompt) override;
    std::optional<std::string> InputBox(const Prompt& prompt) override;
    void Beep() override;
    int ShowModal(ModalForm& form) override;
    std::optional<FileChoice> FileDialog(const FileRequest& request, bool save) override;
    std::optional<std::string> FolderDialog(const FolderRequest& request) override;
    std::optional<FontChoice> FontDialog(const FontRequest& request) override;
    std::optional<ColorChoice> ColorDialog(const ColorRequest& request) override;
    std::optional<PrintSetup> PrintDialog(const PrintRequest& request,
                                          const std::vector<std::string>& printers) override;
    // The window is a top-level dialog named "qmProgress" over the owner's window, its
    // fields labels named "field<id>", its Cancel button named "cancel".
    std::unique_ptr<ProgressView> OpenProgress(const ProgressLayout& layout, const std::string& caption,
                                               win::HWND owner) override;
    void PumpEvents() override;
    void ShowPointer(Pointer pointer) override;
};

// The box a MessageBox prompt shows, built but not shown: title, text, the icon of the
// type, its buttons in Windows order, its default button and its Escape button.
std::unique_ptr<QMessageBox> BuildMessageBox(const Prompt& prompt, QWidget* parent = nullptr);

// The ID of the button that closed a box of BuildMessageBox; a box closed without a
// button gives its Escape answer, else its default.
int AnswerOf(const QMessageBox& box);

// The dialog of an InputBox prompt (prompt text, text field holding the default,
// OK and Cancel), built but not shown.
std::unique_ptr<QInputDialog> BuildInputBox(const Prompt& prompt, QWidget* parent = nullptr);

// The text of an accepted input dialog, nothing when it was cancelled.
std::optional<std::string> AnswerOf(const QInputDialog& dialog);

// A pop-up menu's items added to the menu: separators, submenus, and actions carrying
// their command as data, checkable when checked.
void FillMenu(QMenu& menu, const std::vector<MenuItem>& items);

// The menu handler InstallQtUi installs: a QMenu at the point, run until an item is
// chosen (its command) or it is dismissed (0).
int QtPopupMenu(const std::vector<MenuItem>& items, win::POINT screen);

// The window's handle in the platform's handle table, registered on first call; the
// handle is closed when the window is destroyed.
win::HWND RegisterWindow(QWidget* window);

// The window's handle, 0 while it has none (it gets one when it is first shown, once
// InstallQtUi ran, or by RegisterWindow).
win::HWND HandleOf(const QWidget* window);

// The window behind a handle, or null for a handle that names no live window.
QWidget* WindowOf(win::HWND hwnd);

// Before the program's QApplication is made: the help window's web engine shares the
// application's OpenGL contexts, which Qt asks to be set before any application exists.
void PrepareQtApplication();

// Installs the Qt event loop, the system clipboard and the Qt handler (or the script-file
// handler when QM_UI_SCRIPT is set), and
// registers every top-level window when it is first shown. Needs the QApplication.
void InstallQtUi();

}  // namespace ui
