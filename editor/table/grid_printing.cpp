// The grid on a draft page: set up for the paper in the fonts tables print in, printed a
// table page at a time through the table print engine (borders, joined cells, header rows
// on every page, each cell's text as the grid draws it), then given back its screen layout.
#include <algorithm>

#include "editor/table/qm_cug_grid.h"
#include "platform/gdi/device_context.h"

namespace editor::table {
namespace {

using tables::TablePrintEngine;

constexpr double kMmPerInch = 25.4;
constexpr double kUnitsPerInch = 72;
constexpr double kGridPixelsPerInch = 96;

// Page units as whole millimetres; 0 for a negative value.
int Millimetres(int units) { return units < 0 ? 0 : static_cast<int>(units * kMmPerInch / kUnitsPerInch); }

}  // namespace

void QMCugGrid::SetUpForPrint(const TablePrintArea& area) {
    UsePrintFormats();
    tables::QMCUGMultiFontType& type = CellType();
    type.SetColoursOn(area.colours);
    type.SetShowTags(area.tags);
    grid_.SetPrintArea(tables::TableGrid::kPrintAreaTop, area.textTop);
    grid_.SetPrintArea(tables::TableGrid::kPrintAreaBottom, area.textBottom);
    printEngine_ = std::make_unique<TablePrintEngine>(grid_, type);
    TablePrintEngine& engine = *printEngine_;
    engine.SetOption(TablePrintEngine::kTopMargin, Millimetres(area.textTop));
    engine.SetOption(TablePrintEngine::kBottomMargin, Millimetres(area.pageHeight - area.textBottom));
    engine.SetOption(TablePrintEngine::kLeftMargin, Millimetres(area.left));
    engine.SetOption(TablePrintEngine::kRightMargin, Millimetres(area.pageWidth - area.right));
    engine.SetOption(TablePrintEngine::kFirstTop, Millimetres(area.top));
    engine.SetOption(TablePrintEngine::kFirstBottom, Millimetres(area.pageHeight - area.textBottom));
    engine.SetOption(TablePrintEngine::kFrame, 0);
    engine.SetOption(TablePrintEngine::kBorders, grid_.Borders());
    engine.SetOption(TablePrintEngine::kBorderStyle, grid_.BorderStyle());
    engine.SetOption(TablePrintEngine::kRepeatHeaders, 1);
    // The table's width in whole millimetres, at the grid's 96 pixels to the inch. A grid on
    // the screen keeps its shape: its rows grow with its width (none below a pixel); one the
    // view does not show keeps its rows' heights.
    const int width = static_cast<int>(Millimetres(area.right - area.left) * kGridPixelsPerInch / kMmPerInch);
    const int shownWidth = placed_.right - placed_.left;
    int height = 0;
    for (int row = 0; row < grid_.GetNumberRows(); ++row) {
        int rowHeight = grid_.GetRowHeight(row);
        if (shownWidth > 0) rowHeight = std::max(1, static_cast<int>(1LL * rowHeight * width / shownWidth));
        grid_.SetRowHeight(row, rowHeight);
        height += rowHeight;
    }
    grid_.SetWindowSize(width, std::max(height, 1));
    grid_.FitColsToWindow();
}

int QMCugGrid::PrintTablePage(win::HDC dc, const TablePrintArea& area, int page) {
    if (page < 1 || grid_.GetNumberCols() < 1 || grid_.GetNumberRows() < 1) return -1;
    if (page == 1 || printEngine_ == nullptr) SetUpForPrint(area);
    TablePrintEngine& engine = *printEngine_;
    engine.SetOption(TablePrintEngine::kDraw, area.measuring ? 0 : 1);
    const int saved = win::SaveDC(dc);
    if (!area.preview) {
        // Paper is drawn in device units; a preview keeps its page mapping.
        win::SetMapMode(dc, win::MM_ANISOTROPIC);
        win::SetWindowExtEx(dc, 1, 1, nullptr);
        win::SetViewportExtEx(dc, 1, 1, nullptr);
    }
    int result = 1;
    if (page > 1 || engine.PrintInit(dc, 0, 0, grid_.GetNumberCols() - 1, grid_.GetNumberRows() - 1) > 0) {
        result = engine.PrintPage(dc, page);
    }
    win::RestoreDC(dc, saved);
    if (result == 1) return -1;
    if (result == 0) return 0;
    const int top = grid_.GetPrintArea(tables::TableGrid::kPrintAreaTop);
    const int bottom = grid_.GetPrintArea(tables::TableGrid::kPrintAreaBottom);
    return std::max(1, top + static_cast<int>((bottom - top) * result * 0.0001));
}

void QMCugGrid::EndTablePrint() {
    printEngine_.reset();
    UseScreenFormats();
    const int width = placed_.right - placed_.left;
    const int height = placed_.bottom - placed_.top;
    // A grid the view does not show is shrunk to nothing; it is fitted when next placed.
    grid_.SetWindowSize(std::max(width, 0), std::max(height, 0));
    if (width > 0 && height > 0) FitToWindow();
    ClearFitted();
}

}  // namespace editor::table
