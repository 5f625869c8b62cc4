// The grid's cells on a device context: each cell (a merged range once) drawn by the
// multi-font cell type in the fonts of the document's tag formats, the area past the
// last column and row left white.
#include <algorithm>
#include <cctype>
#include <optional>

#include "editor/table/qm_cug_grid.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"

namespace editor::table {
namespace {

constexpr int kPercentage = 100;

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
    int right = 0;
    int bottom = 0;
    struct EditedRow {
        int row, current, needed;
    };
    std::optional<EditedRow> edited;
    std::optional<win::POINT> caret;
    for (int row = 0; row < grid_.GetNumberRows(); ++row) {
        for (int col = 0; col < grid_.GetNumberCols(); ++col) {
            int startCol = col;
            int startRow = row;
            grid_.GetJoinStartCell(col, row, startCol, startRow);
            if (startCol != col || startRow != row) continue;
            const win::RECT r = CellRect(col, row);
            right = std::max(right, static_cast<int>(r.right));
            bottom = std::max(bottom, static_cast<int>(r.bottom));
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
