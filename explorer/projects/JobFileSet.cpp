#include "explorer/projects/JobFileSet.h"

#include <optional>

#include "explorer/base/FileIO.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/FileIO_WholeWrite.h"
#include "platform/cp1252.h"
#include "platform/fault.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace FileIO {

namespace {

// The files a set may hold: nothing else is ever renamed on a marker's word.
constexpr const char* kSetNames[] = {"wjob.hdr", "wjob.drv", "Wjob2.hdr", "wjob.dft"};

std::string PulldataOf(const ProjRec& proj) { return win::NoTrailingBackslash(proj.path) + "\\pulldata\\"; }

// The staged file in place of the old one: an old file keeps its permission bits, and a
// read-only one refuses.
bool PutInPlace(const std::string& folder, const std::string& name) {
    if (win::fault::Fire("jobset.rename")) return false;
    const std::string target = folder + name;
    const std::string staged = folder + StagedName(name);
    if (Lib::ExistsFile(target)) return win::ReplaceFile(target.c_str(), staged.c_str()) != 0;
    return win::MoveFileEx(staged.c_str(), target.c_str(), 0) != 0;
}

// A staged name that is missing, or that names a folder, the delete refuses: it needs no
// look beforehand.
void DeleteStaged(const std::string& folder) {
    for (const char* name : kSetNames) win::DeleteFile((folder + StagedName(name)).c_str());
}

std::string MarkerText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\r\n";
    return text;
}

// The set's names put in place one after another; the marker goes once all are there.
bool FinishFromMarker(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (Lib::ExistsFile(folder + StagedName(name)) && !PutInPlace(folder, name)) {
            FileIO::PendWriteError();
            ui::ShowMessage("Error while renaming the " + name + " in " + folder + ". Operation incomplete.",
                            Startup::AppTitle(), win::MB_OK);
            return false;
        }
    const std::string marker = folder + kJobFileSetMarker;
    win::DeleteFile(marker.c_str());
    // A staged file the marker does not name was never part of the set.
    DeleteStaged(folder);
    return true;
}

}  // namespace

std::string StagedName(const std::string& name) { return name + ".new"; }

std::vector<std::string> ParseJobFileSetMarker(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string& line : Lib::TextLines(text))
        for (const char* name : kSetNames)
            if (win::FoldCase(line) == win::FoldCase(name)) names.push_back(name);
    return names;
}

JobFileSet::JobFileSet(const ProjRec& proj) : proj_(proj), folder_(PulldataOf(proj)) {}

JobFileSet::~JobFileSet() {
    if (!committed_) DeleteStaged(folder_);
}

bool JobFileSet::StageJobInfo(const JobInfo& info) {
    DebugTrace::TraceScope trace(3, "FileIO:Function StageJobInfo");
    for (const JobFileWrite& file : JobFileWrites(proj_, info)) {
        // A read-only old file refuses the set before anything is written.
        const std::string target = folder_ + file.name;
        const bool refused = Lib::ExistsFile(target) && !win::MayWrite(target);
        if (refused || WriteWhole(folder_ + StagedName(file.name), file.bytes) != WriteResult::Written) {
            if (refused) FileIO::PendWriteError();
            ShowJobWriteError(file.writeIntro, file.separator);
            return false;
        }
        AddStaged(file.name);
    }
    return true;
}

void JobFileSet::AddStaged(const std::string& name) {
    if (Lib::ExistsFile(folder_ + StagedName(name))) names_.push_back(name);
}

bool JobFileSet::Commit() {
    DebugTrace::TraceScope trace(3, "FileIO:Function CommitJobFileSet");
    if (!win::ReplaceFileBytes(folder_ + kJobFileSetMarker, MarkerText(names_))) {
        FileIO::PendWriteError();
        ShowJobWriteError(
            std::string("The following error was encountered while writing the job file '") + kJobFileSetMarker + "':",
            " - ");
        return false;
    }
    committed_ = true;
    return FinishFromMarker(folder_, names_);
}

bool FinishJobFileSet(const ProjRec& proj) {
    DebugTrace::TraceScope trace(3, "FileIO:Function FinishJobFileSet");
    if (proj.PType != Projects::kJob || proj.path.empty()) return false;
    const std::string folder = PulldataOf(proj);
    const std::optional<std::string> marker = win::ReadFileBytes(folder + kJobFileSetMarker);
    if (!marker) {
        DeleteStaged(folder);
        return false;
    }
    FinishFromMarker(folder, ParseJobFileSetMarker(*marker));
    return true;
}

}  // namespace FileIO
