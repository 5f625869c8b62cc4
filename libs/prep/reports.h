#pragma once
// The verification reports of a processing run: tagged documents of the print folder,
// opened with their heads and title blocks at the start of a job, appended to by the
// checks of every section and closed with their closing sentences and trailers at its end.
// While the job runs they lie under temporary names; closing puts them in place.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace qmprep {

// One entry of a section's subpart index as the checks read it: where it begins in the
// text, its label ("Before Part 1", "Part 2", "2.4.1", "End") and its level.
struct IndexEntryView {
    const char* position;
    const char* label;
    int32_t level;
};
using IndexView = std::span<const IndexEntryView>;

// What the checks found during the job, read when the reports close.
struct ReportFlags {
    bool testRequirementsFound = false;
    bool bracketErrorsFound = false;
    int32_t sectionReferences = 0;  // 1 a reference found, 2 an unresolved one listed
    bool addressUnresolved = false;
    int32_t referenceStatus = 0;  // 1 an identifier found, 2 unresolved listed, 4 unused listed
    bool duplicateFound = false;
};
ReportFlags& Findings();

// A stream appending to an open report (by its file name, such as "SECTVER.RPT"), to be
// closed when written; null when the report is not open in this job.
std::FILE* OpenReport(const char* fileName);

// A stream appending to a data file of the print folder (the submittal register's data)
// that the checks of every section add to: the file is opened at its first append in the
// job and closed with the reports. Null when it cannot be opened.
std::FILE* OpenJobData(const std::string& path);

// Appends to an open report and closes the stream again.
template <class Body>
void AppendTo(const char* fileName, Body&& body) {
    if (std::FILE* stream = OpenReport(fileName)) {
        body(stream);
        std::fclose(stream);
    }
}

// The cleaned text of a tag found by GetWord: tags stripped, normalised, trimmed.
std::string Cleaned(char* text, std::size_t size);

// Walks the entries but the last with a running search position: `find` looks for the
// next finding from the position and returns where it ends (null: no more at all); a
// finding that ends beyond the next entry's start is left to a later entry.
template <class Find>
void WalkEntries(IndexView index, Find&& find) {
    if (index.size() < 2) return;
    char* at = const_cast<char*>(index[0].position);
    for (std::size_t i = 0; i + 1 < index.size(); ++i) {
        const char* next = index[i + 1].position;
        while (true) {
            char* end = find(at, index[i], next);
            if (end == nullptr) return;
            if (end > next) break;
            at = end;
        }
    }
}

// Creates the reports the Option word asks for, with their heads and title blocks.
void InitReports(const char* printFolder, uint32_t option, bool isJob);

// Writes the closing sentences and trailers, puts every report in place and closes the
// data files.
void CloseReports(uint32_t option, bool isJob);

// Drops the reports of a job that could not close them; its data files close as they are.
void DiscardReports();

// The checks of one section.
void VerifySectionReferences(const char* name, IndexView index);
void ListTestRequirements(const char* name, IndexView index, uint32_t format);
void VerifyBrackets(char* text, const char* name, bool isJob, IndexView index);
void VerifyAddresses(char* text, const char* name);

}  // namespace qmprep
