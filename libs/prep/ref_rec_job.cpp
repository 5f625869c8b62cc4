/*
 * Rebuilds or empties the reference articles of the listed sections in place, with a way back. A
 * run clears the state of an earlier one, loads the reference list, asks before anything is
 * stripped, and then gives each section a turn that copies it to a .REC file before changing it.
 * The copies stay until the whole list is done: a stopped run moves them back over the sections, a
 * finished one deletes them. With Flag 3 they are deleted in both cases.
 */
#include "libs/prep/ref_rec_job.h"

#include <cstring>
#include <string>
#include <vector>

#include "libs/common/format.h"
#include "libs/prep/job_process.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/print_paths.h"
#include "libs/prep/progress.h"
#include "libs/prep/references.h"
#include "libs/prep/reports.h"
#include "libs/prep/section_process.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/text_pool.h"
#include "libs/prep/text_search.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace qmprep {
namespace {

constexpr uint32_t kReconcileOptions = 0x21;
constexpr uint32_t kKeepEmptyArticle = 0x10000000;
constexpr win::UINT kErrorBox = win::MB_ICONHAND;

bool Exists(const std::string& path) { return win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES; }

// The reference list of the run: the one given, else a job's supplemental list or a
// master's MASTER.REF; null when it does not load.
char* LoadReferenceList(const char* listPath, bool isJob, const char* projectPath, const PrintPaths& paths) {
    int32_t slack = -5000;
    // A list given by the caller is a complete path, so no folder pattern goes with it.
    if (listPath != nullptr && *listPath != '\0') return LoadTextFile(nullptr, listPath, nullptr, &slack, true);
    if (isJob) return ReadSuppRefPath(paths.windowsFolder.c_str());
    return LoadTextFile("%s\\MASTER.REF", projectPath, nullptr, &slack, true);
}

// One section's turn: its original kept as the .REC copy before anything changes (an
// existing copy, left by a run that did not end, is put back first), then stripped and
// reconciled. False when the section could not be written (the run stops).
class SectionTurn {
public:
    SectionTurn(const std::string& folder, const char* name)
        : name_(name),
          rec_(PathAt("%s\\%s.REC", folder.c_str(), name)),
          sec_(PathAt("%s\\%s.SEC", folder.c_str(), name)) {}

    // Must succeed before the section is touched, as the copy is the only way back. Putting an old
    // copy back first matters: otherwise the half-changed section would be copied over its true
    // original. False when the section cannot be read or the copy cannot be written.
    bool KeepOriginal() {
        if (Exists(rec_)) win::MoveFileEx(rec_.c_str(), sec_.c_str(), win::MOVEFILE_REPLACE_EXISTING);
        const std::optional<std::string> original = win::ReadFileBytes(sec_);
        return original && win::ReplaceFileBytes(rec_, *original);
    }
    void PutBack() const {
        if (Exists(rec_)) win::MoveFileEx(rec_.c_str(), sec_.c_str(), win::MOVEFILE_REPLACE_EXISTING);
    }
    void DropCopy() const { win::DeleteFile(rec_.c_str()); }
    const std::string& SectionPath() const { return sec_; }
    // Points into the caller's list of names, which has to outlive the turn.
    const char* Name() const { return name_; }

private:
    const char* name_;
    std::string rec_;
    std::string sec_;
};

class ReferenceRun {
public:
    ReferenceRun(const PrintPaths& paths, bool isJob, int32_t flag) : paths_(paths), isJob_(isJob), flag_(flag) {}

    // False when the run must stop.
    bool Process(const char* name);
    void Finish(bool stopped);

private:
    // Held by reference, so the folders must outlive the run.
    const PrintPaths& paths_;
    bool isJob_;
    int32_t flag_;
    // The sections whose copies exist on disk; Finish settles these and no others.
    std::vector<SectionTurn> turns_;
};

// A name that is passed over counts as handled and does not stop the run. That covers the section
// of reference sources itself and names that are not bare file names.
bool ReferenceRun::Process(const char* name) {
    if (NamesReferenceSources(name) || !IsBareFileName(name)) return true;
    SectionTurn& turn = turns_.emplace_back(paths_.sourceFolder, name);
    if (!turn.KeepOriginal()) {
        // No copy was made in this turn, so the turn must go, or Finish would move or delete a
        // file that is not its own.
        turns_.pop_back();
        return true;
    }
    // The turn stays in the list after a failure here, so Finish still puts its copy back or
    // removes it.
    if (flag_ > 1 && !StripReferenceBlocks(turn.SectionPath().c_str())) {
        ui::ShowMessage(qmcommon::Format("Unable to remove references from section file %s.  This file will not be "
                                         "processed.",
                                         turn.SectionPath()),
                        "Generate Reference Articles", win::MB_OK | kErrorBox);
        return true;
    }
    // Flag 3 ends with the stripping; there is nothing to reconcile.
    if (flag_ == 3) return true;
    PrintFormat record{};
    // After stripping, a Flag 2 section may have an article without one block, and this bit keeps
    // such an article from being removed.
    record.Option = kReconcileOptions | (flag_ == 2 ? kKeepEmptyArticle : 0);
    record.Type = static_cast<int16_t>(isJob_ ? kProjectJob : kProjectMaster);
    // Source and target are the same folder: the section is rewritten where it stands.
    const SectionFolders folders{paths_.sourceFolder.c_str(), paths_.sourceFolder.c_str(), true};
    // With Flag 2 the stripped section is the source; else its original.
    const char* source = flag_ == 2 ? "%s\\%s.SEC" : "%s\\%s.REC";
    // Zero is the write failure that stops the run; the last argument is set for Flags 1 and 2.
    if (ProcessSection(name, record, source, "%s\\%s.SEC", folders, flag_ != 0) != 0) return true;
    ui::ShowMessage(qmcommon::Format("Error writing section file %s.  Files not processed.", turn.SectionPath()),
                    "Error Generating Reference Articles", win::MB_OK | kErrorBox);
    return false;
}

// Stopping is all or nothing for Flags 0 to 2: a cancel before the fifth section also restores the
// four already done. With Flag 3 the sections stripped so far stay stripped.
void ReferenceRun::Finish(bool stopped) {
    for (const SectionTurn& turn : turns_) {
        if (stopped && flag_ != 3) turn.PutBack();
        else turn.DropCopy();
    }
}

}  // namespace

// Works on a copy in memory and writes only at the end. From "<REF>a</REF>", a line break,
// "<REF>b</REF>" and a line break, both blocks and the first break go, while the last break stays
// because no block follows it.
bool StripReferenceBlocks(const char* sectionPath) {
    const std::optional<std::string> bytes = win::ReadFileBytes(sectionPath);
    if (!bytes) return false;
    std::string text = *bytes;
    bool changed = false;
    // The search resumes at the place of the removed block, where the next one now stands. A block
    // without its closing tag ends the loop and is left alone.
    for (std::size_t open = text.find("<REF>"); open != std::string::npos; open = text.find("<REF>", open)) {
        const std::size_t close = text.find("</REF>", open);
        if (close == std::string::npos) break;
        std::size_t end = close + 6;
        // The line breaks between this block and a next one go with it.
        const std::size_t next = text.find_first_not_of("\x14\r\n", end);
        if (next != std::string::npos && text.compare(next, 5, "<REF>") == 0) end = next;
        text.erase(open, end - open);
        changed = true;
    }
    // Any one of the three end marks will do. The test comes before the write, so a text that has
    // lost its end is not written back, and it also fails a file that had no block.
    const bool whole = text.find("<&END>") != std::string::npos || text.find("<END/>") != std::string::npos ||
                       text.find("</SEC>") != std::string::npos;
    if (!whole) return false;
    return !changed || win::ReplaceFileBytes(sectionPath, text);
}

int32_t GenerateReferenceArticles(win::HWND owner, const char* projectPath, const char* workingDirectory,
                                  const char* hitList, bool isJob, int32_t flag, const char* listPath) {
    // What an earlier run left in the trees and tables would otherwise mix with this run's
    // references.
    ClearReferenceTrees();
    ClearJobTables();
    if (!CreateJobPools()) return 0;
    const JobScope scope;
    // The last part of the path is the name, so "C:\JOBS\ALPHA" gives "ALPHA"; a path without a
    // backslash is used whole.
    const std::string project(projectPath);
    const std::size_t slash = project.rfind('\\');
    const std::string name = slash == std::string::npos ? project : project.substr(slash + 1);
    ReadFormFlags();
    const PrintPaths paths =
        PrepPrintPaths(isJob ? kProjectJob : kProjectMaster, projectPath, name.c_str(), workingDirectory);
    OpenProgressDialog(owner, paths.caption.c_str());
    // With no sections listed the reports are still opened and closed, and the result is 1.
    bool process = hitList != nullptr && *hitList != '\0';
    if (char* list = LoadReferenceList(listPath, isJob, projectPath, paths)) {
        SetProgressText(kProgressAction, "Loading Reference List");
        LoadReferenceArticles(list, ReferenceTarget::Supplemental, nullptr);
        FreeGlobalBuffer(list);
    } else if (!isJob && flag < 3) {
        ui::ShowMessage("Could not load Master reference list.  The Sections will not be processed.",
                        "Reference Processing", win::MB_OK | kErrorBox);
        process = false;
    }
    InitReports(paths.printFolder.c_str(), 0x20, isJob);
    SetProgressText(kProgressAction, "Processing References");
    if (process && flag > 1) {
        // Asked once for the whole list, before the first copy is made. Flag 2 fills both gaps in
        // the sentence and Flag 3 leaves them blank.
        const std::string question = qmcommon::Format(
            "QUILLMARK will%s remove all References from the Reference Articles of the Section(s)%s.  Continue?",
            flag == 2 ? " first" : "", flag == 2 ? " before generating new Reference Articles" : "");
        if (ui::ShowMessage(question, "Reference Processing", win::MB_OKCANCEL | kErrorBox) == win::IDCANCEL)
            process = false;
    }
    ReferenceRun run(paths, isJob, flag);
    bool stopped = false;
    if (process) {
        ForEachListed(hitList, [&](const char* section) {
            // Tested between sections, so a section once begun is carried through before a cancel
            // takes effect.
            if (CheckCancel()) {
                stopped = true;
                return false;
            }
            stopped = !run.Process(section);
            return !stopped;
        });
    }
    // Has to come after the last section, since until then any copy may still be needed to undo
    // the run.
    run.Finish(stopped);
    CloseReports(kReconcileOptions, isJob);
    SetProgressText(kProgressAction, "Complete");
    SetProgressText(kProgressReport, "Complete");
    return stopped ? 0 : 1;
}

}  // namespace qmprep
