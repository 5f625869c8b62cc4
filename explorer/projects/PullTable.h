#pragma once
// A project's section list (pull.tbl) and a job's outline (job.otl): reading them into
// collections or arrays, writing them back through a temporary file renamed over the old
// one, regenerating a missing pull table through the print-preparation library, keeping
// an outline in step with its pull table, and counting a pull table's sections.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/base/SortCollection.h"
#include "explorer/projects/ProjRec.h"

// One line of a pull table; Section is 14 characters, padded with blanks.
struct PullTblEntry {
    std::string Section;
    std::string Title;
};

// One row of a job outline; Section is 14 characters, padded with blanks.
struct JobOtlEntry {
    std::int32_t Status = 0;
    std::string Source;
    std::string Section;
    std::string Title;
};

namespace FileIO {

// Status marks of outline rows; 0 marks a row that the next write drops.
constexpr std::int32_t kStatusDrop = 0;
constexpr std::int32_t kStatusNew = 1;
constexpr std::int32_t kStatusPlain = 2;
constexpr std::int32_t kStatusStar = 4;

// The lines of a pull table's or an outline's text, as their readers cut them: CR LF, CR
// or LF ends a line, and a last line needs no end.
std::vector<std::string> ListFileLines(std::string_view text);

// Reads the folder's pull.tbl into the collection (SOPullTblRec records) or, when the
// collection is null, into the array from index 0 (left as it was when no line is read).
// True when a section line was read. A full collection ends the reading quietly.
bool ReadPullTable(const std::string& folder, std::vector<PullTblEntry>& entries, SortCollection* collection);
// The same for the lines of a pull.tbl.
bool ReadPullTableLines(const std::vector<std::string>& lines, std::vector<PullTblEntry>& entries,
                        SortCollection* collection);
// The section name of a pull-table line; the line is left holding the trimmed title.
std::string SplitPullTableLine(std::string& line);

// Reads the folder's job.otl into the collection (SOJobOutRec records) or, when the
// collection is null, into the array from index 0 (left as it was when no row is read).
// True when a row was read. A full collection ends the reading quietly.
bool ReadJobOutline(const std::string& folder, std::vector<JobOtlEntry>& entries, SortCollection* collection);
// The same for the lines of a job.otl.
bool ReadJobOutlineLines(const std::vector<std::string>& lines, std::vector<JobOtlEntry>& entries,
                         SortCollection* collection);
// The section name at the head of an outline field.
std::string ExtractSecNo(std::string field);

// Writes a job's job.otl from the collection, or from the array when it is null; the
// previous outline is kept as job.otl.old. An empty master name takes the job's default
// master (returned in it). With regenerate the rows are first rebuilt from the pull
// table (generated when missing); a pull table longer than a collection holds raises
// vb::Error 6 before any file is touched. False when nothing was written.
bool SetJobOutline(const ProjRec& proj, std::vector<JobOtlEntry>& entries, SortCollection* collection,
                   std::string& masterName, bool regenerate);
// The two-character status field of a row; empty for a status other than 1, 2 and 4.
std::string GetStatChar(std::int32_t status);
// Appends one division line to the outline text being written.
void WriteDivisionLine(std::string& outline, std::int16_t iDiv, const std::string& masterName, std::int32_t fmtFlags);

// Writes pull.tbl into the folder (empty: the project's sections folder) from the
// collection (null: no section lines). The number of records written, 0 on failure, when
// the old pull.tbl is left whole.
std::int16_t SetPullTable(const ProjRec& proj, const SortCollection* collection, const std::string& folder);

// Reads the project's pull table into pullCol (generating it first when missing and
// generate is set) and, for a job, its outline into outlineCol brought in step with it.
// 1 read as found, -1 generated first, 0 on failure.
std::int16_t GetPullTableAndOutlineCollections(const ProjRec& proj, SortCollection& pullCol, SortCollection* outlineCol,
                                               bool generate);

}  // namespace FileIO

namespace Lib {
// Marks outline rows missing from the pull table for dropping and adds the pull table's
// sections missing from the outline. True on success.
bool UpdateJobOutlineFromPullTable(const ProjRec& proj, SortCollection& outlineCol, SortCollection& pullCol);
}  // namespace Lib

namespace LoadData {
// The number of pull.tbl lines before its end line; 0 when it cannot be read. Counted
// in 32 bits, the width its callers take (a list view's row count), so a table of more
// than 32,767 lines is counted whole.
std::int32_t GetSecCount(const std::string& folder);
// The same for the lines of a pull.tbl.
std::int32_t CountSectionLines(const std::vector<std::string>& lines);
}  // namespace LoadData
