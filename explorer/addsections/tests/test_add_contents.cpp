/*
 * Tests how the wizard's contents list is built, changed and sorted. Loading tests put section
 * files, a pull table and sometimes a stored outline into the sandbox and check the rows that
 * LoadSecContents or LoadOthDocContents makes of them. The undo and sorting tests need no files:
 * they fill a list through SaveItem and compare the rows afterwards. Most expectations use the
 * action, source and section strings made by the fixture's Actions.
 */
#include <gtest/gtest.h>

#include "explorer/addsections/tests/addsections_fixture.h"
#include "explorer/projects/PullTable.h"

namespace {

using AddSecs::ContentsList;
using AddSecs::OutlineColumn;
using addsections_test::AddSectionsTest;
using addsections_test::kMaster2Path;

class AddContents : public AddSectionsTest {
protected:
    void Outline(const std::vector<JobOtlEntry>& rows) {
        std::vector<JobOtlEntry> entries = rows;
        std::string master = "MAST1";
        // The outline is stored from local copies, leaving the caller's rows untouched. A failed
        // ASSERT_TRUE leaves only this helper; the calling test runs on.
        ASSERT_TRUE(FileIO::SetJobOutline(job_, entries, nullptr, master, false));
    }
    static JobOtlEntry Entry(std::int32_t status, const std::string& source, const std::string& number) {
        // The number is padded with blanks to 14 characters, so "01100" gets nine. A number longer
        // than 14 would make the unsigned difference wrap round.
        return {status, source, number + std::string(14 - number.size(), ' '), "T" + number};
    }
    ContentsList Loaded(const std::string& primary = "MAST1") {
        ContentsList list;
        list.LoadSecContents({job_, primary, 1});
        return list;
    }
};

TEST_F(AddContents, TheOutlineIsReconciledWithThePullTable) {
    Lay(sections_test::kJobSections, {{"01100", "ONE"}, {"02200", "TWO"}});
    // The pull table decides which rows exist: 03300 stands only in the outline and is dropped,
    // while 02200 stands only in the table and is listed with the source Unknown.
    Outline({Entry(1, "MAST1", "01100"), Entry(1, "MAST1", "03300")});
    const ContentsList list = Loaded();
    EXPECT_EQ(Actions(list), (std::vector<std::string>{"|MAST1|01100", "|Unknown|02200"}));
    EXPECT_FALSE(list.HasPending());
}

TEST_F(AddContents, StoredStatusesBecomeActionsOnlyWhereTheFileCanBeFound) {
    Connect();
    Lay(sections_test::kMasterPath, {{"01200", "FROM MASTER"}});
    Lay(sections_test::kJobSections, {{"01200", "X"}, {"01300", "X"}, {"01400", "X"}, {"01500", "X"}});
    // 2 with a source that holds the file, 4 with one that does not.
    Outline({Entry(2, "MAST1", "01200"), Entry(4, "MAST2", "01300"), Entry(1, "MAST1", "01500")});
    const ContentsList list = Loaded();
    // 01200 keeps its action because MAST1 holds the file. 01300 loses its own because MAST2 has
    // no such section, yet it keeps its source, and 01400 has no outline entry at all.
    EXPECT_EQ(Actions(list),
              (std::vector<std::string>{"Add Section|MAST1|01200", "|MAST2|01300", "|Unknown|01400", "|MAST1|01500"}));
    EXPECT_EQ(list.rows[0].Origin, sections_test::kMasterPath);
    EXPECT_TRUE(list.HasPending());
}

TEST_F(AddContents, EveryStatusHasItsAction) {
    const std::vector<std::pair<std::int32_t, std::string>> rows{
        {1, ""}, {2, "Add Section"}, {3, "Delete"}, {4, "Overwrite Section"}, {0, "???"}, {7, "???"}};
    for (const auto& [status, action] : rows) EXPECT_EQ(AddSecs::ActionOfStatus(status), action) << status;
    ContentsList list;
    list.SaveItem("???", "MAST1", "01400", "", "");
    EXPECT_TRUE(list.HasPending());
}

TEST_F(AddContents, ANewJobProposesThePrimaryMastersTwoSections) {
    // No outline or pull table is laid out for the job. Only the submittal and reference sections
    // are proposed, 02000 is not, and without a primary master the list stays empty.
    Lay(sections_test::kMasterPath, {{"01 33 00", "SUBMITTALS"}, {"01420", "REFERENCES"}, {"02000", "OTHER"}});
    Connect("y,y,n");
    const ContentsList list = Loaded();
    EXPECT_EQ(Actions(list), (std::vector<std::string>{"Add Section|MAST1|01 33 00", "Add Section|MAST1|01420"}));
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].Title, "SUBMITTALS");
    EXPECT_TRUE(Loaded("").rows.empty());
}

TEST_F(AddContents, AMastersSectionsHaveNoSource) {
    // The table lists 02000 first, so the expected order also shows that the rows are sorted by
    // number.
    Lay(sections_test::kMasterPath, {{"02000", "B"}, {"01000", "A"}});
    ContentsList list;
    list.LoadSecContents({master_, "", 0});
    EXPECT_EQ(Actions(list), (std::vector<std::string>{"||01000", "||02000"}));
}

// A replacement from another master: undoing either of its rows leaves the same list.
TEST_F(AddContents, UndoOfEitherRowOfAReplacementWithdrawsIt) {
    // Undo changes the list, so each choice starts from a fresh one. Both end alike: the MAST2 row
    // is gone and the MAST1 row is back without its action.
    for (int undone : {0, 1}) {
        ContentsList list;
        list.SaveItem("Delete", "MAST1", "01100", "OLD", "");
        list.SaveItem("Add Section", "MAST2", "01100", "NEW", kMaster2Path);
        list.SaveItem("", "MAST1", "01200", "KEPT", "");
        list.rows[static_cast<std::size_t>(undone)].selected = true;
        EXPECT_EQ(list.UndoQuestion(),
                  undone == 0 ? "Undo Delete on MAST1 01100?" : "Undo Add Section on MAST2 01100?");
        // No number is handed back although an addition is withdrawn, unlike the undo of a lone
        // addition in the next test.
        EXPECT_TRUE(list.Undo().empty());
        list.rows[0].selected = false;
        EXPECT_EQ(Actions(list), (std::vector<std::string>{"|MAST1|01100", "|MAST1|01200"})) << undone;
        EXPECT_FALSE(list.HasPending());
    }
}

TEST_F(AddContents, UndoOfEachAction) {
    struct Row {
        const char* action;
        // The rows left after the undo, in the form Actions gives.
        std::vector<std::string> after;
        // The section numbers that Undo returns.
        std::vector<std::string> unmarked;
    };
    const std::vector<Row> rows{
        {"Overwrite Section", {"|MAST1|01100"}, {}},
        {"Overwrite Template", {"|MAST1|01100"}, {}},
        {"Add Section", {}, {"01100"}},
        {"Add Template", {}, {"01100"}},
        {"Add QM Document", {}, {"01100"}},
        {"Done", {"Done|MAST1|01100"}, {}},
        {"???", {"???|MAST1|01100"}, {}},
    };
    for (const Row& row : rows) {
        ContentsList list;
        list.SaveItem(row.action, "MAST1", "01100", "T", "");
        list.rows[0].selected = true;
        EXPECT_EQ(list.UndoCaption(), std::string("Undo ") + row.action);
        EXPECT_EQ(list.Undo(), row.unmarked) << row.action;
        EXPECT_EQ(Actions(list), row.after) << row.action;
    }
}

TEST_F(AddContents, SortingByActionPutsPendingRowsFirstAndDeletionsBeforeAdditions) {
    ContentsList list;
    // The rows are saved in an order that differs from both expected ones. Delete has to come
    // before Add Section for the same number, which neither the saving order nor the alphabet
    // would give.
    list.SaveItem("", "MAST1", "01000", "B", "");
    list.SaveItem("Add Section", "MAST2", "01100", "A", "");
    list.SaveItem("Delete", "MAST1", "01100", "C", "");
    list.ColumnClick(OutlineColumn::Action);
    EXPECT_EQ(Actions(list),
              (std::vector<std::string>{"Delete|MAST1|01100", "Add Section|MAST2|01100", "|MAST1|01000"}));
    // Clicking a different column starts in ascending order, so title A comes first and
    // sortDescending is false.
    list.ColumnClick(OutlineColumn::Title);
    EXPECT_EQ(list.rows[0].Title, "A");
    EXPECT_FALSE(list.sortDescending);
}

TEST_F(AddContents, DocumentsAreListedWithTheirExtensionAsOrigin) {
    // The file name without its extension becomes the section, and the extension passed to the
    // load becomes the origin.
    Put(std::string(sections_test::kJobSections) + "\\LETTER.tpl", "<!DOCTYPE DOC>\r\n<DOC><STL>A LETTER</STL></DOC>");
    ContentsList list;
    list.LoadOthDocContents(job_, ".tpl");
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].Section, "LETTER");
    EXPECT_EQ(list.rows[0].Origin, ".tpl");
}

}  // namespace
