/*
 * Gives the submittal steps empty bodies: callers get false or 0, and their text and streams stay
 * untouched.
 */
#include "libs/prep/part_two.h"

namespace qmprep {

bool ProcessSubmittals(SectionBuffer&, const char*, const PrintFormat&, bool, const char*) {
    return false;
}

void ReconcileSubmittals(const char*, uint32_t) {}

void FillRegisterPage(std::FILE*) {}

int32_t WriteSubmittalList(std::FILE*) {
    return 0;
}

int32_t WriteNonstandardSubmittals(std::FILE*) {
    return 0;
}

}  // namespace qmprep
