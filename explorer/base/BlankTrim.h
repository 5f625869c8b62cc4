#pragma once
// Leading and trailing blanks (code 32 only) removed, as the explorer's Trim does.
#include <string>

#include "platform/text.h"

namespace textutil {

inline std::string TrimBlanks(const std::string& text) { return std::string(win::TrimChars(text, " ")); }

}  // namespace textutil
