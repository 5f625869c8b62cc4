#include "libs/prep/part_two.h"

namespace qmprep {

void ClearReferenceTrees() {}

void LoadReferenceArticles(char*, bool) {}

void ClearOrganizationMarks() {}

bool ProcessReferences(SectionBuffer&, const char*, const PrintFormat&, bool, bool) {
    return false;
}

bool ProcessSubmittals(SectionBuffer&, const char*, const PrintFormat&, bool, const char*) {
    return false;
}

void ReconcileAddresses(const char*, int32_t) {}

void ReconcileSubmittals(const char*, uint32_t) {}

void FillRegisterPage(std::FILE*) {}

void WriteReferenceLocations(std::FILE*) {}

int32_t WriteTitleDifferences(std::FILE*) {
    return 0;
}

int32_t WriteSubmittalList(std::FILE*) {
    return 0;
}

int32_t WriteNonstandardSubmittals(std::FILE*) {
    return 0;
}

}  // namespace qmprep
