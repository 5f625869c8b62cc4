// The table commands of a grid: its context menu, the commands of it and of the Table
// menu (justification, background colours, equal heights and widths, column headers,
// rows, columns and merges, selecting the table, Table Properties) and the exchange with
// spreadsheet files: an import read into a scratch table that is taken over only when
// the file was read, an export written through the atomic writer.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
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

constexpr int kAlignmentBit = 0x8000;
constexpr int kBorderBit = 0x800;
constexpr int kCustomColours = 16;
constexpr std::size_t kPrescanLine = 300;
constexpr const char* kSpreadsheetFilter = "Excel XML Spreadsheet (*.xml)|*.xml|";

ui::MenuItem Item(std::string caption, int command) { return ui::MenuItem{std::move(caption), command}; }
ui::MenuItem Separator() {
    ui::MenuItem item;
    item.separator = true;
    return item;
}
ui::MenuItem Popup(std::string caption, std::vector<ui::MenuItem> items) {
    ui::MenuItem item{std::move(caption), 0};
    item.submenu = std::move(items);
    return item;
}
std::string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string ColourKey(int index) { return "Color" + std::to_string(index); }

// An office suite that holds a file keeps its lock file beside it.
bool LockedBySuite(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string lock = folder + ".~lock." + path.substr(slash == std::string::npos ? 0 : slash + 1) + "#";
    return win::GetFileAttributes(lock.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

// A range of whole cells inside the grid, its ends in order.
bool RangeInside(const tables::TableGrid& grid, int firstColumn, int lastColumn, int firstRow, int lastRow) {
    return firstColumn >= 0 && firstRow >= 0 && lastColumn >= firstColumn && lastRow >= firstRow &&
           lastColumn < grid.GetNumberCols() && lastRow < grid.GetNumberRows();
}

// An imported sheet's default sizes and font give way to those of the editor's grid, each
// row and column keeping its size: the block the editor writes leaves out sizes equal to
// the grid's defaults, and the editor reads blocks into grids of its own defaults, whose
// cells take no font from a block.
void TakeEditorDefaults(tables::TableGrid& imported, const tables::TableGrid& editorGrid) {
    for (int row = 0; row < imported.GetNumberRows(); ++row) imported.SetRowHeight(row, imported.GetRowHeight(row));
    for (int col = 0; col < imported.GetNumberCols(); ++col) imported.SetColWidth(col, imported.GetColWidth(col));
    imported.SetDefRowHeight(editorGrid.GetDefRowHeight());
    imported.SetDefColWidth(editorGrid.GetDefColWidth());
    tables::GridCell defaults;
    imported.GetGridDefault(defaults);
    tables::GridCell editorDefaults;
    editorGrid.GetGridDefault(editorDefaults);
    defaults.properties = (defaults.properties & ~tables::kCellFont) | (editorDefaults.properties & tables::kCellFont);
    defaults.font = editorDefaults.font;
    imported.SetGridDefault(defaults);
}

}  // namespace

bool QMCugGrid::BlockOrCell(int column, int row, tables::CellRange& block) const {
    if (grid_.GetSelectedBlock(block)) return true;
    block = {column, row, column, row};
    return RangeInside(grid_, column, column, row, row);
}

std::vector<ui::MenuItem> QMCugGrid::OnMenuStart(int column, int row, int section) {
    std::vector<ui::MenuItem> menu;
    if (section == 3 || !RangeInside(grid_, column, column, row, row)) return menu;
    tables::CellRange block{column, row, column, row};
    const bool hasBlock = grid_.GetSelectedBlock(block);
    const bool several = hasBlock && (block.endCol > block.startCol || block.endRow > block.startRow);
    if (section == 1) {
        if (!ReferenceAtMenuPoint(column, row).empty()) {
            menu.push_back(Item("&Check Reference...", kCheckReference));
            menu.push_back(Separator());
        }
        if (!grid_.IsJoinedCell(column, row) && several && !AnyJoined(block))
            menu.push_back(Item("&Merge Cells", kMerge));
        AppendCellMenuItems(menu, column, row, several);
        menu.push_back(Separator());
    }
    AppendTableMenuItems(menu, column, row, block);
    return menu;
}

void QMCugGrid::AppendCellMenuItems(std::vector<ui::MenuItem>& menu, int column, int row, bool several) {
    if (grid_.IsJoinedCell(column, row)) menu.push_back(Item("&Unmerge Cells", kUnmerge));
    menu.push_back(Item("U&nmerge All Cells", kUnmergeAll));
    menu.push_back(Separator());
    const int alignment = grid_.EffectiveCell(column, row).alignment & tables::kAlignHorizontal;
    std::vector<ui::MenuItem> justify = {Item("&Left", kJustifyLeft), Item("&Right", kJustifyRight),
                                         Item("&Center", kJustifyCenter)};
    const int bits[] = {tables::kAlignLeft, tables::kAlignRight, tables::kAlignCenter};
    for (std::size_t i = 0; i < justify.size(); ++i) justify[i].checked = !several && alignment == bits[i];
    menu.push_back(Popup("&Justify", std::move(justify)));
    menu.push_back(Separator());
    const char* cells = several ? "Selected &Cells" : "&Cell";
    menu.push_back(Popup("Set &Background Color for", {Item(cells, kSetCells), Item("&Row", kSetRow),
                                                       Item("C&olumn", kSetColumn), Item("&Table", kSetTable)}));
    menu.push_back(Popup("Clear Back&ground Color for", {Item(cells, kClearCells), Item("&Row", kClearRow),
                                                         Item("C&olumn", kClearColumn), Item("&Table", kClearTable)}));
}

void QMCugGrid::AppendTableMenuItems(std::vector<ui::MenuItem>& menu, int column, int row,
                                     const tables::CellRange& block) {
    const int r = row + 1;
    const int c = column + 1;
    menu.push_back(Popup("&Insert", {Item(Numbered("Row &Above Row %d", r), kRowAbove),
                                     Item(Numbered("Row &Below Row %d", r), kRowBelow),
                                     Item(Numbered("Column B&efore Column %d", c), kColumnBefore),
                                     Item(Numbered("Column &After Column %d", c), kColumnAfter)}));
    menu.push_back(Separator());
    ui::MenuItem deleteRow = Item(Numbered("&Row %d", r), kDeleteRow);
    deleteRow.grayed = grid_.GetNumberRows() < 2;
    ui::MenuItem deleteColumn = Item(Numbered("&Column %d", c), kDeleteColumn);
    deleteColumn.grayed = grid_.GetNumberCols() < 2;
    menu.push_back(Popup("Delete", {deleteRow, deleteColumn}));
    menu.push_back(Separator());
    menu.push_back(Item(
        block.endRow > block.startRow ? "Make Selected Rows Same &Height" : "Make All Rows Same &Height", kSameHeight));
    menu.push_back(
        Item(block.endCol > block.startCol ? "Make Selected Columns Same &Width" : "Make All Columns Same &Width",
             kSameWidth));
    menu.push_back(Separator());
    menu.push_back(Item("Import Excel &XML Spreadsheet", kImport));
    menu.push_back(Item("Export Excel X&ML Spreadsheet", kExport));
    menu.push_back(Separator());
    ui::MenuItem headers = Item("S&how Column Headers", kShowColumnHeaders);
    headers.checked = grid_.GetTH_Height() >= 2;
    menu.push_back(headers);
    menu.push_back(Separator());
    menu.push_back(Item("&Select Table", kSelectTable));
    menu.push_back(Item("&Properties", kProperties));
}

// Where a command was given: the cell, whether in the cells (section 1) or the top
// heading, and the selected block or else the cell it acts on.
struct QMCugGrid::CommandPlace {
    QMCugGrid& grid;
    int column;
    int row;
    bool cells;
    bool hasCell;
    tables::CellRange block;

    int Rows() const { return grid.grid_.GetNumberRows(); }
    int Columns() const { return grid.grid_.GetNumberCols(); }
    tables::CellRange WholeRow() const { return {0, row, Columns() - 1, row}; }
    tables::CellRange WholeColumn() const { return {column, 0, column, Rows() - 1}; }
    tables::CellRange WholeTable() const { return {0, 0, Columns() - 1, Rows() - 1}; }
    void Justify(int alignment) const {
        if (cells && hasCell)
            grid.SetCellsAlignment(block.startCol, block.startRow, block.endCol, block.endRow, kAlignmentBit,
                                   alignment);
    }
    void SetColour(const tables::CellRange& range) const {
        grid.SetBackgroundColor(range.startCol, range.endCol, range.startRow, range.endRow);
    }
    void ClearColour(const tables::CellRange& range) const {
        grid.ClearBackgroundColor(range.startCol, range.endCol, range.startRow, range.endRow);
    }
    // The selected rows or columns when the selection spans several, else all (last -1).
    void SameHeight() const {
        tables::CellRange selected;
        const bool span = grid.grid_.GetSelectedBlock(selected) && selected.endRow > selected.startRow;
        grid.MakeRowsSameHeight(span ? selected.startRow : 0, span ? selected.endRow : -1);
    }
    void SameWidth() const {
        tables::CellRange selected;
        const bool span = grid.grid_.GetSelectedBlock(selected) && selected.endCol > selected.startCol;
        grid.MakeColumnsSameWidth(span ? selected.startCol : 0, span ? selected.endCol : -1);
    }
};

// One table command: what it does at the place it was given, when the Table menu enables
// it at the current cell (no rule: always), whether the grid repaints after it, and
// whether the cell editor hands it over while a cell is being edited.
struct QMCugGrid::TableCommand {
    int command;
    void (*run)(const CommandPlace& place);
    bool (*enabled)(const QMCugGrid& grid, int column, int row);
    bool repaint;
    bool fromCellEditor;
};

const QMCugGrid::TableCommand* QMCugGrid::FindTableCommand(int command) {
    using P = const CommandPlace&;
    using G = const QMCugGrid&;
    static constexpr TableCommand kCommands[] = {
        {kShowColumnHeaders, [](P p) { p.grid.ShowColumnHeaders(); }, nullptr, false, true},
        {kJustifyLeft, [](P p) { p.Justify(tables::kAlignLeft); },
         [](G, int column, int row) { return column >= 0 && row >= 0; }, true, true},
        {kJustifyRight, [](P p) { p.Justify(tables::kAlignRight); },
         [](G, int column, int row) { return column >= 0 && row >= 0; }, true, true},
        {kJustifyCenter, [](P p) { p.Justify(tables::kAlignCenter); },
         [](G, int column, int row) { return column >= 0 && row >= 0; }, true, true},
        {kRowAbove,
         [](P p) {
             if (p.row >= 0) p.grid.grid_.InsertTableRow(p.row, true);
         },
         [](G, int, int row) { return row >= 0; }, true, true},
        {kRowBelow,
         [](P p) {
             if (p.row >= 0 && p.row < p.Rows()) p.grid.grid_.InsertTableRow(p.row + 1, true);
         },
         nullptr, true, true},
        {kColumnBefore,
         [](P p) {
             if (p.column >= 0) p.grid.grid_.InsertTableColumn(p.column, true);
         },
         [](G, int column, int) { return column >= 0; }, true, true},
        {kColumnAfter,
         [](P p) {
             if (p.column >= 0 && p.column < p.Columns()) p.grid.grid_.InsertTableColumn(p.column + 1, true);
         },
         nullptr, true, true},
        {kDeleteRow,
         [](P p) {
             if (p.row >= 0 && p.row < p.Rows()) p.grid.grid_.DeleteTableRow(p.row, true, true);
         },
         [](G grid, int, int) { return grid.grid_.GetNumberRows() > 1; }, true, true},
        {kDeleteColumn,
         [](P p) {
             if (p.column >= 0 && p.column < p.Columns()) p.grid.grid_.DeleteTableColumn(p.column, true, true);
         },
         [](G grid, int, int) { return grid.grid_.GetNumberCols() > 1; }, true, true},
        {kSetCells, [](P p) { p.SetColour(p.block); }, nullptr, false, true},
        {kSetRow, [](P p) { p.SetColour(p.WholeRow()); }, nullptr, false, true},
        {kSetColumn, [](P p) { p.SetColour(p.WholeColumn()); }, nullptr, false, true},
        {kSetTable, [](P p) { p.SetColour(p.WholeTable()); }, nullptr, false, true},
        {kClearCells, [](P p) { p.ClearColour(p.block); }, nullptr, false, true},
        {kClearRow, [](P p) { p.ClearColour(p.WholeRow()); }, nullptr, false, true},
        {kClearColumn, [](P p) { p.ClearColour(p.WholeColumn()); }, nullptr, false, true},
        {kClearTable, [](P p) { p.ClearColour(p.WholeTable()); }, nullptr, false, true},
        {kUnmergeAll,
         [](P p) {
             if (p.cells) p.grid.grid_.UnmergeAllCells(true);
         },
         nullptr, true, true},
        {kMerge,
         [](P p) {
             if (p.cells) p.grid.grid_.MergeSelectedCells();
         },
         [](G grid, int, int) {
             tables::CellRange block;
             return grid.grid_.GetSelectedBlock(block) &&
                    (block.endCol > block.startCol || block.endRow > block.startRow) && !grid.AnyJoined(block);
         },
         true, false},
        {kUnmerge,
         [](P p) {
             if (p.cells) p.grid.grid_.UnmergeCell(p.column, p.row, true);
         },
         [](G grid, int column, int row) { return grid.grid_.IsJoinedCell(column, row); }, true, true},
        {kSameHeight, [](P p) { p.SameHeight(); }, nullptr, true, true},
        {kSameWidth, [](P p) { p.SameWidth(); }, nullptr, true, true},
        {kCheckReference,
         [](P p) {
             if (const std::string reference = p.grid.ReferenceAtMenuPoint(p.column, p.row);
                 p.cells && p.grid.view_ != nullptr && !reference.empty()) {
                 p.grid.view_->GridCheckReference(reference);
             }
         },
         nullptr, false, false},
        {kSelectTable,
         [](P p) {
             const QMCugGrid& grid = p.grid;
             if (grid.view_ != nullptr && grid.elementStart_ >= 0 && grid.elementEnd_ >= 0)
                 grid.view_->GridSelect(grid.elementStart_, grid.elementEnd_);
         },
         nullptr, false, true},
        {kImport, [](P p) { p.grid.ImportExcelXml(); }, nullptr, false, true},
        {kExport, [](P p) { p.grid.ExportExcelXml(); }, nullptr, false, true},
        {kProperties,
         [](P p) {
             if (p.grid.view_ != nullptr && p.grid.entry != nullptr) p.grid.view_->GridTableProperties(p.grid);
         },
         nullptr, false, true},
    };
    for (const TableCommand& row : kCommands)
        if (row.command == command) return &row;
    return nullptr;
}

bool QMCugGrid::AnyJoined(const tables::CellRange& block) const {
    for (int r = block.startRow; r <= block.endRow; ++r)
        for (int c = block.startCol; c <= block.endCol; ++c)
            if (grid_.IsJoinedCell(c, r)) return true;
    return false;
}

bool QMCugGrid::CellEditorHandsOver(int command) {
    const TableCommand* row = FindTableCommand(command);
    return row != nullptr && row->fromCellEditor;
}

void QMCugGrid::OnMenuCommand(int column, int row, int section, int command) {
    if (Editing()) FinishEdit(true);
    const TableCommand* found = FindTableCommand(command);
    if (found == nullptr) return;
    CommandPlace place{*this, column, row, section == 1, false, {}};
    place.hasCell = BlockOrCell(column, row, place.block);
    found->run(place);
    if (found->repaint && window_ != nullptr) window_->Invalidate();
}

std::string QMCugGrid::ReferenceAtMenuPoint(int column, int row) {
    std::string reference;
    return GetHotSpotText(column, row, reference, true) ? reference : std::string();
}

void QMCugGrid::RunTableCommand(int command) {
    OnMenuCommand(grid_.GetCurrentCol(), grid_.GetCurrentRow(), 1, command);
}

bool QMCugGrid::TableCommandEnabled(int command) const {
    const TableCommand* found = FindTableCommand(command);
    return found == nullptr || found->enabled == nullptr ||
           found->enabled(*this, grid_.GetCurrentCol(), grid_.GetCurrentRow());
}

int QMCugGrid::SetCellsAlignment(int firstColumn, int firstRow, int lastColumn, int lastRow, int what, int value) {
    if (!RangeInside(grid_, firstColumn, lastColumn, firstRow, lastRow)) return 1;
    int result = 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstColumn; col <= lastColumn; ++col) {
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
    request.color = grid_.EffectiveCell(firstColumn, firstRow).backColour;
    request.flags = win::CC_RGBINIT | win::CC_ANYCOLOR | win::CC_FULLOPEN;
    for (int i = 0; i < kCustomColours; ++i) {
        request.custom[static_cast<std::size_t>(i)] = static_cast<win::COLORREF>(
            CQMEditorApp::GetProfileInt("CUSTOMCOLORS", ColourKey(i).c_str(), 0, "quillsgml.ini"));
    }
    const std::optional<ui::ColorChoice> choice = ui::AskColor(request);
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
            if (!cell.Has(tables::kCellBackColour)) continue;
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
    if (last < 0) last = grid_.GetNumberRows() - 1;
    if (first < 0 || first >= last || last >= grid_.GetNumberRows()) return 1;
    const int n = last - first + 1;
    int total = 0;
    for (int row = first; row <= last; ++row) total += grid_.GetRowHeight(row);
    if (total < n) return 1;
    int common = (total + n / 2) / n;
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
    if (total <= last - first) return 1;
    const int width = total / (last - first + 1);
    for (int col = first; col <= last; ++col) grid_.SetColWidth(col, width);
    grid_.FitColsToWindow();
    if (window_ != nullptr) window_->Invalidate();
    return 0;
}

void QMCugGrid::ShowColumnHeaders() {
    SetPainting(false);
    const int height = grid_.GetTH_Height() > 1 ? 0 : topHeadingHeight_;
    grid_.SetTH_Height(height);
    grid_.FitToWindowSize(0x3);
    SetPainting(true);
}

int QMCugGrid::PrescanSpreadsheetFile(const std::string& path) {
    if (path.empty()) return -1;
    const win::HANDLE file =
        win::CreateFile(path.c_str(), win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, 0);
    if (file == win::INVALID_HANDLE_VALUE || LockedBySuite(path)) {
        if (file != win::INVALID_HANDLE_VALUE) win::CloseHandle(file);
        return 1;
    }
    win::CloseHandle(file);
    const std::optional<std::string> text = win::ReadFileBytes(path);
    if (!text) return -1;
    static constexpr std::string_view kCount = "ss:ExpandedRowCount";
    for (std::size_t line = 0; line < text->size();) {
        std::size_t end = text->find('\n', line);
        if (end == std::string::npos) end = text->size();
        // A line is read at most 300 characters at a time.
        for (std::size_t piece = line; piece < end; piece += kPrescanLine) {
            const std::string_view part = std::string_view(*text).substr(piece, std::min(kPrescanLine, end - piece));
            const std::size_t at = part.find(kCount);
            if (at == std::string_view::npos) continue;
            const std::size_t quote = part.find("=\"", at + kCount.size());
            if (quote == std::string_view::npos || quote + 2 >= part.size() ||
                !std::isdigit(static_cast<unsigned char>(part[quote + 2]))) {
                continue;
            }
            return std::atoi(std::string(part.substr(quote + 2)).c_str()) > 0 ? 0 : -1;
        }
        line = end + 1;
    }
    return -1;
}

void QMCugGrid::EmptyTable(tables::TableGrid& grid) {
    grid.UnmergeAllCells(false);
    grid.SetHeaderRows(0);
    for (int row = grid.GetNumberRows() - 1; row >= 1; --row) grid.DeleteTableRow(row, false, false);
    for (int col = grid.GetNumberCols() - 1; col >= 1; --col) grid.DeleteTableColumn(col, false, false);
    grid.FitToWindowSize(0x3);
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
    const int prescan = PrescanSpreadsheetFile(path);
    // The file is read into a scratch table; the grid keeps its table unless it was read.
    tables::TableGrid scratch = grid_;
    bool read = false;
    if (prescan == 0) {
        EmptyTable(scratch);
        tables::QMCXMLParser reader;
        reader.SetGrid(&scratch, this);
        read = reader.LoadSpreadsheet(path);
    }
    if (!read) {
        const char* format = prescan == 1
                                 ? "Unable to load file %s.  It may be open by another application, such as Excel.  "
                                   "Please close the file if it is open, and then try again."
                                 : "Unable to load file %s.  It may not be in Excel XML format.  Please verify that "
                                   "it is an Excel XML Spreadsheet.";
        std::string text(format);
        text.replace(text.find("%s"), 2, path);
        ui::ShowMessage(text, "Unable to Load Excel File", win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    SetPainting(false);
    const int oldRows = grid_.GetNumberRows();
    TakeEditorDefaults(scratch, grid_);
    grid_ = std::move(scratch);
    grid_.SetHost(this);
    grid_.SetTH_Height(0);
    grid_.SetSH_Width(0);
    grid_.SetNumberSheets(1);
    grid_.SetSheetNumber(0);
    SetHeaderRowsAttribute(0);
    if (grid_.GetNumberRows() != oldRows) SetReservedLineCount(2 * grid_.GetNumberRows() + 1);
    MakeColumnsSameWidth(0, -1);
    MakeRowsSameHeight(0, -1);
    SetPainting(true);
    SetModified();
    if (view_ != nullptr) {
        view_->GridRepaint();
        view_->GridResetUndo();
    }
}

void QMCugGrid::ExportExcelXml() {
    if (view_ == nullptr || document_ == nullptr) return;
    const std::string& file = document_->GetPathName();
    const std::size_t slash = file.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash);
    std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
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
    if (written && win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES) {
        ui::ShowMessage("Table saved in Excel XML spreadsheet format as file " + path + ".", "Saved Excel File",
                        win::MB_OK);
    } else {
        ui::ShowMessage("Unable to save file in Excel XML spreadsheet format.", "Unable to Save Excel File",
                        win::MB_OK | win::MB_ICONWARNING);
    }
}

}  // namespace editor::table
