#pragma once
// References: the reference blocks of a text read into trees (a section's own article, the
// supplemental list), the citations of a section checked against them with the lines of
// the reference reports, the job-wide title and location lists, and the organisations no
// section named taken out of the reference sources section's print file.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "libs/abi/records.h"
#include "libs/prep/reports.h"
#include "libs/prep/section_buffer.h"
#include "libs/prep/subpart_index.h"

namespace qmprep {

// An organisation's identifiers by identifier, then title; the value is the mark. An
// identifier keeps its whole text as its key, however long.
struct ReferenceOrganization {
    bool mark = false;
    std::map<std::pair<std::string, std::string>, bool> identifiers;
};
using ReferenceTree = std::map<std::string, ReferenceOrganization>;

// The trees of a job: the supplemental list's and the section's.
ReferenceTree& SupplementalReferences();
ReferenceTree& SectionReferences();

// Where the blocks of a text go.
enum class ReferenceTarget {
    Supplemental,       // the supplemental tree, emptied first
    Section,            // the section's tree, emptied first
    SectionWithTitles,  // the same, each identifier also entered in the job's title list
};

// Whether a file name holds a name of the reference sources section ("01090", "01420",
// "01 42 00"), whose blocks are addresses, not references.
bool NamesReferenceSources(const char* name);

// Enters every reference block of the text ("<REF>" .. "</REF>" with an organisation).
void LoadReferenceArticles(char* text, ReferenceTarget target, const char* sectionName);

// Marks the first identifier equal to `identifier` (organisations in order, then their
// identifiers) and its organisation; false when none.
bool FindAndMarkReference(ReferenceTree& tree, const std::string& identifier);

// Empties the supplemental tree, the title list and the location list.
void ClearReferenceTrees();

// Clears the marks of the supplemental tree.
void ClearOrganizationMarks();

// Checks the citations of the section (its index built: the entries' views and the index
// itself) against its tree and the supplemental tree and writes the report lines; the
// reconciling pass writes none. With Option 0x20 the Reference article is reconciled
// (`removeUnused`: what the text does not cite goes); true when it was.
bool ProcessReferences(SectionBuffer& section, const char* name, IndexView index, const SubpartIndex& subparts,
                       const PrintFormat& record, bool reconcilingPass, bool removeUnused);

// The reference location list: emptied, and a citation's place added at its end.
void ClearReferenceLocations();
void AddReferenceLocation(const std::string& identifier, const char* section, const char* label);

// The job-wide lists written when the reports close.
void WriteReferenceLocations(std::FILE* stream);
int32_t WriteTitleDifferences(std::FILE* stream);

// Removes the blocks of the organisations no processed section named from the print file
// of the reference sources section of that kind (3 "01 42 00", 2 "01420", 1 "01090").
void ReconcileAddresses(const char* printFolder, int32_t addressKind);

}  // namespace qmprep
