/*
 * Makes the folders of a project, transfers folder contents entry by entry through the shell, and
 * renames a project folder in place. The small helpers raise failures as VB error numbers, and
 * each public function catches them at its own edge and turns them into a bool, so no vb::Error
 * raised inside those try blocks reaches a caller. Except for MakeProjectDirs, which stays silent,
 * the public functions also report the caught error to the user.
 */
#include "explorer/projects/FileIO_ProjectDirs.h"

#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/projects/FolderEntries.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace FileIO {

namespace {

using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;

// VB's error numbers for a failed MkDir or Name statement, by the system's last error.
vb::Error FolderError() {
    // GetLastError has to be read before any other system call can change it. A last error of
    // ERROR_PATH_NOT_FOUND, for example, gives 76; a code without a row, such as access denied,
    // gives 75, the number RenameProjectDir tests for.
    struct Row {
        win::DWORD lastError;
        std::int32_t number;
    };
    static constexpr Row kRows[] = {{win::ERROR_FILE_NOT_FOUND, 53},
                                    {win::ERROR_PATH_NOT_FOUND, 76},
                                    {win::ERROR_ALREADY_EXISTS, 58},
                                    {win::ERROR_DISK_FULL, 61}};
    const win::DWORD last = win::GetLastError();
    for (const Row& row : kRows)
        if (row.lastError == last) return vb::Error(row.number);
    return vb::Error(75);
}

// VB's MkDir: one level; raises the folder error when it cannot be made.
void MkDir(const std::string& path) {
    if (!win::CreateDirectory(path.c_str(), nullptr)) throw FolderError();
}

void MakeMissing(const std::string& path) {
    if (!Lib::ExistsFolder(path)) MkDir(path);
}

bool Qualifies(const ProjectFolders::FolderEntry& entry, const std::string& full, const std::string& target,
               const std::string& ending, bool includeSubfolders, bool sectionNamesOnly, bool& foundSubfolder) {
    // The target itself is no skipped sub folder: it is never moved into itself.
    if (win::EqualNoCase(full, target)) return false;
    const std::string name = win::FoldCase(entry.name);
    if (entry.IsFolder()) {
        if (!includeSubfolders) {
            foundSubfolder = true;
            return false;
        }
    } else if (!ending.empty() &&
               (name.size() < ending.size() ||
                name.compare(name.size() - ending.size(), ending.size(), win::FoldCase(ending)) != 0)) {
        // With the ending ".doc", "01330.doc" passes but "01330.docx" is dropped, because its last
        // four characters are "docx". The size test comes first so that the subtraction cannot
        // wrap around for a name shorter than the ending.
        return false;
    }
    // The section test covers sub folders as well as files and looks at the name without its
    // extension.
    return !sectionNamesOnly || Q::IsValidSectionName_ZZ(Print::FileNameMinusExt(name)) != 0;
}

bool EnsureTarget(const std::string& target, bool askBeforeCreating) {
    if (Lib::ExistsFolder(target)) return true;
    if (!askBeforeCreating || ui::ShowMessage("Folder " + target + " does not exist. Do you want to create it?",
                                              "Copy Folder", win::MB_ICONQUESTION | win::MB_YESNO) == win::IDYES)
        MkAllDirs(target);
    // The disk is asked again because the user may have said no; the caller takes false as nothing
    // to do, not as a failure.
    return Lib::ExistsFolder(target);
}

}  // namespace

bool MakeProjectDirs(const ProjRec& proj, std::string& path, std::int32_t& pType) {
    TraceScope trace(3, "FileIO:Function MakeProjectDirs");
    if (path.empty()) {
        path = proj.path;
        pType = proj.PType;
    }
    try {
        // The project folder comes first, with all its levels: MakeMissing makes one level only
        // and fails when the parent is missing.
        if (!Lib::ExistsFolder(path)) MkAllDirs(path);
        MakeMissing(path + "\\prntdata");
        if (pType == Projects::kJob) MakeMissing(path + "\\pulldata");
        return true;
    } catch (const vb::Error&) {
        // Folders made before the failure stay, and nothing is shown; DuplicateProject turns this
        // false into error 75.
        return false;
    }
}

bool ChkCreatFolder(const std::string& path) {
    TraceScope trace(3, "FileIO:Function ChkCreatFolder");
    try {
        MakeMissing(path);
        return true;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" attempting to create the folder " + path);
        return false;
    }
}

bool CopyFolderContents(std::string& source, std::string target, bool& foundSubfolder, const std::string& nameEnding,
                        bool includeSubfolders, bool sectionNamesOnly, std::int32_t operation, bool askBeforeCreating) {
    TraceScope trace(3, "FileIO:Function CopyFolderContents");
    foundSubfolder = false;
    bool result = true;
    try {
        if (!Lib::ExistsFolder(source)) return true;
        if (!EnsureTarget(target, askBeforeCreating)) return true;
        // Without its trailing backslash the target can match source + entry.name in Qualifies,
        // which is how a target lying directly in the source is recognised and left out.
        target = Lib::NoTrailingBackslash(target);
        if (source.empty() || source.back() != '\\') source += '\\';
        constexpr std::int32_t kFlags = win::FOF_SILENT | win::FOF_NOCONFIRMATION | win::FOF_ALLOWUNDO;
        // The listing is complete before the first transfer, so entries that are moved away or
        // newly created do not disturb the walk.
        for (const auto& entry : ProjectFolders::ListFolder(source + "*.*")) {
            const std::string full = source + entry.name;
            if (!Qualifies(entry, full, target, nameEnding, includeSubfolders, sectionNamesOnly, foundSubfolder))
                continue;
            // A failed transfer does not end the loop: the remaining entries are still tried, and
            // the result only remembers that one failed.
            if (Tools::XFerFiles(full, target, operation, kFlags, "") != 0) result = false;
        }
        return result;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" copying files from folder " + source + " to folder " + target);
        return false;
    }
}

bool RenameProjectDir(const std::string& folderPath, const std::string& projName, const std::string& newName) {
    TraceScope trace(3, "FileIO:Function RenameProjectDir");
    // Only the last part of the path changes, so the renamed folder stays under the same parent.
    const std::string newPath = Lib::GetFolderFromPath(folderPath) + "\\" + newName;
    try {
        if (!win::MoveFile(folderPath.c_str(), newPath.c_str())) throw FolderError();
        return true;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        if (error.Number() == 75) {
            ui::ShowMessage("There has been an Access Violation error while attempting to rename " + std::string("\"") +
                                projName + "\"" +
                                ".  Make sure the project is not on a read-only device and that "
                                "you have the rights" +
                                " necessary to rename directories.",
                            Startup::AppTitle(), win::MB_ICONSTOP | win::MB_OK);
        } else {
            Lib::MyErr(" while attempting to rename the Project Directory");
        }
        return false;
    }
}

}  // namespace FileIO
