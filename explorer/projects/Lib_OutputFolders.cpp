/*
 * Finds, changes and adopts the folders that receive a project's PDF and Word output. A one-line
 * location file names a chosen folder; when it is missing or names a folder that does not exist, a
 * default under the project is used. A Word folder also holds a reverse file that leads back to
 * the print folder, and the two files have to be kept in step. UpdateProjFolder changes a folder
 * by running a table of steps over one shared FolderChange, while LookForOldWordQuillFiles writes
 * the same pair of files for older Word folders it finds.
 */
#include "explorer/projects/Lib_OutputFolders.h"

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/FileIO_ProjectDirs.h"
#include "explorer/projects/FolderEntries.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace OutputFolders {

std::string WorkFolder(const ProjRec& proj) {
    std::string path;
    std::int32_t pType = 0;
    return Lib::QmWorkDir(proj, path, pType, true);
}

bool LiesWithin(const std::string& folder, const std::string& outer) {
    const std::string inner = Lib::NoTrailingBackslash(win::FoldCase(folder));
    const std::string base = Lib::NoTrailingBackslash(win::FoldCase(outer));
    // The character after the match decides, so that a longer sibling name is not taken for a sub
    // folder. With outer "c:\jobs\a" (9 characters), "c:\jobs\a\pdf" has a backslash at index 9
    // and lies within, while "c:\jobs\ab" has "b" there and does not. An empty outer folder
    // contains nothing.
    if (base.empty() || inner.size() < base.size() || inner.compare(0, base.size(), base) != 0) return false;
    return inner.size() == base.size() || inner[base.size()] == '\\';
}

}  // namespace OutputFolders

namespace Lib {

namespace {

using DebugTrace::TraceScope;
using OutputFolders::LiesWithin;
using OutputFolders::WorkFolder;
namespace W = ExternalPrograms_Windows;

// A job keeps its location files in pulldata, a master in the work folder itself.
// LookForOldWordQuillFiles builds the same folders by hand, so a change here has to be made there
// too.
std::string LocationFolder(const ProjRec& proj) {
    return WorkFolder(proj) + (proj.PType == Projects::kJob ? "\\pulldata" : "");
}

// The folder a location file names, when it names an existing one.
std::string ChosenFolder(const std::string& locationFile) {
    if (!ExistsFile(locationFile)) return {};
    const std::string folder = Read1LineFromFile(locationFile);
    return ExistsFolder(folder) ? folder : std::string();
}

int Box(const std::string& text, const std::string& title, win::UINT type) {
    return ui::ShowMessage(text, title, type);
}

// One change of an output folder, carried through the steps of UpdateProjFolder.
struct FolderChange {
    std::string oldFolder, newFolder;
    bool isPDF;
    // This reference and changed write straight into the caller's variables, and kind and
    // workFolder are borrowed, so a FolderChange must not outlive the UpdateProjFolder call that
    // builds it.
    bool& oldIsOwnFolder;
    const std::string& kind;
    const std::string& workFolder;
    bool& changed;
};

// Next goes on to the following step, ToWrite goes to WriteLocation, and Stop ends the change with
// changed still false.
enum class Flow { Next, ToWrite, Stop };

// The work folder itself, its sections or print folder, or a folder above them.
bool IsProjectFolder(const FolderChange& c, const std::string& folder) {
    const ProjRec& proj = Projects::CurProj();
    const std::string upper = win::FoldCase(folder);
    // The last test asks whether the work folder lies within the given folder, not the reverse.
    // For the work folder "c:\jobs\a", "c:\jobs" counts as a project folder, but "c:\jobs\a\other"
    // does not unless it is the sections or print folder.
    return upper == win::FoldCase(c.workFolder) || upper == win::FoldCase(GetSectionsDir(proj, false)) ||
           upper == win::FoldCase(QmPrintDir(proj, false)) || LiesWithin(c.workFolder, folder);
}

Flow CheckConflict(FolderChange& c) {
    if (!IsProjectFolder(c, c.newFolder)) return Flow::Next;
    const int answer = Box("Using this folder (" + c.newFolder + ") may cause conflicts with other Quillmark files.",
                           "Conflicting " + c.kind + " Folder", win::MB_ICONINFORMATION | win::MB_OKCANCEL);
    return answer == win::IDCANCEL ? Flow::Stop : Flow::Next;
}

bool AgreeToMove(const FolderChange& c) {
    if (Box("We strongly recommend that you move the existing " + c.kind +
                " files to the new folder. Failure to do this will make the files unavailable to "
                "Quillmark. Do you want to move these files?",
            "Move Existing " + c.kind + " Files?", win::MB_ICONQUESTION | win::MB_YESNO) == win::IDYES)
        return true;
    const ProjRec& proj = Projects::CurProj();
    Box(c.kind + " files for " + (proj.PType == Projects::kJob ? "Job " : "Master ") + proj.Name +
            " will be unavailable to Quillmark.",
        c.kind + " Files Not Moved", win::MB_ICONINFORMATION | win::MB_OK);
    return false;
}

void LeaveOrRemoveOld(const FolderChange& c, bool foundSubfolder) {
    // An old folder that contains the new one cannot be removed, so it is left without trying. The
    // box appears only for PDFs from a project folder, where MoveOldFiles leaves sub folders
    // behind.
    if (LiesWithin(c.newFolder, c.oldFolder)) {
        if (c.isPDF && c.oldIsOwnFolder && foundSubfolder)
            Box("PDF subfolders could not be moved from " + c.oldFolder + " to " + c.newFolder +
                    ". Use Windows Explorer to move these subfolders.",
                "SubFolders Not Moved", win::MB_ICONINFORMATION | win::MB_OK);
        return;
    }
    // The call removes only an empty folder, so files that were not moved are kept and lead to the
    // box.
    if (W::RemoveDirectory_ZZ(c.oldFolder) == 0)
        Box("Could not delete old folder " + c.oldFolder + "." + "\n\r" + "Some " + c.kind +
                " files files may not have been moved, or this folder may have contained non-" + c.kind + " files.",
            "Could Not Delete Folder", win::MB_ICONEXCLAMATION | win::MB_OK);
}

Flow MoveOldFiles(FolderChange& c) {
    if (!ExistsFolder(c.oldFolder) || c.oldFolder == c.newFolder) return Flow::Next;
    // Success means the old folder was empty and is now gone: there is nothing to move and no
    // reason to ask.
    if (W::RemoveDirectory_ZZ(c.oldFolder) != 0) return Flow::ToWrite;
    if (!AgreeToMove(c)) return Flow::ToWrite;
    // This has to be settled before the move, because it narrows what is taken. From a project
    // folder, PDFs go without sub folders and Word files only when named like sections, so that
    // other project files stay; from a separate folder, PDF sub folders go along and any .doc file
    // is taken.
    if (IsProjectFolder(c, c.oldFolder)) c.oldIsOwnFolder = true;
    std::string source = c.oldFolder;
    bool foundSubfolder = false;
    if (!FileIO::CopyFolderContents(source, c.newFolder, foundSubfolder, c.isPDF ? ".pdf" : ".doc",
                                    c.isPDF && !c.oldIsOwnFolder, !c.isPDF && c.oldIsOwnFolder, FileIO::kMoveFiles,
                                    true)) {
        Box("Error moving " + c.kind +
                " files. Some or all of these files will be unavailable to "
                "Quillmark.",
            "Error Moving " + c.kind + " Files", win::MB_ICONEXCLAMATION | win::MB_OK);
        return Flow::ToWrite;
    }
    if (!c.isPDF) {
        // The location file still names the old folder at this point, so this yields the old
        // reverse file; after WriteLocation it would yield the new one. It is deleted before
        // LeaveOrRemoveOld because a leftover file would keep the folder from being removed.
        const std::string reverse = QMWQLQMFile(Projects::CurProj());
        if (ExistsFile(reverse)) win::DeleteFile(reverse.c_str());
    }
    LeaveOrRemoveOld(c, foundSubfolder);
    return Flow::Next;
}

Flow WriteLocation(FolderChange& c) {
    const ProjRec& proj = Projects::CurProj();
    const std::string file = c.isPDF ? QMPDFFile(proj) : QMWQUILLFile(proj);
    if (Write1LineToFile(file, c.newFolder)) return Flow::Next;
    Box("Error changing folder for " + c.kind + " files to " + c.newFolder + ".", c.kind + " Folder Changed",
        win::MB_ICONEXCLAMATION | win::MB_OK);
    return Flow::Stop;
}

Flow Announce(FolderChange& c) {
    Box("Folder for " + c.kind + " files changed to " + c.newFolder + ".", c.kind + " Folder Changed",
        win::MB_ICONINFORMATION | win::MB_OK);
    return Flow::Next;
}

Flow WriteReverse(FolderChange& c) {
    if (c.isPDF) return Flow::Next;
    const std::string file = c.newFolder + "\\" + OutputFolders::kReverseFile;
    // Failing here only shows a box: the location file is already written, so the change still
    // counts.
    if (!Write1LineToFile(file, QmPrintDir(Projects::CurProj(), false)))
        Box("Error writing file " + c.newFolder + "\\" + OutputFolders::kReverseFile +
                ".  Some Section files will be unavailable from WordQuill.",
            "WordQuill File Error", win::MB_ICONEXCLAMATION | win::MB_OK);
    return Flow::Next;
}

Flow MarkChanged(FolderChange& c) {
    c.changed = true;
    return Flow::Next;
}

}  // namespace

std::string QMWQUILLFile(const ProjRec& proj) {
    TraceScope trace(3, "Lib:Function QMWQUILLFile");
    return LocationFolder(proj) + "\\" + OutputFolders::kWordLocationFile;
}

std::string QMPDFFile(const ProjRec& proj) {
    TraceScope trace(3, "Lib:Function QMPDFFile");
    return LocationFolder(proj) + "\\" + OutputFolders::kPdfLocationFile;
}

std::string QmWQUILLDir(const ProjRec& proj) {
    TraceScope trace(3, "Lib:Function QmWQUILLDir");
    const std::string chosen = ChosenFolder(QMWQUILLFile(proj));
    // This default ends in a backslash and the PDF default does not, so strip it before comparing,
    // as CheckAltDir does.
    return chosen.empty() ? WorkFolder(proj) + "\\prntdata\\word\\" : chosen;
}

std::string QmPDFDir(const ProjRec& proj) {
    TraceScope trace(3, "Lib:Function QmPDFDir");
    const std::string chosen = ChosenFolder(QMPDFFile(proj));
    return chosen.empty() ? QmPrintDir(proj, false) + "\\pdf" : chosen;
}

std::string QMWQLQMFile(const ProjRec& proj) {
    TraceScope trace(3, "Lib:Function QMWQLQMFile");
    const std::string locationFile = QMWQUILLFile(proj);
    // Unlike QmWQUILLDir, this takes the named folder without checking that it exists, so the
    // result may point to a missing file.
    std::string folder = ExistsFile(locationFile) ? Read1LineFromFile(locationFile) : std::string();
    // The default also guarantees that the string is not empty when back() reads it.
    if (folder.empty()) folder = WorkFolder(proj) + "\\prntdata\\Word";
    if (folder.back() != '\\') folder += '\\';
    return folder + OutputFolders::kReverseFile;
}

void UpdateProjFolder(std::string oldFolder, std::string newFolder, bool isPDF, bool& oldIsOwnFolder,
                      const std::string& kind, const std::string& workFolder, bool& changed) {
    TraceScope trace(3, "Lib:Sub UpdateProjFolder");
    changed = false;
    FolderChange change{std::move(oldFolder), std::move(newFolder), isPDF, oldIsOwnFolder, kind, workFolder, changed};
    using Step = Flow (*)(FolderChange&);
    static constexpr Step kSteps[] = {CheckConflict, MoveOldFiles, WriteLocation, Announce, WriteReverse, MarkChanged};
    // The index of WriteLocation in kSteps; it has to follow any reordering of the table.
    constexpr std::size_t kWriteStep = 2;
    for (std::size_t step = 0; step < std::size(kSteps); ++step) {
        try {
            const Flow flow = kSteps[step](change);
            if (flow == Flow::Stop) return;
            // The loop still adds one: step becomes 1 here and 2 on the next pass, which is
            // WriteLocation.
            if (flow == Flow::ToWrite) step = kWriteStep - 1;
        } catch (const vb::Error& error) {
            vb::Err().SetFrom(error);
            // Error 68 is shown and the loop goes on with the next step; any other error ends the
            // change before MarkChanged can run.
            if (error.Number() != 68) {
                MyErr(" specifying a new folder for " + kind + " files");
                return;
            }
            Box("Unable to open specified folder:" + change.oldFolder, Startup::AppTitle(), win::MB_OK);
        }
    }
}

}  // namespace Lib

namespace LoadData {

namespace {

bool HoldsSectionDocument(const std::string& folder) {
    for (const auto& entry : ProjectFolders::ListFolder(folder + "\\*.doc"))
        if (ExternalPrograms_Quillmark::IsValidSectionName_ZZ(Print::QMSecFromPath(entry.name)) != 0) return true;
    return false;
}

// Adopts the project's "WordQuill" folder when it has no Word location file and no
// default Word folder yet; true when adopted.
bool AdoptOldWordFolder(const std::string& locationFolder, const std::string& workFolder) {
    if (!Lib::ExistsFolder(locationFolder)) return false;
    if (Lib::ExistsFile(locationFolder + "\\" + OutputFolders::kWordLocationFile)) return false;
    if (Lib::ExistsFolder(workFolder + "\\prntdata\\word")) return false;
    // For a job in "c:\j", the old folder is "c:\j\pulldata\WordQuill"; the location file in
    // "c:\j\pulldata" then names it, and its reverse file names "c:\j\prntdata".
    const std::string oldFolder = locationFolder + "\\WordQuill";
    if (!Lib::ExistsFolder(oldFolder) || !HoldsSectionDocument(oldFolder)) return false;
    Write2WQLLines(oldFolder, workFolder + "\\prntdata", locationFolder);
    return true;
}

}  // namespace

std::int32_t LookForOldWordQuillFiles() {
    DebugTrace::TraceScope trace(3, "LoadData:Function LookForOldWordQuillFiles");
    std::vector<std::pair<std::string, std::string>> projects;  // location and work folder
    // The collection pointer may be null, in which case only jobs are scanned.
    if (const auto& masters = Projects::gCnMasters())
        for (const ConnectedMasterRef& master : *masters) projects.emplace_back(master->WorkPath(), master->WorkPath());
    const std::vector<ProjRec>& jobs = Projects::gJobs();
    // The walk starts at 1, so entry 0 of the job list is left out.
    for (std::size_t index = 1; index < jobs.size(); ++index)
        projects.emplace_back(jobs[index].path + "\\pulldata", jobs[index].path);
    std::int32_t count = 0;
    for (const auto& [locationFolder, workFolder] : projects) {
        try {
            if (AdoptOldWordFolder(locationFolder, workFolder)) ++count;
        } catch (const vb::Error&) {
            vb::Err().Clear();  // the scan goes on with the next project
        }
    }
    return count;
}

void Write2WQLLines(const std::string& wordFolder, const std::string& printFolder, const std::string& locationFolder) {
    DebugTrace::TraceScope trace(3, "LoadData:Sub Write2WQLLines");
    using OutputFolders::kReverseFile;
    using OutputFolders::kWordLocationFile;
    if (!Lib::Write1LineToFile(locationFolder + "\\" + kWordLocationFile, wordFolder))
        ui::ShowMessage("Error writing file " + locationFolder + "\\" + kWordLocationFile +
                            ".  Some existing Word files will be unavailable from Quillmark.",
                        "Word Location File Error", win::MB_ICONEXCLAMATION | win::MB_OK);
    // The second file is tried even when the first failed, and each failure gets its own box.
    if (!Lib::Write1LineToFile(wordFolder + "\\" + kReverseFile, printFolder))
        ui::ShowMessage("Error writing file " + wordFolder + "\\" + kReverseFile +
                            ".  Word output file creation may not work correctly for some "
                            "Quillmark Jobs or Masters.",
                        "Word Location File Error", win::MB_ICONEXCLAMATION | win::MB_OK);
}

}  // namespace LoadData
