#pragma once
// Leading and trailing blanks (code 32 only) removed, as the explorer's Trim does.
#include <string>

namespace textutil {

inline std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace textutil
