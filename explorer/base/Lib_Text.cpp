/*
 * Turns plain strings into numbers, words and lines without keeping any state between calls.
 * NumToWord settles the sign, zero and the capital letter, while Words builds the phrase and calls
 * NumToWord again for the count in front of each group name. IsNumber and TrimAndNullPad trim
 * blanks first; Val does its own skipping and scans the numeric prefix before it converts.
 */
#include "explorer/base/Lib_Text.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/TraceScope.h"

namespace Lib {

namespace {

const std::array<const char*, 20> kUnits = {"",         "one ",     "two ",       "three ",    "four ",
                                            "five ",    "six ",     "seven ",     "eight ",    "nine ",
                                            "ten ",     "eleven ",  "twelve ",    "thirteen ", "fourteen ",
                                            "fifteen ", "sixteen ", "seventeen ", "eighteen ", "nineteen "};
const std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                           "fifty", "sixty", "seventy", "eighty", "ninety"};

struct Group {
    std::int32_t value;
    const char* alone;
    const char* withRest;
};
// Words walks this from the largest value down, so each quotient below the billions stays under
// 1000. The second string is used when nothing remains after the group, the third when more words
// follow.
const std::array<Group, 4> kGroups = {{{1000000000, " billion ", " billion, "},
                                       {1000000, " million ", " million, "},
                                       {1000, " thousand ", " thousand, "},
                                       {100, " hundred ", " hundred and "}}};

// Expects a number above 0, since 0 would give an empty text. For 2345 it writes "two thousand, ",
// then "three hundred and " from the remaining 345, then "forty-five" from 45.
std::string Words(std::int32_t n) {
    std::int16_t plain = 0;
    std::string text;
    std::int32_t rest = n;
    for (const Group& group : kGroups) {
        if (rest < group.value) continue;
        // The quotient is at least 1 here, so the nested call never yields "zero", and it is
        // smaller than rest, so the recursion ends.
        text += NumToWord(rest / group.value, plain);
        text += rest % group.value != 0 ? group.withRest : group.alone;
        rest %= group.value;
    }
    if (rest >= 20) {
        text += kTens[rest / 10];
        rest %= 10;
        if (rest >= 1) text += "-";
    }
    if (rest >= 1) text += kUnits[rest];
    // Drops the blank that the unit and the group names leave at the end, as in "one million ".
    return textutil::TrimBlanks(text);
}

}  // namespace

bool IsNumber(std::string text, std::int16_t integerOnly) {
    DebugTrace::TraceScope scope(9, "Lib:Function IsNumber");
    text = textutil::TrimBlanks(text);
    if (text.empty()) return false;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        const bool digit = code >= '0' && code <= '9';
        // Codes 43 to 46 are "+", ",", "-" and "."; they may stand anywhere, so "1-2" passes.
        const bool sign = integerOnly == 0 && code >= 43 && code <= 46;
        if (!digit && !sign) return false;
    }
    return true;
}

std::int16_t Min(std::int16_t& a, std::int16_t& b) {
    DebugTrace::TraceScope scope(9, "Lib:Function Min");
    return b < a ? b : a;
}

std::int16_t Max(std::int16_t& a, std::int16_t& b) {
    DebugTrace::TraceScope scope(9, "Lib:Function Max");
    return b < a ? a : b;
}

std::string NumToWord(std::int32_t number, std::int16_t& capitalise) {
    DebugTrace::TraceScope scope(3, "Lib:Function NumToWord");
    std::string text = number == 0 ? "zero" : number < 0 ? std::string() : Words(number);
    if (capitalise != 0 && !text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string Mid(const std::string& text, std::size_t from, std::size_t length) {
    // A position equal to the size still gives the last character; 0 would wrap in the subtraction
    // and make substr throw.
    return from > text.size() ? std::string() : text.substr(from - 1, length);
}

// Cutting out the prefix first keeps strtod from reading forms such as hexadecimal: "0x10" stops
// at the "x" and gives 0.
double Val(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return 0;
    const auto digits = [&](std::size_t from) {
        while (from < text.size() && std::isdigit(static_cast<unsigned char>(text[from]))) ++from;
        return from;
    };
    const std::size_t start = i;
    if (text[i] == '+' || text[i] == '-') ++i;
    i = digits(i);
    if (i < text.size() && text[i] == '.') i = digits(i + 1);
    std::string number = text.substr(start, i - start);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        // The exponent counts only when digits follow it, so "5em" gives 5. A "d" is rewritten as
        // "e" because strtod does not know it: "1d3" becomes "1e3", which is 1000.
        if (digits(e) > e) number += 'e' + text.substr(i + 1, digits(e) - i - 1);
    }
    return std::strtod(number.c_str(), nullptr);
}

std::string TrimAndNullPad(const std::string& text, std::int16_t length) {
    DebugTrace::TraceScope scope(3, "Lib:Function TrimAndNullPad");
    std::string result = textutil::TrimBlanks(text);
    // A negative length counts as 0; cast directly it would become a huge size.
    const std::size_t size = length < 0 ? 0 : static_cast<std::size_t>(length);
    result.resize(size, '\0');
    return result;
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its LF; start then moves past the size and ends the loop.
        // "a\n\nb\n" gives "a", "" and "b", with no empty line after the final LF.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace Lib
