/*
 * Shows the Go To Page and Specifier Notes dialogs as modal Qt windows over the active one. A form
 * object supplies the title and the text to show; the runner builds the widgets, waits in exec and
 * returns a win:: result code, handing the typed page text back to the form when the dialog is
 * accepted. RegisterViewDialogs must run first, since it installs the two runners.
 */
#include "editor/view/qt/view_dialogs_qt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/view/qt/rid_check_dialog.h"
#include "editor/view/view_dialogs.h"
#include "platform/qt/qt_text.h"

namespace editor::view {

namespace {

// The page edit box with its spin control: Up and Down step the number within the range.
class PageEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int step = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
        if (step == 0) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // Text that is empty or not a number reads as 0, so Up from it gives 1 and Down -1 before
        // the clamp brings the result into the range.
        const int page = std::clamp(text().toInt() + step, CGoTo::kSpinLow, CGoTo::kSpinHigh);
        setText(QString::number(page));
        // With the number selected, the next typed digit replaces it instead of being appended.
        selectAll();
    }
};

int RunGoTo(CGoTo& form) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(ui::toQt(form.FormTitle()));
    auto* edit = new PageEdit(&dialog);
    edit->setObjectName("c73");
    edit->setMaxLength(CGoTo::kEditLimit);
    edit->setText(ui::toQt(form.OnInitDialog()));
    edit->selectAll();
    auto* label = new QLabel("&Page Number:", &dialog);
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("c1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("c2");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addWidget(buttons);
    edit->setFocus();
    // Cancel and Escape leave the form without a call to OnOK; on acceptance it gets the text as
    // typed, unparsed.
    if (dialog.exec() != QDialog::Accepted) return win::IDCANCEL;
    form.OnOK(ui::fromQt(edit->text()));
    return win::IDOK;
}

int RunClipView(CClipView& form) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(ui::toQt(form.FormTitle()));
    auto* list = new QListWidget(&dialog);
    list->setObjectName("c4001");
    for (const std::string& line : form.Lines()) list->addItem(ui::toQt(line));
    auto* close = new QPushButton("Close", &dialog);
    close->setObjectName("c1");
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(close, 0, Qt::AlignRight);
    dialog.resize(list->fontMetrics().averageCharWidth() * static_cast<int>(CClipView::kLineWidth + 6), 300);
    // The result is ignored, so closing by Escape also returns IDOK.
    dialog.exec();
    return win::IDOK;
}

}  // namespace

void RegisterViewDialogs() {
    // The static's initializer runs on the first call, and the comma expression yields the true it
    // stores. RegisterRidCheck stands outside it and is called each time.
    static const bool registered = (SetViewDialogRunners(RunGoTo, RunClipView), true);
    (void)registered;
    RegisterRidCheck();
}

}  // namespace editor::view
