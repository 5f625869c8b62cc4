// The file list's clicks and keys: a listed project made current, a document renamed in
// place (the job's cover page entry following it), Enter, and the Delete key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/mainwindow/ListInteraction.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "testkit/row_name.h"

namespace {

using MainWindow::TreeNode;

// Each test starts from a filled explorer: the base fixture gives the sandbox, the state and the
// view, and this one adds the work folder and the texts. Choose stands in for the highlight a real
// list sets by itself before a click or key reaches the handlers.
class ListInteractionTest : public ExplorerTest {
protected:
    // The order matters. The base comes first because the work folder is made in its sandbox. The
    // connected-only switch goes off before the refresh, since the refresh fills the tree by that
    // switch and the tests need the master OTHER, which is listed when the switch is off.
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        MainWindow::Settings().bConnectedMastersOnly = false;
        MainWindow::mnuViewRefresh_Click(state, view);
    }
    // Rewrites the flag of every row, so an earlier choice is dropped. The text is the row's label
    // without an extension, such as COVER for COVER.tpl. With no match no row stays flagged, but
    // selectedItem keeps its old index; with duplicates the last match gives the index.
    void Choose(const std::string& text) {
        for (std::size_t i = 0; i < state.list.rows.size(); ++i) {
            state.list.rows[i].selected = state.list.rows[i].text == text;
            if (state.list.rows[i].selected) state.list.selectedItem = static_cast<int>(i);
        }
    }
    // The job with the documents COVER and SPECS, COVER named as its cover page.
    void MakeJobDocuments(const char* cover) {
        // The files must be on disk before the refresh at the end, or the list opened from it
        // would have no rows for Choose to find.
        Write(kJobSections + "\\COVER.tpl", "<DOC>\r\n");
        Write(kJobSections + "\\SPECS.tpl", "<DOC>\r\n");
        Write(kJobSections + "\\pull.tbl", "*****\r\n");
        const ProjRec job{.Name = "HOSPITAL", .PType = Projects::kJob, .path = kJob};
        JobInfo info;
        // Reads the stored record first, so that the write below changes the cover page and leaves
        // the other fields as they were.
        FileIO::GetJobInfo(job, info);
        info.CoverFile = cover;
        // A failed ASSERT returns from this helper, not from the calling test, which then runs on
        // with an unprepared list.
        ASSERT_TRUE(FileIO::SetJobInfo(job, info));
        MainWindow::mnuViewRefresh_Click(state, view);
        Open("C:\\QM\\JOBS\\HOSPITAL");
    }
    // Reads the record from disk again, so a rename counts once it has been stored. The text is
    // cut at the first NUL; without one, find gives npos and substr keeps the whole text. Blanks
    // left at the ends are then trimmed, so the result can be compared with a plain name such as
    // FRONT.tpl.
    std::string StoredCover() {
        JobInfo info;
        FileIO::GetJobInfo({.Name = "HOSPITAL", .PType = Projects::kJob, .path = kJob}, info);
        return textutil::TrimBlanks(info.CoverFile.substr(0, info.CoverFile.find('\0')));
    }
};

TEST_F(ListInteractionTest, AClickInAListOfProjectsMakesTheProjectCurrent) {
    Open("Masters");
    Choose("OTHER");
    MainWindow::lvDetails_Click(state, view);
    EXPECT_EQ(Projects::CurProj().Name, "OTHER");
    EXPECT_EQ(Projects::CurProj().path, "C:\\QM\\MASTERS\\OTHER");
    EXPECT_EQ(Projects::CurProj().PType, Projects::kMaster);
    // A project just made current carries -1 here; the next test relies on that to tell a new
    // selection from an untouched one.
    EXPECT_EQ(Projects::CurProj().SecCount, -1);
    EXPECT_EQ(state.panelName, "OTHER");
}

// The first click makes OTHER current, and the second hits the same project.
TEST_F(ListInteractionTest, AClickOnTheCurrentProjectChangesNothingButTheMenus) {
    Open("Masters");
    Choose("OTHER");
    MainWindow::lvDetails_Click(state, view);
    // Serves as a marker: had the second click set the project up again, the count would be back
    // at -1 instead of 5.
    Projects::CurProj().SecCount = 5;
    MainWindow::lvDetails_Click(state, view);
    EXPECT_EQ(Projects::CurProj().SecCount, 5);
}

// One edit of a label and all it should leave behind: the box, the beep, the label, the files and
// the job's cover page entry.
struct RenameRow {
    const char* name;
    const char* document;  // renamed
    const char* cover;     // the job's cover page before
    const char* newName;
    bool cancelled;
    const char* message;  // the box shown, empty for none
    bool beeps;
    const char* after;  // the label's text afterwards
    const char* coverAfter;
};

class ListInteractionRename : public ListInteractionTest, public ::testing::WithParamInterface<RenameRow> {};

// The handler reports through its two reference arguments: cancel refuses the edit, and edited
// comes back as the text the label should show. For "MY COVER" typed over COVER, cancel turns true
// and edited returns as COVER.
TEST_P(ListInteractionRename, RenamesTheDocumentOrKeepsItsName) {
    const RenameRow& row = GetParam();
    MakeJobDocuments(row.cover);
    Choose(row.document);
    // An answer is queued just for the rows that expect a box; the row with the document's own
    // name is refused with a beep alone.
    if (*row.message != '\0') box.Ui().AnswerMessage(win::IDOK, row.message);
    bool cancel = false;
    std::string edited = row.newName;
    MainWindow::lvDetails_AfterLabelEdit(state, view, cancel, edited);
    EXPECT_EQ(cancel, row.cancelled);
    EXPECT_EQ(edited, row.after);
    EXPECT_EQ(box.Ui().Beeps(), row.beeps ? 1 : 0);
    // The old file must exist exactly when the edit was refused. The next check covers both
    // outcomes, as the label's text afterwards names the old file after a refusal and the new one
    // after a rename.
    EXPECT_EQ(Exists(kJobSections + "\\" + row.document + ".tpl"), row.cancelled);
    EXPECT_TRUE(Exists(kJobSections + "\\" + row.after + ".tpl"));
    EXPECT_EQ(StoredCover(), row.coverAfter);
}

// The same text answers a name that is too long: COVERPAGE holds none of these characters, yet its
// nine letters bring up this box.
const char* const kForbidden =
    "QM Documents cannot contain spaces or any of the following characters:\r\n\\ / : * ? . \" < > |";

// The last two rows differ in whether the renamed document is the cover page. COVER to FRONT turns
// the stored entry from COVER.tpl into FRONT.tpl, while SPECS to SPEC2 moves a file and leaves the
// entry at COVER.tpl.
INSTANTIATE_TEST_SUITE_P(
    Names, ListInteractionRename,
    ::testing::Values(
        RenameRow{"ItsOwnNameCancelsWithABeep", "COVER", "COVER.tpl", "COVER", true, "", true, "COVER", "COVER.tpl"},
        RenameRow{"NineCharacters", "COVER", "COVER.tpl", "COVERPAGE", true, kForbidden, true, "COVER", "COVER.tpl"},
        RenameRow{"ABlank", "COVER", "COVER.tpl", "MY COVER", true, kForbidden, true, "COVER", "COVER.tpl"},
        RenameRow{"AFullStop", "COVER", "COVER.tpl", "A.B", true, kForbidden, true, "COVER", "COVER.tpl"},
        RenameRow{"TheCoverPageRewritesTheJob", "COVER", "COVER.tpl", "FRONT", false, "", false, "FRONT", "FRONT.tpl"},
        RenameRow{"AnotherDocumentLeavesTheJob", "SPECS", "COVER.tpl", "SPEC2", false, "", false, "SPEC2",
                  "COVER.tpl"}),
    testkit::RowName());

TEST_F(ListInteractionTest, AFailedMoveSaysSoAndKeepsTheName) {
    MakeJobDocuments("COVER.tpl");
    Choose("SPECS");
    // The file goes after the list was filled, so the row can still be chosen and the name is
    // valid, but the move finds nothing to move.
    std::filesystem::remove(Host(kJobSections + "\\SPECS.tpl"));
    const std::string failed = "Quillmark could not rename the file C:\\QM\\JOBS\\HOSPITAL\\pulldata\\SPECS.tpl";
    // Two boxes are expected in this order: the failed move itself, then the rename's own message
    // with the full path. The check on the last prompt below depends on that order.
    box.Ui().AnswerMessage(win::IDOK, "Cannot move SPECS.tpl");
    box.Ui().AnswerMessage(win::IDOK, failed);
    bool cancel = false;
    std::string edited = "SPEC2";
    MainWindow::lvDetails_AfterLabelEdit(state, view, cancel, edited);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(box.Ui().Prompts().back().text, failed);
}

// A master keeps its documents as .doc files in its own folder, where a job has .tpl files under
// pulldata.
TEST_F(ListInteractionTest, ADocumentOfAMasterIsRenamedWithoutAJobRecord) {
    Write(kOther + "\\NOTES.doc", "<DOC>\r\n");
    MainWindow::mnuViewRefresh_Click(state, view);
    Open("C:\\QM\\MASTERS\\OTHER");
    Choose("NOTES");
    // Stops the test if no row is chosen, since Choose says nothing when the text is not listed.
    ASSERT_GE(state.list.selectedItem, 0);
    bool cancel = false;
    std::string edited = "NOTES2";
    MainWindow::lvDetails_AfterLabelEdit(state, view, cancel, edited);
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(Exists(kOther + "\\NOTES2.doc"));
    // wjob.hdr is the file that holds a job's record; a rename in a master must not create one.
    EXPECT_FALSE(Exists(kOther + "\\wjob.hdr"));
}

// 46 is the key code of Delete and the last argument is the state of Shift. The two presses that
// must do nothing come first, and the count of one prompt at the end proves that neither of them
// asked.
TEST_F(ListInteractionTest, TheDeleteKeyDeletesOnlyAListedProjectWithoutShift) {
    Open("C:\\QM\\JOBS\\HOSPITAL");
    MainWindow::lvDetails_KeyUp(state, view, 46, 0);  // a project's own list: nothing
    Open("Jobs");
    Choose("HOSPITAL");
    // The click makes HOSPITAL the current project before the keys are tried on it.
    MainWindow::lvDetails_Click(state, view);
    MainWindow::lvDetails_KeyUp(state, view, 46, 1);  // Shift held: nothing
    EXPECT_TRUE(Exists(kJob + "\\pulldata\\wjob.hdr"));
    // Answering No keeps the job, so the test shows that the question is asked and that its answer
    // is obeyed.
    box.Ui().AnswerMessage(win::IDNO, "HOSPITAL");
    MainWindow::lvDetails_KeyUp(state, view, 46, 0);
    EXPECT_TRUE(Exists(kJob + "\\pulldata\\wjob.hdr"));
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
}

TEST_F(ListInteractionTest, PageDownUpdatesTheMenusAndDeleteDoesNot) {
    MakeJobDocuments("COVER.tpl");
    Choose("COVER");
    // Switched off by hand as a marker: it comes back on when the menus are worked out again for
    // the chosen document. Delete (46) must leave it off, and Page Down (34) must turn it on.
    state.menus.Item("mnuSectionsRename").enabled = false;
    MainWindow::lvDetails_KeyUp(state, view, 46, 0);
    EXPECT_FALSE(state.menus.Item("mnuSectionsRename").enabled);
    MainWindow::lvDetails_KeyUp(state, view, 34, 0);
    EXPECT_TRUE(state.menus.Item("mnuSectionsRename").enabled);
}

// 13 is the character code of Enter. The proof of opening is that the tree's selection moves to
// the project, not just the list's.
TEST_F(ListInteractionTest, EnterOpensAListedProjectAsADoubleClick) {
    Open("Masters");
    Choose("OTHER");
    MainWindow::lvDetails_KeyPress(state, view, 13);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "OTHER");
}

// Takes the conditions one at a time: nothing chosen gives false, a chosen section gives true, and
// the setting turned off gives false again with the row still chosen.
TEST_F(ListInteractionTest, DraggingNeedsTheSettingASectionsListAndAChosenItem) {
    Write(kOther + "\\01010.sec", "<SEC>\r\n");
    MainWindow::mnuViewRefresh_Click(state, view);
    Open("C:\\QM\\MASTERS\\OTHER");
    EXPECT_FALSE(MainWindow::lvDetails_DragReady(state));
    Choose("01010");
    EXPECT_TRUE(MainWindow::lvDetails_DragReady(state));
    MainWindow::Settings().bAllowDrag = false;
    EXPECT_FALSE(MainWindow::lvDetails_DragReady(state));
}

}  // namespace

namespace {

// A list of three sections with a title and a date column; row "b" is the selected item.
MainWindow::ExplorerList ThreeRows() {
    MainWindow::ExplorerList list;
    list.columns = {{"Name", 80}, {"Title", 200}, {"Modified", 120}};
    // The rows are built so that wrong comparisons show. Upper-case C would come before a and b if
    // case counted. The dates compared as text would give C, b, a, because "1/" sorts before "12"
    // and "3"; in time they run 1999, 2005, 2024, which is b, a, C.
    list.Add("b", "b", "", 0).subItems = {"beta", "12/31/99 11:00 PM"};
    list.Add("C", "C", "", 0).subItems = {"Gamma", "1/2/2024 9:05 AM"};
    list.Add("a", "a", "", 0).subItems = {"alpha", "3/4/05 10:00 AM"};
    list.selectedItem = 0;
    return list;
}

// Puts the row names in their order and the selected row's name into one string, such as "bCa
// selected b" for the unsorted list. It needs a valid selectedItem, as the index is used
// unchecked.
std::string Order(const MainWindow::ExplorerList& list) {
    std::string names;
    for (const MainWindow::ListRow& row : list.rows) names += row.text;
    return names + " selected " + list.rows[static_cast<std::size_t>(list.selectedItem)].text;
}

struct SortCase {
    const char* name;
    std::vector<int> clicks;
    const char* order;
};

class ListInteractionSort : public ::testing::TestWithParam<SortCase> {};

// All clicks of a case go to the same list, so the sort column and direction carry over from one
// click to the next. The selection must follow its row: when the order becomes abC, b moves from
// index 0 to 1 and is still the selected one.
TEST_P(ListInteractionSort, HeaderClicksSortTheRows) {
    MainWindow::ExplorerList list = ThreeRows();
    for (int column : GetParam().clicks) MainWindow::SortByColumn(list, column);
    EXPECT_EQ(Order(list), GetParam().order);
}

// A new list counts as sorted by name ascending, so one click on column 0 reverses it to Cba and a
// second gives abC. After {0, 1} the title column takes over the descending direction: Gamma,
// beta, alpha. Column 7 is past the three columns and leaves the order, selection included.
INSTANTIATE_TEST_SUITE_P(Cases, ListInteractionSort,
                         ::testing::Values(SortCase{"TheNameIsTheSortColumnSoItsClickReverses", {0}, "Cba selected b"},
                                           SortCase{"NameWithoutRegardToCase", {0, 0}, "abC selected b"},
                                           SortCase{"ANewColumnKeepsTheDirection", {0, 1}, "Cba selected b"},
                                           SortCase{"TitleAscending", {1}, "abC selected b"},
                                           SortCase{"DatesInDateOrder", {2}, "baC selected b"},
                                           SortCase{"ColumnOutsideTheListIgnored", {7}, "bCa selected b"}),
                         testkit::RowName());

TEST(ListInteractionSortState, AnotherRefillKeepsATextSortButNotADateSort) {
    MainWindow::ExplorerList list = ThreeRows();
    MainWindow::SortByColumn(list, 1);
    // Aardvark sorts before alpha, so the added row must move from the end to the front once the
    // title sort is applied again.
    list.Add("0", "0", "", 0).subItems = {"Aardvark", ""};
    MainWindow::KeepSorted(list);
    EXPECT_EQ(list.rows.front().text, "0");

    MainWindow::ExplorerList dated = ThreeRows();
    MainWindow::SortByColumn(dated, 2);
    // Shows that the date sort did take effect, with 1999 in front, before the next step shows
    // that it is not repeated.
    EXPECT_EQ(dated.rows.front().subItems[1], "12/31/99 11:00 PM");
    // The row has no date and is added last; it stays last because KeepSorted leaves a list sorted
    // by date as it is.
    dated.Add("0", "0", "", 0);
    MainWindow::KeepSorted(dated);
    EXPECT_EQ(dated.rows.back().text, "0");
}

}  // namespace
