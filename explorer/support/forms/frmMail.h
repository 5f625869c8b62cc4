#pragma once
// The Send To dialog on Qt: the recipients frame, subject and message over the headless
// model; the options, the recipients box, the address book and the buttons handed to its
// logic.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "explorer/support/MailDialog.h"

namespace SupportForms {

class frmMail : public QDialog, public Support::MailForm {
public:
    frmMail();
    int RunModal() override;

    QGroupBox* Frame1;
    QRadioButton* optQM_;
    QRadioButton* optOther;
    QLineEdit* txtWhoTo_;
    QPushButton* cmdAdBook;
    QPushButton* cmdClear;
    QLabel* lblSub;
    QLineEdit* txtSub_;
    QLabel* lblMess;
    QPlainTextEdit* txtMess_;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

protected:
    void ModelChanged() override;
    void Hide() override { hide(); }
    void FocusRecipients() override;
    win::HWND Window() const override;
    void reject() override { cmdCancel_Click(); }

private:
    bool drawing_ = false;
};

}  // namespace SupportForms
