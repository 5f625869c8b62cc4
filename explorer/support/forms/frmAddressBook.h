#pragma once
// The address book on Qt: the find box over a list of ticked names and addresses, drawn
// from the headless model; typing narrows the list, OK hands back the ticked rows.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "explorer/support/AddressBookDialog.h"

namespace SupportForms {

class frmAddressBook : public QDialog, public Support::AddressBookForm {
public:
    frmAddressBook();
    int RunModal() override;

    QLabel* lblFind;
    QLineEdit* txtFind_;
    QListWidget* lstNames;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void ModelChanged() override;
    void Hide() override { hide(); }
    void reject() override { cmdCancel_Click(); }

private:
    bool drawing_ = false;
};

void RegisterAddressBookDialog();

}  // namespace SupportForms
