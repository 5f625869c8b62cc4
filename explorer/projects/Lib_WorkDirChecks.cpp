// The checks a folder passes before it serves as a working directory.
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/FolderEntries.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Lib {

namespace {

using DebugTrace::TraceScope;

// Line breaks of these messages are a line feed followed by a carriage return.
const std::string kLfCr = "\n\r";

// The fixed folders of a working directory, made in this order.
constexpr const char* kWorkDirFolders[] = {"Masters", "Template", "Template\\wSection", "Template\\wFormat"};

void RefuseNested(const std::string& folder) {
    ui::ShowMessage(
        "Quillmark working directories should contain neither a Jobs nor a Masters "
        "folder.  Working Directory '" +
            folder + "' cannot be used." + "\r\n\r\n" + "Please choose another Working Directory.",
        "Working Directory Conflict", win::MB_ICONEXCLAMATION | win::MB_OK);
}

void ReportJobsInUse(const std::string& jobsFolder, const std::vector<std::string>& inUse) {
    const bool plural = inUse.size() > 1;
    const std::string s = plural ? "s" : "";
    // Cuts off the five characters of "\Jobs": "D:\Work\Jobs" has 12, and the first 7 give
    // "D:\Work". A shorter text gives an empty name instead of letting the unsigned subtraction
    // wrap.
    const std::string workDir = jobsFolder.substr(0, jobsFolder.size() < 5 ? 0 : jobsFolder.size() - 5);
    std::string text = "Quillmark cannot use " + workDir +
                       " as a working directory, because it contains the following Job" + s + " whose name" + s +
                       (plural ? " are" : " is") + " already in use: " + kLfCr + kLfCr;
    for (const std::string& name : inUse) text += name + kLfCr;
    ui::ShowMessage(text, "Working Directories", win::MB_ICONEXCLAMATION | win::MB_OK);
}

// An existing folder succeeds without a question. Answering No returns false with nothing created.
bool CreateJobsFolder(const std::string& jobs, bool askBeforeCreating) {
    if (ExistsFolder(jobs)) return true;
    if (askBeforeCreating && ui::ShowMessage("The specified folder does not exist.  Do you want to create it?",
                                             "Create Directory", win::MB_ICONQUESTION | win::MB_YESNO) == win::IDNO)
        return false;
    return MakePath(jobs);
}

}  // namespace

// The nesting check runs before anything is created. Later refusals leave what was already made,
// so after false the Jobs folder may exist. The Jobs folder must come before InUseWDJobs, which
// lists its contents.
bool CheckQMWorkDirs(std::string folder, bool nestingCheck, bool askBeforeCreating) {
    TraceScope trace(3, "Lib:Function CheckQMWorkDirs");
    folder = NoTrailingBackslash(folder);
    try {
        if (nestingCheck && (ChkForFolder(folder, "masters") || ChkForFolder(folder, "jobs"))) {
            RefuseNested(folder);
            return false;
        }
        const std::string jobs = folder + "\\Jobs";
        if (!CreateJobsFolder(jobs, askBeforeCreating)) return false;
        // This is more than a check: when no name clashes, it also adds the folder's jobs to
        // gJobs. With nestingCheck false neither happens.
        if (nestingCheck && InUseWDJobs(jobs, true, true, true)) return false;
        for (const char* sub : kWorkDirFolders)
            if (!FileIO::ChkCreatFolder(folder + "\\" + sub)) return false;
        return true;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MyErr(" while checking for existence of working directory " + folder);
        return false;
    }
}

// Finds folderName as a whole path component. Only the path is lowered, so folderName must come in
// lower case. In "D:\Jobs2\jobs" the search for "\jobs" first hits at 2, where a "2" follows and
// rules it out, then at 8, where the text ends, so the result is true.
bool ChkForFolder(const std::string& path, std::string folderName) {
    TraceScope trace(3, "Lib:Function ChkForFolder");
    const std::string lower = win::LowerCase(path);
    if (folderName.empty() || folderName[0] != '\\') folderName.insert(0, "\\");
    for (std::size_t hit = lower.find(folderName); hit != std::string::npos; hit = lower.find(folderName, hit + 1)) {
        const std::size_t after = hit + folderName.size();
        if (after == lower.size() || lower[after] == '\\') return true;
    }
    return false;
}

// Works all or nothing: a single clash returns true and leaves gJobs as it was, even for the names
// that were free. That is why new names are collected first and appended only after the whole
// folder has been read.
bool InUseWDJobs(const std::string& jobsFolder, bool addToJobList, bool showMessage, bool useCnMasters) {
    TraceScope trace(3, "Lib:Function InUseWDJobs");
    std::vector<std::string> inUse, newJobs;
    for (const auto& entry : ProjectFolders::ListFolder(jobsFolder + "\\*.*")) {
        if (!entry.IsFolder()) continue;
        // ProjNameInUse compares names exactly, so the folder name is folded here; the same folded
        // form goes into the job list.
        const std::string name = win::FoldCase(entry.name);
        std::int32_t pType = 0;
        std::string workFolder, projPath;
        if (ProjNameInUse(name, useCnMasters, pType, workFolder, projPath) > 0) inUse.push_back(name);
        else if (addToJobList) newJobs.push_back(name);
    }
    if (!inUse.empty()) {
        if (showMessage) ReportJobsInUse(jobsFolder, inUse);
        return true;
    }
    std::vector<ProjRec>& jobs = Projects::gJobs();
    if (!newJobs.empty() && jobs.empty()) jobs.emplace_back();  // the list counts from 1
    // Only the name and type are set at this point. The path is not, so code that finds such a
    // record by name cannot yet rely on its path.
    for (const std::string& name : newJobs) {
        ProjRec job;
        job.Name = name;
        job.PType = Projects::kJob;
        jobs.push_back(std::move(job));
    }
    return false;
}

}  // namespace Lib
