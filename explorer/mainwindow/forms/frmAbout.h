#pragma once
// The About box: the program's title, version, install path and copyright, the system
// information program and the update check with its answer always shown.
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "explorer/mainwindow/ProjectForms.h"

class frmAbout : public QDialog, public ProjectForms::AboutForm {
public:
    explicit frmAbout(QWidget* parent = nullptr);

    int RunModal() override { return exec(); }

    // Starts the system information program named by the registry, else the desktop's,
    // or says that there is none.
    static void StartSysInfo();
    // The program StartSysInfo starts; empty when the registry names none.
    static std::string SysInfoProgram();

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblDescription;
    QLabel* lblVersion;
    QFrame* Line1;
    QFrame* Line2;
    QLabel* Label2;
    QLabel* lblFileDesc;
    QLabel* lblCopyRight;
    QLabel* lblDisclaimer;
    QPushButton* btnChkVer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

private:
    static bool StartRegisteredSysInfo();
    void Form_Load();
    void btnChkVer_Click();
};
