#pragma once
// "OK" or "OK to All" for one of a series of submittal format conflicts.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "explorer/base/CommonForms.h"

class frmOkAll : public QDialog, public CommonForms::OkAllForm {
public:
    frmOkAll();

    QLabel* lblMessage;
    QPushButton* btnOk;
    QPushButton* btnOkAll;

    void SetMessage(const std::string& text) override;
    std::string FormName() const override { return "frmOkAll"; }
    std::string FormTitle() const override;
    int RunModal() override;

    void Form_Load();
    void btnOK_Click();
    void btnOkAll_Click();
};
