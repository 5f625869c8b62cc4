/*
 * Puts a window over a CCnvtEdit, which holds the state: the radio buttons and the list write each
 * change into it, and UpdateControls reads back whether the kind list may be used.
 * InstallConvertDialog registers a runner that builds such a window for a request, runs it modally
 * and answers IDOK or IDCANCEL.
 */
#include "editor/shell/qt/convert_dialog_qt.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace editor::shell {

ConvertDialogWindow::ConvertDialogWindow(editor::CCnvtEdit& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("convertDialog"));
    setWindowTitle(ui::toQt(dialog.FormTitle()));
    auto* layout = new QVBoxLayout(this);
    auto* file = new QGroupBox(QStringLiteral("File:"), this);
    auto* fileLayout = new QVBoxLayout(file);
    auto* name = new QLabel(ui::toQt(dialog.FileName()), file);
    name->setObjectName(QStringLiteral("c4020"));
    fileLayout->addWidget(name);
    layout->addWidget(file);
    open_ = new QRadioButton(ui::toQt(dialog.OpenText()), this);
    open_->setObjectName(QStringLiteral("c4027"));
    convert_ = new QRadioButton(QStringLiteral("Convert this file to Quillmark format"), this);
    convert_->setObjectName(QStringLiteral("c4028"));
    kinds_ = new QListWidget(this);
    kinds_->setObjectName(QStringLiteral("c4002"));
    for (const char* kind : editor::CCnvtEdit::kKindNames) kinds_->addItem(QString::fromLatin1(kind));
    // Kinds count from 1 and rows from 0: kind 3 selects row 2, and kind 0 would give -1, no row.
    kinds_->setCurrentRow(dialog.Kind() - 1);
    (dialog.ConvertChosen() ? convert_ : open_)->setChecked(true);
    layout->addWidget(open_);
    layout->addWidget(convert_);
    layout->addWidget(kinds_);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ConvertDialogWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { emit helpRequested(editor::CCnvtEdit::kHelpContext); });
    // Connected after the first row and choice are set, so filling the window does not report a
    // selection to the dialog. The UpdateControls call at the end then brings both sides in line.
    connect(open_, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(convert_, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(kinds_, &QListWidget::currentRowChanged, this, [this](int row) { dialog_.OnSelectKind(row); });
    UpdateControls();
}

// The choice is written first because KindListEnabled is asked of the dialog afterwards. A switch
// toggles both buttons and so runs this twice, with the same result.
void ConvertDialogWindow::UpdateControls() {
    dialog_.SetConvertChoice(convert_->isChecked());
    kinds_->setEnabled(dialog_.KindListEnabled());
}

// OnOK runs while the window is still open; the base accept then ends exec with Accepted.
void ConvertDialogWindow::accept() {
    dialog_.OnOK();
    QDialog::accept();
}

void InstallConvertDialog(QWidget* parent, std::function<void(int)> help) {
    // Becomes null if the parent is destroyed before a request comes; the window then opens
    // without a parent.
    QPointer<QWidget> owner(parent);
    editor::SetConvertDialogRunner([owner, help = std::move(help)](editor::CCnvtEdit& dialog) {
        ConvertDialogWindow window(dialog, owner.data());
        // An empty function is left unconnected, since calling one throws.
        if (help) QObject::connect(&window, &ConvertDialogWindow::helpRequested, &window, help);
        return window.exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL;
    });
}

}  // namespace editor::shell
