#pragma once
#include <cstddef>

namespace qmprep {

// Replaces the first occurrence of `search` in the text held by a buffer of `size`
// bytes by `replacement`; 1 when replaced, 0 when it does not occur (or the arguments are
// null or the search text empty). A result that would not fit the buffer is cut to it, so
// the buffer is never overrun.
int ReplaceFirst(char* text, std::size_t size, const char* search, const char* replacement);

}  // namespace qmprep
