// The editor's table grid on the table code, made by the document for each TAB element:
// its markup read and written back byte for byte, its attributes, its plain text and its
// revision command with one undo record per changed cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/table/tests/table_fixture.h"
#include "testkit/row_name.h"

namespace {

using editor::table::QMCugGrid;
using editor_table_test::CellRecords;
using editor_table_test::EditorTableGrid;
using editor_table_test::Section;

TEST_F(EditorTableGrid, SectionWithATableSavesToTheSameBytes) {
    const std::string body = Section("");
    Open(body, false);
    QMCugGrid& grid = Grid();
    EXPECT_EQ(2, grid.Grid().GetNumberCols());
    EXPECT_EQ(2, grid.Grid().GetNumberRows());
    EXPECT_EQ("Walls &amp; ceilings", grid.Grid().QuickGetText(0, 1));
    EXPECT_TRUE(grid.Grid().IsJoinedCell(1, 0));
    EXPECT_EQ(5, grid.ReservedLines());
    EXPECT_EQ(1, grid.Grid().HeaderRows()) << "no HEADERROWS gives 1";
    ASSERT_EQ(1, doc->SaveFile(editor_test::kPath));
    EXPECT_EQ(std::string(editor_test::kHead) + body, testkit::Sandbox::ReadHost(box.HostOf(editor_test::kPath)));
    // Markers read as the bytes do.
    Open(Section("", "<BRL/><BRL/><BRL/><BRL/><BRL/>"), false);
    EXPECT_EQ(5, Grid().ReservedLines());
    ASSERT_EQ(1, doc->SaveFile(editor_test::kPath));
    EXPECT_EQ(std::string(editor_test::kHead) + body, testkit::Sandbox::ReadHost(box.HostOf(editor_test::kPath)));
}

// A save of a section with a table that fails at a fault point of the atomic writer keeps
// the old file and the changed cell; the next save writes the cell.
class EditorTableFailedSave : public EditorTableGrid, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorTableFailedSave, LeavesTheOldFileWhole) {
    Open(Section(""), false);
    const std::string before = testkit::Sandbox::ReadHost(box.HostOf(editor_test::kPath));
    Grid().Grid().QuickSetText(0, 1, "Ceilings");
    Grid().SetModified();
    win::fault::Arm(GetParam());
    box.Ui().AnswerMessage(win::IDOK, "Error Saving File.");
    EXPECT_EQ(0, doc->SaveFile(editor_test::kPath));
    EXPECT_EQ(before, testkit::Sandbox::ReadHost(box.HostOf(editor_test::kPath)));
    EXPECT_TRUE(doc->IsModified());
    win::fault::Clear();
    EXPECT_EQ(1, doc->SaveFile(editor_test::kPath));
    EXPECT_NE(std::string::npos, testkit::Sandbox::ReadHost(box.HostOf(editor_test::kPath)).find(">Ceilings</DTA>"));
}

INSTANTIATE_TEST_SUITE_P(Points, EditorTableFailedSave, ::testing::Values("atomic.write", "atomic.rename"),
                         [](const auto& info) {
                             const std::string point = info.param;
                             return point.substr(point.find('.') + 1);
                         });

struct AttributeRow {
    const char* name;
    const char* attributes;
    int headerRows;
    int borders;
    int borderStyle;
};

class EditorTableAttributes : public EditorTableGrid, public ::testing::WithParamInterface<AttributeRow> {};

TEST_P(EditorTableAttributes, AttributesAreClampedAsTheTableReadsThem) {
    Open(Section(GetParam().attributes), false);
    EXPECT_EQ(GetParam().headerRows, Grid().Grid().HeaderRows());
    EXPECT_EQ(GetParam().borders, Grid().Grid().Borders());
    EXPECT_EQ(GetParam().borderStyle, Grid().Grid().BorderStyle());
}

INSTANTIATE_TEST_SUITE_P(Rows, EditorTableAttributes,
                         ::testing::Values(AttributeRow{"Defaults", "", 1, 3, 0},
                                           AttributeRow{"TwelveHeaderRowsGiveEight", " HEADERROWS=12", 8, 3, 0},
                                           AttributeRow{"BordersAndStyle", " BORDERS=1 BSTYLE=2", 1, 1, 2},
                                           AttributeRow{"OutOfRange", " BORDERS=7 BSTYLE=5 HEADERROWS=0", 0, 3, 0}),
                         testkit::RowName());

TEST(EditorTableGridAlone, EmptyConstructionGivesTwoByTwoWithTheDefaultCell) {
    QMCugGrid grid(nullptr, 0, 0, 1, 1);
    EXPECT_EQ(2, grid.Grid().GetNumberCols());
    EXPECT_EQ(2, grid.Grid().GetNumberRows());
    EXPECT_EQ(34, grid.Grid().GetDefRowHeight());
    EXPECT_EQ(90, grid.Grid().GetDefColWidth());
    QMCugGrid big(nullptr, 31, 401, 3, 0);
    EXPECT_EQ(2, big.InitialColumns());
    EXPECT_EQ(2, big.InitialRows());
    QMCugGrid largest(nullptr, 30, 400, 3, 0);
    EXPECT_EQ(30, largest.Grid().GetNumberCols());
    EXPECT_EQ(400, largest.Grid().GetNumberRows());
}

TEST(EditorTableGridAlone, PlainTextGivesRowsOfTabbedCells) {
    QMCugGrid grid(nullptr, 2, 2, 3, 0);
    grid.Grid().QuickSetText(0, 0, "one");
    grid.Grid().QuickSetText(1, 0, "two\tthree");
    grid.Grid().QuickSetText(0, 1, "four");
    grid.Grid().QuickSetText(1, 1, "five");
    EXPECT_EQ("one\ttwo three\t\r\nfour\tfive\t\r\n", QMCugGrid::TabbedCells(grid.Grid(), std::string::npos));
    // A covered cell gives only its tab; text without room is left out cell by cell.
    grid.Grid().JoinCells(0, 1, 1, 1);
    EXPECT_EQ("one\ttwo three\t\r\nfour\t\t\r\n", QMCugGrid::TabbedCells(grid.Grid(), std::string::npos));
    EXPECT_EQ("one\t\t\r\n\t", QMCugGrid::TabbedCells(grid.Grid(), 9));
}

TEST_F(EditorTableGrid, RevisionCommandRecordsEachChangedCell) {
    CellRecords cells;
    Open(Section(""), false);
    doc->SetUndoRecorder(&cells);
    doc->SetModifiedFlag(false);
    Grid().RemoveRevisions(-1, -1, -1, -1, editor::kRemoveAllRevisions);
    EXPECT_EQ((std::vector<std::string>{"EditCell 1,1 Two<ADD> more</ADD> coats<DEL> of gloss</DEL>"}), cells.log);
    EXPECT_EQ("Two coats of gloss", Grid().Grid().QuickGetText(1, 1));
    EXPECT_TRUE(doc->IsModified());
    doc->SetUndoRecorder(&records);
}

// Carrying out the revisions keeps the added text and drops the deleted, with no undo
// record; a cell of a lone begin tag (5 characters) is left as it is.
TEST_F(EditorTableGrid, ExecuteRevisionsKeepsAdditionsWithoutUndoRecords) {
    CellRecords cells;
    Open(Section(""), false);
    doc->SetUndoRecorder(&cells);
    doc->SetModifiedFlag(false);
    Grid().Grid().QuickSetText(0, 0, "<ADD>");
    EXPECT_EQ(1, Grid().ExecuteRevisions(-1, -1, -1, -1));
    EXPECT_EQ("Two more coats", Grid().Grid().QuickGetText(1, 1));
    EXPECT_EQ("<ADD>", Grid().Grid().QuickGetText(0, 0));
    EXPECT_TRUE(cells.log.empty());
    EXPECT_TRUE(doc->IsModified());
    doc->SetUndoRecorder(&records);
}

// A tag that cells may not hold, in the second row and third column, makes one log line;
// a covered cell is not checked.
TEST_F(EditorTableGrid, ValidationLogsTheCellThatHoldsAForbiddenTag) {
    const std::string block =
        "<WBK><TDA COLUMNCOUNT=\"3\" ROWCOUNT=\"2\"><ROW><CEL MERGEACROSS=\"1\"><DTA>a <SUB>b</SUB></DTA></CEL>"
        "<CEL INDEX=\"3\"><DTA>c</DTA></CEL></ROW><ROW><CEL><DTA>d<ADD>e</ADD></DTA></CEL><CEL><DTA>f</DTA></CEL>"
        "<CEL><DTA>g<TXT>h</TXT></DTA></CEL></ROW></TDA></WBK>\r\n";
    Open("<SEC><TXT>x<TAB>\r\n" + block + "<BRL/><BRL/></TAB></TXT></SEC>", false);
    EXPECT_EQ(0, doc->Validate("C:\\Jobs\\EDIT.log", editor_test::kPath));
    const std::string log = testkit::Sandbox::ReadHost(box.HostOf("C:\\Jobs\\EDIT.log"));
    const std::string line =
        "<LST>Subpart unknown - Rules Violation: Table Cells Cannot Contain 'TXT' in table at row 2, column "
        "3.\x14</LST>";
    EXPECT_NE(std::string::npos, log.find(line)) << log;
    EXPECT_EQ(log.find("in table at"), log.rfind("in table at")) << log;
}

}  // namespace
