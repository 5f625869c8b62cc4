/*
 * Drives the explorer's search, replace, revision and tag-removal menu commands against the demo
 * master, with queued answers taking the place of a user at the dialogs. A test first arranges
 * settings, section files and the selection, then queues its answers, and only then runs a menu
 * item by name, because the dialogs are answered while the command runs. The answers note what the
 * dialog showed in fixture fields. The test then compares those fields, the stored settings, the
 * tree, the list and the section files with what is expected.
 */
#include <gtest/gtest.h>

#include "explorer/common/forms/frmInput.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/SearchCommands.h"
#include "explorer/mainwindow/tests/batch_fixture.h"
#include "testkit/row_name.h"

namespace {

// The demo master's folder as the sandbox's host-side helpers must name it.

// The demo master open in the explorer; a search dialog answered with the text typed.
class SearchTest : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        Open(kDemo);
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, so
    // the calling test carries on with its own checks.
    void Run(const char* item) { ASSERT_TRUE(MainWindow::MainCommands().Run(item, state, view)); }
    // The search dialog: Find with the text, Replace when a replacement is given, else Cancel.
    void AnswerSearch(std::optional<std::string> text, std::optional<std::string> replacement = std::nullopt) {
        // The texts are captured by value because the answer runs later, inside Run, when the
        // parameters of this function are gone.
        box.Ui().AnswerForm("frmInput", [this, text, replacement](ui::ModalForm& f) {
            auto& form = dynamic_cast<frmInput&>(f);
            // The form is read before anything is typed, so searchInitial holds the text the
            // command put there and not the test's own.
            searchPrompt = ui::fromQt(form.lblPrmpt->text());
            searchCaption = ui::fromQt(form.windowTitle());
            searchInitial = ui::fromQt(form.txtInp->toPlainText());
            searchHelpId = form.lHelpID;
            if (!text) {
                form.btnCancel->click();
                return 0;
            }
            form.txtInp->setPlainText(ui::toQt(*text));
            // What counts is whether a replacement was given, not what it holds: an empty string
            // would still click Replace, and only nullopt leads to Find.
            if (replacement) {
                form.txtReplace->setPlainText(ui::toQt(*replacement));
                form.btnReplace->click();
            } else {
                form.btnFind->click();
            }
            return 0;
        });
    }
    // Counts the direct children of the demo master's node only. That node must be in the tree,
    // since the result of Find is dereferenced at once.
    std::size_t FoundNodes() const {
        const MainWindow::TreeNode* project = state.tree.Find(kDemo);
        return static_cast<std::size_t>(std::count_if(project->children.begin(), project->children.end(),
                                                      [](const auto& child) { return child->text == "Found Files"; }));
    }
    // Keeps the order of the list, so a comparison with an expected vector checks the order of the
    // rows as well as their texts.
    std::vector<std::string> ListTexts() const {
        std::vector<std::string> texts;
        for (const MainWindow::ListRow& row : state.list.rows) texts.push_back(row.text);
        return texts;
    }

    // Filled by the latest search dialog. They keep their old values when a command opens no
    // dialog, so they prove something only after an answered one.
    std::string searchPrompt, searchCaption, searchInitial;
    std::int32_t searchHelpId = 0;
};

TEST_F(SearchTest, AFirstSearchAddsOneFoundFilesNodeAndASecondReusesIt) {
    // The stored text must differ from the one typed: masonry shows up as the dialog's initial
    // text, and CONCRETE has replaced it in the settings afterwards.
    Setting("Settings", "LastSearch", "masonry");
    AnswerSearch("CONCRETE");
    Run("mnuProjectSearchSec");
    EXPECT_EQ(searchPrompt, "Please enter the text that you wish to search for within all the Section files");
    EXPECT_EQ(searchCaption, "Enter Search Text");
    EXPECT_EQ(searchInitial, "masonry");
    EXPECT_EQ(searchHelpId, 1675);
    EXPECT_EQ(GetSetting("Settings", "LastSearch"), "CONCRETE");
    EXPECT_EQ(GetSetting("Settings", "LastReplace"), "");
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "Found Files");
    EXPECT_EQ(state.tree.selected->tag, kDemo);
    EXPECT_EQ(FoundNodes(), 1u);
    const std::vector<std::string> first = ListTexts();
    EXPECT_FALSE(first.empty());
    EXPECT_LT(first.size(), 7u);
    EXPECT_EQ(Projects::CurProj().LastFound, "CONCRETE");
    // The text is kept on the master's entry as well as on CurProj. CurProj changes with the node
    // clicked, so it reads empty on HOSPITAL and gets CONCRETE back on return.
    EXPECT_EQ(Projects::gCnMasters()->Item(1)->LastFound(), "CONCRETE");

    // Another project and back: the master's entry kept the hits; a search of the selection
    // reuses the node.
    MainWindow::tvProjects_NodeClick(state, view, *state.tree.Find("C:\\QM\\JOBS\\HOSPITAL"));
    EXPECT_EQ(Projects::CurProj().LastFound, "");
    MainWindow::tvProjects_NodeClick(state, view, *state.tree.Find(kDemo));
    EXPECT_EQ(Projects::CurProj().LastFound, "CONCRETE");
    EXPECT_EQ(Projects::CurProj().FoundFiles->Count(), static_cast<std::int32_t>(first.size()));
    // Two sections are chosen and only 01010 contains the new text, so the list must shrink to
    // that one row instead of keeping the earlier hits.
    Choose({"01010", "04200"});
    AnswerSearch("consists");
    Run("mnuSectionsSearch");
    EXPECT_EQ(searchPrompt, "Please enter the text that you wish to search for within the selected Section files:");
    EXPECT_EQ(searchHelpId, 4725);
    EXPECT_EQ(FoundNodes(), 1u);
    EXPECT_EQ(state.tree.selected->text, "Found Files");
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"01010"});
    // Message boxes are counted here too, so two prompts mean the two search dialogs and no
    // message besides.
    EXPECT_TRUE(box.Ui().Prompts().size() == 2u);
}

TEST_F(SearchTest, NothingFoundSaysSoAndLeavesTheTree) {
    // Taken before the command runs; comparing the whole snapshot shows that a search without hits
    // changes nothing the snapshot records.
    const std::string before = MainWindow::SnapshotText(state);
    AnswerSearch("xylophone");
    box.Ui().AnswerMessage(win::IDOK);
    Run("mnuProjectsRightSearchSec");
    // An assertion, not an expectation, so that the test stops before reading Boxes()[0] from an
    // empty vector.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "No Section files found containing text xylophone.");
    EXPECT_EQ(Boxes()[0].title, "No Files Found");
    EXPECT_EQ(MainWindow::SnapshotText(state), before);
    EXPECT_EQ(FoundNodes(), 0u);
}

TEST_F(SearchTest, ASearchOfThePreviousResultsWithoutAHitKeepsShowingThem) {
    AnswerSearch("CONCRETE");
    Run("mnuProjectSearchSec");
    const std::vector<std::string> found = ListTexts();
    // The first search left the Found Files node selected, so this one looks through its hits, as
    // the prompt checked below says.
    AnswerSearch("xylophone");
    box.Ui().AnswerMessage(win::IDOK,
                           "No Section files found containing text xylophone.  Displaying previous search "
                           "results.");
    Run("mnuProjectSearchSec");
    EXPECT_EQ(searchPrompt, "Please enter the text that you wish to search for within the previous search results:");
    EXPECT_EQ(state.tree.selected->text, "Found Files");
    EXPECT_EQ(ListTexts(), found);
    // LastFound still names the text that produced the rows on show, not the one that failed.
    EXPECT_EQ(Projects::CurProj().LastFound, "CONCRETE");
}

TEST_F(SearchTest, CancelLeavesTheStoredTextsAlone) {
    // Both settings get distinct values first, so that a cancelled dialog overwriting either one
    // would be noticed.
    Setting("Settings", "LastSearch", "old");
    Setting("Settings", "LastReplace", "older");
    AnswerSearch(std::nullopt);
    Run("mnuSectionsRightSearch");
    EXPECT_EQ(GetSetting("Settings", "LastSearch"), "old");
    EXPECT_EQ(GetSetting("Settings", "LastReplace"), "older");
    EXPECT_EQ(FoundNodes(), 0u);
}

TEST_F(SearchTest, AReplacementIsStoredAndWritten) {
    // The section is rewritten with known text that lacks the word stone, so finding stone in it
    // afterwards proves that the replacement reached the disk.
    Write(kDemoFolder + "\\01010.sec", kSgml + "<SEC><TXT>old brick</TXT></SEC>\r\n");
    Choose({"01010"});
    AnswerSearch("brick", "stone");
    Run("mnuSectionsSearch");
    EXPECT_EQ(GetSetting("Settings", "LastSearch"), "brick");
    EXPECT_EQ(GetSetting("Settings", "LastReplace"), "stone");
    EXPECT_NE(Read(kDemoFolder + "\\01010.sec").find("stone"), std::string::npos);
}

TEST_F(SearchTest, TheSingleViewSearchesNothing) {
    // No answer is queued, because the command must return before it opens a dialog.
    state.iProjectView = 1;
    Run("mnuSectionsSearch");
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(SearchTest, ExecutedRevisionsShowUnderARevisedFilesNode) {
    // Holds one deletion and one addition. Going by the prompt's wording, b goes together with its
    // tags while c stays without them.
    Write(kDemoFolder + "\\01010.sec", kSgml + "<SEC><TXT>a<DEL>b</DEL><ADD>c</ADD></TXT></SEC>\r\n");
    Choose({"01010"});
    AnswerConfirmation(true);
    Run("mnuSectionsRevisions");
    EXPECT_EQ(confirmPrompt,
              "Are you sure you want to execute Revisions on the section listed below? This action "
              "will permanently remove any <ADD> and <DEL> tags, while adding and deleting, "
              "respectively, the text they contain.");
    EXPECT_EQ(confirmHelpId, 4730);
    EXPECT_EQ(Read(kDemoFolder + "\\01010.sec").find("<DEL>"), std::string::npos);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "Revised Files");
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"01010"});
    // The revised files are also kept on the master's entry, as the found files are.
    EXPECT_EQ(Projects::gCnMasters()->Item(1)->RevisedFiles()->Count(), 1);
}

struct SearchCommandsRefusalRow {
    const char* name;
    const char* item;
    bool readOnly;  // a read-only master, else nothing selected
    std::string text;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one SearchTest already has.
class SearchRefusals : public SearchTest, public ::testing::WithParamInterface<SearchCommandsRefusalRow> {};

TEST_P(SearchRefusals, BeepAndOpenNoDialog) {
    if (GetParam().readOnly) {
        box.AddDrive('R', {.readOnly = true});
        Write("R:\\RO\\pull.tbl", "01010^ SUMMARY\r\n*****\r\n");
        Connect("RO", "R:\\RO", "R:\\", "");
        // The project is set directly instead of being opened through the tree, which makes the
        // master on drive R the one the command works on.
        Projects::CurProj() = {.Name = "RO", .PType = Projects::kMaster, .path = "R:\\RO"};
    } else {
        Choose({});
    }
    box.Ui().AnswerMessage(win::IDOK, GetParam().text);
    Run(GetParam().item);
    EXPECT_EQ(box.Ui().Beeps(), 1);
    // The single prompt is the refusal message itself, so no confirmation dialog came before or
    // after it.
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SearchRefusals,
    ::testing::Values(
        SearchCommandsRefusalRow{
            "RevisionsOfAReadOnlyMaster", "mnuProjectRevisionsSec", true,
            "To Overwrite, you must first select a Job, and then select the Sections to be revised"},
        SearchCommandsRefusalRow{
            "TagsOfAReadOnlyMaster", "mnuProjectChangeNoticesSec", true,
            "To remove change notice tags, you must first select a Job, and then select the Sections to be "
            "revised"},
        SearchCommandsRefusalRow{"RevisionsWithoutASection", "mnuSectionsRevisions", false,
                                 "Please select one or more sections before choosing to Revise Sections."},
        SearchCommandsRefusalRow{"TagsWithoutASection", "mnuSectionsRightChangeNotices", false,
                                 "No Sections selected"}),
    testkit::RowName());

// One run of the tag removal: highlight picks HLS instead of CHG, and after is the body expected
// in the file, to be compared with text.
struct TagRow {
    const char* name;
    bool highlight;
    std::string text;  // the section's body
    std::string message, title, after;
};

class RemoveTagsTable : public SearchTest, public ::testing::WithParamInterface<TagRow> {};

TEST_P(RemoveTagsTable, RemovesTheChosenTagsOrSaysNoneWereFound) {
    const TagRow& row = GetParam();
    Write(kDemoFolder + "\\01010.sec", kSgml + "<SEC>" + row.text + "</SEC>");
    Choose({"01010"});
    AnswerConfirmation(true, row.highlight);
    box.Ui().AnswerMessage(win::IDOK);
    Run("mnuSectionsChangeNotices");
    EXPECT_EQ(confirmPrompt,
              "Are you sure you want to remove CHG/HLS tags from the Section listed below?  "
              "Quillmark will remove either Change (CHG) or Highlight (HLS) tags, based on your "
              "selection below.");
    // True is expected even in the rows that choose highlight tags, so this is the option the
    // dialog opens with, not the one the answer picks.
    EXPECT_TRUE(confirmFirstChecked);
    EXPECT_EQ(confirmHelpId, 4735);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, row.message);
    EXPECT_EQ(Boxes()[0].title, row.title);
    // The whole file is compared, so the prolog and the tags that were not chosen must come
    // through unchanged.
    EXPECT_EQ(Read(kDemoFolder + "\\01010.sec"), kSgml + "<SEC>" + row.after + "</SEC>");
}

// Only the tags go and the text between them stays: with highlight chosen, <HLS>b</HLS> becomes b
// while <CHG>a</CHG> is kept. The last row has no HLS tag, so its file stays as it was and the
// message is the one for a search without hits.
INSTANTIATE_TEST_SUITE_P(
    Tags, RemoveTagsTable,
    ::testing::Values(TagRow{"ChangeTags", false, "<CHG>a</CHG><HLS>b</HLS>",
                             "Change tags have been successfully removed from the selected section files.",
                             "Remove Change Tags", "a<HLS>b</HLS>"},
                      TagRow{"HighlightTags", true, "<CHG>a</CHG><HLS>b</HLS>",
                             "Highlight tags have been successfully removed from the selected section files.",
                             "Remove Highlight Tags", "<CHG>a</CHG>b"},
                      TagRow{"NoHighlightTags", true, "<CHG>a</CHG>", "No Section files found containing text <HLS>.",
                             "No Files Found", "<CHG>a</CHG>"}),
    testkit::RowName());

}  // namespace
