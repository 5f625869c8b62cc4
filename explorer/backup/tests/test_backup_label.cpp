/*
 * Tests QMBLabelInfo, which works in two directions: given an empty label it builds one from name,
 * type, disk and mark, and given a filled one it parses it into them. A label has eleven
 * characters: the name padded to eight, two for the disk, and a closing N when more disks follow
 * or Y on the last. Disk 1 is written as the type letter and 1, later disks as two digits without
 * the type.
 */
#include "explorer/backup/BackupLabel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vb_error.h"
#include "testkit/row_name.h"

namespace {

struct BuildRow {
    const char* name;
    std::string backupName;
    std::string type;
    std::int16_t disk;
    bool more;
    bool built;
    std::string built_label;
};

class BuildLabel : public ::testing::TestWithParam<BuildRow> {};

TEST_P(BuildLabel, GivesElevenCharactersOrNothing) {
    const BuildRow& row = GetParam();
    // The function takes its arguments by reference, since parsing writes to them, so the constant
    // row is copied first.
    std::string label, name = row.backupName, type = row.type;
    std::int16_t disk = row.disk;
    bool more = row.more;
    EXPECT_EQ(Backup::QMBLabelInfo(label, name, type, disk, more), row.built);
    EXPECT_EQ(label, row.built_label);
}

// abc on disk 1 with more to come gives ABC, five spaces, J, 1, N. Disks run from 1 to 99 because
// two digits must hold them; 0 and 100 are refused, as are an empty name and an unknown type.
INSTANTIATE_TEST_SUITE_P(Cases, BuildLabel,
                         ::testing::Values(BuildRow{"FirstDiskOfSeveral", "abc", "J", 1, true, true, "ABC     J1N"},
                                           BuildRow{"TenthAndLastDisk", "abc", "J", 10, false, true, "ABC     10Y"},
                                           BuildRow{"FourthDisk", "ABC", "J", 4, true, true, "ABC     04N"},
                                           BuildRow{"OneDiskSupplementalReference", "SUPP", "S", 1, false, true,
                                                    "SUPP    S1Y"},
                                           BuildRow{"EmptyName", "", "J", 1, true, false, ""},
                                           BuildRow{"DiskZero", "ABC", "J", 0, true, false, ""},
                                           BuildRow{"DiskHundred", "ABC", "J", 100, true, false, ""},
                                           BuildRow{"TypeX", "ABC", "X", 1, true, false, ""},
                                           BuildRow{"EightCharacters", "ABCDEFGH", "M", 1, false, true, "ABCDEFGHM1Y"}),
                         testkit::RowName());

// A name too long for its eight places throws instead of returning false, and the label stays
// empty. Callers must expect both kinds of failure.
TEST(BuildLabel, ANameOfNineCharactersCannotBeLabelled) {
    std::string label, name = "ABCDEFGHI", type = "J";
    std::int16_t disk = 1;
    bool more = true;
    EXPECT_THROW(Backup::QMBLabelInfo(label, name, type, disk, more), vb::Error);
    EXPECT_EQ(label, "");
}

struct ParseRow {
    const char* name;
    std::string text;
    bool parsed;
    std::string backupName;
    std::string type;  // as it stands after parsing; "?" before
    std::int16_t disk;
    bool more;
};

class ParseLabel : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseLabel, ReadsNameDiskAndMark) {
    const ParseRow& row = GetParam();
    // The starting values are ones no label yields, so an output that parsing leaves alone can be
    // told from one it sets.
    std::string label = row.text, name = "-", type = "?";
    std::int16_t disk = -5;
    bool more = false;
    EXPECT_EQ(Backup::QMBLabelInfo(label, name, type, disk, more), row.parsed);
    // After a refusal the outputs are not compared, which is why the refused rows leave them out.
    if (!row.parsed) return;
    EXPECT_EQ(name, row.backupName);
    EXPECT_EQ(type, row.type);
    EXPECT_EQ(disk, row.disk);
    EXPECT_EQ(more, row.more);
}

// From disk 2 on the label carries no type, so 07N leaves the question mark in place. A type
// letter must be followed by 1, and S is accepted with the name SUPP but not with ABC. The last
// row has the right length, eleven, yet ends in L, which is neither N nor Y.
INSTANTIATE_TEST_SUITE_P(Cases, ParseLabel,
                         ::testing::Values(ParseRow{"FirstAndLast", "ABC     J1Y", true, "ABC", "J", 1, false},
                                           ParseRow{"FirstOfSeveral", "ABC     J1N", true, "ABC", "J", 1, true},
                                           ParseRow{"SeventhKeepsTheType", "ABC     07N", true, "ABC", "?", 7, true},
                                           ParseRow{"TenthLast", "ABC     10Y", true, "ABC", "?", 10, false},
                                           ParseRow{"TenCharacters", "ABC    J1Y", false},
                                           ParseRow{"TwelveCharacters", "ABC      J1Y", false},
                                           ParseRow{"MarkNeitherNNorY", "ABC     J1X", false},
                                           ParseRow{"SupplementalNotSupp", "ABC     S1Y", false},
                                           ParseRow{"SupplementalSupp", "SUPP    S1Y", true, "SUPP", "S", 1, false},
                                           ParseRow{"TemplatesNotSection", "ABC     T1Y", false},
                                           ParseRow{"TypeX", "ABC     X1Y", false},
                                           ParseRow{"PositionTenNotOne", "ABC     J2Y", false},
                                           ParseRow{"DiskZeroDigits", "ABC     00Y", false},
                                           ParseRow{"NoDigits", "MY DISK LBL", false}),
                         testkit::RowName());

}  // namespace
