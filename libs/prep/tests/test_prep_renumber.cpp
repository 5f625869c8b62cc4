/*
 * Checks the renumbering of subparts and the switch to automatic numbering at two levels: as edits
 * on a text in memory, and as batch exports that open, edit and save section files. The tables of
 * texts go through Edited, which lends the edit a global buffer and returns the resulting text.
 * The batch tests put sections into a sandbox, pass an export a log folder, a section folder, a
 * name list and a count, and compare the result, the files and the log. Batch runs leave sections
 * marked AUTONUMBER TRUE alone, unless a setting makes conversion ignore the tag.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "libs/abi/QmPrep32.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/renumber.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/subpart_index.h"
#include "platform/fault.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/library.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/section_check.h"

namespace {

using namespace qmprep;

constexpr const char* kPrepRenumberAuto = "<MTA NAME=\"AUTONUMBER\" CONTENT=\"TRUE\"/>";
constexpr const char* kFixed = "<MTA NAME=\"AUTONUMBER\" CONTENT=\"FALSE\"/>";
// Becomes the title of a subpart that has none, or whose title is nothing but a number.
const std::string kPlaceholder = "[Enter Appropriate Subpart Title Here]";

// The section text after one edit, made in a buffer without slack so that it must grow.
template <class Edit>
std::string Edited(const std::string& text, Edit edit) {
    SectionBuffer buffer{AllocGlobalBuffer(text.size() + 1), static_cast<int32_t>(text.size())};
    std::memcpy(buffer.text, text.c_str(), text.size() + 1);
    edit(buffer);
    // The pointer is read again after the edit, because a text that grows may have moved to
    // another block. The free below relies on the same.
    std::string result = buffer.text;
    FreeGlobalBuffer(buffer.text);
    return result;
}

// One row type serves both tables. Only conversion returns a result; the renumbering rows leave
// the field out, which makes it 0, and their test does not read it.
struct SectionCase {
    const char* name;
    std::string text;
    std::string expected;
    int32_t result;
};

class PrepRenumberSection : public ::testing::TestWithParam<SectionCase> {
protected:
    testkit::Sandbox sandbox_;
};

TEST_P(PrepRenumberSection, SubpartsTakeTheNumbersOfTheirNesting) {
    const SectionCase& c = GetParam();
    EXPECT_EQ(c.expected, Edited(c.text, [](SectionBuffer& buffer) {
                  OutlineNumberState state{};
                  // The state is set up from the text before RenumberSection counts with it, so
                  // the two calls keep this order.
                  StartNumbering(state, buffer.text, 0);
                  RenumberSection(buffer, state);
              }));
}

std::string Closings(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "</SPT>";
    return text + "</PRT>";
}

// Every level starts with the stale number 9, so a level that was passed over shows in the result.
std::string Nested(int levels) {
    std::string text = "<PRT>";
    for (int i = 0; i < levels; ++i) text += "<SPT><TTL>9   T</TTL>";
    return text + Closings(levels);
}

// Leaves its subparts open so that the other overload can nest more inside. The number grows
// before it is used: for six levels the loop writes the five titles 1.1 to 1.1.1.1.1.1, and last
// supplies the sixth.
std::string NestedNumbers(int levels, const char* last) {
    std::string text = "<PRT>";
    std::string number = "1";
    for (int i = 0; i < levels - 1; ++i) {
        number += ".1";
        text += "<SPT><TTL>" + number + "   T</TTL>";
    }
    return text + "<SPT><TTL>" + last + "   T</TTL>";
}

// All deeper levels take the same number, last with .# behind it. With six levels and two deeper,
// the seventh and the eighth both read 1.1.1.1.1.1.1.#, and eight subparts are closed.
std::string NestedNumbers(int levels, const char* last, int deeper) {
    std::string text = NestedNumbers(levels, last);
    for (int i = 0; i < deeper; ++i) text += std::string("<SPT><TTL>") + last + ".#   T</TTL>";
    return text + Closings(levels + deeper);
}

// The part gives the first digit and the count starts again in each, so the second part begins
// with 2.1. Where a subpart has no title, its text up to the first \x14 decides: a number with
// words becomes the title, a number alone gives way to the placeholder, and words without a number
// stay in the text behind a placeholder title.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepRenumberSection,
    ::testing::Values(
        SectionCase{"OldNumberReplaced", "<PRT><SPT><TTL>1.9   OLD</TTL></SPT></PRT>",
                    "<PRT><SPT><TTL>1.1   OLD</TTL></SPT></PRT>"},
        SectionCase{"OnlyANumber", "<PRT><SPT><TTL>1.9</TTL></SPT></PRT>",
                    "<PRT><SPT><TTL>1.1   " + kPlaceholder + "</TTL></SPT></PRT>"},
        SectionCase{"TitleWithoutNumber", "<PRT><SPT><TTL>SCOPE</TTL></SPT></PRT>",
                    "<PRT><SPT><TTL>1.1   SCOPE</TTL></SPT></PRT>"},
        SectionCase{"NestingCounts",
                    "<PRT><SPT><TTL>a</TTL></SPT><SPT><TTL>b</TTL></SPT><SPT><TTL>c</TTL><SPT><TTL>d</TTL></SPT>"
                    "<SPT><TTL>e</TTL></SPT></SPT></PRT><PRT><SPT><TTL>f</TTL></SPT></PRT>",
                    "<PRT><SPT><TTL>1.1   a</TTL></SPT><SPT><TTL>1.2   b</TTL></SPT><SPT><TTL>1.3   c</TTL>"
                    "<SPT><TTL>1.3.1   d</TTL></SPT><SPT><TTL>1.3.2   e</TTL></SPT></SPT></PRT>"
                    "<PRT><SPT><TTL>2.1   f</TTL></SPT></PRT>"},
        SectionCase{"FirstLineNumberBecomesTheTitle", "<PRT><SPT>1.4   Scope of work\x14<TXT>x</TXT></SPT></PRT>",
                    "<PRT><SPT><TTL>1.1   Scope of work</TTL>\x14<TXT>x</TXT></SPT></PRT>"},
        SectionCase{"FirstLineOnlyANumber", "<PRT><SPT>1.4 \x14</SPT></PRT>",
                    "<PRT><SPT><TTL>1.1   " + kPlaceholder + "</TTL>\x14</SPT></PRT>"},
        SectionCase{"FirstLineOfWordsStays", "<PRT><SPT>Scope of work\x14</SPT></PRT>",
                    "<PRT><SPT><TTL>1.1   " + kPlaceholder + "</TTL>Scope of work\x14</SPT></PRT>"},
        SectionCase{"NoFirstLine", "<PRT><SPT><SPT>x\x14",
                    "<PRT><SPT><TTL>1.1   " + kPlaceholder + "</TTL><SPT><TTL>1.1.1   " + kPlaceholder + "</TTL>x\x14"},
        SectionCase{"SixLevels", Nested(6), NestedNumbers(6, "1.1.1.1.1.1.1", 0)},
        SectionCase{"SeventhLevelAndDeeper", Nested(8), NestedNumbers(6, "1.1.1.1.1.1.1", 2)},
        SectionCase{"AutomaticSectionUnchanged",
                    std::string(kPrepRenumberAuto) + "<PRT><SPT><TTL>1.9   OLD</TTL></SPT></PRT>",
                    std::string(kPrepRenumberAuto) + "<PRT><SPT><TTL>1.9   OLD</TTL></SPT></PRT>"}),
    [](const auto& info) { return std::string(info.param.name); });

class PrepConvertSection : public PrepRenumberSection {};

TEST_P(PrepConvertSection, TheMetaTagGoesInAndTheNumbersOut) {
    const SectionCase& c = GetParam();
    // No row expects -1, so an edit that did not run could not pass.
    int32_t result = -1;
    EXPECT_EQ(c.expected,
              Edited(c.text, [&](SectionBuffer& buffer) { result = ConvertSectionToAutoNumbering(buffer); }));
    EXPECT_EQ(c.result, result);
}

// The tag goes behind the section tag, or behind the first meta tag that remains. The fixed tag is
// removed, and a tag inside a deletion counts neither as a place nor as an AUTONUMBER tag already
// present. The result tells whether a number was taken out, not whether the text changed:
// NoNumbers gives 0 although the tag went in. The empty text is the exception and gives 1. Behind
// an addition tag one space is left, so 1.3   NEW becomes NEW with a space before it.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepConvertSection,
    ::testing::Values(
        SectionCase{"Converted", "<SEC><PRT><SPT><TTL>1.1   SUMMARY</TTL></SPT></PRT></SEC>",
                    std::string("<SEC>") + kPrepRenumberAuto + "<PRT><SPT><TTL>SUMMARY</TTL></SPT></PRT></SEC>", 1},
        SectionCase{"AfterTheFirstMetaTagAndWithoutTheFixedOne",
                    std::string("<SEC ID=\"1\">") + kFixed + "<MTA NAME=\"X\"/><SPT><TTL>1.1   A</TTL></SPT>",
                    std::string("<SEC ID=\"1\"><MTA NAME=\"X\"/>") + kPrepRenumberAuto + "<SPT><TTL>A</TTL></SPT>", 1},
        SectionCase{"MetaTagKept", std::string("<SEC>") + kPrepRenumberAuto + "<SPT><TTL>1.1   A</TTL></SPT>",
                    std::string("<SEC>") + kPrepRenumberAuto + "<SPT><TTL>A</TTL></SPT>", 1},
        SectionCase{
            "MetaTagInADeletion", std::string("<SEC><DEL>") + kPrepRenumberAuto + "</DEL><SPT><TTL>1.1   A</TTL></SPT>",
            std::string("<SEC>") + kPrepRenumberAuto + "<DEL>" + kPrepRenumberAuto + "</DEL><SPT><TTL>A</TTL></SPT>",
            1},
        SectionCase{
            "NotBehindADeletedMetaTag", std::string("<SEC><DEL><MTA NAME=\"X\"/></DEL><SPT><TTL>1.1   A</TTL></SPT>"),
            std::string("<SEC>") + kPrepRenumberAuto + "<DEL><MTA NAME=\"X\"/></DEL><SPT><TTL>A</TTL></SPT>", 1},
        SectionCase{"NoNumbers", "<SEC><SPT><TTL>SUMMARY</TTL></SPT></SEC>",
                    std::string("<SEC>") + kPrepRenumberAuto + "<SPT><TTL>SUMMARY</TTL></SPT></SEC>", 0},
        SectionCase{
            "NumberAboveFiveStays", "<SEC><SPT><TTL>10 BOLTS</TTL></SPT><SPT><TTL>1.2   NUTS</TTL></SPT></SEC>",
            std::string("<SEC>") + kPrepRenumberAuto + "<SPT><TTL>10 BOLTS</TTL></SPT><SPT><TTL>NUTS</TTL></SPT></SEC>",
            1},
        SectionCase{"AdditionKeptInFront", "<SEC><SPT><TTL><ADD>1.3   NEW</ADD></TTL></SPT></SEC>",
                    std::string("<SEC>") + kPrepRenumberAuto + "<SPT><TTL><ADD> NEW</ADD></TTL></SPT></SEC>", 1},
        SectionCase{"NoSectionTag", "<SPT><TTL>1.1   A</TTL></SPT>", "<SPT><TTL>1.1   A</TTL></SPT>", 0},
        SectionCase{"Empty", "", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The batch exports through the library, over sections in C:\M with logs in C:\L.
class PrepRenumberRun : public ::testing::Test {
protected:
    // Both folders must exist before an export runs; a missing log folder ends the run with -1.
    PrepRenumberRun() {
        std::filesystem::create_directories(sandbox_.HostOf("C:\\") / "L");
        std::filesystem::create_directories(sandbox_.HostOf("C:\\") / "M");
    }
    void Put(const std::string& name, const std::string& bytes) {
        testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\M") / name, bytes);
    }
    std::string Section(const std::string& name) { return testkit::Sandbox::ReadHost(sandbox_.HostOf("C:\\M") / name); }
    // The log with its date masked.
    std::string Log(const char* name) {
        std::string log = testkit::Sandbox::ReadHost(sandbox_.HostOf("C:\\L") / name);
        const std::size_t date = log.find("Run on: ");
        // The label has eight characters and the date ten. Masking only those lets the rest of the
        // log be compared exactly on any day.
        if (date != std::string::npos) log.replace(date + 8, 10, "MM/DD/YYYY");
        return log;
    }

    testkit::Sandbox sandbox_;
    testkit::Library lib_{"QmPrep32"};
};

const std::string kFixedSection = "<SEC><PRT><TTL>GENERAL</TTL><SPT><TTL>1.5   SUMMARY</TTL>\x14x</SPT></PRT></SEC>";
const std::string kAutoSection =
    std::string("<SEC>") + kPrepRenumberAuto + "<PRT><SPT><TTL>SUMMARY</TTL></SPT></PRT></SEC>";
// Each name has its own null, and the literal's null closes the list. The count passed beside it
// limits the visit, so tests with one section pass 1.
constexpr char kThree[] = "A\0B\0C\0";

// C has no file and is the one failure. The automatic section counts as a success although nothing
// in it changes, not even the text behind its end tag.
TEST_F(PrepRenumberRun, RenumberingLogsEachFailureAndLeavesAutomaticSectionsAlone) {
    Put("A.sec", kFixedSection);
    Put("B.sec", kAutoSection + "\r\ntail");
    EXPECT_EQ(2, QM_BIND(lib_, ProcRenumSec)(0, "C:\\L", "C:\\M", kThree, 3));
    EXPECT_EQ("<SEC><PRT><TTL>GENERAL</TTL><SPT><TTL>1.1   SUMMARY</TTL>\x14x</SPT></PRT></SEC>", Section("A.sec"));
    EXPECT_EQ(kAutoSection + "\r\ntail", Section("B.sec"));
    EXPECT_EQ(
        "Renumber Master Sections Status Log\r\nRun on: MM/DD/YYYY\r\nMaster: C:\\M\r\n\r\n"
        "Failed to open C:\\M\\C.sec \r\n\r\nSummary ------------------\r\n"
        "Sections processed: 3\r\nSucceeded:          2\r\nFailed:             1\r\n",
        Log("renum.log"));
    const auto& shown = sandbox_.Ui().Progresses();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Renumber Master Sections", shown[0].caption);
    // The percentage is the share of sections already finished, rounded to the nearest: 1 of 3
    // gives 33 and 2 of 3 gives 67. The line for renumbering appears once, with A, and a failure
    // to open is shown in the same field 102 as the percentage.
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{103, "A"},
                                                        {104, "Renumbering Section"},
                                                        {102, "  0% Complete"},
                                                        {103, "B"},
                                                        {102, " 33% Complete"},
                                                        {103, "C"},
                                                        {102, "Failed to open"},
                                                        {102, " 67% Complete"}}),
              shown[0].fields);
    EXPECT_TRUE(shown[0].closed);
}

TEST_F(PrepRenumberRun, AnXmlSectionKeepsItsBreakTags) {
    // Break conversion is on here, so the saved file must hold the break as a tag again and not as
    // \x14.
    ASSERT_NE(0, win::WritePrivateProfileString("QMEditor", "CONVERTHEX14FORXML", "1", MainSettingsFile().c_str()));
    const std::string head = "<?xml version=\"1.0\"?><SEC><PRT><SPT><TTL>";
    Put("A.sec", head + "1.5   A</TTL><BRK/>x</SPT></PRT></SEC>");
    EXPECT_EQ(1, QM_BIND(lib_, ProcRenumSec)(0, "C:\\L", "C:\\M", kThree, 1));
    EXPECT_EQ(head + "1.1   A</TTL><BRK/>x</SPT></PRT></SEC>", Section("A.sec"));
}

// The sixteen demonstration sections, some in each form, are numbered as renumbering
// numbers them: renumbered under the settings a first start writes, each keeps every byte
// (its breaks, tags and last line end), and an XML-form one stays well-formed.
TEST_F(PrepRenumberRun, TheNumberedDemoSectionsKeepEveryByte) {
    for (const char* key : {"USEXMLFORMAT", "CONVERTHEX14FORXML"})
        ASSERT_NE(0, win::WritePrivateProfileString("QMEditor", key, "0", MainSettingsFile().c_str()));
    const std::filesystem::path demo = testkit::BuiltProgramFolder() / "Masters" / "DEMO";
    std::string list;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(demo)) {
        if (entry.path().extension() != ".sec") continue;
        Put(entry.path().filename().string(), testkit::Sandbox::ReadHost(entry.path()));
        list += entry.path().stem().string() + '\0';
        ++count;
    }
    // Without this count an empty folder would pass, since the loops would have nothing to check.
    ASSERT_EQ(16, count);
    list += '\0';
    EXPECT_EQ(count, QM_BIND(lib_, ProcRenumSec)(0, "C:\\L", "C:\\M", list.c_str(), count));
    for (const auto& entry : std::filesystem::directory_iterator(demo)) {
        if (entry.path().extension() != ".sec") continue;
        const std::string name = entry.path().filename().string();
        const std::string before = testkit::Sandbox::ReadHost(entry.path());
        EXPECT_EQ("", testkit::SectionDifference(before, Section(name))) << name;
        EXPECT_TRUE(testkit::SameBytes(before, Section(name))) << name;
        if (testkit::IsXmlForm(before)) {
            EXPECT_EQ("", testkit::XmlFaults(sandbox_.HostOf("C:\\M") / name)) << name;
        }
    }
}

// C cannot be opened and falls under Not Processed, while the result counts the two sections that
// were converted and saved.
TEST_F(PrepRenumberRun, ConvertingCountsOnlyConvertedSections) {
    Put("A.sec", kFixedSection);
    Put("B.sec", "<SEC><SPT><TTL>1.2   TWO</TTL></SPT></SEC>");
    EXPECT_EQ(2, QM_BIND(lib_, ConvertToAutoNumbering)(0, "C:\\L", "C:\\M", kThree, 3));
    EXPECT_EQ(std::string("<SEC>") + kPrepRenumberAuto +
                  "<PRT><TTL>GENERAL</TTL><SPT><TTL>SUMMARY</TTL>\x14x</SPT></PRT></SEC>",
              Section("A.sec"));
    EXPECT_EQ(
        "Converting Sections to Use Automatic Numbering Status Log\r\nRun on: MM/DD/YYYY\r\n"
        "Master/Job Path: C:\\M\r\n\r\nFailed to open C:\\M\\C.sec \r\n\r\nSummary ------------------\r\n"
        "Sections Processed: 3\r\nSucceeded:          2\r\nNot Processed:      1\r\n",
        Log("QMAutoConvert.log"));
}

// A is passed over for its tag, and B fails because it has no number to take out; the log words
// the two differently. B's file stays without the tag, although the edit puts one into the buffer
// before it returns 0.
TEST_F(PrepRenumberRun, ConvertingSkipsAutomaticSectionsUnlessTheMetaTagIsIgnored) {
    Put("A.sec", kAutoSection);
    Put("B.sec", "<SEC><SPT><TTL>SUMMARY</TTL></SPT></SEC>");
    EXPECT_EQ(0, QM_BIND(lib_, ConvertToAutoNumbering)(0, "C:\\L", "C:\\M", kThree, 2));
    EXPECT_EQ(kAutoSection, Section("A.sec"));
    EXPECT_EQ("<SEC><SPT><TTL>SUMMARY</TTL></SPT></SEC>", Section("B.sec"));
    EXPECT_EQ(
        "Converting Sections to Use Automatic Numbering Status Log\r\nRun on: MM/DD/YYYY\r\n"
        "Master/Job Path: C:\\M\r\n\r\n"
        "Section A.sec              not converted because it already uses automatic numbering.\r\n"
        "Failed to convert C:\\M\\B.sec \r\n\r\nSummary ------------------\r\n"
        "Sections Processed: 2\r\nSucceeded:          0\r\nNot Processed:      2\r\n",
        Log("QMAutoConvert.log"));

    // With this setting the tag no longer stops a conversion. A now carries both a tag and a
    // number, and must end with one tag and no number.
    ASSERT_NE(0, win::WritePrivateProfileString("QMEditor", "IGNOREMETAFORAUTONUMBERCONVERT", "1",
                                                MainSettingsFile().c_str()));
    Put("A.sec", std::string("<SEC>") + kPrepRenumberAuto + "<SPT><TTL>1.1   A</TTL></SPT>");
    EXPECT_EQ(1, QM_BIND(lib_, ConvertToAutoNumbering)(0, "C:\\L", "C:\\M", kThree, 1));
    EXPECT_EQ(std::string("<SEC>") + kPrepRenumberAuto + "<SPT><TTL>A</TTL></SPT>", Section("A.sec"));
}

TEST_F(PrepRenumberRun, AReadOnlySectionIsLoggedAndKeptWhole) {
    const auto drive = sandbox_.AddDrive('D', testkit::DriveSpec{});
    testkit::Sandbox::WriteHost(drive / "A.sec", kFixedSection);
    // The section is written while the drive still takes writes, and only then is the drive
    // locked. The logs go to C, so the failures can still be recorded.
    sandbox_.SetDrive('D', testkit::DriveSpec{.readOnly = true});
    EXPECT_EQ(0, QM_BIND(lib_, ProcRenumSec)(0, "C:\\L", "D:", kThree, 1));
    EXPECT_EQ(0, QM_BIND(lib_, ConvertToAutoNumbering)(0, "C:\\L", "D:", kThree, 1));
    EXPECT_EQ(kFixedSection, testkit::Sandbox::ReadHost(drive / "A.sec"));
    EXPECT_NE(std::string::npos, Log("renum.log").find("\r\nFailed to save D:\\A.sec \r\n"));
    EXPECT_NE(std::string::npos, Log("QMAutoConvert.log").find("\r\nFailed to save D:\\A.sec \r\n"));
}

class PrepRenumberFault : public PrepRenumberRun, public ::testing::WithParamInterface<const char*> {
protected:
    ~PrepRenumberFault() override { win::fault::Clear(); }
};

TEST_P(PrepRenumberFault, AWriteThatFailsLeavesTheSectionWholeAndIsLogged) {
    Put("A.sec", kFixedSection);
    win::fault::Arm(GetParam());
    EXPECT_EQ(0, QM_BIND(lib_, ProcRenumSec)(0, "C:\\L", "C:\\M", kThree, 1));
    // Armed again so that conversion meets a failure of its own.
    win::fault::Arm(GetParam());
    EXPECT_EQ(0, QM_BIND(lib_, ConvertToAutoNumbering)(0, "C:\\L", "C:\\M", kThree, 1));
    EXPECT_EQ(kFixedSection, Section("A.sec"));
    EXPECT_NE(std::string::npos, Log("renum.log").find("\r\nFailed to save C:\\M\\A.sec \r\n"));
    EXPECT_NE(std::string::npos, Log("QMAutoConvert.log").find("\r\nFailed to save C:\\M\\A.sec \r\n"));
}

INSTANTIATE_TEST_SUITE_P(Points, PrepRenumberFault, ::testing::Values("atomic.write", "atomic.rename"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // A googletest case name may hold only letters, digits and
                             // underscores, so atomic.write becomes atomicwrite.
                             name.erase(name.find('.'), 1);
                             return name;
                         });

// The result -1 sets this apart from 0, a run in which no section succeeded. No progress appears
// and the section is untouched, so the log has to be created before either.
TEST_F(PrepRenumberRun, ALogThatCannotBeCreatedStopsTheRunAtOnce) {
    Put("A.sec", kFixedSection);
    EXPECT_EQ(-1, QM_BIND(lib_, ProcRenumSec)(0, "C:\\NoFolder", "C:\\M", kThree, 1));
    EXPECT_EQ(-1, QM_BIND(lib_, ConvertToAutoNumbering)(0, "C:\\NoFolder", "C:\\M", kThree, 1));
    EXPECT_EQ(kFixedSection, Section("A.sec"));
    EXPECT_TRUE(sandbox_.Ui().Progresses().empty());
}

// A is finished before the cancel takes effect, so the result is 1 and B still reads 1.5. The
// summary counts the one section processed, not the three names passed.
TEST_F(PrepRenumberRun, CancelStopsBeforeTheNextSectionAndTheSummaryIsWritten) {
    Put("A.sec", kFixedSection);
    Put("B.sec", kFixedSection);
    sandbox_.Ui().CancelProgressAt(3);
    EXPECT_EQ(1, QM_BIND(lib_, ProcRenumSec)(0, "C:\\L", "C:\\M", kThree, 3));
    EXPECT_EQ(kFixedSection, Section("B.sec"));
    EXPECT_NE(std::string::npos, Log("renum.log").find("Sections processed: 1\r\nSucceeded:          1\r\n"));
}

TEST_F(PrepRenumberRun, ANameThatLeavesTheFolderIsNotOpened) {
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\") / "X.sec", kFixedSection);
    // X.sec does exist one level above the section folder, so following the first name would
    // renumber it from 1.5 to 1.1. One name climbs with two dots, the other begins with a drive.
    // Both are logged as failures to open, with the joined path as it stands.
    constexpr char names[] = "..\\X\0C:X\0";
    EXPECT_EQ(0, QM_BIND(lib_, ProcRenumSec)(0, "C:\\L", "C:\\M", names, 2));
    EXPECT_EQ(kFixedSection, testkit::Sandbox::ReadHost(sandbox_.HostOf("C:\\") / "X.sec"));
    EXPECT_NE(std::string::npos,
              Log("renum.log").find("Failed to open C:\\M\\..\\X.sec \r\nFailed to open C:\\M\\C:X.sec \r\n"));
}

// A null list with a count of 3 and a full list with a count of 0 both give 0 and not -1, and the
// renumbering log is still written with its summary.
TEST_F(PrepRenumberRun, NoNamesVisitsNothing) {
    EXPECT_EQ(0, QM_BIND(lib_, ProcRenumSec)(0, "C:\\L", "C:\\M", nullptr, 3));
    EXPECT_EQ(0, QM_BIND(lib_, ConvertToAutoNumbering)(0, "C:\\L", "C:\\M", kThree, 0));
    EXPECT_NE(std::string::npos, Log("renum.log").find("Sections processed: 0\r\n"));
}

}  // namespace
