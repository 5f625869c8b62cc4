#pragma once
// The tailoring dialog on Qt: the check list of the sections' options and its buttons,
// drawn from the headless model, their clicks handed back to it.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "explorer/tailoring/TailorProjectDialog.h"

namespace TailoringForms {

class frmTailorProject : public QDialog, public Tailoring::TailorProjectForm {
public:
    frmTailorProject();
    int RunModal() override { return exec(); }
    void Load() override;

    QLabel* lblInstructions_;
    QCheckBox* cbApplyAll_;
    // The check box's caption, wrapped onto a second line as the caption of a window's check
    // box is; a click on it clicks the box.
    QLabel* lblApplyAll_;
    QListWidget* lbxOptions_;
    QPushButton *btnMarkAll, *btnClearAll, *Print_cmd, *ExportToWeb_cmd, *btnOK, *btnCancel, *btnHelp;
    QLabel* lblParen;
    QGroupBox* frmNewSec;
    QCheckBox* chkTailorAdded_;

protected:
    void ModelChanged() override;
    void HideForm() override { hide(); }
    win::HWND Window() const override;
    std::unique_ptr<Tailoring::ExportTailoringOptionsForm> NewExportForm() override;
    void reject() override { btnCancel_Click(); }
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect();
    void Form_Resize();
    bool drawing_ = false;
};

}  // namespace TailoringForms
