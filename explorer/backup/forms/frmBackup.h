/*
 * Declares a Qt dialog that callers can drive through the Backup::BackupForm interface, without
 * knowing its widgets. NewFrmBackup returns it as a unique_ptr to that interface, so the caller
 * owns it and must release it before the QApplication goes away. The controls are raw pointers
 * with no initialisers, so they have to be built before a signal is connected or a handler uses
 * them. Session and flags are private members, so they keep their values between handler calls.
 */
#pragma once
// frmBackup, "Backup and Restore": the Backup page chooses what to back up and where, the
// Restore / Manage page a backup to restore, mail or delete; OK runs the page's action.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <string>

#include "explorer/backup/BackupForm.h"
#include "explorer/backup/BackupSession.h"
#include "explorer/common/forms/VbFileLists.h"

// Without Q_OBJECT the handlers cannot be named in SLOT() strings; connect them by member pointer
// or lambda.
class frmBackup : public QDialog, public Backup::BackupForm {
public:
    explicit frmBackup(QWidget* parent = nullptr);

    int RunModal() override;

    QTabWidget* tabBackupsTab;  // the control tabBackups
    QWidget* Backup_frame;
    QWidget* Restore_Manage_frame;
    QLabel* lblInfo;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    // Backup page.
    QTabWidget* tabProjects;
    QTreeWidget* lvProjects;
    QGroupBox* frmInclude;
    QCheckBox* chkInclude[3];
    QGroupBox* frmOtherFiles;
    QRadioButton* optSupRef;
    QRadioButton* optSecTpl;
    QRadioButton* optType[2];
    QCheckBox* chkDelAll;
    DriveListBox* drvBackup;
    DirListBox* dirBackup;
    QLineEdit* txtDir;
    // Restore / Manage page.
    DriveListBox* drvRestore;
    DirListBox* dirRestore;
    FileListBox* filRestore;
    QLabel* lblName;
    QLabel* lblType;
    QLabel* lblFormat;
    QLabel* lblTitle;
    QLabel* lblDate;
    QLabel* lblTime;
    QLabel* lblVersion;
    QLabel* lblSize;
    QLabel* lblMF;
    QLabel* lblMFLab;
    QLabel* lblNameRest;
    QLineEdit* txtName_;
    QRadioButton* optOver[3];
    QComboBox* cbWDirs;
    QLabel* lblSuppDir;
    QGroupBox* Frame5;

    // The handlers the controls run.
    void Form_Load();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void tabBackups_Click();
    void tabProjects_Click();
    void dirRestore_Change();
    void drvRestore_Change();
    void drvBackup_Change();
    void filRestore_Click();
    void mnuRightFilDel_Click();
    // One handler serves the three optOver buttons, so each connection has to pass its own index,
    // 0 to 2.
    void optOver_Click(int index);
    void CheckWDirEnable();
    void CheckDelFilesEnabled();
    void CheckBckEnabled();

protected:
    // Qt sends a show event every time the dialog is shown, so work meant to run once needs a
    // guard.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // QDialog calls reject() for Escape and for the window's close button, so both take the Cancel
    // path. btnCancel_Click must close through QDialog::reject() or done(), as a plain reject()
    // would come back here and recurse without end.
    void reject() override { btnCancel_Click(); }
    // Sees events only of objects it was installed on; returning true keeps the event from them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBackupPage();
    void BuildRestorePage();
    void NameControls();
    void Connect();
    bool RunBackup();
    bool RunRestore();
    bool MailBackup();
    void ClearBackupData();
    void EnableRestoreOptions(const std::string& type, const std::string& name, const std::string& mf2004,
                              const std::string& mf2010);
    void EnableJMRest(bool enable);
    void OldDiskTest();
    void CannedRestore();
    void FillProjects(int tab);
    std::string ChosenFilePath() const;
    bool ChosenIsZip() const;

    // Held by value, so it is destroyed before the QDialog base deletes the child widgets; nothing
    // run by their destruction may use it.
    Backup::Session session_;
    bool bLoading_ = false;
    bool bSkipTabClick_ = false;
    bool bSettingDelAll_ = false;
    bool loaded_ = false;
    std::int16_t iBackupSubType_ = 0;
};

namespace BackupForms {
// The maker of frmBackup, mail given by the caller.
std::unique_ptr<Backup::BackupForm> NewFrmBackup(std::function<bool(const std::string&)> mailBackup);
}  // namespace BackupForms
