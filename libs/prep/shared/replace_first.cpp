/*
 * Builds the changed text in a separate string before copying it back, so the replacement may be
 * longer or shorter than the search text.
 */
#include "libs/prep/shared/replace_first.h"

#include <cstring>
#include <string>

#include "libs/prep/shared/bounded_copy.h"

namespace qmprep {

int ReplaceFirst(char* text, std::size_t size, const char* search, const char* replacement) {
    if (text == nullptr || search == nullptr || *search == '\0' || size == 0) return 0;
    const char* found = std::strstr(text, search);
    if (found == nullptr) return 0;
    std::string result(text, static_cast<std::size_t>(found - text));
    // A null replacement deletes the found text.
    result += replacement == nullptr ? "" : replacement;
    result += found + std::strlen(search);
    BoundedCopy(text, result.c_str(), size);
    return 1;
}

}  // namespace qmprep
