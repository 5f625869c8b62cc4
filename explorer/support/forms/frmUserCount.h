#pragma once
// The user count dialog on Qt: the two texts, the hidden access-code box, the two options and
// the prior-count box over the headless answer; Enter in a box or option is OK.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "explorer/support/UserCountDialog.h"

namespace SupportForms {

class frmUserCount : public QDialog, public Support::UserCountForm {
public:
    frmUserCount();
    int RunModal() override;

    QLabel* Label1;
    QLabel* Label2_;
    QLineEdit* txtInput;
    QRadioButton* optGov;
    QRadioButton* optCom;
    QCheckBox* chkPrior;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* Command1;

protected:
    void Unload() override { hide(); }
    void showEvent(QShowEvent* event) override;
    void reject() override { CancelButton_Click(); }

private:
    void TakeAnswer();
};

// Registers the Qt form as the maker of frmUserCount.
void RegisterUserCountDialog();

}  // namespace SupportForms
