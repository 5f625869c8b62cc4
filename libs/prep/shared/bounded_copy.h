#pragma once
#include <cstddef>

namespace qmprep {

// Copies at most size - 1 characters of src into dst and always terminates dst.
// Returns dst; null for a null dst. A null or empty src, or a size of 0, leaves dst
// empty (nothing is written for size 0, since dst then has no room at all).
char* BoundedCopy(char* dst, const char* src, size_t size);

}  // namespace qmprep
