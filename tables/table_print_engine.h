#pragma once
// Prints a table grid on a printer device context page by page: columns split into
// page-wide bands and rows into page-high bands, rows that joined cells hold together
// kept whole, header rows repeated on every page, each cell drawn by the cell type.
#include <utility>
#include <vector>

#include "platform/win_types.h"
#include "tables/multi_font_cell.h"

namespace tables {

class TableGrid;

class TablePrintEngine {
public:
    enum Option {
        kRepeatHeaders = 1,
        kSideHeadings = 2,
        kLeftMargin = 3,
        kTopMargin = 4,
        kRightMargin = 5,
        kBottomMargin = 6,
        kFrame = 10,
        kBorders = 11,
        kBorderStyle = 12,
        kFirstTop = 14,
        kFirstBottom = 16,
        kDraw = 17,
    };

    TablePrintEngine(TableGrid& grid, QMCUGMultiFontType& cellType) : grid_(grid), cellType_(cellType) {}

    void SetOption(int option, int value);
    int GetOption(int option) const;
    void SetDivisorAdjustment(int adjustment) { adjustment_ = adjustment; }

    // Lays the range out in pages: their number, or -1 for a device that has no size or
    // no room between its margins.
    int PrintInit(win::HDC dc, int startCol, int startRow, int endCol, int endRow);
    // 0 when pages follow, 1 when there is no such page, else the height used on this last
    // page as a fraction of the printable height x 10,000 (above 1).
    int PrintPage(win::HDC dc, int page);
    int AddPage(int page, int firstCol, int lastCol, int firstRow, int lastRow);
    int GetPage(int page, int& firstCol, int& lastCol, int& firstRow, int& lastRow) const;
    void ClearPages() { pages_.clear(); }
    int LastPrintedRow() const { return lastRow_; }
    int Divisor() const { return divisor_; }

private:
    struct PageEntry {
        int page, firstCol, lastCol, firstRow, lastRow;
    };
    struct PrintedRow {
        int row, top, bottom;
    };
    // The room on paper in grid pixels: across, down the first page, down the others.
    struct PageRoom {
        int width, firstHeight, height;
    };
    using ColumnBand = std::pair<int, int>;
    // Sets the context's mapping, the page's edges and the scales; false for a device
    // without a size or margins that leave no room.
    bool MeasurePage(win::HDC dc, PageRoom& room);
    // The edges and scales in the context's own logical units, or divided down to the
    // device's resolution.
    void ScaleToContext(int horzRes);
    // The columns split into bands a page wide, page 1, 2, ... each.
    std::vector<ColumnBand> ColumnBands(int startCol, int endCol, int width);
    // The rows split into bands a page high, each with every column band a page; the
    // number of row bands.
    int RowBands(int startRow, int endRow, const std::vector<ColumnBand>& bands, const PageRoom& room);
    void PrintCell(win::HDC dc, const win::RECT& rect, int col, int row);
    void PrintRows(win::HDC dc, const std::vector<PrintedRow>& rows, const std::vector<int>& cols,
                   const std::vector<int>& edges);
    void ClosingLines(win::HDC dc, int y, int x0, int x1);
    void DrawBorderLines(win::HDC dc);

    TableGrid& grid_;
    QMCUGMultiFontType& cellType_;
    std::vector<PageEntry> pages_;
    bool repeatHeaders_ = false, sideHeadings_ = false, frame_ = true, draw_ = true;
    int marginLeft_ = 25, marginTop_ = 25, marginRight_ = 25, marginBottom_ = 25;
    int firstTopMm_ = 25, firstBottomMm_ = 25;
    int borders_ = 3, borderStyle_ = 0;
    int adjustment_ = 0;
    bool scaled_ = false;
    int divisor_ = 7;
    double hScale_ = 1, vScale_ = 1;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0, firstTop_ = 0, firstBottom_ = 0;
    int lastRow_ = -1;
    std::vector<BorderLine> borderLines_;
};

}  // namespace tables
