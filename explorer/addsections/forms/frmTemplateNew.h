#pragma once
// The new-template dialog: a name, the working directory and, for a section template, the
// header style, title, scope and the leading Parts with their titles; OK writes the file.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <cstdint>

#include "explorer/addsections/SectionTemplate.h"
#include "platform/ui.h"

class frmTemplateNew : public QDialog, public ui::ModalForm {
public:
    frmTemplateNew();

    // Set by the caller before showing; OK read back.
    int mgTempType = AddSecs::kSectionTemplate;
    std::int32_t HelpID = 8020;
    bool OK = false;

    QLabel* lblTemplateName;
    QLineEdit* txtTemplateName;
    QLabel* lblWDirs;
    QComboBox* cbWDirs;
    QGroupBox* frameOptional;
    QLabel* lblHeader;
    QComboBox* cbHeader;
    QLabel* lblTitle;
    QLineEdit* txtTitle;
    QLabel* lblScope;
    QPlainTextEdit* txtScope;
    QGroupBox* frameParts;
    QLabel* lblPTitle;
    std::array<QCheckBox*, 3> chkPart{};
    std::array<QLineEdit*, 3> txtPTitle{};
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    std::string FormName() const override { return "frmTemplateNew"; }
    std::string FormTitle() const override;
    int RunModal() override { return exec(); }

    void Form_Load();
    // The caller's set-up of a document template: only the name, directory and title.
    void ReduceToDocument();
    void chkPart_Click(int k);
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    // What OK writes, from the boxes as they stand.
    AddSecs::TemplateSpec Spec() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LeaveBoxes();
    void txtScope_LostFocus();
    bool xml_ = true;
};
