#pragma once
// The duplication dialog: the name and working directory of a copy of the source project,
// checked before the project store copies it; a master's copy connected when asked.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui.h"

class frmDuplicate : public QDialog, public ui::ModalForm {
public:
    frmDuplicate();

    // True once the user confirmed the duplication.
    bool OK = false;

    QGroupBox* frameEnter;
    QLabel* lblNPName;
    QLineEdit* txtName;
    QLabel* lblNPDirectory;
    QComboBox* cmbWDirs;
    QCheckBox* ckbConnect;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    std::string FormName() const override { return "frmDuplicate"; }
    std::string FormTitle() const override;
    int RunModal() override { return exec(); }

    void Form_Load();
    void txtName_Change();
    // The key typed into the name: the key to put in, 0 when it is refused.
    int txtName_KeyPress(int keyAscii);
    void txtName_LostFocus();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Refused(const std::string& name);
    void Duplicate(bool overwriting);
};
