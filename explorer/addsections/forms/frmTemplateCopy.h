#pragma once
// The copy dialog of the template manager: the selected template copied under a new name
// into the template folder of a chosen working directory.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>

#include "explorer/addsections/AddSourceLists.h"
#include "platform/ui.h"

class frmTemplateCopy : public QDialog, public ui::ModalForm {
public:
    frmTemplateCopy();

    int mgTempType = 1;
    std::int32_t HelpID = 8060;
    bool OK = false;

    QLabel* lblInstruction;
    QLabel* lblNewTemplateName;
    QLineEdit* txtNewTemplateName;
    QLabel* lblWDirs;
    QComboBox* cbWDirs;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    std::string FormName() const override { return "frmTemplateCopy"; }
    std::string FormTitle() const override;
    int RunModal() override { return exec(); }

    // The load, with the manager's selected row as the source.
    void Form_Load(const AddSecs::TemplateRow& source);
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();

private:
    AddSecs::TemplateRow source_;
};
