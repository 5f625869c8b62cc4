#pragma once
// The text and number helpers of the Lib module.
#include <cstdint>
#include <string>
#include <vector>

namespace Lib {

// True when the trimmed text is not empty and holds only digits, and also "+", ",", "-" and
// "." when integerOnly is 0. The text is not parsed.
bool IsNumber(std::string text, std::int16_t integerOnly);

// The smaller of the two, the first when equal; the larger, the second when equal.
std::int16_t Min(std::int16_t& a, std::int16_t& b);
std::int16_t Max(std::int16_t& a, std::int16_t& b);

// The number in English words ("two thousand, three hundred and forty-five"); a negative
// number gives the empty text. A non-zero capitalise puts the first letter in upper case.
std::string NumToWord(std::int32_t number, std::int16_t& capitalise);

// VB's Mid$ from a 1-based position (at least 1): empty past the end.
std::string Mid(const std::string& text, std::size_t from, std::size_t length = std::string::npos);

// VB's Val: leading blanks skipped, the leading numeric part (sign, digits, a decimal
// point, an exponent), 0 when there is none.
double Val(const std::string& text);

// The trimmed text cut to the length or padded with NUL characters up to it.
std::string TrimAndNullPad(const std::string& text, std::int16_t length);

// The lines of a record file, each ended by LF or CR LF or the end of the text.
std::vector<std::string> TextLines(const std::string& text);

}  // namespace Lib
