#pragma once
// Small tests of zero-terminated text that several of the library's files make.
#include <cstring>

namespace qmprep {

// True for a null or empty text.
inline bool Empty(const char* text) { return text == nullptr || *text == '\0'; }

// True when the text begins with the tag.
inline bool At(const char* text, const char* tag) { return std::strncmp(text, tag, std::strlen(tag)) == 0; }

}  // namespace qmprep
