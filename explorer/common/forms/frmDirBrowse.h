#pragma once
// The reusable modal dialog for choosing a folder (or, with the file list enabled, a
// file): drive list, folder list, file list and folder-name box; it lists hidden folders
// on request, offers to create a folder that does not exist and survives a drive that
// is not ready. The caller sets the members, shows it through ui::ShowModal and reads OK
// and path.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <string>

#include "explorer/common/forms/VbFileLists.h"
#include "platform/ui.h"

class frmDirBrowse : public QDialog, public ui::ModalForm {
public:
    explicit frmDirBrowse(QWidget* parent = nullptr);

    std::string FormName() const override { return "frmDirBrowse"; }
    std::string FormTitle() const override;
    int RunModal() override { return exec(); }

    std::int32_t HelpID = 0;
    std::string driveErrChk;
    std::string dirErrChk;
    std::string sForcePath;
    bool bDoNotCreate = false;
    bool ShowHiddenFolders_b_G = false;
    bool OK = false;
    std::string path;

    QLabel* lblDrive;
    DriveListBox* Drive1;
    QLabel* lblDir;
    DirListBox* Dir1;
    FileListBox* File1;
    QLabel* lblPath;
    QLineEdit* txtPath;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    // The text up to the first character of that code; the whole text without one.
    static std::string TruncateAtChar(const std::string& text, int code);

    // Adds the folder's hidden sub-folders (and system ones with includeSystem) to the
    // folder list, each at its place in name order.
    static void AddHiddenFolders(DirListBox& list, bool includeSystem);

protected:
    void showEvent(QShowEvent* event) override;
    // Escape and the close box work as Cancel.
    void reject() override { btnCancel_Click(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Drive1_Change();
    void Dir1_Change();
    void File1_DblClick();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void txtPath_GotFocus();
    void txtPath_LostFocus();
    bool txtPath_KeyPress(int key);
    void Accept();

    bool activated_ = false;
};
