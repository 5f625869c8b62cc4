#pragma once
// The search and replace dialog, as far as the text prompt uses it: the prompt, the Find
// and Replace With fields, three options kept in the settings store, Find, Replace,
// Cancel and Help, and the list of tags.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "explorer/common/CommonForms.h"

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
    QComboBox* coTags;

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
    void Form_Unload();
    void btnFind_Click();
    void btnReplace_Click();
    void btnCancel_Click();
    void btnHelp_Click();
};
