#pragma once
// The steps of the pipeline that reconcile submittals and write the submittal report
// lines. They come with the library's submittal processing; until then each does nothing
// and finds nothing.
#include <cstdint>
#include <cstdio>

#include "libs/abi/records.h"
#include "libs/prep/section_buffer.h"

namespace qmprep {

// Records the section's submittals; true when the text was changed.
bool ProcessSubmittals(SectionBuffer& section, const char* name, const PrintFormat& record, bool isProceduresSection,
                       const char* printFolder);

// Rewrites the print file of the submittal procedures section without what no section
// used.
void ReconcileSubmittals(const char* printFolder, uint32_t format);

// The writers the reports' closing calls: each returns what it wrote (0 nothing).
void FillRegisterPage(std::FILE* stream);
int32_t WriteSubmittalList(std::FILE* stream);
int32_t WriteNonstandardSubmittals(std::FILE* stream);

}  // namespace qmprep
