/*
 * Builds one worksheet step by step and saves it. Steps on ranges and values reach their cells
 * through Sheet::Each and Sheet::At, which grow the rows as needed; a cell keeps only its look and
 * a number into the sheet's tables of texts and numbers. Row heights come from measured text, with
 * results kept per process or per sheet. The order of steps matters: a style resets what was set
 * on its cells before, and a row is fitted to the values, widths and merges it has at that moment.
 * SaveAs then hands the whole sheet to XlsxFileBytes.
 */
#include "platform/workbook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/text_metrics.h"
#include "platform/workbook_sheet.h"
#include "platform/workbook_xlsx.h"

namespace win {

namespace {

// What a cell adds to its text's height: the padding above and below the lines.
constexpr double kRowPadding = 1.5;
// The tallest row a worksheet holds, in points.
constexpr double kMaxRowHeight = 409.5;

// How much wider than its characters' advances a line may be set, kerning included.
constexpr double kKerningAllowance = 1.1;

// A column width in points of text: the width in pixels as the program draws it, less
// the cell's margins, at 96 pixels to 72 points.
double WrapWidthPoints(double width) {
    // 8.43 characters are 59 + 5 = 64 pixels, so the text gets 59 pixels or 44.25 points. The
    // lower bound of one pixel keeps the result above 0, which Measure takes to mean no wrapping.
    const double pixels = width < 1 ? std::floor(width * 12 + 0.5) : std::floor(width * 7 + 0.5) + 5;
    return std::max(1.0, pixels - 5) * 0.75;
}

bool ReadsAsNumber(const std::string& text, double& value) {
    const std::string trimmed(TrimChars(text, " "));
    if (trimmed.empty() || trimmed.find_first_of("0123456789") == std::string::npos) return false;
    // Keeps out what strtod would accept beyond plain decimals, such as "inf", "nan" or "0x10".
    // The check of `end` below then refuses leftovers as in "12-34", and isfinite refuses an
    // overflow such as "1e999".
    if (trimmed.find_first_not_of("0123456789.+-eE") != std::string::npos) return false;
    char* end = nullptr;
    value = std::strtod(trimmed.c_str(), &end);
    return end == trimmed.c_str() + trimmed.size() && std::isfinite(value);
}

}  // namespace

// Never gives Unset, so setting a cell's alignment to an unknown constant, 0 included, still
// overrides its style with General.
Align AlignOf(int alignment) {
    switch (alignment) {
        case kAlignCenter:
            return Align::Center;
        case kAlignLeft:
            return Align::Left;
        case kAlignRight:
            return Align::Right;
        case kAlignBottom:
            return Align::Bottom;
        default:
            return Align::General;
    }
}

// Row and column must be at least 1. Rows only grow here; a returned reference holds until a later
// call adds rows, since that may move them all.
std::vector<Cell>& Workbook::Sheet::Reaching(int row, int col) {
    if (rows.size() < static_cast<std::size_t>(row)) rows.resize(static_cast<std::size_t>(row));
    std::vector<Cell>& cells = rows[static_cast<std::size_t>(row) - 1];
    if (cells.size() < static_cast<std::size_t>(col)) {
        // Rows tend to be as wide as the widest so far: one allocation each.
        widest = std::max(widest, static_cast<std::size_t>(col));
        cells.reserve(widest);
        cells.resize(static_cast<std::size_t>(col));
    }
    return cells;
}

Cell& Workbook::Sheet::At(int row, int col) {
    Cell& cell = Reaching(row, col)[static_cast<std::size_t>(col) - 1];
    cell.present = true;
    return cell;
}

// Unlike At, grows nothing and marks nothing. The cell found may be an untouched one that merely
// lies before a touched one in its row.
const Cell* Workbook::Sheet::Find(int row, int col) const {
    if (row < 1 || col < 1 || static_cast<std::size_t>(row) > rows.size()) return nullptr;
    const std::vector<Cell>& cells = rows[static_cast<std::size_t>(row) - 1];
    return static_cast<std::size_t>(col) <= cells.size() ? &cells[static_cast<std::size_t>(col) - 1] : nullptr;
}

int Workbook::Sheet::LastColumn() const {
    std::size_t last = 0;
    for (const std::vector<Cell>& cells : rows) last = std::max(last, cells.size());
    return static_cast<int>(last);
}

// Only for a cell of kind Text: a number cell's value counts places in another table.
const std::string& Workbook::Sheet::TextOf(const Cell& cell) const { return texts[cell.value]; }

std::uint32_t Workbook::Sheet::TextNumber(const std::string& text) {
    // The number offered is the place push_back fills if the text is new; a known text keeps its
    // old number. Map and vector must grow together for this to hold.
    const auto [it, added] = textNumbers.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
    if (added) texts.push_back(text);
    return it->second;
}

double Workbook::Sheet::NumberOf(const Cell& cell) const { return numbers[cell.value]; }

double Workbook::Sheet::Width(int col) const {
    auto it = columns.find(col);
    return it == columns.end() ? Column{}.width : it->second.width;
}

const CellRange* Workbook::Sheet::MergeAt(int row, int col) const {
    // Rows below every merged range are answered without a search, which spares AutoFitRow the
    // list for most long sheets' lower rows.
    if (row > lastMergedRow) return nullptr;
    for (const CellRange& m : merges)
        if (row >= m.firstRow && row <= m.lastRow && col >= m.firstCol && col <= m.lastCol &&
            (m.firstRow != m.lastRow || m.firstCol != m.lastCol))
            return &m;
    return nullptr;
}

namespace {

// A measurement kept for the rest of the process under its key, measured on first use: the
// faces do not change while it runs. Each caller's `measure` has a table of its own.
template <class Key, class Value, class Measure>
const Value& MeasuredOnce(const Key& key, const Measure& measure) {
    static std::mutex mutex;
    static std::map<Key, Value> kept;
    // The lock is held while measuring, so `measure` must not come back to the same table. The
    // reference handed out stays good after unlocking, because std::map does not move its entries.
    const std::lock_guard lock(mutex);
    auto [it, added] = kept.try_emplace(key);
    if (added) measure(it->second);
    return it->second;
}

// The advance of each printable ASCII character (from the blank) in the font, in points.
const std::array<double, 95>& AsciiAdvances(const CellFont& font) {
    return MeasuredOnce<CellFont, std::array<double, 95>>(font, [&font](std::array<double, 95>& advance) {
        // Place 0 is the blank and place 94 the tilde, the same offsets FitsOnOneLine uses to look
        // up a character.
        for (std::size_t i = 0; i < advance.size(); ++i)
            advance[i] = TextWidthPoints(font.name, font.size, font.bold, std::string(1, static_cast<char>(' ' + i)));
    });
}

// The height of a cell of one line in the font at the wrapping width (0: none), in points.
double OneLineHeight(const CellFont& font, double width) {
    return MeasuredOnce<std::pair<CellFont, double>, double>({font, width}, [&](double& height) {
        // "0" stands for whatever single line the cell holds, so one measurement serves all such
        // cells of this font and width.
        height = TextHeightPoints(font.name, font.size, font.bold, "0", width) + kRowPadding;
    });
}

}  // namespace

double Workbook::Sheet::BaseRowHeight() {
    if (baseRowHeight == 0)
        baseRowHeight = MeasuredOnce<CellFont, double>(CellFont{baseFont, baseSize, false}, [this](double& height) {
            // One pixel is 0.75 points. A text of 11.5 points plus 1.5 of padding makes 13, or
            // 17.33 pixels, which is raised to 18 pixels or 13.5 points.
            height = std::ceil((TextHeightPoints(baseFont, baseSize, false, "", 0) + kRowPadding) / 0.75) * 0.75;
        });
    return baseRowHeight;
}

bool Workbook::Sheet::FitsOnOneLine(const CellFont& font, const std::string& text, double width) {
    // This also keeps the lookups below within the 95 advances, whether char is signed or not.
    if (std::any_of(text.begin(), text.end(), [](char c) { return c < ' ' || c > '~'; })) return false;
    const std::array<double, 95>& advance = AsciiAdvances(font);
    double filled = 0;
    for (char c : text) filled += advance[static_cast<std::size_t>(c - ' ')];
    // With 44.25 points to fill, advances of 40 count as 44 and fit. Advances of 41 count as 45.1,
    // so the text is measured in full, which costs time but not accuracy.
    return filled * kKerningAllowance <= width;
}

double Workbook::Sheet::Measure(const Cell& cell, int col) {
    const CellStyle* style = cell.style >= 0 ? &styles[static_cast<std::size_t>(cell.style)] : nullptr;
    const CellFont font = style != nullptr ? CellFont{style->fontName, style->fontSize, style->bold}
                                           : CellFont{baseFont, baseSize, false};
    const double width = style != nullptr && style->wrap ? WrapWidthPoints(Width(col)) : 0;
    // A number shows on one line, as a text without line breaks does when not wrapped or
    // when it surely fits: its height is the font's line, whatever it reads.
    if (cell.kind == Cell::Kind::Number) return OneLineHeight(font, width);
    const std::string& text = TextOf(cell);
    if (text.find_first_of("\r\n") == std::string::npos && (width == 0 || FitsOnOneLine(font, text, width)))
        return OneLineHeight(font, width);
    // Only texts that may take several lines get here. The font is part of the key, so a change of
    // the base font leaves these entries valid.
    auto& heights = measured[{font, width}];
    auto found = heights.find(text);
    if (found != heights.end()) return found->second;
    const double height = TextHeightPoints(font.name, font.size, font.bold, text, width) + kRowPadding;
    return heights.emplace(text, height).first->second;
}

Workbook::Workbook(std::string sheetName) : sheet_(std::make_unique<Sheet>()) { sheet_->name = std::move(sheetName); }

Workbook::~Workbook() = default;

int Workbook::AddStyle(const CellStyle& style) {
    // Cells name styles by place, so the list may only grow at its end.
    sheet_->styles.push_back(style);
    return static_cast<int>(sheet_->styles.size()) - 1;
}

void Workbook::SetBaseFont(const std::string& name, double size) {
    sheet_->baseFont = name;
    sheet_->baseSize = size;
    // 0 makes the next BaseRowHeight measure again. Heights already fitted to rows stay as they
    // are.
    sheet_->baseRowHeight = 0;
}

void Workbook::ApplyStyle(const CellRange& range, int style) {
    sheet_->Each(range, [style](Cell& cell, int, int) {
        // Starting from a fresh cell is what drops borders, number format and alignments; just the
        // content is carried over. Those must therefore be set after the style.
        Cell fresh;
        fresh.kind = cell.kind;
        fresh.value = cell.value;
        fresh.style = static_cast<std::int16_t>(style);
        fresh.present = true;
        cell = fresh;
    });
}

void Workbook::Merge(const CellRange& range) {
    // No cell is touched here: the file's writer fills the range with blanks, and lastMergedRow
    // lets searches stop early.
    sheet_->merges.push_back(range);
    sheet_->lastMergedRow = std::max(sheet_->lastMergedRow, range.lastRow);
}

void Workbook::SetText(int row, int col, const std::string& text) {
    Cell& cell = sheet_->At(row, col);
    if (text.empty()) {
        // The cell keeps its look and its place in the file; the old value number stays but is not
        // read for an empty cell.
        cell.kind = Cell::Kind::Empty;
    } else {
        cell.kind = Cell::Kind::Text;
        cell.value = sheet_->TextNumber(text);
    }
}

void Workbook::SetNumber(int row, int col, double value) {
    Cell& cell = sheet_->At(row, col);
    // A number cell overwrites its own entry, so repeated setting does not grow the table. For a
    // text cell the value counts places among the texts, so a new entry is needed.
    if (cell.kind == Cell::Kind::Number) {
        sheet_->numbers[cell.value] = value;
        return;
    }
    cell.kind = Cell::Kind::Number;
    cell.value = static_cast<std::uint32_t>(sheet_->numbers.size());
    sheet_->numbers.push_back(value);
}

void Workbook::SetValue(int row, int col, const std::string& text) {
    double value = 0;
    // "007" is stored as 7 and "1e5" as 100000; a caller who wants the characters kept uses
    // SetText.
    if (ReadsAsNumber(text, value)) SetNumber(row, col, value);
    else SetText(row, col, text);
}

void Workbook::Box(const CellRange& r, BorderWeight weight) {
    sheet_->Each(r, [&](Cell& cell, int row, int col) {
        if (col == r.firstCol) cell.left = weight;
        if (col == r.lastCol) cell.right = weight;
        if (row == r.firstRow) cell.top = weight;
        if (row == r.lastRow) cell.bottom = weight;
    });
}

void Workbook::InsideVertical(const CellRange& r, BorderWeight weight) {
    sheet_->Each(r, [&](Cell& cell, int, int col) {
        // Each inner line is set on both cells that share it: in columns 2 to 4, column 2 gets a
        // right edge, 3 both and 4 a left one. A range of one column gets none.
        if (col > r.firstCol) cell.left = weight;
        if (col < r.lastCol) cell.right = weight;
    });
}

void Workbook::InsideHorizontal(const CellRange& r, BorderWeight weight) {
    sheet_->Each(r, [&](Cell& cell, int row, int) {
        if (row > r.firstRow) cell.top = weight;
        if (row < r.lastRow) cell.bottom = weight;
    });
}

void Workbook::SetNumberFormat(const CellRange& range, const std::string& format) {
    auto& formats = sheet_->numberFormats;
    auto found = std::find(formats.begin(), formats.end(), format);
    // Taken before push_back, which may invalidate `found`. For a new format the distance equals
    // the size, the very place it is about to fill.
    const auto index = static_cast<std::int16_t>(found - formats.begin());
    if (found == formats.end()) formats.push_back(format);
    sheet_->Each(range, [index](Cell& cell, int, int) { cell.numberFormat = index; });
}

void Workbook::SetHorizontal(const CellRange& range, int alignment) {
    sheet_->Each(range, [align = AlignOf(alignment)](Cell& cell, int, int) { cell.horizontal = align; });
}

void Workbook::SetVertical(const CellRange& range, int alignment) {
    sheet_->Each(range, [align = AlignOf(alignment)](Cell& cell, int, int) { cell.vertical = align; });
}

void Workbook::SetColumnWidth(int col, double width) { sheet_->columns[col].width = width; }

// The entry keeps its width, or is made with the default one, so hiding and sizing a column work
// in either order.
void Workbook::HideColumn(int col) { sheet_->columns[col].hidden = true; }

void Workbook::SetRowHeight(int row, double points) { sheet_->rowHeights[row] = points; }

double Workbook::AutoFitRow(int row) {
    double height = sheet_->BaseRowHeight();
    if (row >= 1 && static_cast<std::size_t>(row) <= sheet_->rows.size()) {
        const std::vector<Cell>& cells = sheet_->rows[static_cast<std::size_t>(row) - 1];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const int col = static_cast<int>(c) + 1;
            // A merged cell's text may spread over several columns or rows, so its own column's
            // width says nothing of the height needed.
            if (cells[c].kind == Cell::Kind::Empty || sheet_->MergeAt(row, col) != nullptr) continue;
            height = std::max(height, sheet_->Measure(cells[c], col));
        }
    }
    // 30.2 points are 40.27 pixels, raised to 41 or 30.75 points. The cap of 409.5 is itself 546
    // whole pixels.
    height = std::min(kMaxRowHeight, std::ceil(height / 0.75) * 0.75);  // whole pixels
    sheet_->rowHeights[row] = height;
    return height;
}

double Workbook::RowHeight(int row) const {
    auto it = sheet_->rowHeights.find(row);
    return it == sheet_->rowHeights.end() ? 0 : it->second;
}

void Workbook::FreezePanes(int row, int col) {
    sheet_->freezeRow = row;
    sheet_->freezeCol = col;
}

void Workbook::Select(int row, int col) {
    sheet_->selectRow = row;
    sheet_->selectCol = col;
}

void Workbook::SetPageSetup(const PageSetup& setup) {
    sheet_->page = setup;
    // Switches the writer from its default margins to this setup and adds the print area, so an
    // unset page differs from one set to default values.
    sheet_->pageSet = true;
}

bool Workbook::SaveAs(const std::string& winPath, std::string& error) {
    // The base height is measured here because the writer gets the sheet as const. The package is
    // complete in memory before the file is touched, so a refused sheet name leaves the old file
    // alone.
    const std::optional<std::string> bytes = XlsxFileBytes(*sheet_, sheet_->BaseRowHeight(), error);
    if (!bytes) return false;
    if (!ReplaceFileBytes(winPath, *bytes)) {
        error = "the file could not be written";
        return false;
    }
    return true;
}

}  // namespace win
