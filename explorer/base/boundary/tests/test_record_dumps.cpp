// The dumps of the records that cross to the system's libraries.
#include <algorithm>
#include <cstring>
#include <string>

#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"

namespace {

using namespace ExternalPrograms_Quillmark;

// Checks the text dumps of the records that cross to the libraries. Filled sample records are
// compared with golden files, while zeroed records serve the checks of width, padding and order,
// since their text members are all NULs that can be counted. Text members are dumped at full
// length, and some numbers are padded on the right by PadToWidth, which does not cut longer ones.
// Put fills a text member, zeroing whatever the text leaves over.
template <std::size_t N>
void Put(char (&member)[N], const char* text) {
    std::strncpy(member, text, N);
}

// A print format record as the print dialog fills it: texts NUL-terminated, some filled
// with blanks after the NUL as the explorer writes them.
PrintFormat SampleFormat() {
    PrintFormat f{};
    f.SizeOf = 1044;
    Put(f.Version, "V4.50");
    Put(f.ShortName, "HOSPITAL");
    std::memset(f.Title, ' ', sizeof f.Title);
    // Copies the 15 characters and a NUL over the blanks, so blanks remain after the NUL and the
    // dump must show them.
    std::memcpy(f.Title, "County Hospital\0", 16);
    Put(f.Contract, "C-2041");
    Put(f.DVXDisc, "Architectural");
    Put(f.path, "C:\\QMSGML\\Jobs\\HOSPITAL");
    Put(f.Header1, "PROJECT <PRJ>");
    Put(f.Footer1, "<SCN> - <PAGE>");
    f.HdrLine = -1;
    f.FtrLine = 1;
    f.PgStart = 1;
    f.AllPages = 1;
    f.From = 0;
    f.To = 999;
    f.copies = 2;
    f.Type = 1;
    // The top bit is set, so that the dump has to show the signed form, here -2147483387.
    f.Option = 0x80000105u;
    f.Format = 0;
    Put(f.Status, "Draft");
    f.iTableFontInc = -2;
    Put(f.Name, "jsmith");
    f.sReserved = ' ';
    return f;
}

PrinterInfo SamplePrinter() {
    PrinterInfo p{};
    Put(p.Device, "HP LaserJet 4");
    Put(p.Driver, "winspool");
    Put(p.Port, "LPT1:");
    p.Handle = 0;
    p.Settings = 0x00C0FFEEu;
    p.Status = -1;
    return p;
}

JobHdrInfo SampleJob() {
    JobHdrInfo j{};
    // Blanks replace the zeros in the whole record, so the texts copied below end in blanks and
    // not in a NUL.
    std::memset(&j, ' ', sizeof j);
    std::memcpy(j.Title, "County Hospital", 15);
    std::memcpy(j.Contract, "C-2041", 6);
    for (int i = 0; i < 5; ++i) {
        // Gives the five revisions the digits 0 to 4, so that a swapped or repeated one shows in
        // the dump.
        j.Rev[i].pct[0] = static_cast<char>('0' + i);
        std::memcpy(j.Rev[i].date_delvd, "01/02/09", 8);
        std::memcpy(j.Rev[i].operator_, "JS", 2);
    }
    // Only the first character becomes a NUL; any others keep their blanks.
    j.pSpecifier[0] = '\0';
    return j;
}

std::string Fixture(const char* name) {
    // Built from the source tree, so the result does not depend on the folder the test runs in.
    return testkit::SourcePath(std::string("explorer/base/boundary/tests/fixtures/") + name).string();
}

TEST(RecordDump, PrintFormatFieldByField) {
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("DumpFormatRecord.golden"), DumpFormatRecord(SampleFormat())));
}

TEST(RecordDump, PrinterInfoFieldByField) {
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("DumpPrinterInfo.golden"), DumpPrinterInfo(SamplePrinter())));
}

TEST(RecordDump, JobHdrInfoFieldByField) {
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("DumpJobInfo.golden"), DumpJobInfo(SampleJob())));
}

TEST(RecordDump, PrinterInfoWithHandleBeforePort) {
    std::string own = DumpPrinterInfo(SamplePrinter());
    std::string second = DumpPrinterInfoHandleFirst(SamplePrinter());
    EXPECT_LT(own.find("info.Port = ["), own.find("info.Handle = ["));
    EXPECT_LT(second.find("info.Handle = ["), second.find("info.Port = ["));
    // Equal lengths show that the entries only changed places and none was lost or added.
    EXPECT_EQ(second.size(), own.size());
}

TEST(RecordDump, TextMembersKeepTheirWidths) {
    // Every text entry holds its member's whole length: 1,016 characters of a print format
    // record, 441 of a job header.
    PrintFormat f{};
    std::string dump = DumpFormatRecord(f);
    // The record is zeroed and numbers are written as digits, so each NUL counted comes from a
    // text member.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\0'), 1016);
    JobHdrInfo j{};
    dump = DumpJobInfo(j);
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\0'), 441);
    EXPECT_EQ(dump.substr(dump.size() - 3), "]  ");
}

// Sets one member of a zeroed record and names the text expected in its dump. The setter is a
// plain function pointer, so its lambda cannot capture anything.
struct PadCase {
    const char* name;
    void (*set)(PrintFormat&);
    std::string expected;  // the entry and the start of the next label
};
void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

class PaddedEntry : public ::testing::TestWithParam<PadCase> {};

TEST_P(PaddedEntry, RendersAsItsWidthSays) {
    PrintFormat f{};
    GetParam().set(f);
    // Because the expected text runs into the next label, the number of blanks between them is
    // checked too.
    EXPECT_NE(DumpFormatRecord(f).find(GetParam().expected), std::string::npos)
        << testkit::Visible(DumpFormatRecord(f).substr(0, 60));
}

// The padding covers the brackets, and two separating blanks follow. For AllPages the width is 4:
// "[1]" gets one blank, then two, so three in all. For Option it is 12: "[0]" gets nine and then
// two, while "[-2147483648]" is already 13 long and gets just the two.
INSTANTIATE_TEST_SUITE_P(Members, PaddedEntry,
                         ::testing::Values(PadCase{"SizeOfExactlyTheWidth", [](PrintFormat& f) { f.SizeOf = 1044; },
                                                   "Format.SizeOf = [1044]  Format.Version = ["},
                                           PadCase{"AllPagesOneBlankOfFill", [](PrintFormat& f) { f.AllPages = 1; },
                                                   "Format.AllPages = [1]   Format.From = ["},
                                           PadCase{"OptionZeroNineBlanks", [](PrintFormat& f) { f.Option = 0; },
                                                   "Format.Option = [0]           Format.Format = "},
                                           PadCase{"OptionLongerThanWidthNotCut",
                                                   [](PrintFormat& f) { f.Option = 0x80000000u; },
                                                   "Format.Option = [-2147483648]  Format.Format = "},
                                           PadCase{"HdrLineNegativePlain", [](PrintFormat& f) { f.HdrLine = -1; },
                                                   "Format.HdrLine = [-1]  Format.FtrLine = [0]   Format.PgStart = ["}),
                         testkit::RowName());

// The width is a minimum: shorter texts are filled up to it, longer ones come back whole.
struct WidthCase {
    const char* name;
    std::string text;
    std::size_t width;
    std::string expected;
};
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class PadToWidthOf : public ::testing::TestWithParam<WidthCase> {};

TEST_P(PadToWidthOf, FillsOnTheRight) { EXPECT_EQ(PadToWidth(GetParam().text, GetParam().width), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Texts, PadToWidthOf,
                         ::testing::Values(WidthCase{"Shorter", "[1]", 4, "[1] "},
                                           WidthCase{"Exact", "[1044]", 6, "[1044]"},
                                           WidthCase{"Longer", "[-2147483648]", 12, "[-2147483648]"},
                                           WidthCase{"Empty", "", 2, "  "}),
                         testkit::RowName());

}  // namespace
