#pragma once
// The explorer's printer record and its one program-wide instance, ThePrinterInfo. The
// explorer keeps its texts as wide 260-character fields; the record crosses to the
// libraries in its 8-bit layout (::PrinterInfo, 792 bytes) and is copied back after each
// call. The explorer writes Device, Driver and Port; the printing library owns what
// Handle and Settings refer to and sets Status.
#include <array>
#include <cstdint>
#include <string>

#include "libs/abi/records.h"

namespace Print {

constexpr std::size_t kPrinterTextChars = 260;
using PrinterText = std::array<char16_t, kPrinterTextChars>;

struct PrinterInfo {
    PrinterText Device{};
    PrinterText Driver{};
    PrinterText Port{};
    std::int32_t Handle = 0;
    std::int32_t Settings = 0;
    std::int16_t Status = 0;
};

// The explorer's one PrinterInfo, passed with ThePFormat to every printing call.
PrinterInfo& ThePrinterInfo();

// The explorer's one print format record, the configuration of the printing under way.
::PrintFormat& ThePFormat();

// Writes a Windows-1252 text into a member: its characters, a NUL, the rest blanks. A
// text longer than the member is cut so that the NUL still fits.
void SetPrinterText(PrinterText& member, const std::string& text);

// A member's text up to its first NUL, in Windows-1252.
std::string PrinterTextOf(const PrinterText& member);

// The 8-bit record of the explorer's record: each text member character for character
// in the system's ANSI code page, the numbers as they are.
::PrinterInfo ToRecord(const PrinterInfo& info);

// Copies a record that a library may have changed back into the explorer's record.
void FromRecord(const ::PrinterInfo& record, PrinterInfo& info);

}  // namespace Print
