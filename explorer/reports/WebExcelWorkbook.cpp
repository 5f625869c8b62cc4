// The report's workbook: the header block of merged, styled and boxed cells, one worksheet
// row per input line in the line's data-row style, the column formats, the boxes around
// the data and the page set-up for landscape letter paper.
#include <cstdlib>

#include "explorer/reports/ReportOutputs.h"

namespace Reports {

namespace {

constexpr const char* kDateFormat = "m/d/yy;@";
// The four sections cover positive, negative, zero and text values: 1234.6 shows as 1,235, -1234
// as (1,234) and 0 as a dash.
constexpr const char* kNumberFormat = "_(* #,##0_);_(* (#,##0);_(* \"-\"??_);_(@_)";
// A column with one or several of these flags counts as a single progress step, both in
// FinishSteps and in FormatColumns. A new column format needs its flag here as well, or
// FormatColumns skips the column when it has no other format flag.
constexpr std::int32_t kColumnFormats = DATE_MM_DD_YY | RIGHT_JUSTIFY | CENTER_JUSTIFY | NUMBER_COMMAS_YES_DECIMALS_NO;
constexpr std::int32_t kCellMarks = FREEZE_PANES_HERE | HIDE_COLUMN;
// The finishing steps that do not depend on the report: the page set-up's 1 + 8 x 16, the
// data area's box, the page set-up step, and the two of the save.
constexpr std::int32_t kFixedFinishSteps = 133;
// PageSetup reports this many steps in each of its eight calls, so a change here or to that loop
// also changes kFixedFinishSteps.
constexpr int kPageSetupGroup = 16;

win::CellStyle WorkbookStyle(const WebExcel_Style& s) {
    win::CellStyle style;
    style.name = s.StyleName;
    style.fontName = s.XLS_FontName;
    style.fontSize = s.XLS_FontSize;
    style.bold = s.XLS_Bold;
    style.horizontal = s.XLS_HorizontalAlignment;
    style.vertical = s.XLS_VerticalAlignment;
    style.wrap = s.XLS_WrapText;
    // The colour arrives as decimal text, such as "13434828". Text that does not start with a
    // number gives 0.
    style.color = static_cast<std::uint32_t>(std::strtoul(s.XLS_Color.c_str(), nullptr, 10));
    return style;
}

// The start comes from the numbers AddCellEntry stored, the end is parsed again from the address.
// B2 to D3 gives rows 2 to 3 and columns 2 to 4.
win::CellRange RangeOf(const WebExcel_Cell& cell) {
    return {cell.BeginRow, cell.BeginColumn, GetRowNumber(cell.EndCellAddress), GetColNumber(cell.EndCellAddress)};
}

// A medium box with thin inner lines; a range of one column has no inner lines of either
// kind, one of one row only the vertical ones.
void BoxWithInnerLines(win::Workbook& book, const win::CellRange& range, bool box) {
    // Format passes false because it draws the outer box itself, after the column group boxes.
    if (box) book.Box(range, win::BorderWeight::Medium);
    if (range.firstCol == range.lastCol) return;
    book.InsideVertical(range, win::BorderWeight::Thin);
    if (range.firstRow == range.lastRow) return;
    book.InsideHorizontal(range, win::BorderWeight::Thin);
}

}  // namespace

// The styles are read once, here, so colour changes made by ApplyColors have to be in the
// definition before the workbook is constructed.
ReportWorkbook::ReportWorkbook(const clsWebExcel::Definition& def) : def_(def), book_(def.specs.XLS_WorksheetTabName) {
    // Style numbers start at 1. The filler in slot 0 keeps styles_[n] in step with def_.styles[n].
    styles_.push_back(-1);
    for (std::size_t i = 1; i < def_.styles.size(); ++i)
        styles_.push_back(book_.AddStyle(WorkbookStyle(def_.styles[i])));
}

void ReportWorkbook::Header() {
    book_.SetBaseFont(def_.specs.XLS_BaseFontNameForReport, def_.specs.XLS_BaseFontSizeForReport);
    for (const WebExcel_Cell& cell : def_.cells) {
        const win::CellRange range = RangeOf(cell);
        // The style covers the whole range, while the text goes only into its top left cell, the
        // one a merged area shows.
        book_.ApplyStyle(range, styles_[static_cast<std::size_t>(cell.StyleType)]);
        book_.Merge(range);
        book_.SetText(range.firstRow, range.firstCol, cell.CellData);
        // With both box flags set, the thin box wins.
        if (cell.FormattingFlags & THIN_BOX) book_.Box(range, win::BorderWeight::Thin);
        else if (cell.FormattingFlags & MEDIUM_BOX) book_.Box(range, win::BorderWeight::Medium);
        // A width of 0 leaves the column as it is. Only the first column of a merged range is set,
        // and a later cell starting in the same column overrides an earlier one.
        if (cell.ColumnWidth > 0) book_.SetColumnWidth(cell.BeginColumn, cell.ColumnWidth);
    }
    for (std::size_t row = 1; row < def_.rowHeights.size(); ++row)
        book_.SetRowHeight(static_cast<int>(row), def_.rowHeights[row]);
    // A box has no address of its own here: it runs from the start of the cell naming it as begin
    // to the end of the cell naming it as end. Begin cell A1:B1 and end cell C4:D5 give rows 1 to
    // 5, columns 1 to 4. If several cells name the same corner, the last one counts.
    for (std::size_t b = 1; b < def_.boxes.size(); ++b) {
        const WebExcel_Cell* topLeft = nullptr;
        const WebExcel_Cell* bottomRight = nullptr;
        for (const WebExcel_Cell& cell : def_.cells) {
            if (static_cast<std::size_t>(cell.BoxEntryIndex_Begin) == b) topLeft = &cell;
            if (static_cast<std::size_t>(cell.BoxEntryIndex_End) == b) bottomRight = &cell;
        }
        if (topLeft == nullptr || bottomRight == nullptr || def_.boxes[b].BoxType != BOX_MEDIUM) continue;
        book_.Box({topLeft->BeginRow, topLeft->BeginColumn, GetRowNumber(bottomRight->EndCellAddress),
                   GetColNumber(bottomRight->EndCellAddress)},
                  win::BorderWeight::Medium);
    }
}

win::CellRange ReportWorkbook::DataRow(std::int16_t row) const { return {row, def_.firstColumn, row, def_.lastColumn}; }

// Values are placed by position: with a first column of 2, the third value (c = 2) lands in column
// 4 and follows the flags of outputs[3]. There must be no more values than outputs. FormatColumns
// goes by ColumnNumber instead, so the two have to agree.
void ReportWorkbook::Row(std::int16_t row, std::int16_t style, const std::vector<std::string>& values) {
    for (std::size_t c = 0; c < values.size(); ++c) {
        const int col = def_.firstColumn + static_cast<int>(c);
        if (def_.outputs[c + 1].FormattingFlags & DO_NOT_TREAT_AS_NUMBER) book_.SetText(row, col, values[c]);
        else book_.SetValue(row, col, values[c]);
    }
    // The style goes on before the row is fitted, since font size and wrapping decide the height.
    // The minimum only raises a row: with a minimum of 15, a fitted 12 becomes 15 and a fitted 25
    // stays.
    book_.ApplyStyle(DataRow(row), styles_[static_cast<std::size_t>(style)]);
    if (book_.AutoFitRow(row) < def_.specs.Minimum_Row_Height_For_Data_Line)
        book_.SetRowHeight(row, def_.specs.Minimum_Row_Height_For_Data_Line);
}

void ReportWorkbook::GroupBox(std::int16_t firstRow, std::int16_t lastRow) {
    BoxWithInnerLines(book_, {firstRow, def_.firstColumn, lastRow, def_.lastColumn}, true);
}

// The total must match what Format, FormatColumns, PageSetup and Save pass to advance. One date
// column, one column both right-justified and hidden, and two group headers give 133 + 1 + 2 + 2 =
// 138.
std::int32_t ReportWorkbook::FinishSteps() const {
    std::int32_t steps = kFixedFinishSteps;
    for (std::size_t c = 1; c < def_.outputs.size(); ++c) {
        if (def_.outputs[c].FormattingFlags & kColumnFormats) ++steps;
        if (def_.outputs[c].FormattingFlags & kCellMarks) ++steps;
    }
    for (const WebExcel_Cell& cell : def_.cells)
        if (cell.StyleType == STYLE_COLUMN_GROUP_HEADER) ++steps;
    return steps;
}

void ReportWorkbook::Format(std::int16_t lastRow, const std::function<void(int)>& advance) {
    const std::int16_t first = def_.firstDataRow;
    const win::CellRange area{first, def_.firstColumn, lastRow, def_.lastColumn};
    book_.SetVertical(area, win::kAlignCenter);
    FormatColumns(lastRow, advance);
    // With bold lines between keys, the area-wide thin lines are left out, because they would fall
    // on the same edges as the medium boxes GroupBox draws.
    if (!def_.specs.XLS_BoldLinesBetweenKeys) BoxWithInnerLines(book_, area, false);
    for (const WebExcel_Cell& cell : def_.cells) {
        if (cell.StyleType != STYLE_COLUMN_GROUP_HEADER) continue;
        book_.Box({first, cell.BeginColumn, lastRow, GetColNumber(cell.EndCellAddress)}, win::BorderWeight::Medium);
        advance(1);
    }
    // The outer box comes after the inner lines and group boxes, so its medium edge is the last
    // one drawn.
    book_.Box(area, win::BorderWeight::Medium);
    advance(1);
    PageSetup(advance);
    advance(1);
    // lastFlagged_ is set by FormatColumns, which therefore has to run first.
    book_.Select(first, lastFlagged_);
}

void ReportWorkbook::FormatColumns(std::int16_t lastRow, const std::function<void(int)>& advance) {
    const std::int16_t first = def_.firstDataRow;
    for (std::size_t c = 1; c < def_.outputs.size(); ++c) {
        const WebExcel_OutputField& out = def_.outputs[c];
        const int k = out.ColumnNumber;
        // The first output's column is the fallback for the final selection. Each frozen or hidden
        // column then replaces it, so freezing column 2 and hiding column 4 leaves 4.
        if (c == 1) lastFlagged_ = static_cast<std::int16_t>(k);
        if (out.FormattingFlags & kColumnFormats) {
            const win::CellRange column{first, k, lastRow, k};
            if (out.FormattingFlags & DATE_MM_DD_YY) book_.SetNumberFormat(column, kDateFormat);
            // The later call wins where flags conflict: the number format over the date format,
            // and right over centre below.
            if (out.FormattingFlags & NUMBER_COMMAS_YES_DECIMALS_NO) book_.SetNumberFormat(column, kNumberFormat);
            if (out.FormattingFlags & CENTER_JUSTIFY) book_.SetHorizontal(column, win::kAlignCenter);
            if (out.FormattingFlags & RIGHT_JUSTIFY) book_.SetHorizontal(column, win::kAlignRight);
            advance(1);
        }
        if (out.FormattingFlags & kCellMarks) {
            lastFlagged_ = static_cast<std::int16_t>(k);
            if (out.FormattingFlags & FREEZE_PANES_HERE) book_.FreezePanes(first, k);
            if (out.FormattingFlags & HIDE_COLUMN) book_.HideColumn(k);
            advance(1);
        }
    }
}

void ReportWorkbook::PageSetup(const std::function<void(int)>& advance) {
    advance(1);
    win::PageSetup page;
    page.printFirstCol = def_.firstColumn;
    page.printLastCol = def_.lastColumn;
    // The rows above the first data row repeat on every page.
    page.titleFirstRow = def_.firstDataRow > 1 ? 1 : 0;
    // With data starting in row 5, rows 1 to 4 are the titles. With data starting in row 1, both
    // title rows are 0.
    page.titleLastRow = def_.firstDataRow - 1;
    page.rightFooter = "Page &P of &N";
    book_.SetPageSetup(page);
    for (int group = 0; group < 8; ++group) advance(kPageSetupGroup);
}

// Both steps are reported even when saving fails, so the count from FinishSteps still adds up. The
// user sees the error here, and the caller only gets false.
bool ReportWorkbook::Save(const std::function<void(int)>& advance) {
    advance(1);
    std::string error;
    const bool saved = book_.SaveAs(def_.specs.XLS_FileName, error);
    if (!saved)
        ui::ShowMessage("Problem saving Excel file to disk!  \r\n\r\nThe workbook could not be written to " +
                            def_.specs.XLS_FileName + ": " + error + ".",
                        "Quillmark", win::MB_OK);
    advance(1);
    return saved;
}

}  // namespace Reports
