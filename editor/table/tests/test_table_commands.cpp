// The grid's table commands: its context menu by the place and the selection, equal row
// heights and column widths, justification and colours, and the exchange with spreadsheet
// files (an import read into a scratch table, an export proposed beside the section).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/table/tests/table_fixture.h"
#include "testkit/row_name.h"

namespace {

using editor::table::QMCugGrid;
using editor_table_test::EditorGridPlacing;

// The rows hold three, two and one cells although the table declares three columns, so an import
// has to fill the gaps with empty cells.
constexpr const char* kWorkbook =
    "<?xml version=\"1.0\"?>\n<Workbook><Worksheet ss:Name=\"Primers\"><Table ss:ExpandedColumnCount=\"3\" "
    "ss:ExpandedRowCount=\"3\">\n<Row><Cell><Data ss:Type=\"String\">Primer</Data></Cell><Cell><Data "
    "ss:Type=\"String\">Coats</Data></Cell><Cell><Data ss:Type=\"String\">Finish</Data></Cell></Row>\n"
    "<Row><Cell><Data ss:Type=\"String\">Alkyd</Data></Cell><Cell><Data ss:Type=\"Number\">2</Data></Cell></Row>\n"
    "<Row><Cell><Data ss:Type=\"String\">Acrylic</Data></Cell></Row></Table></Worksheet></Workbook>\n";

// Adds two text forms to the placing fixture, so that a whole menu or a whole table can be
// compared as one string.
class EditorTableCommands : public EditorGridPlacing {
protected:
    std::string Captions(int column, int row, int section) {
        // Each menu item gives one line, and the items of a submenu follow theirs indented by a
        // tab. The tests below search for such runs of lines.
        return ui::MenuCaptions(Grid().OnMenuStart(column, row, section));
    }
    std::string Cells() {
        std::string out;
        // Cells of a row are joined by "|" and rows by "/", with nothing before the first cell, so
        // an empty cell shows as two separators side by side.
        const tables::TableGrid& g = Grid().Grid();
        for (int row = 0; row < g.GetNumberRows(); ++row)
            for (int col = 0; col < g.GetNumberCols(); ++col)
                out += (col > 0 ? "|" : row > 0 ? "/" : "") + g.QuickGetText(col, row);
        return out;
    }
};

TEST_F(EditorTableCommands, TheContextMenuFollowsThePlaceAndTheSelection) {
    OpenWithLines(5);
    EXPECT_EQ("", Captions(0, 1, 3)) << "the side heading has no menu";
    EXPECT_EQ("", Captions(5, 1, 1)) << "outside the cells";
    const std::string cell = Captions(0, 1, 1);
    // A find result of 0 pins the start of the menu, so an item added in front of these fails the
    // test, while the looser checks below only ask that a piece is present.
    EXPECT_EQ(0u, cell.find("U&nmerge All Cells\n-\n&Justify\n\t&Left\n")) << cell;
    EXPECT_NE(std::string::npos, cell.find("Set &Background Color for\n\t&Cell\n"));
    // Captions count from 1: the cell at column 0, row 1 is named as Row 2 and Column 1.
    EXPECT_NE(std::string::npos, cell.find("\t&Row 2\n\t&Column 1\n"));
    EXPECT_NE(std::string::npos, cell.find("Make All Rows Same &Height\nMake All Columns Same &Width\n"));
    EXPECT_NE(std::string::npos, cell.find("&Select Table\n&Properties"));
    EXPECT_EQ(std::string::npos, cell.find("&Merge Cells"));
    EXPECT_EQ(0u, Captions(0, 0, 1).find("&Unmerge Cells\n")) << "the first row is merged";
    EXPECT_EQ(0u, Captions(0, 0, 2).find("&Insert\n\tRow &Above Row 1\n")) << "a heading: only table items";
    // A block of two unmerged cells offers merging and names its cells "Selected".
    Grid().Grid().SelectRange(0, 1, 1, 1);
    // The block is the second row, whose two cells are separate; the first row is already merged.
    const std::string block = Captions(0, 1, 1);
    EXPECT_EQ(0u, block.find("&Merge Cells\n")) << block;
    EXPECT_NE(std::string::npos, block.find("\tSelected &Cells\n"));
    EXPECT_NE(std::string::npos, block.find("Make Selected Columns Same &Width"));
    // With one row its deletion is greyed.
    Grid().Grid().ClearSelections();
    // The selection is dropped first so that the menu depends on the place alone. Deleting row 0
    // then leaves a single row of two columns.
    Grid().Grid().DeleteTableRow(0, false, false);
    // The menu is kept in a variable because the iterator found below points into it.
    const std::vector<ui::MenuItem> menu = Grid().OnMenuStart(0, 0, 1);
    const auto deleting =
        std::find_if(menu.begin(), menu.end(), [](const ui::MenuItem& m) { return m.caption == "Delete"; });
    ASSERT_NE(menu.end(), deleting);
    // The first entry deletes the row and the second the column. Two columns remain, so only the
    // row's entry is greyed.
    EXPECT_TRUE(deleting->submenu[0].grayed);
    EXPECT_FALSE(deleting->submenu[1].grayed);
}

// One case of row heights before and after the command that makes the rows equal.
struct HeightsRow {
    const char* name;
    std::vector<int> before;
    std::vector<int> after;
};

class EditorSameHeights : public EditorTableCommands, public ::testing::WithParamInterface<HeightsRow> {};

TEST_P(EditorSameHeights, RowsShareTheirTotalHeight) {
    OpenWithLines(5);
    // A reference to the grid's own table, so the heights read after the command are those it set.
    tables::TableGrid& g = Grid().Grid();
    g.SetNumberRows(static_cast<int>(GetParam().before.size()));
    // The number of rows was set just before to the number of heights in the case, which keeps the
    // index inside the vector.
    for (int row = 0; row < g.GetNumberRows(); ++row)
        g.SetRowHeight(row, GetParam().before[static_cast<std::size_t>(row)]);
    Grid().OnMenuCommand(0, 0, 1, 36035);
    std::vector<int> after;
    for (int row = 0; row < g.GetNumberRows(); ++row) after.push_back(g.GetRowHeight(row));
    EXPECT_EQ(GetParam().after, after);
}

// Heights of 30, 1 and 1 add up to 32, which is 10 for each row with 2 left over, and the first
// two rows take one each: 11, 11, 10. Heights of 10, 10 and 11 differ by no more than one already
// and come out as they were.
INSTANTIATE_TEST_SUITE_P(Rows, EditorSameHeights,
                         ::testing::Values(HeightsRow{"TenTenEleven", {10, 10, 11}, {10, 10, 11}},
                                           HeightsRow{"ThirtyOneOne", {30, 1, 1}, {11, 11, 10}}),
                         testkit::RowName());

TEST_F(EditorTableCommands, ColumnsShareTheirWidthAndCellsTakeTheirJustification) {
    OpenWithLines(5);
    Grid().PlaceWindow(win::RECT{0, 0, 150, 100});
    // The widths are set after the placing, which would otherwise fit them to the window. They add
    // up to 151, one more than the window, and the command brings them to 75 each, which fills the
    // 150 exactly.
    Grid().Grid().SetColWidth(0, 100);
    Grid().Grid().SetColWidth(1, 51);
    Grid().OnMenuCommand(0, 0, 1, 36036);
    EXPECT_EQ(75, Grid().Grid().GetColWidth(0));
    EXPECT_EQ(75, Grid().Grid().GetColWidth(1));
    // The width command came before this, so the flag is cleared to make the check below tell of
    // the justification alone.
    doc->SetModifiedFlag(false);
    Grid().OnMenuCommand(1, 1, 1, 36008);
    // The alignment value holds more than the horizontal part, so it is masked before the
    // comparison.
    EXPECT_EQ(tables::kAlignCenter, Grid().Grid().EffectiveCell(1, 1).alignment & tables::kAlignHorizontal);
    EXPECT_TRUE(doc->IsModified());
    const std::string menu = Captions(1, 1, 1);
    EXPECT_NE(std::string::npos, menu.find("&Justify\n\t&Left\n\t&Right\n\t&Center\n")) << menu;
    // Index 2 is the justify item, behind the unmerge item and a separator; its third entry is the
    // centred one, as the captions above list them.
    EXPECT_TRUE(Grid().OnMenuStart(1, 1, 1)[2].submenu[2].checked) << "the cell's own alignment is checked";
    // Column headers show at 12 pixels, then hide again.
    Grid().OnMenuCommand(0, 0, 1, 36000);
    EXPECT_EQ(12, Grid().Grid().GetTH_Height());
    Grid().OnMenuCommand(0, 0, 1, 36000);
    EXPECT_EQ(0, Grid().Grid().GetTH_Height());
}

TEST_F(EditorTableCommands, ColoursAreSetThroughTheDialogAndCleared) {
    OpenWithLines(5);
    // The dialog's answer is queued before the command that opens it.
    box.Ui().AnswerColor(0x00FF00);
    Grid().OnMenuCommand(0, 1, 1, 36025);
    // The command was given at column 0 but the colour is checked in column 1, since it applies to
    // the whole row.
    EXPECT_EQ(0x00FF00u, Grid().Grid().EffectiveCell(1, 1).backColour);
    // An answer without a value stands for a cancelled dialog.
    box.Ui().AnswerColor(std::nullopt);
    Grid().OnMenuCommand(0, 0, 1, 36030);
    EXPECT_EQ(0x00FF00u, Grid().Grid().EffectiveCell(1, 1).backColour) << "Cancel changes nothing";
    // The return value tells whether a cell was cleared. Only row 1 was coloured, so clearing row
    // 0 gives 0.
    EXPECT_EQ(0, Grid().ClearBackgroundColor(0, 1, 0, 0)) << "no cell of the row had one";
    Grid().OnMenuCommand(0, 1, 1, 36031);
    tables::GridCell cell;
    Grid().Grid().GetCell(1, 1, cell);
    // Asks the cell whether it carries a background colour of its own, not which colour would be
    // shown.
    EXPECT_FALSE(cell.Has(tables::kCellBackColour));
}

TEST_F(EditorTableCommands, SelectTableSelectsTheElement) {
    OpenWithLines(5);
    Grid().OnMenuCommand(0, 0, 2, 36045);
    EXPECT_EQ(begin, view.selection.first);
    // The selection spans the opening marker, the five reserved bytes and the closing marker, so a
    // copy or a deletion takes the element whole.
    EXPECT_EQ(begin + 2 * editor::kMarkerLength + 5, view.selection.second);
}

// One file to scan. Expected is 0 for a usable workbook, 1 for a file held by another program and
// -1 for other content.
struct PrescanRow {
    const char* name;
    const char* text;
    bool lock;
    int expected;
};

class EditorSpreadsheetPrescan : public EditorTableCommands, public ::testing::WithParamInterface<PrescanRow> {};

TEST_P(EditorSpreadsheetPrescan, TellsUsableHeldAndOtherFiles) {
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\in.xml"), GetParam().text);
    // The lock file an office suite leaves lies in the same folder, named after the workbook with
    // a prefix and a trailing "#". Its presence alone marks the file as held, so the content is
    // arbitrary.
    if (GetParam().lock) testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\.~lock.in.xml#"), "x");
    // The scan is run first without a string for the bytes, as that argument may be left out.
    EXPECT_EQ(GetParam().expected, QMCugGrid::PrescanSpreadsheetFile("C:\\Jobs\\in.xml"));
    // The bytes scanned are handed on, so an import reads the file once; a held file is
    // not read.
    std::string bytes;
    EXPECT_EQ(GetParam().expected, QMCugGrid::PrescanSpreadsheetFile("C:\\Jobs\\in.xml", &bytes));
    // A file that is refused for its content still hands over its bytes; only a held one leaves
    // the string empty.
    EXPECT_EQ(GetParam().lock ? "" : GetParam().text, bytes);
}

// A row count of 0 is refused just like a missing one, although the attribute is there.
INSTANTIATE_TEST_SUITE_P(Rows, EditorSpreadsheetPrescan,
                         ::testing::Values(PrescanRow{"Workbook", kWorkbook, false, 0},
                                           PrescanRow{"HeldByAnOfficeSuite", kWorkbook, true, 1},
                                           PrescanRow{"TextWithoutRowCount", "just some text\n", false, -1},
                                           PrescanRow{"ZeroRows", "<Table ss:ExpandedRowCount=\"0\">", false, -1}),
                         testkit::RowName());

TEST_F(EditorTableCommands, AnImportTakesOverTheFileOnlyWhenItWasRead) {
    OpenWithLines(5);
    const std::string before = Cells();
    // A file the reader rejects after the prescan leaves the table as it was.
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\bad.xml"), "<Table ss:ExpandedRowCount=\"2\">\n");
    // The answers are queued in the order the command asks: leave to erase the table, the file to
    // read, then the box that reports the failure.
    box.Ui().AnswerMessage(win::IDYES, "This will erase");
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\bad.xml"});
    box.Ui().AnswerMessage(win::IDOK, "It may not be in Excel XML format");
    Grid().OnMenuCommand(0, 0, 1, 36046);
    EXPECT_EQ(before, Cells());
    // The undo list survives a failed import, so earlier edits can still be undone.
    EXPECT_EQ(0, view.undoResets);
    // No is the end of it.
    box.Ui().AnswerMessage(win::IDNO, "This will erase");
    Grid().OnMenuCommand(0, 0, 1, 36046);
    // A workbook replaces the table, one more row reserving 2 × 3 + 1 lines, and empties the undo list.
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\good.xml"), kWorkbook);
    box.Ui().AnswerMessage(win::IDYES, "This will erase");
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\good.xml"});
    Grid().OnMenuCommand(0, 0, 1, 36046);
    // The second row lacks its last cell and the third its last two. They come in as empty cells,
    // so the table keeps its three columns.
    EXPECT_EQ("Primer|Coats|Finish/Alkyd|2|/Acrylic||", Cells());
    EXPECT_EQ(7, Grid().ReservedLines());
    EXPECT_EQ(1, view.undoResets);
    // An imported table has no header rows, unlike a table read from markup without the attribute,
    // which gets one.
    EXPECT_EQ(0, Grid().Grid().HeaderRows());
}

// A small file that declares a million rows is refused with the box of a file that is not
// a workbook, and the table stays as it was.
TEST_F(EditorTableCommands, AnImportPastWhatTheFileSizeAllowsIsRefused) {
    OpenWithLines(5);
    const std::string before = Cells();
    // The file declares 2 × 1048576 cells and holds one. The refusal must come from that mismatch,
    // since the markup itself is well formed.
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\huge.xml"),
                                "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table ss:ExpandedColumnCount=\"2\" "
                                "ss:ExpandedRowCount=\"1048576\"><Row><Cell><Data ss:Type=\"String\">Primer</Data>"
                                "</Cell></Row></Table></Worksheet></Workbook>\n");
    box.Ui().AnswerMessage(win::IDYES, "This will erase");
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\huge.xml"});
    box.Ui().AnswerMessage(win::IDOK, "Unable to load file C:\\Jobs\\huge.xml.  It may not be in Excel XML format");
    Grid().OnMenuCommand(0, 0, 1, 36046);
    EXPECT_EQ(before, Cells());
    EXPECT_EQ(0, view.undoResets);
}

// Two rows, one at the sheet's default height and one set to 34.5 points, in columns of
// the sheet's default width and font.
constexpr const char* kSizedWorkbook =
    "<?xml version=\"1.0\"?>\n<Workbook><Worksheet ss:Name=\"Coatings\"><Table ss:ExpandedColumnCount=\"2\" "
    "ss:ExpandedRowCount=\"2\">\n<Row><Cell><Data ss:Type=\"String\">Sealer</Data></Cell><Cell><Data "
    "ss:Type=\"String\">One coat</Data></Cell></Row>\n<Row ss:AutoFitHeight=\"0\" ss:Height=\"34.5\"><Cell><Data "
    "ss:Type=\"String\">Enamel</Data></Cell><Cell><Data ss:Type=\"String\">Two coats</Data></Cell></Row>"
    "</Table></Worksheet></Workbook>\n";

// The sizes and formats a table shows: each row's height, each column's width, each
// cell's font and alignment.
std::string Shape(const tables::TableGrid& g) {
    // A table of two rows and two columns gives "r" and "c" entries with the sizes in pixels, then
    // a bracket for each cell with face, height, weight and alignment. Two tables of equal shape
    // give equal strings.
    std::string out;
    for (int row = 0; row < g.GetNumberRows(); ++row) out += "r" + std::to_string(g.GetRowHeight(row)) + " ";
    for (int col = 0; col < g.GetNumberCols(); ++col) out += "c" + std::to_string(g.GetColWidth(col)) + " ";
    for (int row = 0; row < g.GetNumberRows(); ++row)
        for (int col = 0; col < g.GetNumberCols(); ++col) {
            // The effective cell is used so that formats a cell takes from its defaults are
            // compared as well.
            const tables::GridCell cell = g.EffectiveCell(col, row);
            out += std::string("[") + cell.font.lfFaceName + " " + std::to_string(cell.font.lfHeight) + " " +
                   std::to_string(cell.font.lfWeight) + " a" + std::to_string(cell.alignment) + "]";
        }
    return out;
}

// An imported table is saved and opened again with the sizes and formats the import gave.
TEST_F(EditorTableCommands, AnImportedTableKeepsItsSizesAndFormatsThroughASaveAndReopen) {
    OpenWithLines(5);
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\sized.xml"), kSizedWorkbook);
    box.Ui().AnswerMessage(win::IDYES, "This will erase");
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\sized.xml"});
    Grid().OnMenuCommand(0, 0, 1, 36046);
    ASSERT_EQ("Sealer|One coat/Enamel|Two coats", Cells());
    // Kept as text, so it can be compared after the save and does not follow later changes of the
    // grid.
    const std::string imported = Shape(Grid().Grid());
    // The file holds the rows fitted to the lines the table reserves.
    tables::TableGrid fitted = Grid().Grid();
    fitted.FitRowsToLines(Grid().ReservedLines(), true);
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    ASSERT_EQ(1, doc->OnSaveDocument(editor_test::kPath));
    EXPECT_EQ(imported, Shape(Grid().Grid())) << "the save changes nothing in the open table";
    // The old document goes away with its grids, so the table is asked for anew through Grid().
    // The fitted table is a copy and remains usable.
    doc = std::make_unique<editor::CQMEditorDoc>();
    ASSERT_EQ(1, doc->OpenFile(editor_test::kPath));
    EXPECT_EQ("Sealer|One coat/Enamel|Two coats", Cells());
    // Compared with the fitted copy and not with the imported shape, since fitting the rows may
    // change their heights.
    EXPECT_EQ(Shape(fitted), Shape(Grid().Grid()));
}

TEST_F(EditorTableCommands, AnExportProposesTheSectionsNameAndWritesAWorkbook) {
    OpenWithLines(5);
    // The file chosen differs from the name proposed, so the test can tell the proposal from the
    // place written to.
    box.Ui().AnswerSaveFile("C:\\Jobs\\out.xml");
    box.Ui().AnswerMessage(win::IDOK, "Table saved in Excel XML spreadsheet format as file C:\\Jobs\\out.xml.");
    Grid().OnMenuCommand(0, 0, 1, 36047);
    const auto& prompts = box.Ui().Prompts();
    // The proposal is visible only in the prompt the dialog left behind, which is found by its
    // title.
    const auto save = std::find_if(prompts.begin(), prompts.end(),
                                   [](const ui::Prompt& p) { return p.title == "Specify a File Name"; });
    // Stops the test when the dialog did not appear, as the iterator is dereferenced next.
    ASSERT_NE(prompts.end(), save);
    EXPECT_EQ("C:\\Jobs\\EDIT_tabExcel.xml", save->defaultText);
    const std::string written = testkit::Sandbox::ReadHost(box.HostOf("C:\\Jobs\\out.xml"));
    EXPECT_NE(std::string::npos, written.find("<Workbook")) << written;
    // The ampersand is written as an entity once and not escaped a second time from the cell's
    // stored form.
    EXPECT_NE(std::string::npos, written.find("Walls &amp; ceilings"));
    // A drive that refuses the write reports it.
    testkit::DriveSpec readOnly;
    readOnly.readOnly = true;
    box.AddDrive('R', readOnly);
    box.Ui().AnswerSaveFile("R:\\out.xml");
    box.Ui().AnswerMessage(win::IDOK, "Unable to save file in Excel XML spreadsheet format.");
    Grid().OnMenuCommand(0, 0, 1, 36047);
}

}  // namespace
