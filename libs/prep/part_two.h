#pragma once
// The steps of the pipeline that reconcile references, submittals and addresses and
// write the reference and submittal report lines. They come with the library's reference
// and submittal processing; until then each does nothing and finds nothing.
#include <cstdint>
#include <cstdio>

#include "libs/abi/records.h"
#include "libs/prep/section_buffer.h"

namespace qmprep {

// Empties the supplemental reference tree, the job reference-title tree, the reference
// location tree and the submittal list.
void ClearReferenceTrees();

// Enters the references of a reference article text into the supplemental tree (`toJob`
// false) or the section's own tree and, with `toJob`, the job reference-title tree.
void LoadReferenceArticles(char* text, bool toJob);

// Clears the used marks of the supplemental reference tree.
void ClearOrganizationMarks();

// Reconciles (reconcile true) or verifies the section's references; true when the text
// was changed.
bool ProcessReferences(SectionBuffer& section, const char* name, const PrintFormat& record, bool reconcile, bool removeUnused);

// Records the section's submittals; true when the text was changed.
bool ProcessSubmittals(SectionBuffer& section, const char* name, const PrintFormat& record, bool isProceduresSection,
                       const char* printFolder);

// Rewrite the print files of the reference sources and the submittal procedures sections
// without what no section used.
void ReconcileAddresses(const char* printFolder, int32_t addressKind);
void ReconcileSubmittals(const char* printFolder, uint32_t format);

// The writers the reports' closing calls: each returns what it wrote (0 nothing).
void FillRegisterPage(std::FILE* stream);
void WriteReferenceLocations(std::FILE* stream);
int32_t WriteTitleDifferences(std::FILE* stream);
int32_t WriteSubmittalList(std::FILE* stream);
int32_t WriteNonstandardSubmittals(std::FILE* stream);

}  // namespace qmprep
