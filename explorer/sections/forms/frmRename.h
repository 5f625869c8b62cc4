#pragma once
// The rename dialog: a new number for a section in the MasterFormat 1995 or 2010 form, with
// the level of a 2010 number, the three options of what else changes, and the link to the
// conversion table.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "explorer/sections/SectionForms.h"
#include "explorer/sections/forms/SectionNumberEdit.h"

class frmRename : public QDialog, public SectionForms::RenameForm {
public:
    frmRename();

    QLabel* lblPrompt;
    SectionNumberEdit* txtName;
    QGroupBox* Frame2;
    QRadioButton* optMF95;
    QRadioButton* optMF04;
    QComboBox* cbMF2004Lev;
    QLabel* lblMFCvtWeb;
    QGroupBox* Frame1;
    QCheckBox* chkHDR;
    QCheckBox* chkSCN;
    QCheckBox* chkText;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    std::string FormName() const override { return "frmRename"; }
    std::string FormTitle() const override;
    int RunModal() override { return exec(); }

    void Load() override;
    void Form_Activate();
    void optMF95_Click();
    void optMF04_Click();
    void cbMF2004Lev_Click();
    void txtName_Change();
    void lblMFCvtWeb_Click();
    void btnHelp_Click();
    void btnCancel_Click();
    void btnOK_Click();

    // The address the conversion-table link opens: the setting, when it is an http or
    // https address; empty otherwise.
    static std::string ConversionTableAddress();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override { btnCancel_Click(); }

private:
    void LoadSteps();
    bool Accepted(std::int16_t kind);
    void SelectNumber();
    std::int32_t lViewPrefs_ = 0;
    std::int16_t iSecKind_ = 0;
    bool bLevelsReady_ = false;
    int retries_ = 0;
};
