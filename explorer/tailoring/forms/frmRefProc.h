#pragma once
// The reference processing dialog on Qt: its three pages, the list of reference lists and
// its buttons, drawn from the headless model, their clicks handed back to it.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <array>

#include "explorer/tailoring/ReferenceProcessing.h"

namespace TailoringForms {

class frmRefProc : public QDialog, public Tailoring::RefProcForm {
public:
    frmRefProc();
    int RunModal() override { return exec(); }

    QTabWidget* tabRefOpt_;
    std::array<QGroupBox*, 3> frames_;
    std::array<QRadioButton*, 3> optAct_, optSAct_, optMAct_;
    QCheckBox* chkRemUnu_;
    QLabel *lblSupPath_, *lblMstPath_, *lblPath_;
    QPushButton* cmdFilePath;
    QGroupBox* frmRefList;
    QTreeWidget* lvRefList_;
    QPushButton *btnOK, *btnCancel, *btnHelp;

protected:
    void ModelChanged() override;
    void HideForm() override { hide(); }
    win::HWND Window() const override;
    void FocusList() override;
    Measures DesignMeasures() const override;
    void reject() override { btnCancel_Click(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildPages();
    void Connect();
    bool drawing_ = false;
};

}  // namespace TailoringForms
