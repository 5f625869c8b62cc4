#pragma once
// The Release Processing dialog on Qt: check boxes named as the controls inside the frame,
// drawn from the headless model, their clicks and the three buttons handed to its logic.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>

#include "explorer/mainwindow/ReleaseDialog.h"

namespace MainWindowForms {

class frmRelease : public QDialog, public ReleaseForm {
public:
    frmRelease();
    int RunModal() override;

    QGroupBox* Frame1;
    QCheckBox* chkPull_;
    QCheckBox* chkTOCS_;
    QCheckBox* chkTOC_;
    QCheckBox* chkMRL_;
    QCheckBox* chkRLL_;
    QCheckBox* chkSetMF_;
    QCheckBox* chkSubNew_;
    QCheckBox* chkSubOld_;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

protected:
    void ModelChanged() override;
    void Hide() override { hide(); }
    win::HWND Window() const override;
    void reject() override { btnCancel_Click(); }

private:
    QCheckBox* Box(ReleaseOption& option, const char* name, const char* caption, int top);
    struct Bound {
        QCheckBox* box;
        ReleaseOption* option;
    };
    std::vector<Bound> bound_;
    bool drawing_ = false;
};

// Registers the Qt form as the maker of frmRelease.
void RegisterReleaseDialog();

}  // namespace MainWindowForms
