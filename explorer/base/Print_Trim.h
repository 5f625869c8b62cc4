#pragma once
// The name trimming helpers of the Print module: clean texts out of filled buffers and fixed
// fields, and take the last element of a path, knowing the "pulldata" folder and the dot of
// a 2004-form section number.
#include <cstdint>
#include <string>

namespace Print {

// The text cut at its first NUL; then (each step when its flag is non-zero) cut at the first
// character below code 27 or at the first blank, stripped of trailing characters below 27;
// last, stripped of leading and trailing blanks.
std::string MyTrim(std::string text, std::int16_t stripTrailingCtl = 0, std::int16_t cutAtCtl = 0,
                   std::int16_t cutAtBlank = 0);

// The last element of the path; climb steps over trailing "pulldata" folders, withoutExt
// passes the element through FileNameMinusExt.
std::string FileNameFromPath(std::string path, std::int16_t climb, std::int16_t withoutExt);

// The trimmed text without its extension; ".sec" always goes, the dot of a 2004-form section
// number stays.
std::string FileNameMinusExt(std::string name);

// The section (file) name of a path, without folder and extension.
std::string QMSecFromPath(std::string path);

}  // namespace Print
