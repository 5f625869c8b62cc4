#pragma once
// The printf-style formats of the library over texts only: "%s" takes the next text and
// "%%" is a percent sign. Any other conversion, or a "%s" without a text left, refuses
// the format, so a format handed in by a caller can never read past its arguments.
#include <initializer_list>
#include <optional>
#include <string>

namespace tagutil {

std::optional<std::string> FormatTexts(const char* fmt, std::initializer_list<const char*> texts);

}  // namespace tagutil
