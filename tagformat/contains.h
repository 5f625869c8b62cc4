#pragma once
// Whether a text holds a word anywhere (a plain, case-sensitive substring).
#include <string_view>

namespace tagformat {

inline bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

}  // namespace tagformat
