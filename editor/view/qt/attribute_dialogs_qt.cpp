/*
 * Builds two modal forms and hands the view factories for them. Each window is one object that is
 * both the QDialog and the headless dialog behind it, so its handlers call the headless methods
 * directly. The shared value is the inherited `text`: it fills the edit box at construction and is
 * copied back from the box before OnOK or OnBrowse runs, so those methods work on what the user
 * typed. RegisterAttributeDialogs installs both factories, and the help callback travels through
 * them to the Help buttons.
 */
#include "editor/view/qt/attribute_dialogs_qt.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <utility>

#include "editor/view/attribute_dialogs.h"
#include "editor/view/qt/dialog_controls.h"
#include "platform/qt/qt_text.h"

namespace editor::view {

namespace {

// The edit box of a dialog, its text selected and focused; OK takes its text first.
QLineEdit* EditBox(QDialog* dialog, int id, const std::string& text, std::size_t maximum) {
    auto* edit = Named(new QLineEdit(ui::toQt(text), dialog), id);
    // Text longer than the maximum is cut here, and QLineEdit drops the selection when it cuts, so
    // selectAll has to come after this call.
    edit->setMaxLength(static_cast<int>(maximum));
    edit->selectAll();
    edit->setFocus();
    return edit;
}

QPushButton* HelpButton(QDialog* dialog, int id, int command, const std::function<void(int)>& help) {
    auto* button = Named(new QPushButton(QStringLiteral("&Help"), dialog), id);
    // The callback is captured by copy because the click comes long after the `help` reference has
    // gone; an empty std::function would throw when called, hence the test.
    QObject::connect(button, &QPushButton::clicked, dialog, [help, command] {
        if (help) help(command);
    });
    return button;
}

class CIndentDlgWindow : public QDialog, public CIndentDlg {
public:
    // The headless base is complete before the body runs, so FormTitle, Prompt and `text` can be
    // used to build the controls.
    CIndentDlgWindow(CQMEditorDoc& doc, StackEntry* target, std::string attribute, std::string label, double toggle,
                     const std::function<void(int)>& help)
        : QDialog(QApplication::activeWindow()),
          CIndentDlg(doc, target, std::move(attribute), std::move(label), toggle) {
        setObjectName(QStringLiteral("CIndentDlg"));
        setWindowTitle(ui::toQt(FormTitle()));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Named(new QLabel(ui::toQt(Prompt()), this), kPrompt));
        edit_ = EditBox(this, kEdit, text, kTextMax);
        layout->addWidget(edit_);
        auto* buttons = new QHBoxLayout;
        QPushButton* ok = OkButton(this, "OK");
        connect(ok, &QPushButton::clicked, this, [this] {
            text = ui::fromQt(edit_->text());
            // A refused value keeps the form open with its text selected again, so typing replaces
            // it.
            if (OnOK()) {
                accept();
                return;
            }
            edit_->selectAll();
            edit_->setFocus();
        });
        buttons->addWidget(ok);
        buttons->addWidget(CancelButton(this));
        buttons->addWidget(HelpButton(this, kHelp, HelpCommand(), help));
        layout->addLayout(buttons);
    }
    // Only the OK handler calls accept(), so leaving by Esc or by closing the window gives
    // IDCANCEL.
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }

private:
    QLineEdit* edit_ = nullptr;
};

class CURLDlgWindow : public QDialog, public CURLDlg {
public:
    CURLDlgWindow(CQMEditorDoc& doc, StackEntry& url, int from, ViewHost* host, const std::function<void(int)>& help)
        : QDialog(QApplication::activeWindow()), CURLDlg(doc, url, from, host) {
        setObjectName(QStringLiteral("CURLDlg"));
        setWindowTitle(QStringLiteral("Specify Hyperlink"));
        auto* layout = new QGridLayout(this);
        auto* noteLabel = Named(new QLabel(ui::toQt(note), this), kNote);
        noteLabel->setWordWrap(true);
        layout->addWidget(noteLabel, 0, 0, 1, 2);
        edit_ = EditBox(this, kEdit, text, kTextMax);
        layout->addWidget(edit_, 1, 0);
        auto* browse = Named(new QPushButton(QStringLiteral("&Browse"), this), kBrowse);
        connect(browse, &QPushButton::clicked, this, [this] {
            // Browsing syncs both ways: the typed text goes in first, and whatever OnBrowse leaves
            // in `text` is then shown in the box. If it changes nothing, the user sees the same
            // text again.
            text = ui::fromQt(edit_->text());
            OnBrowse();
            edit_->setText(ui::toQt(text));
        });
        layout->addWidget(browse, 1, 1);
        auto* buttons = new QHBoxLayout;
        QPushButton* ok = OkButton(this, "&OK");
        connect(ok, &QPushButton::clicked, this, [this] {
            text = ui::fromQt(edit_->text());
            if (OnOK()) {
                accept();
                return;
            }
            edit_->selectAll();
            edit_->setFocus();
        });
        buttons->addWidget(ok);
        buttons->addWidget(CancelButton(this, "&Cancel"));
        buttons->addWidget(HelpButton(this, kHelp, kHelpCommand, help));
        layout->addLayout(buttons, 2, 0, 1, 2);
    }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }

private:
    QLineEdit* edit_ = nullptr;
};

}  // namespace

// Each factory holds its own copy of `help`, so it stays usable after this function returns. Every
// call builds a new window, which the caller owns.
void RegisterAttributeDialogs(std::function<void(int)> help) {
    AttributeDialogMakers makers;
    makers.indent = [help](CQMEditorDoc& doc, StackEntry* target, std::string attribute, std::string label,
                           double toggle) {
        return std::make_unique<CIndentDlgWindow>(doc, target, std::move(attribute), std::move(label), toggle, help);
    };
    makers.url = [help](CQMEditorDoc& doc, StackEntry& url, int from, ViewHost* host) {
        return std::make_unique<CURLDlgWindow>(doc, url, from, host, help);
    };
    SetAttributeDialogMakers(std::move(makers));
}

}  // namespace editor::view
