/*
 * Looks up VB's error texts and keeps one pending error per thread. ErrObject::Raise completes the
 * description, builds the Error, copies it into the ErrObject through SetFrom and then throws, so
 * the pending state and the exception carry the same number, source and text. The DLL helpers
 * return an Error without throwing it or making it pending; that is left to their caller.
 */
#include "platform/vb_error.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vb {
namespace {

struct Described {
    std::int32_t number;
    std::string_view text;
};

// VB's run-time error texts of the numbers the system meets.
constexpr std::array<Described, 40> kDescriptions{{
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {28, "Out of stack space"},
    {35, "Sub or Function not defined"},
    {48, "Error in loading DLL"},
    {49, "Bad DLL calling convention"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {74, "Can't rename with different drive"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable or With block variable not set"},
    {92, "For loop not initialized"},
    {94, "Invalid use of Null"},
    {380, "Invalid property value"},
    {424, "Object required"},
    {429, "ActiveX component can't create object"},
    {438, "Object doesn't support this property or method"},
    {440, "Automation error"},
    {453, "Specified DLL function not found"},
}};

}  // namespace

std::string StandardDescription(std::int32_t number) {
    // A linear search, so the rows may stand in any order; a number listed twice would give its
    // first text.
    auto it = std::find_if(kDescriptions.begin(), kDescriptions.end(),
                           [number](const Described& d) { return d.number == number; });
    if (it == kDescriptions.end()) return "Application-defined or object-defined error";
    return std::string(it->text);
}

// For "tools.dll" the text is "File not found: tools.dll".
Error DllFileNotFound(const std::string& library) { return Error(53, StandardDescription(53) + ": " + library); }

// VB names no file in this text.
Error DllEntryPointNotFound(const std::string& function, const std::string& library) {
    return Error(453, "Can't find DLL entry point " + function + " in " + library);
}

// A fresh object resets the number and both texts together.
void ErrObject::Clear() { *this = ErrObject{}; }

void ErrObject::Raise(std::int32_t number, std::string source, std::string description) {
    // Filled in before the Error is built, since its constructor copies the text into what() as
    // well.
    if (description.empty()) description = StandardDescription(number);
    Error error(number, std::move(description), std::move(source));
    SetFrom(error);
    throw error;
}

void ErrObject::SetFrom(const Error& error) {
    Number = error.Number();
    Description = error.Description();
    Source = error.Source();
}

ErrObject& Err() {
    // Built on a thread's first call with Number 0; the reference is valid until that thread ends.
    thread_local ErrObject pending;
    return pending;
}

}  // namespace vb
