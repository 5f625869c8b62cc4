// Change request documents: the text of a new request (golden), reading it back and saving
// it again unchanged, typed tags kept as text, the system information asked for and read,
// the names, and the write that keeps the earlier version as the backup.
#include <gtest/gtest.h>

#include <string>

#include "explorer/support/ChangeRequest.h"
#include "explorer/support/tests/support_fixture.h"
#include "platform/fault.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"

namespace {

using Support::ChangeRequestFields;
using Support::ChangeRequestReadBack;

// The control character that stands in pairs between the elements of the document text expected
// below.
const std::string M = "\x14";

class SupportChangeRequest : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        // The version is fixed here because a problem report quotes it in its "Reported from"
        // line, which must match the saved golden text.
        Startup::Globals().sVersion = "4.5.0.887";
    }
    // The request of the examples: a problem on this computer, typed with a tag and an
    // ampersand in its description.
    static ChangeRequestFields PumpNoise() {
        ChangeRequestFields f;
        f.requestType = Support::kProblemHere;
        f.title = "Pump noise";
        // A closing tag, an ampersand and a line break in one value: the characters most likely to
        // be damaged between writing and reading back.
        f.description = "The pump hums when the </LST> list & table\r\nare printed.";
        f.steps = "Print the pump schedule.";
        f.name = "Ada Brook";
        f.company = "Brook & Dunmore Engineers";
        f.city = "Riverton";
        f.state = "OR";
        f.zip = "97000";
        f.email = "ada@brook.example";
        f.os = "Testix 1.0";
        f.version = "4.5.0.887";
        f.installation = "Local";
        f.defaultDir = "C:\\QMSGML";
        return f;
    }
};

TEST_F(SupportChangeRequest, ANewProblemReportHasItsDocumentText) {
    ChangeRequestFields f = PumpNoise();
    // The last argument picks the opening of the document: false gives the DOCTYPE line checked
    // here, true the XML declaration and root that the enhancement test expects.
    const std::string text = Support::ChangeRequestText(f, {.date = "3/14/2026"}, false);
    EXPECT_EQ(text.rfind("<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC><HL3><HL4>Problem Report</HL4></HL3>" + M + M +
                             "<STL>Pump noise</STL>",
                         0),
              0u);
    // The golden file is a saved request, and saving ends the text with a line break, as the
    // backup test shows; the bare text needs it added before the comparison.
    EXPECT_TRUE(
        testkit::MatchesGolden(testkit::SourcePath("explorer/support/tests/fixtures/Pump noise.tpl"), text + "\r\n"));
}

TEST_F(SupportChangeRequest, ADocumentReadBackAndSavedUnchangedGivesTheSameBytes) {
    ChangeRequestFields written = PumpNoise();
    const std::string text = Support::ChangeRequestText(written, {.date = "3/14/2026"}, false);
    ChangeRequestFields read;
    // A name set beforehand shows that reading a document does not replace the sender already in
    // the fields.
    read.name = "Kept Sender";
    ChangeRequestReadBack back;
    std::vector<int> types;
    Support::Read1620(text, read, back, [&](int type) { types.push_back(type); });
    // The callback receives the request type, and it is called twice in one reading of this
    // document, with the same type each time.
    EXPECT_EQ(types, (std::vector<int>{Support::kProblemHere, Support::kProblemHere}));
    EXPECT_EQ(read.title, "Pump noise");
    EXPECT_EQ(read.description, written.description);
    EXPECT_EQ(read.steps, written.steps);
    EXPECT_EQ(read.name, "Kept Sender");
    EXPECT_EQ(back.date, "3/14/2026");
    EXPECT_EQ(back.reportedFrom, "Reported from Quillmark Version:  4.5.0.887");
    EXPECT_EQ(back.sysInfo.rfind("LOCAL SYSTEM INFORMATION</TTL>", 0), 0u);
    EXPECT_EQ(read.os, "Testix 1.0");
    EXPECT_EQ(read.installation, "Local");
    EXPECT_EQ(read.defaultDir, "C:\\QMSGML");
    // The sender's details are copied from the written request, so that both texts are made from
    // the same sender.
    read.name = written.name;
    read.company = written.company;
    read.city = written.city;
    read.state = written.state;
    read.zip = written.zip;
    read.email = written.email;
    // The program now has another version, yet the bytes must stay the same: a document read back
    // keeps the "Reported from" line and system information it was written with, rather than
    // taking today's.
    Startup::Globals().sVersion = "4.6.0.900";
    EXPECT_TRUE(testkit::SameBytes(text, Support::ChangeRequestText(read, back, false)));
}

TEST_F(SupportChangeRequest, AnEnhancementWithoutRecommendationAsksForTheMissingInformation) {
    ChangeRequestFields f;
    f.title = "Wider lists";
    f.description = "Lists could be wider.";
    f.version = "3.0";
    f.defaultDir = "C:\\QM";
    // The answers are queued in the order the questions come: the operating system is empty, the
    // version "3.0" is too short, and the installation type is empty.
    box.Ui().AnswerMessage(win::IDOK, "please provide the Operating System");
    box.Ui().AnswerInput("3.0.260 ", "The number you is not complete, however.");
    box.Ui().AnswerMessage(win::IDOK, "please provide the Quillmark Installation Type");
    const std::string text = Support::ChangeRequestText(f, {}, true);
    // The typed "3.0.260 " loses its trailing space and is stored in the caller's fields, so
    // ChangeRequestText changes the request it is given.
    EXPECT_EQ(f.version, "3.0.260");
    // Without a recommendation section 1.2 is left out, but the system information keeps its
    // number 1.3 and does not move up.
    EXPECT_EQ(text.find("1.2   "), std::string::npos);
    EXPECT_NE(text.find("<SPT><TTL>1.3   SYSTEM INFORMATION</TTL>" + M + M + "<LST>Quillmark Version: 3.0.260</LST>"),
              std::string::npos);
    EXPECT_EQ(text.find("Reported from"), std::string::npos);
    EXPECT_EQ(text.rfind(Startup::Globals().sXmlDeclaration + Startup::Globals().sXmlDocRoot + "<HL3>", 0), 0u);
    // Prompts are counted from 0, so this is the second one, the question for the version.
    EXPECT_EQ(box.Ui().Prompts().at(1).title, "Refinine Version Number");
}

TEST_F(SupportChangeRequest, ARemoteReportWithoutInformationSaysSo) {
    ChangeRequestFields f;
    f.requestType = Support::kProblemElsewhere;
    f.defaultDir = "C:\\QM";
    // One message for each missing item, in the order in which they are asked for.
    for (const char* item : {"Operating System", "Quillmark Version", "Quillmark Installation Type"})
        box.Ui().AnswerMessage(win::IDOK, item);
    // The note replaces the missing items only. The working directory is known, so it is still
    // listed after it.
    EXPECT_EQ(Support::ColSysInfo(f),
              "<SPT><TTL>1.3   REMOTE SYSTEM INFORMATION</TTL>" + M + M + "<LST>(NO INFORMATION PROVIDED)</LST>" + M +
                  M + "<LST>The Quillmark Default Working Directory is \"C:\\QM\"</LST>" + M + M + "</SPT>");
}

// One text to read back, with the type passed in and the fields expected afterwards. In the rows
// below, type 1 gives an enhancement, while type 2 gives a problem whose place depends on the
// LOCAL or REMOTE heading.
struct InfoRow {
    const char* name;
    const char* info;
    int type;
    const char* os;
    const char* installation;
    const char* folder;
    int requestType;
};

class SupportDisectInfo : public SupportChangeRequest, public ::testing::WithParamInterface<InfoRow> {};

TEST_P(SupportDisectInfo, ReadsTheSystemInformationBack) {
    const InfoRow& row = GetParam();
    ChangeRequestFields f;
    // Values set beforehand reveal what the reader leaves alone: a row that expects "Workstation"
    // or "C:\OLD" has a text that gives no usable value for that field. The operating system is
    // different, as it becomes "Unknown" when no line names it.
    f.installation = "Workstation";
    f.defaultDir = "C:\\OLD";
    Support::DisectInfo(row.info, row.type, f);
    EXPECT_EQ(f.os, row.os);
    EXPECT_EQ(f.installation, row.installation);
    EXPECT_EQ(f.defaultDir, row.folder);
    EXPECT_EQ(f.requestType, row.requestType);
}

// The first row has the system without a label, and "Windows XP." loses its full stop. In the
// network row "&amp;" in the folder is turned back into "&". In the last row neither the kind
// "Unknown" nor a folder without quotes is accepted, so both fields keep their earlier values.
INSTANTIATE_TEST_SUITE_P(
    Rows, SupportDisectInfo,
    ::testing::Values(
        InfoRow{"OlderLocalWindows", "LOCAL SYSTEM INFORMATION</TTL><LST>Windows XP.</LST>", 2, "Windows XP",
                "Workstation", "C:\\OLD", Support::kProblemHere},
        InfoRow{"NamedSystem", "REMOTE SYSTEM INFORMATION</TTL><LST>Operating System: Windows 7</LST>", 2, "Windows 7",
                "Workstation", "C:\\OLD", Support::kProblemElsewhere},
        InfoRow{"NoSystemLine", "SYSTEM INFORMATION</TTL><LST>Quillmark Version: 4.1</LST>", 1, "Unknown",
                "Workstation", "C:\\OLD", Support::kEnhancement},
        InfoRow{"NetworkAndFolder",
                "SYSTEM INFORMATION</TTL><LST>Quillmark is installed on a Network computer.</LST><LST>The Quillmark "
                "Default Working Directory is \"D:\\Specs &amp; Co\"</LST>",
                1, "Unknown", "Network", "D:\\Specs & Co", Support::kEnhancement},
        InfoRow{"UnknownKindAndUnquotedFolder",
                "<LST>Quillmark is installed on a Unknown computer.</LST><LST>Default Working Directory is D:\\X</LST>",
                1, "Unknown", "Workstation", "C:\\OLD", Support::kEnhancement}),
    testkit::RowName());

TEST_F(SupportChangeRequest, AnOlderHeadingDecidesTheTypeToo) {
    ChangeRequestFields f;
    f.requestType = Support::kProblemHere;
    // Old values are put in every place that reading might miss. The document has no
    // recommendation, reporting line or system information, so those three must come back empty,
    // whereas the date stays as it was.
    f.recommendation = "stale";
    ChangeRequestReadBack back{.date = "1/1/2001", .reportedFrom = "x", .sysInfo = "y"};
    Support::Read1620("<DOC><HDR><HL4>Enhancement Request</HL4></HDR><STL>Old</STL></DOC>", f, back);
    EXPECT_EQ(f.requestType, Support::kEnhancement);
    EXPECT_EQ(f.title, "Old");
    EXPECT_EQ(f.recommendation, "");
    EXPECT_EQ(back.date, "1/1/2001");
    EXPECT_EQ(back.reportedFrom, "");
    EXPECT_EQ(back.sysInfo, "");
}

TEST_F(SupportChangeRequest, NamesFollowTheTitle) {
    EXPECT_EQ(Support::ChangeRequestFileName(" Pump noise "), "Pump noise.tpl");
    // An extension already there is recognised in capitals too and is not added twice.
    EXPECT_EQ(Support::ChangeRequestFileName("Pump noise.TPL"), "Pump noise.TPL");
    EXPECT_EQ(Support::ChangeRequestBackupName("Pump noise.tpl"), "Pump noise.BAK");
    EXPECT_EQ(Support::IllegalTitleChar("Pump: noise"), ':');
    // The result is not simply the first illegal character from the left: "a*b/c" gives the slash
    // although the asterisk stands before it. A title without illegal characters gives '\0'.
    EXPECT_EQ(Support::IllegalTitleChar("a*b/c"), '/');
    EXPECT_EQ(Support::IllegalTitleChar("Pump noise"), '\0');
    // Without the WFORMAT folder there is no archive path at all. Once it exists the path is
    // returned, even though nothing here has created the Comment Archive folder itself.
    EXPECT_EQ(Support::CommentArchiveFolder(), "");
    MakeFolder("C:\\QMSGML\\TEMPLATE\\WFORMAT");
    EXPECT_EQ(Support::CommentArchiveFolder(), "C:\\QMSGML\\TEMPLATE\\Comment Archive");
}

TEST_F(SupportChangeRequest, ASecondSaveKeepsTheFirstAsTheBackup) {
    MakeFolder("C:\\CA");
    const std::string path = "C:\\CA\\Pump noise.tpl";
    EXPECT_TRUE(Support::WriteChangeRequest(path, "first"));
    // The first save has no earlier file to keep, so no backup may appear.
    EXPECT_FALSE(Exists("C:\\CA\\Pump noise.BAK"));
    EXPECT_TRUE(Support::WriteChangeRequest(path, "second"));
    EXPECT_EQ(Read("C:\\CA\\Pump noise.BAK"), "first\r\n");
    EXPECT_EQ(Read(path), "second\r\n");
    // Makes the next write fail. The save must then return false and leave the text of the second
    // save in place.
    win::fault::Arm("atomic.write");
    EXPECT_FALSE(Support::WriteChangeRequest(path, "third"));
    EXPECT_EQ(Read(path), "second\r\n");
}

}  // namespace
