/*
 * Looks up numbered texts by binary search, which needs tables with ascending ids, and copies them
 * into caller buffers.
 */
#include "libs/common/string_resources.h"

#include <algorithm>
#include <cstring>

#include "libs/prep/shared/bounded_copy.h"

namespace qmcommon {

const char* FindString(StringTable table, int32_t id) {
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const StringResource& s, int32_t key) { return s.id < key; });
    // lower_bound stops at the first id not below the key, which may be a different one.
    return it != table.end() && it->id == id ? it->text : nullptr;
}

int32_t LoadString(StringTable table, int32_t id, char* buffer, int32_t size) {
    if (buffer == nullptr || size < 1) return 0;
    const char* text = FindString(table, id);
    qmprep::BoundedCopy(buffer, text, static_cast<std::size_t>(size));
    return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(buffer));
}

}  // namespace qmcommon
