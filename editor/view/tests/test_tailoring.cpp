// Tailoring options: the known-names file, the add dialog's checks, and adding, removing
// and showing options in the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/view/tailoring.h"
#include "editor/view/tests/view_fixture.h"
#include "platform/fault.h"
#include "platform/paths.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// The dialogs find tailor.tag through the current folder, so the fixture makes this folder current
// and the tests look for the file in it.
constexpr const char* kFolder = "C:\\Jobs";

// The current folder is the job's, where the known names live.
class TailoringTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The folder is set after the base class has prepared the sandbox, and the test stops if
        // that fails, since the file would be looked for elsewhere.
        ASSERT_TRUE(folder.emplace(kFolder).Set());
    }
    void TearDown() override {
        // The former folder comes back before the base class ends the sandbox. Clearing the faults
        // keeps one armed by a test from reaching the next test.
        folder.reset();
        win::fault::Clear();
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    // Gives the place on the host of the file the program sees under the job folder, so that tests
    // can write and read it directly.
    std::filesystem::path TailorHost() { return box.HostOf(std::string(kFolder) + "\\tailor.tag"); }
    std::string TailorFile() { return testkit::Sandbox::ReadHost(TailorHost()); }
    // The next add or remove dialog gets the text typed into field 73 and OK.
    void AnswerTyped(const std::string& typed) {
        // The typed text is captured by value because the function runs later, when the dialog
        // opens. It returns what OnOK gives, so the dialog's own checks decide the result.
        box.Ui().AnswerForm("CAddTailor", [typed](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<CAddTailor&>(form);
            dialog.OnEditOptions(typed);
            return dialog.OnOK();
        });
    }
    // Keeps the document's order, which lets a test see whether names were added in the order
    // typed.
    std::vector<std::string> OptionNames() {
        std::vector<std::string> names;
        for (const editor::TailoringOptionEntry& o : doc->TailoringOptions()) names.push_back(o.name);
        return names;
    }
    void SelectWord(const std::string& word) { view->SetSelection(At(word), At(word) + static_cast<int>(word.size())); }
    // Held as an optional so that SetUp and TearDown choose when the folder changes and when it is
    // restored, and not the fixture's construction.
    std::optional<editor_view_test::CurrentFolder> folder;
};

// A before of "-" leaves the file missing, while an empty text writes an empty file. The two are
// different starting points for the rewrite.
struct RewriteCase {
    const char* name;
    std::string before;  // tailor.tag, or "-" for none
    std::string typed;
    std::string after;
};

class TailorFileRewriteTest : public TailoringTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(TailorFileRewriteTest, KeepsTheKnownNamesSortedOnceAndWithoutRefusedNames) {
    const RewriteCase& c = GetParam();
    // The file must be in place before the command runs, as the command merges the names it finds
    // there with those typed.
    if (c.before != "-") testkit::Sandbox::WriteHost(TailorHost(), c.before);
    Show("<SEC><PRT>Part one</PRT></SEC>");
    SelectWord("Part");
    AnswerTyped(c.typed);
    view->OnAddTailoringOptions();
    EXPECT_EQ(c.after, TailorFile());
}

// Typed names are put in upper case, sorted in among the known ones and written once. The rewrite
// also tidies old content: lines with refused characters, the empty line and the name of 61
// letters go, an unsorted file is sorted, and Windows line ends become plain ones.
const RewriteCase kRewriteCases[] = {
    {"TwoNamesInOrder", "-", "alpha,beta", "ALPHA\nBETA\n"},
    // Typed names out of order are sorted first: both reach the file.
    {"TwoNamesOutOfOrder", "", "beta, alpha", "ALPHA\nBETA\n"},
    {"TypedTwice", "", "beta,beta", "BETA\n"},
    {"BetweenKnownNames", "ALPHA\nGAMMA\n", "beta", "ALPHA\nBETA\nGAMMA\n"},
    {"AlreadyKnown", "ALPHA\nBETA\n", "alpha", "ALPHA\nBETA\n"},
    {"UnsortedFileIsSorted", "GAMMA\nALPHA\n", "beta", "ALPHA\nBETA\nGAMMA\n"},
    {"RefusedLinesDropped", "A=B\n<X>\nQU\"OTE\nKEEP\n\n" + std::string(61, 'L') + "\n", "new", "KEEP\nNEW\n"},
    {"WindowsLineEnds", "ALPHA\r\nGAMMA\r\n", "beta", "ALPHA\nBETA\nGAMMA\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TailorFileRewriteTest, ::testing::ValuesIn(kRewriteCases), testkit::RowName());

TEST_F(TailoringTest, AFailedRenameLeavesTheKnownNamesWhole) {
    testkit::Sandbox::WriteHost(TailorHost(), "ALPHA\n");
    // Makes the final rename fail. The call has to report it, and the old file must still hold
    // ALPHA, so new content may not be written over it in place.
    win::fault::Arm("atomic.rename");
    EXPECT_FALSE(RewriteTailorFile(TailorFilePath(), {"BETA"}));
    EXPECT_EQ("ALPHA\n", TailorFile());
}

TEST_F(TailoringTest, TheListOffersKnownNamesTheElementDoesNotHoldAndSkipsRefusedLines) {
    // ALPHA is known but already on the element, and BAD=NAME holds a refused character, so two
    // names remain. They keep the file's spelling: beta is not put in upper case in the list.
    testkit::Sandbox::WriteHost(TailorHost(), "ALPHA\nBAD=NAME\nbeta\nGAMMA\n");
    Show("<SEC><PRT><TAI OPT=\"ALPHA,DELTA\">Part one</TAI></PRT></SEC>");
    std::string out;
    // Place takes the tag as the view shows it, without the quotes that the written form has.
    editor::StackEntry* element = editor::DecodeMarker(doc->Text() + Place("<TAI OPT=ALPHA,DELTA>"));
    ASSERT_NE(nullptr, element);
    CAddTailor dialog(*doc, out, 0, 0, element, CAddTailor::kAdd, nullptr);
    dialog.OnInitDialog();
    EXPECT_EQ("Add Tailoring Options", dialog.Caption());
    EXPECT_EQ("ALPHA,DELTA", dialog.CurrentOptions());
    EXPECT_EQ((std::vector<std::string>{"beta", "GAMMA"}), dialog.Items());
    // The chosen rows are joined with a comma into the text that OK later checks.
    dialog.OnSelectOptions({0, 1});
    EXPECT_EQ("beta,GAMMA", dialog.OptionText());
    // The result is the index of the row that the typed text begins to spell, whatever the case:
    // "ga" finds GAMMA at 1. A text that matches no row gives -1.
    EXPECT_EQ(-1, dialog.OnEditOptions("beta,GAMMA"));
    EXPECT_EQ(1, dialog.OnEditOptions("ga"));
}

// One press of OK with the dialog used directly and no element, so that the check of the names is
// seen apart from any change to the document.
struct OkCase {
    const char* name;
    int mode;
    std::string typed;
    int result;
    std::string names;    // what the caller gets
    std::string message;  // the box shown, if any
};

class TailorOkTest : public TailoringTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(TailorOkTest, NormalisesOrRefusesTheNames) {
    const OkCase& c = GetParam();
    Show("<SEC><PRT>Part</PRT></SEC>");
    // A message is queued just where the case names one, and the fixture's check of the queue then
    // makes sure that it was shown.
    if (!c.message.empty()) box.Ui().AnswerMessage(win::IDOK, c.message);
    // A recognisable start value shows that the caller's text is written on OK alone and left as
    // it was on cancel or refusal.
    std::string out = "untouched";
    CAddTailor dialog(*doc, out, 0, 0, nullptr, c.mode, nullptr);
    dialog.OnInitDialog();
    dialog.OnEditOptions(c.typed);
    EXPECT_EQ(c.result, dialog.OnOK());
    EXPECT_EQ(c.names, out);
}

// One letter more than the limit of 60. It must stand before the table, because objects in one
// source file are initialised in the order they are defined and the table copies it.
const std::string k61(61, 'X');
// " one , ,two " loses its blanks and its empty middle name and becomes ONE,TWO. When no name is
// left the dialog cancels. One bad name refuses the whole entry, so the valid "ok" before the long
// name is not passed on either. The wording for a long name depends on the mode, added or found.
const OkCase kOkCases[] = {
    {"TrimsAndUpperCases", CAddTailor::kAdd, " one , ,two ", win::IDOK, "ONE,TWO", ""},
    {"EmptyCancels", CAddTailor::kAdd, "", win::IDCANCEL, "untouched", ""},
    {"OnlyCommasCancel", CAddTailor::kAdd, " , ,", win::IDCANCEL, "untouched", ""},
    {"EqualsSignRefused", CAddTailor::kAdd, "a=b", CAddTailor::kStayOpen, "untouched",
     "Tailoring Options cannot contain the characters <, =, \", or >"},
    {"QuoteRefused", CAddTailor::kRemove, "a\"b", CAddTailor::kStayOpen, "untouched",
     "Tailoring Options cannot contain the characters"},
    {"SixtyOneAddedRefused", CAddTailor::kAdd, "ok," + k61, CAddTailor::kStayOpen, "untouched",
     "Specified option " + k61 + " not added. Length of this option (61) exceeds maximum allowed length of 60."},
    {"SixtyOneRemovedRefused", CAddTailor::kRemove, k61, CAddTailor::kStayOpen, "untouched",
     "Specified option " + k61 + " not found. Length"},
    {"SixtyAccepted", CAddTailor::kRemove, std::string(60, 'x'), win::IDOK, std::string(60, 'X'), ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, TailorOkTest, ::testing::ValuesIn(kOkCases), testkit::RowName());

TEST_F(TailoringTest, WrapsTheSelectionInQuotedOptionsAndListsThemShown) {
    Show("<SEC><PRT>Part one</PRT></SEC>");
    SelectWord("one");
    // The command is available here because text is selected. The caret inside an existing element
    // makes it available too, as the next test shows.
    ASSERT_TRUE(view->OnUpdateAddTailoringOptions());
    AnswerTyped("base bid,alt");
    view->OnAddTailoringOptions();
    // A name may contain a blank, as the comma is what separates names.
    EXPECT_NE(std::string::npos, Written().find("<PRT>Part <TAI OPT=\"BASE BID,ALT\">one</TAI></PRT>")) << Written();
    // The document lists the names in the order typed, while the known-names file is sorted. New
    // names start out selected, which means shown.
    EXPECT_EQ((std::vector<std::string>{"BASE BID", "ALT"}), OptionNames());
    EXPECT_EQ(1, doc->TailoringOptions()[0].selected);
    EXPECT_FALSE(view->SelectionShown());
    EXPECT_TRUE(view->OnUpdateTailoringOptions());
    // One undo removes both tags of the wrap.
    view->OnEditUndo();
    EXPECT_EQ(std::string::npos, Written().find("<TAI"));
}

TEST_F(TailoringTest, AddsNamesToTheElementAtTheCaret) {
    Show("<SEC><PRT><TAI OPT=\"ALT\">Part one</TAI></PRT></SEC>");
    view->SetCaretOffset(At("one"));
    ASSERT_TRUE(view->OnUpdateAddTailoringOptions());
    // ALT is already on the element and is not repeated, so BASE alone is appended after it.
    AnswerTyped("alt,base");
    view->OnAddTailoringOptions();
    EXPECT_NE(std::string::npos, Written().find("<TAI OPT=\"ALT,BASE\">Part one</TAI>")) << Written();
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(TailoringTest, AtTheLimitNothingChanges) {
    Show("<SEC><PRT>Part one</PRT></SEC>");
    // Fills the document's list to the limit of 150 by hand. No form answer is queued, since the
    // command must stop with its message before the dialog opens.
    for (int i = 0; i < 150; ++i) doc->TailoringOptions().push_back({"O" + std::to_string(i), 1});
    SelectWord("one");
    box.Ui().AnswerMessage(win::IDOK,
                           "Maximum number of tailoring tags reached. \nPlease contact QUILLMARK customer support.");
    const std::string before = Written();
    view->OnAddTailoringOptions();
    EXPECT_EQ(before, Written());
}

TEST_F(TailoringTest, TheHundredFiftyFirstNameUndoesTheWrap) {
    Show("<SEC><PRT>Part one</PRT></SEC>");
    // One place is left, so new1 would fit as number 150 and new2 would be number 151. The command
    // has to take back the wrap and new1 as well, and not keep half of the change.
    for (int i = 0; i < 149; ++i) doc->TailoringOptions().push_back({"O" + std::to_string(i), 1});
    SelectWord("one");
    AnswerTyped("new1,new2");
    box.Ui().AnswerMessage(win::IDOK, "Maximum number of tailoring tags reached. Tailoring options not changed.");
    const std::string before = Written();
    view->OnAddTailoringOptions();
    EXPECT_EQ(before, Written());
}

TEST_F(TailoringTest, RemovingTheOnlyNameAsksBeforeTheTagsGo) {
    Show("<SEC><PRT><TAI OPT=\"ALT\">Part one</TAI></PRT></SEC>");
    view->SetCaretOffset(At("one"));
    ASSERT_TRUE(view->OnUpdateRemoveTailoringOptions());
    AnswerTyped("alt");
    // ALT is the last name, and an element without names would have no use, so the command asks
    // first. Yes removes the tags and keeps the text between them.
    box.Ui().AnswerMessage(win::IDYES, "Removing this tailoring option would remove the entire tag.");
    view->OnRemoveTailoringOptions();
    EXPECT_NE(std::string::npos, Written().find("<PRT>Part one</PRT>")) << Written();
}

TEST_F(TailoringTest, NoToTheLastNameRestoresTheNamesRemovedBefore) {
    Show("<SEC><PRT><TAI OPT=\"ALT,BASE\">Part one</TAI></PRT></SEC>");
    view->SetCaretOffset(At("one"));
    // The names are handled in turn: ALT goes, MISSING gives its message without ending the run,
    // and BASE is then the last name and brings the question.
    AnswerTyped("alt,missing,base");
    box.Ui().AnswerMessage(win::IDOK, "Could not remove tailoring option MISSING.\nBe sure that you are positioned");
    box.Ui().AnswerMessage(win::IDNO, "Removing this tailoring option would remove the entire tag.");
    view->OnRemoveTailoringOptions();
    // No puts ALT back, but behind BASE, so both names are there again in a changed order.
    EXPECT_NE(std::string::npos, Written().find("<TAI OPT=\"BASE,ALT\">Part one</TAI>")) << Written();
}

TEST_F(TailoringTest, RemovesOneOfSeveralNames) {
    Show("<SEC><PRT><TAI OPT=\"ALT,BASE\">Part one</TAI></PRT></SEC>");
    view->SetCaretOffset(At("one"));
    AnswerTyped("alt");
    view->OnRemoveTailoringOptions();
    // Another name remains, so no question is asked and the tags stay.
    EXPECT_NE(std::string::npos, Written().find("<TAI OPT=\"BASE\">Part one</TAI>")) << Written();
}

TEST_F(TailoringTest, TailoringOptionsSetsTheShownFlagsAndTheOpeningSwitchOnOkOnly) {
    Show("<SEC><PRT><TAI OPT=\"ALT\">Part</TAI> <TAI OPT=\"BASE\">one</TAI></PRT></SEC>");
    ASSERT_EQ((std::vector<std::string>{"ALT", "BASE"}), OptionNames());
    // The first run changes the opening switch and then cancels, so neither the switch nor the
    // flags may change outside the dialog.
    box.Ui().AnswerForm("CTailor", [](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CTailor&>(form);
        EXPECT_NE(std::string::npos, dialog.Text().find("hidden, and you will be asked whether to delete them when"));
        dialog.ShowOnEdit() = 0;
        return win::IDCANCEL;
    });
    view->OnTailoringOptions();
    EXPECT_EQ(1, doc->TailoringOptions()[1].selected);
    EXPECT_EQ(1, frame.options.showTailorDialogOnEdit);
    box.Ui().AnswerForm("CTailor", [](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CTailor&>(form);
        // The dialog opens again with both options selected, which shows that nothing was kept
        // from the cancelled run.
        EXPECT_EQ((std::vector<bool>{true, true}), dialog.Selected());
        dialog.ShowOnEdit() = 0;
        // The flags follow the order of the options, so this hides BASE and keeps ALT.
        dialog.OnOK({true, false});
        return win::IDOK;
    });
    view->OnTailoringOptions();
    EXPECT_EQ(0, doc->TailoringOptions()[1].selected);
    EXPECT_EQ(0, frame.options.showTailorDialogOnEdit);
    // OK also writes the switch to the profile file, so it lasts beyond this run of the program.
    EXPECT_EQ("0",
              editor::CQMEditorApp::GetProfileString("QMEditor", "SHOWTAILORDIALOGONEDIT", "", 8, "quillsgml.ini"));
    editor::StackEntry* base = editor::DecodeMarker(doc->Text() + Place("<TAI OPT=BASE>"));
    ASSERT_NE(nullptr, base);
    // Clearing the flag reaches the text: the begin tag of the BASE element is itself marked as
    // hidden.
    EXPECT_TRUE(base->IsHidden());
}

TEST_F(TailoringTest, OpeningWithOptionsPostsTheTailoringDialog) {
    Show("<SEC><PRT><TAI OPT=\"ALT\">Part</TAI></PRT></SEC>");
    // The dialog is posted as a command and not opened while the document is being shown. With the
    // switch at 0 the same text posts nothing.
    EXPECT_EQ((std::vector<int>{kViewTailoringOptions}), host->posted);
    frame.options.showTailorDialogOnEdit = 0;
    Show("<SEC><PRT><TAI OPT=\"ALT\">Part</TAI></PRT></SEC>");
    EXPECT_TRUE(host->posted.empty());
}

TEST(TailorLayoutTest, CentresTheButtonRowAndStretchesTheList) {
    TailorLayout layout;
    layout.ok = {20, 200, 100, 228};
    layout.cancel = {110, 200, 190, 228};
    layout.options = {200, 200, 280, 228};
    layout.help = {290, 200, 370, 228};
    layout.text = {10, 10, 380, 50};
    layout.check = {10, 170, 380, 190};
    layout.list = {10, 60, 380, 160};
    ASSERT_TRUE(layout.Measure(390, 240));
    // The window grows by 200 across and 100 down. The button row runs from 20 to 370, so it is
    // 350 wide and starts at (590 - 350) / 2 = 120. Each button moves right by 100, which takes
    // help from 290 to 390.
    layout.Apply(590, 340);
    EXPECT_EQ(120, layout.ok.left);
    EXPECT_EQ(300, layout.ok.top);
    EXPECT_EQ(390, layout.help.left);
    // The text and the list keep their left edges and gain the 200 on the right. The check box
    // moves down by 100, and the list grows down by the same amount, from 160 to 260.
    EXPECT_EQ(580, layout.text.right);
    EXPECT_EQ(270, layout.check.top);
    EXPECT_EQ(580, layout.list.right);
    EXPECT_EQ(260, layout.list.bottom);
    TailorLayout tooSmall;
    // Measure reports an area it cannot use, so a caller has to look at its result before calling
    // Apply.
    EXPECT_FALSE(tooSmall.Measure(10, 10));
}

}  // namespace
