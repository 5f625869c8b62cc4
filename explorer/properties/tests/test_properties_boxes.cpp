// The boxes the properties dialog puts up on the way: the note on a master whose old
// header gave the editor's defaults, the required source, the submittal format of the
// job's sections, the cover page's buttons with their reminder, the specifiers' Modify...
// and the report whose printer choice is cancelled.
#include <chrono>
#include <filesystem>
#include <thread>

#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/projects/LoadData_Lists.h"
#include "explorer/properties/tests/properties_fixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace properties_test {
namespace {

namespace fs = std::filesystem;
using Press = HeadlessWarning::Press;
using Properties::ProjProps;

constexpr const char* kMasterHeader = "C:\\QM\\Masters\\OFFICE\\wmaster.hdr";

// Prepares the unusual files these tests need: a master with a short header and a job with a
// section in the new format. Both start from a real save and change its files afterwards.
class PropertiesBoxes : public PropertiesTest {
protected:
    // A new master OFFICE whose header is cut to the length of the old header, which held
    // no view preferences; the editor's defaults are metric without revisions.
    void MakeOldMaster() {
        MakeMaster("OFFICE", "Office master");
        const std::string full = Read(kMasterHeader);
        // Makes sure that the header really was long enough, since otherwise the cut below would
        // remove nothing and the test would prove nothing.
        ASSERT_GE(full.size(), kMasterNoViewPrefsLength);
        Write(kMasterHeader, full.substr(0, kMasterNoViewPrefsLength - 2));
        // These are the editor's own settings, which stand in for the missing preferences. UNITS=2
        // shows as optUnit(2), and REDLINING=0 leaves chkRevEdit unticked.
        Write("C:\\INI\\section.ini", "[DESKTOP]\r\nUNITS=2\r\nREDLINING=0\r\n");
    }
    // A job HOSP whose first pulled section is in the new submittal format.
    void MakeJobWithNewFormatSection() {
        // The job comes first because its save makes the pulldata folder that both files are
        // written to. The table names the section and ends with the row of stars.
        MakeJob("HOSP", "Clinic Wing");
        const std::string pulldata = "C:\\QM\\Jobs\\HOSP\\pulldata";
        Write(pulldata + "\\pull.tbl", "01330\r\n*****\r\n");
        Write(pulldata + "\\01330.sec",
              "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><MTA NAME=SUBFORMAT CONTENT=NEW><PRT><TTL>GENERAL</TTL>"
              "</PRT></SEC>\r\n");
    }
};

// The load only fills in the defaults and sets bDefaultViewPrefs. The note follows on OK, once,
// because that save writes a full header and the next load no longer needs the defaults.
TEST_F(PropertiesBoxes, AnOldMasterHeaderTakesTheEditorDefaultsAndNotesThemOnOK) {
    MakeOldMaster();
    auto d = Open(1, Projects::kMaster);
    EXPECT_TRUE(d->bDefaultViewPrefs);
    EXPECT_TRUE(d->Checked("optUnit(2)"));
    EXPECT_FALSE(d->Checked("chkRevEdit"));
    d->C("txtMTitle").text = "Office master revised";
    WarningShown note;
    // The answer is registered before the click, and the box's texts and buttons are copied into
    // note when it appears. The second argument is the state of its check box.
    AnswerWarning(Press::OK, false, note);
    d->btnOK_Click();
    ASSERT_TRUE(d->OK);
    EXPECT_EQ("Default Settings for Units of Measure and Use of Revisions", note.caption);
    EXPECT_EQ("NOTE:", note.subTitle);
    EXPECT_EQ(
        "Quillmark has just configured this Master to use Metric units of measure and no Revisions when editing "
        "Sections.  You can change these settings on the new 'Options' tab of this Master Properties dialog box.",
        note.message);
    EXPECT_FALSE(note.checkVisible);
    EXPECT_FALSE(note.noVisible);
    EXPECT_FALSE(note.cancelVisible);
    // The edited save writes the whole header: read again, it holds its own preferences.
    EXPECT_GE(Read(kMasterHeader).size(), kMasterNoViewPrefsLength);
    auto again = Open(1, Projects::kMaster);
    EXPECT_FALSE(again->bDefaultViewPrefs);
    EXPECT_EQ("Office master revised", again->C("txtMTitle").text);
    EXPECT_TRUE(again->Checked("optUnit(2)"));
    EXPECT_FALSE(again->Checked("chkRevEdit"));
    again->btnOK_Click();  // no note this time
    EXPECT_TRUE(again->OK);
}

// Whether the box's "Do not show" is ticked, and what ForceSource must hold afterwards.
struct SourceRow {
    const char* name;
    bool ticked;
    const char* stored;
};

class PropertiesSourceRequired : public PropertiesBoxes, public ::testing::WithParamInterface<SourceRow> {};

// The refusal holds for this OK even when the box is ticked; ticking only turns the rule off for
// later. The dialog goes back to the general page and puts the focus on the source.
TEST_P(PropertiesSourceRequired, ANewJobWithoutSourceStopsOnItsGeneralPage) {
    Setting("Settings", "ForceSource", "True");
    auto d = Open(0, Projects::kJob);
    d->C("txtJName").text = "SRC";
    d->C("txtJTitle").text = "Sourced job";
    WarningShown box;
    AnswerWarning(Press::OK, GetParam().ticked, box);
    d->btnOK_Click();
    EXPECT_FALSE(d->OK);
    EXPECT_EQ("Source Required", box.caption);
    EXPECT_EQ(
        "You must enter the Source (DVX#, WEB, JobName, etc.) from which this Job is based.  Click OK to return to "
        "the Project Properties Dialog Box and enter the source.",
        box.message);
    EXPECT_EQ("Do not show this message again.", box.checkCaption);
    EXPECT_TRUE(box.checkVisible);
    EXPECT_EQ(1, d->tabProps);
    EXPECT_EQ("txtDisc", d->focus);
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\SRC"));
    EXPECT_EQ(GetParam().stored, GetSetting("Settings", "ForceSource"));
    // The answer must reach the running settings as well as the stored one, or the rule would stay
    // as it was until the settings are next read.
    EXPECT_EQ(std::string(GetParam().stored) == "True", MainWindow::Settings().bForceSource);
    // With a source the job is made, asked or not.
    d->C("txtDisc").text = "WEB";
    d->btnOK_Click();
    EXPECT_TRUE(d->OK);
    EXPECT_TRUE(Lib::ExistsFile("C:\\QM\\Jobs\\SRC\\pulldata\\wjob.hdr"));
}

INSTANTIATE_TEST_SUITE_P(Answers, PropertiesSourceRequired,
                         ::testing::Values(SourceRow{"UntickedAsksAgain", false, "True"},
                                           SourceRow{"TickedTurnsTheRuleOff", true, "False"}),
                         testkit::RowName());

// The format chosen for the job is compared with what its section file says. Only a choice that
// disagrees with the section brings up the warning.
TEST_F(PropertiesBoxes, ASubmittalFormatUnlikeTheSectionsWarns) {
    MakeJobWithNewFormatSection();
    auto d = Open(1, Projects::kJob);
    // Brings the box to a known state, ticked, so that the click below is sure to untick it. The
    // prompts are counted only after this, so one caused here would not matter.
    if (!d->Checked("chkUniformat")) d->SetCheck("chkUniformat", true);
    const std::size_t before = box.Ui().Prompts().size();
    box.Ui().AnswerMessage(win::IDOK,
                           "WARNING: You have selected old Submittal formatting for this Job, but this disagrees with "
                           "the contents of Section 01330 in this Job.  Please select 'Help' for more information.");
    d->Click("chkUniformat");
    ASSERT_EQ(before + 1, box.Ui().Prompts().size());
    EXPECT_EQ("Submittal Format Warning", box.Ui().Prompts().back().title);
    // Back to the sections' format: nothing to say.
    d->Click("chkUniformat");
    EXPECT_EQ(before + 1, box.Ui().Prompts().size());
}

// Opens a job with the dialog ready for the cover page and keeps the path of its pulldata folder,
// where cover files are put.
class PropertiesCover : public PropertiesBoxes {
protected:
    // The base class goes first, because the job is made with what it sets up.
    void SetUp() override {
        PropertiesBoxes::SetUp();
        MakeJob("HOSP", "Clinic Wing");
        pulldata = "C:\\QM\\Jobs\\HOSP\\pulldata";
        dialog = Open(1, Projects::kJob);
    }
    // The desktop's program for ".rtf" is the echoing stand-in; its arguments, waited for.
    void UseOpener() {
        env_.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
        env_.Set("QM_ECHO_OUT", (box.Root() / "echo.txt").string());
    }
    // The opener runs as a process of its own, so its output may come late. The file is read up to
    // 500 times, 10 ms apart, or about five seconds; after that whatever was read is returned and
    // the caller's check fails.
    std::string OpenerArgs() {
        std::string text;
        for (int i = 0; i < 500 && text.find("\nline ") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            text = testkit::Sandbox::ReadHost(box.Root() / "echo.txt");
        }
        return text;
    }

    std::string pulldata;
    std::unique_ptr<ProjProps> dialog;
};

// A name without an extension gets .rtf, and an empty file is made before the opener starts. The
// tick is stored as RTFShow "True", which keeps the reminder away the next time.
TEST_F(PropertiesCover, NewEditMakesTheRtfCoverAndRemindsOnceTicked) {
    UseOpener();
    dialog->Click("chkRCover");
    dialog->C("txtCover").text = "letter";
    WarningShown reminder;
    AnswerWarning(Press::OK, true, reminder);
    dialog->btnEdit_Click();
    EXPECT_EQ("letter.rtf", dialog->C("txtCover").text);
    EXPECT_EQ("Reminder: Save as RTF", reminder.caption);
    EXPECT_EQ(
        "Quillmark will now launch your default RTF editing application.  Please be sure to save this file using a "
        "file type of Rich Text Format (.rtf file extension).",
        reminder.message);
    EXPECT_EQ("Do not show this dialog box again.", reminder.checkCaption);
    EXPECT_EQ("True", GetSetting("Settings", "RTFShow"));
    EXPECT_TRUE(Exists(pulldata + "\\letter.rtf"));
    EXPECT_EQ("", Read(pulldata + "\\letter.rtf"));
    EXPECT_NE(std::string::npos, OpenerArgs().find("letter.rtf"));
    // Ticked, the reminder is not shown again; the file made is kept as it is.
    Write(pulldata + "\\letter.rtf", "{\\rtf1 Dear builder}");
    // No answer is registered for this press, since the reminder must not come. The text written
    // just before would be lost if the file were made anew.
    dialog->btnEdit_Click();
    EXPECT_EQ("{\\rtf1 Dear builder}", Read(pulldata + "\\letter.rtf"));
}

// Each press needs its own registered answer. Filling the second record proves that the reminder
// came again, and RTFShow is stored as "False".
TEST_F(PropertiesCover, NewEditWithTheReminderUntickedAsksEachTime) {
    UseOpener();
    dialog->Click("chkRCover");
    dialog->C("txtCover").text = "cover.rtf";
    WarningShown first, second;
    AnswerWarning(Press::OK, false, first);
    dialog->btnEdit_Click();
    AnswerWarning(Press::OK, false, second);
    dialog->btnEdit_Click();
    EXPECT_EQ("Reminder: Save as RTF", second.caption);
    EXPECT_EQ("False", GetSetting("Settings", "RTFShow"));
}

// A QM cover is made blank (a document head and its end) where missing and opened in the
// editor (the stand-in, which records its command line); one that exists is kept.
TEST_F(PropertiesCover, NewEditMakesTheQmCoverAndOpensItInTheEditor) {
    testkit::OwnProgramFolder program(box.Root() / "program");
    program.Put("QMEditor", testkit::TestProgramFolder() / "editor" / "fake_editor");
    Startup::Globals().sProgramFolder = win::WindowsPath(program.Path());
    const fs::path record = box.Root() / "editor-record.txt";
    env_.Set("QM_FAKE_EDITOR_RECORD", record.string());
    Lib::EditorContext().bPostFiles = false;
    // With the RTF box not ticked the cover is of the QM kind, and the bare name gets .tpl instead
    // of .rtf.
    dialog->C("txtCover").text = "notes";
    dialog->btnEdit_Click();
    EXPECT_EQ("notes.tpl", dialog->C("txtCover").text);
    const std::string blank = Read(pulldata + "\\notes.tpl");
    EXPECT_NE(std::string::npos, blank.find("<DOC")) << blank;
    // "</DOC>\r\n" is eight characters long, so this position means that the end tag and its line
    // end are the last thing in the file.
    EXPECT_EQ(blank.size() - 8, blank.rfind("</DOC>\r\n")) << blank;
    // The stand-in's record of each start, waited for (the sandbox outlives the editor).
    const auto recorded = [&record] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(record) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string text = testkit::Sandbox::ReadHost(record);
        // The record is removed after reading. Otherwise the second call would find the first
        // start's record and pass without a second start.
        fs::remove(record);
        return text;
    };
    EXPECT_NE(std::string::npos, recorded().find("notes.tpl"));
    // A cover that exists is opened as it is.
    Write(pulldata + "\\notes.tpl", "<DOC>kept</DOC>\r\n");
    dialog->btnEdit_Click();
    EXPECT_NE(std::string::npos, recorded().find("notes.tpl"));
    EXPECT_EQ("<DOC>kept</DOC>\r\n", Read(pulldata + "\\notes.tpl"));
}

struct CopyRow {
    const char* name;
    const char* from;  // the folder chosen; "" cancels the browser
    const char* file;  // the file name chosen
    bool sourceExists;
    const char* cover;  // the cover name afterwards
    bool copied;        // the file is in PULLDATA with the source's bytes
};

class PropertiesCoverCopy : public PropertiesCover, public ::testing::WithParamInterface<CopyRow> {};

// The browser is replaced by a function that keeps what it was asked and returns the row's choice.
// The cover name may change only when the copy succeeded; a cancel or a missing source leaves
// "old.rtf".
TEST_P(PropertiesCoverCopy, SelectCopyBringsTheFileIntoPulldata) {
    const CopyRow& row = GetParam();
    // The word PULLDATA in a row is replaced here, because the real path is known only once SetUp
    // has run.
    const std::string from = std::string(row.from) == "PULLDATA" ? pulldata : row.from;
    if (row.sourceExists) {
        MakeFolder(from);
        Write(from + "\\" + win::LeafName(row.file), "{\\rtf1 Letter}");
    }
    dialog->Click("chkRCover");
    dialog->C("txtCover").text = "old.rtf";
    Properties::CoverBrowse asked;
    dialog->calls.browseCover = [&](const Properties::CoverBrowse& browse) {
        asked = browse;
        return *row.from ? std::optional(std::pair<std::string, std::string>(from, row.file)) : std::nullopt;
    };
    // Only a chosen file that does not exist leads to an error message. A cancelled browser must
    // stay silent, so no answer is registered for it.
    if (*row.from && !row.sourceExists) box.Ui().AnswerMessage(win::IDOK, "while trying to copy the RTF file.");
    dialog->btnCopy_Click();
    EXPECT_EQ("Copy RTF Cover Letter", asked.caption);
    EXPECT_EQ("*.RTF", asked.pattern);
    EXPECT_EQ(1600, asked.helpId);
    EXPECT_EQ(row.cover, dialog->C("txtCover").text);
    const std::string landed = pulldata + "\\" + win::LeafName(row.file);
    // The content is compared too. In the cancelled row there is no file name, so the path ends at
    // the folder itself and Exists alone would say too little. For OntoItself it shows that
    // copying a file onto itself did not empty it.
    EXPECT_EQ(row.copied, Exists(landed) && Read(landed) == "{\\rtf1 Letter}");
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PropertiesCoverCopy,
    ::testing::Values(CopyRow{"FromAnotherFolder", "C:\\Letters", "welcome.rtf", true, "welcome.rtf", true},
                      CopyRow{"OntoItself", "PULLDATA", "same.rtf", true, "same.rtf", true},
                      CopyRow{"MissingSourceIsReported", "C:\\Letters", "gone.rtf", false, "old.rtf", false},
                      CopyRow{"Cancelled", "", "", false, "old.rtf", false}),
    testkit::RowName());

// The options window is replaced by a function that adds a name while it is open. The lists must
// be read again after it closes, without touching a name typed but not yet saved.
TEST_F(PropertiesCover, ModifyReadsTheSpecifiersAgainKeepingWhatIsTyped) {
    Setting("Specifiers", "Specifier0", "Smith");
    // A second dialog is opened because the one from SetUp was loaded before "Smith" was stored.
    auto d = Open(1, Projects::kJob);
    d->C("cbSpec(3)").text = "Typed Person";
    bool opened = false;
    d->calls.options = [&] {
        opened = true;
        Setting("Specifiers", "Specifier1", "Jones");
    };
    d->btnMod_Click();
    EXPECT_TRUE(opened);
    const std::vector<std::string>& items = d->C("cbSpec(0)").items;
    EXPECT_NE(items.end(), std::find(items.begin(), items.end(), "Jones"));
    EXPECT_EQ("Typed Person", d->C("cbSpec(3)").text);
}

// Cancelling the printer choice must clean up the report file, whose name starts with "Prop". If
// the print folder was not made at all, nothing can be left in it.
TEST_F(PropertiesCover, AReportWhosePrinterChoiceIsCancelledPrintsNothingAndLeavesNoFile) {
    box.Ui().AnswerPrint(std::nullopt);
    dialog->btnPrint_Click();
    const std::string printFolder = Lib::QmPrintDir(Projects::CurProj(), false);
    bool left = false;
    if (fs::exists(Host(printFolder)))
        for (const auto& entry : fs::directory_iterator(Host(printFolder)))
            left = left || entry.path().filename().string().rfind("Prop", 0) == 0;
    EXPECT_FALSE(left);
    // The printer choice is itself among the recorded prompts, so the list is not expected to be
    // empty; only message boxes are ruled out.
    for (const ui::Prompt& prompt : box.Ui().Prompts())
        EXPECT_NE(ui::PromptKind::MessageBox, prompt.kind) << prompt.text;
}

}  // namespace
}  // namespace properties_test
