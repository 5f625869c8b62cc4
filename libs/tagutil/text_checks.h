#pragma once
// Small tests of zero-terminated text that several of the library's files make.

namespace tagutil {

// True for a null or empty text.
inline bool Empty(const char* text) { return text == nullptr || *text == '\0'; }

}  // namespace tagutil
