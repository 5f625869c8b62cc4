#pragma once
// The table grid of one TAB element as the document uses it. The table code makes the
// grids (SetGridMaker); until one is installed a table keeps its workbook block as read
// and writes it back unchanged.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/bracket_scan.h"
#include "platform/win_types.h"

namespace editor {

class CQMEditorDoc;
class InCellEditor;
class QMCug;

// What a table's undo record keeps besides its numbers (the cells and sizes a deleted row
// or column had); the grid that made it reads it back.
struct TableRecordData {
    virtual ~TableRecordData() = default;
};
class StackEntry;

// The table commands of the Table menu and the grid's context menu.
enum TableCommand : int {
    kInsertTable = 34515,
    kCheckReference = 34830,
    kShowColumnHeaders = 36000,
    kJustifyLeft = 36006,
    kJustifyRight = 36007,
    kJustifyCenter = 36008,
    kRowAbove = 36010,
    kRowBelow = 36011,
    kColumnBefore = 36012,
    kColumnAfter = 36013,
    kDeleteRow = 36020,
    kDeleteColumn = 36021,
    kSetCells = 36024,
    kSetRow = 36025,
    kSetColumn = 36026,
    kClearCells = 36027,
    kClearRow = 36028,
    kClearColumn = 36029,
    kSetTable = 36030,
    kClearTable = 36031,
    kUnmergeAll = 36032,
    kMerge = 36033,
    kUnmerge = 36034,
    kSameHeight = 36035,
    kSameWidth = 36036,
    kSelectTable = 36045,
    kImport = 36046,
    kExport = 36047,
    kProperties = 36049,
};

// What a grid asks of the view that lays it over its table's reserved lines.
class GridView {
public:
    virtual ~GridView() = default;
    virtual int GridTopLine() const = 0;
    virtual int GridVisibleLines() const = 0;
    virtual int GridLaidOutLines() const = 0;
    virtual bool GridLayoutIncomplete() const = 0;
    // Lays the lines out at least through `line`.
    virtual void GridLayoutThrough(int line) = 0;
    virtual void GridSetTopLine(int line) = 0;
    virtual void GridSetCaretLine(int line) = 0;
    virtual int GridCaretOffset() const = 0;
    virtual void GridSetCaretOffset(int offset) = 0;
    // The reserved lines of a table changed: the layout is cut back to first − 2 and laid
    // out again through last plus a screen.
    virtual void GridLinesChanged(int firstLine, int lastLine) = 0;
    virtual void GridRepaint() = 0;
    // The status pane shows the display line and the column (from 1) of a cell.
    virtual void GridStatus(int line, int column) = 0;
    // The window the grid's window is a child of (0 without one).
    virtual win::HWND GridParentWindow() const = 0;
    // The view's part in the table commands: the selection over a range (caret at its
    // end), the undo list emptied, Table Properties on the grid.
    virtual void GridSelect(int start, int end) { (void)start, (void)end; }
    virtual void GridResetUndo() {}
    virtual void GridTableProperties(QMCug& grid) { (void)grid; }
    // An edit moved on out of the table: the view's caret goes to the offset (the table's
    // begin marker upward, after its end marker downward) and the view takes the focus.
    virtual void GridReturnFocus(int offset) { (void)offset; }
    // A grid started editing a cell: it is the view's current table grid.
    virtual void GridBecameCurrent(QMCug& grid) { (void)grid; }
    // A spell engine error met in the cells, reported as the view reports its own.
    virtual void GridReportSpellError(int code, const char* text) { (void)code, (void)text; }
    // The view's client area (device units), where a grid's window must lie for its caret
    // point to count.
    virtual win::RECT GridClientArea() const { return win::RECT{0, 0, 1 << 30, 1 << 30}; }
    // The grid drew its highlighted cell and knows the caret's point now: a view waiting
    // for it places its caret.
    virtual void GridCaretPointSet(QMCug& grid) { (void)grid; }
    // The description of a reference by its text (false when there is none).
    virtual bool GridDescribeReference(const std::string& reference, std::string& description) {
        (void)reference, (void)description;
        return false;
    }
    // What the in-cell editor follows: the section of an SRF by its name (in the
    // document's folder) and a URL's address; 1 when it was opened.
    virtual int GridOpenReferencedSection(const std::string& name) {
        (void)name;
        return 0;
    }
    virtual int GridBrowseHyperlink(const std::string& address) {
        (void)address;
        return 0;
    }
    // Check Reference on a reference identifier's text.
    virtual void GridCheckReference(const std::string& reference) { (void)reference; }
    // The in-cell editor's open tags changed: the view shows them at its next idle time.
    virtual void GridOpenTagsChanged() {}
    // The load options the cells' tag formats are read with (GetTableDrawFlags).
    virtual std::uint32_t GridTableDrawFlags() const { return 0; }
    // Bracket Replacement of a cell's run: the dialog over the items (the run's rectangle
    // in the view's client area for its place), its result; the settings saved; Undo Last
    // through the view's Edit Undo, giving the first position the undone group changed
    // (-1 when there was nothing to undo).
    virtual int GridRunBracketDialog(BracketScanState& state, std::vector<std::string> items, const win::RECT& hit) {
        (void)state, (void)items, (void)hit;
        return kBracketClose;
    }
    virtual void GridSaveBracketSettings(BracketScanState& state) { (void)state; }
    virtual int GridUndoLast() { return -1; }
};

// The revision commands a grid applies to its cells.
constexpr int kUndeleteRevisions = 34116;
constexpr int kDeleteAddedRevisions = 34118;
constexpr int kRemoveAllRevisions = 34120;

// Where a table prints on a draft page, in the page's logical units (72 to the inch).
struct TablePrintArea {
    int top = 0;                      // where the table starts on this page
    int textTop = 0, textBottom = 0;  // the page's text rectangle, top and bottom
    int left = 0, right = 0;          // the table's edges
    int pageWidth = 0, pageHeight = 0;
    bool measuring = false;  // laid out only, nothing drawn
    bool preview = false;    // the context keeps the page's mapping
    bool colours = false, tags = false;
};

class QMCug {
public:
    virtual ~QMCug() = default;
    // Prints page `page` (from 1) of the table through the table print engine, as the grid
    // shows it; page 1 first sets the grid up for the paper. The y where the table ended
    // on this page, 0 when it goes on on the next, -1 when it cannot be printed.
    virtual int PrintTablePage(win::HDC dc, const TablePrintArea& area, int page) {
        (void)dc, (void)area, (void)page;
        return -1;
    }
    // Gives the grid back its screen layout after printing.
    virtual void EndTablePrint() {}
    // Fills the grid from a workbook block ("<WBK>" through "</WBK>"); false when the
    // block cannot be loaded.
    virtual bool LoadTableMarkup(std::string_view block) = 0;
    // The grid's table markup in the form written after the TAB begin tag; empty when it
    // cannot be written.
    virtual std::string SaveTableMarkup() = 0;
    // Scales the row heights to the reserved text lines before writing, and back after.
    virtual void FitRowsToLines(int mode) = 0;
    virtual void RestoreRowHeights() = 0;
    // The cell texts, tabs between the cells and CR LF after each row.
    virtual std::string GetTabbedText() = 0;
    // Applies a revision command to the cells of the range (-1 for all).
    virtual void RemoveRevisions(int firstColumn, int lastColumn, int firstRow, int lastRow, int command) = 0;
    // Carries out the revisions of the cells of the range (-1 for all) with no undo
    // record: 1, or 0 when a cell could not be stored.
    virtual int ExecuteRevisions(int firstColumn, int lastColumn, int firstRow, int lastRow) {
        (void)firstColumn, (void)lastColumn, (void)firstRow, (void)lastRow;
        return 1;
    }
    virtual void SetReservedLines(int lines) = 0;
    virtual void SetHeaderRows(int rows) = 0;
    // Checks the tags of the cells, each finding reported with its row and column (from
    // 0): true when every cell is valid.
    using CellFinding = std::function<void(const std::string& message, int row, int column)>;
    virtual bool ValidateTable(const CellFinding& report) {
        (void)report;
        return true;
    }

    // The view's side: its layout records the lines and offsets the grid covers; painting
    // places its window (device units of the view's client area) or hides it.
    virtual void SetLayout(GridView* view, int firstLine, int lastLine, int elementStart, int elementEnd) {
        (void)view, (void)firstLine, (void)lastLine, (void)elementStart, (void)elementEnd;
    }
    virtual bool HasWindow() const { return false; }
    // A new table's grid opens its current cell when it is first placed.
    virtual void SetStartEdit(bool on) { (void)on; }
    virtual void PlaceWindow(const win::RECT& rect) { (void)rect; }
    virtual void HideWindow() {}
    virtual void SetPainting(bool on) { (void)on; }
    virtual void SetShowTags(bool tags, bool colours) { (void)tags, (void)colours; }
    virtual void SelectWholeTable(bool on) { (void)on; }
    virtual bool WholeTableSelected() const { return false; }
    // Clears the fitted state (the next placing refits) and repaints.
    virtual void ClearFitted() {}
    virtual int ReservedLineCount() const { return 1; }
    // The display lines the grid covers (-1 before layout reached it).
    virtual int FirstLine() const { return -1; }
    virtual int LastLine() const { return -1; }
    // The display line of the current cell: first (which > 0), last (< 0) or middle (0).
    virtual int GetCurrentCellY(int which) const {
        (void)which;
        return 0;
    }
    virtual void SetCurrentCell(int column, int row) { (void)column, (void)row; }
    virtual int ColumnCount() const { return 0; }
    virtual int RowCount() const { return 0; }
    // Starts editing a cell (-1, -1: the current one); false when refused.
    virtual bool EditCell(int column, int row) {
        (void)column, (void)row;
        return false;
    }
    // Ends an open in-cell edit: stored (with its undo record) or cancelled.
    virtual void FinishEdit(bool store) { (void)store; }
    virtual bool Editing() const { return false; }
    // A cell's stored text; set by undo and redo (the document marked changed).
    virtual std::string CellText(int column, int row) const {
        (void)column, (void)row;
        return {};
    }
    virtual void SetCellText(int column, int row, const std::string& text) { (void)column, (void)row, (void)text; }
    // The last row of the block of rows that merged cells hold together with the row.
    virtual int RowBlockEnd(int row) const { return row; }
    // New BORDERS and BSTYLE values, the cells' borders drawn again.
    virtual void SetBorders(int borders, int borderStyle) { (void)borders, (void)borderStyle; }
    // The Table menu's commands on the current cell, and whether each is offered.
    virtual void RunTableCommand(int command) { (void)command; }
    virtual bool TableCommandEnabled(int command) const {
        (void)command;
        return false;
    }

    // Search in the cells (0 none, 1 found, 3 found in deleted text; flags as the
    // document's FindText, tags as 1 begin and 2 end), from the first cell or on from the
    // highlight (one character on from an empty one), else from the current cell. A hit
    // becomes the shown highlight and the current cell.
    virtual int FindInCells(const std::string& text, std::uint32_t flags, bool fromFirstCell) {
        (void)text, (void)flags, (void)fromFirstCell;
        return 0;
    }
    // Makes the highlight (an open edit's cell, ended, or the current cell at its start or
    // end) the starting point of a search.
    virtual void BeginSearch(bool fromEnd, int kind) { (void)fromEnd, (void)kind; }
    // Replaces the highlighted text (revision marks as the document's), the cell stored
    // with its undo record: false without a highlight.
    virtual bool ReplaceHighlight(const std::string& text) {
        (void)text;
        return false;
    }
    virtual void ClearHighlight() {}
    // The in-cell editor of the cell being edited; none while no cell is edited.
    virtual InCellEditor* CellEditor() { return nullptr; }
    // Whether the grid's window (or its editor) has the focus.
    virtual bool WindowFocused() const { return false; }
    // The Edit commands on an open edit's selection, else on the highlight: false when
    // there was neither.
    virtual bool Copy(bool withoutTags) {
        (void)withoutTags;
        return false;
    }
    virtual bool Paste() { return false; }
    virtual bool DeleteSelection() { return false; }
    // Bracket Replacement from the highlight in its cell (the search's hit): the run of
    // adjacent fields shown in the dialog and replaced as chosen; 1 after an unmatched
    // bracket. `state.done` ends the command's run.
    virtual int ReplaceBrackets(BracketScanState& state) {
        (void)state;
        return 0;
    }
    // Spell-checks the cells in a session over a range of the Spell Check command (1 word,
    // 2 selection, 3 to the end, 4 all): 1 a cell changed, 0 none, -1 stopped.
    virtual int SpellCheck(int session, int scope) {
        (void)session, (void)scope;
        return 0;
    }
    virtual bool HighlightShown() const { return false; }
    // The view's caret goes to the highlight's caret point: wanted from now, given once the
    // highlighted cell is drawn. GetViewCaretPos gives the point in the view's client area
    // (device units): false while it is unknown or the window was resized or moved away.
    virtual void WantCaret() {}
    virtual bool GetViewCaretPos(int& x, int& y) {
        (void)x, (void)y;
        return false;
    }
    // The cells' fonts at the view's zoom (1 at 96 pixels per inch); the grid refits at
    // its next placing.
    virtual void SetFormatScale(double zoom) { (void)zoom; }
    // The view options in the cells: revision marks shown (1) or hidden with deleted text
    // (0), -1 unchanged; units 1 English, 2 Metric, 3 both, 0 unchanged.
    virtual void SetCellTagVisibility(int revisions, int units) { (void)revisions, (void)units; }
    // The elements the table stands in, outermost first (tag texts without brackets): each
    // cell starts inside them. The first empties what was given before.
    virtual int SetDrawFormat(std::string_view tagText, bool reset) {
        (void)tagText, (void)reset;
        return 0;
    }
    // Undoes (or redoes) a table record of kinds 9 to 15 without recording it again.
    virtual void ReplayTableRecord(int kind, bool undo, int column, int row, int column2, int row2,
                                   const TableRecordData* data) {
        (void)kind, (void)undo, (void)column, (void)row, (void)column2, (void)row2, (void)data;
    }

    StackEntry* entry = nullptr;  // the TAB begin entry the grid shows
    // The markup as read or last written, and whether the table was edited since: an
    // unedited table writes the kept markup, so what the view did to its sizes never
    // reaches the file.
    std::string keptMarkup;
    bool edited = false;
};

// What a new grid is made for: its document and entry, the BORDERS and BSTYLE values and
// the child-window number it gets.
struct GridRequest {
    CQMEditorDoc* document = nullptr;
    StackEntry* entry = nullptr;
    int borders = 3;
    int borderStyle = 0;
    int controlId = 0;
    int columns = 0;  // a new table's size (0: from its markup)
    int rows = 0;
};

// The revision command applied to one cell's tagged text: 34118 and 34120 take out added
// elements with their content, 34116 and 34120 the DEL tags leaving their text (0 means
// 34120). A text of 5 characters or fewer is left alone. True when the text changed.
bool RemoveCellRevisions(std::string& text, int command);
// The revisions of a cell's text carried out: DEL elements go with their text, ADD tags
// leave theirs. True when the text changed.
bool ExecuteCellRevisions(std::string& text);

using GridMaker = std::function<std::unique_ptr<QMCug>(const GridRequest&)>;
void SetGridMaker(GridMaker maker);
const GridMaker& CurrentGridMaker();

}  // namespace editor
