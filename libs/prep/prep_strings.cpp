#include "libs/prep/prep_strings.h"

#include "libs/common/string_resources.h"

namespace qmprep {
namespace {

// One table for the whole library, in ascending order of id (checked below).
constexpr qmcommon::StringResource kStrings[] = {
    {kStringTooManyCharacters, "Too many characters"},
};

static_assert(qmcommon::IdsAscending(kStrings), "string table ids must be unique and in ascending order");

}  // namespace

int32_t LoadPrepString(int32_t id, char* buffer, int32_t size) {
    return qmcommon::LoadString(kStrings, id, buffer, size);
}

}  // namespace qmprep
