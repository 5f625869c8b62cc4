/*
 * Checks the dialog layer of ui without showing a real window. The dialog tests queue scripted
 * answers first, then call an Ask function or drive a ProgressDialog, and last compare the result
 * with the prompts the sandbox recorded; the order matters because answers are taken in the order
 * queued. Plain parameterised tests cover the text forms of filters, fonts and print set-ups,
 * which the scripted answers also use. The closing tests put a batch handler or a script-file
 * handler in place of the sandbox's responder and judge it by what it writes to stderr or to its
 * log.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "testkit/sandbox.h"

namespace {

using namespace win;
using testkit::Sandbox;
using ui::PromptKind;

// The print-preparation library's progress window: fields 102-104 in a frame.
ui::ProgressLayout PrepLayout() {
    return ui::ProgressLayout{.caption = "Processing",
                              .fields = {{102, "Action"}, {103, "File"}, {104, "Report"}},
                              .pointSize = 10,
                              .bold = true};
}

// The buffer starts zero-filled, so it is a terminated string even when the call writes nothing.
// Tests use this to see whether a file dialog moved the process's current folder.
std::string CurrentFolder() {
    char folder[MAX_PATH] = {};
    GetCurrentDirectory(MAX_PATH, folder);
    return folder;
}

// gtest builds a new fixture for each test, so files, queued answers and recorded prompts start
// afresh and the tests can index prompts from 0.
class UiDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sandbox::WriteHost(sandbox.HostOf("C:\\JOBS\\A.SEC"), "a");
        Sandbox::WriteHost(sandbox.HostOf("C:\\JOBS\\B.SEC"), "b");
        // Starting at the root lets a test tell a dialog that moved the current folder to C:\JOBS
        // from one that left it alone.
        SetCurrentDirectory("C:\\");
    }
    // Writes the answers to a file on the host, then makes the script-file handler the current
    // one, so dialogs no longer reach answers queued on sandbox.Ui(). The returned path is also
    // the stem of the log: the handler writes to the same name with ".log" added.
    std::string Script(std::string_view lines) {
        std::string script = (sandbox.Root() / "answers.txt").string();
        Sandbox::WriteHost(script, lines);
        ui::SetHandler(ui::MakeScriptFileHandler(script));
        return script;
    }
    Sandbox sandbox;
};

// --- Filters and the texts of fonts and print set-ups ---

struct FilterCase {
    // Becomes part of the gtest test name, so it must be unique within the suite and made of
    // letters, digits or underscores.
    const char* name;
    // A std::string and not a char pointer, because one form of filter carries NUL characters
    // inside the text.
    std::string filter;
    std::vector<ui::FileFilter> expected;
};

class UiDialogsFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(UiDialogsFilterTest, Entries) { EXPECT_EQ(ui::ParseFilter(GetParam().filter), GetParam().expected); }

// The NUL-separated case passes its length, since a plain char pointer would end at the first NUL
// and leave just "Sections". The 25 counts 24 characters written in the literal plus its own
// terminator. In "Odd||Text|*.txt" the pieces pair up as Odd with nothing and Text with *.txt, so
// the first pair is dropped while the second survives.
INSTANTIATE_TEST_SUITE_P(
    Forms, UiDialogsFilterTest,
    ::testing::Values(FilterCase{"Bars",
                                 "Rich Text Format (*.rtf)|*.rtf|Text (*.txt)|*.txt",
                                 {{"Rich Text Format (*.rtf)", "*.rtf"}, {"Text (*.txt)", "*.txt"}}},
                      FilterCase{"BarsWithTrailingSeparator",
                                 "Section Files (*.sec *.prn)|*.sec;*.prn|All Files (*.*)|*.*|",
                                 {{"Section Files (*.sec *.prn)", "*.sec;*.prn"}, {"All Files (*.*)", "*.*"}}},
                      FilterCase{"NulSeparated",
                                 std::string("Sections\0*.sec\0All\0*.*\0\0", 25),
                                 {{"Sections", "*.sec"}, {"All", "*.*"}}},
                      FilterCase{"EntryWithoutPatternsDropped", "Odd||Text|*.txt", {{"Text", "*.txt"}}},
                      FilterCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The text holds seven fields in fixed order: face, size, weight, italic, underline, strike-out
// and colour in hex. Parsing starts from the font passed in and overwrites just the fields that
// have text.
TEST(UiDialogsText, FontTextRoundTripsAndKeepsFieldsLeftOut) {
    ui::FontChoice font{.face = "Arial", .pointSize = 120, .weight = 700, .underline = true, .color = 0xFF};
    EXPECT_EQ(ui::FontText(font), "Arial,120,700,0,1,0,0xFF");
    EXPECT_EQ(ui::ParseFontText(ui::FontText(font), ui::FontChoice{}), font);
    ui::FontChoice larger = font;
    larger.pointSize = 140;
    // The empty first field keeps Arial, 140 replaces the size, and the five fields missing at the
    // end keep their values from font.
    EXPECT_EQ(ui::ParseFontText(",140", font), larger);
}

// Shared by the font and print set-up suites; text is fed to the parser as it stands.
struct RefusedCase {
    const char* name;
    const char* text;
};

class UiDialogsFontRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// One bad field refuses the whole text: the result is nullopt, not the passed-in font with the
// good fields applied.
TEST_P(UiDialogsFontRefusedTest, Refused) {
    EXPECT_EQ(ui::ParseFontText(GetParam().text, ui::FontChoice{}), std::nullopt);
}

// "Arial,100,400,2" fails at the italic flag, which takes 0 or 1. The last case has eight fields
// against the seven that FontText writes, so surplus text is refused and not ignored.
INSTANTIATE_TEST_SUITE_P(Texts, UiDialogsFontRefusedTest,
                         ::testing::Values(RefusedCase{"SizeNotANumber", "Arial,big"},
                                           RefusedCase{"ZeroSize", "Arial,0"},
                                           RefusedCase{"FlagNotZeroOrOne", "Arial,100,400,2"},
                                           RefusedCase{"TooManyFields", "A,1,1,0,0,0,0x0,9"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Items are written as key=value, and the three page members share one item: pageRange with 3 and
// 7 becomes pages=3-7. Orientation and paper appear as the numeric DM constants, 2 for landscape
// and 9 for A4.
TEST(UiDialogsText, PrintSetupTextRoundTripsAndKeepsItemsLeftOut) {
    ui::PrintSetup setup{.printer = "Office",
                         .copies = 2,
                         .collate = true,
                         .pageRange = true,
                         .fromPage = 3,
                         .toPage = 7,
                         .orientation = DMORIENT_LANDSCAPE,
                         .paper = DMPAPER_A4};
    EXPECT_EQ(ui::PrintSetupText(setup),
              "printer=Office,copies=2,collate=1,selection=0,pages=3-7,orientation=2,paper=9");
    EXPECT_EQ(ui::ParsePrintSetupText(ui::PrintSetupText(setup), ui::PrintSetup{}), setup);
    // The expected set-up still holds fromPage 3 and toPage 7: pages=all switches the range off
    // without clearing its bounds.
    ui::PrintSetup one = setup;
    one.copies = 1;
    one.pageRange = false;
    EXPECT_EQ(ui::ParsePrintSetupText("copies=1,pages=all", setup), one);
}

class UiDialogsPrintRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(UiDialogsPrintRefusedTest, Refused) {
    EXPECT_EQ(ui::ParsePrintSetupText(GetParam().text, ui::PrintSetup{}), std::nullopt);
}

// A range needs both ends in rising order, so pages=5-2 and a lone pages=5 are both refused. An
// unknown key is an error too, which keeps a misspelt item from being skipped silently.
INSTANTIATE_TEST_SUITE_P(Texts, UiDialogsPrintRefusedTest,
                         ::testing::Values(RefusedCase{"UnknownKey", "tray=2"},
                                           RefusedCase{"ItemWithoutValue", "collate"},
                                           RefusedCase{"NoCopies", "copies=0"},
                                           RefusedCase{"RangeBackwards", "pages=5-2"},
                                           RefusedCase{"RangeWithoutEnd", "pages=5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Open and save dialogs through the scripted responder ---

TEST_F(UiDialogsTest, OpenRefusesMissingFileWithTheWarningAndAsksAgain) {
    // Three answers are queued because the refused name leads to a warning and then a second open
    // dialog. The optional second argument is text found in the prompt's title or message; a part
    // of it is enough, as "File not found." is just the middle line of the warning.
    sandbox.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\JOBS\\NONE.SEC"}, "Specify File");
    sandbox.Ui().AnswerMessage(IDOK, "File not found.");
    sandbox.Ui().AnswerOpenFile(std::vector<std::string>{"c:\\jobs\\a.sec"}, "Specify File");
    std::optional<ui::FileChoice> choice =
        ui::AskOpenFile(ui::FileRequest{.title = "Specify File",
                                        .filter = "Section Files (*.sec)|*.sec|All Files (*.*)|*.*|",
                                        .filterIndex = 2,
                                        .flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY});
    ASSERT_TRUE(choice);
    // The drive letter comes back in capitals, but the rest keeps the case of the answer, not that
    // of the file on disk.
    EXPECT_EQ(choice->paths, std::vector<std::string>{"C:\\jobs\\a.sec"});
    EXPECT_EQ(choice->filterIndex, 2);
    // The request lacks OFN_NOCHANGEDIR, so accepting a file moves the current folder to the
    // file's folder.
    EXPECT_EQ(CurrentFolder(), "C:\\JOBS");
    const std::vector<ui::Prompt>& prompts = sandbox.Ui().Prompts();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].kind, PromptKind::OpenFile);
    EXPECT_EQ(prompts[0].text, "Section Files (*.sec)|*.sec|All Files (*.*)|*.*|");
    EXPECT_EQ(prompts[1].text, "C:\\JOBS\\NONE.SEC\nFile not found.\nCheck the file name and try again.");
    EXPECT_EQ(prompts[1].title, "Specify File");
}

// OFN_PATHMUSTEXIST alone checks the folder, with its own warning. The dialog then returns for
// another try, and cancelling that one gives nullopt and leaves the current folder where it was.
// With no title in the request the prompt is called "Open".
TEST_F(UiDialogsTest, OpenRefusesFolderThatDoesNotExist) {
    sandbox.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\NOWHERE\\X.SEC"});
    sandbox.Ui().AnswerMessage(IDOK, "Path does not exist.");
    sandbox.Ui().AnswerOpenFile(std::nullopt);
    EXPECT_EQ(ui::AskOpenFile(ui::FileRequest{.flags = OFN_PATHMUSTEXIST}), std::nullopt);
    EXPECT_EQ(sandbox.Ui().Prompts()[0].title, "Open");
    EXPECT_EQ(CurrentFolder(), "C:\\");
}

// Answering No returns to the save dialog instead of cancelling it, so the second name gets its
// own question. Only the name confirmed with Yes is returned.
TEST_F(UiDialogsTest, SaveReplacesAnExistingFileOnlyAfterYes) {
    sandbox.Ui().AnswerSaveFile("C:\\JOBS\\A.SEC");
    sandbox.Ui().AnswerMessage(IDNO, "already exists.");
    sandbox.Ui().AnswerSaveFile("C:\\JOBS\\B.SEC");
    sandbox.Ui().AnswerMessage(IDYES, "C:\\JOBS\\B.SEC already exists.\nDo you want to replace it?");
    std::optional<ui::FileChoice> choice =
        ui::AskSaveFile(ui::FileRequest{.title = "Specify a File Name",
                                        .filter = "Excel XML Spreadsheet (*.xml)|*.xml|",
                                        .initialFolder = "C:\\JOBS",
                                        .fileName = "A.SEC",
                                        .flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->paths, std::vector<std::string>{"C:\\JOBS\\B.SEC"});
    // OFN_NOCHANGEDIR keeps the current folder at the root although the chosen file lies in
    // C:\JOBS.
    EXPECT_EQ(CurrentFolder(), "C:\\");
    // The starting text joins initialFolder and fileName into one full path.
    EXPECT_EQ(sandbox.Ui().Prompts()[0].defaultText, "C:\\JOBS\\A.SEC");
    // MB_DEFBUTTON2 makes No the default button, so a hasty Enter does not replace the file.
    EXPECT_EQ(sandbox.Ui().Prompts()[1].type, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
}

// The folder exists and the file does not, so neither flag has cause for a message and the save
// dialog is the single prompt.
TEST_F(UiDialogsTest, SaveOfNewFileAsksNothingMore) {
    sandbox.Ui().AnswerSaveFile("C:\\JOBS\\NEW.XML");
    std::optional<ui::FileChoice> choice =
        ui::AskSaveFile(ui::FileRequest{.flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->paths, std::vector<std::string>{"C:\\JOBS\\NEW.XML"});
    EXPECT_EQ(sandbox.Ui().Prompts().size(), 1u);
}

TEST_F(UiDialogsTest, OpenWithMultiSelectGivesEveryFile) {
    sandbox.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\JOBS\\A.SEC", "C:\\JOBS\\B.SEC"});
    std::optional<ui::FileChoice> choice =
        ui::AskOpenFile(ui::FileRequest{.flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_EXPLORER});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->paths, (std::vector<std::string>{"C:\\JOBS\\A.SEC", "C:\\JOBS\\B.SEC"}));
}

// --- Folder, font, colour and print dialogs ---

TEST_F(UiDialogsTest, FolderIsGivenFullWithoutTrailingBackslash) {
    // The answer's lower-case drive and closing backslash are both normalised, so callers can add
    // "\\name" to the result without doubling the separator.
    sandbox.Ui().AnswerFolder("c:\\jobs\\", "Select PDF folder");
    EXPECT_EQ(ui::AskFolder(ui::FolderRequest{.title = "Select PDF folder for Job X"}), "C:\\jobs");
    sandbox.Ui().AnswerFolder(std::nullopt);
    EXPECT_EQ(ui::AskFolder(ui::FolderRequest{}), std::nullopt);
    EXPECT_EQ(sandbox.Ui().Prompts()[1].title, "Browse for Folder");
}

// CF_EFFECTS decides who owns underline, strike-out and colour. With it the answer is taken whole;
// without it those three come from the request, while face, size and weight still come from the
// answer.
TEST_F(UiDialogsTest, FontWithoutEffectsKeepsTheRequestsEffects) {
    ui::FontChoice start{.face = "Arial", .pointSize = 100, .underline = true, .color = 0xFF};
    ui::FontChoice chosen{.face = "Courier New", .pointSize = 120, .weight = 700, .strikeOut = true, .color = 0xFF00};
    sandbox.Ui().AnswerFont(chosen);
    sandbox.Ui().AnswerFont(chosen);
    EXPECT_EQ(ui::AskFont(ui::FontRequest{.font = start, .flags = CF_BOTH | CF_EFFECTS}), chosen);
    ui::FontChoice plain = chosen;
    plain.underline = true;
    plain.strikeOut = false;
    plain.color = 0xFF;
    EXPECT_EQ(ui::AskFont(ui::FontRequest{.font = start, .flags = CF_SCREENFONTS}), plain);
    EXPECT_EQ(sandbox.Ui().Prompts()[0].defaultText, "Arial,100,400,0,1,0,0xFF");
}

TEST_F(UiDialogsTest, ColorKeepsOrReplacesTheSixteenCustomColours) {
    ui::CustomColors custom{};
    // Multiplying by 0x10101 puts i in all three colour bytes, for example 0x0F0F0F in slot 15.
    // The slots all differ, so a lost or shifted one shows up in the comparison.
    for (std::size_t i = 0; i < custom.size(); ++i) custom[i] = static_cast<COLORREF>(i * 0x10101);
    ui::CustomColors edited = custom;
    edited[15] = 0x123456;
    sandbox.Ui().AnswerColor(0x00FF00);
    sandbox.Ui().AnswerColor(0x0000FF, edited);
    sandbox.Ui().AnswerColor(std::nullopt);
    ui::ColorRequest request{.color = 0xFFFFFF, .custom = custom, .flags = CC_ANYCOLOR | CC_FULLOPEN | CC_RGBINIT};
    // An answer without custom colours hands back the request's sixteen; the next one replaces
    // them with its edited set. Cancelling gives no choice at all, so the caller keeps its own
    // colours.
    EXPECT_EQ(ui::AskColor(request), (ui::ColorChoice{0x00FF00, custom}));
    EXPECT_EQ(ui::AskColor(request), (ui::ColorChoice{0x0000FF, edited}));
    EXPECT_EQ(ui::AskColor(request), std::nullopt);
    EXPECT_EQ(sandbox.Ui().Prompts()[0].text, "0xFFFFFF");
    EXPECT_EQ(sandbox.Ui().Prompts()[0].type, CC_ANYCOLOR | CC_FULLOPEN | CC_RGBINIT);
}

TEST_F(UiDialogsTest, PrintSetupStartsOnTheDefaultPrinterOfWinIni) {
    // Lists Office as a printer, so the answer below names one that is installed.
    ASSERT_TRUE(WriteProfileString("devices", "Office", "winspool,CUPS:"));
    sandbox.Ui().AnswerPrint(ui::PrintSetup{.printer = "Office", .orientation = DMORIENT_LANDSCAPE}, "Print Setup");
    std::optional<ui::PrintSetup> setup = ui::AskPrintSetup(ui::PrintRequest{.setup = {.printer = "Gone"}});
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->printer, "Office");
    EXPECT_EQ(setup->orientation, DMORIENT_LANDSCAPE);
    // The requested printer "Gone" is not installed, so the dialog opens on the default printer
    // instead; the prompt's text records that starting printer.
    EXPECT_EQ(sandbox.Ui().Prompts()[0].text, kPdfPrinterName);
}

// The answer asks for both a selection and a page range, but PD_NOSELECTION and PD_NOPAGENUMS
// withdraw those options, so the result has them cleared.
TEST_F(UiDialogsTest, PrintDialogKeepsSelectionAndPagesOffWhenNotOffered) {
    sandbox.Ui().AnswerPrint(ui::PrintSetup{.printer = kPdfPrinterName, .selection = true, .pageRange = true}, "Print");
    std::optional<ui::PrintSetup> setup =
        ui::AskPrintSetup(ui::PrintRequest{.flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION});
    ASSERT_TRUE(setup);
    EXPECT_FALSE(setup->selection);
    EXPECT_FALSE(setup->pageRange);
}

// --- The progress window, pumping and the pointer ---

TEST_F(UiDialogsTest, ScriptedProgressCancelsAtTheThirdFieldChange) {
    // Counts SetText calls from 1, so the first two changes leave CheckCancel false and the third
    // presses Cancel.
    sandbox.Ui().CancelProgressAt(3);
    ui::ProgressDialog progress(PrepLayout());
    // A null caption falls back to the layout's "Processing"; 7 is the owner window recorded with
    // the progress.
    progress.Open(7, nullptr);
    progress.SetText(102, "Processing Sections");
    EXPECT_FALSE(progress.CheckCancel());
    progress.SetText(103, "010000.SEC");
    EXPECT_FALSE(progress.CheckCancel());
    progress.SetText(104, "TOC");
    EXPECT_TRUE(progress.CheckCancel());
    // Cancel stays set once pressed; asking does not use it up, so several loops may test it in
    // turn.
    EXPECT_TRUE(progress.CheckCancel());
    EXPECT_TRUE(progress.Close());
    // Close reports whether a window was open to close, so a second call is harmless and gives
    // false.
    EXPECT_FALSE(progress.Close());
    ASSERT_EQ(sandbox.Ui().Progresses().size(), 1u);
    const auto& shown = sandbox.Ui().Progresses()[0];
    EXPECT_EQ(shown.caption, "Processing");
    EXPECT_EQ(shown.owner, 7u);
    EXPECT_EQ(shown.fields, (std::vector<std::pair<int, std::string>>{
                                {102, "Processing Sections"}, {103, "010000.SEC"}, {104, "TOC"}}));
    EXPECT_TRUE(shown.cancelPressed);
    EXPECT_TRUE(shown.closed);
}

TEST_F(UiDialogsTest, ProgressReopenedClearsCancelAndTheCancelIdSetsIt) {
    ui::ProgressDialog progress(PrepLayout());
    // Without an open window the text is ignored, even for id 2, which acts as Cancel once the
    // window is open.
    progress.SetText(2, "");
    EXPECT_FALSE(progress.CheckCancel());
    progress.Open(0, "Printing Job");
    progress.SetText(2, "");
    EXPECT_TRUE(progress.CheckCancel());
    // Opening again while a window is up closes the first one, starts a new record and clears the
    // cancel state. Without that reset the second run would stop at its first check.
    progress.Open(0, "Again");
    EXPECT_FALSE(progress.CheckCancel());
    progress.Close();
    ASSERT_EQ(sandbox.Ui().Progresses().size(), 2u);
    EXPECT_EQ(sandbox.Ui().Progresses()[0].caption, "Printing Job");
    // Id 2 is treated as a button press and not as text, so it leaves no entry among the fields.
    EXPECT_TRUE(sandbox.Ui().Progresses()[0].fields.empty());
    EXPECT_TRUE(sandbox.Ui().Progresses()[0].closed);
}

// CheckCancel pumps events even with no window open, which keeps the program responsive in loops
// that show no progress. Both calls count as pumps, yet the queued step runs once, because each
// OnPump step serves a single pump.
TEST_F(UiDialogsTest, CheckCancelWithoutWindowPumpsEvents) {
    int steps = 0;
    sandbox.Ui().OnPump([&] { ++steps; });
    ui::ProgressDialog progress(PrepLayout());
    EXPECT_FALSE(progress.CheckCancel());
    ui::PumpEvents();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(sandbox.Ui().Pumps(), 2);
}

TEST_F(UiDialogsTest, BusyCursorShowsWaitAndRestoresThePointerBefore) {
    ui::SetPointer(ui::Pointer::ArrowWait);
    {
        // The inner scope ends the BusyCursor before Default is set, so its destructor puts back
        // ArrowWait, the pointer in force when it was made, and not a fixed arrow.
        ui::BusyCursor busy;
        EXPECT_EQ(ui::CurrentPointer(), ui::Pointer::Wait);
    }
    ui::SetPointer(ui::Pointer::Default);
    EXPECT_EQ(sandbox.Ui().Pointers(), (std::vector<ui::Pointer>{ui::Pointer::ArrowWait, ui::Pointer::Wait,
                                                                 ui::Pointer::ArrowWait, ui::Pointer::Default}));
}

// The handler serves the whole process and not just the thread that set it. The join comes before
// the read of folder, so the two threads never touch it at the same time.
TEST_F(UiDialogsTest, ScriptedAnswersReachPromptsOfAWorkerThread) {
    sandbox.Ui().AnswerFolder("C:\\JOBS");
    std::optional<std::string> folder;
    std::thread worker([&] { folder = ui::AskFolder(ui::FolderRequest{}); });
    worker.join();
    EXPECT_EQ(folder, "C:\\JOBS");
}

// --- The batch handler ---

TEST_F(UiDialogsTest, BatchCancelsDialogsAndItsProgressNeverCancels) {
    // Replaces the sandbox's responder, so no answers need queuing: dialogs return as cancelled at
    // once and are reported on stderr. Capture starts before the first dialog because the whole
    // output is compared.
    ui::SetHandler(ui::MakeBatchHandler());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ui::AskOpenFile(ui::FileRequest{.title = "Specify File"}), std::nullopt);
    EXPECT_EQ(ui::AskColor(ui::ColorRequest{}), std::nullopt);
    ui::ProgressDialog progress(PrepLayout());
    progress.Open(0, nullptr);
    progress.SetText(102, "Action");
    EXPECT_FALSE(progress.CheckCancel());
    // The progress counts as open even though nothing is shown, so Close still gives true and
    // callers need no special path for batch runs.
    EXPECT_TRUE(progress.Close());
    ui::PumpEvents();
    std::string log = ::testing::internal::GetCapturedStderr();
    // The fields are kind, title, text, flags in hex and default text, followed by the outcome.
    // SetText, Close and PumpEvents add no lines.
    EXPECT_EQ(log,
              "ui: OpenFile\tSpecify File\t\t0x0\t -> cancelled\n"
              "ui: Color\tColor\t0x0\t0x101\t0x0 -> cancelled\n"
              "ui: Progress\tProcessing\t\t -> not shown\n");
}

// --- The script-file handler ---

TEST_F(UiDialogsTest, ScriptFileAnswersEachDialogByItsLine) {
    // Each dialog takes the next line, so the calls below must follow this order. In the font line
    // the empty third field keeps the default weight and the 1 sets italic; the bare cancel line
    // fits whichever dialog meets it, here the save dialog.
    std::string script = Script(
        "file:C:\\JOBS\\A.SEC\n"
        "file:C:\\JOBS\\A.SEC|C:\\JOBS\\B.SEC\n"
        "folder:C:\\JOBS\n"
        "font:Times New Roman,110,,1\n"
        "color:0x00FF00\n"
        "print:printer=quillmark pdf,copies=3\n"
        "cancel\n"
        "progress:cancel:3\n");
    EXPECT_EQ(ui::AskOpenFile(ui::FileRequest{.filter = "Sections (*.sec)|*.sec", .flags = OFN_FILEMUSTEXIST}),
              (ui::FileChoice{{"C:\\JOBS\\A.SEC"}, 1, false}));
    EXPECT_EQ(ui::AskOpenFile(ui::FileRequest{.flags = OFN_ALLOWMULTISELECT})->paths.size(), 2u);
    EXPECT_EQ(ui::AskFolder(ui::FolderRequest{.title = "Specify New Working Directory"}), "C:\\JOBS");
    EXPECT_EQ(ui::AskFont(ui::FontRequest{}),
              (ui::FontChoice{.face = "Times New Roman", .pointSize = 110, .italic = true}));
    ui::ColorRequest color{.custom = {1, 2, 3}};
    EXPECT_EQ(ui::AskColor(color), (ui::ColorChoice{0x00FF00, color.custom}));
    std::optional<ui::PrintSetup> setup = ui::AskPrintSetup(ui::PrintRequest{});
    ASSERT_TRUE(setup);
    // The script spells the printer in lower case, yet the result has the installed spelling:
    // names are matched without regard to case.
    EXPECT_EQ(setup->printer, kPdfPrinterName);
    EXPECT_EQ(setup->copies, 3);
    EXPECT_EQ(ui::AskSaveFile(ui::FileRequest{}), std::nullopt);
    ui::ProgressDialog progress(PrepLayout());
    progress.Open(0, "Processing Job X");
    progress.SetText(102, "Sections");
    progress.SetText(103, "A.SEC");
    EXPECT_FALSE(progress.CheckCancel());
    // Changes are counted per call and not per field: 102, 103 and 103 again make three, which
    // reaches progress:cancel:3.
    progress.SetText(103, "B.SEC");
    EXPECT_TRUE(progress.CheckCancel());
    progress.Close();
    // The log records what was asked, not what was answered, in tab-separated fields: kind, title,
    // text, flags and default text. The flags are the request's own, such as 0x1000 for
    // OFN_FILEMUSTEXIST. Progress adds its field changes in order and ends with Cancel at the
    // third.
    EXPECT_EQ(Sandbox::ReadHost(script + ".log"),
              "OpenFile\tOpen\tSections (*.sec)|*.sec\t0x1000\t\n"
              "OpenFile\tOpen\t\t0x200\t\n"
              "Folder\tSpecify New Working Directory\t\t0x0\t\n"
              "Font\tFont\tMS Sans Serif\t0x103\tMS Sans Serif,100,400,0,0,0,0x0\n"
              "Color\tColor\t0x0\t0x101\t0x0\n"
              "PrintSetup\tPrint Setup\tQuillmark PDF\t0x40\tprinter=Quillmark PDF,copies=1,"
              "collate=0,selection=0,pages=all,orientation=1,paper=1\n"
              "SaveFile\tSave As\t\t0x0\t\n"
              "Progress\tProcessing Job X\t\t\n"
              "Field\t102\tSections\n"
              "Field\t103\tA.SEC\n"
              "Field\t103\tB.SEC\n"
              "Cancel\n");
}

struct ScriptRefusedCase {
    const char* name;
    // May hold several lines; leading cancel lines use up the earlier dialogs so that the wanted
    // one meets the bad line.
    const char* line;
};

// Takes the parameter through WithParamInterface because TestWithParam would bring in
// testing::Test a second time beside the fixture's.
class UiDialogsScriptRefusedTest : public UiDialogsTest, public ::testing::WithParamInterface<ScriptRefusedCase> {};

// The dialog's line does not fit: the program ends with code 3.
TEST_P(UiDialogsScriptRefusedTest, EndsTheProgram) {
    std::string script = Script(GetParam().line);
    // EXPECT_EXIT runs the block in a child process, so ending the program does not end the test
    // run. The dialogs come in the order file, font, print, progress; if none refuses its line,
    // exit code 0 fails the test. The last argument is matched against the child's stderr.
    EXPECT_EXIT(
        {
            ui::AskOpenFile(ui::FileRequest{});
            ui::AskFont(ui::FontRequest{});
            ui::AskPrintSetup(ui::PrintRequest{});
            ui::ProgressDialog(PrepLayout()).Open(0, nullptr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "UNEXPECTED");
}

// In the PrinterNotInstalled case two cancels answer the file and font dialogs, so the print
// dialog gets printer=Gone. ProgressCancelAtZero is refused because changes count from 1, and
// NoLineForProgress shows that running out of lines is an error, not a cancel.
INSTANTIATE_TEST_SUITE_P(
    Lines, UiDialogsScriptRefusedTest,
    ::testing::Values(ScriptRefusedCase{"FolderLineForFile", "folder:C:\\JOBS\n"},
                      ScriptRefusedCase{"SeveralFilesWithoutMultiSelect", "file:C:\\A|C:\\B\n"},
                      ScriptRefusedCase{"EmptyFile", "file:\n"},
                      ScriptRefusedCase{"FontSizeNotANumber", "cancel\nfont:Arial,big\n"},
                      ScriptRefusedCase{"PrinterNotInstalled", "cancel\ncancel\nprint:printer=Gone\n"},
                      ScriptRefusedCase{"ProgressCancelAtZero", "cancel\ncancel\ncancel\nprogress:cancel:0\n"},
                      ScriptRefusedCase{"NoLineForProgress", "cancel\ncancel\ncancel\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
