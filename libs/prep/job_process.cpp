/*
 * Runs a whole job: loads the tables, writes the project tables of contents, processes the listed
 * sections and then the templates, and finally reconciles and closes the reports. ProcessJob sets
 * the order and JobRun carries the steps out, sharing the record, the paths and a copy of the
 * options. Job tables, pools, reports and the progress window live outside JobRun, and JobScope
 * gives them back on the way out. Cancelling skips the remaining optional loads, tables and list
 * entries, while the closing steps still run.
 */
#include "libs/prep/job_process.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "libs/abi/print_format_bits.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/print_paths.h"
#include "libs/prep/progress.h"
#include "libs/prep/read_ahead.h"
#include "libs/prep/references.h"
#include "libs/prep/reports.h"
#include "libs/prep/section_process.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/submittals.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/text_pool.h"
#include "libs/prep/toc.h"

namespace qmprep {
namespace {

constexpr uint32_t kSubmittalTableMask = 0x708140;
constexpr uint32_t kAddressTableMask = print_bits::kOptReconcileAddresses | print_bits::kOptAddressVerification;
constexpr uint32_t kSupplementalMask = 0x202A0;
constexpr uint32_t kReportMask = 0xE2;

bool Has(uint32_t option, uint32_t bits) { return (option & bits) != 0; }

// Sections and templates come only by bare names.
bool IsListedName(std::string_view name) {
    // Listed names are put into paths such as "%s\\%s.SEC", where a separator, a colon or ".."
    // could lead out of the folder.
    return name.find_first_of("\\/:") == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// Holds references to the record and the paths, so both must outlive it; ProcessJob keeps them in
// the same call.
class JobRun {
public:
    JobRun(PrintFormat& record, const PrintPaths& paths) : record_(record), paths_(paths), option_(record.Option) {}

    void LoadTables();
    // The project tables of contents; they read ahead the listed sections when the section
    // loop follows.
    void WriteProjectTables(const char* sectionList);
    void ProcessList(const char* list, uint32_t cleared, const char* sourceFormat, const char* printFormat);
    void Finish();

private:
    static bool Cancelled() { return CheckCancel(); }
    // The sections the loop will load, read ahead by the tables of contents.
    void ReadAheadSections(const char* sectionList);

    PrintFormat& record_;
    const PrintPaths& paths_;
    // Copied at the start, because ProcessList changes the record's Option while it runs.
    // Decisions in this class test the copy.
    uint32_t option_;
    // Stays kNoAddressFile when the address table is not wanted or the job is cancelled before it
    // loads; Finish passes it on as it is.
    int32_t addressKind_ = kNoAddressFile;
};

void JobRun::LoadTables() {
    // Must come before the tables of contents and sections are written, since they go to the same
    // folder and their types (TOC, DOC, PRN) are among those deleted.
    DeleteOldPrintFiles(paths_.printFolder.c_str());
    LoadPullTable(paths_.sourceFolder.c_str());
    if (!Cancelled() && Has(option_, kSubmittalTableMask))
        LoadSubmittalTable(paths_.sourceFolder.c_str(), record_.Format);
    if (!Cancelled() && Has(option_, kAddressTableMask))
        addressKind_ = LoadAddressTable(paths_.sourceFolder.c_str(), record_.Format);
    if (!Cancelled() && Has(option_, kSupplementalMask)) {
        // The list returned belongs to this block and is freed once its articles are loaded; null
        // skips the step.
        if (char* list = ReadSuppRefPath(paths_.windowsFolder.c_str())) {
            SetProgressText(kProgressAction, "Loading Supplemental Table");
            LoadReferenceArticles(list, ReferenceTarget::Supplemental, nullptr);
            FreeGlobalBuffer(list);
        }
    }
    if (Has(option_, kReportMask)) InitReports(paths_.printFolder.c_str(), option_, record_.Type == kProjectJob);
}

// Does nothing unless sections will be processed. The name filter and the path form match those of
// the section pass, so the files read ahead are the ones it will ask for.
void JobRun::ReadAheadSections(const char* sectionList) {
    if (!Has(option_, print_bits::kOptPrepSections)) return;
    std::vector<std::string> loaded;
    ForEachListed(sectionList, [&](const char* name) {
        if (IsListedName(name)) loaded.push_back(PathAt("%s\\%s.SEC", paths_.sourceFolder.c_str(), name));
        return true;
    });
    BeginReadAhead(loaded);
}

void JobRun::WriteProjectTables(const char* sectionList) {
    static constexpr struct {
        uint32_t bit;
        const char* file;
        bool withScope;
        bool master;
    } kTables[] = {{print_bits::kOptProjectToc, "PROJECT.TOC", false, false},
                   {print_bits::kOptProjectTocScope, "PROJSCP.TOC", true, false},
                   {print_bits::kOptMasterToc, "SHELF.DOC", false, true},
                   {print_bits::kOptMasterTocScope, "SCOPE.DOC", true, true}};
    // Reading ahead starts once, and just when at least one table of contents is wanted.
    if (std::any_of(std::begin(kTables), std::end(kTables), [&](const auto& table) { return Has(option_, table.bit); }))
        ReadAheadSections(sectionList);
    for (const auto& table : kTables) {
        if (Cancelled() || !Has(option_, table.bit)) continue;
        // strnlen bounds the copy, as a Name that fills its whole field has no NUL.
        const std::string title = table.master ? std::string(record_.Name, strnlen(record_.Name, sizeof record_.Name))
                                               : std::string("PROJECT");
        WriteProjectToc(table.file, title.c_str(), paths_.sourceFolder.c_str(), paths_.printFolder.c_str(),
                        table.withScope, table.master, record_.Format);
    }
    StopReadingAhead();
}

void JobRun::ProcessList(const char* list, uint32_t cleared, const char* sourceFormat, const char* printFormat) {
    // The cleared bits are off in the record just while this list runs, because ProcessSection
    // gets its options from there. The section pass hides kOptOtherDocuments, the template pass
    // the two section contents bits.
    record_.Option = option_ & ~cleared;
    const SectionFolders folders{paths_.sourceFolder.c_str(), paths_.printFolder.c_str()};
    ForEachListed(list, [&](const char* name) {
        // Returning false ends the walk, yet the lines after it still run, so a cancelled list
        // also gets its options restored.
        if (Cancelled()) return false;
        // A rejected name is passed over and the walk goes on with the next one.
        if (IsListedName(name)) ProcessSection(name, record_, sourceFormat, printFormat, folders, true);
        return true;
    });
    record_.Option = option_;
    // Reached after each list and again from JobScope, so EndReadAhead must bear repeated calls.
    EndReadAhead();
}

// There is no cancel check here. CloseReports runs under the same mask and job type test as
// InitReports in LoadTables.
void JobRun::Finish() {
    if (Has(option_, print_bits::kOptReconcileAddresses)) ReconcileAddresses(paths_.printFolder.c_str(), addressKind_);
    if (Has(option_, print_bits::kOptReconcileSubmittals))
        ReconcileSubmittals(paths_.printFolder.c_str(), record_.Format);
    if (Has(option_, kReportMask)) CloseReports(option_, record_.Type == kProjectJob);
}

}  // namespace

// Tables go before pools because their entries point to strings in the job pool. After a normal
// run ProcessJob has already cleared both, so these calls must be harmless the second time.
JobScope::~JobScope() {
    EndReadAhead();
    DiscardReports();
    ClearJobTables();
    FreeJobPools();
    CloseProgressDialog();
}

int32_t ProcessJob(win::HWND owner, PrintFormat& record, const char* workingDirectory, const char* sectionList,
                   const char* templateList) {
    ClearReferenceTrees();
    ClearJobTables();
    // Without pools the job ends before the scope exists, so nothing below has been opened or
    // needs giving back.
    if (!CreateJobPools()) return 0;
    // From here on, leaving the function by any return or exception runs the cleanup.
    const JobScope scope;
    ReadFormFlags();
    // The record's fields may be filled to the last byte without a NUL, so they are copied into
    // bounded strings first.
    const std::string path(record.path, strnlen(record.path, sizeof record.path));
    const std::string name(record.Name, strnlen(record.Name, sizeof record.Name));
    const PrintPaths paths = PrepPrintPaths(record.Type, path.c_str(), name.c_str(), workingDirectory);
    OpenProgressDialog(owner, paths.caption.c_str());
    JobRun run(record, paths);
    run.LoadTables();
    run.WriteProjectTables(sectionList);
    const uint32_t option = record.Option;
    if (!CheckCancel() && Has(option, print_bits::kOptPrepSections))
        run.ProcessList(sectionList, print_bits::kOptOtherDocuments, "%s\\%s.SEC", "%s\\%s.PRN");
    // Templates keep the TPL extension in both folders, whereas sections go from SEC to PRN.
    if (!CheckCancel() && Has(option, print_bits::kOptOtherDocuments)) {
        SetProgressText(kProgressAction, "Processing Templates");
        run.ProcessList(templateList, print_bits::kOptSectionToc | print_bits::kOptSectionTocScope, "%s\\%s.TPL",
                        "%s\\%s.TPL");
    }
    run.Finish();
    ClearJobTables();
    FreeJobPools();
    SetProgressText(kProgressAction, "Complete");
    SetProgressText(kProgressReport, "Complete");
    // Asked once more at the end, so a cancel during the last steps also returns 0.
    return CheckCancel() ? 0 : 1;
}

}  // namespace qmprep
