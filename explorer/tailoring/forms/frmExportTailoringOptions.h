#pragma once
// The export of the tailoring options on Qt: controls named as designed, drawn from the
// headless model; their clicks and texts handed to its logic. Shown modally over the
// tailoring dialog; hiding or unloading ends the modal loop.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

#include "explorer/common/forms/ExportFormControls.h"
#include "explorer/tailoring/ExportTailoringOptions.h"

namespace TailoringForms {

class frmExportTailoringOptions : public QDialog, public Tailoring::ExportTailoringOptionsForm {
public:
    frmExportTailoringOptions();
    int RunModal() override;

    ExportControls::WebFrame web;
    QGroupBox* CommaDelimitedFormat_frame;
    QCheckBox* CreateCommaDelimitedFile_chk_;
    ExportControls::FileFrame file;
    ExportControls::MailFrame mail;
    QPushButton *cmdOk, *cmdCancel, *cmdHelp;

protected:
    void ModelChanged() override;
    void HideForm() override { hide(); }
    void UnloadForm() override { hide(); }
    void FocusFileName() override { file.txtFileName->setFocus(); }
    void SelectWhoTo() override { mail.txtWhoTo->selectAll(); }
    win::HWND Window() const override;
    void reject() override { cmdCancel_Click(); }

private:
    void Connect();
    bool drawing_ = false;
};

}  // namespace TailoringForms
