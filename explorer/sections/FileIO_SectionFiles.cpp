/*
 * Overwrites, deletes and creates the section files of a project and keeps its pull table and
 * outline in step with them. OverwriteSections looks up each section's source in the job outline,
 * copies the file from there and then reads the new titles into the outline. DeleteSections reads
 * the outline before it removes files, drops the matching rows and lets RebuildTables write both
 * tables. MakeTemplateSection fills a template's placeholders and writes the result as a new
 * section, after putting a file already at that path into the recycle bin. Failures are told to
 * the user in messages, while the confirmations of overwriting and deleting depend on the
 * bConfirmFileOps setting.
 */
#include "explorer/sections/FileIO_SectionFiles.h"

#include <cstdio>
#include <vector>

#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Merge.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/last_error.h"
#include "platform/shell_desktop.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

namespace FileIO {

namespace {

using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;

constexpr std::int32_t kToRecycleBin = 84;
constexpr const char* kTryAdding =
    "Try using the Add Sections dialog box to locate the new section you want to use in place of the existing one.";

void Inform(const std::string& text) { ui::ShowMessage(text, "Quillmark", win::MB_OK | win::MB_ICONINFORMATION); }
void Plain(const std::string& text) { ui::ShowMessage(text, "Quillmark", win::MB_OK); }

// The folder a section is taken from again: the connected master of that name, else the
// sections folder of the first job of that name; empty when neither is there.
std::string SourceFolder(const std::string& source) {
    // A master wins over a job of the same name; the jobs are searched only when no master folder
    // comes back.
    std::string folder = Lib::GetMasterDir(source, false);
    if (!folder.empty()) return folder;
    const std::vector<ProjRec>& jobs = Projects::gJobs();
    // Starts at 1, so entry 0 is never matched; a list with no further entries gives the empty
    // result.
    for (std::size_t i = 1; i < jobs.size(); ++i)
        if (jobs[i].Name == source) return jobs[i].path + "\\pulldata";
    return {};
}

// The outline's number is trimmed before the comparison but the sought one is not, so it must come
// without padding. The pointer leads into entries and holds only while that vector is unchanged;
// null means no such row.
const JobOtlEntry* OutlineEntry(const std::vector<JobOtlEntry>& entries, const std::string& number) {
    for (const JobOtlEntry& entry : entries)
        if (Print::MyTrim(entry.Section) == number) return &entry;
    return nullptr;
}

// The titles of the overwritten sections read again into the outline (a job's pull table
// holds no titles).
void RefreshTitles(const ProjRec& job, const std::vector<std::string>& numbers) {
    // Called after the copying, so that the titles come from the new files. When the outline
    // cannot be read, it is left as it is without a message.
    const std::string dir = Lib::GetSectionsDir(job, false);
    std::vector<JobOtlEntry> entries;
    if (!ReadJobOutline(dir, entries, nullptr)) return;
    for (const std::string& number : numbers) {
        const std::string title = Lib::GetSecTitle(dir + "\\" + number + ".sec", "", "");
        // Does not stop at the first match, so every row with this number gets the title.
        for (JobOtlEntry& entry : entries)
            if (Print::MyTrim(entry.Section) == number) entry.Title = title;
    }
    std::string master;
    SetJobOutline(job, entries, nullptr, master, false);
}

// Expects a count of at least 1, as the caller handles 0 itself. last is the last number tried,
// not the last one copied, so it is named only when the list has a single entry: one success out
// of three reads "1 section has been overwritten."
std::string OverwriteCompletion(std::int16_t count, const SortCollection& sections, const std::string& last) {
    if (count > 1) return std::to_string(count) + " sections have been overwritten.";
    return sections.Count() == 1 ? "Section " + last + " has been overwritten." : "1 section has been overwritten.";
}

// Drops the deleted sections' outline rows (a job) or their ".cvr" companions (a master).
void AfterDeletion(const ProjRec& proj, const std::vector<std::string>& numbers, SortCollection* outline) {
    // outline is null for a master, and also for a job whose outline could not be read; such a job
    // has nothing to drop here. A section without a row in the outline is passed over.
    const std::string dir = Lib::GetSectionsDir(proj, false);
    for (const std::string& number : numbers) {
        if (outline != nullptr) {
            const std::int16_t row = outline->Match(number, false);
            if (row > 0) outline->Remove(std::int32_t{row});
        } else if (proj.PType == Projects::kMaster && Lib::ExistsFile(dir + "\\" + number + ".cvr")) {
            Tools::DeleteFiles(dir + "\\" + number + ".cvr", 0, "");
        }
    }
}

// The pull table generated from the folder and a job's outline written; false when either
// failed.
bool RebuildTables(const ProjRec& proj, SortCollection* outline, std::vector<JobOtlEntry>& entries) {
    const std::string dir = Lib::GetSectionsDir(proj, false);
    bool rebuilt = true;
    try {
        Q::GenPullTable_ZZ(dir, dir, 0, proj.PType == Projects::kMaster ? 1 : 0, 0);
        rebuilt = Lib::ExistsFile(dir + "\\pull.tbl");
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        // Does not return here: a job's outline is still written after its pull table failed, and
        // only the result stays false.
        rebuilt = false;
    }
    if (proj.PType != Projects::kJob) return rebuilt;
    std::string master;
    try {
        // SetJobOutline stands before the "&& rebuilt" because the other order would skip writing
        // the outline whenever the pull table had failed. Its last argument is true just when no
        // outline rows could be read beforehand.
        return SetJobOutline(proj, entries, outline, master, outline == nullptr) && rebuilt;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        return false;
    }
}

// Words the message by the size of the list: 0 gives "No sections have", 1 names the section, and
// more are spelled out by NumToWord.
std::string DeletedCompletion(const ProjRec& proj, const SortCollection& sections, const std::string& first) {
    std::string counted;
    if (sections.Count() == 1) {
        counted = "Section " + first + " has";
    } else {
        std::int16_t capitalise = 1;
        const std::string word = sections.Count() == 0 ? "No" : Lib::NumToWord(sections.Count(), capitalise);
        counted = word + " sections have";
    }
    return counted + " been deleted from " + (proj.PType == Projects::kJob ? "Job " : "Master ") + proj.Name;
}

// Keeps the last two digits with a leading zero: 2024 gives "24" and 3 gives "03". The remainder
// also keeps the result within the small buffer.
std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text at `at` for `size` bytes stands beside a digit, so is part of a longer number.
bool InsideNumber(const std::string& text, std::size_t at, std::size_t size) {
    // The bounds are tested before each neighbour is read, so the start and end of the text count
    // as not being a digit.
    return (at > 0 && IsDigit(text[at - 1])) || (at + size < text.size() && IsDigit(text[at + size]));
}

// Every occurrence replaced, the search going on after each inserted value; a placeholder
// of digits only where it is not part of a longer number ("100000" stays).
void ReplaceEach(std::string& text, const std::string& placeholder, const std::string& value) {
    // The first character decides for the whole placeholder, so "00 00 00.00 00" is guarded like
    // "00000". A placeholder must not be empty, as front() needs a character.
    const bool numeric = IsDigit(placeholder.front());
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
        if (numeric && InsideNumber(text, at, placeholder.size())) {
            // Skips the rest of the digit run rather than one place. In "100000" the placeholder
            // "00000" is found at index 1 beside the "1"; the run reaches the end of the text, so
            // the search stops.
            at = text.find_first_not_of("0123456789", at);
            if (at == std::string::npos) break;
            continue;
        }
        text.replace(at, placeholder.size(), value);
        // Steps over the inserted value; a value that contains its own placeholder would otherwise
        // be found again without end.
        at += value.size();
    }
}

}  // namespace

std::int16_t OverwriteSections(const ProjRec& job, SortCollection& sections) {
    TraceScope trace(3, "FileIO:Function OverwriteSections");
    std::vector<JobOtlEntry> entries;
    // Without a readable outline no source is known, so it returns 0 before any message is shown.
    if (!ReadJobOutline(Lib::GetSectionsDir(job, false), entries, nullptr)) return 0;
    std::int16_t count = 0;
    std::vector<std::string> overwritten;
    std::string last;
    for (const std::string& number : ListedNumbers(sections)) {
        // Set before the attempt, so it also names a section that is then skipped.
        last = number;
        const JobOtlEntry* row = OutlineEntry(entries, number);
        if (row == nullptr) {
            Inform("Unable to overwrite Section " + number +
                   " because the source of this Section could not be determined.\r\n\r\n" + kTryAdding);
            continue;
        }
        const std::string folder = SourceFolder(row->Source);
        if (!folder.empty() && CopySection(number, folder, job)) {
            ++count;
            overwritten.push_back(number);
            continue;
        }
        Inform("Unable to overwrite Section " + number + " from source " + row->Source + ".\r\n\r\n" + kTryAdding);
    }
    // Only the numbers really copied are refreshed; a skipped section keeps its title in the
    // outline.
    if (!overwritten.empty()) RefreshTitles(job, overwritten);
    // Total failure is reported whatever the setting says; only the confirmation of success can be
    // turned off.
    if (count == 0) Inform("No sections were overwritten.");
    else if (MainWindow::Settings().bConfirmFileOps) Inform(OverwriteCompletion(count, sections, last));
    return count;
}

std::int32_t DeleteSections(const ProjRec& proj, SortCollection& sections) {
    TraceScope trace(3, "FileIO:Function DeleteSections");
    const std::string dir = Lib::GetSectionsDir(proj, false);
    std::vector<JobOtlEntry> entries;
    SortCollection outlineRows;
    SortCollection* outline = nullptr;
    if (proj.PType == Projects::kJob) {
        try {
            // Read while the files still exist. A failure here does not stop the deletion: outline
            // stays null, and RebuildTables passes that on to SetJobOutline.
            if (ReadJobOutline(dir, entries, &outlineRows)) outline = &outlineRows;
        } catch (const vb::Error& error) {
            vb::Err().SetFrom(error);
        }
    }
    const std::vector<std::string> numbers = ListedNumbers(sections);
    bool failed = false;
    if (!Tools::DeleteFileCollection(dir, numbers, ".sec", kToRecycleBin)) {
        Plain("Error attempting to delete section files. Not all sections deleted.");
        // The rows and ".cvr" files are left alone in this case, because the call does not tell
        // which sections are gone.
        failed = true;
    } else {
        AfterDeletion(proj, numbers, outline);
    }
    // entries still holds the rows read before the deletion; the rows already reduced travel in
    // outline instead.
    entries.clear();
    // RebuildTables stands first so that it also runs after a failed deletion, when some files may
    // be gone. The second message is then suppressed, as the user has already been told.
    if (!RebuildTables(proj, outline, entries) && !failed) {
        Plain("The sections were deleted, but the section list of " + Lib::ProjType(proj, true) + proj.Name +
              " could not be brought up to date.");
        failed = true;
    }
    if (failed) return 0;
    if (MainWindow::Settings().bConfirmFileOps)
        Inform(DeletedCompletion(proj, sections, numbers.empty() ? "" : numbers.front()));
    // The count is that of the list passed in, so an empty list returns 0 just as a failure does.
    return sections.Count();
}

// The fills run in the listed order, each over the result of the one before, and match case
// exactly, which is why the month and year pair is listed twice. For May 2024 with "/" as the date
// separator, "mm/yy" becomes "05/24" and "yyyy" becomes "2024".
std::string FillTemplate(std::string text, const std::string& newNumber, const win::SYSTEMTIME& today) {
    const std::string monthYear = TwoDigits(today.wMonth) + vb::DateSeparator() + TwoDigits(today.wYear);
    const std::pair<const char*, std::string> fills[] = {
        {"?????", newNumber},
        {"00000", newNumber},
        {"00 00 00.00 00", newNumber},
        {"mm/yy", monthYear},
        {"MM/YY", monthYear},
        {"mmmm", vb::MonthName(today.wMonth)},
        {"yyyy", std::to_string(today.wYear)},
    };
    for (const auto& [placeholder, value] : fills) ReplaceEach(text, placeholder, value);
    return text;
}

bool MakeTemplateSection(const std::string& templateName, const std::string& templateFolder,
                         const std::string& newNumber, const ProjRec& proj) {
    TraceScope trace(3, "FileIO:Function MakeTemplateSection");
    const std::string templatePath = templateFolder + "\\" + templateName + ".tpl";
    const std::string sectionPath = Lib::GetSectionsDir(proj, false) + "\\" + newNumber + ".sec";
    const std::string text = GetFileBuf(templatePath, false);
    // An empty template is treated like an unreadable one, so no empty section is created.
    if (text.empty()) {
        Plain("Could not read template file " + templatePath);
        return false;
    }
    win::SYSTEMTIME today{};
    win::GetLocalTime(&today);
    const std::string filled = FillTemplate(text, newNumber, today);
    const win::DWORD trashed = win::CopyToRecycleBin(sectionPath);
    // A missing old file is the normal case for a new number. After any other error the && keeps
    // ReplaceFileBytes from running, so an existing section is not replaced unless it reached the
    // recycle bin.
    if ((trashed == win::ERROR_SUCCESS || trashed == win::ERROR_FILE_NOT_FOUND) &&
        win::ReplaceFileBytes(sectionPath, filled))
        return true;
    // Puts the recycle bin's error code back as the last error before PendWriteError is called;
    // when the write itself failed, the last error is left untouched.
    if (trashed != win::ERROR_SUCCESS && trashed != win::ERROR_FILE_NOT_FOUND) win::SetLastError(trashed);
    PendWriteError();
    Lib::MyErr(" while creating " + sectionPath);
    return false;
}

}  // namespace FileIO
