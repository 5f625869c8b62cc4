#pragma once
// The library's string resources: the texts of its messages, looked up by number.
#include <cstdint>

namespace qmprep {

constexpr int32_t kStringWebHead = 700;
constexpr int32_t kStringWebBody = 701;
constexpr int32_t kStringWebStyleSheet = 705;
constexpr int32_t kStringTooManyCharacters = 720;

// LoadString over the library's table: copies at most size - 1 characters of string `id`
// into the buffer and terminates it; the number copied, 0 (buffer emptied) when there is
// no such string, 0 for a null buffer or a size below 1.
int32_t LoadPrepString(int32_t id, char* buffer, int32_t size);

}  // namespace qmprep
