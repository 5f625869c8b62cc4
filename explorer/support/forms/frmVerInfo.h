#pragma once
// The version dialog on Qt: the check's message over the five boxes of the frame, drawn from
// the headless model, their clicks and the three buttons handed to its logic; spare message
// lines taken out of the layout as the dialog shows.
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <vector>

#include "explorer/support/VerInfoDialog.h"

namespace SupportForms {

class frmVerInfo : public QDialog, public Support::VerInfoForm {
public:
    frmVerInfo();
    int RunModal() override;

    QLabel* lblInfo_;
    QFrame* lin1;
    QFrame* lin2;
    QGroupBox* frmAction;
    QCheckBox* chkRel_;
    QCheckBox* chkWeb_;
    QCheckBox* chkKELDOR_;
    QCheckBox* chkRVDM_;
    QCheckBox* chkCheckNewer_;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* cmdHelp;

protected:
    void ModelChanged() override;
    void Hide() override { hide(); }
    win::HWND Window() const override;
    void showEvent(QShowEvent* event) override;
    void reject() override { CancelButton_Click(); }

private:
    QCheckBox* Box(Support::VerInfoBox& box, const char* name, const char* caption, int top);
    void TakeOutSpareLines();
    struct Bound {
        QCheckBox* box;
        Support::VerInfoBox* model;
        void (Support::VerInfoForm::*click)();
    };
    std::vector<Bound> bound_;
    bool drawing_ = false;
    bool activated_ = false;
};

// Registers the Qt form as the maker of frmVerInfo.
void RegisterVerInfoDialog();

}  // namespace SupportForms
