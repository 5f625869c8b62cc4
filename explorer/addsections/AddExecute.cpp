/*
 * Carries out the pending rows of the contents list on the project's files and brings the pull
 * table and outline into line with the result. For sections, CarryOut first writes the list to a
 * record file, then walks the rows, runs the after-steps if every row succeeded, syncs the new
 * files to disk and deletes the record last. A record still present later means the run was cut
 * short, and RecoverInterruptedAdd then rebuilds the tables from the sections the folder holds.
 * The walk shares one Walk object; each row handled ends as "Done", as "Error" or flagged for
 * removal.
 */
#include "explorer/addsections/AddExecute.h"

#include <algorithm>
#include <utility>

#include "explorer/addsections/AddSourceLists.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/SortCollection.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Merge.h"
#include "explorer/sections/FileIO_Rename.h"
#include "explorer/sections/FileIO_SectionFiles.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/shell_desktop.h"
#include "platform/sync_batch.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace AddSecs {

namespace {

using DebugTrace::TraceScope;

constexpr std::int32_t kTrashFlags = 0x454;
constexpr std::int32_t kCopyFlags = 0x54;
constexpr std::int32_t kCopyOperation = 2;
constexpr std::size_t kSectionWidth = 14;

// One run of OK over the list.
struct Walk {
    ContentsList& contents;
    const ExecuteTarget& target;
    SortCollection& added;
    SortCollection& changed;
    std::string folder;  // the project's section folder, no trailing "\"
    // Parallel to contents.rows. A finished deletion is only flagged here, since erasing it during
    // the walk would shift the indices and references the other functions hold.
    std::vector<bool> removed;
    bool ok = true;
};

// A name that stays one element of the folder it is joined to.
bool IsPlainName(const std::string& name) {
    // The test for ".." refuses it anywhere in the name, so "a..b" fails too.
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

// Section runs require a section number, and a template's Source must also be a plain name because
// SourceFile builds the ".tpl" path from it. Other runs check Section as a file name.
bool ValidItem(const Walk& walk, const OutlineRow& row) {
    if (!walk.target.addingSections) return IsPlainName(row.Section) && Lib::ValidQMFileName(row.Section);
    if (!IsSectionNumber(row.Section)) return false;
    return row.Action != kAddTemplate && row.Action != kOverwriteTemplate ? true : IsPlainName(row.Source);
}

// Section numbers compare exactly; document names ignore case, as Windows file names do.
bool SameItem(const Walk& walk, const std::string& a, const std::string& b) {
    return walk.target.addingSections ? a == b : win::FoldCase(a) == win::FoldCase(b);
}

// The project's file of an addition: a section, or a document under its new name with the
// extension of the file it copies.
std::string TargetFile(const Walk& walk, const OutlineRow& row) {
    // For a document, Origin "C:\docs\memo.doc" and Section "note" give "note.doc" in the
    // project's folder.
    if (row.Action != kAddDocument) return walk.folder + "\\" + row.Section + ".sec";
    const std::size_t dot = row.Origin.rfind('.');
    return walk.folder + "\\" + row.Section + (dot == std::string::npos ? std::string() : row.Origin.substr(dot));
}

// The file an addition takes its content from.
std::string SourceFile(const OutlineRow& row) {
    // Origin is the whole file path for a document but a folder for sections and templates; a
    // template's file is named by Source, not by Section.
    if (row.Action == kAddDocument) return row.Origin;
    if (row.Action == kAddTemplate || row.Action == kOverwriteTemplate) return row.Origin + "\\" + row.Source + ".tpl";
    return row.Origin + "\\" + row.Section + ".sec";
}

// A copy of the file in the Trash, the file left in place for the new one to replace.
void KeepInTrash(const std::string& file) {
    if (Lib::ExistsFile(file)) win::CopyToRecycleBin(file);
}

bool CopyDocument(const Walk& walk, const OutlineRow& row) {
    const std::string& path = row.Origin;
    const std::size_t slash = path.rfind('\\');
    const std::size_t dot = path.rfind('.');
    // A last dot before the last backslash belongs to a folder name, so the file has no extension
    // and is refused. For "C:\docs\memo.doc" the backslash is at 7 and the dot at 12, which cuts
    // out the four characters "memo".
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return false;
    std::int32_t flags = kCopyFlags;
    const std::vector<std::string> names{path.substr(slash + 1, dot - slash - 1)};
    const std::vector<std::string> newNames{row.Section};
    return Tools::XFerFileCollection(path.substr(0, slash), walk.folder, names, &newNames, path.substr(dot),
                                     path.substr(dot), kCopyOperation, flags, true);
}

// Writes the row's item into the project, replacing what is there in one step.
bool PutInPlace(Walk& walk, const OutlineRow& row) {
    if (row.Action == kAddDocument) return CopyDocument(walk, row);
    if (row.Action == kAddTemplate || row.Action == kOverwriteTemplate)
        return FileIO::MakeTemplateSection(row.Source, row.Origin, row.Section, walk.target.proj);
    return FileIO::CopySection(row.Section, row.Origin, walk.target.proj);
}

// Records the outcome of one row. A copied section enters changed, and added as well if it was
// new; templates and documents enter neither. Match keeps a section from being entered twice.
void Mark(Walk& walk, OutlineRow& row, bool done) {
    // The action must be read before it is overwritten with the outcome below.
    const bool copied = row.Action == kAddSection || row.Action == kOverwriteSection;
    if (done && copied) {
        if (row.Action == kAddSection && walk.added.Match(row.Section, false) == 0) walk.added.Add(row.Section, 0);
        if (walk.changed.Match(row.Section, false) == 0) walk.changed.Add(row.Section, 0);
    }
    row.Action = done ? kDone : kError;
    // One failure keeps ok false for the rest of the walk, though later rows are still carried
    // out.
    walk.ok = walk.ok && done;
}

// An addition or overwrite; replacing says an existing file of the number is to go.
void CarryOutAddition(Walk& walk, OutlineRow& row, bool replacing) {
    // A row without an Origin has no file to copy from and fails before anything in the project is
    // touched.
    if (!ValidItem(walk, row) || row.Origin.empty()) {
        Mark(walk, row, false);
        return;
    }
    const std::string target = TargetFile(walk, row);
    const bool overwrite = row.Action == kOverwriteSection || row.Action == kOverwriteTemplate;
    const bool templated = row.Action == kAddTemplate || row.Action == kOverwriteTemplate;
    // The old file goes to the Trash only when the new one can be made; a template
    // section puts the old one there itself.
    if ((replacing || overwrite) && !templated && Lib::ExistsFile(SourceFile(row))) KeepInTrash(target);
    Mark(walk, row, PutInPlace(walk, row));
}

void CarryOutDelete(Walk& walk, std::size_t at) {
    OutlineRow& row = walk.contents.rows[at];
    if (!ValidItem(walk, row)) {
        Mark(walk, row, false);
        return;
    }
    // Document rows hold their extension in Origin, put there by LoadOthDocContents.
    const std::string ext = walk.target.addingSections ? ".sec" : row.Origin;
    if (Tools::DeleteFileCollection(walk.folder + "\\", {row.Section}, ext, kTrashFlags)) walk.removed[at] = true;
    else Mark(walk, row, false);
}

// The other row of a deletion and its addition, if the list holds it.
int Partner(const Walk& walk, std::size_t at) {
    // Pairs "Delete" with one of the three additions in either direction; an overwrite never has a
    // partner. Rows already carried out read "Done" or "Error" and so match neither side. The
    // first match wins, and -1 means there is none.
    const OutlineRow& row = walk.contents.rows[at];
    const bool deleting = row.Action == kDelete;
    for (std::size_t i = 0; i < walk.contents.rows.size(); ++i) {
        const OutlineRow& other = walk.contents.rows[i];
        if (i == at || walk.removed[i] || !SameItem(walk, other.Section, row.Section)) continue;
        if (deleting ? IsAddition(other.Action) : other.Action == kDelete) return static_cast<int>(i);
    }
    return -1;
}

// A deletion with its addition: the new file replaces the old one, which is kept in the
// Trash; the deletion's row goes when that succeeded.
void CarryOutReplacement(Walk& walk, std::size_t deletion, std::size_t addition) {
    // Both references stay valid through the call below because the walk never adds or erases
    // rows.
    OutlineRow& del = walk.contents.rows[deletion];
    OutlineRow& add = walk.contents.rows[addition];
    if (!ValidItem(walk, del)) {
        Mark(walk, del, false);
        Mark(walk, add, false);
        return;
    }
    // The old file isn't deleted separately, so when the addition fails early the project still
    // has it. The outcome is then read from the action that Mark has set.
    CarryOutAddition(walk, add, true);
    if (add.Action == kDone) walk.removed[deletion] = true;
    else Mark(walk, del, false);
}

void CarryOutRow(Walk& walk, std::size_t at) {
    OutlineRow& row = walk.contents.rows[at];
    // Rows without an action are existing contents and stay as they are. "Done" and "Error" are
    // skipped because a replacement settles two rows at once and the walk may still come to the
    // second.
    if (row.Action.empty() || row.Action == kDone || row.Action == kError || row.Action == kUnknownStatus) return;
    const int partner = Partner(walk, at);
    // Whichever row of a pair comes first starts the replacement, so the arguments are arranged to
    // pass the deletion first and the addition second.
    if (row.Action == kDelete)
        partner >= 0 ? CarryOutReplacement(walk, at, static_cast<std::size_t>(partner)) : CarryOutDelete(walk, at);
    else if (partner >= 0) CarryOutReplacement(walk, static_cast<std::size_t>(partner), at);
    else CarryOutAddition(walk, row, false);
}

// One line per row with four tabs between its five fields, blank ones included; ParsePending
// relies on that count. The selection isn't stored.
std::string PendingText(const ContentsList& contents) {
    std::string text;
    for (const OutlineRow& row : contents.rows)
        text += row.Action + "\t" + row.Source + "\t" + row.Section + "\t" + row.Title + "\t" + row.Origin + "\r\n";
    return text;
}

std::vector<OutlineRow> ParsePending(const std::string& text) {
    std::vector<OutlineRow> rows;
    for (const std::string& line : Lib::TextLines(text)) {
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        // The text after the last tab is the fifth field, even when empty. A line with any other
        // count, such as six fields from a tab inside a title, is skipped.
        fields.push_back(line.substr(from));
        if (fields.size() == 5) rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return rows;
}

// Fills with spaces up to 14 characters: an 8-character number gets 6 spaces, and one of 14 or
// more is returned unchanged.
std::string Padded(const std::string& section) {
    return section.size() < kSectionWidth ? section + std::string(kSectionWidth - section.size(), ' ') : section;
}

void RegeneratePullTable(const ProjRec& proj, const std::string& folder) {
    ExternalPrograms_Quillmark::GenPullTable_ZZ(folder, folder, 0, proj.PType == Projects::kMaster ? 1 : 0, 0);
}

void WriteOutline(const ProjRec& proj, std::vector<JobOtlEntry>& entries, const std::string& primaryMaster) {
    std::string master = primaryMaster;
    FileIO::SetJobOutline(proj, entries, nullptr, master, false);
}

// The after-steps of a successful OK that added sections.
void AfterSteps(const ContentsList& contents, const ExecuteTarget& target, const std::string& folder,
                SortCollection& added, SortCollection& changed) {
    // The section files must be in place first, as the table is regenerated from their folder.
    RegeneratePullTable(target.proj, folder);
    if (target.proj.PType == Projects::kJob) {
        // Only a run without failures gets here, so each deletion has already left the list and
        // the remaining rows are the job's sections.
        std::vector<JobOtlEntry> entries;
        for (const OutlineRow& row : contents.rows)
            entries.push_back({FileIO::kStatusNew, row.Source, Padded(row.Section), row.Title});
        // The outline lists its sections by number, whatever order the list was shown in.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const JobOtlEntry& a, const JobOtlEntry& b) { return a.Section < b.Section; });
        WriteOutline(target.proj, entries, target.primaryMaster);
    }
    // changed covers new and overwritten sections, while the rename prompt below gets only the new
    // ones.
    if (MainWindow::Settings().bTailorAddedSecs) FileIO::TailorAddedSecs(changed, target.proj);
    FileIO::PromptRenameSections(target.proj, added);
    if (target.proj.PType == Projects::kMaster) LoadData::ReadMasters();
}

}  // namespace

// The trailing backslash is removed first, so "C:\Jobs\A" and "C:\Jobs\A\" name the same record.
// CarryOut and RecoverInterruptedAdd must both use this path.
std::string PendingFile(const ProjRec& proj) { return win::NoTrailingBackslash(proj.path) + "\\ADDSECS.PND"; }

// Returns true only if no row failed. Failed rows stay in the list as "Error" next to the finished
// ones, and only after the walk are the flagged deletions taken out.
bool AddItemsFromOutline(ContentsList& contents, const ExecuteTarget& target, SortCollection& added,
                         SortCollection& changed) {
    TraceScope trace(3, "frmAdd:Function AddItemsFromOutline");
    Walk walk{contents, target, added, changed, Lib::GetSectionsDir(target.proj, false), {}};
    walk.removed.assign(contents.rows.size(), false);
    for (std::size_t at = 0; at < contents.rows.size(); ++at)
        if (!walk.removed[at]) CarryOutRow(walk, at);
    std::vector<OutlineRow> kept;
    for (std::size_t at = 0; at < contents.rows.size(); ++at)
        if (!walk.removed[at]) kept.push_back(std::move(contents.rows[at]));
    contents.rows = std::move(kept);
    return walk.ok;
}

bool CarryOut(ContentsList& contents, const ExecuteTarget& target) {
    TraceScope trace(3, "frmAdd:Sub btnAdd_Click");
    const std::string pending = PendingFile(target.proj);
    // Without its record an interrupted add could not be recovered: nothing is carried out.
    if (target.addingSections && !win::ReplaceFileBytes(pending, PendingText(contents))) {
        ui::ShowMessage("No Sections were added: Quillmark could not write the file " + pending +
                            ", which lets it finish an interrupted Add Sections.  Check that the folder can be "
                            "written to and has space.",
                        Startup::AppTitle(), win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    SortCollection added;
    SortCollection changed;
    const std::string folder = Lib::GetSectionsDir(target.proj, false);
    // The project's new files reach the disk together, before the record of the add goes.
    win::SyncBatch durable(folder);
    bool ok = AddItemsFromOutline(contents, target, added, changed);
    // After any failure the outline and pull table are left alone here.
    if (ok && target.addingSections) AfterSteps(contents, target, folder, added, changed);
    // Sync stands first so that it runs even when ok is already false; the files that did succeed
    // still have to reach the disk.
    ok = durable.Sync() && ok;
    // Deleted after failures too: the record marks a run that never reached this line, not one
    // with failed rows.
    if (target.addingSections) win::DeleteFile(pending.c_str());
    if (!ok) ui::ShowMessage("Some actions were not successful", Startup::AppTitle(), win::MB_OK);
    return ok;
}

// Copies no files and repeats no action; it only makes the tables agree with the folder. It
// returns true when a record was found and dealt with, and false for a project without a name or a
// record.
bool RecoverInterruptedAdd(const ProjRec& proj) {
    TraceScope trace(3, "frmAdd:Function RecoverInterruptedAdd");
    if (proj.Name.empty()) return false;
    const std::string pending = PendingFile(proj);
    const std::optional<std::string> text = win::ReadFileBytes(pending);
    if (!text) return false;
    const std::string folder = Lib::GetSectionsDir(proj, false);
    // Must come before ReadPullTable below, or the outline would be rebuilt from the table as it
    // was before the interrupted run.
    RegeneratePullTable(proj, folder);
    if (proj.PType == Projects::kJob) {
        const std::vector<OutlineRow> rows = ParsePending(*text);
        std::vector<JobOtlEntry> old;
        // The result isn't needed: with no outline read, old stays empty and the sources come from
        // the record or remain "Unknown".
        FileIO::ReadJobOutline(folder, old, nullptr);
        std::vector<PullTblEntry> pull;
        FileIO::ReadPullTable(folder, pull, nullptr);
        std::vector<JobOtlEntry> entries;
        for (const PullTblEntry& entry : pull) {
            const std::string number = Print::MyTrim(entry.Section);
            JobOtlEntry row{FileIO::kStatusNew, "Unknown", Padded(number),
                            Lib::GetSecTitle(folder + "\\" + number + ".sec", "", "")};
            // The later loop wins: a section the old outline credits to one master and the record
            // to another gets the record's source. Deletion rows are left out, because their
            // source belongs to the file being replaced.
            for (const JobOtlEntry& was : old)
                if (Print::MyTrim(was.Section) == number) row.Source = was.Source;
            for (const OutlineRow& listed : rows)
                if (listed.Section == number && listed.Action != kDelete) row.Source = listed.Source;
            entries.push_back(std::move(row));
        }
        WriteOutline(proj, entries, "");
    }
    // The record goes only after the outline is written, so an interruption before this point
    // leads to another recovery.
    win::DeleteFile(pending.c_str());
    ui::ShowMessage("Adding Sections to " + Lib::ProjType(proj, true) + proj.Name +
                        " was interrupted. Its list of Sections now shows the Sections it holds; use Add Sections "
                        "to add any that are missing.",
                    "Add Sections Interrupted", win::MB_OK | win::MB_ICONEXCLAMATION);
    return true;
}

}  // namespace AddSecs
