/*
 * Answers the program's prompts, dialogs and menus with Qt widgets and ties those widgets to
 * window handles. The QtUiHandler methods move to the GUI thread through OnGuiThread; for message
 * and input boxes a Build function then makes the dialog, Exec runs it and AnswerOf reads the
 * result. A window's handle is kept in the handle table and in a property of the widget.
 * PrepareQtApplication comes before the application object is made, InstallQtUi after it.
 */
#include "platform/qt/qt_ui.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/handles.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_form_steps.h"
#include "platform/qt/qt_help_browser.h"
#include "platform/qt/qt_run.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "platform/ui_menu.h"
#include "platform/ui_password.h"

namespace ui {

namespace {

// Button labels by ID, with the mnemonics Windows gives them.
constexpr const char* kButtonLabels[] = {"", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};

// Icons by the type's icon bits (MB_ICONHAND, QUESTION, EXCLAMATION, ASTERISK).
constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                        QMessageBox::Warning, QMessageBox::Information};

// Properties set on the widgets: the button's id and the box's type let AnswerOf work from the box
// alone, without its prompt.
constexpr char kIdProperty[] = "qmButtonId";
constexpr char kTypeProperty[] = "qmMessageType";
constexpr char kHwndProperty[] = "qmHwnd";
constexpr char kRegistrarName[] = "qmWindowRegistrar";

QMessageBox::Icon IconOf(win::UINT type) {
    // The icon bits are the second hexadecimal digit: 0x30 gives index 3, the warning icon. A
    // value past the table shows no icon.
    win::UINT index = (type & win::MB_ICONMASK) >> 4;
    return index < std::size(kIcons) ? kIcons[index] : QMessageBox::NoIcon;
}

// CR LF, and a CR alone, break the line in a Windows message box.
QString DisplayText(std::string_view text) {
    QString shown = toQt(text);
    // The pair has to go first: replacing the lone CR before it would turn each CR LF into two
    // line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// What a box closed without a button answers.
int Unanswered(win::UINT type) {
    // An escape answer of 0 means the box has none, and the default button's answer is given
    // instead.
    int escape = EscapeAnswer(type);
    return escape != 0 ? escape : DefaultAnswer(type);
}

// Gives each top-level window its handle when it is first shown.
class WindowRegistrar : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, so it sees the events of its objects. It returns false to let
    // the Show event go on to the widget, and showing a window again finds the handle it already
    // has.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) RegisterWindow(widget);
        }
        return false;
    }
};

// The Help button of a message box: after the box's own buttons but outside them, so that
// it runs the prompt's help and leaves the box open, as Windows' Help button does.
void AddHelpButton(QMessageBox& box, const std::function<void()>& help) {
    // This relies on how QMessageBox lays itself out; if the grid or the button row is not found,
    // the box simply has no Help button.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (grid == nullptr || buttons == nullptr) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rows, &columns);
    auto* button = new QPushButton(QStringLiteral("Help"), &box);
    button->setProperty(kIdProperty, win::IDHELP);
    button->setAutoDefault(false);
    // The button goes into the first column after the row's span: a row at column 0 spanning 2
    // columns puts it in column 2.
    grid->addWidget(button, row, column + columns);
    QObject::connect(button, &QPushButton::clicked, &box, [help] {
        if (help) help();
    });
}

}  // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const Prompt& prompt, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(toQt(prompt.title));
    // Otherwise Qt guesses the format, and a text that looks like HTML would be shown as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(DisplayText(prompt.text));
    box->setIcon(IconOf(prompt.type));
    box->setProperty(kTypeProperty, prompt.type);
    // One role for all buttons: every platform's button layout keeps them in the order
    // added, which is the Windows order; Escape is then only what is set here.
    for (int id : MessageButtons(prompt.type)) {
        // The id indexes the label table, so MessageButtons may only give ids from 1 to 7.
        QPushButton* button = box->addButton(QString::fromLatin1(kButtonLabels[id]), QMessageBox::ActionRole);
        button->setProperty(kIdProperty, id);
        if (id == DefaultAnswer(prompt.type)) box->setDefaultButton(button);
        if (id == EscapeAnswer(prompt.type)) box->setEscapeButton(button);
    }
    if ((prompt.type & win::MB_HELP) != 0) AddHelpButton(*box, prompt.help);
    return box;
}

int AnswerOf(const QMessageBox& box) {
    // The answer comes from the button's property, because what exec returns for buttons added
    // this way is not their Windows id.
    if (const QAbstractButton* button = box.clickedButton()) return button->property(kIdProperty).toInt();
    return Unanswered(box.property(kTypeProperty).toUInt());
}

std::unique_ptr<QInputDialog> BuildInputBox(const Prompt& prompt, QWidget* parent) {
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setWindowTitle(toQt(prompt.title));
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setLabelText(DisplayText(prompt.text));
    dialog->setTextValue(toQt(prompt.defaultText));
    if ((prompt.type & kMaskedInput) != 0) dialog->setTextEchoMode(QLineEdit::Password);
    return dialog;
}

std::optional<std::string> AnswerOf(const QInputDialog& dialog) {
    // A cancelled box gives no value, which differs from an empty text that was accepted.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return fromQt(dialog.textValue());
}

int QtUiHandler::MessageBox(const Prompt& prompt) {
    return OnGuiThread([&] {
        std::unique_ptr<QMessageBox> box = BuildMessageBox(prompt, WindowOf(prompt.owner));
        // When the owner window took the box with it, the box can no longer be read, so the answer
        // comes from the prompt's type.
        return Exec(box) ? AnswerOf(*box) : Unanswered(prompt.type);
    });
}

std::optional<std::string> QtUiHandler::InputBox(const Prompt& prompt) {
    return OnGuiThread([&] {
        std::unique_ptr<QInputDialog> dialog = BuildInputBox(prompt, QApplication::activeWindow());
        return Exec(dialog) ? AnswerOf(*dialog) : std::nullopt;
    });
}

void QtUiHandler::Beep() {
    OnGuiThread([] { QApplication::beep(); });
}

int QtUiHandler::ShowModal(ModalForm& form) {
    // The form's whole modal loop runs on the GUI thread, and a caller on another thread waits
    // until it ends.
    return OnGuiThread([&] { return form.RunModal(); });
}

std::optional<FileChoice> QtUiHandler::FileDialog(const FileRequest& request, bool save) {
    return OnGuiThread([&] { return RunFileDialog(request, save); });
}

std::optional<std::string> QtUiHandler::FolderDialog(const FolderRequest& request) {
    return OnGuiThread([&] { return RunFolderDialog(request); });
}

std::optional<FontChoice> QtUiHandler::FontDialog(const FontRequest& request) {
    return OnGuiThread([&] { return RunFontDialog(request); });
}

std::optional<ColorChoice> QtUiHandler::ColorDialog(const ColorRequest& request) {
    return OnGuiThread([&] { return RunColorDialog(request); });
}

std::optional<PrintSetup> QtUiHandler::PrintDialog(const PrintRequest& request,
                                                   const std::vector<std::string>& printers) {
    return OnGuiThread([&] { return RunPrintDialog(request, printers); });
}

std::unique_ptr<ProgressView> QtUiHandler::OpenProgress(const ProgressLayout& layout, const std::string& caption,
                                                        win::HWND owner) {
    return OnGuiThread([&] { return OpenQtProgress(layout, caption, WindowOf(owner)); });
}

void QtUiHandler::PumpEvents() {
    OnGuiThread([] { QCoreApplication::processEvents(); });
}

// One override cursor stands for the pointer; the default pointer has none.
void QtUiHandler::ShowPointer(Pointer pointer) {
    OnGuiThread([pointer] {
        while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
        if (pointer == Pointer::Wait) QApplication::setOverrideCursor(Qt::WaitCursor);
        if (pointer == Pointer::ArrowWait) QApplication::setOverrideCursor(Qt::BusyCursor);
    });
}

win::HWND RegisterWindow(QWidget* window) {
    if (window == nullptr) return 0;
    // Registering a window twice gives the same handle, so the registrar and a direct call can
    // both do it in either order.
    if (win::HWND known = HandleOf(window)) return known;
    win::HWND hwnd = win::AddHandle(win::HandleKind::Window, MakeQtWindow(window));
    window->setProperty(kHwndProperty, hwnd);
    // The handle is captured by value because the widget is already being destroyed when this
    // runs, and its property can no longer be asked.
    QObject::connect(window, &QObject::destroyed, [hwnd] { win::RemoveHandle(win::HandleKind::Window, hwnd); });
    return hwnd;
}

win::HWND HandleOf(const QWidget* window) {
    if (window == nullptr) return 0;
    win::HWND known = window->property(kHwndProperty).toUInt();
    // The table has to lead back to this same widget; a missing property reads as 0, and one whose
    // handle belongs elsewhere also gives 0.
    return WindowOf(known) == window ? known : 0;
}

QWidget* WindowOf(win::HWND hwnd) { return WidgetOf(hwnd); }

void FillMenu(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        // The separator is tested first, then the submenu. An item with a submenu passes on only
        // its caption; its command, check mark and grayed state are not used.
        if (item.separator) {
            menu.addSeparator();
        } else if (!item.submenu.empty()) {
            FillMenu(*menu.addMenu(toQt(item.caption)), item.submenu);
        } else {
            QAction* action = menu.addAction(toQt(item.caption));
            action->setData(item.command);
            // Only a checked item is made checkable, so the others show no empty box. This comes
            // before setChecked, which does nothing on an action that is not checkable.
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            action->setEnabled(!item.grayed);
        }
    }
}

int QtPopupMenu(const std::vector<MenuItem>& items, win::POINT screen) {
    QMenu menu;
    FillMenu(menu, items);
    const QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    // The action belongs to the menu and is read before the menu goes out of scope. A dismissed
    // menu gives 0, so an item whose command is 0 could not be told apart from it.
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

// Qt WebEngine needs shared OpenGL contexts, and Qt heeds this attribute only if it is set before
// the application object exists.
void PrepareQtApplication() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

void InstallQtUi() {
    QCoreApplication* app = QCoreApplication::instance();
    // The name marks the registrar on the application, so a second install adds no second filter.
    if (app->findChild<QObject*>(kRegistrarName, Qt::FindDirectChildrenOnly) == nullptr) {
        auto* registrar = new WindowRegistrar(app);
        registrar->setObjectName(kRegistrarName);
        app->installEventFilter(registrar);
    }
    InstallQtEventLoop();
    InstallQtClipboard();
    InstallFormSteps();
    InstallQtHelpBrowser();
    // When this answers true, the Qt prompt and menu handlers are not set here; the event loop,
    // clipboard, form steps and help browser are installed either way.
    if (!InstallScriptFromEnvironment()) {
        SetHandler(std::make_shared<QtUiHandler>());
        SetMenuHandler(&QtPopupMenu);
    }
}

}  // namespace ui
