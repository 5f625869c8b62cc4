/*
 * Shows the address book as a Qt dialog over the model it inherits. Typing and ticking are copied
 * from the widgets into the model, and ModelChanged draws the model back into the list. The flag
 * drawing_ separates the two directions, so that drawing is not taken for the user's input.
 */
#include "explorer/support/forms/frmAddressBook.h"

#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"

namespace SupportForms {

using FormNames::Named;

frmAddressBook::frmAddressBook() {
    setObjectName(QStringLiteral("frmAddressBook"));
    Twips::FixedDialog(this, ui::toQt(FormTitle()), 6480, 5400);
    lblFind = Named(new QLabel(QStringLiteral("&Find:"), this), "lblFind");
    Twips::Place(lblFind, 120, 150, 700, 285);
    txtFind_ = Named(new QLineEdit(this), "txtFind");
    // The buddy lets the label's Alt+F shortcut move the focus to the text field.
    lblFind->setBuddy(txtFind_);
    Twips::Place(txtFind_, 840, 120, 5520, 315);
    lstNames = Named(new QListWidget(this), "lstNames");
    Twips::Place(lstNames, 120, 540, 6240, 4140);
    cmdOK = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    Twips::Place(cmdOK, 3780, 4860, 1215, 375);
    Twips::Place(cmdCancel, 5145, 4860, 1215, 375);
    connect(txtFind_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The model's text is updated first, so that the change handler finds what was just typed.
        txtFind = ui::fromQt(text);
        txtFind_Change();
    });
    connect(lstNames, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Qt emits itemChanged for changes made by code too. Without this test, setFlags on a new,
        // still unticked row would overwrite the stored tick with false.
        if (drawing_) return;
        // The row number serves as the entry's index. This holds because rows are hidden rather
        // than removed when they are not to show.
        ticked[static_cast<std::size_t>(lstNames->row(item))] = item->checkState() == Qt::Checked;
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

int frmAddressBook::RunModal() {
    txtFind_->setFocus();
    return exec();
}

// The rows are made once for the entries; then only their ticks and whether they show change.
void frmAddressBook::ModelChanged() {
    drawing_ = true;
    // Only the number of rows is compared, so entries exchanged for equally many others would keep
    // the old row texts.
    if (lstNames->count() != static_cast<int>(entries.size())) {
        lstNames->clear();
        for (const win::vcard::Entry& entry : entries) {
            auto* item = new QListWidgetItem(ui::toQt(Support::AddressBookRow(entry)), lstNames);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        }
    }
    for (int i = 0; i < lstNames->count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Both ticked and shown need an element for each row, as neither index is checked.
        lstNames->item(i)->setCheckState(ticked[at] ? Qt::Checked : Qt::Unchecked);
        lstNames->item(i)->setHidden(!shown[at]);
    }
    drawing_ = false;
}

void RegisterAddressBookDialog() {
    Support::RegisterAddressBookForm([] { return std::make_unique<frmAddressBook>(); });
}

}  // namespace SupportForms
