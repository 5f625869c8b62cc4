/*
 * Finds the last match by moving a candidate end backward, comparing one character before the
 * whole text.
 */
#include "editor/core/str_rstr.h"

namespace editor {

std::optional<std::size_t> StrRStr(std::string_view string, std::string_view text,
                                   std::optional<std::size_t> position) {
    if (string.empty()) return std::nullopt;
    if (text.empty()) return 0;
    const std::size_t last = position && *position < string.size() ? *position : string.size() - 1;
    const std::size_t n = text.size();
    // Since n is at least 1, end - n cannot wrap; "ab" in "abcab" from position 3 tries ends 4, 3,
    // 2 and gives 0.
    for (std::size_t end = last + 1; end >= n; --end) {
        if (string[end - 1] == text.back() && string.substr(end - n, n) == text) return end - n;
    }
    return std::nullopt;
}

}  // namespace editor
