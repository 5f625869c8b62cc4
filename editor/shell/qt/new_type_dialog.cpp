/*
 * Fills the list with the names in the order given, so that the row number is the index into the
 * caller's vector.
 */
#include "editor/shell/qt/new_type_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace editor::shell {

CNewTypeDlg::CNewTypeDlg(const std::vector<std::string>& names, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("newTypeDialog"));
    setWindowTitle(QStringLiteral("New"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("types"));
    for (const std::string& name : names) list_->addItem(ui::toQt(name));
    // With no names there is no row 0 to select, and Chosen gives -1.
    list_->setCurrentRow(0);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// Cancel leaves the row selected, so the dialog's result has to be checked first.
int CNewTypeDlg::Chosen() const { return list_->currentRow(); }

}  // namespace editor::shell
