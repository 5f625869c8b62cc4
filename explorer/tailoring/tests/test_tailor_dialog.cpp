/*
 * Drives the tailoring dialog through its fields and click handlers and checks the option list,
 * the button states and the rewritten section files. The fixture writes three master sections, and
 * Load names some of them and runs Form_Load, which fills lbxOptions with a line per section
 * followed by its option lines. Tests then change marks by list index and run OK, Cancel or
 * ProcessTailorOptions. A message the dialog will show has its answer queued beforehand. The last
 * two tests check the message wording and the form layout without a dialog.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/tailoring/TailorProjectDialog.h"
#include "explorer/tailoring/tests/tailoring_fixture.h"
#include "platform/ui.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"

namespace {

using tailoring_test::Section;
using tailoring_test::TailoringTest;

// The list as "[x]text" lines.
std::string Marks(const Tailoring::TailorProjectDialog& dialog) {
    std::string out;
    for (const Tailoring::CheckLine& line : dialog.lbxOptions) out += (line.checked ? "[x]" : "[ ]") + line.text + "\n";
    return out;
}

// The sections cover a repeated option (A twice in 01 10 00), a section without options (02 20 00)
// and two options that differ only in case (03 30 00).
class TailoringDialog : public TailoringTest {
protected:
    void SetUp() override {
        TailoringTest::SetUp();
        Put(MasterSection("01 10 00"), Section("<TAI OPT=\"A, B, A\">x</TAI>", "SUMMARY"));
        Put(MasterSection("02 20 00"), Section("<PRT>keep</PRT>", "PLAIN"));
        Put(MasterSection("03 30 00"), Section("<TAI OPT=\"A, a\">y</TAI> z", "CONCRETE"));
    }
    void Load(const std::vector<std::string>& names, bool newOnly = false) {
        for (const std::string& name : names) dialog_.Sections.Add(name, 0);
        // Set before Form_Load because the caption, the instructions and the button texts made
        // there depend on it.
        dialog_.bNewSectsOnly = newOnly;
        dialog_.Form_Load();
    }
    Tailoring::TailorProjectDialog dialog_;
};

TEST_F(TailoringDialog, ListsSectionsWithOptionsAllChecked) {
    Load({"01 10 00", "02 20 00", "03 30 00"});
    EXPECT_EQ(Marks(dialog_),
              "[x]01 10 00 - SUMMARY\n[x]       A    (2)\n[x]       B    (1)\n"
              "[x]03 30 00 - CONCRETE\n[x]       A    (1)\n[x]       a    (1)\n");
    // Three sections were given but 02 20 00 has no options, so two are loaded. Each of the two
    // contributes two options, which makes the four rows below; rows holds no entry for a section
    // line.
    EXPECT_EQ(dialog_.loadCount, 2);
    EXPECT_EQ(dialog_.ListIndex, 0);
    EXPECT_EQ(dialog_.Caption, "Tailor Sections in Master: MAST1");
    EXPECT_EQ(dialog_.rows.size(), 4u);
    EXPECT_EQ(dialog_.rows[0].option + dialog_.rows[0].count + dialog_.rows[0].title, "A2SUMMARY");
    EXPECT_TRUE(dialog_.cbApplyAllEnabled);
    EXPECT_FALSE(dialog_.btnOKEnabled);
    EXPECT_EQ(dialog_.btnCancelCaption, "Cancel");
    // Takes the text after the last line break; the 2 skips the break itself.
    EXPECT_EQ(dialog_.lblInstructions.substr(dialog_.lblInstructions.rfind("\r\n") + 2),
              "Of the 3 Sections selected, 2 Sections with Tailoring Options are listed.");
}

TEST_F(TailoringDialog, NewSectionsOnlyTexts) {
    Load({"03 30 00"}, true);
    EXPECT_EQ(dialog_.Caption, "Tailor New Sections in Master: MAST1");
    EXPECT_EQ(dialog_.btnCancelCaption, "Continue");
    EXPECT_FALSE(dialog_.cbApplyAllEnabled);
    EXPECT_NE(dialog_.lblInstructions.find("select 'Continue.'  You can always tailor these Sections later by "
                                           "selecting 'Tailor Master' from the 'File' menu"),
              std::string::npos);
    EXPECT_NE(dialog_.lblInstructions.find("Of the 1 Section selected, 1 Section with Tailoring Options is listed."),
              std::string::npos);
}

TEST_F(TailoringDialog, SectionLineMarksItsOptionsApplyAllOnlyLaterAndNeverAcrossCase) {
    Load({"01 10 00", "03 30 00"});
    dialog_.SetChecked(0, false);
    EXPECT_EQ(Marks(dialog_).substr(0, 60), "[ ]01 10 00 - SUMMARY\n[ ]       A    (2)\n[ ]       B    (1)\n");
    EXPECT_TRUE(dialog_.lbxOptions[4].checked);  // not propagated: cbApplyAll was off
    // Brings the first section back to all checked while cbApplyAll is still off, so that the next
    // change starts from a full list. The indexes are 0 to 2 for 01 10 00 with A and B, and 3 to 5
    // for 03 30 00 with A and a.
    dialog_.SetChecked(0, true);
    dialog_.cbApplyAll = true;
    dialog_.SetChecked(1, false);
    EXPECT_FALSE(dialog_.lbxOptions[4].checked);  // "A" of the other section, whatever its count
    EXPECT_TRUE(dialog_.lbxOptions[5].checked);   // "a" differs by case
    EXPECT_TRUE(dialog_.lbxOptions[0].checked);   // the section line keeps its own mark
}

TEST_F(TailoringDialog, OkRuleMarkAllAndClearAll) {
    Load({"01 10 00"});
    dialog_.SetChecked(2, false);
    EXPECT_TRUE(dialog_.btnOKEnabled);  // a mark set from code clicks the list
    // OK is enabled only when there is something to remove: with all lines marked again the button
    // goes off, and clearing them turns it back on.
    dialog_.btnMarkAll_Click();
    EXPECT_FALSE(dialog_.btnOKEnabled);
    dialog_.btnClearAll_Click();
    EXPECT_EQ(Marks(dialog_), "[ ]01 10 00 - SUMMARY\n[ ]       A    (2)\n[ ]       B    (1)\n");
    EXPECT_TRUE(dialog_.btnOKEnabled);
    dialog_.OKEnabled = true;
    dialog_.btnMarkAll_Click();
    EXPECT_TRUE(dialog_.btnOKEnabled);  // OKEnabled leaves the button as it stands
}

TEST_F(TailoringDialog, NoChangeWhileNoLineIsCurrent) {
    Load({"01 10 00"});
    dialog_.ListIndex = -1;
    dialog_.SetChecked(0, false);
    EXPECT_TRUE(dialog_.lbxOptions[1].checked);
}

TEST_F(TailoringDialog, OkRewritesTheUncheckedSectionsAndCounts) {
    Load({"01 10 00", "03 30 00"});
    dialog_.SetChecked(2, false);
    dialog_.SetChecked(4, false);
    sandbox_.Ui().AnswerMessage(win::IDOK, "Two Sections Tailored");
    dialog_.btnOK_Click();
    EXPECT_TRUE(dialog_.TAIdOK);
    EXPECT_EQ(dialog_.Sections.Count(), 0);
    // Only the removed name and its comma go. "A, B, A" keeps both A entries, and "A, a" keeps the
    // blank that stood before a.
    EXPECT_EQ(Get(MasterSection("01 10 00")), Section("<TAI OPT=\"A, A\">x</TAI>", "SUMMARY"));
    EXPECT_EQ(Get(MasterSection("03 30 00")), Section("<TAI OPT=\" a\">y</TAI> z", "CONCRETE"));
}

TEST_F(TailoringDialog, AnUnloadedListRewritesNothingAndHidesTheMessage) {
    Load({"01 10 00"});
    // All lines are still checked after the load, so there is nothing to remove and the count is
    // 0. No answer is queued because true asks for no message.
    EXPECT_EQ(dialog_.ProcessTailorOptions(true), 0);
}

TEST_F(TailoringDialog, ASectionLeftForItsMissingEndTagIsNamed) {
    Put(MasterSection("04 40 00"), tailoring_test::kHead + "<TAI OPT=\"A\">open");
    Load({"04 40 00"});
    dialog_.SetChecked(1, false);
    sandbox_.Ui().AnswerMessage(win::IDOK, "No Sections Tailored\r\nSection 04 40 00 was not tailored");
    EXPECT_EQ(dialog_.ProcessTailorOptions(false), 0);
}

TEST_F(TailoringDialog, CancelKeepsTheSectionsAndStoresTheOptionOnlyForNewSections) {
    // The settings are shared and outlive the dialog, so the starting value is set here. The first
    // dialog was loaded without bNewSectsOnly and must leave it true; the second has the flag and
    // must store false.
    MainWindow::Settings().bTailorAddedSecs = true;
    Load({"01 10 00"});
    dialog_.chkTailorAdded = false;
    dialog_.btnCancel_Click();
    EXPECT_FALSE(dialog_.TAIdOK);
    EXPECT_TRUE(MainWindow::Settings().bTailorAddedSecs);
    Tailoring::TailorProjectDialog added;
    added.bNewSectsOnly = true;
    added.Form_Load();
    added.chkTailorAdded = false;
    added.btnCancel_Click();
    EXPECT_FALSE(MainWindow::Settings().bTailorAddedSecs);
}

// A section the editor saved after Add Tailoring Options in its text (unquoted in the SGML
// form, quoted in the XML form) and in table cells (quoted): its options listed and counted
// across text and cells, and ALT dropped everywhere, as the editor then reads it.
class TailoringEditorSaved : public TailoringDialog, public ::testing::WithParamInterface<const char*> {};

TEST_P(TailoringEditorSaved, ListsTheEditorsOptionsAndDropsOne) {
    const std::string form = GetParam();
    const std::string fixtures = "editor/table/tests/fixtures/tailored/";
    // The parameter picks both the saved input and the golden file it is compared with, so a new
    // form needs a saved_ and a rewritten_ file.
    Put(MasterSection("09900"), testkit::Sandbox::ReadHost(testkit::SourcePath(fixtures + "saved_" + form + ".sec")));
    Load({"09900"});
    EXPECT_EQ(Marks(dialog_), "[x]09900 - PAINTING\n[x]       ALT    (4)\n[x]       BASE BID    (2)\n");
    dialog_.SetChecked(1, false);
    EXPECT_EQ(dialog_.ProcessTailorOptions(true), 1);
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath(fixtures + "rewritten_" + form + ".sec"),
                                       Get(MasterSection("09900"))));
}

INSTANTIATE_TEST_SUITE_P(Forms, TailoringEditorSaved, ::testing::Values("sgml", "xml"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Gives the tests readable name endings instead of the index
                             // googletest would use.
                             return std::string(info.param) == "xml" ? "Xml" : "Sgml";
                         });

struct CountRow {
    const char* name;
    int count;
    std::string text;
};
class TailoringMessage : public ::testing::TestWithParam<CountRow> {};
TEST_P(TailoringMessage, CountsInWords) { EXPECT_EQ(Tailoring::TailoredMessage(GetParam().count), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(Counts, TailoringMessage,
                         ::testing::Values(CountRow{"None", 0, "No Sections Tailored"},
                                           CountRow{"One", 1, "One Section Tailored"},
                                           CountRow{"Three", 3, "Three Sections Tailored"}),
                         testkit::RowName());

TEST(TailoringLayout, ResizeRules) {
    // 1000 by 1000 is below what the form allows, so the result is raised to 3585 by 8176. The
    // second call asks for 9000 by 9000, above both values, to check the positions.
    const Tailoring::TailorLayout small = Tailoring::TailorFormLayout(1000, 1000, true);
    EXPECT_EQ(small.width, 3585);
    EXPECT_EQ(small.height, 8176);
    const Tailoring::TailorLayout plain = Tailoring::TailorFormLayout(9000, 9000, false);
    EXPECT_EQ(plain.buttonsLeft, 7485);
    EXPECT_EQ(plain.printTop, 5000);
    EXPECT_EQ(plain.listWidth, 7140);
    EXPECT_EQ(plain.listHeight, 5240);
    EXPECT_EQ(plain.applyAllTop, 1980);
    EXPECT_EQ(plain.newSecTop, 7860);
}

}  // namespace
