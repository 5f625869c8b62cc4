/*
 * Checks the prompt layer: message boxes, input boxes, modal forms and popup menus are passed to
 * one installed handler, which answers and records them. The sandbox installs a scripted
 * responder, and tests of the batch or script-file handler replace it through SetHandler after the
 * sandbox exists. Answers are queued or written to the script before the prompts are raised, since
 * they are used in order. The tests then compare the returned answer with the logged or recorded
 * prompt, including prompts that have no fitting answer.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/last_error.h"
#include "platform/ui.h"
#include "platform/ui_menu.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace win;
using testkit::Sandbox;
using ui::Prompt;
using ui::PromptKind;

// A form that counts how often its own modal loop ran.
class FakeForm : public ui::ModalForm {
public:
    // The name is what a scripted form answer is matched against, so a test can pass another one
    // to provoke a mismatch.
    explicit FakeForm(std::string name = "frmOkAll") : name_(std::move(name)) {}
    std::string FormName() const override { return name_; }
    std::string FormTitle() const override { return "Submittal Format Conflict"; }
    // The handlers tested here answer for a form without running it. 99 is an answer no test
    // expects, so a loop that ran by mistake would show in the result as well as in the count.
    int RunModal() override {
        ++runs;
        return 99;
    }
    int runs = 0;
    // Set by a scripted form answer, in the place of a user who changes the form before closing
    // it.
    int choice = 0;

private:
    std::string name_;
};

// GoogleTest builds a new fixture for each test, so queued answers and recorded prompts do not
// carry over from one test to the next.
class UiTest : public ::testing::Test {
protected:
    Sandbox sandbox;
};

// --- Button sets, defaults and Escape answers by type ---

struct UiTypeCase {
    const char* name;
    UINT type;
    // In the order shown on the box, which is also the order the default-button flags count in;
    // empty for an unknown set.
    std::vector<int> buttons;
    int defaultAnswer;
    // 0 where Escape has no answer, as with Yes/No, which has no Cancel button. A box with OK
    // alone answers OK.
    int escapeAnswer;
};

class MessageTypeTest : public ::testing::TestWithParam<UiTypeCase> {};

// The buttons are copied into a vector because std::span has no equality operator.
TEST_P(MessageTypeTest, ButtonsDefaultAndEscape) {
    const UiTypeCase& c = GetParam();
    std::span<const int> buttons = ui::MessageButtons(c.type);
    EXPECT_EQ(std::vector<int>(buttons.begin(), buttons.end()), c.buttons);
    EXPECT_EQ(ui::DefaultAnswer(c.type), c.defaultAnswer);
    EXPECT_EQ(ui::EscapeAnswer(c.type), c.escapeAnswer);
}

// The default flag picks a button by position: MB_DEFBUTTON2 on OK/Cancel gives IDCANCEL. A
// position past the last button falls back to the first, so Yes/No with MB_DEFBUTTON3 gives IDYES.
// Icon and modality bits must not disturb the lookup, and button set 0x7 yields no buttons and 0
// for both answers.
INSTANTIATE_TEST_SUITE_P(
    Types, MessageTypeTest,
    ::testing::Values(
        UiTypeCase{"Ok", MB_OK, {IDOK}, IDOK, IDOK},
        UiTypeCase{"OkCancel", MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        UiTypeCase{"OkCancelDefault2", MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, IDCANCEL},
        UiTypeCase{"AbortRetryIgnore", MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, 0},
        UiTypeCase{
            "AbortRetryIgnoreDefault3", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, 0},
        UiTypeCase{"YesNoCancelDefault3", MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
        UiTypeCase{"YesNo", MB_YESNO, {IDYES, IDNO}, IDYES, 0},
        UiTypeCase{"YesNoDefault2", MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, 0},
        UiTypeCase{"YesNoDefault3IsFirst", MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, 0},
        UiTypeCase{
            "RetryCancelExclamation", MB_RETRYCANCEL | MB_ICONEXCLAMATION, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
        UiTypeCase{"OkQuestionSystemModal", MB_OK | MB_ICONQUESTION | MB_SYSTEMMODAL, {IDOK}, IDOK, IDOK},
        UiTypeCase{"UnknownButtonSet", 0x7, {}, 0, 0}),
    testkit::RowName());

// Ids 1 to 7 are the buttons; the loop starts at 0 and ends at 8 to cover the first value outside
// the range on either side, which must give an empty name.
TEST(ButtonName, NamesTheSevenButtons) {
    std::vector<std::string_view> names;
    for (int id = 0; id <= 8; ++id) names.push_back(ui::ButtonName(id));
    EXPECT_EQ(names, (std::vector<std::string_view>{"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No", ""}));
}

// --- Log lines ---

struct LogCase {
    const char* name;
    Prompt prompt;
    const char* line;
};

class LogLineTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogLineTest, OneLine) { EXPECT_EQ(ui::LogLine(GetParam().prompt), GetParam().line); }

// Fields are separated by tabs, so tabs and line breaks inside a text are written as escapes to
// keep one prompt on one line. The last field depends on the kind: the type in hex for a message
// box (MB_OK 0 plus MB_ICONEXCLAMATION 0x30 gives 0x30), the default text for an input box, the
// form name for a form. A form has no text, hence its two tabs in a row.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LogLineTest,
    ::testing::Values(
        LogCase{"MessageBoxWithBreaks",
                Prompt{.kind = PromptKind::MessageBox,
                       .title = "Quillmark",
                       .text = "Error occurred\r\n\r\nError: 53\t- x",
                       .type = MB_OK | MB_ICONEXCLAMATION},
                "MessageBox\tQuillmark\tError occurred\\r\\n\\r\\nError: 53\\t- x\t0x30"},
        LogCase{
            "InputBox",
            Prompt{.kind = PromptKind::InputBox, .title = "New job", .text = "Job name:", .defaultText = "HOSPITAL"},
            "InputBox\tNew job\tJob name:\tHOSPITAL"},
        LogCase{"Form", Prompt{.kind = PromptKind::Form, .title = "Print", .formName = "frmPrint"},
                "Form\tPrint\t\tfrmPrint"}),
    testkit::RowName());

// --- win::MessageBox ---

TEST_F(UiTest, MessageBoxWithNullCaptionIsTitledError) {
    // The second argument is a piece of text the box must contain for this answer to be used.
    sandbox.Ui().AnswerMessage(IDOK, "Disk full");
    EXPECT_EQ(win::MessageBox(0x104, "Disk full", nullptr, MB_OK | MB_ICONHAND), IDOK);
    // An assertion that ends the test, since the next line would index an empty list if no prompt
    // had been recorded.
    ASSERT_EQ(sandbox.Ui().Prompts().size(), 1u);
    const Prompt& p = sandbox.Ui().Prompts()[0];
    EXPECT_EQ(p.title, "Error");
    EXPECT_EQ(p.text, "Disk full");
    EXPECT_EQ(p.type, MB_OK | MB_ICONHAND);
    EXPECT_EQ(p.owner, 0x104u);
}

// The last error is cleared first so that the code read afterwards can only come from this call.
// No answer is queued, because the style is refused before a handler sees the box.
TEST_F(UiTest, MessageBoxOfUnknownButtonSetFailsWithoutAsking) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(win::MessageBox(0, "Text", "Title", 0x7), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MSGBOX_STYLE);
    EXPECT_EQ(sandbox.Ui().Prompts().size(), 0u);
}

TEST_F(UiTest, MessageBeepReachesTheHandler) {
    EXPECT_EQ(win::MessageBeep(MB_ICONEXCLAMATION), TRUE);
    EXPECT_EQ(sandbox.Ui().Beeps(), 1);
}

// --- The batch handler ---

TEST_F(UiTest, BuiltInBatchHandlerAnswersDefaultsAndLogs) {
    // SetHandler returns the handler it replaces, here the sandbox's own responder; passing null
    // brings back the built-in batch handler.
    std::shared_ptr<ui::Handler> previous = ui::SetHandler(nullptr);
    EXPECT_EQ(previous.get(), &sandbox.Ui());
    FakeForm form;
    ::testing::internal::CaptureStderr();
    // Type 0x104 is MB_YESNO (4) plus MB_DEFBUTTON2 (0x100), so the batch answer is the second
    // button, No. The input box likewise returns its default text, and the form gives 0 without
    // being run.
    EXPECT_EQ(ui::ShowMessage("Overwrite?", "Quillmark", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(ui::InputBox("Job name:", "New job", "HOSPITAL"), "HOSPITAL");
    EXPECT_EQ(ui::ShowModal(form), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ui: MessageBox\tQuillmark\tOverwrite?\t0x104 -> No\n"
              "ui: InputBox\tNew job\tJob name:\tHOSPITAL -> HOSPITAL\n"
              "ui: Form\tSubmittal Format Conflict\t\tfrmOkAll -> not shown\n");
    EXPECT_EQ(form.runs, 0);
}

// Program text is Windows-1252 but the log is UTF-8: \xE9 becomes C3 A9, and \x80, the euro sign,
// becomes E2 82 AC.
TEST_F(UiTest, BatchHandlerLogsTextAsUtf8) {
    ui::SetHandler(ui::MakeBatchHandler());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ui::ShowMessage("Caf\xE9 \x80", "Quillmark", MB_OK), IDOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ui: MessageBox\tQuillmark\tCaf\xC3\xA9 \xE2\x82\xAC\t0x0 -> OK\n");
}

// --- The script-file handler ---

TEST_F(UiTest, ScriptFileAnswersInOrderAndLogsEachPrompt) {
    const std::string script = (sandbox.Root() / "answers.txt").string();
    // Button names match in any case, numbers are button ids or form results, and the carriage
    // return after "No" is dropped. The blank line is skipped: if it counted as an answer,
    // "cancel" would go to the "Save?" box instead of the "Folder:" input, and IDYES would not
    // come from 6.
    Sandbox::WriteHost(script, "No\r\ntext:JOB 1\n\ncancel\n6\n2\nretry\n");
    ui::SetHandler(ui::MakeScriptFileHandler(script));
    FakeForm form;
    EXPECT_EQ(ui::ShowMessage("Delete?", "Quillmark", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(ui::InputBox("Job name:", "New job", "x"), "JOB 1");
    EXPECT_EQ(ui::InputBox("Folder:", "New job", "y"), "");
    EXPECT_EQ(ui::ShowMessage("Save?\r\nNow", "Quillmark", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(ui::ShowModal(form), 2);
    EXPECT_EQ(win::MessageBox(0, "Retry?", nullptr, MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(form.runs, 0);
    // The log lies beside the script, under its name plus ".log", and holds the prompts but not
    // the answers given.
    EXPECT_EQ(Sandbox::ReadHost(script + ".log"),
              "MessageBox\tQuillmark\tDelete?\t0x24\n"
              "InputBox\tNew job\tJob name:\tx\n"
              "InputBox\tNew job\tFolder:\ty\n"
              "MessageBox\tQuillmark\tSave?\\r\\nNow\t0x3\n"
              "Form\tSubmittal Format Conflict\t\tfrmOkAll\n"
              "MessageBox\tError\tRetry?\t0x5\n");
}

// "Help" presses a box's Help button: the caller's help runs, the box stays and the next
// line answers it; a box without the button takes no "Help".
TEST_F(UiTest, ScriptFileHelpRunsTheHelpAndTheBoxStays) {
    const std::string script = (sandbox.Root() / "answers.txt").string();
    // The first box uses three lines, Help, Help and No, and is logged anew for each, so its line
    // appears three times. Type 0x4024 is MB_HELP (0x4000) plus the question icon (0x20) plus
    // MB_YESNO (4). The last "Help" is left for the box without that button.
    Sandbox::WriteHost(script, "Help\nHelp\nNo\nHelp\n");
    ui::SetHandler(ui::MakeScriptFileHandler(script));
    int helped = 0;
    EXPECT_EQ(ui::ShowMessage("Continue?", "Conflicting Submittal Formats", MB_YESNO | MB_ICONQUESTION | MB_HELP,
                              [&helped] { ++helped; }),
              IDNO);
    EXPECT_EQ(helped, 2);
    EXPECT_EQ(Sandbox::ReadHost(script + ".log"),
              "MessageBox\tConflicting Submittal Formats\tContinue?\t0x4024\n"
              "MessageBox\tConflicting Submittal Formats\tContinue?\t0x4024\n"
              "MessageBox\tConflicting Submittal Formats\tContinue?\t0x4024\n");
    // The exit happens in a child process, so the test itself goes on.
    EXPECT_EXIT(ui::ShowMessage("Delete?", "Quillmark", MB_YESNO), ::testing::ExitedWithCode(3), "UNEXPECTED");
}

// The logged menu shows a separator as "-" and indents submenu items by a tab. An item inside a
// submenu can be chosen by its id, as 34960 is here, while "menu:cancel" returns 0, the same as a
// batch run.
TEST_F(UiTest, PopupMenusAreAnsweredByTheScriptAndZeroInBatchRuns) {
    const std::vector<ui::MenuItem> menu{
        {"&Find...\tCtrl+F", 57636}, {.separator = true}, {"&Attributes", 0, false, false, {{"&Bold", 34960, true}}}};
    ui::SetHandler(ui::MakeBatchHandler());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ui::TrackPopupMenu(menu, {5, 5}), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ui: PopupMenu\n&Find...\tCtrl+F\n-\n&Attributes\n\t&Bold\n-> 0\n");
    const std::string script = (sandbox.Root() / "answers.txt").string();
    Sandbox::WriteHost(script, "menu:34960\nmenu:cancel\n");
    ui::SetHandler(ui::MakeScriptFileHandler(script));
    EXPECT_EQ(ui::TrackPopupMenu(menu, {5, 5}), 34960);
    EXPECT_EQ(ui::TrackPopupMenu(menu, {5, 5}), 0);
    EXPECT_EQ(Sandbox::ReadHost(script + ".log"),
              "PopupMenu\n&Find...\tCtrl+F\n-\n&Attributes\n\t&Bold\n"
              "PopupMenu\n&Find...\tCtrl+F\n-\n&Attributes\n\t&Bold\n");
}

TEST_F(UiTest, ScriptFromEnvironmentIsInstalledOnlyWhenSet) {
    EXPECT_FALSE(ui::InstallScriptFromEnvironment());
    const std::string script = (sandbox.Root() / "answers.txt").string();
    Sandbox::WriteHost(script, "Cancel\n");
    ::setenv("QM_UI_SCRIPT", script.c_str(), 1);
    EXPECT_TRUE(ui::InstallScriptFromEnvironment());
    EXPECT_EQ(ui::ShowMessage("Go on?", "Quillmark", MB_OKCANCEL), IDCANCEL);
    // The box went to the script's handler, so the sandbox's responder, replaced by then, has
    // recorded nothing.
    EXPECT_EQ(sandbox.Ui().Prompts().size(), 0u);
}

struct UnexpectedCase {
    const char* name;
    const char* script;
};

class ScriptUnexpectedTest : public ::testing::TestWithParam<UnexpectedCase> {
protected:
    Sandbox sandbox;
};

// The first box is answered; the second has no fitting answer and ends the program.
TEST_P(ScriptUnexpectedTest, LogsAndExitsWithCode3) {
    const std::string script = (sandbox.Root() / "answers.txt").string();
    Sandbox::WriteHost(script, GetParam().script);
    // The closing exit with 0 is reached only if the second box is wrongly accepted, which makes
    // that case differ from the expected code 3. The log is read after the child has ended.
    EXPECT_EXIT(
        {
            ui::SetHandler(ui::MakeScriptFileHandler(script));
            ui::ShowMessage("First", "Quillmark", MB_OK);
            ui::ShowMessage("Second", "Quillmark", MB_OKCANCEL);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "UNEXPECTED");
    EXPECT_EQ(Sandbox::ReadHost(script + ".log"),
              "MessageBox\tQuillmark\tFirst\t0x0\n"
              "UNEXPECTED\tMessageBox\tQuillmark\tSecond\t0x1\n");
}

// Every script begins with OK for the first box, so the failure falls on the second, an OK/Cancel
// box. There "Yes" and its number 6 are real buttons, but not of that box, and "text:" fits only
// an input box.
INSTANTIATE_TEST_SUITE_P(Answers, ScriptUnexpectedTest,
                         ::testing::Values(UnexpectedCase{"NoAnswerLeft", "OK\n"},
                                           UnexpectedCase{"ButtonNotOnBox", "OK\nYes\n"},
                                           UnexpectedCase{"UnknownButtonNumber", "OK\n6\n"},
                                           UnexpectedCase{"InputAnswerForBox", "OK\ntext:x\n"}),
                         testkit::RowName());

// --- The scripted responder of the test kit ---

TEST_F(UiTest, ScriptedUiAnswersInOrderAndRecordsPrompts) {
    testkit::ScriptedUi& scripted = sandbox.Ui();
    scripted.AnswerMessage(IDNO, "overwrite");
    scripted.AnswerInput("HOSPITAL", "Job");
    // The callback runs in place of the form's own loop and its return value becomes the result of
    // ShowModal. The cast holds because the only form shown in this test is a FakeForm.
    scripted.AnswerForm("frmOkAll", [](ui::ModalForm& f) {
        static_cast<FakeForm&>(f).choice = 2;
        return 1;
    });
    FakeForm form;
    EXPECT_EQ(ui::ShowMessage("Do you want to overwrite x.sec?", "Quillmark", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(ui::InputBox("Job name:", "New job", ""), "HOSPITAL");
    EXPECT_EQ(ui::ShowModal(form), 1);
    EXPECT_EQ(form.choice, 2);
    EXPECT_EQ(form.runs, 0);
    EXPECT_TRUE(scripted.Done());
    std::vector<std::string> lines;
    for (const Prompt& p : scripted.Prompts()) lines.push_back(ui::LogLine(p));
    EXPECT_EQ(lines, (std::vector<std::string>{"MessageBox\tQuillmark\tDo you want to overwrite x.sec?\t0x24",
                                               "InputBox\tNew job\tJob name:\t",
                                               "Form\tSubmittal Format Conflict\t\tfrmOkAll"}));
}

// No value stands for a cancelled input box, which returns an empty text and not the default "x".
TEST_F(UiTest, ScriptedUiAnswersCancelledInput) {
    sandbox.Ui().AnswerInput(std::nullopt);
    EXPECT_EQ(ui::InputBox("Job name:", "New job", "x"), "");
}

TEST_F(UiTest, ScriptedUiFailsOnUnexpectedPromptAndGivesTheDefault) {
    int answer = 0;
    // The macro catches the failure the responder reports, so the test passes only if that failure
    // occurs with this text. The answer is assigned inside it to be checked afterwards.
    EXPECT_NONFATAL_FAILURE(answer = ui::ShowMessage("Stray", "Quillmark", MB_YESNO | MB_DEFBUTTON2),
                            "unexpected message box: MessageBox\tQuillmark\tStray\t0x104");
    EXPECT_EQ(answer, IDNO);
}

TEST_F(UiTest, ScriptedUiFailsOnAnswerThatIsNoButtonOfTheBox) {
    // IDYES is 6, which an OK/Cancel box does not have; the box then gets its default, here
    // Cancel.
    sandbox.Ui().AnswerMessage(IDYES);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = ui::ShowMessage("Save?", "Q", MB_OKCANCEL | MB_DEFBUTTON2),
                            "scripted answer 6 is not a button of");
    EXPECT_EQ(answer, IDCANCEL);
}

TEST_F(UiTest, ScriptedUiReportsAnswersNeverUsed) {
    EXPECT_NONFATAL_FAILURE(
        {
            testkit::ScriptedUi scripted;
            scripted.AnswerMessage(IDOK, "never shown");
        },
        "scripted answer never used: message box \"never shown\"");
}

TEST_F(UiTest, ScriptedUiFailsOnFormOfAnotherName) {
    sandbox.Ui().AnswerForm("frmOkAll", [](ui::ModalForm&) { return 1; });
    FakeForm other("frmPrint");
    int result = -1;
    EXPECT_NONFATAL_FAILURE(result = ui::ShowModal(other), "expected form with \"frmOkAll\"");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(other.runs, 0);
    // The mismatch did not use up the queued answer, so the form it names still receives its 1.
    FakeForm expected;
    EXPECT_EQ(ui::ShowModal(expected), 1);
}

// A stray prompt fails the test but leaves the queued answer for the prompt it was meant
// for.
struct StrayCase {
    const char* name;
    // A callable, so that the prompt is raised inside the failure-catching macro and not when the
    // table is built.
    std::function<int()> stray;
    int strayAnswer;
    const char* failure;
};

class ScriptedStrayTest : public ::testing::TestWithParam<StrayCase> {
protected:
    Sandbox sandbox;
};

TEST_P(ScriptedStrayTest, FailsAndKeepsTheQueuedAnswer) {
    const StrayCase& c = GetParam();
    sandbox.Ui().AnswerMessage(IDYES, "overwrite");
    int answer = -1;
    EXPECT_NONFATAL_FAILURE(answer = c.stray(), c.failure);
    EXPECT_EQ(answer, c.strayAnswer);
    // Still answered with the IDYES queued at the start, which shows the stray prompt did not take
    // it.
    EXPECT_EQ(ui::ShowMessage("Do you want to overwrite it?", "Q", MB_YESNO), IDYES);
}

// The stray input box is measured by the length of its answer: 0 means it came back empty, not
// with its default "x", which would give 1.
INSTANTIATE_TEST_SUITE_P(
    Prompts, ScriptedStrayTest,
    ::testing::Values(StrayCase{"MessageWithOtherText",
                                [] { return ui::ShowMessage("Delete it?", "Q", MB_YESNO | MB_DEFBUTTON2); }, IDNO,
                                "expected message box with \"overwrite\", got: MessageBox\tQ\tDelete it?"},
                      StrayCase{"InputBoxInstead",
                                [] { return static_cast<int>(ui::InputBox("Name:", "Q", "x").size()); }, 0,
                                "expected message box, got input box: InputBox\tQ\tName:\tx"},
                      StrayCase{"FormInstead",
                                [] {
                                    FakeForm form;
                                    // The sum is 0 only if the form was refused and its loop never
                                    // ran; a run would add at least 1.
                                    return ui::ShowModal(form) + form.runs;
                                },
                                0, "expected message box, got form: Form\tSubmittal Format Conflict"}),
    testkit::RowName());

}  // namespace
