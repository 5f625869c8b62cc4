// Duplicating a project, and the output folders that lie outside a project's work folder.
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/FileIO_ProjectDirs.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_SafeDelete.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace FileIO {

namespace {

using DebugTrace::TraceScope;

const char* KindWord(const ProjRec& proj) { return proj.PType == Projects::kJob ? "Job" : "Master"; }

void DeleteIfPresent(const std::string& path) {
    if (Lib::ExistsFile(path)) win::DeleteFile(path.c_str());
}

std::string PrintConfigFile(const ProjRec& proj) {
    return proj.path + (proj.PType == Projects::kJob ? "\\pulldata\\wjob.dft" : "\\prntdata\\wmaster.dft");
}

// The copied print configuration takes the new project's name, path and titles; the
// explorer's current print format holds it afterwards.
void RenamePrintConfig(const ProjRec& target) {
    // For a master the job header is passed on empty; only a job has it filled in first.
    JobHdrInfo jobNfo{};
    if (target.PType == Projects::kJob) GetJobHdrInfo(target, jobNfo);
    RefreshPrintConfig(target, OutputFolders::WorkFolder(target), jobNfo, "");
}

// Offers to delete the folder as it resolves; a folder that may not be deleted stays, unasked.
bool DeleteOutsideFolder(const ProjRec& proj, const std::string& kind, const std::string& named) {
    const std::string folder = Lib::DeletableFolder(named);
    if (folder.empty()) return true;
    const std::string word = KindWord(proj);
    if (ui::ShowMessage("The " + kind + " folder for " + word + " " + proj.Name + " is " + folder +
                            ", which is not contained in the working directory for this " + word +
                            ".  Do you wish to delete this folder?",
                        "Delete " + kind + " Folder?", win::MB_ICONQUESTION | win::MB_YESNO) != win::IDYES)
        return true;
    // A failed delete is raised rather than returned, so that the handler in CheckAltDir reports
    // it; a refusal by the user counts as success.
    if (Tools::DeleteFiles(folder, 0, "") != 0) throw vb::Error(75);
    return true;
}

}  // namespace

bool DuplicateProject(const ProjRec& source, const ProjRec& target) {
    TraceScope trace(3, "FileIO:Function DuplicateProject");
    try {
        // MakeProjectDirs takes the path and type by reference and fills them in when the path is
        // empty, so it gets copies and the const target stays as it is.
        std::string path = target.path;
        std::int32_t pType = target.PType;
        // Without its folders there is nothing to copy into: a path or file access error.
        if (!MakeProjectDirs(target, path, pType)) throw vb::Error(75);
        // CopyFolderContents appends a backslash to the string it is given, so it works on a copy
        // of source.path.
        std::string from = source.path;
        bool foundSubfolder = false;
        const bool copied = CopyFolderContents(from, target.path, foundSubfolder, "", true, false, kCopyFiles, false);
        // The copy can bring along the source's location files, which name the source's own output
        // folders. They must go before the target's folders are looked up below: QmPDFDir(target)
        // and QmWQUILLDir(target) then fall back to the defaults, while a leftover file would make
        // both projects share one folder.
        DeleteIfPresent(Lib::QMPDFFile(target));
        DeleteIfPresent(Lib::QMWQUILLFile(target));
        CheckAltDir(source, kPdfFolder, kAltCopy, Lib::QmPDFDir(target));
        CheckAltDir(source, kWordFolder, kAltCopy, Lib::QmWQUILLDir(target));
        if (Lib::ExistsFile(PrintConfigFile(source))) RenamePrintConfig(target);
        return copied;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(std::string(" while attempting to duplicate ") + KindWord(source) + ".");
        return false;
    }
}

bool CheckAltDir(const ProjRec& proj, std::int32_t kind, std::int32_t action, const std::string& target) {
    TraceScope trace(3, "FileIO:Function CheckAltDir");
    const bool isPDF = kind == kPdfFolder;
    const std::string kindText = isPDF ? "PDF" : "Word";
    try {
        std::string folder =
            Lib::NoTrailingBackslash(win::FoldCase(isPDF ? Lib::QmPDFDir(proj) : Lib::QmWQUILLDir(proj)));
        if (folder.empty()) return true;
        // When duplicating, a folder inside the work folder has already come across with the main
        // copy, so only one that lies elsewhere needs work.
        if (OutputFolders::LiesWithin(folder, OutputFolders::WorkFolder(proj))) return true;
        if (action == kAltDelete) return DeleteOutsideFolder(proj, kindText, folder);
        if (target.empty()) return true;
        bool foundSubfolder = false;
        // PDFs are taken under any name and with their sub folders; Word files only from the top
        // level and only when named like a section. The action doubles as the shell operation, so
        // kAltCopy has to equal the value CopyFolderContents expects for a copy.
        return CopyFolderContents(folder, target, foundSubfolder, isPDF ? ".pdf" : ".doc", isPDF, !isPDF, action,
                                  false);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to " + std::string(action == kAltDelete ? "delete " : "copy ") + kindText +
                   " files.");
        return false;
    }
}

}  // namespace FileIO
