#pragma once
// Submittals: the SUB texts of a section read in three scans (before, in and after its
// submittal article) into groups of items and the places citing them, the report and
// register data lines they give, the job's list of submittal headings, and the standard
// definitions no section used taken out of the procedures section's print file.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "libs/abi/records.h"
#include "libs/prep/reports.h"
#include "libs/prep/subpart_index.h"

namespace qmprep {

// A place outside the article where an item is cited.
struct SubmittalCitation {
    std::string subpart;
    std::optional<std::string> classification;
    std::optional<std::string> approver;
};

// An item of a group; it keeps every citation, however many. Deques keep the addresses
// of items and citations while more are added.
struct SubmittalItem {
    std::string name;
    std::optional<std::string> classification;
    std::optional<std::string> approver;
    std::deque<SubmittalCitation> citations;
};

// The items under one heading of a section's submittal article.
struct SubmittalGroup {
    std::string heading;  // its first ", " made " ", quotation marks apostrophes, commas removed
    std::string article;  // the article's label
    std::deque<SubmittalItem> items;
};

// The job's submittal headings as found in the articles, in byte order; each with its
// standard number (0 when not standard) and the sections and articles where it stands,
// by section name with equal names in the order entered.
struct SubmittalOccurrence {
    std::string section;
    std::string article;
};
struct SubmittalHeading {
    int32_t standard = 0;
    std::vector<SubmittalOccurrence> occurrences;
};
using SubmittalList = std::map<std::string, SubmittalHeading>;
SubmittalList& Submittals();

// Enters the heading (its standard number set when first entered) and one occurrence.
void AddSubmittalDescription(const std::string& heading, const char* section, const std::string& article,
                             int32_t standard);

// 1 when the text is a classification valid for the edition of the Option word (or the
// unified format); an invalid classification is reported to the verification stream.
int32_t CheckClassification(const char* text, uint32_t option, bool unified, std::FILE* verification,
                            const char* section, const char* label);

// 1 when an "<SBM>" stands within the 50 characters before the position (not before the
// text start) that no "</SBM>" follows there.
int32_t IsInsideSubmittalBlock(const char* position, const char* start);

// The submittal processing of one section whose subpart index is built (the entries'
// views and the index itself): report and data lines, headings entered in the job's list,
// used marks of the submittal table set.
void ProcessSubmittals(char* text, const char* name, IndexView index, const SubpartIndex& subparts,
                       const PrintFormat& record, bool isProceduresSection, const char* printFolder);

// Removes from the print file of the submittal procedures section the standard
// definitions no processed section used.
void ReconcileSubmittals(const char* printFolder, uint32_t format);

// The closing lines of SUBMLIST.RPT: 1 when a standard heading was written.
int32_t WriteSubmittalList(std::FILE* stream);

// The closing lines of SUBMVER.RPT: bit 1 when the list holds a standard heading, bits 1
// and 2 when it holds one that is not (its lines written).
int32_t WriteNonstandardSubmittals(std::FILE* stream);

// The register editions and their data files.
enum class RegisterEdition { None, Dret, Bexo, Vora };

// The edition of the Option word: the first of Dret, Bexo and VORA whose bit is set.
RegisterEdition EditionOf(uint32_t option);

// The data lines of one group's items in the edition's register data file.
void WriteRegisterData(std::FILE* stream, const char* section, const std::string& number, const SubmittalGroup& group,
                       RegisterEdition edition, bool unified);

// Empties the job's list.
void ClearSubmittals();

}  // namespace qmprep
