/*
 * Builds the rows of the contents list from stored project data, then sorts them, answers
 * questions about them and undoes their pending actions. For a job, the stored outline is first
 * reconciled with the pull table, and a stored action survives only if the file it depends on is
 * found. Everything works on the one rows vector, so sorting, adding or erasing makes indices and
 * pointers obtained earlier stale. A deletion and an addition of the same section form a pair that
 * Undo takes back together.
 */
#include "explorer/addsections/AddContents.h"

#include <algorithm>
#include <array>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/FolderEntries.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"

namespace AddSecs {

namespace {

using DebugTrace::TraceScope;

// The reference points into the row and must not outlive it. A value outside the four columns
// falls back to Section.
const std::string& Field(const OutlineRow& row, OutlineColumn column) {
    switch (column) {
        case OutlineColumn::Action:
            return row.Action;
        case OutlineColumn::Source:
            return row.Source;
        case OutlineColumn::Section:
            return row.Section;
        case OutlineColumn::Title:
            return row.Title;
    }
    return row.Section;
}

// A pull-table entry's title, else the one its section file holds.
std::string TitleOf(const PullTblEntry& entry, const std::string& folder) {
    // A title of blanks counts as missing, so the section file is asked only then.
    if (!Print::MyTrim(entry.Title).empty()) return entry.Title;
    return Lib::GetSecTitle(folder + "\\" + Print::MyTrim(entry.Section) + ".sec", "", "");
}

// The folder of the master or job of that name, when it holds the section; an outline row
// that asks for an addition takes its file from there.
std::string OriginOfSource(const std::string& source, const std::string& section) {
    // A master is tried first, a job only when no master folder comes back. An empty result makes
    // LoadSecContents blank the row's action.
    std::string folder = Lib::GetMasterDir(source, false);
    if (folder.empty()) {
        std::int32_t pType = 0;
        std::string workFolder, projPath;
        // The order of the tests matters: the call fills pType and projPath, which are read only
        // after it has reported a match.
        if (!source.empty() && Lib::ProjNameInUse(source, false, pType, workFolder, projPath) > 0 &&
            pType == Projects::kJob)
            folder = projPath + "\\pulldata";
    }
    if (folder.empty() || !Lib::ExistsFile(folder + "\\" + section + ".sec")) return {};
    return folder;
}

// The pull table names no source, so the caller supplies one: "Unknown" for a job, blank for other
// projects.
std::vector<JobOtlEntry> OutlineFromPullTable(const std::vector<PullTblEntry>& pull, const std::string& folder,
                                              const std::string& source) {
    std::vector<JobOtlEntry> entries;
    for (const PullTblEntry& entry : pull)
        entries.push_back({FileIO::kStatusNew, source, entry.Section, TitleOf(entry, folder)});
    return entries;
}

// CleanJobOtlList: outline entries the pull table lacks are dropped, its sections missing
// from the outline are added as of unknown source.
void CleanJobOtlList(std::vector<JobOtlEntry>& outline, const std::vector<PullTblEntry>& pull,
                     const std::string& folder) {
    // Entries are marked, not erased; LoadSecContents skips the marked ones. With an outline of A
    // and B and a pull table of B and C, A is dropped, B stays with its stored source and C is
    // appended as "Unknown".
    for (JobOtlEntry& entry : outline) {
        const bool listed =
            std::any_of(pull.begin(), pull.end(), [&](const PullTblEntry& p) { return p.Section == entry.Section; });
        if (!listed) entry.Status = FileIO::kStatusDrop;
    }
    // The search below covers only the entries that were there before the loop, not those it
    // appends.
    const std::size_t known = outline.size();
    for (const PullTblEntry& entry : pull) {
        const bool inOutline = std::any_of(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(known),
                                           [&](const JobOtlEntry& o) { return o.Section == entry.Section; });
        if (!inOutline) outline.push_back({FileIO::kStatusNew, "Unknown", entry.Section, TitleOf(entry, folder)});
    }
}

}  // namespace

std::string ActionOfStatus(std::int32_t status) {
    static const std::array<const char*, 5> kActions{"", "", kAddSection, kDelete, kOverwriteSection};
    return status >= 1 && status <= 4 ? kActions[static_cast<std::size_t>(status)] : kUnknownStatus;
}

std::vector<std::string> GetFileList(const std::string& folder, const std::string& ext) {
    std::vector<std::string> names;
    for (const auto& entry : ProjectFolders::ListFolder(folder + "\\*" + ext)) {
        if (entry.IsFolder()) continue;
        // Only the last extension is cut, so "A.B.sec" gives "A.B". A name whose only dot comes
        // first is kept whole.
        const std::size_t dot = entry.name.rfind('.');
        names.push_back(dot == std::string::npos || dot == 0 ? entry.name : entry.name.substr(0, dot));
    }
    return names;
}

void ContentsList::SaveItem(const std::string& action, const std::string& source, const std::string& section,
                            const std::string& title, const std::string& origin) {
    rows.push_back({action, source, section, title, origin});
}

bool ContentsList::HasPending() const {
    return std::any_of(rows.begin(), rows.end(), [](const OutlineRow& row) { return !row.Action.empty(); });
}

// The caller supplies the comparison, while HoldsSection compares exactly. The pointer leads into
// rows, so use it before the list is sorted or changed; it is null when nothing matches.
OutlineRow* ContentsList::Matching(const std::function<bool(const std::string&)>& sameSection) {
    for (OutlineRow& row : rows)
        if (row.Action != kDelete && sameSection(row.Section)) return &row;
    return nullptr;
}

bool ContentsList::HoldsSection(const std::string& section) const {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const OutlineRow& row) { return row.Action != kDelete && row.Section == section; });
}

void ContentsList::ColumnClick(OutlineColumn column) {
    sortColumn = column;
    // A blank action is the smallest string, so descending order brings the rows with an action to
    // the top.
    sortDescending = column == OutlineColumn::Action;
    Sort();
}

void ContentsList::Sort() {
    // The stable sort keeps rows with equal keys in their previous order, so sorting by Title and
    // then by Source leaves titles ordered within each source. Case is ignored.
    std::stable_sort(rows.begin(), rows.end(), [this](const OutlineRow& a, const OutlineRow& b) {
        const std::string left = win::FoldCase(Field(a, sortColumn));
        const std::string right = win::FoldCase(Field(b, sortColumn));
        // Descending swaps the operands instead of negating the result, because equal keys must
        // compare false both ways for the sort to be valid.
        return sortDescending ? right < left : left < right;
    });
}

int ContentsList::SelectedIndex() const {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].selected) return static_cast<int>(i);
    return -1;
}

std::string ContentsList::UndoCaption() const {
    const int at = SelectedIndex();
    if (at < 0 || rows[static_cast<std::size_t>(at)].Action.empty()) return {};
    return "Undo " + rows[static_cast<std::size_t>(at)].Action;
}

std::string ContentsList::UndoQuestion() const {
    // A row must be selected before this is called; UndoCaption returns an empty text when there
    // is none.
    const OutlineRow& row = rows[static_cast<std::size_t>(SelectedIndex())];
    return "Undo " + row.Action + " on " + row.Source + " " + row.Section + "?";
}

// Takes back the selected row's action and, for a replacement, its partner's. With "Delete" and
// "Add Section" rows for one section, undoing either one leaves a single row with a blank action:
// the old section as it stood. An overwrite has no partner and only loses its action.
std::vector<std::string> ContentsList::Undo() {
    const int at = SelectedIndex();
    if (at < 0) return {};
    OutlineRow& row = rows[static_cast<std::size_t>(at)];
    // A copy, because the erasures below move or destroy the row that the reference names.
    const std::string section = row.Section;
    if (row.Action == kOverwriteSection || row.Action == kOverwriteTemplate) {
        row.Action.clear();
    } else if (row.Action == kDelete) {
        row.Action.clear();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (static_cast<int>(i) != at && rows[i].Section == section) {
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    } else if (IsAddition(row.Action)) {
        bool paired = false;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (static_cast<int>(i) != at && rows[i].Section == section) {
                rows[i].Action.clear();
                paired = true;
            }
        rows.erase(rows.begin() + at);
        // Without a partner the project holds no such section, so the caller gets the number to
        // clear its mark.
        if (!paired) return {section};
    }
    return {};
}

void ContentsList::LoadSecContents(const ContentsTarget& target) {
    TraceScope trace(3, "frmAdd:Sub LoadSecContents");
    const std::string folder = Lib::GetSectionsDir(target.proj, false);
    std::vector<PullTblEntry> pull;
    const bool havePull = FileIO::ReadPullTable(folder, pull, nullptr);
    std::vector<JobOtlEntry> outline;
    // A job has four cases: outline and pull table are reconciled; a pull table alone becomes an
    // outline of unknown sources; an outline alone is used as read; with neither, the default
    // sections go straight into rows and the loop below has nothing to do.
    if (target.proj.PType == Projects::kJob) {
        const bool haveOutline = FileIO::ReadJobOutline(folder, outline, nullptr);
        if (haveOutline && havePull) CleanJobOtlList(outline, pull, folder);
        else if (havePull) outline = OutlineFromPullTable(pull, folder, "Unknown");
        else if (!haveOutline) AddDefaultSections(target);
    } else if (havePull) {
        outline = OutlineFromPullTable(pull, folder, "");
    }
    for (const JobOtlEntry& entry : outline) {
        if (entry.Status == FileIO::kStatusDrop) continue;
        OutlineRow row{ActionOfStatus(entry.Status), entry.Source, Print::MyTrim(entry.Section), entry.Title, ""};
        // A stored addition or overwrite takes its file from the project its Source names,
        // a stored deletion needs the project's file; else the row only shows what is there.
        if (row.Action == kAddSection || row.Action == kOverwriteSection) {
            row.Origin = OriginOfSource(Print::MyTrim(row.Source), row.Section);
            if (row.Origin.empty()) row.Action.clear();
        } else if (row.Action == kDelete && !Lib::ExistsFile(folder + "\\" + row.Section + ".sec")) {
            row.Action.clear();
        }
        rows.push_back(std::move(row));
    }
    sortColumn = OutlineColumn::Section;
    sortDescending = false;
    Sort();
}

void ContentsList::AddDefaultSections(const ContentsTarget& target) {
    const std::string master = target.primaryMaster;
    if (master.empty()) return;
    std::int16_t okAll = 0;
    using Finder = bool (*)(const std::string&, std::string&);
    const std::array<std::pair<std::int16_t, Finder>, 2> kinds{{{1, &Lib::QMHasSubSec}, {2, &Lib::QMHasAddSec}}};
    for (const auto& [flag, find] : kinds) {
        // A kind is passed over when the master lacks the attribute, holds no such section or the
        // submittal type check turns it down; the other kind is still tried.
        if (!Lib::CMasterHasAttribute(master, flag)) continue;
        const std::string dir = Lib::GetMasterDir(master, false);
        std::string name;
        if (!find(dir, name)) continue;
        const std::string file = dir + "\\" + name + ".sec";
        if (!Lib::MatchesJobSubmittalType(target.proj.Name, target.proj.PType, target.subType, name, file, "added",
                                          okAll))
            continue;
        SaveItem(kAddSection, master, name, Lib::GetSecTitle(file, "", ""), dir);
    }
}

// These rows carry the extension in Origin, where section rows carry a folder; CarryOutDelete
// reads it back to find the file.
void ContentsList::LoadOthDocContents(const ProjRec& proj, const std::string& ext) {
    TraceScope trace(3, "frmAdd:Sub LoadOthDocContents");
    const std::string folder = Lib::GetSectionsDir(proj, false);
    for (const std::string& name : GetFileList(folder, ext))
        SaveItem("", "", name, Lib::GetSecTitle(folder + "\\" + name + ext, "", ""), ext);
}

}  // namespace AddSecs
