// The grid's cells on a device context: each cell (a merged range once) drawn by the
// multi-font cell type in the fonts of the document's tag formats, the area past the
// last column and row left white.
#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "editor/table/qm_cug_grid.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"

namespace editor::table {
namespace {

constexpr int kPercentage = 100;

// The left edge of each column and the top of each row in window coordinates, each list
// ending with the far edge of the last.
struct CellEdges {
    std::vector<int> left, top;
};

CellEdges EdgesOf(const tables::TableGrid& grid) {
    CellEdges edges;
    edges.left.push_back(grid.GetSH_Width());
    for (int c = 0; c < grid.GetNumberCols(); ++c) edges.left.push_back(edges.left.back() + grid.GetColWidth(c));
    edges.top.push_back(grid.GetTH_Height());
    for (int r = 0; r < grid.GetNumberRows(); ++r) edges.top.push_back(edges.top.back() + grid.GetRowHeight(r));
    return edges;
}

}  // namespace

tables::QMCUGMultiFontType& QMCugGrid::CellType() {
    if (cellType_ == nullptr) {
        // The base format is the one named by the tag file's first three letters.
        std::string kind = TagFile().substr(0, 3);
        for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const tagformat::TagFormatTable& formats = TagFormats();
        if (tagformat::LoadedFontCount() == 0) tagformat::LoadFontNames(0);
        const tagformat::TagFormat* base = tagformat::FindTagFormat(kind, formats);
        win::LOGFONTA font = base != nullptr ? base->font : tagformat::FindLoadedFont("Courier New");
        if (base == nullptr) font.lfHeight = 16;
        cellType_ = std::make_unique<tables::QMCUGMultiFontType>(&grid_, font, colours_, &formats, kPercentage, kind);
        for (std::size_t i = 0; i < tagPath_.size(); ++i) cellType_->PushTagFormat(tagPath_[i], nullptr, i == 0);
    }
    cellType_->SetShowTags(showTags_);
    cellType_->SetColoursOn(colours_);
    return *cellType_;
}

void QMCugGrid::DrawCells(win::HDC dc, const win::RECT& update) {
    tables::QMCUGMultiFontType& type = CellType();
    type.BeginDevice(dc);
    tables::CellRange block;
    const bool hasBlock = grid_.GetSelectedBlock(block);
    const CellEdges edges = EdgesOf(grid_);
    const bool cells = grid_.GetNumberRows() > 0 && grid_.GetNumberCols() > 0;
    const int right = cells ? edges.left.back() : 0;
    const int bottom = cells ? edges.top.back() : 0;
    struct EditedRow {
        int row, current, needed;
    };
    std::optional<EditedRow> edited;
    std::optional<win::POINT> caret;
    // Only the rows the update reaches are visited; a joined range reaching into them is
    // drawn once, from its first cell.
    std::set<std::pair<int, int>> joinedDrawn;
    for (int visited = 0; visited < grid_.GetNumberRows(); ++visited) {
        if (edges.top[visited + 1] < update.top || edges.top[visited] > update.bottom) continue;
        for (int visitedCol = 0; visitedCol < grid_.GetNumberCols(); ++visitedCol) {
            int col = visitedCol;
            int row = visited;
            grid_.GetJoinStartCell(visitedCol, visited, col, row);
            tables::CellRange range{col, row, col, row};
            if (grid_.GetJoinRange(col, row, range) == tables::kGridSuccess) {
                if (!joinedDrawn.insert({col, row}).second) continue;
            } else {
                range = {col, row, col, row};
            }
            const win::RECT r{edges.left[range.startCol], edges.top[range.startRow], edges.left[range.endCol + 1],
                              edges.top[range.endRow + 1]};
            if (!Intersects(r, update) || (Editing() && col == editColumn_ && row == editRow_)) continue;
            const int saved = win::SaveDC(dc);
            win::IntersectClipRect(dc, r.left, r.top, r.right + 1, r.bottom + 1);
            // The cell last edited is laid out to its end, so its row can grow to hold it.
            const bool last = col == lastEditedColumn_ && row == lastEditedRow_;
            type.SetLayoutToEnd(last);
            tables::CellLinkRegions& spots = hotSpots_[{col, row}];
            spots.Clear();
            type.SetLinkRegions(&spots);
            const bool lit = highlight_.shown && col == highlight_.column && row == highlight_.row;
            type.SetHighlight(lit ? highlight_.first : -1, lit ? highlight_.last : -1);
            const int end =
                type.OnDraw(dc, r, grid_.EffectiveCell(col, row), hasBlock && block.Contains(col, row), false);
            type.SetHighlight(-1, -1);
            type.SetLinkRegions(nullptr);
            type.SetLayoutToEnd(false);
            win::RestoreDC(dc, saved);
            win::POINT at{};
            if (lit && type.HighlightCaret(at)) caret = at;
            if (last) edited = EditedRow{row, static_cast<int>(r.bottom - r.top), end - static_cast<int>(r.top)};
        }
    }
    if (caret) SetCaretPoint(caret->x, caret->y);
    if (edited) {
        GrowEditedRow(edited->row, edited->current, edited->needed);
        // The cell was drawn without its tags: drawn again with them.
        if (showTags_ && window_ != nullptr) window_->Invalidate();
    }
    win::HBRUSH white = win::CreateSolidBrush(0xFFFFFF);
    const win::RECT rightRest{right + 1, update.top, std::max(right + 1, static_cast<int>(update.right)),
                              update.bottom};
    const win::RECT belowRest{update.left, bottom + 1, update.right,
                              std::max(bottom + 1, static_cast<int>(update.bottom))};
    win::FillRect(dc, &rightRest, white);
    win::FillRect(dc, &belowRest, white);
    win::DeleteObject(white);
}

bool QMCugGrid::CellAtPoint(int x, int y, int& column, int& row) const {
    int left = grid_.GetSH_Width();
    for (column = 0; column < grid_.GetNumberCols() && x >= left + grid_.GetColWidth(column); ++column) {
        left += grid_.GetColWidth(column);
    }
    int top = grid_.GetTH_Height();
    for (row = 0; row < grid_.GetNumberRows() && y >= top + grid_.GetRowHeight(row); ++row) {
        top += grid_.GetRowHeight(row);
    }
    if (x < grid_.GetSH_Width() || y < grid_.GetTH_Height() || column >= grid_.GetNumberCols() ||
        row >= grid_.GetNumberRows()) {
        return false;
    }
    int startCol = column;
    int startRow = row;
    grid_.GetJoinStartCell(column, row, startCol, startRow);
    column = startCol;
    row = startRow;
    return true;
}

}  // namespace editor::table
