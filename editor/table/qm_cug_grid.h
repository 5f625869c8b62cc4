#pragma once
// The editor's table grid: one TAB element's table on the table code, its document as the
// host (undo records, marking the document changed, HEADERROWS, SAVEALLTABLECELLS), read
// from and written to the element's workbook block. No Qt: a window shows it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/table_grid.h"
#include "editor/table/cell_text.h"
#include "editor/table/grid_cell_editor.h"
#include "editor/table/grid_window.h"
#include "platform/ui_menu.h"
#include "tables/multi_font_cell.h"
#include "tables/table_grid.h"
#include "tables/table_host.h"
#include "tables/table_print_engine.h"
#include "tables/xml_parser.h"
#include "tagformat/tag_format.h"

namespace editor {
class CQMEditorDoc;
}

namespace editor::table {

class QMCugGrid final : public QMCug, public tables::TableHost {
public:
    // Columns outside 1 to 30 and rows outside 1 to 400 give 2; the border values are
    // clamped as the table reads them.
    QMCugGrid(CQMEditorDoc* document, int columns, int rows, int borders, int borderStyle);

    // What the document asks of its grids.
    bool LoadTableMarkup(std::string_view block) override;
    std::string SaveTableMarkup() override;
    void FitRowsToLines(int mode) override;
    void RestoreRowHeights() override;
    std::string GetTabbedText() override;
    void RemoveRevisions(int firstColumn, int lastColumn, int firstRow, int lastRow, int command) override;
    int ExecuteRevisions(int firstColumn, int lastColumn, int firstRow, int lastRow) override;
    void SetReservedLines(int lines) override { reservedLines_ = lines; }
    void SetHeaderRows(int rows) override { grid_.SetHeaderRows(rows); }
    bool ValidateTable(const CellFinding& report) override;

    // What the view asks of its grids (grid_placing.cpp).
    void SetLayout(GridView* view, int firstLine, int lastLine, int elementStart, int elementEnd) override;
    bool HasWindow() const override { return window_ != nullptr; }
    void PlaceWindow(const win::RECT& rect) override;
    void HideWindow() override;
    void SetPainting(bool on) override;
    void SetShowTags(bool tags, bool colours) override;
    void SelectWholeTable(bool on) override;
    bool WholeTableSelected() const override { return wholeSelected_; }
    void ClearFitted() override;
    int ReservedLineCount() const override { return reservedLines_; }
    int GetCurrentCellY(int which) const override;
    void SetCurrentCell(int column, int row) override;
    int ColumnCount() const override { return grid_.GetNumberCols(); }
    int RowBlockEnd(int row) const override { return grid_.GetRowBlockEnd(row); }
    std::string CellText(int column, int row) const override { return grid_.QuickGetText(column, row); }
    void SetCellText(int column, int row, const std::string& text) override;
    void SetBorders(int borders, int borderStyle) override;
    int RowCount() const override { return grid_.GetNumberRows(); }
    bool EditCell(int column, int row) override;
    void FinishEdit(bool store) override;
    bool Editing() const override;
    // The open edit's in-cell editor (grid_cell_services.cpp): the view's commands, the
    // window's keys and its context menu work through it.
    InCellEditor* CellEditor() override;
    GridCellEditor& CellEdit() { return *cellEdit_; }
    bool WindowFocused() const override;
    // Draft printing (grid_printing.cpp).
    int PrintTablePage(win::HDC dc, const TablePrintArea& area, int page) override;
    void EndTablePrint() override;
    bool Copy(bool withoutTags) override;
    bool Paste() override;
    bool DeleteSelection() override;
    // Editing starts at the highlighted cell when asked; the editor's selection from a
    // range of the cell's stored text (the highlight's, less the search growth).
    void SetEditorSelection(int first, int last, bool startEdit);
    // A range of a cell's stored text deleted through its editor (revision marks as
    // typing), the cell opened when needed; the edit stays open.
    void DeleteCellRange(int column, int row, int first, int last);
    CQMEditorDoc* Document() const { return document_; }
    // Whether a tag may stay in text put into a cell (a pasted or replacing text).
    KnownTag PastedCellTags();

    // Bracket Replacement in a cell (grid_brackets.cpp), positions in its stored text:
    // the "]" of the "[" at `open` (brackets in deleted text passed over), -1 when none;
    // the next "[" after only white space and known tags (hidden and deleted elements
    // passed whole), -1 when something else comes first.
    int ReplaceBrackets(BracketScanState& state) override;
    int FindClosingBracket(const std::string& text, int open);
    int FindAdjacentBracket(const std::string& text, int from);
    void RunBracketDialog(BracketScanState& state, const std::string& cell);
    void ReportBracketError(const char* text);

    // The reserved lines and the view's lines of the cells.
    void SetReservedLineCount(int count);
    // After a row's height changed (-1: none being resized).
    void UpdateReservedLines(int resizedRow);
    // The last edited row grows when the height its cell's text needs (laid out to the end
    // as it is drawn) passes the row's by more than 4 pixels; the edited cell is then
    // forgotten either way.
    void GrowEditedRow(int row, int current, int needed);
    bool GetCellViewLines(int column, int row, int& first, int& last) const;
    void EnsureCellVisible(int column, int row, int which);

    // The table commands (table_commands.cpp): the context menu of a cell (section 1)
    // or the top heading (2), the commands of it and of the Table menu.
    std::vector<ui::MenuItem> OnMenuStart(int column, int row, int section);
    void OnMenuCommand(int column, int row, int section, int command);
    void RunTableCommand(int command) override;
    bool TableCommandEnabled(int command) const override;
    // Whether the cell editor hands the command to its grid while a cell is being edited.
    static bool CellEditorHandsOver(int command);
    // 0 when the last cell was set; `what` 0x8000 sets alignments, 0x800 border styles.
    int SetCellsAlignment(int firstColumn, int firstRow, int lastColumn, int lastRow, int what, int value);
    // 1 when cells changed.
    int SetBackgroundColor(int firstColumn, int lastColumn, int firstRow, int lastRow);
    int ClearBackgroundColor(int firstColumn, int lastColumn, int firstRow, int lastRow);
    // 0 done, 1 refused; last -1 is the last row or column.
    int MakeRowsSameHeight(int first, int last);
    int MakeColumnsSameWidth(int first, int last);
    void ShowColumnHeaders();
    void ImportExcelXml();
    void ExportExcelXml();
    // 0 usable, 1 held by another program, -1 not a spreadsheet file. The file's bytes go to
    // `bytes`, when given, as they were read for the scan.
    static int PrescanSpreadsheetFile(const std::string& path, std::string* bytes = nullptr);
    int TopHeadingHeight() const { return topHeadingHeight_; }

    // Search in the cells (grid_search.cpp). The highlight is a range of one cell's stored
    // text standing for the view's selection. FindText: 0 none, 1 found, 3 found in deleted
    // text; flags 1 and 2 look for a begin or end tag, 0x20 passes over tags, 0x80000
    // highlights only the first position, 0x100000 reports a match in deleted text,
    // 0x200000 ignores case, 0x2000000 leaves the highlight hidden.
    struct Highlight {
        int column = -1;
        int row = -1;
        int first = 0;
        int last = 0;
        bool shown = false;
        int kind = 0;
        int growth = 0;  // what the search text grew by in stored form
    };
    void SetHighlight(bool shown, int column, int row, int first, int last, int kind);
    int FindInCells(const std::string& text, std::uint32_t flags, bool fromFirstCell) override;
    void BeginSearch(bool fromEnd, int kind) override;
    bool ReplaceHighlight(const std::string& text) override;
    void ClearHighlight() override { SetHighlight(false, -1, -1, 0, 0, 0); }
    bool HighlightShown() const override { return highlight_.shown; }
    // The highlight's caret: wanted by the view; the point (grid window coordinates) the
    // cell drawing gives for it, kept in the view's client area with the window's place.
    void WantCaret() override { caretWanted_ = true; }
    void SetCaretPoint(int x, int y);
    bool GetViewCaretPos(int& x, int& y) override;

    // Spelling in the cells (grid_spelling.cpp).
    int SpellCheck(int session, int scope) override;
    // One cell from `from` to `to` (stored positions): 1 changed, 0 not, -1 stopped, -2
    // stopped after a change.
    int SpellCheckCell(int session, int column, int row, int from, int to, int scope);
    // 0 correct (or too long to check), 1 the engine's automatic replacement in
    // `replacement`, 2 misspelled, -1 an engine error (reported).
    int CheckSpellingWord(int session, const std::string& word, std::string& replacement);
    // The engine's dialog over a misspelled word: 1 unchanged, 0 changed (`word` holds
    // the new one), -1 stopped.
    int ShowSpellingDialog(std::string& word);
    const Highlight& CurrentHighlight() const { return highlight_; }
    // 0x400000 (whole word) wants no letter or digit next to the match.
    int FindText(const std::string& text, int startColumn, int startRow, int startChar, std::uint32_t flags,
                 std::string* copy = nullptr, int copyLength = 0, int copyOffset = 0);
    // The match of the search text in a cell from `from`: its start (its end in `end`) or -1.
    int FindTextInCell(const std::string& cell, const std::string& search, int from, std::uint32_t flags, int& end,
                       bool& deleted);
    int FindTagInCell(const std::string& cell, const std::string& beginTag, const std::string& endTag, int from,
                      std::uint32_t flags, int& end, bool& deleted);
    // 0 hidden, 1 visible, 3 in deleted text.
    int IsMatchVisible(const std::string& cell, int position);

    // The mouse at the grid (grid_interaction.cpp), in window coordinates; column and row
    // -1 off the cells. A click opens a cell; a drag over cells or a shift-click from the
    // cell left (the anchor) selects a block; an armed edge is dragged to a new size.
    struct DragState {
        bool armed = false;
        bool dragging = false;
        bool row = false;      // sized along y: a row, or the top heading
        bool heading = false;  // the top heading's height (row) or the side heading's width
        int index = -1;
        int startSize = 0;
        int startPos = 0;
        int size = 0;
    };
    void OnKillFocus(bool shiftDown, bool toOwnWindow);
    void OnLClicked(int column, int row, bool down, int x, int y, bool shift);
    void OnMouseMove(int x, int y, bool leftDown);
    void OnKeyUp() { resized_ = false; }
    // The reference identifier under the last right click: what the menu's Check
    // Reference checks; empty when it has none.
    std::string ReferenceAtMenuPoint(int column, int row);
    // A right click's point, for the menu's Check Reference.
    void OnRClicked(int x, int y) {
        lastMouseX_ = x;
        lastMouseY_ = y;
    }
    // Arms a drag of the column or row edge within 3 pixels of the point.
    bool HitTestCellEdge(int x, int y);
    void OnColSized(int column, int width);
    void OnRowSized(int row, int height);
    // A heading sized by the user: the resized mark set, a size above 0 remembered; the
    // size accepted is returned.
    int OnTopHdgSized(int height);
    int OnSideHdgSized(int width);
    int SideHeadingWidth() const { return sideHeadingWidth_; }
    // WIDTH follows the columns' total against the window after a column's resize.
    void UpdateWidthAttribute(int column, int width);
    // Moves column `from` to `to` (the columns between close up), recorded for undo
    // unless the move is itself an undo's.
    bool SwapColumns(int from, int to);
    bool OnCanColSwap(int from, int to);
    void OnColSwapped(int from, int to);
    void SetFormatScale(double zoom) override;
    void SetCellTagVisibility(int revisions, int units) override;
    int SetDrawFormat(std::string_view tagText, bool reset) override;
    void ReplayTableRecord(int kind, bool undo, int column, int row, int column2, int row2,
                           const TableRecordData* data) override;
    // The tip of the link under the last mouse point; for the menu the reference's
    // description (false when it has none).
    std::string OnHint(int column, int row);
    bool GetHotSpotText(int column, int row, std::string& text, bool forMenu);
    const DragState& Drag() const { return drag_; }
    int CurrentCellMode() const { return currentCellMode_; }
    int AnchorColumn() const { return anchorColumn_; }
    int AnchorRow() const { return anchorRow_; }
    bool Resized() const { return resized_; }

    // Ends the edit and gives the view its caret before (upward) or after the table.
    bool ReturnFocusToView(bool upward);

    // An edit's end: the stored text replaces the cell's with an undo record when it
    // differs; refused (false) while edits are suspended.
    bool OnEditFinish(int column, int row, const std::string& stored, bool cancelled);
    // Whether typing in a cell marks revisions: the document's marking, off for a table
    // inside added text.
    bool EditorRevisionMarking() const;
    // A cell's rectangle in window coordinates (a merged cell's whole range).
    win::RECT CellRect(int column, int row) const;
    // Whether the text after a "<" starts a tag of the table formats.
    KnownTag CellTags();
    // The cells drawn on a device context in window coordinates (grid_drawing.cpp); the
    // cell under a point, false outside the cells.
    void DrawCells(win::HDC dc, const win::RECT& update);
    bool CellAtPoint(int x, int y, int& column, int& row) const;
    tables::QMCUGMultiFontType& CellType();
    GridWindow* CellWindow() const { return window_.get(); }
    void SetWindow(std::unique_ptr<GridWindow> window) { window_ = std::move(window); }
    GridView* View() const { return view_; }
    int FirstLine() const override { return firstLine_; }
    int LastLine() const override { return lastLine_; }
    bool Fitted() const { return fitted_; }
    bool ShowTags() const { return showTags_; }
    bool ColoursOn() const { return colours_; }
    void SetStartEdit(bool on) override { startEdit_ = on; }
    void SetEditSuspended(bool on) { editSuspended_ = on; }
    int EditColumn() const { return editColumn_; }
    int EditRow() const { return editRow_; }
    int LastEditedRow() const { return lastEditedRow_; }

    // What the table code asks of its host.
    void AddTableUndo(int kind, tables::SavedCells cells, int col, int row, int endCol, int endRow,
                      tables::SavedSizes sizes) override;
    void SetModified() override;
    int HeaderRowsAttribute() const override;
    void SetHeaderRowsAttribute(int value) override;
    bool SaveAllTableCells() const override;
    bool HasHiddenOptions() const override;
    std::string RemoveHiddenOptions(std::string_view options, bool& removed) const override;

    // The plain text of the cells before tags are taken out: a covered cell gives only its
    // tab; text that does not fit the room is left out cell by cell.
    static std::string TabbedCells(const tables::GridModel& grid, std::size_t size);

    // A cell's text parsed as tagged text, each of its tags one that cells may contain;
    // each failure goes to `log`.
    bool ValidateCellText(const std::string& text, const std::function<void(const std::string&)>& log);
    // Whether a tag may stand in a cell: a transparent one other than an include, one of
    // the tag definition file's RULES TAB list (",RID,SRF,SUB" without one), or SUB.
    bool IsCellTag(const tagformat::TagFormat& format);
    // The tag formats of the document's tag definition file, loaded on first use.
    const tagformat::TagFormatTable& TagFormats();
    // The document's tag definition file, "SECTION.INI" without one.
    std::string TagFile() const;

    tables::TableGrid& Grid() { return grid_; }
    const tables::TableGrid& Grid() const { return grid_; }
    int ReservedLines() const { return reservedLines_; }
    // The child-window number; the grid's window is named "grid<number>".
    void SetControlId(int id) { controlId_ = id; }
    int ControlId() const { return controlId_; }
    int InitialColumns() const { return initialColumns_; }
    int InitialRows() const { return initialRows_; }

private:
    // The table commands as one table of rows (table_commands.cpp).
    struct CommandPlace;
    struct MenuPlace;
    struct TableCommand;
    struct MenuEntry;
    static const TableCommand* FindTableCommand(int command);
    // Adds the entries whose condition holds at the place, reading captions and states
    // from the command rows.
    void AppendMenuEntries(std::vector<ui::MenuItem>& menu, std::span<const MenuEntry> entries, const MenuPlace& place);
    ui::MenuItem CommandItem(int command, const MenuPlace& place) const;
    // Whether a cell of the block is part of a merge.
    bool AnyJoined(const tables::CellRange& block) const;

    CQMEditorDoc* document_;
    tables::TableGrid grid_;
    tables::QMCXMLParser parser_;
    int initialColumns_;
    int initialRows_;
    int reservedLines_ = 1;
    int controlId_ = 0;
    std::unique_ptr<tagformat::TagFormatTable> formats_;
    double zoom_ = 1;
    double screenZoom_ = 0;  // the zoom to go back to after printing; 0 while not printing
    std::unique_ptr<tables::TablePrintEngine> printEngine_;
    void UsePrintFormats();
    void UseScreenFormats();
    void SetUpForPrint(const TablePrintArea& area);
    int revisionsShown_ = 1;
    int units_ = 3;
    void ApplyTagVisibility();
    std::string cellTags_;
    // The elements the table stands in, outermost first: a cell type made anew starts there.
    std::vector<std::string> tagPath_;

    void FitToWindow();
    // Each cell of a range (negative ends: the whole table) given its text to change: a
    // changed text is stored, `changed` called with its old text. Whether any changed.
    bool ChangeCells(int firstColumn, int lastColumn, int firstRow, int lastRow,
                     const std::function<bool(std::string&)>& change,
                     const std::function<void(int column, int row, const std::string& old)>& changed);
    // The selected block, else the cell: false when the cell lies outside the grid.
    bool BlockOrCell(int column, int row, tables::CellRange& block) const;
    void EmptyTable(tables::TableGrid& grid);
    void AppendCellMenuItems(std::vector<ui::MenuItem>& menu, const MenuPlace& place);
    void AppendTableMenuItems(std::vector<ui::MenuItem>& menu, const MenuPlace& place);
    int topHeadingHeight_ = 12;
    Highlight highlight_;
    int CellY(int column, int row, int which) const;
    bool InsideDeletion() const;
    void EndDrag();
    void DisarmDrag();
    int DraggedSize() const;
    void ApplyDraggedSize(int size);
    void ForgetCaret();
    bool caretWanted_ = false;
    win::POINT caretPoint_{-10, -10};  // in the view's client area
    win::RECT caretWindow_{};          // where the window lay when the point was given
    win::RECT placed_{};               // where the view placed the window
    int sideHeadingWidth_ = 0;

    GridView* view_ = nullptr;
    std::unique_ptr<tables::QMCUGMultiFontType> cellType_;
    std::unique_ptr<GridWindow> window_;
    int firstLine_ = -1;
    int lastLine_ = -1;
    int elementStart_ = -1;
    int elementEnd_ = -1;
    bool fitted_ = false;
    bool startEdit_ = false;
    bool editSuspended_ = false;
    bool wholeSelected_ = false;
    bool showTags_ = false;
    bool colours_ = true;
    int editColumn_ = -1;
    int editRow_ = -1;
    int lastEditedColumn_ = -1;
    int lastEditedRow_ = -1;
    DragState drag_;
    bool resized_ = false;
    bool pressed_ = false;
    bool swapUndo_ = true;
    int currentCellMode_ = 1;
    int anchorColumn_ = -1;
    int anchorRow_ = -1;
    int blockStartColumn_ = -1;
    int blockStartRow_ = -1;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    long long tipTime_ = 0;
    int tipX_ = 0;
    int tipY_ = 0;
    // Where each cell's links were last drawn.
    std::map<std::pair<int, int>, tables::CellLinkRegions> hotSpots_;

    // The in-cell editor.
    std::unique_ptr<GridCellEditor> cellEdit_;
    void ApplyBracketMode(BracketScanState& state, int column, int row);
    bool OpenHighlight();
};

// Makes the grid of a TAB element for the document (GridRequest) and installs it as the
// document's grid maker.
std::unique_ptr<QMCug> MakeTableGrid(const GridRequest& request);
void InstallGridMaker();

// What a snapshot of the document shows of its grids, in text order: "grid <name>
// <columns>x<rows>", then a line per row of the cells' stored texts joined by tabs.
std::string GridSnapshot(const CQMEditorDoc& document);

}  // namespace editor::table
