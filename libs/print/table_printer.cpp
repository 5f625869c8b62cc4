/*
 * Prints one table of a tagged file through the grid library's create, print and destroy
 * functions. The first call for a table cuts its workbook block out of the text, works out its
 * place and builds the grid; when the table runs past the page, the grid stays in the scan state
 * and the next call goes on with it. The grid is handed a separate record of the table fields, and
 * what it changes there is copied back after printing. Once the table ends, printing fails or the
 * call was a look-ahead, the grid is destroyed and the fields return to their defaults.
 */
#include "libs/print/table_printer.h"

#include <algorithm>

#include "libs/print/print_error.h"
#include "libs/print/print_styles.h"
#include "platform/gdi/device_context.h"
#include "platform/modules.h"

namespace qmprint {
namespace {

constexpr int kMaxGap = 40;

// The last member is the address of the state's own stack, so the grid works on the live stack,
// while the other members are copies.
GridTableState ToGrid(const TagScanState& s) {
    return GridTableState{s.gridPage, s.headerRows, s.borders, s.borderStyle, s.tableFontStep, s.formats,
                          s.add,      s.del,        s.srf,     s.rid,         s.count,         &s.stack};
}

// tableFontStep is not taken back, and the format pointers are left to RestoreFormats.
void FromGrid(TagScanState& s, const GridTableState& g) {
    s.gridPage = g.gridPage;
    s.headerRows = g.headerRows;
    s.borders = g.borders;
    s.borderStyle = g.borderStyle;
}

// This only forgets the grid pointer; the grid itself must be destroyed first, as ReleaseTable
// does.
void ResetTable(TagScanState& s) {
    s.grid = nullptr;
    s.gridPage = 0;
    s.headerRows = 0;
    s.borders = 3;
    s.borderStyle = 0;
}

// The table's left and right: the column, or centred or right between the page margins
// when narrower than the column.
void PlaceTable(const TableRequest& r, int width, int percent, int& left, int& right) {
    left = r.columnLeft;
    // With page margins at 72 and 540 and a width of 234, centring gives 468 / 2 + 72 - 117 = 189,
    // so the table runs from 189 to 423.
    if (percent < 100 && r.justification == 1) left = (r.pageRight - r.pageLeft) / 2 + r.pageLeft - width / 2;
    else if (percent < 100 && r.justification == 2) left = r.pageRight - width;
    right = left + width;
}

void* MakeGrid(TableRequest& r, win::HDC dc, const TableGrid& grid, GridTableState& fields) {
    std::string& text = *r.text;
    std::size_t start = r.tagPosition;
    const std::size_t workbook = text.find("<WBK>", r.tagPosition);
    const std::size_t tagEnd = text.find('>', r.tagPosition);
    // The block starts at "<WBK>" only when that directly follows the table's tag; otherwise it
    // starts at the table's tag itself.
    if (workbook != std::string::npos && tagEnd != std::string::npos && workbook == tagEnd + 1) start = workbook;
    const std::size_t end = text.find("</WBK>", start);
    if (end == std::string::npos) return nullptr;
    const std::string tag =
        tagEnd == std::string::npos ? std::string() : text.substr(r.tagPosition + 1, tagEnd - r.tagPosition - 1);
    int width = r.columnRight - r.columnLeft;
    int percent = 100;
    // A tag without a blank has no attributes: the table keeps the full column width and the
    // fields keep the state's values.
    if (tag.find(' ') != std::string::npos) {
        percent = GetAttributeInt(tag, "WIDTH", 100, 0, 100);
        width = width * percent / 100;
        fields.headerRows = GetAttributeInt(tag, "HEADERROWS", 1, 0, 4);
        fields.borders = GetAttributeInt(tag, "BORDERS", 3, 0, 3);
        fields.borderStyle = GetAttributeInt(tag, "BSTYLE", 0, 0, 2);
    }
    if (r.format != nullptr) fields.tableFontStep = r.format->iTableFontInc;
    int left = 0, right = 0;
    PlaceTable(r, width, percent, left, right);
    const PageGeometry page = GetPageGeometry(dc);
    // The 6 is the length of "</WBK>", so the block includes its end tag.
    const std::string block = text.substr(start, end + 6 - start);
    const uint32_t format = r.format != nullptr ? r.format->Format : 0;
    // The page height and width turn bottom and right into distances from the far edges: a bottom
    // of 720 on a height of 792 gives 72.
    return grid.create(grid.instance, r.owner, dc, block.c_str(), format, r.columnTop, page.height - r.bottom, left,
                       page.width - right, r.bottom, r.y + std::clamp(r.gap, 0, kMaxGap), right, &fields);
}

// The file's own tag formats back in the state, since the grid points it at its own.
void RestoreFormats(TagScanState& state, const tagformat::TagFormat* formats, int count) {
    state.formats = formats;
    state.count = count;
    state.add = tagformat::FindTagFormat("ADD", formats, count);
    state.del = tagformat::FindTagFormat("DEL", formats, count);
    state.srf = tagformat::FindTagFormat("SRF", formats, count);
    state.rid = tagformat::FindTagFormat("RID", formats, count);
}

}  // namespace

TableGrid TableGridOf(win::HMODULE module) {
    TableGrid grid;
    if (module == 0) return grid;
    grid.create = win::ProcAs<decltype(&CreateGridFromBuffer)>(module, "CreateGridFromBuffer");
    grid.print = win::ProcAs<decltype(&PrintQMGrid)>(module, "PrintQMGrid");
    grid.destroy = win::ProcAs<decltype(&DestroyQMGrid)>(module, "DestroyQMGrid");
    return grid;
}

int PrintTable(TableRequest& request, win::HDC dc, const TableGrid& grid) {
    if (grid.create == nullptr || grid.print == nullptr || grid.destroy == nullptr || request.state == nullptr ||
        request.text == nullptr)
        return kPrintGeneral;
    TagScanState& state = *request.state;
    // Taken before any grid call, so that both exits below can put them back.
    const tagformat::TagFormat* formats = state.formats;
    const int count = state.count;
    GridTableState fields = ToGrid(state);
    if (state.grid == nullptr) {
        state.grid = MakeGrid(request, dc, grid, fields);
        if (state.grid == nullptr) {
            RestoreFormats(state, formats, count);
            return kPrintGeneral;
        }
        // A new grid starts at page 1; the state receives the number through FromGrid.
        fields.gridPage = 1;
    }
    // The flag works both ways: it tells the grid about a look-ahead and comes back as whether the
    // table continues.
    int32_t flag = request.lookAhead ? 1 : 0;
    const int32_t printed = grid.print(state.grid, fields.gridPage, &flag);
    FromGrid(state, fields);
    request.continues = flag != 0;
    int result = kPrintGeneral;
    if (printed == 0) {
        // The next call then asks the kept grid for the following page, 2 after 1.
        ++state.gridPage;
        result = 0;
    } else if (printed > 1) {
        // The end position is held to the column's bottom; a result of 1 or below zero stays an
        // error.
        result = std::min(printed, request.bottom);
    }
    // Only a table that goes on in a real print keeps its grid.
    if (result != 0 || request.lookAhead) ReleaseTable(state, grid);
    RestoreFormats(state, formats, count);
    return result;
}

void ReleaseTable(TagScanState& state, const TableGrid& grid) {
    if (state.grid != nullptr && grid.destroy != nullptr) grid.destroy(state.grid);
    ResetTable(state);
}

}  // namespace qmprint
