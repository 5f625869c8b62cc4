// Section renumbering and submittal format marks: the exports of the built libQmTagLib.so,
// and the library's section-text helpers, which are compiled into this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/tagutil/section_text.h"
#include "libs/tagutil/tests/taglib_binding.h"
#include "platform/fault.h"
#include "platform/memory.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using tagutil_test::TagLib;
using testkit::Sandbox;

// ---- FindTextNoCase ----

struct FindCase {
    const char* label;
    const char* text;
    const char* pattern;
    // Where the pattern first occurs, counted from 0, or -1 for no match.
    int32_t offset;
};

class FindTextNoCase : public ::testing::TestWithParam<FindCase> {};

// The two functions must agree: the pointer form gives the text plus the offset, and null where
// the offset form gives -1.
TEST_P(FindTextNoCase, GivesOffset) {
    const auto& c = GetParam();
    EXPECT_EQ(c.offset, tagutil::FindTextNoCase(c.text, c.pattern));
    const char* at = tagutil::FindTextNoCasePtr(c.text, c.pattern);
    EXPECT_EQ(c.offset < 0 ? nullptr : c.text + c.offset, at);
}

// The first match wins even if a later one has the exact case: a1234 at 4 is taken before the
// A1234 that follows. An empty or null argument counts as no match, so callers need no checks of
// their own.
INSTANTIATE_TEST_SUITE_P(Table, FindTextNoCase,
                         ::testing::Values(FindCase{"Exact", "SECTION 01330", "01330", 8},
                                           FindCase{"OtherCase", "Superseding 01300", "SUPERSEDING", 0},
                                           FindCase{"LetteredNumber", "see a1234 and A1234", "A1234", 4},
                                           FindCase{"FirstOfTwo", "x01330y01330", "01330", 1},
                                           FindCase{"Absent", "SECTION 01330", "01340", -1},
                                           FindCase{"LongerThanText", "013", "01330", -1},
                                           FindCase{"EmptyPattern", "text", "", -1}, FindCase{"EmptyText", "", "a", -1},
                                           FindCase{"MissingText", nullptr, "a", -1},
                                           FindCase{"MissingPattern", "text", nullptr, -1}),
                         testkit::RowName());

// ---- LoadFileByFormat ----

TEST(LoadFileByFormat, GivesTerminatedCopyOfCountOrWholeFile) {
    Sandbox sandbox;
    Sandbox::WriteHost(sandbox.HostOf("C:\\Sec\\01330.sec"), "0123456789");
    // The count limits the copy to the first four bytes, and a terminator is added behind them.
    // The caller owns the block and has to give it back with LocalFree.
    char* part = tagutil::LoadFileByFormat("%s\\%s.sec", "C:\\Sec", "01330", 4);
    ASSERT_NE(nullptr, part);
    EXPECT_STREQ("0123", part);
    win::LocalFree(part);
    // A count of 0 asks for the whole file, not for an empty copy.
    char* whole = tagutil::LoadFileByFormat("%s\\%s.sec", "C:\\Sec", "01330", 0);
    ASSERT_NE(nullptr, whole);
    EXPECT_STREQ("0123456789", whole);
    // The room behind the text is zero-filled.
    EXPECT_EQ(std::string(200, '\0'), std::string(whole + 10, 200));
    win::LocalFree(whole);
    // A count beyond the end of the file is no error; the copy just ends after the ten bytes there
    // are.
    char* longer = tagutil::LoadFileByFormat("%s\\%s.sec", "C:\\Sec", "01330", 50);
    ASSERT_NE(nullptr, longer);
    EXPECT_STREQ("0123456789", longer);
    win::LocalFree(longer);
}

// The format is used to build a path, so only harmless conversions are accepted. A %n would make
// the formatter write through an argument, and it is refused before any formatting.
TEST(LoadFileByFormat, NoCopyForMissingFileOrUnsafeFormat) {
    Sandbox sandbox;
    Sandbox::WriteHost(sandbox.HostOf("C:\\Sec\\01330.sec"), "text");
    EXPECT_EQ(nullptr, tagutil::LoadFileByFormat("%s\\%s.sec", "C:\\Sec", "01340", 0));
    EXPECT_EQ(nullptr, tagutil::LoadFileByFormat("%s\\%n.sec", "C:\\Sec", "01330", 0));
}

// ---- AdjustLeadingBlanks ----

// The text is 30 characters of lead-in (so the occurrence lies past the first 20), then
// the line; "#" marks where the occurrence starts and is removed before the call.
struct BlanksCase {
    const char* label;
    const char* line;
    // The lengths of the old and new number. Only their difference matters to the blanks; the
    // number itself is not exchanged by this function, so expected still holds the old one.
    std::size_t oldLen;
    std::size_t newLen;
    const char* expected;
};

class AdjustLeadingBlanks : public ::testing::TestWithParam<BlanksCase> {};

const std::string kLeadIn = "<MTA NAME=X CONTENT=Y>0123456\n";

TEST_P(AdjustLeadingBlanks, KeepsColumns) {
    const auto& c = GetParam();
    std::string line = c.line;
    // Each row must contain the mark: without it find would give npos, and the erase below would
    // throw.
    const std::size_t mark = line.find('#');
    line.erase(mark, 1);
    std::string text = kLeadIn + line;
    std::size_t pos = kLeadIn.size() + mark;
    std::size_t end = text.size();
    // Position and end are passed by reference and are moved along with the text, so the caller
    // can go on to replace the number at the right place.
    tagutil::AdjustLeadingBlanks(text, pos, end, c.oldLen, c.newLen);
    EXPECT_EQ(kLeadIn + c.expected, text);
    // The change in length is signed, because blanks can be taken away as well as added. Four
    // blanks cut to one give -3, and the occurrence has to move back by three with them.
    const auto moved =
        static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(kLeadIn.size() + line.size());
    EXPECT_EQ(kLeadIn.size() + mark + moved, pos);
    EXPECT_EQ(text.size(), end);
}

// Growing from 5 to 8 takes up to three blanks but leaves one as separator: four become one, two
// become one, a single one stays. Shrinking from 8 to 5 adds three, but only to a run of at least
// two, and 31 to 5 adds 20 instead of 26. In FILE A01330 the blanks before the word are used.
// Behind a tab both blanks may go, since the tab still separates.
INSTANTIATE_TEST_SUITE_P(
    Table, AdjustLeadingBlanks,
    ::testing::Values(BlanksCase{"GrowByThreeFourBlanks", "SECTION    #01330</HDR>", 5, 8, "SECTION 01330</HDR>"},
                      BlanksCase{"GrowByThreeTwoBlanks", "SECTION  #01330</HDR>", 5, 8, "SECTION 01330</HDR>"},
                      BlanksCase{"GrowOneBlank", "SECTION #01330</HDR>", 5, 8, "SECTION 01330</HDR>"},
                      BlanksCase{"ShrinkTwoBlanks", "SECTION  #01 33 00</HDR>", 8, 5, "SECTION     01 33 00</HDR>"},
                      BlanksCase{"ShrinkOneBlank", "SECTION #01 33 00</HDR>", 8, 5, "SECTION 01 33 00</HDR>"},
                      BlanksCase{"ShrinkAtMostTwenty",
                                 "SECTION  #"
                                 "0123456789012345678901234567890</HDR>",
                                 31, 5, "SECTION                      0123456789012345678901234567890</HDR>"},
                      BlanksCase{"WordHoldsOccurrence", "FILE    A#01330.sec</HDR>", 5, 8, "FILE A01330.sec</HDR>"},
                      BlanksCase{"RunAfterLineStartAllMayGo", "    #01330</HDR>", 5, 8, " 01330</HDR>"},
                      BlanksCase{"TabBeforeRun", "X\t  #01330</HDR>", 5, 8, "X\t01330</HDR>"},
                      BlanksCase{"SameLength", "SECTION    #01330</HDR>", 5, 5, "SECTION    01330</HDR>"}),
    testkit::RowName());

// The occurrence is at offset 11, within the first 20 characters, so its four blanks stay although
// the number grows by three.
TEST(AdjustLeadingBlanks, LeavesFirstTwentyCharactersAlone) {
    std::string text = "SECTION    01330</HDR>";
    std::size_t pos = text.find("01330");
    std::size_t end = text.size();
    tagutil::AdjustLeadingBlanks(text, pos, end, 5, 8);
    EXPECT_EQ("SECTION    01330</HDR>", text);
    EXPECT_EQ(11u, pos);
}

TEST(AdjustLeadingBlanks, LooksBackAtMost150Characters) {
    // A word of 160 characters holding the occurrence: the walk never reaches the blanks.
    const std::string word(160, 'w');
    std::string text = kLeadIn + "X    " + word + "01330</HDR>";
    const std::string before = text;
    std::size_t pos = text.find("01330");
    std::size_t end = text.size();
    tagutil::AdjustLeadingBlanks(text, pos, end, 5, 8);
    EXPECT_EQ(before, text);
}

// ---- ReadListLine and ReadSectionLine ----

struct LineCase {
    // The same input goes through both readers. The two lists differ only where a break mark
    // stands inside a line.
    const char* label;
    std::string input;
    int size;
    bool skipLayout;
    std::vector<std::string> listPieces;
    std::vector<std::string> sectionPieces;
};

class LineReaders : public ::testing::TestWithParam<LineCase> {};

// Collects pieces until the reader returns null. Each reader gets a fresh stream, since the first
// one leaves its stream at the end.
std::vector<std::string> ReadAll(char* (*reader)(char*, int, std::FILE*, bool), const LineCase& c) {
    std::FILE* stream = std::tmpfile();
    std::fwrite(c.input.data(), 1, c.input.size(), stream);
    // The stream was just written to, and C requires repositioning before it may be read.
    std::rewind(stream);
    std::vector<std::string> pieces;
    std::vector<char> buffer(static_cast<std::size_t>(c.size));
    while (reader(buffer.data(), c.size, stream, c.skipLayout) != nullptr) pieces.emplace_back(buffer.data());
    std::fclose(stream);
    return pieces;
}

TEST_P(LineReaders, GivePieces) {
    EXPECT_EQ(GetParam().listPieces, ReadAll(tagutil::ReadListLine, GetParam()));
    EXPECT_EQ(GetParam().sectionPieces, ReadAll(tagutil::ReadSectionLine, GetParam()));
}

// The size includes the terminator, so 4 yields pieces of three characters. Byte 0x1A ends the
// text even within a line, and what follows is never returned. Only the section reader also ends a
// piece after <BRK/> or byte 0x14, keeping the mark in the piece. The literals with \x14 are split
// because the b after it would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Table, LineReaders,
    ::testing::Values(
        LineCase{"Lines", "one\ntwo\n", 250, true, {"one\n", "two\n"}, {"one\n", "two\n"}},
        LineCase{"LastLineWithoutLineFeed", "one\ntwo", 250, true, {"one\n", "two"}, {"one\n", "two"}},
        LineCase{"LayoutSkipped", "..LAYOUT x\nbody\n", 250, true, {"body\n"}, {"body\n"}},
        LineCase{"LayoutKeptWithoutSkip",
                 "..LAYOUT x\nbody\n",
                 250,
                 false,
                 {"..LAYOUT x\n", "body\n"},
                 {"..LAYOUT x\n", "body\n"}},
        LineCase{"EndMarkInsideLine", "one\ntw\x1Ao\nthree\n", 250, true, {"one\n", "tw"}, {"one\n", "tw"}},
        LineCase{"EndMarkStartsLine", "one\n\x1Atwo\n", 250, true, {"one\n"}, {"one\n"}},
        LineCase{"LongLineInPieces", "abcdefgh\n", 4, true, {"abc", "def", "gh\n"}, {"abc", "def", "gh\n"}},
        LineCase{"BreakTagEndsSectionPiece", "a<BRK/>b\n", 250, true, {"a<BRK/>b\n"}, {"a<BRK/>", "b\n"}},
        LineCase{"LineBreakMarkEndsSectionPiece",
                 "a\x14"
                 "b\n",
                 250,
                 true,
                 {"a\x14"
                  "b\n"},
                 {"a\x14", "b\n"}},
        LineCase{"Empty", "", 250, true, {}, {}}),
    testkit::RowName());

// ---- RenameInSec ----

constexpr char kSecFolder[] = "C:\\Jobs\\HOSPITAL\\pulldata";
// Takes the folder and then the section number; RenameInSec fills it with the old number, so a
// file keeps its name while its content changes.
constexpr char kPathFormat[] = "%s\\%s.sec";

// These 34 characters also push the numbers past the first 20, where blanks are not adjusted.
const std::string kMeta = "<MTA NAME=SUBFORMAT CONTENT=NEW>\r\n";

// A section whose header names the number with four and with one blank in front, then a
// superseded number, then the section-number element and the body.
std::string Section(const std::string& title, const std::string& file, const std::string& superseded,
                    const std::string& scn, const std::string& body) {
    // The title and file arguments bring their own leading blanks, so a test can vary the spacing.
    // The other three have it fixed in the text, and each place can be given a different number to
    // show exactly which ones changed.
    return kMeta + "<HDR>SECTION" + title + "</HDR>\r\n" + "<HDR>FILE" + file + "</HDR>\r\n" + "<HDR>Superseding " +
           superseded + "</HDR>\r\n" + "<SCN>SECTION " + scn + "</SCN>\r\n" + "<PRT>Refer to " + body + ".</PRT>\r\n";
}

class RenameInSecTest : public ::testing::Test {
protected:
    // Stores the bytes as they are and returns the host path, so the test can later compare the
    // file without going through the library.
    std::filesystem::path Put(const std::string& number, const std::string& bytes,
                              const std::string& folder = kSecFolder) {
        auto host = sandbox_.HostOf(folder + "\\" + number + ".sec");
        Sandbox::WriteHost(host, bytes);
        return host;
    }
    // The defaults cover the usual case: a buffer longer than the test sections and the common
    // folder. The two flags choose the header and the section-number element separately.
    int32_t Rename(const char* oldNum, const char* newNum, int32_t hdr, int32_t scn, int32_t bufLen = 10000,
                   const char* folder = kSecFolder) {
        return QM_BIND(lib_, RenameInSec)(kPathFormat, folder, oldNum, newNum, bufLen, hdr, scn);
    }
    Sandbox sandbox_;
    TagLib lib_;
};

// The header flag alone changes the two lines before Superseding. The superseded number is a
// historical reference and must stay, as must the section-number element and the body.
TEST_F(RenameInSecTest, SameLengthHeaderChangesHeaderBeforeSupersedingOnly) {
    const auto host = Put("01330", Section("    01330", " 01330.sec", "01330", "01330", "01330"));
    EXPECT_EQ(0, Rename("01330", "01300", 1, 0));
    EXPECT_TRUE(
        testkit::SameBytes(Section("    01300", " 01300.sec", "01330", "01330", "01330"), Sandbox::ReadHost(host)));
}

// The element's flag alone passes over the whole header, and it stops at the end of the element,
// so the reference in the body keeps the old number.
TEST_F(RenameInSecTest, ScnOnlyLeavesHeaderAndChangesUpToScnEnd) {
    const auto host = Put("01330", Section("    01330", " 01330.sec", "01330", "01330", "01330"));
    EXPECT_EQ(0, Rename("01330", "01300", 0, 1));
    EXPECT_TRUE(
        testkit::SameBytes(Section("    01330", " 01330.sec", "01330", "01300", "01330"), Sandbox::ReadHost(host)));
}

TEST_F(RenameInSecTest, LongerNumberTakesBlanksWhereThereAreSpare) {
    const auto host = Put("01330", Section("    01330", " 01330.sec", "01330", "01330", "01330"));
    EXPECT_EQ(0, Rename("01330", "01 33 00", 1, 0));
    // Four blanks give up three (the line keeps its length); one blank stays, so that
    // line grows by three characters.
    EXPECT_TRUE(
        testkit::SameBytes(Section(" 01 33 00", " 01 33 00.sec", "01330", "01330", "01330"), Sandbox::ReadHost(host)));
}

// The title line keeps its length, while the file line and the element each lose three characters.
// The result is six bytes shorter, and without cutting the file the old last six bytes would
// remain behind it.
TEST_F(RenameInSecTest, ShorterNumberGetsBlanksAndFileLosesOldEnd) {
    const auto host = Put("01 33 00", Section("  01 33 00", " 01 33 00.sec", "01 33 00", "01 33 00", "01 33 00"));
    EXPECT_EQ(0, Rename("01 33 00", "01330", 1, 1));
    // The two blanks get three more; the one-blank line shrinks; the section-number
    // element changes; the file ends right after the new text.
    EXPECT_TRUE(testkit::SameBytes(Section("     01330", " 01330.sec", "01 33 00", "01330", "01 33 00"),
                                   Sandbox::ReadHost(host)));
}

// The word is found in capitals as well, and it comes before any number, so nothing in the header
// may change, not even the number in the later header line. Finding nothing to change still
// returns 0.
TEST_F(RenameInSecTest, SupersedingInAnyCaseKeepsLaterHeaderOccurrences) {
    const std::string text = kMeta + "<HDR>SUPERSEDING 01330</HDR>\r\n<HDR>01330</HDR>\r\n" +
                             "<HDR>superceding</HDR>\r\n<SCN>01330</SCN>\r\n";
    const auto host = Put("01330", text);
    EXPECT_EQ(0, Rename("01330", "01300", 1, 0));
    EXPECT_TRUE(testkit::SameBytes(text, Sandbox::ReadHost(host)));
}

TEST_F(RenameInSecTest, SameLengthWorksOnFirstBufLenBytesOnly) {
    const std::string head = kMeta + "<HDR>SECTION 01330</HDR>\r\n";
    const std::string tail = "<HDR>FILE 01330.sec</HDR>\r\n<SCN>01330</SCN>\r\n";
    const auto host = Put("01330", head + tail);
    // The buffer length ends exactly behind the first header line, so the file line and the
    // element lie outside the part that is searched, although both flags are set.
    EXPECT_EQ(0, Rename("01330", "01300", 1, 1, static_cast<int32_t>(head.size())));
    EXPECT_TRUE(testkit::SameBytes(kMeta + "<HDR>SECTION 01300</HDR>\r\n" + tail, Sandbox::ReadHost(host)));
}

// The new number 00133 contains 0133 at its second character. The search has to go on behind the
// inserted text; starting inside it would find the old number again and keep adding zeros without
// end.
TEST_F(RenameInSecTest, NewNumberHoldingOldOneEndsTheWalk) {
    const std::string text = kMeta + "<HDR>A 0133 B 0133</HDR>\r\n<SCN>0133</SCN>\r\n";
    const auto host = Put("0133", text);
    EXPECT_EQ(0, Rename("0133", "00133", 1, 1));
    EXPECT_TRUE(
        testkit::SameBytes(kMeta + "<HDR>A 00133 B 00133</HDR>\r\n<SCN>00133</SCN>\r\n", Sandbox::ReadHost(host)));
}

TEST_F(RenameInSecTest, NoFlagsReadsNothing) {
    EXPECT_EQ(0, Rename("01330", "01300", 0, 0));  // no such file, and no -1
}

// Three separate refusals: no such file, a format with %d where text is passed, and a null new
// number. The file exists for the last two, so it cannot be the reason for them.
TEST_F(RenameInSecTest, UnreadableFileOrUnsafeFormatGivesMinusOne) {
    EXPECT_EQ(-1, Rename("01330", "01300", 1, 0));
    Put("01330", Section("    01330", " 01330.sec", "01330", "01330", "01330"));
    EXPECT_EQ(-1, QM_BIND(lib_, RenameInSec)("%s\\%d.sec", kSecFolder, "01330", "01300", 10000, 1, 0));
    EXPECT_EQ(-1, QM_BIND(lib_, RenameInSec)(kPathFormat, kSecFolder, "01330", nullptr, 10000, 1, 0));
}

class RenameInSecFailedRewrite : public RenameInSecTest, public ::testing::WithParamInterface<const char*> {};

// A change of length rewrites the file. Whether writing the new bytes or the final rename fails,
// the original has to remain complete.
TEST_P(RenameInSecFailedRewrite, LeavesOriginalWhole) {
    const std::string original = Section("    01330", " 01330.sec", "01330", "01330", "01330");
    const auto host = Put("01330", original);
    win::fault::Arm(GetParam());
    EXPECT_EQ(-1, Rename("01330", "01 33 00", 1, 1));
    // Disarmed before the checks, so that they run without an injected failure.
    win::fault::Clear();
    EXPECT_TRUE(testkit::SameBytes(original, Sandbox::ReadHost(host)));
    const auto folder = host.parent_path();
    // One entry in the folder means that the temporary file of the failed rewrite was removed too.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// The names are spelled out because a test name must not contain the dot of the fault point.
INSTANTIATE_TEST_SUITE_P(FaultPoints, RenameInSecFailedRewrite, ::testing::Values("atomic.write", "atomic.rename"),
                         [](const auto& info) {
                             return std::string(info.param) == "atomic.write" ? "Write" : "Rename";
                         });

// The numbers have the same length here, so even a change that would fit in place is refused on a
// read-only drive, with -1.
TEST_F(RenameInSecTest, ReadOnlyDriveRefusesRewriteAndKeepsFile) {
    sandbox_.AddDrive('R', {.readOnly = true});
    const std::string original = Section("    01330", " 01330.sec", "01330", "01330", "01330");
    const auto host = Put("01330", original, "R:\\Sec");
    EXPECT_EQ(-1, Rename("01330", "01300", 1, 0, 10000, "R:\\Sec"));
    EXPECT_TRUE(testkit::SameBytes(original, Sandbox::ReadHost(host)));
}

// ---- SecNewSubmittal ----

struct MarkCase {
    const char* label;
    std::string text;
    int32_t answer;
};

class SubmittalMarks : public ::testing::TestWithParam<MarkCase> {};

// Reading stops at the first thing that decides: a new mark gives 1; an old mark, the first part
// tag or the end of the text gives 0.
TEST_P(SubmittalMarks, DecidesByFirstMark) {
    Sandbox sandbox;
    Sandbox::WriteHost(sandbox.HostOf("C:\\Sec\\01330.sec"), GetParam().text);
    TagLib lib;
    EXPECT_EQ(GetParam().answer, QM_BIND(lib, SecNewSubmittal)("C:\\Sec\\01330.sec"));
}

// Order decides even within one line: <PRT> before the new mark gives 0, behind it 1. A mark on a
// ..LAYOUT line or after byte 0x1A is never seen, because the line reader drops both. Quotes
// around the values are accepted, but lower case is not, unlike in the number search.
INSTANTIATE_TEST_SUITE_P(
    Table, SubmittalMarks,
    ::testing::Values(MarkCase{"NewMark", "<HDR>x</HDR>\r\n<MTA NAME=SUBFORMAT CONTENT=NEW>\r\n<PRT>\r\n", 1},
                      MarkCase{"QuotedNewMark", "<MTA NAME=\"SUBFORMAT\" CONTENT=\"NEW\"/>\r\n", 1},
                      MarkCase{"OldMark", "<MTA NAME=SUBFORMAT CONTENT=OLD>\r\n<MTA NAME=SUBFORMAT CONTENT=NEW>\r\n",
                               0},
                      MarkCase{"QuotedOldMark", "<MTA NAME=\"SUBFORMAT\" CONTENT=\"OLD\"/>\r\n", 0},
                      MarkCase{"PartFirst", "<PRT>\r\n<MTA NAME=SUBFORMAT CONTENT=NEW>\r\n", 0},
                      MarkCase{"PartBeforeNewInOnePiece", "<PRT><MTA NAME=SUBFORMAT CONTENT=NEW>\r\n", 0},
                      MarkCase{"NewBeforePartInOnePiece", "<MTA NAME=SUBFORMAT CONTENT=NEW><PRT>\r\n", 1},
                      MarkCase{"MarkOnLayoutLine", "..LAYOUT <MTA NAME=SUBFORMAT CONTENT=NEW>\r\n<PRT>\r\n", 0},
                      MarkCase{"MarkAfterEndOfText", "<HDR>x</HDR>\x1A<MTA NAME=SUBFORMAT CONTENT=NEW>\r\n", 0},
                      MarkCase{"LowerCaseMark", "<mta name=subformat content=new>\r\n", 0},
                      MarkCase{"NoMark", "<HDR>x</HDR>\r\n", 0}),
    testkit::RowName());

// A file that cannot be opened counts as the old format, and no message may appear. The result
// alone does not tell a missing file from an old section.
TEST(SecNewSubmittalFile, MissingFileOrPathGivesZeroSilently) {
    Sandbox sandbox;
    TagLib lib;
    EXPECT_EQ(0, QM_BIND(lib, SecNewSubmittal)("C:\\Sec\\01330.sec"));
    EXPECT_EQ(0, QM_BIND(lib, SecNewSubmittal)(""));
    EXPECT_EQ(0, QM_BIND(lib, SecNewSubmittal)(nullptr));
    EXPECT_TRUE(sandbox.Ui().Prompts().empty());
}

// ---- ChekSubFmtAnySec ----

const std::string kNewFormat = "<MTA NAME=SUBFORMAT CONTENT=NEW>\r\n";
// Carries no format mark at all; reaching the first part without one is what makes it old.
const std::string kOldFormat = "<PRT>\r\n";

// The answer is 1 for new, 0 for old and -1 when no section could be asked. secUsed names the
// section that decided.
struct ProjectCase {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // name in the folder, bytes
    int16_t answer;
    const char* secUsed;
};

class ProjectSubmittalFormat : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(ProjectSubmittalFormat, AsksTheRightSection) {
    Sandbox sandbox;
    // Made explicitly, since a missing folder also answers -1 and would hide the reason for that
    // result.
    std::filesystem::create_directories(sandbox.HostOf(kSecFolder));
    for (const auto& [name, bytes] : GetParam().files)
        Sandbox::WriteHost(sandbox.HostOf(std::string(kSecFolder) + "\\" + name), bytes);
    TagLib lib;
    // The preset text shows whether the buffer was written. It must stay as it is when the answer
    // is -1.
    char secUsed[15] = "unset";
    EXPECT_EQ(GetParam().answer, QM_BIND(lib, ChekSubFmtAnySec)("HOSPITAL", kSecFolder, secUsed));
    EXPECT_STREQ(GetParam().secUsed, secUsed);
    // The name is optional: a null buffer must not change the answer.
    EXPECT_EQ(GetParam().answer, QM_BIND(lib, ChekSubFmtAnySec)("HOSPITAL", kSecFolder, nullptr));
}

// The submittal section is asked first, under any of the numbers 01 33 00, 01330 or 01300, and
// only without one is pull.tbl read. There the first listed section whose file exists decides:
// 01400 has no file, so 01450 is asked. A star line ends the list, and a section file that no list
// names is not considered.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectSubmittalFormat,
    ::testing::Values(
        ProjectCase{"SubmittalNew", {{"01 33 00.sec", kNewFormat}}, 1, "01 33 00"},
        ProjectCase{"SubmittalOld", {{"01330.sec", kOldFormat}}, 0, "01330"},
        ProjectCase{"SubmittalBeforePullTable",
                    {{"01300.sec", kOldFormat}, {"pull.tbl", "01450 x\r\n"}, {"01450.sec", kNewFormat}},
                    0,
                    "01300"},
        ProjectCase{"PullTableFirstExisting",
                    {{"pull.tbl", "01400^Title\r\n01450 Title\r\n"}, {"01450.sec", kNewFormat}},
                    1,
                    "01450"},
        ProjectCase{
            "PullTable2004Name", {{"pull.tbl", "01 45 00^Title\r\n"}, {"01 45 00.sec", kOldFormat}}, 0, "01 45 00"},
        ProjectCase{"PullTableSixCharacterName", {{"pull.tbl", "01450a\r\n"}, {"01450a.sec", kNewFormat}}, 1, "01450a"},
        ProjectCase{"PullTableEndsAtStar",
                    {{"pull.tbl", "01400^\r\n*\r\n01450 x\r\n"}, {"01450.sec", kNewFormat}},
                    -1,
                    "unset"},
        ProjectCase{"PullTableLayoutLineSkipped",
                    {{"pull.tbl", "..LAYOUT 01450\r\n01460 x\r\n"}, {"01460.sec", kNewFormat}},
                    1,
                    "01460"},
        ProjectCase{"PullTableNoExistingSection", {{"pull.tbl", "01400^\r\n01450 x\r\n"}}, -1, "unset"},
        ProjectCase{"NoPullTable", {{"01450.sec", kNewFormat}}, -1, "unset"}),
    testkit::RowName());

// A missing, empty or null folder gives -1 and not 0, so a caller can tell that nothing was
// examined from a project in the old format.
TEST(ChekSubFmtAnySecFolder, MissingFolderGivesMinusOne) {
    Sandbox sandbox;
    TagLib lib;
    char secUsed[15] = "unset";
    EXPECT_EQ(-1, QM_BIND(lib, ChekSubFmtAnySec)("HOSPITAL", "C:\\NoSuchFolder", secUsed));
    EXPECT_EQ(-1, QM_BIND(lib, ChekSubFmtAnySec)("HOSPITAL", "", secUsed));
    EXPECT_EQ(-1, QM_BIND(lib, ChekSubFmtAnySec)("HOSPITAL", nullptr, secUsed));
    EXPECT_STREQ("unset", secUsed);
}

}  // namespace
