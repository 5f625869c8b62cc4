/*
 * Checks how printer texts sit in fixed-width UTF-16 members and how the whole record crosses to
 * the eight-bit ::PrinterInfo of the printing library and back. SetPrinterText fills a member and
 * PrinterTextOf reads its text again, while ToRecord and FromRecord convert between the two
 * layouts.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "explorer/base/PrinterInfo.h"

namespace {

TEST(PrinterInfo, TextMemberGetsNulThenBlanks) {
    Print::PrinterInfo info;
    Print::SetPrinterText(info.Device, "HP LaserJet");
    EXPECT_EQ(Print::PrinterTextOf(info.Device), "HP LaserJet");
    // "HP LaserJet" has 11 characters, so the NUL lands at index 11 and the blanks run from 12 to
    // the last index, 259.
    EXPECT_EQ(info.Device[11], u'\0');
    EXPECT_EQ(info.Device[12], u' ');
    EXPECT_EQ(info.Device[259], u' ');
}

TEST(PrinterInfo, OverlongTextKeepsItsNul) {
    Print::PrinterInfo info;
    // 300 characters do not fit the 260 units: 259 are kept and the last unit stays NUL.
    Print::SetPrinterText(info.Port, std::string(300, 'P'));
    EXPECT_EQ(Print::PrinterTextOf(info.Port), std::string(259, 'P'));
    EXPECT_EQ(info.Port[259], u'\0');
}

TEST(PrinterInfo, CrossesAsTheEightBitRecordAndBack) {
    Print::PrinterInfo info;
    Print::SetPrinterText(info.Device, "Caf\xE9 \x80 Printer");
    Print::SetPrinterText(info.Driver, "winspool");
    Print::SetPrinterText(info.Port, "LPT1:");
    ::PrinterInfo record = Print::ToRecord(info);
    EXPECT_EQ(sizeof record, 792u);
    EXPECT_EQ(std::string(record.Device), "Caf\xE9 \x80 Printer");
    // The text takes 14 bytes, so index 17 lies behind its NUL, among the blanks, which cross too.
    EXPECT_EQ(record.Device[17], ' ');
    EXPECT_EQ(std::string(record.Port), "LPT1:");
    EXPECT_EQ(record.Handle, 0u);
    EXPECT_EQ(record.Status, 0);

    // What the printing library writes comes back into the explorer's record.
    record.Handle = 40;
    record.Settings = 0x1234;
    record.Status = -2;
    std::strcpy(record.Driver, "PSCRIPT");
    Print::FromRecord(record, info);
    EXPECT_EQ(info.Handle, 40);
    EXPECT_EQ(info.Settings, 0x1234);
    EXPECT_EQ(info.Status, -2);
    EXPECT_EQ(Print::PrinterTextOf(info.Driver), "PSCRIPT");
    EXPECT_EQ(Print::PrinterTextOf(info.Device), "Caf\xE9 \x80 Printer");
    // Byte 0x80 is the euro sign in windows-1252, so the bytes are converted by code page and not
    // merely widened.
    EXPECT_EQ(info.Device[5], u'\u20AC');
}

TEST(PrinterInfo, EmptyDeviceCrossesUnchanged) {
    Print::PrinterInfo& info = Print::ThePrinterInfo();
    ::PrinterInfo record = Print::ToRecord(info);
    EXPECT_EQ(record.Device[0], '\0');
    Print::PrinterInfo back;
    Print::FromRecord(record, back);
    // Compares the whole member, so what follows the NUL must survive the round trip as well.
    EXPECT_EQ(back.Device, info.Device);
}

}  // namespace
