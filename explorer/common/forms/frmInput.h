#pragma once
// The search and replace dialog: the prompt, the Find and Replace With fields with their
// tag checks, three options kept in the settings store, Find, Replace (with its rules and
// the empty-replacement warning), Cancel, Help, Backup, the blinking backup reminder, and
// the list of tags.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "explorer/base/CommonForms.h"
#include "explorer/common/forms/BlinkingReminder.h"

class frmInput : public QDialog, public CommonForms::InputForm {
public:
    frmInput();
    ~frmInput() override;

    QLabel* lblPrmpt;
    QLabel* lblSearch;
    QPlainTextEdit* txtInp;
    QLabel* lblReplace;
    QPlainTextEdit* txtReplace;
    QCheckBox* chkCase;
    QCheckBox* chkWholeWord;
    QCheckBox* chkMarkRevisions;
    QPushButton* btnFind;
    QPushButton* btnReplace;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QPushButton* cmdBackup;
    QComboBox* coTags;
    QStatusBar* sb1;
    QTimer* Timer1;
    // The answer of the empty-replacement warning.
    bool mbUserWantsToGoAhead = false;

    void SetPrompt(const std::string& text) override;
    void SetCaption(const std::string& text) override;
    void SetSearchText(const std::string& text) override;
    void ClearTags() override;
    void AddTag(const std::string& tag) override;
    std::string SearchText() const override;
    std::string ReplaceText() const override;
    int CaseValue() const override;
    int WholeWordValue() const override;
    int MarkRevisionsValue() const override;

    std::string FormName() const override { return "frmInput"; }
    std::string FormTitle() const override;
    int RunModal() override;

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void btnFind_Click();
    void btnReplace_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void cmdBackup_Click();
    void txtInp_Change();
    void txtReplace_Change();
    void txtReplace_KeyUp();
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the replacement may go ahead as far as the empty-replacement warning goes.
    bool EmptyReplacementAccepted();

    BlinkingReminder reminder_;
};
