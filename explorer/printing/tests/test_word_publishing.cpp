// Word publishing on a recording publisher: page numbers across documents, the macro names,
// the units dialog, the security warning, the combine step, the flags the template leaves
// and the exchange file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "explorer/base/DebugTrace.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/printing/ProcessingRun.h"
#include "explorer/printing/WordPublishForms.h"
#include "explorer/printing/tests/fake_publisher.h"
#include "explorer/printing/tests/publishing_fixture.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"

namespace {

// Fixture for runs of ConvertSecToWord against a fake word processor. A test fills `request`, sets
// up how `word` will behave, passes the start page by reference, and then checks the result, the
// log in `word.calls`, the prompts and the files in the sandbox.
class WordPublishingTest : public PublishingTest {
protected:
    void SetUp() override {
        // Each application object made by this factory is handed the same `word`, so the call log
        // and the `created` count outlive the object that the run quits and releases.
        Install([this] { return std::make_unique<FakeApplication>(word); });
        // The three files hold no tailoring tag. A test that needs one, or an XML head, overwrites
        // the file before the run.
        for (const char* name : {"01010.prn", "02200.prn", "03300.prn"}) Write(std::string(kPrint) + name, "<SEC/>");
        // Counts calls of the view refresh, so that a test can tell one refresh for a whole run
        // from one for each document.
        request.view.refreshTree = [this] { ++refreshes; };
    }
    // Picks the macro calls out of the log in the order they ran. An entry keeps its argument, as
    // in "QMCmdCnvtE 13", so one comparison covers the macro name, the page number and the order.
    std::vector<std::string> Macros() const {
        std::vector<std::string> macros;
        // rfind with position 0 can match only at the very start, so it serves as a test for the
        // prefix.
        for (const std::string& call : word.calls)
            if (call.rfind("QMCmdCnvt", 0) == 0 || call.rfind("Combine", 0) == 0) macros.push_back(call);
        return macros;
    }
    // Matches a whole log entry, so the expected text has to include the argument or the full
    // path.
    bool Called(const std::string& call) const {
        return std::find(word.calls.begin(), word.calls.end(), call) != word.calls.end();
    }
    // Counts over all prompts recorded so far in the test. After a second run in the same test the
    // number covers both runs.
    int FormsShown(const std::string& name) {
        const auto& prompts = box.Ui().Prompts();
        return static_cast<int>(
            std::count_if(prompts.begin(), prompts.end(), [&](const ui::Prompt& p) { return p.formName == name; }));
    }

    FakeWord word;
    int refreshes = 0;
};

// With 12, 7 and 5 pages the documents start at 1, 1+12=13 and 13+7=20. `start` comes back as
// 20+5=25, the first page for whatever is published next.
TEST_F(WordPublishingTest, PageNumbersCarryFromOneDocumentToTheNext) {
    // The second entry names another folder, yet the file is expected to be opened from the print
    // folder of the job: just the file name of an entry counts.
    request.PrintFiles = {"01010.prn", "C:\\elsewhere\\02200.prn", "03300.prn"};
    word.pages = {12, 7, 5};
    std::int16_t start = 1;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ((std::vector<std::string>{"QMCmdCnvtE 1", "QMCmdCnvtE 13", "QMCmdCnvtE 20"}), Macros());
    EXPECT_EQ(25, start);
    EXPECT_TRUE(Called("Open C:\\QM\\Jobs\\HOSPITAL\\prntdata\\02200.prn"));
    // Counting from the end pins down the closing steps too: exactly three calls follow the last
    // save, and the final one is Quit.
    EXPECT_EQ("SaveAs C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word\\03300.docx 0", word.calls.at(word.calls.size() - 4));
    EXPECT_EQ("Quit", word.calls.back());
    EXPECT_EQ(1, word.created);
    EXPECT_EQ(1, refreshes);
    EXPECT_TRUE(Exists(std::string(kWord) + "\\01010.docx"));
}

TEST_F(WordPublishingTest, AMissingWordFolderIsMadeWithItsParentsAtTheFirstFile) {
    // Both the job folder and its parent have to be created before the first save. The second file
    // then finds the folder in place, and the view is still refreshed just once.
    request.WordDir = "C:\\QM\\Published\\HOSPITAL\\word";
    request.PrintFiles = {"01010.prn", "02200.prn"};
    request.RestartPages = true;
    std::int16_t start = 1;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_TRUE(Exists("C:\\QM\\Published\\HOSPITAL\\word\\01010.docx"));
    EXPECT_TRUE(Exists("C:\\QM\\Published\\HOSPITAL\\word\\02200.docx"));
    EXPECT_EQ(1, refreshes);
}

// `word.pages` is left unset on purpose. With restarting on, the run needs no page count, whereas
// a continuing run without one stops, as AnUnreadablePageCountStopsPublishing shows. `start` is
// then left as it was passed.
TEST_F(WordPublishingTest, RestartedPageNumbersGiveEveryDocumentTheFirstPage) {
    request.PrintFiles = {"01010.prn", "02200.prn", "03300.prn"};
    request.RestartPages = true;
    std::int16_t start = 1;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ((std::vector<std::string>{"QMCmdCnvtE 1", "QMCmdCnvtE 1", "QMCmdCnvtE 1"}), Macros());
    EXPECT_EQ(1, start);
}

TEST_F(WordPublishingTest, AlphanumericProjectsRunTheAlphanumericMacro) {
    // The assignment replaces all view preferences, so nothing else set there can influence the
    // choice of macro.
    Lib::EditorContext().lCurrentViewPrefs = ViewPrefs::AlphaNumbering;
    request.PrintFiles = {"01010.prn"};
    request.UnitsMacro = "QMCmdCnvtM";
    request.RestartPages = true;
    // A start other than 1 shows that restarting goes back to the page the caller gave, not to
    // page 1.
    std::int16_t start = 3;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ((std::vector<std::string>{"QMCmdCnvtM_UseAlphaNumericFormat 3"}), Macros());
}

// An empty UnitsMacro is what brings up the dialog. The choice has to hold for the whole run: two
// files, two macro calls with the same name, one form shown.
TEST_F(WordPublishingTest, TheUnitsDialogIsAskedOnceBeforeTheWordProcessorStarts) {
    request.PrintFiles = {"01010.prn", "02200.prn"};
    request.UnitsMacro.clear();
    request.RestartPages = true;
    box.Ui().AnswerForm("frmWquillOpts", [this](ui::ModalForm& form) {
        auto& units = dynamic_cast<WordPublishing::UnitsForm&>(form);
        EXPECT_EQ("Conversion Options", units.caption);
        EXPECT_EQ("WordQuill requires the selection of a Unit Of Measurement.  Please select from below.",
                  units.lblInstructs);
        EXPECT_TRUE(units.optEng);
        // This can be checked only from inside the dialog; after the run `created` is no longer 0,
        // and the order of the two steps could not be told.
        EXPECT_EQ(0, word.created);
        // Moves away from the preselected optEng, so that QMCmdCnvtB in the log can come only from
        // the choice made here.
        units.ChooseOption(2);
        units.cmdOK_Click();
        return win::IDOK;
    });
    std::int16_t start = 1;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ((std::vector<std::string>{"QMCmdCnvtB 1", "QMCmdCnvtB 1"}), Macros());
    EXPECT_EQ(1, FormsShown("frmWquillOpts"));
}

TEST_F(WordPublishingTest, TheSecurityWarningShowsForEachFileUntilItsBoxIsChecked) {
    request.PrintFiles = {"01010.prn", "02200.prn", "03300.prn"};
    request.RestartPages = true;
    word.version = "11.0";
    // Queues two answers for three files: the first file gets the unchecked box and the second the
    // checked one. The third must pass without a form, which is why the count below is 2 while
    // three macros run.
    for (const bool check : {false, true})
        box.Ui().AnswerForm("frmSecurityWarning", [check](ui::ModalForm& form) {
            auto& warning = dynamic_cast<WordPublishing::SecurityWarningForm&>(form);
            warning.chkAsk = check;
            // Index 0 is the button that goes on; the next test uses index 1 to cancel.
            warning.cmdOk_Click(0);
            return win::IDOK;
        });
    std::int16_t start = 1;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ(2, FormsShown("frmSecurityWarning"));
    EXPECT_EQ(3u, Macros().size());
    EXPECT_EQ("1", Value(WrdQuill::kShowDialog));
}

// The first warning is accepted and the second cancelled. The first document is saved before the
// second file is asked about, so it stays on disk, while the run returns 0 and still quits the
// word processor.
TEST_F(WordPublishingTest, CancellingTheSecurityWarningQuitsAndKeepsWhatWasSaved) {
    request.PrintFiles = {"01010.prn", "02200.prn"};
    request.RestartPages = true;
    word.version = "9.0";
    box.Ui().AnswerForm("frmSecurityWarning", [](ui::ModalForm& form) {
        dynamic_cast<WordPublishing::SecurityWarningForm&>(form).cmdOk_Click(0);
        return win::IDOK;
    });
    box.Ui().AnswerForm("frmSecurityWarning", [](ui::ModalForm& form) {
        dynamic_cast<WordPublishing::SecurityWarningForm&>(form).cmdOk_Click(1);
        return win::IDCANCEL;
    });
    std::int16_t start = 1;
    EXPECT_EQ(0, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ(1u, Macros().size());
    EXPECT_EQ("Quit", word.calls.back());
    EXPECT_TRUE(Exists(std::string(kWord) + "\\01010.docx"));
    EXPECT_FALSE(Exists(std::string(kWord) + "\\02200.docx"));
    // The box was never checked in either form, so the stored value must not turn the warning off
    // for later runs.
    EXPECT_EQ("0", Value(WrdQuill::kShowDialog));
}

// One row for each way of numbering pages, with the combine macro that the restart flag must
// select.
struct WordPublishingCombineCase {
    const char* name;
    bool restart;
    const char* macro;
};

class WordPublishingCombine : public WordPublishingTest,
                              public ::testing::WithParamInterface<WordPublishingCombineCase> {};

// Pages of 4 and 6 from a start of 5 carry the continuous run on to 15, but the combine macro must
// still get 5. The first page therefore has to be kept apart from the number that grows with each
// document.
TEST_P(WordPublishingCombine, TheCombineMacroGetsTheFirstPageOfTheRun) {
    request.PrintFiles = {"01010.prn", "02200.prn"};
    request.Combine = true;
    request.RestartPages = GetParam().restart;
    word.pages = {4, 6};
    std::int16_t start = 5;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    // The combine macro runs after the conversions, so it is the last entry.
    EXPECT_EQ(std::string(GetParam().macro) + " 5", Macros().back());
    const auto open =
        std::find(word.calls.begin(), word.calls.end(), "Open C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word\\02200.docx");
    // Must stop the test when the entry is missing, because `open - 1` would then point at an
    // unrelated call.
    ASSERT_NE(word.calls.end(), open);
    // Combining works on the last saved document, not on its print file, and the window state is
    // set directly before that document is opened.
    EXPECT_EQ("WindowState 2", *(open - 1));
    EXPECT_EQ("0", Value(WrdQuill::kCombining));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordPublishingCombine,
    ::testing::Values(WordPublishingCombineCase{"Continuous", false, "CombineAllSectionsWithContinuousPageNumbering"},
                      WordPublishingCombineCase{"Restarted", true,
                                                "CombineAllSectionsResetPageNumberingForEachSection"}),
    testkit::RowName());

TEST_F(WordPublishingTest, AFailedCombineStillClearsTheCombiningValue) {
    request.PrintFiles = {"01010.prn"};
    request.Combine = true;
    // The restart flag has to agree with `failingMacro`. Without it the other combine macro would
    // run, and nothing would fail.
    request.RestartPages = true;
    word.failingMacro = "CombineAllSectionsResetPageNumberingForEachSection";
    // The answer is queued with just a part of the message; the complete text, with number and
    // source, is compared below.
    box.Ui().AnswerMessage(win::IDOK, "Macro failed");
    std::int16_t start = 1;
    EXPECT_EQ(0, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ("Macro failed    Number = 1004   Source = Fake", Prompt(0));
    // The value must return to "0" on the error path as well, or it would go on saying that a
    // combine is in progress.
    EXPECT_EQ("0", Value(WrdQuill::kCombining));
    EXPECT_EQ("Quit", word.calls.back());
}

// No page count is set although the numbering continues, so the start page of the next document
// can't be worked out. The run stops after the first macro and before the first save: one macro,
// no document.
TEST_F(WordPublishingTest, AnUnreadablePageCountStopsPublishing) {
    request.PrintFiles = {"01010.prn", "02200.prn"};
    box.Ui().AnswerMessage(win::IDOK, "Could not read Registry Setting");
    std::int16_t start = 1;
    EXPECT_EQ(0, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ(1u, Macros().size());
    EXPECT_NE(std::string::npos, Prompt(0).find("Could not read Registry Setting (LastPageNumberUsedInMicrosoftWord)"));
    EXPECT_FALSE(Exists(std::string(kWord) + "\\01010.docx"));
}

// When both flags are set the truncation message wins. A single queued answer and a prompt count
// of 1 show that no second message follows.
TEST_F(WordPublishingTest, BothFlagsGiveTheTruncationMessageOnly) {
    request.PrintFiles = {"01010.prn"};
    request.RestartPages = true;
    word.truncate = true;
    word.shift = true;
    box.Ui().AnswerMessage(win::IDOK, "truncated");
    std::int16_t start = 1;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    // Has to be an ASSERT, since the next line reads element 0.
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("Publishing to Microsoft Word", box.Ui().Prompts()[0].title);
}

TEST_F(WordPublishingTest, TheShiftFlagAloneGivesTheShiftMessage) {
    request.PrintFiles = {"01010.prn"};
    request.RestartPages = true;
    word.shift = true;
    // The uneven spacing belongs to the expected message, so tidying it here would break the
    // match.
    box.Ui().AnswerMessage(win::IDOK, "shifted to the  left/right .");
    std::int16_t start = 1;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ(1u, box.Ui().Prompts().size());
}

// Returns 0 like a failed run, but without a prompt and without starting the word processor. A
// caller can't tell the two apart by the result alone.
TEST_F(WordPublishingTest, AnEmptyListStartsNothing) {
    std::int16_t start = 1;
    EXPECT_EQ(0, WrdQuill::ConvertSecToWord(request, start));
    EXPECT_EQ(0, word.created);
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// The trace of a run holds every step's note, in order, at its level.
TEST_F(WordPublishingTest, TheTraceNotesFollowTheSteps) {
    const std::filesystem::path traceFolder = box.Root() / "config" / "Quillmark" / "Trace";
    // The settings must be in place before tracing is switched on. If InitTrace fails, the ASSERT
    // ends the test, as there would be no log to compare.
    testkit::Sandbox::WriteHost(traceFolder / "Trace_Settings.ini",
                                testkit::Sandbox::ReadHost(testkit::SourcePath("data/Trace/Trace_Settings.ini")));
    ASSERT_TRUE(DebugTrace::InitTrace(true));
    request.PrintFiles = {"01010.prn"};
    request.Combine = true;
    // Four pages from a start of 1 give the note about starting with 5. Restarting stays off,
    // which also decides the combine macro named in the notes.
    word.pages = {4};
    std::int16_t start = 1;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    // Tracing is switched off before the log is read, so that nothing more is added to it and
    // later tests run untraced.
    DebugTrace::InitTrace(false);
    const std::string trace = testkit::Sandbox::ReadHost(traceFolder / "TraceLogFiles" / "QM_TRACE.TXT");
    const std::string print = std::string(kPrint) + "01010.prn";
    // Entries are matched character for character, so a reworded note in the traced code needs the
    // same change here. Some are fragments: the two about attaching the template enclose its path,
    // which is left open. The first and last entries are equal and have to be found once at the
    // start and once again after all the others.
    const std::string steps[] = {
        "WrdQuill : ConvertSecToWord()",
        "WrdQuill : SetWordQuillTemplate()",
        "WrdQuill : IsWordRunning()",
        "WrdQuill : SelectTAIOPTsForConvt()",
        "Just before loading Microsoft Word into memory",
        "Just after loading Microsoft Word into memory",
        "Just before making Word visible which is required due to a bug in Word 2000 and earlier.",
        "Just after making Word visible which is required due to a bug in Word 2000 and earlier.",
        "WrdQuill : About to process section: " + print,
        "About to open the section in Microsoft Word [" + print + "]",
        "About to attach the template [",
        "] to the active document in Microsoft Word",
        "About to update the the styles in the active document in Microsoft Word",
        "About to set a variable to the active document in Microsoft Word",
        "About to invoke the Microsoft Word VBA function: QMCmdCnvtE",
        "Just returned from the Microsoft Word VBA code - now it's time to reopen the trace files.",
        "We are not restarting page numbering with each new section, so calculate new page number",
        "We started with page number 1 for the previous section",
        "There were 4 pages printed for the previous section",
        "We will start with 5 for the next section",
        std::string(kWord) + " folder does not exist, so let's make it",
        "About to execute code:  wrd.ActiveDocument.AttachedTemplate.Saved = True",
        "Finished executing code:  wrd.ActiveDocument.AttachedTemplate.Saved = True",
        "About to save the new Microsoft word file " + print,
        "Finished saving the new Microsoft word file " + print,
        "About to close Microsoft word",
        "About to take the Microsoft word object out of memory",
        "WrdQuill : About to process section: " + print,
        "We are about to combine all the Word documents we just created",
        "We are about to attach the template to the active Word document",
        "We are about update style of the active Word document",
        "We are call the VBA function: CombineAllSectionsWithContinuousPageNumbering \r\n",
        "We have returned from the VBA function to combine documents.",
        "About to close Microsoft Word.",
        "About to take the Microsoft word object out of memory",
        "About to quit Microsoft Word.",
        "Just quit Microsoft Word.",
        "WrdQuill : ConvertSecToWord()",
    };
    // `at` moves past each hit, so a step is looked for only behind the one before it. That checks
    // the order, lets other lines stand between the steps and makes a repeated text count as a new
    // occurrence.
    std::size_t at = 0;
    for (const std::string& step : steps) {
        const std::size_t found = trace.find(step, at);
        // On a miss this prints the step and the trace from the last hit on. Going on would add to
        // npos and leave a meaningless position.
        ASSERT_NE(std::string::npos, found) << step << "\n" << trace.substr(at);
        at = found + step.size();
    }
}

// One Word version and the first characters that the file must have at the moment it is opened.
struct SwapCase {
    const char* name;
    std::int16_t versionAtStart;
    const char* headWhileOpen;
};

class WordPublishingSwap : public WordPublishingTest, public ::testing::WithParamInterface<SwapCase> {
protected:
    // The version lives in state shared by all tests of the process. It is set back to 0 here so
    // that the next test doesn't start with 11 or 10.
    void TearDown() override {
        Lib::TheWordState().iWordVersion = 0;
        WordPublishingTest::TearDown();
    }
};

// For version 11 the head on disk must read "<?yml" while the file is open, so that it isn't taken
// for XML; for version 10 it is left alone. In both rows the file must afterwards hold its first
// content again.
TEST_P(WordPublishingSwap, OnlyALaterWordOpensAnXmlPrintFileAsText) {
    const std::string text = "<?xml version=\"1.0\"?><SEC/>";
    Write(std::string(kPrint) + "01010.prn", text);
    // The version is planted in the shared state, not in `word.version`, which the security
    // warning tests use.
    Lib::TheWordState().iWordVersion = GetParam().versionAtStart;
    request.PrintFiles = {"01010.prn"};
    request.RestartPages = true;
    std::int16_t start = 1;
    EXPECT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    // Comparing the whole list also shows that just one file was opened.
    EXPECT_EQ((std::vector<std::string>{GetParam().headWhileOpen}), word.openedHeads);
    EXPECT_EQ(text, testkit::Sandbox::ReadHost(Host(std::string(kPrint) + "01010.prn")));
}

INSTANTIATE_TEST_SUITE_P(Cases, WordPublishingSwap,
                         ::testing::Values(SwapCase{"Word11", 11, "<?yml version="},
                                           SwapCase{"Word10", 10, "<?xml version="}),
                         testkit::RowName());

// `openErrors` are used up one for each attempt to open the file; after the last of them the open
// succeeds. `opens` is the number of attempts expected.
struct FailureCase {
    const char* name;
    std::vector<std::int32_t> openErrors;
    std::int16_t result;
    std::size_t opens;
    const char* message;  // empty: none
    const char* title;
};

class WordPublishingFailure : public WordPublishingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WordPublishingFailure, AnErrorOfTheWordProcessorEndsTheRunAsItsNumberSays) {
    const FailureCase& c = GetParam();
    request.PrintFiles = {"01010.prn"};
    request.RestartPages = true;
    word.openErrors = c.openErrors;
    // An answer is queued only where a message is expected, and the other rows check that no
    // prompt came up.
    if (*c.message != '\0') box.Ui().AnswerMessage(win::IDOK, c.message);
    std::int16_t start = 1;
    EXPECT_EQ(c.result, WrdQuill::ConvertSecToWord(request, start));
    // Counts attempts on the print file alone, so other files the run may open don't disturb the
    // number.
    EXPECT_EQ(c.opens, static_cast<std::size_t>(std::count(word.calls.begin(), word.calls.end(),
                                                           "Open C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01010.prn")));
    if (*c.message != '\0') {
        ASSERT_EQ(1u, box.Ui().Prompts().size());
        EXPECT_EQ(c.message, Prompt(0));
        EXPECT_EQ(c.title, box.Ui().Prompts()[0].title);
    } else {
        EXPECT_TRUE(box.Ui().Prompts().empty());
    }
    // The clean-up is the same in every row: the word processor is quit and the pointer is back to
    // its default, whether or not the run succeeded.
    EXPECT_EQ("Quit", word.calls.back());
    EXPECT_EQ(ui::Pointer::Default, ui::CurrentPointer());
    // The document must exist exactly when the result is 1, so a failed run may not leave one
    // behind.
    EXPECT_EQ(c.result == 1, Exists(std::string(kWord) + "\\01010.docx"));
}

// Error 5843 is retried: after two of them the third open succeeds, but a fourth in a row ends the
// run. 4198 ends it silently, 53 gets its own text and title, and 1004 stands for the rest,
// reported with number and source.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordPublishingFailure,
    ::testing::Values(
        FailureCase{"BusyIsTriedAgain", {5843, 5843}, 1, 3, "", ""},
        FailureCase{
            "BusyFourTimesFails", {5843, 5843, 5843, 5843}, 0, 4, "Open failed    Number = 5843   Source = Fake", ""},
        FailureCase{"QuietErrorShowsNothing", {4198}, 0, 1, "", ""},
        FailureCase{"FileNotFound",
                    {53},
                    0,
                    1,
                    "The file association for C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01010.prn could "
                    "not be determined. "
                    "Please contact Quillmark customer support",
                    "Conversion to Word"},
        FailureCase{"AnyOtherError", {1004}, 0, 1, "Open failed    Number = 1004   Source = Fake", ""}),
    testkit::RowName());

TEST_F(WordPublishingTest, TheExchangeFileHoldsTheCleanedLines) {
    PrintFormat format{};
    std::strcpy(format.Version, "V4.50");
    format.SizeOf = sizeof(PrintFormat);
    format.Type = 1;
    // Four parts, one more than the three that EnsurePipeCoherence lets through.
    std::strcpy(format.Header1, "Left|Centre|Right|Extra");
    std::strcpy(format.Header2, "Page {page}|{section}");
    std::strcpy(format.Footer1, "Only one part");
    // \xE9 is a single cp1252 byte, not UTF-8, and the tab is a control character: two cases for
    // the cleaning of a line.
    std::strcpy(format.Footer2, "Caf\xE9\tBar");
    std::string path;
    std::int32_t pType = Projects::kJob;
    const std::string work = Lib::QmWorkDir(Projects::CurProj(), path, pType, true);
    ExternalPrograms_Quillmark::SavePrntCnfg_ZZ("HOSPITAL", work, format, "LASTPRNT.DFT");
    // An empty format is passed in, so header and footer text can reach WPHF.TMP only by way of
    // the saved LASTPRNT.DFT.
    PrintFormat read{};
    WrdQuill::WriteWordPublishTempFile(read);
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("explorer/printing/tests/fixtures/WPHF.TMP"),
                                       testkit::Sandbox::ReadHost(Host(std::string(kPrint) + "WPHF.TMP"))));
}

// Goes in one level higher, through Printing::Process, to test how a processing run hands its
// files over to publishing.
class WordPublishingRun : public WordPublishingTest {
protected:
    void SetUp() override {
        WordPublishingTest::SetUp();
        // The lists are shared by the whole process, so they are emptied before and after each
        // test.
        Printing::Lists() = Printing::PrintLists{};
        Printing::Lists().colPRNFiles = {"01010.prn", "02200.prn"};
        word.pages = {2, 3};
        choices.prntExist = true;
        choices.word.publish = true;
        choices.word.unitsMacro = "QMCmdCnvtB";
        choices.word.showTab = [this] { ++tabsShown; };
    }
    void TearDown() override {
        Printing::Lists() = Printing::PrintLists{};
        WordPublishingTest::TearDown();
    }
    // Clicks the button and returns the code that belongs to it. The box is set separately, so
    // that a cancel with the box checked can be tested too.
    void AnswerCombineWarning(bool ok, bool dontShow) {
        box.Ui().AnswerForm("frmWordPublishWarning", [ok, dontShow](ui::ModalForm& form) {
            auto& warning = dynamic_cast<WordPublishing::CombineWarningForm&>(form);
            warning.chkDontShowAgain = dontShow;
            ok ? warning.cmdOK_Click() : warning.cmdCancel_Click();
            return ok ? win::IDOK : win::IDCANCEL;
        });
    }

    Printing::RunChoices choices;
    int tabsShown = 0;
};

TEST_F(WordPublishingRun, TheProcessedFilesArePublishedInsteadOfPrinted) {
    const Printing::RunOutcome outcome = Printing::Process(choices, true);
    EXPECT_FALSE(outcome.stayOpen);
    // Not a count of the files or pages published: AFailedPublishingIsReported gets the same 5
    // from an empty list.
    EXPECT_EQ(5, outcome.ProcessedFiles);
    EXPECT_TRUE(outcome.needRefresh);
    EXPECT_EQ(1, tabsShown);
    EXPECT_EQ((std::vector<std::string>{"QMCmdCnvtB 1", "QMCmdCnvtB 3"}), Macros());
    // The next free page is written back to the choices: 1+2+3=6.
    EXPECT_EQ(6, choices.word.startPage);
    EXPECT_TRUE(Exists(std::string(kPrint) + "WPHF.TMP"));
    EXPECT_TRUE(Exists(std::string(kWord) + "\\02200.docx"));
    // The publishing state must be cleared at the end, or later runs would still count as
    // publishing to Word.
    EXPECT_FALSE(WrdQuill::PublishingToWord());
}

// The box is checked but the form is cancelled, so the setting must keep its "6": the box counts
// only together with OK. No word processor has been started by then.
TEST_F(WordPublishingRun, CancellingTheCombineWarningReturnsToTheDialog) {
    choices.word.combine = true;
    AnswerCombineWarning(false, true);
    const Printing::RunOutcome outcome = Printing::Process(choices, true);
    EXPECT_TRUE(outcome.stayOpen);
    EXPECT_EQ(0, word.created);
    EXPECT_EQ("6", Tools::QMGetSetting("Quillmark", "Show Warnings", "Word Publishing", "6"));
}

TEST_F(WordPublishingRun, TheCombineWarningCanBeTurnedOff) {
    choices.word.combine = true;
    // One answer for two runs. The first run stores "7", and the second must go through without
    // the form, so the count stays at 1.
    AnswerCombineWarning(true, true);
    EXPECT_EQ(5, Printing::Process(choices, true).ProcessedFiles);
    EXPECT_EQ("7", Tools::QMGetSetting("Quillmark", "Show Warnings", "Word Publishing", "6"));
    EXPECT_EQ(1, FormsShown("frmWordPublishWarning"));
    EXPECT_EQ(5, Printing::Process(choices, true).ProcessedFiles);
    EXPECT_EQ(1, FormsShown("frmWordPublishWarning"));
}

TEST_F(WordPublishingRun, AFailedPublishingIsReported) {
    // An empty list makes the conversion return 0, which is the simplest way to a failed
    // publishing.
    Printing::Lists().colPRNFiles.clear();
    box.Ui().AnswerMessage(win::IDOK, "Word conversion not successful.");
    EXPECT_EQ(5, Printing::Process(choices, true).ProcessedFiles);
    EXPECT_EQ("ERROR", box.Ui().Prompts().at(0).title);
}

// In "a|b|c|d|e" the third pipe is at index 5, so the first five characters remain. A line with
// two pipes comes back whole, and of "|||" the first two are left.
TEST(WordPublishingPipes, ALineIsCutBeforeItsThirdPipe) {
    EXPECT_EQ("a|b|c", WrdQuill::EnsurePipeCoherence("a|b|c|d|e"));
    EXPECT_EQ("a|b|c", WrdQuill::EnsurePipeCoherence("a|b|c"));
    EXPECT_EQ("||", WrdQuill::EnsurePipeCoherence("|||"));
}

}  // namespace

namespace {

// The editor's saved tailoring lists, quoted in both forms, are seen as tailoring by
// publishing.
TEST_F(WordPublishingTest, TheEditorsSavedTailoringIsSeenInBothForms) {
    for (const char* form : {"tailoring_sgml", "tailoring_to_xml"}) {
        // The input is the expected output of the editor's own tests, so a change in how the
        // editor writes the lists is noticed here as well.
        Write(std::string(kPrint) + "02200.prn",
              testkit::Sandbox::ReadHost(
                  testkit::SourcePath("editor/core/tests/cases/" + std::string(form) + "/expected/tai.sec")));
        EXPECT_TRUE(WrdQuill::HasTAI(std::string(kPrint) + "02200.prn")) << form;
    }
}

// The tailoring dialog over the print files that hold tailoring tags: their sections, the
// publishing instructions, loaded and settled without being shown when silent.
TEST_F(WordPublishingTest, TailoringTagsOfThePrintFilesGoToTheDialog) {
    Write(std::string(kPrint) + "02200.prn", "<SEC><TAI OPT=\"A\">x</TAI></SEC>");
    std::vector<std::string> seen;
    bool answer = false;
    // Stands in for the dialog. It records the section names, then the start of the instructions
    // and whether it was called silently, and returns what `answer` says.
    WrdQuill::SetTailorPrintFiles([&](const std::vector<std::string>& sections, const std::string& text, bool silent) {
        seen = sections;
        seen.push_back(text.substr(0, 24) + (silent ? " silent" : " shown"));
        return answer;
    });
    const std::vector<std::string> files = {std::string(kPrint) + "01010.prn", "02200.prn"};
    // `answer` is still false here, yet all files come back: in silent mode the result doesn't
    // hold up the run.
    EXPECT_EQ(WrdQuill::SelectTAIOPTsForConvt(files, kPrint, true), files);
    EXPECT_EQ(seen, (std::vector<std::string>{"02200", "Tailoring Options, will  silent"}));
    // When the dialog is shown, a refusal empties the whole list, including 01010.prn, which has
    // no tags.
    EXPECT_EQ(WrdQuill::SelectTAIOPTsForConvt(files, kPrint, false), std::vector<std::string>{});
    answer = true;
    EXPECT_EQ(WrdQuill::SelectTAIOPTsForConvt(files, kPrint, false), files);
    // Cleared so that the empty check below proves that the dialog wasn't called for a file
    // without tags.
    seen.clear();
    EXPECT_EQ(WrdQuill::SelectTAIOPTsForConvt({std::string(kPrint) + "01010.prn"}, kPrint, false),
              std::vector<std::string>{std::string(kPrint) + "01010.prn"});
    EXPECT_TRUE(seen.empty());
    // The handler refers to local variables of this test and is kept outside it, so it must be
    // removed before they go out of scope.
    WrdQuill::SetTailorPrintFiles({});
}

}  // namespace
