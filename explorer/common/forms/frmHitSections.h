#pragma once
// The chosen items once more, all highlighted, before a bulk operation; optionally a
// choice between two variants.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "explorer/base/CommonForms.h"

class frmHitSections : public QDialog, public CommonForms::HitSectionsForm {
public:
    frmHitSections();

    QLabel* lblPrompt;
    QListWidget* lstSections;
    QLabel* lblNote;
    QGroupBox* fraOptions;
    QRadioButton* btnRadio1;
    QRadioButton* btnRadio2;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    bool FirstOptionSelected() const override;
    std::string FormName() const override { return "frmHitSections"; }
    std::string FormTitle() const override;
    int RunModal() override;

    void Form_Load() override;
    void Form_Activate();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape is the Cancel button; the close box only closes.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillList();
    void ArrangeOptions();
    // The caption, selection, Help button and button places a caller set up after loading.
    void ApplyCallerSetup();
    bool WorksOnTexts() const { return Seclist != nullptr; }
};
