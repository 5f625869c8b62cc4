#pragma once
// frmBackup, "Backup and Restore", as its openers see it: opened on its Restore / Manage
// page (tabBackups 1), or on a preset restore (sRestoreFolder, sRestoreFile) that bClickOK
// starts unasked; after it closed, bRefresh tells that a restore changed the projects and
// txtName the name restored.
#include <functional>
#include <string>

#include "platform/ui.h"

namespace Backup {

class BackupForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmBackup"; }
    std::string FormTitle() const override { return "Backup and Restore"; }
    int tabBackups = 0;
    std::string sRestoreFolder;
    std::string sRestoreFile;
    bool bClickOK = false;
    bool bRefresh = false;
    std::string txtName;
    // Mails a backup file: shows the mail dialog and sends the file attached; true when
    // sent. The main window gives it, as mail goes through its seam.
    std::function<bool(const std::string& path)> mailBackup;
};

}  // namespace Backup
