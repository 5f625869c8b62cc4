// The version file's tokens, version order field by field, the dates of the last installed
// master and of the web, and which archives can be fetched safely.
#include <gtest/gtest.h>

#include <string>

#include "explorer/support/VersionFile.h"
#include "testkit/row_name.h"

namespace {

using Support::VersionFile;

// Written in upper case so that the reading test can show the digest being turned into lower case.
constexpr const char* kVersionFileDigest = "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08";
constexpr const char* kHost = "https://updates.example.test";

TEST(SupportVersionFile, ReadsTheTokensInTheirOrder) {
    // Each marker is looked for after the one before it, so the URL that stands ahead of "RVDM:"
    // is passed over and the later one is taken. The tab ends the date, which keeps "junk" out of
    // it.
    const VersionFile file =
        Support::ReadVersionFile(std::string("4.1.0.610\r\nURL: https://early.test/x\r\nRVDM: 2026.03.15"
                                             "\tjunk\r\nURL: https://updates.example.test/m.zip\r\n"
                                             "SIZE: 1048576\r\nSHA256: ") +
                                 kVersionFileDigest + "\r\n");
    EXPECT_EQ("4.1.0.610", file.software);
    EXPECT_EQ("2026.03.15", file.webDate.value_or("-"));
    EXPECT_EQ("https://updates.example.test/m.zip", file.url.value_or("-"));
    EXPECT_EQ(1048576, file.size);
    EXPECT_EQ(std::string(kVersionFileDigest).size(), file.sha256.value_or("").size());
    EXPECT_EQ("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", file.sha256.value_or(""));
}

TEST(SupportVersionFile, MissingMarkersLeaveTheRestUnread) {
    // The file has an address, but with no "RVDM:" before it even the date stays unset.
    EXPECT_FALSE(Support::ReadVersionFile("4.1.0.610 URL: https://x.test/m.zip").webDate);
    const VersionFile noUrl = Support::ReadVersionFile("4.1.0.610 RVDM: 2026.03.15");
    EXPECT_TRUE(noUrl.webDate);
    EXPECT_FALSE(noUrl.url);
    // A digest of the wrong length is dropped on its own; the size read before it is kept.
    const VersionFile shortDigest =
        Support::ReadVersionFile("4 RVDM: 2026.03.15 URL: https://x.test/m SIZE: 5 SHA256: abc");
    EXPECT_EQ(5, shortDigest.size);
    EXPECT_FALSE(shortDigest.sha256);
    // The length 8 is given because the text starts with a zero byte, which would otherwise make
    // the string empty. That byte ends the software version before it has begun.
    EXPECT_EQ("", Support::ReadVersionFile(std::string("\0RVDM: 1", 8)).software);
}

struct OrderRow {
    const char* name;
    const char* a;
    const char* b;
    // The sign expected for a against b: -1 when a is older, 0 when they are equal, 1 when a is
    // newer.
    int order;
};

class SupportVersionOrder : public ::testing::TestWithParam<OrderRow> {};

TEST_P(SupportVersionOrder, ComparesFieldByFieldAsNumbers) {
    EXPECT_EQ(GetParam().order, Support::CompareVersions(GetParam().a, GetParam().b));
    // Swapping the two versions must turn the sign round, so each row is checked in both
    // directions.
    EXPECT_EQ(-GetParam().order, Support::CompareVersions(GetParam().b, GetParam().a));
}

INSTANTIATE_TEST_SUITE_P(Rows, SupportVersionOrder,
                         ::testing::Values(OrderRow{"Equal", "4.1.0.610", "4.1.0.610", 0},
                                           OrderRow{"NinetyNineBeforeSixHundredTen", "4.1.0.99", "4.1.0.610", -1},
                                           OrderRow{"MissingFieldCountsZero", "4.1", "4.1.0.0", 0},
                                           OrderRow{"MajorDecides", "10.0", "9.9.9.9", 1},
                                           OrderRow{"TextAfterNumbers", "4.1.0.beta", "4.1.0.610", 1}),
                         testkit::RowName());

struct DateRow {
    const char* name;
    const char* value;
    // Year, month and day are padded to a fixed width, so that plain text comparison puts the
    // dates in order.
    const char* sortable;
};

class SupportMasterDate : public ::testing::TestWithParam<DateRow> {};

TEST_P(SupportMasterDate, ReadsTheBackupsDateForms) {
    EXPECT_EQ(GetParam().sortable, Support::SortableMasterDate(GetParam().value));
}

// Two digits of year are taken into this century, so 05 becomes 2005. A date that cannot be read
// becomes 2000.01.01, which sorts before a web date such as 2026.03.15 and so makes the master
// look old.
INSTANTIATE_TEST_SUITE_P(Rows, SupportMasterDate,
                         ::testing::Values(DateRow{"TwoDigitYear", "10/31/05", "2005.10.31"},
                                           DateRow{"FourDigitYear", "3/5/2026", "2026.03.05"},
                                           DateRow{"Iso", "2026-03-05", "2026.03.05"},
                                           DateRow{"OneSlash", "10/2005", "2000.01.01"},
                                           DateRow{"Empty", "", "2000.01.01"},
                                           DateRow{"ThreeDigitYear", "1/2/205", "2000.01.01"}),
                         testkit::RowName());

// Only a date of the full padded form is rearranged, 2026.03.15 into 03/15/26; the shorter
// 2026.3.1 comes back unchanged.
TEST(SupportVersionFile, AShortWebDateShowsAsRead) {
    EXPECT_EQ("03/15/26", Support::DisplayWebDate("2026.03.15"));
    EXPECT_EQ("2026.3.1", Support::DisplayWebDate("2026.3.1"));
}

struct ArchiveRow {
    const char* name;
    const char* url;
    bool digest;
    bool verifiable;
};

class SupportArchive : public ::testing::TestWithParam<ArchiveRow> {};

TEST_P(SupportArchive, OnlyAnArchiveOnTheWebHostWithADigestIsFetched) {
    // The rows vary only the address and the presence of the digest, so the other tokens cannot be
    // the cause of a refusal.
    const VersionFile file =
        Support::ReadVersionFile(std::string("4 RVDM: 2026.03.15 URL: ") + GetParam().url + " SIZE: 5" +
                                 (GetParam().digest ? std::string(" SHA256: ") + kVersionFileDigest : ""));
    EXPECT_EQ(GetParam().verifiable, Support::IsVerifiableArchive(file, kHost));
}

// Host names are compared without regard to case, and port 443 equals none given, since it is the
// default for https. In "UserPart" the text before the @ is user information and the real host is
// the one after it. A digest does not make up for plain http, another port or a control character.
INSTANTIATE_TEST_SUITE_P(
    Rows, SupportArchive,
    ::testing::Values(ArchiveRow{"OnTheHost", "https://updates.example.test/qmdownloads/m.zip", true, true},
                      ArchiveRow{"ExplicitDefaultPort", "https://UPDATES.example.test:443/m.zip", true, true},
                      ArchiveRow{"NoDigest", "https://updates.example.test/m.zip", false, false},
                      ArchiveRow{"Plain", "http://updates.example.test/m.zip", true, false},
                      ArchiveRow{"OtherHost", "https://elsewhere.test/m.zip", true, false},
                      ArchiveRow{"OtherPort", "https://updates.example.test:8443/m.zip", true, false},
                      ArchiveRow{"UserPart", "https://updates.example.test@elsewhere.test/m.zip", true, false},
                      ArchiveRow{"Control", "https://updates.example.test/m\x1Bzip", true, false}),
    testkit::RowName());

}  // namespace
