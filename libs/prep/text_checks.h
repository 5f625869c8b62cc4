#pragma once
// Small tests of zero-terminated text that several of the library's files make.
#include <cstring>

namespace qmprep {

// True for a null or empty text.
inline bool Empty(const char* text) { return text == nullptr || *text == '\0'; }

// True when the text begins with the tag.
inline bool At(const char* text, const char* tag) {
    // Compared where they lie: the text ends at its NUL, which no tag character matches.
    for (; *tag != '\0'; ++text, ++tag)
        if (*text != *tag) return false;
    return true;
}

}  // namespace qmprep
