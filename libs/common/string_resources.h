#pragma once
// String resources: the numbered texts of a library's messages, kept as a constexpr
// table in the library that owns them and read with LoadString's contract.
#include <cstdint>
#include <span>

namespace qmcommon {

struct StringResource {
    int32_t id;
    const char* text;
};

using StringTable = std::span<const StringResource>;

// True when the ids are unique and ascending, as the lookup needs: check each table with
// static_assert(IdsAscending(table)).
constexpr bool IdsAscending(StringTable table) {
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].id >= table[i].id) return false;
    return true;
}

// The text of string `id`, or null when the table has none of that number.
const char* FindString(StringTable table, int32_t id);

// LoadString: copies at most size - 1 bytes of string `id` and a NUL into the buffer and
// returns the number of bytes copied; 0 with the buffer emptied when there is no such
// string; 0 and nothing written for a null buffer or a size below 1.
int32_t LoadString(StringTable table, int32_t id, char* buffer, int32_t size);

}  // namespace qmcommon
