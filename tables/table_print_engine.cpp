/*
 * Splits a grid's columns and rows over printed pages and draws one page at a time. PrintInit must
 * come first: it measures the device, fixes the scales and edges, then fills the page table
 * through ColumnBands and RowBands. PrintPage looks its ranges up there, lays out columns and rows
 * in scaled units and hands the cells to PrintRows and PrintCell. During that pass the cells'
 * border lines collect in borderLines_, which DrawBorderLines joins, draws and empties.
 */
#include "tables/table_print_engine.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "tables/multi_font_cell.h"
#include "tables/table_grid.h"

namespace tables {
namespace {

// Grid pixels per millimetre on paper, across and down.
constexpr double kPixelsPerMmAcross = 3.79;
constexpr double kPixelsPerMmDown = 3.78;
// Scales of a context that brings its own logical units, and its font size.
constexpr double kScaledAcross = 0.76;
constexpr double kScaledDown = 0.67;
constexpr int kScaledPercentage = 85;

// The lines of a page joined: lines on one edge with one pen that meet end to end, their
// clips meeting in one band, become one line under the joined clip. Each cell's part is
// drawn as it was, in far fewer calls.
std::vector<BorderLine> JoinBorderLines(std::vector<BorderLine> lines) {
    const auto across = [](const BorderLine& l) { return l.y0 == l.y1; };
    // The edge a line lies on, its pen and the band its clip allows across it.
    const auto edge = [&](const BorderLine& l) {
        // Lines share a key only if their clips allow the same strip, since a merged line gets one
        // clip and must not show where a part was hidden. The leading 0 or 1 keeps the two
        // directions apart.
        return across(l) ? std::make_tuple(0, l.y0, l.width, l.colour, l.clip.top, l.clip.bottom)
                         : std::make_tuple(1, l.x0, l.width, l.colour, l.clip.left, l.clip.right);
    };
    const auto start = [&](const BorderLine& l) { return across(l) ? l.x0 : l.y0; };
    std::sort(lines.begin(), lines.end(), [&](const BorderLine& a, const BorderLine& b) {
        return std::make_pair(edge(a), start(a)) < std::make_pair(edge(b), start(b));
    });
    std::vector<BorderLine> joined;
    for (const BorderLine& line : lines) {
        BorderLine* last = joined.empty() || edge(joined.back()) != edge(line) ? nullptr : &joined.back();
        if (last != nullptr && across(line) && line.x0 <= last->x1 && line.clip.left <= last->clip.right) {
            last->x1 = std::max(last->x1, line.x1);
            last->clip.right = std::max(last->clip.right, line.clip.right);
        } else if (last != nullptr && !across(line) && line.y0 <= last->y1 && line.clip.top <= last->clip.bottom) {
            last->y1 = std::max(last->y1, line.y1);
            last->clip.bottom = std::max(last->clip.bottom, line.clip.bottom);
        } else {
            joined.push_back(line);
        }
    }
    return joined;
}

}  // namespace

// Margins are in millimetres and take effect at the next PrintInit. Header repetition and side
// headings are read by both PrintInit and PrintPage, so changing them in between makes pages
// differ from their plan.
void TablePrintEngine::SetOption(int option, int value) {
    switch (option) {
        case kRepeatHeaders:
            repeatHeaders_ = value != 0;
            break;
        case kSideHeadings:
            sideHeadings_ = value != 0;
            break;
        case kLeftMargin:
            marginLeft_ = value;
            break;
        case kTopMargin:
            marginTop_ = value;
            break;
        case kRightMargin:
            marginRight_ = value;
            break;
        case kBottomMargin:
            marginBottom_ = value;
            break;
        case kFrame:
            frame_ = value != 0;
            break;
        case kBorders:
            borders_ = value;
            break;
        case kBorderStyle:
            borderStyle_ = value;
            break;
        case kFirstTop:
            firstTopMm_ = value;
            break;
        case kFirstBottom:
            firstBottomMm_ = value;
            break;
        case kDraw:
            draw_ = value != 0;
            break;
        default:
            break;  // the kit's other options have no part here
    }
}

int TablePrintEngine::GetOption(int option) const {
    switch (option) {
        case kRepeatHeaders:
            return repeatHeaders_;
        case kSideHeadings:
            return sideHeadings_;
        case kLeftMargin:
            return marginLeft_;
        case kTopMargin:
            return marginTop_;
        case kRightMargin:
            return marginRight_;
        case kBottomMargin:
            return marginBottom_;
        case kFrame:
            return frame_;
        case kBorders:
            return borders_;
        case kBorderStyle:
            return borderStyle_;
        case kFirstTop:
            return firstTopMm_;
        case kFirstBottom:
            return firstBottomMm_;
        case kDraw:
            return draw_;
        default:
            return 0;
    }
}

int TablePrintEngine::AddPage(int page, int firstCol, int lastCol, int firstRow, int lastRow) {
    const PageEntry entry{page, firstCol, lastCol, firstRow, lastRow};
    // A known page number is overwritten, which RowBands needs: ColumnBands has already entered
    // the first pages with rows 0 to 0.
    for (PageEntry& known : pages_)
        if (known.page == page) {
            known = entry;
            return 0;
        }
    pages_.push_back(entry);
    return 0;
}

int TablePrintEngine::GetPage(int page, int& firstCol, int& lastCol, int& firstRow, int& lastRow) const {
    for (const PageEntry& known : pages_)
        if (known.page == page) {
            firstCol = known.firstCol;
            lastCol = known.lastCol;
            firstRow = known.firstRow;
            lastRow = known.lastRow;
            return 0;
        }
    return 1;
}

// Returns -1 for a device that can hold no table, 0 for no columns to print, else the page count:
// 2 column bands by 3 row bands make 6.
int TablePrintEngine::PrintInit(win::HDC dc, int startCol, int startRow, int endCol, int endRow) {
    // Pages of an earlier run would otherwise remain and make the last page look as if more
    // followed.
    ClearPages();
    PageRoom room{};
    if (!MeasurePage(dc, room)) return -1;
    const std::vector<ColumnBand> bands = ColumnBands(startCol, endCol, room.width);
    if (bands.empty()) return 0;
    return static_cast<int>(bands.size()) * RowBands(startRow, endRow, bands, room);
}

bool TablePrintEngine::MeasurePage(win::HDC dc, PageRoom& room) {
    scaled_ = false;
    win::SetMapMode(dc, win::MM_ANISOTROPIC);
    win::SIZE previous{1, 1};
    // The call hands back the extent in force. Anything but 1 means the context came with its own
    // units, so the extent is put back and the fixed scales are used.
    win::SetWindowExtEx(dc, 1, 1, &previous);
    if (previous.cx != 1) {
        scaled_ = true;
        win::SetWindowExtEx(dc, previous.cx, previous.cy, nullptr);
    }
    const int horzRes = win::GetDeviceCaps(dc, win::HORZRES), vertRes = win::GetDeviceCaps(dc, win::VERTRES);
    const int horzSize = win::GetDeviceCaps(dc, win::HORZSIZE), vertSize = win::GetDeviceCaps(dc, win::VERTSIZE);
    const int widthMm = horzSize - marginLeft_ - marginRight_, heightMm = vertSize - marginTop_ - marginBottom_;
    room.width = static_cast<int>(widthMm * kPixelsPerMmAcross);
    room.firstHeight = static_cast<int>((vertSize - firstTopMm_ - firstBottomMm_) * kPixelsPerMmDown);
    room.height = static_cast<int>(heightMm * kPixelsPerMmDown);
    // A device without a size, or margins that leave no room, can hold no table.
    if (horzRes <= 0 || vertRes <= 0 || horzSize <= 0 || vertSize <= 0 || room.width <= 0 || room.height <= 0)
        return false;
    const double hp = double(horzRes) / horzSize, vp = double(vertRes) / vertSize;
    // Both scales are device pixels per grid pixel. Across, 2480 pixels over 210 mm are 11.81 per
    // mm; 190 mm between the margins hold 720 grid pixels, which gives about 3.12.
    vScale_ = vp * heightMm / room.height;
    hScale_ = hp * widthMm / room.width;
    left_ = static_cast<int>(hp * marginLeft_);
    top_ = static_cast<int>(vp * marginTop_);
    right_ = static_cast<int>(horzRes - hp * marginRight_);
    bottom_ = static_cast<int>(vertRes - vp * marginBottom_);
    firstTop_ = static_cast<int>(vp * firstTopMm_);
    firstBottom_ = static_cast<int>(vertRes - vp * firstBottomMm_);
    ScaleToContext(horzRes);
    return true;
}

void TablePrintEngine::ScaleToContext(int horzRes) {
    if (scaled_) {
        // The factors must be taken before hScale_ and vScale_ are overwritten; they carry the
        // page edges from device pixels to the context's units.
        const double fx = kScaledAcross / hScale_, fy = kScaledDown / vScale_;
        for (int* v : {&left_, &right_}) *v = static_cast<int>(*v * fx);
        for (int* v : {&top_, &bottom_, &firstTop_, &firstBottom_}) *v = static_cast<int>(*v * fy);
        hScale_ = kScaledAcross;
        vScale_ = kScaledDown;
        cellType_.SetPercentage(kScaledPercentage);
    } else {
        // One logical unit covers divisor_ device pixels, which PrintPage sets as the viewport
        // extent: 2480 / 725 gives 3 and turns a scale of 3.12 into 1.04. Scales and edges are
        // divided alike to match that mapping. The minimum of 1 covers small devices, where 640 /
        // 725 is 0.
        divisor_ = horzRes / 725;
        if (adjustment_ > -10 && adjustment_ < 10) divisor_ += adjustment_;
        divisor_ = std::max(divisor_, 1);
        hScale_ /= divisor_;
        vScale_ /= divisor_;
        for (int* v : {&left_, &top_, &right_, &bottom_, &firstTop_, &firstBottom_}) *v /= divisor_;
    }
    cellType_.SetPrintScale(vScale_);
}

std::vector<TablePrintEngine::ColumnBand> TablePrintEngine::ColumnBands(int startCol, int endCol, int width) {
    const int side = sideHeadings_ ? grid_.GetSH_Width() : 0;
    std::vector<ColumnBand> bands;
    const auto addBand = [&](int first, int last) {
        bands.emplace_back(first, last);
        AddPage(static_cast<int>(bands.size()), first, last, 0, 0);
    };
    int x = side, bandFirst = startCol;
    for (int col = startCol; col <= endCol; ++col) {
        x += grid_.GetColWidth(col);
        if (x <= width) continue;
        // A column at least as wide as the page closes the current band with itself inside. A
        // band's first column is also kept when the side headings push it over; without that the
        // band would be empty and the column tried again forever.
        const bool alone = grid_.GetColWidth(col) >= width || col == bandFirst;
        const int bandLast = alone ? col : col - 1;
        addBand(bandFirst, bandLast);
        x = side;
        bandFirst = bandLast + 1;
        // Stepping back to the band's last column makes the loop try an overflowing column again:
        // widths 300, 300 and 200 in 700 give columns 0 to 1, then column 2.
        col = bandLast;
    }
    if (x > 0 && bandFirst <= endCol) addBand(bandFirst, endCol);
    return bands;
}

int TablePrintEngine::RowBands(int startRow, int endRow, const std::vector<ColumnBand>& bands, const PageRoom& room) {
    const int columnBands = static_cast<int>(bands.size());
    int repeatCount = 0;
    const int repeatHeight = repeatHeaders_ ? grid_.GetRepeatRowsHeight(repeatCount) : 0;
    int held = repeatHeaders_ ? repeatCount : 0;
    int taken = repeatHeight;
    // The first block below the header rows is counted with them in advance, unless a join has
    // extended the headers. `held` is the row after that block, and the loop adds no height for
    // rows before it: one header row with rows 1 and 2 joined gives 3.
    if (repeatHeaders_ && repeatCount > 0 && repeatCount <= grid_.HeaderRows()) {
        int blockHeight = 0;
        held = grid_.GetRowBlockHeight(repeatCount, blockHeight) + 1;
        taken += blockHeight;
    }
    int rowBand = 1;
    int bandFirst = startRow;
    const auto endBand = [&](int lastRow) {
        // Pages run across the column bands first, then down: with 2 column bands, row band 2 is
        // pages 3 and 4.
        for (int j = 0; j < columnBands; ++j)
            AddPage(j + 1 + (rowBand - 1) * columnBands, bands[std::size_t(j)].first, bands[std::size_t(j)].second,
                    bandFirst, lastRow);
    };
    for (int row = startRow; row <= endRow;) {
        int last = row, height = 0;
        if (row >= held) {
            last = grid_.GetRowBlockHeight(row, height);
            taken += height;
        }
        const int available = rowBand == 1 ? room.firstHeight : room.height;
        // A block too tall for a full page is accepted at the top of one, or the loop would not
        // advance. If page one has less room than the others, the block moves on to the next page
        // instead. Otherwise the page ends before the block, which is then tried again on a fresh
        // page.
        if (taken <= available || (row == bandFirst && available >= room.height)) {
            row = last + 1;
            continue;
        }
        endBand(row - 1);
        ++rowBand;
        bandFirst = row;
        taken = repeatHeight;
    }
    if (taken > 0) endBand(endRow);
    else --rowBand;
    return rowBand;
}

void TablePrintEngine::PrintCell(win::HDC dc, const win::RECT& rect, int col, int row) {
    const int saved = win::SaveDC(dc);
    // GDI leaves out a clip's right and bottom edges, so one pixel is added to keep lines drawn on
    // the shared edge.
    const win::RECT clip{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    win::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    const std::size_t before = borderLines_.size();
    cellType_.OnDraw(dc, rect, grid_.EffectiveCell(col, row), false, true);
    // Lines the cell sent to the sink are drawn after this clip is gone, so those added since
    // `before` keep a copy of it.
    for (std::size_t i = before; i < borderLines_.size(); ++i) borderLines_[i].clip = clip;
    win::RestoreDC(dc, saved);
}

void TablePrintEngine::DrawBorderLines(win::HDC dc) {
    // A page's lines take few pens: each is made once.
    std::map<std::pair<int, win::COLORREF>, win::HPEN> pens;
    for (const BorderLine& line : JoinBorderLines(std::move(borderLines_))) {
        win::HPEN& pen = pens[{line.width, line.colour}];
        if (pen == 0) pen = win::CreatePen(win::PS_SOLID, line.width, line.colour);
        const int saved = win::SaveDC(dc);
        win::IntersectClipRect(dc, line.clip.left, line.clip.top, line.clip.right, line.clip.bottom);
        win::SelectObject(dc, pen);
        win::MoveToEx(dc, line.x0, line.y0, nullptr);
        win::LineTo(dc, line.x1, line.y1);
        win::RestoreDC(dc, saved);
    }
    // RestoreDC has already taken the pens out of the context; a pen must not be deleted while
    // selected.
    for (const auto& [kind, pen] : pens) win::DeleteObject(pen);
    borderLines_.clear();
}

// Draws the rows' cells; a joined range once, from the first of its cells on the page,
// across its columns and rows up to the page's last ones.
void TablePrintEngine::PrintRows(win::HDC dc, const std::vector<PrintedRow>& rows, const std::vector<int>& cols,
                                 const std::vector<int>& edges) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i].row;
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const int col = cols[c];
            if (edges[c + 1] <= edges[c]) continue;
            win::RECT rect{edges[c], rows[i].top, edges[c + 1], rows[i].bottom};
            CellRange range;
            if (grid_.GetJoinRange(col, row, range) != kGridSuccess) {
                PrintCell(dc, rect, col, row);
                continue;
            }
            const bool firstColumn = c == 0 || cols[c - 1] < range.startCol || cols[c - 1] > col;
            // A row missing from the page splits a join: over rows 5 to 7 with row 6 of no height,
            // it is drawn at row 5 and again at row 7, as the loop for `lastRow` stops at the same
            // gap.
            const bool firstRow = i == 0 || rows[i - 1].row < range.startRow || rows[i - 1].row + 1 != row;
            if (!firstColumn || !firstRow) continue;
            std::size_t lastCol = c;
            while (lastCol + 1 < cols.size() && cols[lastCol + 1] == cols[lastCol] + 1 &&
                   cols[lastCol + 1] <= range.endCol)
                ++lastCol;
            std::size_t lastRow = i;
            while (lastRow + 1 < rows.size() && rows[lastRow + 1].row == rows[lastRow].row + 1 &&
                   rows[lastRow + 1].row <= range.endRow)
                ++lastRow;
            rect.right = edges[lastCol + 1];
            rect.bottom = rows[lastRow].bottom;
            // The content comes from the join's start cell even if that cell lies on an earlier
            // page.
            PrintCell(dc, rect, range.startCol, range.startRow);
        }
    }
}

void TablePrintEngine::ClosingLines(win::HDC dc, int y, int x0, int x1) {
    GridCell defaults;
    grid_.GetGridDefault(defaults);
    const win::COLORREF colour = defaults.Has(kCellBorderColour) ? defaults.borderColour : grid_.BorderPen();
    const win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, colour);
    const win::HGDIOBJ old = win::SelectObject(dc, pen);
    // Heavier styles are one-pixel lines stacked upwards: style 2 draws at y, y - 1 and y - 2.
    const int lines = borderStyle_ == 2 ? 3 : borderStyle_ == 1 ? 2 : 1;
    for (int i = 0; i < lines; ++i) {
        win::MoveToEx(dc, x0, y - i, nullptr);
        win::LineTo(dc, x1, y - i);
    }
    win::SelectObject(dc, old);
    win::DeleteObject(pen);
}

// Returns 1 for a page not in the table, 0 when another follows, and on the last page the height
// used in ten-thousandths of the page's room.
int TablePrintEngine::PrintPage(win::HDC dc, int page) {
    if (!scaled_) {
        win::SetMapMode(dc, win::MM_ANISOTROPIC);
        win::SetWindowExtEx(dc, 1, 1, nullptr);
        win::SetViewportExtEx(dc, divisor_, divisor_, nullptr);
    }
    int firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
    if (GetPage(page, firstCol, lastCol, firstRow, lastRow) != 0) return 1;
    const int y0 = page == 1 ? firstTop_ : top_;
    const int x0 = left_;

    std::vector<int> cols;
    if (sideHeadings_) cols.push_back(-1);
    for (int col = firstCol; col <= lastCol; ++col) cols.push_back(col);
    std::vector<int> edges{x0};
    for (int col : cols) {
        const int width = col < 0 ? grid_.GetSH_Width() : grid_.GetColWidth(col);
        edges.push_back(edges.back() + static_cast<int>(width * hScale_));
    }

    std::vector<PrintedRow> rows;
    int y = y0;
    const auto addRow = [&](int row) {
        const int height = static_cast<int>(grid_.GetRowHeight(row) * vScale_);
        if (height <= 0) return;
        rows.push_back({row, y, y + height});
        y += height;
    };
    int repeat = 0;
    if (repeatHeaders_) {
        repeat = std::max(grid_.GetRepeatRowCount(), 0);
        for (int row = 0; row < repeat; ++row) addRow(row);
    }
    // Repeated header rows are on the page already; starting after them avoids a second copy on
    // the first page.
    for (int row = std::max(firstRow, repeat); row <= lastRow; ++row) addRow(row);
    // With draw_ off the page is only laid out; lastRow_ and the result are still worked out.
    if (draw_) {
        // The cells' border lines are drawn after the cells, joined along each edge.
        cellType_.SetBorderSink(&borderLines_);
        PrintRows(dc, rows, cols, edges);
        cellType_.SetBorderSink(nullptr);
        DrawBorderLines(dc);
    }
    const int right = edges.back();
    if (frame_ && draw_ && !rows.empty()) {
        win::MoveToEx(dc, x0, y0, nullptr);
        win::LineTo(dc, x0, y);
        win::MoveToEx(dc, x0, y0, nullptr);
        win::LineTo(dc, right, y0);
    }
    lastRow_ = rows.empty() ? -1 : rows.back().row;
    int a = 0, b = 0, c = 0, d = 0;
    if (GetPage(page + 1, a, b, c, d) != 0) {
        // The table ends here: never 0 or 1, which would read as more pages or none.
        const int room = std::max(bottom_ - top_, 1);
        // 500 units used of 1000 give 5000. The wider type keeps the product from overflowing an
        // int.
        return std::max(static_cast<int>(static_cast<long long>(y - top_) * 10000 / room), 2);
    }
    // The table's own bottom border sits on its last row, so a page that breaks off earlier gets
    // its closing lines here.
    if ((borders_ & 0x2) && !rows.empty() && draw_) ClosingLines(dc, y, x0, right);
    return 0;
}

}  // namespace tables
