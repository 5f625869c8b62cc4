#pragma once
// The three dialogs of Word publishing on Qt, each the view of its headless form, and the
// registration of them and of the cover-sheet editor behind their makers (programs call it
// once their QApplication exists).
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "explorer/printing/WordPublishForms.h"

class frmWordPublishWarning : public QDialog, public WordPublishing::CombineWarningForm {
public:
    frmWordPublishWarning();
    int RunModal() override { return exec(); }

    QLabel* lblWarning;
    QLabel* lblText1;
    QLabel* lblText2;
    QCheckBox* chkDontShow;
    QPushButton* cmdOKButton;
    QPushButton* cmdCancelButton;

protected:
    void Hide() override;
};

class frmSecurityWarning : public QDialog, public WordPublishing::SecurityWarningForm {
public:
    frmSecurityWarning();
    int RunModal() override { return exec(); }

    QGroupBox* fraText;
    QLabel* lblText;
    QCheckBox* chkAskBox;
    QPushButton* cmdOk[2];
    QPushButton* cmdHelpButton;

protected:
    void Unload() override;
    // The close box leaves the answer False and stores nothing; Escape is the Cancel button.
    void reject() override { done(QDialog::Rejected); }
    void keyPressEvent(QKeyEvent* event) override;
};

class frmWquillOpts : public QDialog, public WordPublishing::UnitsForm {
public:
    frmWquillOpts();
    int RunModal() override;

    QLabel* lblInstructsLabel;
    QGroupBox* fraUnits;
    QRadioButton* optEngButton;
    QRadioButton* optMetButton;
    QRadioButton* optBothButton;
    QLabel* lblNoteLabel;
    QPushButton* cmdOKButton;

protected:
    void ModelChanged() override;
    void Hide() override;
    // There is no control box: OK is the only way out.
    void reject() override {}
};

namespace WordPublishFormsQt {

void RegisterWordPublishForms();

}  // namespace WordPublishFormsQt
