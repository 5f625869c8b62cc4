/*
 * Reads one key of a backup's information file, whether that file lies open in a folder or inside
 * an archive. For an archive it extracts the file into the temporary folder, lets Tools::GetMeta
 * read it and deletes the copy again. The caller's info string carries the text from one call to
 * the next, so it must start empty for each new backup.
 */
#include "explorer/backup/RestoreInfo.h"

#include "explorer/backup/BackupNames.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_TempFolder.h"
#include "explorer/common/Tools_BackupPrompt.h"
#include "explorer/common/Tools_Zip.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/zip.h"

namespace Backup {

namespace {

bool MayReplaceStale(const std::string& name, const std::string& folder) {
    return ui::ShowMessage(
               "An existing Quillmark backup file (" + name + ") was found in temporary folder " + folder +
                   ".  Continuing will delete this file, although it is quite possibly an unneeded temporary "
                   "file.  If you have previously created a normal (not zip) format backup with this name "
                   "in this temporary folder, you may wish to move the backup files to another folder before "
                   "proceeding.\r\n\r\nDo you want to continue?",
               "Continue?", win::MB_YESNO | win::MB_ICONEXCLAMATION) == win::IDYES;
}

}  // namespace

std::string GetRestoreData(std::string& info, const std::string& key, const std::string& path, bool raise) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function GetRestoreData");
    // Once info is filled, the archive is not unpacked again for further keys. The extension is
    // compared in upper case, so "a.zip" counts as an archive too.
    if (!info.empty() || win::FoldCase(Lib::GetFileExt(path)) != ".ZIP") return Tools::GetMeta(info, key, path, raise);
    const std::string temp = Tools::QMTempDir(10000, false);
    if (temp.empty()) {
        ui::ShowMessage("Failed to locate necessary temporary storage space", "Error Creating temporary File",
                        win::MB_OK | win::MB_ICONSTOP);
        return {};
    }
    const std::string folder = Lib::WithTrailingBackslash(temp);
    const std::string name = InfoNameOfArchive(Lib::GetFileFromPath(path, false));
    if (name.empty()) return {};
    // Extraction would overwrite a file of the same name, so the user decides first; a No gives
    // the same empty result as a missing key.
    if (Lib::ExistsFile(folder + name) && !MayReplaceStale(name, folder)) return {};
    win::zip::UnzipControl unzip;
    // A successful unzip is not enough: the pattern can match a file of another name, so the
    // expected one is looked for as well.
    if (Tools::UnZIPFiles(unzip, path, folder, "*.qmb", false, false, true) != 0 || !Lib::ExistsFile(folder + name))
        return {};
    // The copy goes again whatever the reading gives, a raised error included.
    struct Removal {
        std::string file;
        // An exception leaving a destructor would end the program, so a failed deletion is
        // swallowed here.
        ~Removal() {
            try {
                Tools::DeleteFiles(file, 0x454, "");
            } catch (...) {
                // A copy left in the temporary folder is asked about next time.
            }
        }
    } removal{folder + name};
    // The value is held in its own string before removal deletes the file on leaving the function.
    const std::string value = Tools::GetMeta(info, key, folder + name, raise);
    return value;
}

}  // namespace Backup
