#pragma once
// The reusable warning or question box: caption, message, sub-title, one icon, OK (Yes),
// No and Cancel, and a "do not show again" check box tied to a settings key.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "explorer/base/CommonForms.h"
#include "explorer/common/WarningLayout.h"

class frmWarning : public QDialog, public CommonForms::WarningForm {
public:
    frmWarning();

    QLabel* lblSubTitle;
    QLabel* Message;
    QCheckBox* chkDontShowAgain;
    QPushButton* btnOK;
    QPushButton* btnNo;
    QPushButton* btnCancel;
    QLabel* imgQuest;
    QLabel* imgCrit;
    QLabel* imgExclam;
    QLabel* imgInfo;

    void SetCaption(const std::string& caption) override;
    void SetMessage(const std::string& text) override;
    void SetSubTitle(const std::string& text) override;
    void SetSubTitleVisible(bool visible) override;
    void SetCheckCaption(const std::string& text) override;
    void SetCheckVisible(bool visible) override;
    void ShowIcon(CommonForms::WarningIcon icon) override;
    void SetNoVisible(bool visible) override;
    void SetCancelVisible(bool visible) override;

    std::string FormName() const override { return "frmWarning"; }
    std::string FormTitle() const override;
    int RunModal() override;

    void Form_Activate() override;
    void btnOK_Click();
    void btnNo_Click();
    void btnCancel_Click();

protected:
    // Escape is the Cancel button while it shows; the close box answers nothing.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Place(const WarningLayout::Layout& layout);
    QLabel* NewIcon(QStyle::StandardPixmap pixmap);
    // The message's auto-sized height in twips: whole design lines of 210.
    int MessageHeight() const;
};
