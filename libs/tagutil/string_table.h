#pragma once
// The library's string resources: the texts of its messages, looked up by number.
#include <cstdint>

namespace tagutil {

struct LibString {
    int32_t id;
    const char* text;
};

// The text of string resource `id`, or null when the library has none of that number.
const char* FindLibString(int32_t id);

// LoadString: copies at most size - 1 characters of string `id` into the buffer and
// terminates it; returns the number copied, 0 (buffer emptied) when there is no such
// string, 0 for a null buffer or a size below 1.
int32_t LoadLibString(int32_t id, char* buffer, int32_t size);

}  // namespace tagutil
