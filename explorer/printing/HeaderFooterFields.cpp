/*
 * Checks the numbers typed in the print dialog and edits its header and footer lines.
 * ValidateNumber passes a text through a character test and a strict conversion before it compares
 * the range. AddVariable and RemoveVariable change the caller's line in place, with names such as
 * those HeaderFooterVariables lists.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "explorer/base/Print_Trim.h"
#include "explorer/printing/PrintOptions.h"

namespace Print {

namespace {

// IsNumber: not empty and only digits, '+', ',', '-' and '.'.
bool LooksNumeric(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!(c >= '0' && c <= '9') && !(c >= '+' && c <= '.')) return false;
    }
    return true;
}

// The 32-bit conversion: commas group digits, a fraction rounds half to even.
bool ToLong(const std::string& text, std::int32_t& value) {
    std::string plain;
    for (char c : text) {
        if (c != ',') plain += c;
    }
    char* end = nullptr;
    const double number = std::strtod(plain.c_str(), &end);
    // The whole text must convert, so "1-2" passes the character test but is refused here.
    if (plain.empty() || end != plain.c_str() + plain.size()) return false;
    const double rounded = std::nearbyint(number);
    // The range is tested before the cast, which is undefined for a value that does not fit.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    value = static_cast<std::int32_t>(rounded);
    return true;
}

}  // namespace

// True means the text was refused and the message shown; false means it is a number within the two
// limits, both included.
bool ValidateNumber(PrintDialogHost& host, const std::string& text, std::int32_t lowest, std::int32_t highest,
                    const std::string& word) {
    const std::string trimmed = MyTrim(text);
    std::int32_t value = 0;
    if (LooksNumeric(trimmed) && ToLong(trimmed, value) && value >= lowest && value <= highest) {
        return false;
    }
    host.MsgBox("The value you entered is not a valid " + word + " number.  Acceptable values can range from " +
                    std::to_string(lowest) + " to " + std::to_string(highest) + ".",
                "Invalid Number");
    return true;
}

std::vector<std::string> HeaderFooterVariables(bool isJob) {
    std::vector<std::string> names;
    if (isJob) {
        names = {"{jobname}", "{jobtitle}", "{dvxdisc}", "{contract}", "{status}"};
    } else {
        names = {"{mstrname}"};
    }
    for (const char* name : {"{mm/dd/yy}", "{mmm dd, yyyy}", "{month dd, yyyy}", "{day month dd, yyyy}", "{hh:mm}",
                             "{hh:mm:ss}", "{page}", "{section}"}) {
        names.emplace_back(name);
    }
    return names;
}

// The selection is erased and the line trimmed before the length test, so a refused variable still
// leaves those changes. The sum must stay below maxLength: with 127, "{page}" fits a line of 120
// characters but not one of 121. The caret is clamped because trimming may have shortened the
// line, and ends up behind the inserted text.
void AddVariable(std::string& line, int& caret, int selLength, int maxLength, const std::string& variable) {
    const auto p = static_cast<std::size_t>(std::max(caret, 0));
    if (selLength > 0 && p < line.size()) line.erase(p, static_cast<std::size_t>(selLength));
    line = MyTrim(line);
    if (static_cast<int>(variable.size() + line.size()) >= maxLength) return;
    const std::size_t at = std::min(p, line.size());
    line.insert(at, variable);
    caret = static_cast<int>(at + variable.size());
}

// Takes out the first occurrence, so a variable used twice needs two calls.
void RemoveVariable(std::string& line, const std::string& variable) {
    line = MyTrim(line);
    if (variable.empty()) return;
    const std::size_t found = line.find(variable);
    if (found != std::string::npos) line.erase(found, variable.size());
}

}  // namespace Print
