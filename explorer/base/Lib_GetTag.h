#pragma once
// The tag that starts at a position of a tagged text, when the print-preparation library
// knows it.
#include <cstdint>
#include <string>

namespace Lib {

// From the "<" at the 1-based position up to and including the next ">", when the first
// four characters there (five after "</" or "<&") begin a known tag (IsToken, or
// IsNonEmptyToken with nonEmpty); else empty, as when fewer than four characters follow.
std::string GetTag(std::int32_t position, const std::string& text, bool nonEmpty);

}  // namespace Lib
