/*
 * Holds the printer record and the print format, and converts the printer record between its wide
 * form and the 8-bit form. A printing call takes the result of ToRecord, and FromRecord then
 * brings the library's changes back into the same wide record.
 */
#include "explorer/base/PrinterInfo.h"

#include <algorithm>

#include "explorer/base/ModuleState.h"
#include "platform/cp1252_wide.h"

namespace Print {
namespace {

// Converts all 260 characters, including the NUL and whatever follows it, so the field keeps its
// fixed layout.
void ToAnsi(const PrinterText& wide, char (&ansi)[kPrinterTextChars]) {
    std::transform(wide.begin(), wide.end(), ansi, [](char16_t c) { return win::WideToCp1252(c); });
}

void FromAnsi(const char (&ansi)[kPrinterTextChars], PrinterText& wide) {
    std::transform(ansi, ansi + kPrinterTextChars, wide.begin(), [](char c) { return win::Cp1252ToWide(c); });
}

}  // namespace

PrinterInfo& ThePrinterInfo() {
    static ModuleState<PrinterInfo> info;
    return *info;
}

::PrintFormat& ThePFormat() {
    static ModuleState<::PrintFormat> format;
    return *format;
}

void SetPrinterText(PrinterText& member, const std::string& text) {
    // At most 259 characters are taken, so the NUL lands at index 259 at the latest. "LPT" fills
    // indexes 0 to 2, the NUL takes 3, and 256 blanks remain.
    std::u16string wide = win::Cp1252ToWide(text.substr(0, kPrinterTextChars - 1));
    member.fill(u' ');
    std::copy(wide.begin(), wide.end(), member.begin());
    member[wide.size()] = u'\0';
}

std::string PrinterTextOf(const PrinterText& member) {
    // Without a NUL the search ends at the end of the array, and all 260 characters are returned.
    auto end = std::find(member.begin(), member.end(), u'\0');
    return win::WideToCp1252(std::u16string_view(member.data(), end - member.begin()));
}

::PrinterInfo ToRecord(const PrinterInfo& info) {
    ::PrinterInfo record{};
    ToAnsi(info.Device, record.Device);
    ToAnsi(info.Driver, record.Driver);
    ToAnsi(info.Port, record.Port);
    record.Handle = static_cast<std::uint32_t>(info.Handle);
    record.Settings = static_cast<std::uint32_t>(info.Settings);
    record.Status = info.Status;
    return record;
}

void FromRecord(const ::PrinterInfo& record, PrinterInfo& info) {
    FromAnsi(record.Device, info.Device);
    FromAnsi(record.Driver, info.Driver);
    FromAnsi(record.Port, info.Port);
    // The casts keep the bit pattern: a Handle of -1 crosses as 4294967295 and comes back as -1.
    info.Handle = static_cast<std::int32_t>(record.Handle);
    info.Settings = static_cast<std::int32_t>(record.Settings);
    info.Status = record.Status;
}

}  // namespace Print
