/*
 * Builds the text in one pass over the format, taking the next text at each "%s"; texts left over
 * at the end are ignored.
 */
#include "libs/tagutil/text_format.h"

namespace tagutil {

std::optional<std::string> FormatTexts(const char* fmt, std::initializer_list<const char*> texts) {
    if (fmt == nullptr) return std::nullopt;
    auto next = texts.begin();
    std::string out;
    for (const char* p = fmt; *p != '\0'; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // A "%" at the very end puts p on the terminator, which neither branch accepts, so the
        // function returns before the loop could step past it.
        ++p;
        if (*p == '%') {
            out += '%';
        } else if (*p == 's' && next != texts.end() && *next != nullptr) {
            out += *next++;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace tagutil
