/*
 * Measures first and then moves, so source and target may overlap; with size 4, "abcdef" becomes
 * "abc".
 */
#include "libs/prep/shared/bounded_copy.h"

#include <cstring>

namespace qmprep {

char* BoundedCopy(char* dst, const char* src, size_t size) {
    if (dst == nullptr) return nullptr;
    if (size == 0) return dst;
    size_t n = 0;
    if (src != nullptr) {
        while (n + 1 < size && src[n] != '\0') ++n;
        std::memmove(dst, src, n);
    }
    dst[n] = '\0';
    return dst;
}

}  // namespace qmprep
