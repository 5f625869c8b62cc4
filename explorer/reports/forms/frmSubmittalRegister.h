#pragma once
// The submittal register export dialog on Qt: controls named as designed, drawn from the
// headless model; their clicks and texts handed to its logic. Shown without waiting; it
// deletes itself when it unloads.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "explorer/reports/SubmittalRegisterDialog.h"

namespace ReportsForms {

class frmSubmittalRegister : public QDialog, public Reports::SubmittalRegisterDialog {
public:
    frmSubmittalRegister();
    // Shows the loaded form without waiting; a script's form line for it is worked then.
    void ShowModeless();

    QGroupBox *CreateWebFile_frame, *CreateCommaDelimitedFile_frame, *CreateExcelFile_frame;
    QGroupBox *FileNameOptions_frame, *EmailOptions_frame;
    QCheckBox *CreateWebFile_chk_, *WebUseColor_chk_;
    QLabel* WebChangeRowColoring_lbl;
    QRadioButton *WebDoNotColorRows_rad_, *WebBySelectionNumber_rad_, *WebEveryOtherRow_rad_;
    QLineEdit* WebNumberOfRowsPerColor_txt_;
    QCheckBox* CreateCommaDelimitedFile_chk_;
    QCheckBox *CreateExcelFile_chk_, *ExcelUseColor_chk_;
    QLabel* ExcelChangeRowColoring_lbl;
    QRadioButton *ExcelDoNotColorRows_rad_, *ExcelBySelectionNumber_rad_, *ExcelEveryOtherRow_rad_;
    QLineEdit* ExcelNumberOfRowsPerColor_txt_;
    QCheckBox* ExcelBoldLinesBetweenSections_chk_;
    QLabel *FileName_lbl, *Folder_lbl;
    QLineEdit *txtFileName_, *txtLocation_;
    QPushButton* cmdFolder;
    QCheckBox* chkEmail_;
    QPushButton *cmdAdBook, *cmdClear;
    QPlainTextEdit* txtWhoTo_;
    QPushButton *cmdOk, *cmdCancel, *cmdHelp;

protected:
    void ModelChanged() override;
    void HideForm() override { hide(); }
    void UnloadForm() override;
    void FocusFileName() override { txtFileName_->setFocus(); }
    void SelectWhoTo() override { txtWhoTo_->selectAll(); }
    win::HWND Window() const override;
    void reject() override { cmdCancel_Click(); }
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWebFrame();
    void BuildExcelFrame();
    void BuildFileFrame();
    void BuildEmailFrame();
    void Connect();
    bool drawing_ = false;
    bool unloading_ = false;
};

}  // namespace ReportsForms
