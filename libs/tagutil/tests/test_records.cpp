// The shared records keep their stored layouts: every field at its offset with its width,
// and each record its whole size.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "libs/abi/records.h"

namespace {

// Pairs what the structure declarations give in this build with the fixed numbers of the stored
// format; the test only compares the two halves.
struct FieldRow {
    std::string name;
    size_t offset;  // as laid out
    size_t width;
    size_t wantOffset;  // as stored
    size_t wantWidth;
};

// The row's name joins record and member, as in PrintFormat_SizeOf, because a test name may hold
// only letters, digits and underscores.
#define FIELD(Record, member, offset, width)                                                 \
    FieldRow {                                                                               \
#Record "_" #member, offsetof(Record, member), sizeof(Record::member), offset, width \
    }

// Within a record each offset is the previous offset plus its width, for example Header1 at 392
// with 128 bytes puts Header2 at 520. A member that grows, or padding slipped in between,
// therefore fails its own row or the rows after it. The expected numbers must stay as they are
// while files with this layout are read.
const FieldRow kFields[] = {
    FIELD(PrintFormat, SizeOf, 0, 2),
    FIELD(PrintFormat, Version, 2, 6),
    FIELD(PrintFormat, ShortName, 8, 14),
    FIELD(PrintFormat, Title, 22, 66),
    FIELD(PrintFormat, Contract, 88, 17),
    FIELD(PrintFormat, DVXDisc, 105, 22),
    FIELD(PrintFormat, path, 127, 265),
    FIELD(PrintFormat, Header1, 392, 128),
    FIELD(PrintFormat, Header2, 520, 128),
    FIELD(PrintFormat, Footer1, 648, 128),
    FIELD(PrintFormat, Footer2, 776, 128),
    FIELD(PrintFormat, HdrLine, 904, 2),
    FIELD(PrintFormat, FtrLine, 906, 2),
    FIELD(PrintFormat, PgStart, 908, 2),
    FIELD(PrintFormat, AllPages, 910, 2),
    FIELD(PrintFormat, From, 912, 2),
    FIELD(PrintFormat, To, 914, 2),
    FIELD(PrintFormat, copies, 916, 2),
    FIELD(PrintFormat, Type, 918, 2),
    FIELD(PrintFormat, Option, 920, 4),
    FIELD(PrintFormat, Format, 924, 4),
    FIELD(PrintFormat, Status, 928, 96),
    FIELD(PrintFormat, iTableFontInc, 1024, 2),
    FIELD(PrintFormat, Name, 1026, 17),
    FIELD(PrintFormat, sReserved, 1043, 1),
    FIELD(PrinterInfo, Device, 0, 260),
    FIELD(PrinterInfo, Driver, 260, 260),
    FIELD(PrinterInfo, Port, 520, 260),
    FIELD(PrinterInfo, Handle, 780, 4),
    FIELD(PrinterInfo, Settings, 784, 4),
    FIELD(PrinterInfo, Status, 788, 2),
    FIELD(PrinterInfo, padding, 790, 2),
    FIELD(JobHdrInfo, Title, 0, 66),
    FIELD(JobHdrInfo, Contract, 66, 17),
    FIELD(JobHdrInfo, disc, 83, 22),
    FIELD(JobHdrInfo, Rev, 105, 285),
    FIELD(JobHdrInfo, pSpecifier, 390, 51),
    FIELD(JobCycle, pct, 0, 4),
    FIELD(JobCycle, date_recvd, 4, 9),
    FIELD(JobCycle, date_due, 13, 9),
    FIELD(JobCycle, date_delvd, 22, 9),
    FIELD(JobCycle, hours, 31, 5),
    FIELD(JobCycle, operator_, 36, 21),
};

#undef FIELD

class RecordField : public ::testing::TestWithParam<FieldRow> {};

TEST_P(RecordField, LiesAtItsStoredOffsetWithItsWidth) {
    const FieldRow& row = GetParam();
    EXPECT_EQ(row.wantOffset, row.offset);
    EXPECT_EQ(row.wantWidth, row.width);
}

// Naming the cases after the field makes a failure point to the member that moved.
INSTANTIATE_TEST_SUITE_P(Records, RecordField, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return info.param.name; });

// The field rows cannot see padding behind the last member. JobCycle ends at 36 + 21 = 57 and
// JobHdrInfo at 390 + 51 = 441, neither a multiple of four, so rounding up for alignment would
// show only here.
TEST(RecordSize, EachRecordHasItsStoredSize) {
    EXPECT_EQ(1044u, sizeof(PrintFormat));
    EXPECT_EQ(792u, sizeof(PrinterInfo));
    EXPECT_EQ(441u, sizeof(JobHdrInfo));
    EXPECT_EQ(57u, sizeof(JobCycle));
}

}  // namespace
