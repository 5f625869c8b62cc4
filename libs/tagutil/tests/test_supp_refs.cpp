// The supplemental reference list through the built library: the list derived from a
// master reference list, the copied template and the skeleton in its forms.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "libs/tagutil/tests/taglib_binding.h"
#include "platform/fault.h"
#include "platform/paths.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Any nonzero value will do, as the tests only look for it again as the owner of a message.
// Passing 0 instead asks for silence.
constexpr uint32_t kWindow = 0x1234;
constexpr char kSupPath[] = "C:\\QMSGML\\supp.ref";
constexpr char kRefPath[] = "C:\\QMSGML\\Masters\\DALE\\MASTER.REF";
constexpr char kTitle[] = "Generate Supplemental Reference List";

class SuppRefs : public ::testing::Test {
protected:
    // Also creates C:\QMSGML, where the list itself goes. The body runs after the members below
    // are set up, so the library is already loaded at this point.
    SuppRefs() { fs::create_directories(box.HostOf("C:\\QMSGML\\Masters\\DALE")); }

    fs::path Host(const char* winPath) const { return box.HostOf(winPath); }
    std::string List() const { return testkit::Sandbox::ReadHost(Host(kSupPath)); }
    // Writes through the library's own export, and has to come before the call that should see the
    // setting. A failed ASSERT leaves only this helper: the test is marked as failed but runs on.
    void Setting(const char* key, const char* value) {
        ASSERT_NE(0, writeSetting("QMEditor", key, value, "QUILLSGML.INI"));
    }

    // Members are built in the order written and destroyed in reverse. The library must come
    // before the three exports bound from it, and the sandbox outlives them all.
    testkit::Sandbox box;
    tagutil_test::TagLib lib;
    // decltype takes only the type from the declaration, so the test needs no link to the
    // function. The address comes from the loaded library.
    decltype(&GenSuppFromMstr) fromMaster = QM_BIND(lib, GenSuppFromMstr);
    decltype(&GenSuppNoMstr) noMaster = QM_BIND(lib, GenSuppNoMstr);
    decltype(&WriteOurProfileString) writeSetting = QM_BIND(lib, WriteOurProfileString);
};

// ---- The template in the program folder -----------------------------------------------

// The program folder's template, which start-up copies as a user's first list, is the
// skeleton itself, so a list begun from either is the same.
TEST_F(SuppRefs, ShippedTemplateIsTheSkeleton) {
    const fs::path shipped = testkit::BuiltProgramFolder() / "Templates" / "Supp.TPL";
    EXPECT_EQ(1, noMaster(0, kSupPath, nullptr));
    EXPECT_EQ(testkit::Sandbox::ReadHost(shipped), List());
    // Without this the second comparison could pass on the list left by the first call.
    fs::remove(Host(kSupPath));
    EXPECT_EQ(1, noMaster(0, kSupPath, win::WindowsPath(shipped).c_str()));
    EXPECT_EQ(testkit::Sandbox::ReadHost(shipped), List());
}

// ---- The skeleton ---------------------------------------------------------------------

struct SkeletonCase {
    const char* name;
    const char* useXml;  // null: not set
    // Null leaves it unset, as above. The rows show that the form does not depend on it: useXml
    // alone decides.
    const char* convertHex14;
    const char* golden;
};

// SuppRefs is already a gtest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class SkeletonForm : public SuppRefs, public ::testing::WithParamInterface<SkeletonCase> {};

TEST_P(SkeletonForm, IsWrittenByteForByte) {
    if (GetParam().useXml) Setting("USEXMLFORMAT", GetParam().useXml);
    if (GetParam().convertHex14) Setting("CONVERTHEX14FORXML", GetParam().convertHex14);
    // The answer has to be in place before the call, because the message comes up during it.
    box.Ui().AnswerMessage(win::IDOK, "No Supplemental Template exists.  A blank");

    EXPECT_EQ(1, noMaster(kWindow, kSupPath, nullptr));
    EXPECT_TRUE(testkit::MatchesGolden(
        testkit::SourcePath(std::string("libs/tagutil/tests/fixtures/supp_refs/") + GetParam().golden), List()));
    // An ASSERT, since the lines after it read the first prompt and must not run on an empty list.
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ(kTitle, box.Ui().Prompts()[0].title);
    EXPECT_EQ(win::MB_OK | win::MB_ICONERROR, box.Ui().Prompts()[0].type);
    EXPECT_EQ(kWindow, box.Ui().Prompts()[0].owner);
}

// All three XML rows share one golden file, so a change to the XML skeleton shows in each of them.
// The second row sets the switch with XML off and must still give the SGML form.
INSTANTIATE_TEST_SUITE_P(
    Forms, SkeletonForm,
    ::testing::Values(SkeletonCase{"Sgml", nullptr, nullptr, "skeleton_sgml.ref"},
                      SkeletonCase{"SgmlWhenXmlIsZero", "0", "1", "skeleton_sgml.ref"},
                      SkeletonCase{"XmlWithoutTheSwitchStillBreakTags", "1", nullptr, "skeleton_xml_brk.ref"},
                      SkeletonCase{"XmlWithTheSwitchOffStillBreakTags", "1", "0", "skeleton_xml_brk.ref"},
                      SkeletonCase{"XmlWithBrk", "1", "1", "skeleton_xml_brk.ref"}),
    testkit::RowName());

TEST_F(SuppRefs, SgmlSkeletonHasItsSeparatorsOnLinesOfTheirOwn) {
    // An empty template path counts as none, just like null.
    EXPECT_EQ(1, noMaster(0, kSupPath, ""));
    const std::string list = List();
    EXPECT_TRUE(list.starts_with("<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC>\x14<REF><ORG>"));
    // Two separators in a row take two lines here, each a 0x14 byte with its own CR LF.
    EXPECT_NE(std::string::npos, list.find("(SON)</ORG>\x14\r\n\x14\r\n<RID>SON X XXX"));
    EXPECT_TRUE(list.ends_with("</REF>\x14\r\n\x14\r\n</DOC>"));
}

TEST_F(SuppRefs, XmlSkeletonNamesTheDocSchema) {
    Setting("USEXMLFORMAT", "1");
    Setting("CONVERTHEX14FORXML", "1");
    EXPECT_EQ(1, noMaster(0, kSupPath, nullptr));
    const std::string list = List();
    EXPECT_TRUE(list.starts_with("<?xml version=\"1.0\" encoding=\"windows-1252\"?><DOC "));
    EXPECT_NE(std::string::npos, list.find("/qmdownloads/xml/quillmarkDOC.xsd\"><BRK/>\r\n<REF>"));
    // In the XML form the same pair stands as two tags on one line with a single CR LF after them,
    // and no 0x14 byte may be left anywhere.
    EXPECT_NE(std::string::npos, list.find("(SON)</ORG><BRK/><BRK/>\r\n<RID>"));
    EXPECT_EQ(std::string::npos, list.find('\x14'));
}

TEST_F(SuppRefs, WithoutAWindowTheSkeletonComesWithoutAnyMessage) {
    // The path names a template that does not exist, which leads to the skeleton just as a null
    // path does.
    EXPECT_EQ(1, noMaster(0, kSupPath, "C:\\QMSGML\\none.tpl"));
    EXPECT_TRUE(fs::exists(Host(kSupPath)));
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(SuppRefs, AnExistingTemplateIsCopiedWithItsTimes) {
    const fs::path tpl = Host("C:\\QMSGML\\supp.tpl");
    std::string bytes;
    // Adds numbered pieces until 6000 bytes are reached, which ends at 6006 with number 555. As
    // the pieces differ, a lost, repeated or swapped part of the copy would show.
    for (int i = 0; bytes.size() < 6000; ++i) bytes += "<REF>" + std::to_string(i) + "\x14\r\n";
    testkit::Sandbox::WriteHost(tpl, bytes);
    // A whole second, which a file time of 100-ns steps holds exactly.
    const auto when =
        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    // Set after the write, which would otherwise renew the time. Being 400 days old, it cannot be
    // mistaken for the moment of copying.
    fs::last_write_time(tpl, when);

    // The template was written as supp.tpl and is asked for in capitals, so the lookup must ignore
    // case.
    EXPECT_EQ(1, noMaster(kWindow, kSupPath, "C:\\QMSGML\\SUPP.TPL"));
    EXPECT_EQ(bytes, List());
    EXPECT_EQ(fs::last_write_time(tpl), fs::last_write_time(Host(kSupPath)));
}

// The copy failed, so the caller must not say the list was made: the old list stays.
TEST_F(SuppRefs, ATemplateThatCannotBeCopiedGivesMinus1AndTheOldListStays) {
    const fs::path drive = box.AddDrive('R', {});
    testkit::Sandbox::WriteHost(drive / "supp.ref", "old list");
    // Turned read-only only after the old list is in place, so the copy is what fails.
    box.SetDrive('R', testkit::DriveSpec{.readOnly = true});
    testkit::Sandbox::WriteHost(Host("C:\\QMSGML\\supp.tpl"), "template");
    box.Ui().AnswerMessage(win::IDOK, "** ERROR: Opening New Template File");
    EXPECT_EQ(-1, noMaster(kWindow, "R:\\supp.ref", "C:\\QMSGML\\supp.tpl"));
    EXPECT_EQ("old list", testkit::Sandbox::ReadHost(drive / "supp.ref"));
}

// The result is 1, the same as for a list that was made, so a caller cannot take 1 as proof that
// the list exists.
TEST_F(SuppRefs, NoListPathDoesNothing) {
    EXPECT_EQ(1, noMaster(kWindow, nullptr, nullptr));
    EXPECT_EQ(1, noMaster(kWindow, "", nullptr));
}

TEST_F(SuppRefs, ASkeletonOnAReadOnlyDriveIsReportedWithAWindow) {
    box.AddDrive('R', {.readOnly = true});
    // Two messages come in this order: the notice that a blank skeleton is used, then the failed
    // write. The check below reads the second, whose title is "ERROR" and not kTitle.
    box.Ui().AnswerMessage(win::IDOK, "No Supplemental Template exists.");
    box.Ui().AnswerMessage(win::IDOK, "** ERROR: Opening Reference List File");
    EXPECT_EQ(-1, noMaster(kWindow, "R:\\supp.ref", nullptr));
    EXPECT_EQ("ERROR", box.Ui().Prompts().at(1).title);
}

TEST_F(SuppRefs, ASkeletonOnAReadOnlyDriveGivesMinus1SilentlyWithoutAWindow) {
    box.AddDrive('R', {.readOnly = true});
    EXPECT_EQ(-1, noMaster(0, "R:\\supp.ref", nullptr));
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(SuppRefs, AFailedRewriteLeavesTheOldListWhole) {
    testkit::Sandbox::WriteHost(Host(kSupPath), "the old list");
    // The drive is writable here, so the failure comes from the armed fault alone. It must be
    // armed before the call, and the old list is there to show any damage.
    win::fault::Arm("atomic.rename");
    box.Ui().AnswerMessage(win::IDOK, "No Supplemental Template exists.");
    box.Ui().AnswerMessage(win::IDOK, "** ERROR: Opening Reference List File");
    EXPECT_EQ(-1, noMaster(kWindow, kSupPath, nullptr));
    EXPECT_EQ("the old list", List());
}

// ---- The list derived from a master list ------------------------------------------------

struct DeriveCase {
    const char* name;
    std::string master;
    std::string want;
};

// Each row writes a master list, derives from it and compares the whole result, line ends
// included.
class Derive : public SuppRefs, public ::testing::WithParamInterface<DeriveCase> {};

TEST_P(Derive, DropsTitlesAndShrinksBlankRuns) {
    testkit::Sandbox::WriteHost(Host(kRefPath), GetParam().master);
    EXPECT_EQ(1, fromMaster(kWindow, kSupPath, kRefPath));
    EXPECT_EQ(testkit::Visible(GetParam().want), testkit::Visible(List()));
}

const std::string kRef = "<REF><ORG>AMTB</ORG>";
const std::string kRid = "<RID>AMTB A 36</RID>";
const std::string kRtl = "<RTL>(2004) Carbon Structural Steel</RTL>";
// The bytes are 0x14, LF, CR, with LF ahead of CR, unlike the line ends in the master lists.
// Expected texts must keep that order.
const std::string kBlank = "\x14\x0A\x0D";  // what a blank CR LF line becomes

// In the first row three empty lines follow the REF line and one kBlank is left. In the second an
// empty line stands on each side of the title; as the dropped title does not end the run, they too
// give one. In the marker row the first 0x14 ends the RID line, the second is the blank line that
// stays, as a bare byte and not as kBlank, and the other two go. The 600 letters must come out
// with no break added.
INSTANTIATE_TEST_SUITE_P(
    MasterLists, Derive,
    ::testing::Values(DeriveCase{"ThreeBlankLinesGiveOne", kRef + "\r\n\r\n\r\n\r\n" + kRid + "\r\n",
                                 kRef + "\r\n" + kBlank + kRid + "\r\n"},
                      DeriveCase{"DroppedTitleDoesNotEndABlankRun", kRef + "\n\r\n" + kRtl + "\r\n\r\n" + kRid + "\n",
                                 kRef + "\n" + kBlank + kRid + "\n"},
                      DeriveCase{"TitleBlockOverThreeLinesIsDroppedWhole",
                                 kRid + "\n<RTL>(2004) Carbon\nStructural\nSteel</RTL>\n</REF>\n", kRid + "\n</REF>\n"},
                      DeriveCase{"BrkLineIsBlank", kRid + "<BRK/>\n<BRK/>\n<BRK/>\n</REF>",
                                 kRid + "<BRK/>" + kBlank + "</REF>"},
                      DeriveCase{"BrkWithTextIsWrittenAsItIs", "<BRK/>and text\n", "<BRK/>and text\n"},
                      DeriveCase{"MarkerLinesShrinkToTheFirst", kRid + "\x14\x14\x14\x14" + "</REF>\x14",
                                 kRid + "\x14\x14</REF>\x14"},
                      DeriveCase{"LongLineComesInPieces", std::string(600, 'a') + "\n", std::string(600, 'a') + "\n"},
                      DeriveCase{"EmptyMasterGivesAnEmptyList", "", ""}),
    testkit::RowName());

TEST_F(SuppRefs, AMissingMasterListIsReported) {
    box.Ui().AnswerMessage(win::IDOK, "** ERROR: No Master Reference List Exists in Master: C:\\none\\MASTER.REF.");
    // 0 is kept for a missing master list, apart from the -1 of a list that cannot be written. No
    // list may be left behind.
    EXPECT_EQ(0, fromMaster(kWindow, kSupPath, "C:\\none\\MASTER.REF"));
    EXPECT_EQ(kTitle, box.Ui().Prompts().at(0).title);
    EXPECT_EQ(win::MB_OK | win::MB_ICONERROR, box.Ui().Prompts()[0].type);
    EXPECT_EQ(kWindow, box.Ui().Prompts()[0].owner);
    EXPECT_FALSE(fs::exists(Host(kSupPath)));
}

TEST_F(SuppRefs, MissingArgumentsDoNothing) {
    // No master list is written in this test, yet the result is 1 and not 0, so the check of the
    // arguments comes before the search for the master.
    EXPECT_EQ(1, fromMaster(kWindow, nullptr, kRefPath));
    EXPECT_EQ(1, fromMaster(kWindow, kSupPath, ""));
    EXPECT_FALSE(fs::exists(Host(kSupPath)));
}

TEST_F(SuppRefs, AListThatCannotBeWrittenGivesMinus1) {
    box.AddDrive('R', {.readOnly = true});
    // The master has to exist, or the call would end with 0 before it tried to write the list.
    testkit::Sandbox::WriteHost(Host(kRefPath), kRid + "\n");
    box.Ui().AnswerMessage(win::IDOK, "** ERROR: Opening Reference List File");
    EXPECT_EQ(-1, fromMaster(kWindow, "R:\\supp.ref", kRefPath));
}

}  // namespace
