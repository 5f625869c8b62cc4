// The table commands of a grid: its context menu, the commands of it and of the Table
// menu (justification, background colours, equal heights and widths, column headers,
// rows, columns and merges, selecting the table, Table Properties) and the exchange with
// spreadsheet files: an import read into a scratch table that is taken over only when
// the file was read, an export written through the atomic writer.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/table/qm_cug_grid.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/ui_dialogs.h"

namespace editor::table {
namespace {

// The two bits tell SetCellsAlignment where its value goes. They are tested separately, so a call
// with both set would write the same value as alignment and as border.
constexpr int kAlignmentBit = 0x8000;
constexpr int kBorderBit = 0x800;
// Bounds both loops over the colour dialog's custom slots, so the profile keys run from Color0 to
// Color15.
constexpr int kCustomColours = 16;
constexpr std::size_t kPrescanLine = 300;
constexpr const char* kSpreadsheetFilter = "Excel XML Spreadsheet (*.xml)|*.xml|";

// The format must hold exactly one %d, since n is the one argument passed. "Row &Above Row %d"
// with 3 gives "Row &Above Row 3"; a longer result is cut at 63 characters.
std::string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string ColourKey(int index) { return "Color" + std::to_string(index); }

// An office suite that holds a file keeps its lock file beside it.
bool LockedBySuite(const std::string& path) {
    // For C:\Jobs\rates.xml the name tested is C:\Jobs\.~lock.rates.xml#. A path without a
    // backslash gives a lock name without a folder, looked up relative to the current one.
    const std::size_t slash = path.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string lock = folder + ".~lock." + path.substr(slash == std::string::npos ? 0 : slash + 1) + "#";
    return win::GetFileAttributes(lock.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

// 0 when the text gives a row count above 0 where a spreadsheet file gives it, else -1.
int ScanRowCount(std::string_view text) {
    // A cheap test made on the raw text before the real reader runs. It walks line by line and,
    // inside a long line, piece by piece, and stops at the first count it can read.
    static constexpr std::string_view kCount = "ss:ExpandedRowCount";
    for (std::size_t line = 0; line < text.size();) {
        std::size_t end = text.find('\n', line);
        if (end == std::string_view::npos) end = text.size();
        // A line is read at most 300 characters at a time.
        for (std::size_t piece = line; piece < end; piece += kPrescanLine) {
            // The name, the =" and the first digit must all lie in this one piece to count. The
            // minimum keeps the last piece of a line from running into the next line.
            const std::string_view part = text.substr(piece, std::min(kPrescanLine, end - piece));
            const std::size_t at = part.find(kCount);
            if (at == std::string_view::npos) continue;
            // The search begins after the name and takes the next =" in the piece. The digit is
            // expected two characters further on, which is why quote + 2 is checked against the
            // piece's length before it is read.
            const std::size_t quote = part.find("=\"", at + kCount.size());
            if (quote == std::string_view::npos || quote + 2 >= part.size() ||
                !std::isdigit(static_cast<unsigned char>(part[quote + 2]))) {
                continue;
            }
            // The first readable count settles the answer, even when it is 0. For
            // ss:ExpandedRowCount="52" the text from the digit on is 52"..., atoi stops at the
            // closing quote, and 52 > 0 returns 0.
            return std::atoi(std::string(part.substr(quote + 2)).c_str()) > 0 ? 0 : -1;
        }
        // Steps over the line feed. For a last line without one, end is the text's size, so this
        // goes past it and ends the loop.
        line = end + 1;
    }
    return -1;
}

// A range of whole cells inside the grid, its ends in order.
bool RangeInside(const tables::TableGrid& grid, int firstColumn, int lastColumn, int firstRow, int lastRow) {
    // Both ends are inclusive, so the last column and row must be below the counts. A place with
    // column or row -1 fails here, and so does any range on a grid without rows or columns;
    // callers rely on that instead of checking for themselves.
    return firstColumn >= 0 && firstRow >= 0 && lastColumn >= firstColumn && lastRow >= firstRow &&
           lastColumn < grid.GetNumberCols() && lastRow < grid.GetNumberRows();
}

// An imported sheet's default sizes and font give way to those of the editor's grid, each
// row and column keeping its size: the block the editor writes leaves out sizes equal to
// the grid's defaults, and the editor reads blocks into grids of its own defaults, whose
// cells take no font from a block.
void TakeEditorDefaults(tables::TableGrid& imported, const tables::TableGrid& editorGrid) {
    // Each size is read while the imported defaults are still in force and written back as the
    // row's or column's own. Done after the defaults below are replaced, this could no longer keep
    // the sizes of the sheet.
    for (int row = 0; row < imported.GetNumberRows(); ++row) imported.SetRowHeight(row, imported.GetRowHeight(row));
    for (int col = 0; col < imported.GetNumberCols(); ++col) imported.SetColWidth(col, imported.GetColWidth(col));
    imported.SetDefRowHeight(editorGrid.GetDefRowHeight());
    imported.SetDefColWidth(editorGrid.GetDefColWidth());
    tables::GridCell defaults;
    imported.GetGridDefault(defaults);
    tables::GridCell editorDefaults;
    editorGrid.GetGridDefault(editorDefaults);
    // Only the font flag comes from the editor's default cell; the sheet's other default
    // properties stay. Clearing the bit first matters when the editor's default has no font flag,
    // because the sheet's flag must then go too.
    defaults.properties = (defaults.properties & ~tables::kCellFont) | (editorDefaults.properties & tables::kCellFont);
    defaults.font = editorDefaults.font;
    imported.SetGridDefault(defaults);
}

}  // namespace

// Returns false only when nothing is selected and the cell lies outside the grid. The block is
// filled in even then, with that outside cell, so a caller has to look at the result before using
// it.
bool QMCugGrid::BlockOrCell(int column, int row, tables::CellRange& block) const {
    if (grid_.GetSelectedBlock(block)) return true;
    block = {column, row, column, row};
    return RangeInside(grid_, column, column, row, row);
}

// Where a command was given: the cell, whether in the cells (section 1) or the top
// heading, and the selected block or else the cell it acts on.
struct QMCugGrid::CommandPlace {
    QMCugGrid& grid;
    int column;
    int row;
    // Commands that need a real cell, such as justifying, merging and unmerging, do nothing when
    // this is false.
    bool cells;
    // The result of BlockOrCell; while it is false the block may name a cell outside the grid.
    bool hasCell;
    tables::CellRange block;

    int Rows() const { return grid.grid_.GetNumberRows(); }
    int Columns() const { return grid.grid_.GetNumberCols(); }
    // Ranges are start column, start row, end column, end row, all inclusive: row 1 of a
    // three-column table is {0, 1, 2, 1}. Nothing is checked here. With row -1 the range goes on
    // to SetBackgroundColor or ClearBackgroundColor, which refuse it through RangeInside.
    tables::CellRange WholeRow() const { return {0, row, Columns() - 1, row}; }
    tables::CellRange WholeColumn() const { return {column, 0, column, Rows() - 1}; }
    tables::CellRange WholeTable() const { return {0, 0, Columns() - 1, Rows() - 1}; }
    void Justify(int alignment) const {
        if (cells && hasCell)
            grid.SetCellsAlignment(block.startCol, block.startRow, block.endCol, block.endRow, kAlignmentBit,
                                   alignment);
    }
    // The order of arguments changes here: the colour methods take both columns and then both
    // rows, while SetCellsAlignment takes the first cell and then the last cell. All are plain
    // ints, so a mix-up would still build.
    void SetColour(const tables::CellRange& range) const {
        grid.SetBackgroundColor(range.startCol, range.endCol, range.startRow, range.endRow);
    }
    void ClearColour(const tables::CellRange& range) const {
        grid.ClearBackgroundColor(range.startCol, range.endCol, range.startRow, range.endRow);
    }
    // The selected rows or columns when the selection spans several, else all (last -1).
    void SameHeight() const {
        tables::CellRange selected;
        // A selection inside a single row does not count as a span, so the command then evens out
        // the whole table. The caption follows the same rule through SpansRows.
        const bool span = grid.grid_.GetSelectedBlock(selected) && selected.endRow > selected.startRow;
        grid.MakeRowsSameHeight(span ? selected.startRow : 0, span ? selected.endRow : -1);
    }
    void SameWidth() const {
        tables::CellRange selected;
        const bool span = grid.grid_.GetSelectedBlock(selected) && selected.endCol > selected.startCol;
        grid.MakeColumnsSameWidth(span ? selected.startCol : 0, span ? selected.endCol : -1);
    }
};

// Where a context menu was opened: the clicked cell and the selected block, else the cell.
struct QMCugGrid::MenuPlace {
    int column;
    int row;
    // Starts as the clicked cell alone, so with no selection neither SpansRows nor SpansColumns
    // holds and captions take their single form.
    tables::CellRange block;

    bool SpansRows() const { return block.endRow > block.startRow; }
    bool SpansColumns() const { return block.endCol > block.startCol; }
    bool Several() const { return SpansRows() || SpansColumns(); }
};

// How a command's context-menu caption is completed at the menu's place: as given, with
// the clicked row or column counted from 1, or the other caption when the block spans
// several cells, rows or columns.
enum class CaptionForm { kFixed, kRowNumber, kColumnNumber, kSeveralCells, kSeveralRows, kSeveralColumns };

// One table command: its context-menu caption, what it does at the place it was given,
// when the Table menu enables it at the current cell (no rule: always; the context menu
// greys it by the same rule at the clicked cell), when the context menu checks it, whether
// the grid repaints after it, and whether the cell editor hands it over while a cell is
// being edited.
struct QMCugGrid::TableCommand {
    int command;
    // For the kRowNumber and kColumnNumber forms this is a format for Numbered and needs its one
    // %d; in the other forms it is shown as it stands.
    const char* caption;
    CaptionForm form = CaptionForm::kFixed;
    // Must be set for the three kSeveral forms, because Caption turns it into a string without a
    // test for null.
    const char* spanCaption = nullptr;
    // Has no default and is called without a test, so each entry must give one. It must also cope
    // with a place outside the grid, since OnMenuCommand does not ask the enabled rule before
    // calling it.
    void (*run)(const CommandPlace& place);
    bool (*enabled)(const QMCugGrid& grid, int column, int row) = nullptr;
    bool (*checked)(const QMCugGrid& grid, const MenuPlace& place) = nullptr;
    // The colour commands leave this off because SetBackgroundColor and ClearBackgroundColor
    // invalidate the window themselves, and only once a change was made.
    bool repaint = false;
    bool fromCellEditor = true;

    bool EnabledAt(const QMCugGrid& grid, int column, int row) const {
        return enabled == nullptr || enabled(grid, column, row);
    }
    std::string Caption(const MenuPlace& place) const {
        // Places count from 0 and captions from 1, so the row at index 0 reads "Row 1". The
        // kSeveral forms look at the block, not at the clicked cell.
        switch (form) {
            case CaptionForm::kRowNumber:
                return Numbered(caption, place.row + 1);
            case CaptionForm::kColumnNumber:
                return Numbered(caption, place.column + 1);
            case CaptionForm::kSeveralCells:
                return place.Several() ? spanCaption : caption;
            case CaptionForm::kSeveralRows:
                return place.SpansRows() ? spanCaption : caption;
            case CaptionForm::kSeveralColumns:
                return place.SpansColumns() ? spanCaption : caption;
            case CaptionForm::kFixed:
                break;
        }
        return caption;
    }
};

// Searches the one table that the context menu, the Table menu and the cell editor all consult, so
// a command's caption, rule and action stay together. The result points into static storage and
// stays valid; an unknown command gives null.
const QMCugGrid::TableCommand* QMCugGrid::FindTableCommand(int command) {
    using P = const CommandPlace&;
    using G = const QMCugGrid&;
    using M = const MenuPlace&;
    // Being static, this and the next helper can be used in the lambdas below without a capture.
    // That matters because only lambdas without captures convert to the plain function pointers
    // TableCommand holds.
    static constexpr auto inside = [](G, int column, int row) { return column >= 0 && row >= 0; };
    // A justification is checked when it is the one cell's own.
    static constexpr auto aligned = [](G grid, M place, int bit) {
        // With several cells in the block no justification is checked, even if all of them agree.
        // The mask leaves just the horizontal part, so other alignment bits do not keep the check
        // off.
        return !place.Several() &&
               (grid.grid_.EffectiveCell(place.column, place.row).alignment & tables::kAlignHorizontal) == bit;
    };
    // The fields of an entry must be named in the order TableCommand declares them, as designated
    // initializers require. The order of the entries has no effect on the menus, which MenuEntry
    // lists arrange; each command named in those lists needs an entry here.
    static constexpr TableCommand kCommands[] = {
        {.command = kShowColumnHeaders,
         .caption = "S&how Column Headers",
         .run = [](P p) { p.grid.ShowColumnHeaders(); },
         .checked = [](G grid, M) { return grid.grid_.GetTH_Height() >= 2; }},
        {.command = kJustifyLeft,
         .caption = "&Left",
         .run = [](P p) { p.Justify(tables::kAlignLeft); },
         .enabled = inside,
         .checked = [](G grid, M place) { return aligned(grid, place, tables::kAlignLeft); },
         .repaint = true},
        {.command = kJustifyRight,
         .caption = "&Right",
         .run = [](P p) { p.Justify(tables::kAlignRight); },
         .enabled = inside,
         .checked = [](G grid, M place) { return aligned(grid, place, tables::kAlignRight); },
         .repaint = true},
        {.command = kJustifyCenter,
         .caption = "&Center",
         .run = [](P p) { p.Justify(tables::kAlignCenter); },
         .enabled = inside,
         .checked = [](G grid, M place) { return aligned(grid, place, tables::kAlignCenter); },
         .repaint = true},
        {.command = kRowAbove,
         .caption = "Row &Above Row %d",
         .form = CaptionForm::kRowNumber,
         .run =
             [](P p) {
                 // The same test as the enabled rule, repeated because the command can arrive
                 // without that rule having been asked.
                 if (p.row >= 0) p.grid.grid_.InsertTableRow(p.row, true);
             },
         .enabled = [](G, int, int row) { return row >= 0; },
         .repaint = true},
        {.command = kRowBelow,
         .caption = "Row &Below Row %d",
         .form = CaptionForm::kRowNumber,
         .run =
             [](P p) {
                 // The new row goes in at the index after the current one. On the last of five
                 // rows, index 4, it is inserted at 5, which appends it; hence the test against
                 // the row count here, which inserting above does not need.
                 if (p.row >= 0 && p.row < p.Rows()) p.grid.grid_.InsertTableRow(p.row + 1, true);
             },
         .repaint = true},
        {.command = kColumnBefore,
         .caption = "Column B&efore Column %d",
         .form = CaptionForm::kColumnNumber,
         .run =
             [](P p) {
                 if (p.column >= 0) p.grid.grid_.InsertTableColumn(p.column, true);
             },
         .enabled = [](G, int column, int) { return column >= 0; },
         .repaint = true},
        {.command = kColumnAfter,
         .caption = "Column &After Column %d",
         .form = CaptionForm::kColumnNumber,
         .run =
             [](P p) {
                 if (p.column >= 0 && p.column < p.Columns()) p.grid.grid_.InsertTableColumn(p.column + 1, true);
             },
         .repaint = true},
        {.command = kDeleteRow,
         .caption = "&Row %d",
         .form = CaptionForm::kRowNumber,
         .run =
             [](P p) {
                 if (p.row >= 0 && p.row < p.Rows()) p.grid.grid_.DeleteTableRow(p.row, true, true);
             },
         .enabled = [](G grid, int, int) { return grid.grid_.GetNumberRows() > 1; },
         .repaint = true},
        {.command = kDeleteColumn,
         .caption = "&Column %d",
         .form = CaptionForm::kColumnNumber,
         .run =
             [](P p) {
                 if (p.column >= 0 && p.column < p.Columns()) p.grid.grid_.DeleteTableColumn(p.column, true, true);
             },
         .enabled = [](G grid, int, int) { return grid.grid_.GetNumberCols() > 1; },
         .repaint = true},
        {.command = kSetCells,
         .caption = "&Cell",
         .form = CaptionForm::kSeveralCells,
         .spanCaption = "Selected &Cells",
         .run = [](P p) { p.SetColour(p.block); }},
        {.command = kSetRow, .caption = "&Row", .run = [](P p) { p.SetColour(p.WholeRow()); }},
        {.command = kSetColumn, .caption = "C&olumn", .run = [](P p) { p.SetColour(p.WholeColumn()); }},
        {.command = kSetTable, .caption = "&Table", .run = [](P p) { p.SetColour(p.WholeTable()); }},
        {.command = kClearCells,
         .caption = "&Cell",
         .form = CaptionForm::kSeveralCells,
         .spanCaption = "Selected &Cells",
         .run = [](P p) { p.ClearColour(p.block); }},
        {.command = kClearRow, .caption = "&Row", .run = [](P p) { p.ClearColour(p.WholeRow()); }},
        {.command = kClearColumn, .caption = "C&olumn", .run = [](P p) { p.ClearColour(p.WholeColumn()); }},
        {.command = kClearTable, .caption = "&Table", .run = [](P p) { p.ClearColour(p.WholeTable()); }},
        {.command = kUnmergeAll,
         .caption = "U&nmerge All Cells",
         .run =
             [](P p) {
                 if (p.cells) p.grid.grid_.UnmergeAllCells(true);
             },
         .repaint = true},
        {.command = kMerge,
         .caption = "&Merge Cells",
         .run =
             [](P p) {
                 // Works on the grid's own selection and not on the block of the place, which may
                 // be just the clicked cell.
                 if (p.cells) p.grid.grid_.MergeSelectedCells();
             },
         .enabled =
             [](G grid, int, int) {
                 // Merging needs a real selection of at least two cells with no joined cell among
                 // them. A selected block of one cell is not enough, and the clicked column and
                 // row play no part.
                 tables::CellRange block;
                 return grid.grid_.GetSelectedBlock(block) &&
                        (block.endCol > block.startCol || block.endRow > block.startRow) && !grid.AnyJoined(block);
             },
         .repaint = true,
         .fromCellEditor = false},
        {.command = kUnmerge,
         .caption = "&Unmerge Cells",
         .run =
             [](P p) {
                 if (p.cells) p.grid.grid_.UnmergeCell(p.column, p.row, true);
             },
         .enabled = [](G grid, int column, int row) { return grid.grid_.IsJoinedCell(column, row); },
         .repaint = true},
        {.command = kSameHeight,
         .caption = "Make All Rows Same &Height",
         .form = CaptionForm::kSeveralRows,
         .spanCaption = "Make Selected Rows Same &Height",
         .run = [](P p) { p.SameHeight(); },
         .repaint = true},
        {.command = kSameWidth,
         .caption = "Make All Columns Same &Width",
         .form = CaptionForm::kSeveralColumns,
         .spanCaption = "Make Selected Columns Same &Width",
         .run = [](P p) { p.SameWidth(); },
         .repaint = true},
        {.command = kCheckReference,
         .caption = "&Check Reference...",
         .run =
             [](P p) {
                 // The text is fetched first and tested after it, so the reference passed on to
                 // the view is the very one that was tested. From a heading, or on a cell without
                 // a reference, nothing happens.
                 if (const std::string reference = p.grid.ReferenceAtMenuPoint(p.column, p.row);
                     p.cells && p.grid.view_ != nullptr && !reference.empty()) {
                     p.grid.view_->GridCheckReference(reference);
                 }
             },
         .fromCellEditor = false},
        {.command = kSelectTable,
         .caption = "&Select Table",
         .run =
             [](P p) {
                 const QMCugGrid& grid = p.grid;
                 // Both ends of the table's element must be known; a negative value for either
                 // leaves the selection in the view as it was.
                 if (grid.view_ != nullptr && grid.elementStart_ >= 0 && grid.elementEnd_ >= 0)
                     grid.view_->GridSelect(grid.elementStart_, grid.elementEnd_);
             }},
        {.command = kImport, .caption = "Import Excel &XML Spreadsheet", .run = [](P p) { p.grid.ImportExcelXml(); }},
        {.command = kExport, .caption = "Export Excel X&ML Spreadsheet", .run = [](P p) { p.grid.ExportExcelXml(); }},
        {.command = kProperties,
         .caption = "&Properties",
         .run =
             [](P p) {
                 if (p.grid.view_ != nullptr && p.grid.entry != nullptr) p.grid.view_->GridTableProperties(p.grid);
             }},
    };
    for (const TableCommand& row : kCommands)
        if (row.command == command) return &row;
    // Callers read null differently: OnMenuCommand ignores the command, CellEditorHandsOver keeps
    // it in the cell editor, and TableCommandEnabled reports it as enabled.
    return nullptr;
}

// One entry of the context menu: a command, a popup of commands, or a separator (no
// command, no popup), shown when its condition holds at the place (none: always) and,
// where asked, only while its command is enabled there.
struct QMCugGrid::MenuEntry {
    int command = 0;
    const char* popup = nullptr;
    // Shorter lists are filled up with zeros, which AppendMenuEntries skips, so no command shown
    // in a popup may have the number 0.
    std::array<int, 4> items{};  // a popup's commands; 0 ends them
    // Takes the grid as non-const because ReferenceAtMenuPoint, which one of the conditions calls,
    // is not a const method.
    bool (*shown)(QMCugGrid& grid, const MenuPlace& place) = nullptr;
    // Meant for entries with a command only: AppendMenuEntries looks the command up and uses the
    // result at once, and a popup or separator has none to find.
    bool whenEnabled = false;
};

std::vector<ui::MenuItem> QMCugGrid::OnMenuStart(int column, int row, int section) {
    std::vector<ui::MenuItem> menu;
    // An empty menu is the answer for section 3 and for any place outside the grid. The builders
    // below can therefore count on a valid clicked cell.
    if (section == 3 || !RangeInside(grid_, column, column, row, row)) return menu;
    // A click at column 2, row 4 starts with the block {2, 4, 2, 4}; a selected block then takes
    // its place, while column and row stay those of the click.
    MenuPlace place{column, row, {column, row, column, row}};
    grid_.GetSelectedBlock(place.block);
    // Only a click in the cells gets the cell entries. Their list ends in a separator, which is
    // why they must come before the table entries.
    if (section == 1) AppendCellMenuItems(menu, place);
    AppendTableMenuItems(menu, place);
    return menu;
}

void QMCugGrid::AppendCellMenuItems(std::vector<ui::MenuItem>& menu, const MenuPlace& place) {
    using M = const MenuPlace&;
    // Used by Check Reference and by the separator under it, so that both appear or vanish
    // together and no stray line is left at the top of the menu.
    static constexpr auto reference = [](QMCugGrid& grid, M p) {
        return !grid.ReferenceAtMenuPoint(p.column, p.row).empty();
    };
    // Merge and Unmerge are never shown together: the first needs the clicked cell to be unjoined,
    // the second needs it joined. An empty entry is a separator.
    static constexpr MenuEntry kCellEntries[] = {
        {.command = kCheckReference, .shown = reference},
        {.shown = reference},
        {.command = kMerge,
         .shown = [](QMCugGrid& grid, M p) { return !grid.grid_.IsJoinedCell(p.column, p.row); },
         .whenEnabled = true},
        {.command = kUnmerge, .whenEnabled = true},
        {.command = kUnmergeAll},
        {},
        {.popup = "&Justify", .items = {kJustifyLeft, kJustifyRight, kJustifyCenter}},
        {},
        {.popup = "Set &Background Color for", .items = {kSetCells, kSetRow, kSetColumn, kSetTable}},
        {.popup = "Clear Back&ground Color for", .items = {kClearCells, kClearRow, kClearColumn, kClearTable}},
        {},
    };
    AppendMenuEntries(menu, kCellEntries, place);
}

void QMCugGrid::AppendTableMenuItems(std::vector<ui::MenuItem>& menu, const MenuPlace& place) {
    // No entry here has a condition, so this part keeps its layout at every place. Commands that
    // do not apply are greyed instead: in a table with one row, the Delete popup still lists the
    // row, greyed.
    static constexpr MenuEntry kTableEntries[] = {
        {.popup = "&Insert", .items = {kRowAbove, kRowBelow, kColumnBefore, kColumnAfter}},
        {},
        {.popup = "Delete", .items = {kDeleteRow, kDeleteColumn}},
        {},
        {.command = kSameHeight},
        {.command = kSameWidth},
        {},
        {.command = kImport},
        {.command = kExport},
        {},
        {.command = kShowColumnHeaders},
        {},
        {.command = kSelectTable},
        {.command = kProperties},
    };
    AppendMenuEntries(menu, kTableEntries, place);
}

void QMCugGrid::AppendMenuEntries(std::vector<ui::MenuItem>& menu, std::span<const MenuEntry> entries,
                                  const MenuPlace& place) {
    for (const MenuEntry& entry : entries) {
        // Both filters drop an entry altogether. A command without whenEnabled that fails its rule
        // still gets in and is greyed by CommandItem.
        if (entry.shown != nullptr && !entry.shown(*this, place)) continue;
        if (entry.whenEnabled && !FindTableCommand(entry.command)->EnabledAt(*this, place.column, place.row)) continue;
        ui::MenuItem item;
        if (entry.popup != nullptr) {
            // Commands inside a popup are not filtered by the rules, only greyed, so a popup stays
            // even when none of its commands can be used.
            item.caption = entry.popup;
            for (const int command : entry.items)
                if (command != 0) item.submenu.push_back(CommandItem(command, place));
        } else if (entry.command != 0) {
            item = CommandItem(entry.command, place);
        } else {
            item.separator = true;
        }
        menu.push_back(std::move(item));
    }
}

ui::MenuItem QMCugGrid::CommandItem(int command, const MenuPlace& place) const {
    // The lookup is used without a test for null, so every command placed in an entry list must
    // have its entry in FindTableCommand's table.
    const TableCommand& row = *FindTableCommand(command);
    ui::MenuItem item{row.Caption(place), command};
    item.grayed = !row.EnabledAt(*this, place.column, place.row);
    item.checked = row.checked != nullptr && row.checked(*this, place);
    return item;
}

// Ends are inclusive and one joined cell is enough. The merge rule uses this to keep a new join
// from overlapping one that is already there.
bool QMCugGrid::AnyJoined(const tables::CellRange& block) const {
    for (int r = block.startRow; r <= block.endRow; ++r)
        for (int c = block.startCol; c <= block.endCol; ++c)
            if (grid_.IsJoinedCell(c, r)) return true;
    return false;
}

bool QMCugGrid::CellEditorHandsOver(int command) {
    const TableCommand* row = FindTableCommand(command);
    // A command not found in the table stays with the cell editor.
    return row != nullptr && row->fromCellEditor;
}

void QMCugGrid::OnMenuCommand(int column, int row, int section, int command) {
    // An open edit is finished before the command is even looked up, so no editor is left open on
    // a cell that the command may move, join or delete.
    if (Editing()) FinishEdit(true);
    const TableCommand* found = FindTableCommand(command);
    if (found == nullptr) return;
    // The block and hasCell are placeholders until the next line fills them in; run must not be
    // called before that.
    CommandPlace place{*this, column, row, section == 1, false, {}};
    place.hasCell = BlockOrCell(column, row, place.block);
    found->run(place);
    // The grid may have no window, and the command has then still done its work on the table.
    if (found->repaint && window_ != nullptr) window_->Invalidate();
}

std::string QMCugGrid::ReferenceAtMenuPoint(int column, int row) {
    std::string reference;
    // The text is used only when GetHotSpotText reports a hit; otherwise the answer is an empty
    // string, which callers take as no reference.
    return GetHotSpotText(column, row, reference, true) ? reference : std::string();
}

void QMCugGrid::RunTableCommand(int command) {
    // The Table menu acts on the current cell. Passing section 1 makes the place count as in the
    // cells, without which justifying, merging and unmerging would do nothing.
    OnMenuCommand(grid_.GetCurrentCol(), grid_.GetCurrentRow(), 1, command);
}

bool QMCugGrid::TableCommandEnabled(int command) const {
    const TableCommand* found = FindTableCommand(command);
    // A command this table does not know is reported as enabled, so it is not this method that
    // greys it.
    return found == nullptr || found->EnabledAt(*this, grid_.GetCurrentCol(), grid_.GetCurrentRow());
}

int QMCugGrid::SetCellsAlignment(int firstColumn, int firstRow, int lastColumn, int lastRow, int what, int value) {
    // The 1 for a bad range is also the starting value of result. After that, the result is the
    // one of the last SetCell, and it decides whether the table is marked as modified.
    if (!RangeInside(grid_, firstColumn, lastColumn, firstRow, lastRow)) return 1;
    int result = 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstColumn; col <= lastColumn; ++col) {
            // A new cell for each position, read, changed and written back whole, so its other
            // attributes survive and nothing carries over from the cell before.
            tables::GridCell cell;
            grid_.GetCell(col, row, cell);
            if (what & kAlignmentBit) cell.SetAlignment(value);
            if (what & kBorderBit) cell.SetBorder(value);
            result = grid_.SetCell(col, row, cell);
        }
    }
    if (result == tables::kGridSuccess) SetModified();
    return result;
}

int QMCugGrid::SetBackgroundColor(int firstColumn, int lastColumn, int firstRow, int lastRow) {
    if (!RangeInside(grid_, firstColumn, lastColumn, firstRow, lastRow)) return 0;
    ui::ColorRequest request;
    // The dialog opens on the colour shown by the range's first cell, even when the other cells
    // differ; CC_RGBINIT is what makes it use that colour.
    request.color = grid_.EffectiveCell(firstColumn, firstRow).backColour;
    request.flags = win::CC_RGBINIT | win::CC_ANYCOLOR | win::CC_FULLOPEN;
    // The user's custom colours are loaded for each call; a key that is missing gives 0, which is
    // black.
    for (int i = 0; i < kCustomColours; ++i) {
        request.custom[static_cast<std::size_t>(i)] = static_cast<win::COLORREF>(
            CQMEditorApp::GetProfileInt("CUSTOMCOLORS", ColourKey(i).c_str(), 0, "quillsgml.ini"));
    }
    const std::optional<ui::ColorChoice> choice = ui::AskColor(request);
    // Cancelling returns before any cell or profile key is written.
    if (!choice) return 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstColumn; col <= lastColumn; ++col) {
            tables::GridCell cell;
            grid_.GetCell(col, row, cell);
            cell.SetBackColour(choice->color);
            grid_.SetCell(col, row, cell);
        }
    }
    SetModified();
    if (window_ != nullptr) window_->Invalidate();
    for (int i = 0; i < kCustomColours; ++i) {
        // Stored as a decimal number, the form GetProfileInt reads back. Pure red is 255, and the
        // largest colour, 16777215, still fits an int.
        const std::string value = std::to_string(choice->custom[static_cast<std::size_t>(i)]);
        CQMEditorApp::WriteProfileString("CUSTOMCOLORS", ColourKey(i).c_str(), value.c_str(), "quillsgml.ini");
    }
    return 1;
}

int QMCugGrid::ClearBackgroundColor(int firstColumn, int lastColumn, int firstRow, int lastRow) {
    if (!RangeInside(grid_, firstColumn, lastColumn, firstRow, lastRow)) return 0;
    bool changed = false;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstColumn; col <= lastColumn; ++col) {
            tables::GridCell cell;
            grid_.GetCell(col, row, cell);
            // Cells without a colour of their own are left alone. This is what lets a call that
            // finds nothing to clear return 0 without marking the table as modified.
            if (!cell.Has(tables::kCellBackColour)) continue;
            // The flag is what makes a cell's colour its own, so zeroing the value alone would
            // leave the cell painted black instead of uncoloured.
            cell.properties &= ~tables::kCellBackColour;
            cell.backColour = 0;
            grid_.SetCell(col, row, cell);
            changed = true;
        }
    }
    if (!changed) return 0;
    SetModified();
    if (window_ != nullptr) window_->Invalidate();
    return 1;
}

int QMCugGrid::MakeRowsSameHeight(int first, int last) {
    // Negative means up to the last row, as SameHeight and the import pass it. Here 0 means done
    // and 1 refused, the reverse of the colour methods; a single row is refused as there is
    // nothing to even out.
    if (last < 0) last = grid_.GetNumberRows() - 1;
    if (first < 0 || first >= last || last >= grid_.GetNumberRows()) return 1;
    const int n = last - first + 1;
    int total = 0;
    for (int row = first; row <= last; ++row) total += grid_.GetRowHeight(row);
    // Each row needs at least one unit of height, or the common height could come out as 0.
    if (total < n) return 1;
    // Rounded to the nearest. Heights 20, 21 and 24 make 65, so common is (65 + 1) / 3 = 22 and
    // the last row takes 65 - 44 = 21; the total height does not change.
    int common = (total + n / 2) / n;
    // Rounding up is paid for by the last row, which many rows can use up. Ten rows with a total
    // of 15 give common 2 and a last row of 15 - 18 = -3; one step down gives 1 and 15 - 9 = 6. A
    // single step is enough, since it brings common below the true average.
    if (total - (n - 1) * common < common / 2) --common;
    for (int row = first; row < last; ++row) grid_.SetRowHeight(row, common);
    grid_.SetRowHeight(last, total - (n - 1) * common);
    if (window_ != nullptr) window_->Invalidate();
    return 0;
}

int QMCugGrid::MakeColumnsSameWidth(int first, int last) {
    if (last < 0) last = grid_.GetNumberCols() - 1;
    if (first < 0 || first >= last || last >= grid_.GetNumberCols()) return 1;
    int total = 0;
    for (int col = first; col <= last; ++col) total += grid_.GetColWidth(col);
    // Fewer units than columns would make the common width 0.
    if (total <= last - first) return 1;
    // Division drops the remainder, and unlike with rows the last column does not take it up: 100,
    // 120 and 81 make 301 and give three columns of 100. FitColsToWindow is called afterwards, on
    // the widths already evened out.
    const int width = total / (last - first + 1);
    for (int col = first; col <= last; ++col) grid_.SetColWidth(col, width);
    grid_.FitColsToWindow();
    if (window_ != nullptr) window_->Invalidate();
    return 0;
}

void QMCugGrid::ShowColumnHeaders() {
    SetPainting(false);
    // A heading of height 0 or 1 counts as hidden, the same line the menu's check mark draws with
    // its test for 2 or more. Painting is off meanwhile so the steps in between are not drawn, and
    // must be turned on again at the end.
    const int height = grid_.GetTH_Height() > 1 ? 0 : topHeadingHeight_;
    grid_.SetTH_Height(height);
    grid_.FitToWindowSize(0x3);
    SetPainting(true);
}

// Returns 0 when the file looks usable, 1 when it cannot be opened or a lock file lies beside it,
// and -1 for an empty path, a failed read or no row count above 0. ImportExcelXml picks its
// message by this value.
int QMCugGrid::PrescanSpreadsheetFile(const std::string& path, std::string* bytes) {
    if (path.empty()) return -1;
    // Share mode 0 asks for sole access, so the opening fails while another program holds the
    // file. The handle serves for this test alone; nothing is read through it.
    const win::HANDLE file =
        win::CreateFile(path.c_str(), win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, 0);
    if (file == win::INVALID_HANDLE_VALUE || LockedBySuite(path)) {
        if (file != win::INVALID_HANDLE_VALUE) win::CloseHandle(file);
        return 1;
    }
    // Must come before the read below: while this handle is open without sharing, a second opening
    // of the same file would be refused.
    win::CloseHandle(file);
    std::optional<std::string> text = win::ReadFileBytes(path);
    if (!text) return -1;
    // The scan has to come before the move, which empties the text. The bytes are handed over even
    // if the scan fails, so a caller must go by the return value.
    const int scan = ScanRowCount(*text);
    if (bytes != nullptr) *bytes = std::move(*text);
    return scan;
}

void QMCugGrid::EmptyTable(tables::TableGrid& grid) {
    // Joins go first, so that none reaches into rows or columns about to be deleted.
    grid.UnmergeAllCells(false);
    grid.SetHeaderRows(0);
    // Deleting from the end keeps the lower indexes valid. Row 0 and column 0 stay, which leaves a
    // table of one cell.
    for (int row = grid.GetNumberRows() - 1; row >= 1; --row) grid.DeleteTableRow(row, false, false);
    for (int col = grid.GetNumberCols() - 1; col >= 1; --col) grid.DeleteTableColumn(col, false, false);
    grid.FitToWindowSize(0x3);
    // Replaces what the one remaining cell held with the grid's default cell, so nothing of the
    // old table shows through in the import.
    tables::GridCell cell;
    grid.GetGridDefault(cell);
    grid.SetCell(0, 0, cell);
}

void QMCugGrid::ImportExcelXml() {
    if (view_ == nullptr || document_ == nullptr) return;
    if (ui::ShowMessage("This will erase any existing data in this table, and you will not be able to undo any "
                        "previous editing changes.  Are you sure you want to do this?",
                        "Import Excel XML Table", win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) {
        return;
    }
    ui::FileRequest request;
    request.title = "Specify File";
    request.filter = std::string(kSpreadsheetFilter) + "All Files (*.*)|*.*|";
    request.flags = win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST;
    const std::optional<ui::FileChoice> choice = ui::AskOpenFile(request);
    if (!choice || choice->paths.empty()) return;
    const std::string& path = choice->paths.front();
    std::string bytes;
    const int prescan = PrescanSpreadsheetFile(path, &bytes);
    // The bytes the prescan read are read into a scratch table; the grid keeps its table
    // unless they were read.
    tables::TableGrid scratch = grid_;
    // Stays false when the prescan refused the file, so a refusal and a failed load share the one
    // way out below, before grid_ has been touched.
    bool read = false;
    if (prescan == 0) {
        EmptyTable(scratch);
        tables::QMCXMLParser reader;
        reader.SetGrid(&scratch, this);
        read = reader.LoadSpreadsheetBytes(bytes);
    }
    if (!read) {
        // Only a prescan of 1 blames another application. A file that passed the prescan but
        // failed to load gets the message about the format.
        const char* format = prescan == 1
                                 ? "Unable to load file %s.  It may be open by another application, such as Excel.  "
                                   "Please close the file if it is open, and then try again."
                                 : "Unable to load file %s.  It may not be in Excel XML format.  Please verify that "
                                   "it is an Excel XML Spreadsheet.";
        std::string text(format);
        // The path is put in as plain text and not through a printf call, so a percent sign in a
        // file name does no harm. Both messages contain the %s being looked for.
        text.replace(text.find("%s"), 2, path);
        ui::ShowMessage(text, "Unable to Load Excel File", win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    SetPainting(false);
    // Taken before the move below replaces the grid, as the reserved lines depend on whether the
    // row count changed.
    const int oldRows = grid_.GetNumberRows();
    // Must run while grid_ is still the old table, because that is where the editor's own defaults
    // are read from.
    TakeEditorDefaults(scratch, grid_);
    grid_ = std::move(scratch);
    // The table came from the scratch grid, so its host and its heading, side and sheet settings
    // are set anew for this editor grid.
    grid_.SetHost(this);
    grid_.SetTH_Height(0);
    grid_.SetSH_Width(0);
    grid_.SetNumberSheets(1);
    grid_.SetSheetNumber(0);
    // Matches EmptyTable, which set the scratch table's header rows to 0 before the import was
    // read.
    SetHeaderRowsAttribute(0);
    // Two lines for each row and one more: 52 rows reserve 105. With an unchanged row count the
    // present number still fits and is left alone.
    if (grid_.GetNumberRows() != oldRows) SetReservedLineCount(2 * grid_.GetNumberRows() + 1);
    MakeColumnsSameWidth(0, -1);
    MakeRowsSameHeight(0, -1);
    SetPainting(true);
    SetModified();
    if (view_ != nullptr) {
        view_->GridRepaint();
        // Undo steps recorded before the import belong to the table just replaced; the question at
        // the start told the user they would be lost.
        view_->GridResetUndo();
    }
}

void QMCugGrid::ExportExcelXml() {
    if (view_ == nullptr || document_ == nullptr) return;
    const std::string& file = document_->GetPathName();
    const std::size_t slash = file.find_last_of('\\');
    // The folder is given without its closing backslash, and is empty when the document's path has
    // none.
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
    std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
    // 09900.sec suggests 09900_tabExcel.xml. A name without a dot is kept whole before the ending,
    // and a document without a path gets no suggestion.
    if (!name.empty()) name = name.substr(0, name.find_last_of('.')) + "_tabExcel.xml";
    ui::FileRequest request;
    request.title = "Specify a File Name";
    request.filter = kSpreadsheetFilter;
    request.initialFolder = folder;
    request.fileName = name;
    request.flags = win::OFN_HIDEREADONLY | win::OFN_OVERWRITEPROMPT;
    const std::optional<ui::FileChoice> choice = ui::AskSaveFile(request);
    if (!choice || choice->paths.empty()) return;
    const std::string& path = choice->paths.front();
    tables::QMCXMLParser writer;
    writer.SetGrid(&grid_, this);
    writer.SetVocabulary(0);
    const bool written = writer.SaveSpreadsheet(path, 0);
    // Success is reported only if the writer says so and the file can be found under the chosen
    // path afterwards.
    if (written && win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES) {
        ui::ShowMessage("Table saved in Excel XML spreadsheet format as file " + path + ".", "Saved Excel File",
                        win::MB_OK);
    } else {
        ui::ShowMessage("Unable to save file in Excel XML spreadsheet format.", "Unable to Save Excel File",
                        win::MB_OK | win::MB_ICONWARNING);
    }
}

}  // namespace editor::table
