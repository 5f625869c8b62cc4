/*
 * Reads, writes and reconciles two plain-text files in a project's sections folder: the pull
 * table, with one section per line up to a line that starts with an asterisk, and a job's outline,
 * with rows in fixed columns under division lines. Text is cut into lines, then parsed into
 * records of a SortCollection or, when that pointer is null, into a vector. Writing goes the other
 * way: the complete text is composed in memory before the file is replaced, so an error while
 * composing leaves the old file in place. The outline's reader and writer share column positions
 * that must change together.
 */
#include "explorer/projects/PullTable.h"

#include <optional>
#include <string_view>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/projects/FileIO_WholeWrite.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace {

using DebugTrace::DATA;
using DebugTrace::TraceMsg;
using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;
using textutil::TrimBlanks;

constexpr std::size_t kSectionWidth = 14;
// Also the width of the master name in a division line, which puts ": DIVISION" at column 11,
// where ReadJobOutlineLines looks for it.
constexpr std::size_t kSourceWidth = 8;
// One more than the longest section number, "NN NN NN.NN NN" with 14 characters, so that at least
// one blank stands between section and title.
constexpr std::size_t kRowSectionWidth = 15;
constexpr const char* kCrLf = "\r\n";
// The readers test only the first nonblank character of a line, so a single asterisk would end the
// table just as well.
constexpr const char* kEndLine = "*****";
constexpr const char* kPullTable = "pull.tbl";
constexpr const char* kOutline = "job.otl";
constexpr const char* kOldOutline = "job.otl.old";

using Lib::Mid;
// A fixed-width field: the text padded with blanks, or cut, to the width.
std::string Fixed(const std::string& text, std::size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// The lines of a text file.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    const std::optional<std::string> bytes = win::ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return FileIO::ListFileLines(*bytes);
}

// The section title of a row made from a pull table: its own, else the section file's.
std::string TitleOrSectionTitle(const std::string& title, const std::string& folder, const std::string& section) {
    if (!title.empty()) return title;
    // An empty sections folder makes GetSecTitle read the given file itself and return the bare
    // title, without asterisks around it.
    return Lib::GetSecTitle(Lib::CreatePathName(folder, section + ".sec"), "", "");
}

// The caret ends the name, so a name with blanks such as "01 33 00" survives SplitPullTableLine.
// Only a master's table carries titles; for a job's line RegenerateRows later takes the title from
// the section file.
std::string PullLine(const SOPullTblRec& record, bool master) {
    std::string line = record.SValue() + "^ ";
    if (master) line += record.Title();
    return line + kCrLf;
}

// The pull table's text: from the first record whose name starts above "9" to the end,
// then the records before it.
std::string PullTableText(const SortCollection* collection, bool master) {
    std::string text;
    if (collection != nullptr) {
        const std::int32_t count = collection->Count();
        // Items count from 1. With 01300, 09900 and A1020 in the collection, first stops at 3 and
        // the text lists A1020, 01300, 09900. When no name starts above "9", first ends at count +
        // 1, the first writing loop does nothing and the second writes the whole collection.
        std::int32_t first = 1;
        for (; first <= count; ++first) {
            const std::string name = collection->Item(first)->SValue();
            // An empty name has no first character to test. SetPullTable catches this error and
            // reports it before the file is touched.
            if (name.empty()) throw vb::Error(5);
            if (static_cast<unsigned char>(name[0]) > '9') break;
        }
        for (std::int32_t i = first; i <= count; ++i) text += PullLine(*collection->ItemAs<SOPullTblRec>(i), master);
        for (std::int32_t i = 1; i < first; ++i) text += PullLine(*collection->ItemAs<SOPullTblRec>(i), master);
    }
    return text + kEndLine + kCrLf;
}

// One outline row as the writer sees it.
struct OutlineRow {
    std::int32_t status;
    std::string source;
    std::string section;
    std::string title;
};

// Brings both storage forms to one shape. A non-null collection wins and the array is then
// ignored.
std::vector<OutlineRow> RowsOf(const std::vector<JobOtlEntry>& entries, const SortCollection* collection) {
    std::vector<OutlineRow> rows;
    if (collection != nullptr) {
        for (const SortObjectRef& item : *collection) {
            const auto& rec = dynamic_cast<const SOJobOutRec&>(*item);
            rows.push_back({rec.Status(), rec.Source(), rec.SValue(), rec.Title()});
        }
    } else {
        // Array sections are padded to 14 characters, so the blanks come off here to match what
        // the collection yields.
        for (const JobOtlEntry& entry : entries)
            rows.push_back({entry.Status, entry.Source, TrimBlanks(entry.Section), entry.Title});
    }
    return rows;
}

// Columns, counted from 1: status 1-2, source 3-10, colon 11, section 14-28, title from 29.
// ReadJobOutlineLines cuts the lines at these positions.
std::string OutlineText(const std::vector<OutlineRow>& rows, const std::string& master, std::int32_t fmtFlags) {
    std::string text;
    // Rows without a division at the very start get no division line, because they equal this
    // starting value.
    std::int16_t previous = Lib::kNoDivision;
    for (const OutlineRow& row : rows) {
        // Skipped before the division is worked out, so a division whose rows are all dropped
        // leaves no heading behind.
        if (row.status == FileIO::kStatusDrop) continue;
        const std::int16_t division = Lib::GetDivNumber(row.section);
        // A heading is written at each change of division, not once per division, so the rows must
        // arrive grouped for a division to appear once.
        if (division != previous) FileIO::WriteDivisionLine(text, division, master, fmtFlags);
        previous = division;
        text += Fixed(FileIO::GetStatChar(row.status), 2) + Fixed(row.source, kSourceWidth) + ":  " +
                Fixed(row.section, kRowSectionWidth) + row.title + kCrLf;
    }
    return text;
}

constexpr std::int32_t kOverflow = 6;  // the VB error of a number beyond its width

// Adds a pull-table record; false when the collection refuses it (full: error 6).
bool AddPullRecord(SortCollection& collection, const std::string& section, const std::string& title) {
    try {
        // The second argument selects the kind of record: 2 must yield the pull-table record cast
        // to here, as 1 yields the outline record in AddOutlineRecord.
        std::dynamic_pointer_cast<SOPullTblRec>(collection.Add(section, 2))->Title(title);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// Adds an outline record; false when the collection refuses it (full: error 6).
bool AddOutlineRecord(SortCollection& collection, const std::string& section, const std::string& source,
                      const std::string& title, std::int32_t status) {
    try {
        auto row = std::dynamic_pointer_cast<SOJobOutRec>(collection.Add(section, 1));
        row->Source(source);
        row->Title(title);
        row->Status(status);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// Rebuilds the rows from the folder's pull table, generated first when it is missing.
// A pull table longer than a collection holds raises error 6 to the caller's handler
// before any outline file is touched, rather than leaving sections out of the outline.
void RegenerateRows(const std::string& folder, std::vector<JobOtlEntry>& entries, SortCollection* collection) {
    // The fourth argument is 0 for a job and 1 for a master, as in
    // GetPullTableAndOutlineCollections. Only SetJobOutline calls this, and it has already turned
    // away anything but a job.
    if (!Lib::ExistsFile(Lib::CreatePathName(folder, kPullTable))) Q::GenPullTable_ZZ(folder, folder, 0, 0, 0);
    SortCollection pull;
    std::vector<PullTblEntry> unused;
    FileIO::ReadPullTable(folder, unused, &pull);
    // ReadPullTable stops quietly when the collection is full, so a cut-off table shows only by
    // comparing line and record counts. The test must stay ahead of the clearing below, so that
    // the caller's rows survive the error.
    if (LoadData::GetSecCount(folder) > pull.Count()) throw vb::Error(kOverflow);
    if (collection != nullptr) collection->Clear();
    else entries.assign(1, JobOtlEntry{});
    for (const SortObjectRef& item : pull) {
        const auto& rec = dynamic_cast<const SOPullTblRec&>(*item);
        const std::string section = rec.SValue();
        const std::string title = TitleOrSectionTitle(rec.Title(), folder, section);
        if (collection != nullptr) {
            auto row = std::dynamic_pointer_cast<SOJobOutRec>(collection->Add(section, 1));
            row->Status(FileIO::kStatusNew);
            row->Source("UNKNOWN");
            row->Title(title);
        } else {
            entries.push_back({FileIO::kStatusNew, "UNKNOWN", Fixed(section, kSectionWidth), title});
        }
    }
}

// Keeps the current outline as job.otl.old (or drops a stale one when there is none);
// false when that failed.
bool KeepOldOutline(const std::string& folder) {
    // The current outline is copied, not moved, so job.otl stays in place until SetJobOutline
    // replaces it.
    const std::string current = Lib::CreatePathName(folder, kOutline);
    const std::string old = Lib::CreatePathName(folder, kOldOutline);
    if (!Lib::ExistsFile(current)) {
        if (Lib::ExistsFile(old)) win::DeleteFile(old.c_str());
        return true;
    }
    const std::optional<std::string> bytes = win::ReadFileBytes(current);
    // An outline that cannot be read counts as a failure too; the caller then stops before
    // overwriting the only copy.
    return bytes && win::ReplaceFileBytes(old, *bytes);
}

}  // namespace

namespace FileIO {

std::vector<std::string> ListFileLines(std::string_view text) {
    std::vector<std::string> lines;
    // The loop ends once start reaches the size, so a final line end adds no empty line, while
    // empty lines in between are kept: "a\r\n\r\nb" gives "a", "" and "b".
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find_first_of("\r\n", start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        // CR LF is stepped over as one end; treating its two characters separately would add an
        // empty line after each real one.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string SplitPullTableLine(std::string& line) {
    TraceScope trace(5, "FileIO:Function SplitPullTableLine");
    std::string name;
    // With a caret, "01 33 00^ Submittals" gives the name "01 33 00" and leaves "Submittals". The
    // name is taken first because the line is then overwritten.
    const std::size_t caret = line.find('^');
    if (caret != std::string::npos) {
        name = TrimBlanks(line.substr(0, caret));
        line = TrimBlanks(line.substr(caret + 1));
        return name;
    }
    // Without a caret the name is sought in the first six characters, enough for five digits and a
    // letter: "01300A Submittals" gives "01300A" and leaves "Submittals".
    name = TrimBlanks(line.substr(0, 6));
    const std::size_t blank = line.find(' ');
    line = blank == std::string::npos ? std::string() : TrimBlanks(line.substr(blank + 1));
    return name;
}

bool ReadPullTable(const std::string& folder, std::vector<PullTblEntry>& entries, SortCollection* collection) {
    TraceScope trace(3, "FileIO:Function ReadPullTable");
    const std::string path = Lib::CreatePathName(folder, kPullTable);
    TraceMsg(3, "Pull table = " + path, DATA);
    const auto lines = ReadLines(path);
    return lines && ReadPullTableLines(*lines, entries, collection);
}

bool ReadPullTableLines(const std::vector<std::string>& lines, std::vector<PullTblEntry>& entries,
                        SortCollection* collection) {
    // Filled even when a collection is given, because the result is judged by it. Records are
    // added to whatever the collection already holds, so a caller wanting only this table clears
    // it first.
    std::vector<PullTblEntry> read;
    for (const std::string& raw : lines) {
        std::string line = TrimBlanks(raw);
        if (!line.empty() && line[0] == '*') break;
        const std::string name = SplitPullTableLine(line);
        // A collection that is full (error 6) ends the reading quietly, as any failure does.
        if (collection != nullptr && !AddPullRecord(*collection, name, line)) break;
        read.push_back({Fixed(name, kSectionWidth), line});
    }
    const bool any = !read.empty();
    // The array is replaced in one step after the loop, so a table without section lines leaves
    // the caller's array alone.
    if (collection == nullptr && any) entries = std::move(read);
    return any;
}

std::string ExtractSecNo(std::string field) {
    TraceScope trace(5, "FileIO:Function ExtractSecNo");
    field = TrimBlanks(field);
    const std::size_t blank = field.find(' ');
    if (blank == std::string::npos) return field;
    std::string result = field.substr(0, blank);
    // A first blank at index 2 is the mark of a number written in pairs; otherwise the first word
    // is the number, as in "01300 Title".
    if (blank != 2) return result;
    // The lengths of a number with three, four and five pairs. A longer head is tried only after
    // the shorter one proved valid, and the last valid one stays. For "01 33 00.10", 8 and 11
    // characters can match, and 14 exceeds the field.
    for (std::size_t length : {8u, 11u, 14u}) {
        if (field.size() < length || Q::IsValid2004SectionName_ZZ(field.substr(0, length)) == 0) break;
        result = field.substr(0, length);
    }
    return result;
}

bool ReadJobOutline(const std::string& folder, std::vector<JobOtlEntry>& entries, SortCollection* collection) {
    TraceScope trace(3, "FileIO:Function ReadJobOutline");
    const auto lines = ReadLines(Lib::CreatePathName(folder, kOutline));
    return lines && ReadJobOutlineLines(*lines, entries, collection);
}

bool ReadJobOutlineLines(const std::vector<std::string>& lines, std::vector<JobOtlEntry>& entries,
                         SortCollection* collection) {
    std::vector<JobOtlEntry> read;
    for (const std::string& line : lines) {
        // Division lines are not rows; OutlineText makes them afresh from the section numbers.
        if (Mid(line, 11, 10) == ": DIVISION") continue;
        // The second column holds the mark GetStatChar writes there. A line too short to have one
        // counts as plain, and an unknown mark makes the row one that the next write drops.
        const std::string mark = Mid(line, 2, 1);
        const std::int32_t status = mark == ">"                   ? kStatusNew
                                    : mark == " " || mark.empty() ? kStatusPlain
                                    : mark == "*"                 ? kStatusStar
                                                                  : kStatusDrop;
        const std::string section = ExtractSecNo(TrimBlanks(Mid(line, 14, 14)));
        const std::string source = TrimBlanks(Mid(line, 3, 8));
        // The section starts at column 14, so 15 plus its length is just past the blank after it:
        // for "01300" that is column 20, and trimming removes the rest of the padding.
        const std::string title = TrimBlanks(Mid(line, 15 + section.size()));
        if (collection != nullptr && !AddOutlineRecord(*collection, section, source, title, status)) break;
        read.push_back({status, source, Fixed(section, kSectionWidth), title});
    }
    const bool any = !read.empty();
    if (collection == nullptr && any) entries = std::move(read);
    return any;
}

std::string GetStatChar(std::int32_t status) {
    TraceScope trace(5, "FileIO:Function GetStatChar");
    switch (status) {
        case kStatusNew:
            return " >";
        case kStatusPlain:
            return "  ";
        case kStatusStar:
            return " *";
        default:
            return {};
    }
}

void WriteDivisionLine(std::string& outline, std::int16_t iDiv, const std::string& masterName, std::int32_t fmtFlags) {
    TraceScope trace(5, "FileIO:Sub WriteDivisionLine");
    // Built to the same columns as a row: two characters, eight of master name, then the colon at
    // column 11.
    outline += " <" + Fixed(masterName, kSourceWidth) + ": DIVISION " + Lib::GetDivNumStr(iDiv) + " " +
               win::FoldCase(Lib::GetDivTitle(iDiv, fmtFlags)) + kCrLf;
}

bool SetJobOutline(const ProjRec& proj, std::vector<JobOtlEntry>& entries, SortCollection* collection,
                   std::string& masterName, bool regenerate) {
    TraceScope trace(3, "FileIO:Function SetJobOutline");
    if (proj.PType != Projects::kJob) return false;
    if (masterName.empty()) {
        JobDrvInfo drv{};
        GetJobDrvInfo(proj, drv);
        // The name is taken by the field's full size, so it needs no terminator; trimming removes
        // the padding.
        masterName = win::FoldCase(Print::MyTrim(std::string(drv.DefMaster, sizeof drv.DefMaster)));
    }
    const std::string folder = Lib::GetSectionsDir(proj, false);
    JobOthInfo oth;
    GetJobOthInfo(proj, oth, "");
    const std::int32_t fmtFlags = oth.ViewPrefs & Lib::kMasterFormat2010;
    if (regenerate) RegenerateRows(folder, entries, collection);
    // The text is complete before the first outline file is touched, so an error raised above
    // leaves job.otl and job.otl.old unchanged.
    const std::string text = OutlineText(RowsOf(entries, collection), masterName, fmtFlags);

    if (!KeepOldOutline(folder)) {
        PendWriteError();
        Lib::MyErr(" while deleting the project's outline from " + proj.path);
        return false;
    }
    if (WriteWhole(Lib::CreatePathName(folder, kOutline), text) != WriteResult::Written) {
        Lib::MyErr(" while trying to create a new outline for the project in " + proj.path);
        return false;
    }
    return true;
}

std::int16_t SetPullTable(const ProjRec& proj, const SortCollection* collection, const std::string& folder) {
    TraceScope trace(3, "FileIO:Function SetPullTable");
    // The file name is appended to this by plain concatenation below, so both branches have to end
    // in a path separator.
    const std::string dir = folder.empty() ? Lib::GetSectionsDir(proj, true) : Lib::CreatePathName(folder, "");
    std::string text;
    try {
        text = PullTableText(collection, proj.PType == Projects::kMaster);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while creating the new pull table in " + dir);
        return 0;
    }
    switch (WriteWhole(dir + kPullTable, text)) {
        case WriteResult::WriteFailed:
            Lib::MyErr(" while creating the new pull table in " + dir);
            return 0;
        case WriteResult::RenameFailed:
            ui::ShowMessage("Error while renaming the pull table in " + dir + ". Operation incomplete.",
                            Startup::AppTitle(), win::MB_OK);
            return 0;
        case WriteResult::Written:
            break;
    }
    // A null or empty collection also gives 0 after a successful write, so 0 alone does not prove
    // a failure.
    return static_cast<std::int16_t>(collection == nullptr ? 0 : collection->Count());
}

std::int16_t GetPullTableAndOutlineCollections(const ProjRec& proj, SortCollection& pullCol, SortCollection* outlineCol,
                                               bool generate) {
    TraceScope trace(3, "FileIO:Function GetPullTableAndOutlineCollections");
    const bool job = proj.PType == Projects::kJob;
    try {
        std::int16_t result = 1;
        const std::string folder = Lib::GetSectionsDir(proj, false);
        std::vector<PullTblEntry> unusedPull;
        pullCol.Clear();
        if (!ReadPullTable(folder, unusedPull, &pullCol)) {
            if (generate) {
                Q::GenPullTable_ZZ(folder, folder, 0, job ? 0 : 1, 0);
                ReadPullTable(folder, unusedPull, &pullCol);
                result = -1;
            } else {
                result = 0;
            }
        }
        // The outline is compared against pullCol, so it is read only once that is filled. Without
        // a pull table, outlineCol is left uncleared.
        if (outlineCol != nullptr && job && result != 0) {
            std::vector<JobOtlEntry> unusedOutline;
            outlineCol->Clear();
            // The result is not needed: with no job.otl the collection stays empty, and the update
            // below adds the pull table's sections as new rows.
            ReadJobOutline(folder, unusedOutline, outlineCol);
            if (!Lib::UpdateJobOutlineFromPullTable(proj, *outlineCol, pullCol)) result = 0;
        }
        return result;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while reading reading Pull Table or Outline in " + std::string(job ? "Job " : "Master ") +
                   proj.Name);
        return 0;
    }
}

}  // namespace FileIO

namespace Lib {

// With 01300 and 01420 in the outline and 01300 and 09900 in the pull table, 01420 gets status 0
// and 09900 is added as new. An error part way returns false but keeps the changes made so far.
bool UpdateJobOutlineFromPullTable(const ProjRec& proj, SortCollection& outlineCol, SortCollection& pullCol) {
    TraceScope trace(3, "Lib:Function UpdateJobOutlineFromPullTable");
    try {
        for (const SortObjectRef& item : outlineCol)
            if (pullCol.Match(item->SValue(), false) == 0) dynamic_cast<SOJobOutRec&>(*item).Status(0);
        const std::string folder = GetSectionsDir(proj, false);
        for (const SortObjectRef& item : pullCol) {
            const std::string section = item->SValue();
            if (outlineCol.Match(section, false) != 0) continue;
            const auto& pull = dynamic_cast<const SOPullTblRec&>(*item);
            auto row = std::dynamic_pointer_cast<SOJobOutRec>(outlineCol.Add(section, 1));
            row->Source("Unknown");
            row->Status(FileIO::kStatusNew);
            row->Title(TitleOrSectionTitle(pull.Title(), folder, section));
        }
        return true;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        return false;
    }
}

}  // namespace Lib

namespace LoadData {

std::int32_t GetSecCount(const std::string& folder) {
    TraceScope trace(3, "LoadData:Function GetSecCount");
    const auto lines = ReadLines(Lib::CreatePathName(folder, kPullTable));
    return lines ? CountSectionLines(*lines) : 0;
}

// Must stop at the same line as ReadPullTableLines and count blank lines as it reads them, since
// RegenerateRows compares this number with the records read.
std::int32_t CountSectionLines(const std::vector<std::string>& lines) {
    std::int32_t count = 0;
    for (const std::string& line : lines) {
        const std::string trimmed = TrimBlanks(line);
        if (!trimmed.empty() && trimmed[0] == '*') break;
        ++count;
    }
    return count;
}

}  // namespace LoadData
