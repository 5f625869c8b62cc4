#pragma once
// The warning before a text is replaced with nothing: go ahead or go back, and never show
// it again. The answer goes into the search dialog's mbUserWantsToGoAhead.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/common/forms/BlinkingReminder.h"
#include "platform/ui.h"

class frmSearchReplaceWarning : public QDialog, public ui::ModalForm {
public:
    // "1" once the user asked not to be warned again.
    static constexpr Tools::SettingDescriptor kNoMoreWarnings{"Settings", "Display Warning Message", "0",
                                                              Tools::SettingKind::OneZero};

    // goAhead is the search dialog's answer, set to false before the warning shows.
    explicit frmSearchReplaceWarning(bool& goAhead);

    QLabel* Label1;
    QLabel* lblWarning;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QCheckBox* chkAgain;
    QStatusBar* sb1;
    QTimer* Timer1;

    std::string FormName() const override { return "frmSearchReplaceWarning"; }
    std::string FormTitle() const override;
    int RunModal() override;

    void Form_Load();
    void Form_Activate();
    void chkAgain_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    bool& goAhead_;
    BlinkingReminder reminder_;
};
