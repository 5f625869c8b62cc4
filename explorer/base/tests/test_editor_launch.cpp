/*
 * Runs Lib::RunEditor against a fake editor program and checks the command line, working folder
 * and exit code that this program writes to a record file. The fixture puts the fake editor into a
 * program folder inside a sandbox, tells it through an environment variable where to write, resets
 * the shared editor context and leaves a tagged section file in place. Launch tests then call
 * RunEditor and read the record back, polling for it because mode 0 may return before the editor
 * has written. The last table starts no editor and checks how section.ini changes the revision and
 * unit bits.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/StartupGlobals.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/state.h"
#include "platform/ui.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

const std::string kFolder = "C:\\Jobs\\Job1\\pulldata";
// Built from kFolder, so it must stay below it: strings at namespace scope are initialized in the
// order they stand in. The blanks in the file name matter, since the tests expect the path on the
// command line without quotes.
const std::string kSection = kFolder + "\\01 10 00.sec";
// The document head is what lets the search and replace modes start the editor; the
// EditorStartsNothing rows show the same modes refusing files without it.
const std::string kSgmlSection = "<!DOCTYPE SEC PUBLIC \"-//Quillmark//DTD SEC//EN\">\r\n<SEC>\r\n";

// What the stand-in editor wrote: its command line, working folder and exit code.
struct Record {
    std::string commandLine;
    std::string workingFolder;
    std::string exitCode;
};

fs::path FakeEditor() { return testkit::TestProgramFolder() / "editor" / "fake_editor"; }

// A program folder of the test's own whose QMEditor is the stand-in editor, and a section
// file in a job's pulldata folder.
class EditorLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        program_.Put("QMEditor", FakeEditor());
        env_.Set("QM_FAKE_EDITOR_RECORD", RecordFile().string());
        Startup::Globals().sProgramFolder = win::WindowsPath(programDir_);
        // The context is shared by all tests in the process, and EditorSwitchTable changes its
        // view preferences, so each test starts from a fresh one.
        Lib::EditorContext() = {};
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        WriteSection(kSgmlSection);
    }
    void TearDown() override { EXPECT_TRUE(box_.Ui().Done()); }

    fs::path RecordFile() const { return box_.Root() / "editor-record.txt"; }
    void WriteSection(const std::string& text) { testkit::Sandbox::WriteHost(box_.HostOf(kSection), text); }

    // The record of the started editor, waiting for it when the launch did not.
    Record ReadRecord() const {
        // A steady clock keeps the 20 second limit independent of changes to the system time. When
        // the limit passes, the read below is still tried, and the comparisons in the test then
        // show what is missing.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(RecordFile()) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Parse(testkit::Sandbox::ReadHost(RecordFile()));
    }
    // Takes one line per field in the order of the array. A line counts only with its line feed:
    // "a\nb\n3" gives the command line "a" and the folder "b" but leaves the exit code empty.
    static Record Parse(const std::string& text) {
        Record record;
        std::string* fields[] = {&record.commandLine, &record.workingFolder, &record.exitCode};
        std::size_t at = 0;
        for (std::string* field : fields) {
            const std::size_t end = text.find('\n', at);
            if (end == std::string::npos) break;
            *field = text.substr(at, end - at);
            at = end + 1;
        }
        return record;
    }

    // The order of these members is needed: program_ is built under the root of box_, and
    // programDir_ refers to the path held by program_. Destruction runs the other way, so the
    // sandbox goes last.
    testkit::Sandbox box_;
    testkit::OwnProgramFolder program_{box_.Root() / "program"};
    const fs::path& programDir_ = program_.Path();
    ScopedEnv env_;
};

struct SwitchRow {
    const char* name;
    std::int16_t viewKind;
    std::int32_t viewPrefs;
    std::int16_t noNewFiles;
    std::int32_t currentViewPrefs;
    std::string switches;
};

// Adds WithParamInterface instead of deriving from TestWithParam, because EditorLaunch already
// brings in ::testing::Test and a second copy of that base would be ambiguous. The other tables
// here do the same.
class EditorSwitchTable : public EditorLaunch, public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(EditorSwitchTable, OpenStartsTheEditorOnThePathWithTheSwitches) {
    const SwitchRow& row = GetParam();
    // Set apart from the row's viewPrefs because numbering comes from here: 0x8000 in this word
    // gives /aa, while the same bit in viewPrefs still ends in /nu.
    Lib::EditorContext().lCurrentViewPrefs = row.currentViewPrefs;
    const std::int32_t result = Lib::RunEditor(kSection, 0, row.noNewFiles, row.viewKind, row.viewPrefs, 0);
    EXPECT_GT(result, 32);
    const Record record = ReadRecord();
    EXPECT_EQ(record.commandLine, kSection + row.switches);
    EXPECT_EQ(record.workingFolder, kFolder);
}

// The bits can be read by comparing rows. For kind 1, preferences 0 give /r/t/n/u3 and 0x2A gives
// /n/u1, so /r and /t are gone; 0x21 drops /t and /n. The shared bit 0x20 thus hides tags, 0x08
// revisions and 0x01 notes, while 0x02 turns /u3 into /u1. Kind 0 writes no view switches whatever
// the preferences hold.
INSTANTIATE_TEST_SUITE_P(
    ViewKinds, EditorSwitchTable,
    ::testing::Values(SwitchRow{"SectionEditNoNewFiles", -1, 0, 1, 0, " /fu/t/n/u3/e/nu"},
                      SwitchRow{"FullViewEnglishRevisionsAndTagsHidden", 1, 0x2A, 0, 0, " /f/n/u1/nu"},
                      SwitchRow{"FullViewAllShown", 1, 0, 0, 0, " /f/r/t/n/u3/nu"},
                      SwitchRow{"UnitsAndRevisionsMetricMarking", -1, 0x20000004, 0, 0, " /fu/x/t/n/u2/nu"},
                      SwitchRow{"OtherKindNotesAndTagsHidden", 2, 0x21, 0, 0, " /fu/u3/nu"},
                      SwitchRow{"NoViewSwitchesAlphaNumbering", 0, 0x2A, 0, 0x8000, " /aa"},
                      SwitchRow{"NumberingReadFromCurrentProjectOnly", 0, 0x8000, 0, 0, " /nu"}),
    testkit::RowName());

struct WaitRow {
    const char* name;
    std::int16_t mode;
    // Follows the numbering switch without a blank, so mode 1 ends the command line in " /nu/s".
    std::string waitSwitch;
};

class EditorWaitTable : public EditorLaunch, public ::testing::WithParamInterface<WaitRow> {};

TEST_P(EditorWaitTable, BatchModeWaitsForTheEditorToEnd) {
    // The delay makes a missing wait visible: a launch that returned at once would find no record
    // file at the check below.
    env_.Set("QM_FAKE_EDITOR_DELAY_MS", "300");
    env_.Set("QM_FAKE_EDITOR_EXIT", "3");
    const std::int32_t result = Lib::RunEditor(kSection, 0, 0, 0, 0, GetParam().mode);
    // Only a nonzero result is required, although the editor ends with 3; the exit code itself is
    // checked through the record.
    EXPECT_NE(result, 0);
    // The editor has ended when the launch returns: its record is there at once.
    ASSERT_TRUE(fs::exists(RecordFile()));
    const Record record = ReadRecord();
    EXPECT_EQ(record.commandLine, kSection + " /nu" + GetParam().waitSwitch);
    EXPECT_EQ(record.workingFolder, kFolder);
    EXPECT_EQ(record.exitCode, "3");
}

// Mode 7 shows that a waiting mode without a switch of its own falls back to the search switch /y.
INSTANTIATE_TEST_SUITE_P(Modes, EditorWaitTable,
                         ::testing::Values(WaitRow{"Save", 1, "/s"}, WaitRow{"Replace", 3, "/z"},
                                           WaitRow{"Search", 2, "/y"}, WaitRow{"OtherModeSearches", 7, "/y"}),
                         testkit::RowName());

TEST_F(EditorLaunch, SaveModeMakesAReadOnlyFileWritableFirst) {
    // The present attributes are kept and the read-only bit is added to them, so the final check
    // on that one bit shows what the launch changed. The bit is still clear after the editor has
    // ended: it is not put back.
    const win::DWORD attributes = win::GetFileAttributes(kSection.c_str());
    ASSERT_TRUE(win::SetFileAttributes(kSection.c_str(), attributes | win::FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(Lib::RunEditor(kSection, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(win::GetFileAttributes(kSection.c_str()) & win::FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(ReadRecord().commandLine, kSection + " /nu/s");
}

struct NothingRow {
    const char* name;
    std::string content;  // empty: the file is missing
    std::int16_t mode;
};

class EditorStartsNothing : public EditorLaunch, public ::testing::WithParamInterface<NothingRow> {};

TEST_P(EditorStartsNothing, ResultIsZeroAndNoEditorRuns) {
    // SetUp has already written a tagged section, which must go before the row's content, or its
    // absence, can take effect.
    fs::remove(box_.HostOf(kSection));
    if (!GetParam().content.empty()) WriteSection(GetParam().content);
    EXPECT_EQ(Lib::RunEditor(kSection, 0, 0, -1, 0, GetParam().mode), 0);
    // A wrongly started editor would need a moment to write its record; checking at once could
    // miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(RecordFile()));
}

// The XML rows differ in their schema location, and neither value passes, so an XML declaration
// alone does not make a file tagged. The last row gets its failure in save mode from a missing
// file, whose attributes cannot be changed.
INSTANTIATE_TEST_SUITE_P(Files, EditorStartsNothing,
                         ::testing::Values(NothingRow{"ReplaceOnUntaggedFile", "Plain text, no document head\r\n", 3},
                                           NothingRow{"SearchOnUntaggedFile", "<HTML><BODY></BODY></HTML>\r\n", 2},
                                           NothingRow{"XmlOfAnotherSchema",
                                                      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<a "
                                                      "xsi:noNamespaceSchemaLocation=\"other.xsd\"/>",
                                                      2},
                                           NothingRow{
                                               "SchemaEndTooFarFromTheWord",
                                               "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<a "
                                               "xsi:noNamespaceSchemaLocation=\"quillmark/schemas/section.xsd\"/>",
                                               2},
                                           NothingRow{"SaveOnFileThatCannotBeMadeWritable", "", 1}),
                         testkit::RowName());

// The counterpart of the refused XML rows: the text is put together from the declaration, root and
// trailer in the startup globals, and search mode must accept it.
TEST_F(EditorLaunch, XmlSectionAsTheSystemWritesItIsTagged) {
    const StartupGlobals& g = Startup::Globals();
    WriteSection(g.sXmlDeclaration + "\r\n" + g.sXmlSecRoot + "\r\n" + g.sXmlSecTrailer);
    EXPECT_NE(Lib::RunEditor(kSection, 0, 0, 0, 0, 2), 0);
    EXPECT_EQ(ReadRecord().commandLine, kSection + " /nu/y");
}

TEST_F(EditorLaunch, EmptyPathOpensTheEditorInTheCurrentFolderWithoutRecentDocument) {
    EXPECT_GT(Lib::RunEditor("", 0, 0, 0, 0, 0), 32);
    const Record record = ReadRecord();
    // The leading blank belongs to the switches, so it stays even when no path stands before it.
    EXPECT_EQ(record.commandLine, " /nu");
    EXPECT_EQ(record.workingFolder, win::WindowsPath(fs::current_path()));
    EXPECT_FALSE(fs::exists(box_.Root() / "data" / "recently-used.xbel"));
}

TEST_F(EditorLaunch, PostFilesAddsThePathToTheRecentDocuments) {
    EXPECT_GT(Lib::RunEditor(kSection, 0, 0, 0, 0, 0), 32);
    // Called for its waiting only, since in mode 0 the editor may still be running when RunEditor
    // returns.
    ReadRecord();
    const std::string recent = testkit::Sandbox::ReadHost(box_.Root() / "data" / "recently-used.xbel");
    // The list stores the path as a URI, where each blank becomes %20: "01 10 00.sec" reads 01,
    // %20, 10, %20, 00.sec.
    EXPECT_NE(recent.find("01%2010%2000.sec"), std::string::npos) << recent;
}

TEST_F(EditorLaunch, WithoutEditorBesideTheProgramTheEDriveInstallIsStarted) {
    // As long as the program folder holds an editor, the one on drive E would not show in the
    // test.
    program_.Remove("QMEditor");
    const fs::path eDrive = box_.AddDrive('E', {});
    fs::create_directories(eDrive / "Program Files" / "Quillmark");
    // Outside the program folder the file functions see "QMEditor.exe" as it stands while
    // the process functions start the host file "QMEditor": both are there.
    const fs::path install = eDrive / "Program Files" / "Quillmark";
    fs::copy_file(FakeEditor(), install / "QMEditor.exe");
    fs::copy_file(FakeEditor(), install / "QMEditor");
    EXPECT_NE(Lib::RunEditor(kSection, 0, 0, 0, 0, 2), 0);
    EXPECT_EQ(ReadRecord().commandLine, kSection + " /nu/y");
}

TEST_F(EditorLaunch, MissingEditorBeepsAndWarns) {
    program_.Remove("QMEditor");
    // The answer has to be queued before the launch, because the message is raised inside the
    // call. No drive E is added here, so the other install place has no editor either.
    box_.Ui().AnswerMessage(win::IDOK, "Could not find Quillmark Editor (QMEditor.exe)");
    EXPECT_EQ(Lib::RunEditor(kSection, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(box_.Ui().Beeps(), 1);
    ASSERT_EQ(box_.Ui().Prompts().size(), 1u);
    EXPECT_EQ(box_.Ui().Prompts()[0].title, "Quillmark");
    EXPECT_EQ(box_.Ui().Prompts()[0].type, win::MB_ICONEXCLAMATION | win::MB_OK);
    EXPECT_FALSE(fs::exists(RecordFile()));
}

struct DefaultsRow {
    const char* name;
    std::string ini;  // empty: no section.ini
    std::int32_t before;
    std::int32_t after;
};

class EditorDefaultsTable : public EditorLaunch, public ::testing::WithParamInterface<DefaultsRow> {};

TEST_P(EditorDefaultsTable, SectionIniSetsRevisionAndUnitBits) {
    Startup::Globals().sIniFolder = "C:\\QMSGML\\Ini";
    // The folder is made for the row without a file too, so that row tests a missing section.ini
    // and not a missing folder.
    fs::create_directories(box_.HostOf("C:\\QMSGML\\Ini"));
    if (!GetParam().ini.empty())
        testkit::Sandbox::WriteHost(box_.HostOf("C:\\QMSGML\\Ini\\section.ini"), GetParam().ini);
    std::int32_t word = GetParam().before;
    // The new word comes back twice, as the result and through the argument, and both must agree.
    EXPECT_EQ(Lib::GetEditorDefaults(word), GetParam().after);
    EXPECT_EQ(word, GetParam().after);
}

// Bit 0x20000000 marks revisions, 0x2 is English and 0x4 metric. UNITS=2 turns 0x20000002 into 0x4
// when REDLINING=0 also clears the mark; UNITS=3 clears both unit bits, and 5 leaves them alone. A
// missing REDLINING entry sets the mark, while 0 and -1 clear it.
INSTANTIATE_TEST_SUITE_P(Files, EditorDefaultsTable,
                         ::testing::Values(DefaultsRow{"NoFileMarksRevisionsEnglish", "", 0x4, 0x20000002},
                                           DefaultsRow{"MetricWithoutRevisions",
                                                       "[DESKTOP]\r\nREDLINING=0\r\nUNITS=2\r\n", 0x20000002, 0x4},
                                           DefaultsRow{"BothUnits", "[DESKTOP]\r\nUNITS=3\r\n", 0x6, 0x20000000},
                                           DefaultsRow{"UnknownUnitsLeaveTheBits",
                                                       "[DESKTOP]\r\nREDLINING=-1\r\nUNITS=5\r\n", 0x20000006, 0x6}),
                         testkit::RowName());

}  // namespace
