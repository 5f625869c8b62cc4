/*
 * Puts backed-up section templates or the supplemental reference file back where the program uses
 * them. Each of the two restores picks a route by the format: "Normal" installs straight from the
 * backup folder, and another format goes through ExtractAndInstall, which unpacks into a temporary
 * folder first. Both routes end in Install, which reads the source whole before it replaces the
 * target. The wait pointer is set around the work, and a message tells the user the outcome.
 */
#include "explorer/backup/RestoreOther.h"

#include <vector>

#include "explorer/backup/UnzipProgress.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_TempFolder.h"
#include "explorer/common/Tools_Zip.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/zip.h"

namespace Backup {

namespace {

// The regular files of the folder whose names end with one of the extensions.
std::vector<std::string> FilesEndingIn(const std::string& folder, const std::vector<std::string>& extensions) {
    std::vector<std::string> names;
    for (const win::FolderEntry& entry : win::ListFolder(folder)) {
        if (entry.link || entry.kind != win::EntryKind::File) continue;
        // The extensions carry their dot and must not be endings of one another, or a name would
        // be listed twice.
        for (const std::string& ext : extensions)
            if (win::EndsWithNoCase(entry.name, ext)) names.push_back(entry.name);
    }
    return names;
}

// Replaces target folder + name by the source file in one step.
bool Install(const std::string& source, const std::string& targetFolder, const std::string& name) {
    // The source is read completely before the target is touched, so an unreadable file changes
    // nothing there.
    const auto bytes = win::ReadFileBytes(source);
    if (!bytes) return false;
    if (!Lib::ExistsFolder(targetFolder) && !FileIO::MkAllDirs(targetFolder)) return false;
    return win::ReplaceFileBytes(Lib::WithTrailingBackslash(targetFolder) + name, *bytes);
}

// The reference file in use, whatever its name, is the one a restored ".ref" replaces.
std::string InstalledName(const std::string& name) {
    // A backup's "supp.ref" therefore takes the name of the file at QMSuppRefPath; other names,
    // such as "supp.wky", are kept.
    if (win::EndsWithNoCase(name, ".ref")) return Lib::GetFileFromPath(Lib::QMSuppRefPath(), false);
    return name;
}

// Installs the matching files one by one; with no matching file the result stays true.
bool InstallAll(const std::string& from, const std::string& to, const std::vector<std::string>& extensions) {
    bool ok = true;
    for (const std::string& name : FilesEndingIn(from, extensions))
        ok = Install(Lib::WithTrailingBackslash(from) + name, to, InstalledName(name)) && ok;
    return ok;
}

// The archive's members matching the patterns, taken out into a temporary folder first
// and then put in place each in one step.
bool ExtractAndInstall(Session& session, const std::string& archive, const std::string& patterns,
                       const std::vector<std::string>& extensions, const std::string& target) {
    const std::string temp = Tools::QMTempDir(0, true);
    if (temp.empty()) return false;
    win::zip::UnzipControl unzip;
    FollowUnzip(session, unzip);
    // Nothing is installed unless the whole extraction succeeded. The patterns choose what leaves
    // the archive and the extensions what is installed from it, so the two lists must agree: a
    // file matched only by a pattern would vanish with the temporary folder.
    const bool ok = Tools::UnZIPFiles(unzip, archive, temp, patterns, false, true, true) == 0 &&
                    InstallAll(temp, target, extensions);
    // Runs after success and failure alike, which is why the result is kept in ok instead of being
    // returned at once.
    win::RemoveTree(temp);
    return ok;
}

// Drive and directory of the reference file in use. Joined with InstalledName this gives that
// file's own path again, so a restore replaces it instead of laying a second one beside it.
std::string SuppFolder() {
    const std::string path = Lib::QMSuppRefPath();
    return Lib::GetDriveFromPath(path, false) + Lib::GetDirectoryFromPath(path);
}

}  // namespace

bool RestoreTemplates(Session& session, const OtherRestore& request) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function RestoreTemplates");
    ui::SetPointer(ui::Pointer::Wait);
    const std::string folder = Lib::WithTrailingBackslash(request.folder);
    const std::string target = request.workDir + "\\Template\\wsection";
    // The extension list filters the normal backup's folder, so its other files, such as the
    // information file, are not copied among the templates.
    const bool ok = request.format == "Normal"
                        ? InstallAll(folder, target, {".tpl"})
                        : ExtractAndInstall(session, folder + request.file, "*.tpl", {".tpl"}, target);
    // The pointer goes back before the message box opens, so the user does not answer it under a
    // wait pointer.
    ui::SetPointer(ui::Pointer::Default);
    if (ok)
        ui::ShowMessage("Section Template files successfully restored to working directory " + request.workDir + ".",
                        request.type + " Restored", win::MB_OK | win::MB_ICONINFORMATION);
    else
        ui::ShowMessage("Error restoring Section Template files to directory " + target + ".",
                        request.type + " Restore Error", win::MB_OK | win::MB_ICONEXCLAMATION);
    return ok;
}

bool RestoreSupRef(Session& session, const OtherRestore& request) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function RestoreSupRef");
    ui::SetPointer(ui::Pointer::Wait);
    const std::string folder = Lib::WithTrailingBackslash(request.folder);
    const std::string target = SuppFolder();
    bool ok = false;
    if (request.format != "Normal") {
        // Both kinds of file count here: if either a ".ref" or a ".wky" cannot be installed, the
        // restore is reported as failed.
        ok = ExtractAndInstall(session, folder + request.file, "*.ref *.wky", {".ref", ".wky"}, target);
    } else if (!Lib::ExistsFile(folder + "supp.ref")) {
        ui::ShowMessage("Supplemental reference file not found at " + folder + ".", request.type + " File Not Found",
                        win::MB_OK | win::MB_ICONEXCLAMATION);
    } else if (Install(folder + "supp.ref", target, InstalledName("supp.ref"))) {
        // In a normal backup "supp.wky" is optional. It is copied only after the reference file is
        // in place, and the result rests on the reference file alone.
        if (Lib::ExistsFile(folder + "supp.wky")) Install(folder + "supp.wky", target, "supp.wky");
        ok = true;
    }
    ui::SetPointer(ui::Pointer::Default);
    if (ok)
        ui::ShowMessage("Supplemental reference file successfully restored to directory " + target + ".",
                        request.type + " Restored", win::MB_OK | win::MB_ICONINFORMATION);
    else
        ui::ShowMessage("Error restoring supplemental reference file to " + target + ".",
                        request.type + " Restore Error", win::MB_OK | win::MB_ICONEXCLAMATION);
    return ok;
}

}  // namespace Backup
