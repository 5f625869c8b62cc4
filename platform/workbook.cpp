#include "platform/workbook.h"

#include <xlsxwriter.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/text_metrics.h"

namespace win {

namespace {

constexpr int kNoAlignment = INT_MIN;
constexpr double kDefaultColumnWidth = 8.43;
// What a cell adds to its text's height: the padding above and below the lines.
constexpr double kRowPadding = 1.5;
// The tallest row a worksheet holds, in points.
constexpr double kMaxRowHeight = 409.5;

struct Cell {
    enum class Kind : std::uint8_t { Empty, Text, Number };
    Kind kind = Kind::Empty;
    std::string text;
    double number = 0;
    int style = -1;
    int numberFormat = -1;
    int horizontal = kNoAlignment;
    int vertical = kNoAlignment;
    BorderWeight left = BorderWeight::None, top = BorderWeight::None;
    BorderWeight bottom = BorderWeight::None, right = BorderWeight::None;
    // Touched by a step on a range or a value: such a cell keeps its place in the file.
    bool present = false;

    auto FormatKey() const {
        return std::make_tuple(style, numberFormat, horizontal, vertical, left, top, bottom, right);
    }
    bool Plain() const { return FormatKey() == Cell{}.FormatKey(); }
};

struct Column {
    double width = kDefaultColumnWidth;
    bool hidden = false;
};

std::uint8_t HorizontalOf(int alignment) {
    switch (alignment) {
        case kAlignCenter:
            return LXW_ALIGN_CENTER;
        case kAlignLeft:
            return LXW_ALIGN_LEFT;
        case kAlignRight:
            return LXW_ALIGN_RIGHT;
        default:
            return LXW_ALIGN_NONE;
    }
}

std::uint8_t VerticalOf(int alignment) {
    switch (alignment) {
        case kAlignCenter:
            return LXW_ALIGN_VERTICAL_CENTER;
        case kAlignBottom:
            return LXW_ALIGN_VERTICAL_BOTTOM;
        default:
            return LXW_ALIGN_NONE;
    }
}

std::uint8_t BorderOf(BorderWeight weight) {
    switch (weight) {
        case BorderWeight::Thin:
            return LXW_BORDER_THIN;
        case BorderWeight::Medium:
            return LXW_BORDER_MEDIUM;
        default:
            return LXW_BORDER_NONE;
    }
}

// A colour number (R + 256 G + 65536 B) as the file's RGB value.
lxw_color_t RgbOf(std::uint32_t color) { return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

// A column width in points of text: the width in pixels as the program draws it, less
// the cell's margins, at 96 pixels to 72 points.
double TextWidthPoints(double width) {
    const double pixels = width < 1 ? std::floor(width * 12 + 0.5) : std::floor(width * 7 + 0.5) + 5;
    return std::max(1.0, pixels - 5) * 0.75;
}

bool ReadsAsNumber(const std::string& text, double& value) {
    const std::string trimmed(TrimChars(text, " "));
    if (trimmed.empty() || trimmed.find_first_of("0123456789") == std::string::npos) return false;
    if (trimmed.find_first_not_of("0123456789.+-eE") != std::string::npos) return false;
    char* end = nullptr;
    value = std::strtod(trimmed.c_str(), &end);
    return end == trimmed.c_str() + trimmed.size() && std::isfinite(value);
}

}  // namespace

struct Workbook::Sheet {
    std::string name;
    std::vector<CellStyle> styles;
    std::string baseFont = "Arial";
    double baseSize = 10;
    // Rows of cells from row 1 and column 1, each as long as its last touched cell.
    std::vector<std::vector<Cell>> rows;
    std::size_t widest = 0;
    std::vector<CellRange> merges;
    int lastMergedRow = 0;
    std::vector<std::string> numberFormats;
    std::map<int, Column> columns;
    std::map<int, double> rowHeights;
    // Measured heights by style and wrapping width, then by text.
    std::map<std::pair<int, double>, std::unordered_map<std::string, double>> measured;
    int freezeRow = 0, freezeCol = 0;
    int selectRow = 1, selectCol = 1;
    PageSetup page;
    bool pageSet = false;

    Cell& At(int row, int col) {
        if (rows.size() < static_cast<std::size_t>(row)) rows.resize(static_cast<std::size_t>(row));
        std::vector<Cell>& cells = rows[static_cast<std::size_t>(row) - 1];
        if (cells.size() < static_cast<std::size_t>(col)) {
            // Rows tend to be as wide as the widest so far: one allocation each.
            widest = std::max(widest, static_cast<std::size_t>(col));
            cells.reserve(widest);
            cells.resize(static_cast<std::size_t>(col));
        }
        Cell& cell = cells[static_cast<std::size_t>(col) - 1];
        cell.present = true;
        return cell;
    }
    int LastColumn() const {
        std::size_t last = 0;
        for (const std::vector<Cell>& cells : rows) last = std::max(last, cells.size());
        return static_cast<int>(last);
    }
    template <class F>
    void Each(const CellRange& r, F&& f) {
        for (int row = r.firstRow; row <= r.lastRow; ++row)
            for (int col = r.firstCol; col <= r.lastCol; ++col) f(At(row, col), row, col);
    }
    double Width(int col) const {
        auto it = columns.find(col);
        return it == columns.end() ? kDefaultColumnWidth : it->second.width;
    }
    bool InMerge(int row, int col) const {
        return row <= lastMergedRow && std::any_of(merges.begin(), merges.end(), [&](const CellRange& m) {
                   return row >= m.firstRow && row <= m.lastRow && col >= m.firstCol && col <= m.lastCol &&
                          (m.firstRow != m.lastRow || m.firstCol != m.lastCol);
               });
    }
    mutable double baseRowHeight = 0;  // 0: not measured since the base font was set
    double BaseRowHeight() const {
        if (baseRowHeight == 0)
            baseRowHeight = std::ceil((TextHeightPoints(baseFont, baseSize, false, "", 0) + kRowPadding) / 0.75) * 0.75;
        return baseRowHeight;
    }
    double Measure(const Cell& cell, int col) {
        const CellStyle* style = cell.style >= 0 ? &styles[static_cast<std::size_t>(cell.style)] : nullptr;
        const double width = style != nullptr && style->wrap ? TextWidthPoints(Width(col)) : 0;
        // A number shows on one line, as a text without line breaks does when not wrapped:
        // its height is the font's line, whatever it reads.
        const bool oneLine =
            cell.kind == Cell::Kind::Number || (width == 0 && cell.text.find_first_of("\r\n") == std::string::npos);
        static const std::string kOneLine = "0";
        const std::string& text = oneLine ? kOneLine : cell.text;
        auto& heights = measured[{cell.style, width}];
        auto found = heights.find(text);
        if (found != heights.end()) return found->second;
        const double height = TextHeightPoints(style != nullptr ? style->fontName : baseFont,
                                               style != nullptr ? style->fontSize : baseSize,
                                               style != nullptr && style->bold, text, width) +
                              kRowPadding;
        return heights.emplace(text, height).first->second;
    }
};

Workbook::Workbook(std::string sheetName) : sheet_(std::make_unique<Sheet>()) { sheet_->name = std::move(sheetName); }

Workbook::~Workbook() = default;

int Workbook::AddStyle(const CellStyle& style) {
    sheet_->styles.push_back(style);
    return static_cast<int>(sheet_->styles.size()) - 1;
}

void Workbook::SetBaseFont(const std::string& name, double size) {
    sheet_->baseFont = name;
    sheet_->baseSize = size;
    sheet_->baseRowHeight = 0;
}

void Workbook::ApplyStyle(const CellRange& range, int style) {
    sheet_->Each(range, [style](Cell& cell, int, int) {
        Cell fresh;
        fresh.kind = cell.kind;
        fresh.text = std::move(cell.text);
        fresh.number = cell.number;
        fresh.style = style;
        fresh.present = true;
        cell = std::move(fresh);
    });
}

void Workbook::Merge(const CellRange& range) {
    sheet_->merges.push_back(range);
    sheet_->lastMergedRow = std::max(sheet_->lastMergedRow, range.lastRow);
}

void Workbook::SetText(int row, int col, const std::string& text) {
    Cell& cell = sheet_->At(row, col);
    cell.kind = text.empty() ? Cell::Kind::Empty : Cell::Kind::Text;
    cell.text = text;
}

void Workbook::SetNumber(int row, int col, double value) {
    Cell& cell = sheet_->At(row, col);
    cell.kind = Cell::Kind::Number;
    cell.text.clear();
    cell.number = value;
}

void Workbook::SetValue(int row, int col, const std::string& text) {
    double value = 0;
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
    const int index = static_cast<int>(found - formats.begin());
    if (found == formats.end()) formats.push_back(format);
    sheet_->Each(range, [index](Cell& cell, int, int) { cell.numberFormat = index; });
}

void Workbook::SetHorizontal(const CellRange& range, int alignment) {
    sheet_->Each(range, [alignment](Cell& cell, int, int) { cell.horizontal = alignment; });
}

void Workbook::SetVertical(const CellRange& range, int alignment) {
    sheet_->Each(range, [alignment](Cell& cell, int, int) { cell.vertical = alignment; });
}

void Workbook::SetColumnWidth(int col, double width) { sheet_->columns[col].width = width; }

void Workbook::HideColumn(int col) { sheet_->columns[col].hidden = true; }

void Workbook::SetRowHeight(int row, double points) { sheet_->rowHeights[row] = points; }

double Workbook::AutoFitRow(int row) {
    double height = sheet_->BaseRowHeight();
    if (row >= 1 && static_cast<std::size_t>(row) <= sheet_->rows.size()) {
        const std::vector<Cell>& cells = sheet_->rows[static_cast<std::size_t>(row) - 1];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const int col = static_cast<int>(c) + 1;
            if (cells[c].kind == Cell::Kind::Empty || sheet_->InMerge(row, col)) continue;
            height = std::max(height, sheet_->Measure(cells[c], col));
        }
    }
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
    sheet_->pageSet = true;
}

namespace {

// Writes the sheet through libxlsxwriter into the host file.
class XlsxWriter {
public:
    XlsxWriter(Workbook::Sheet& sheet, lxw_workbook* book) : sheet_(sheet), book_(book) {}

    bool Write() {
        const std::string name = Cp1252ToUtf8(sheet_.name);
        ws_ = workbook_add_worksheet(book_, name.empty() ? nullptr : name.c_str());
        if (ws_ == nullptr) return false;
        Columns();
        // Rows of the default height carry no height of their own in the file: the default
        // is the base font's line, so every height set elsewhere is written.
        worksheet_set_default_row(ws_, sheet_.BaseRowHeight(), LXW_FALSE);
        // A merged range's first cell carries the range's format.
        for (const CellRange& m : sheet_.merges)
            if (Merged(m)) sheet_.At(m.firstRow, m.firstCol);
        // The library holds one row at a time and writes it out when the next begins, so each
        // row is written whole in turn: its height, its cells, then the ranges merged up to it.
        int lastRow = static_cast<int>(sheet_.rows.size());
        if (!sheet_.rowHeights.empty()) lastRow = std::max(lastRow, sheet_.rowHeights.rbegin()->first);
        lastRow = std::max(lastRow, sheet_.lastMergedRow);
        for (int row = 1; row <= lastRow; ++row) {
            auto height = sheet_.rowHeights.find(row);
            // The library leaves out a height equal to its own default (15) whatever the
            // sheet's default is; the next larger double is written as "15" all the same.
            if (height != sheet_.rowHeights.end())
                worksheet_set_row(
                    ws_, Row(row),
                    height->second == LXW_DEF_ROW_HEIGHT ? std::nextafter(height->second, 16.0) : height->second,
                    nullptr);
            WriteRow(row, 1, INT_MAX);
            for (const CellRange& m : sheet_.merges) {
                if (m.lastRow != row || !Merged(m)) continue;
                // The range's cells of this row, blanked by the merge, are written again.
                worksheet_merge_range(ws_, Row(m.firstRow), Col(m.firstCol), Row(m.lastRow), Col(m.lastCol), "",
                                      FormatOf(FirstCell(m)));
                WriteRow(row, m.firstCol, m.lastCol);
            }
        }
        if (sheet_.freezeRow > 1 || sheet_.freezeCol > 1)
            worksheet_freeze_panes(ws_, Row(sheet_.freezeRow), Col(sheet_.freezeCol));
        worksheet_set_selection(ws_, Row(sheet_.selectRow), Col(sheet_.selectCol), Row(sheet_.selectRow),
                                Col(sheet_.selectCol));
        if (sheet_.pageSet) Page(sheet_.page);
        return true;
    }

private:
    static lxw_row_t Row(int row) { return static_cast<lxw_row_t>(row - 1); }
    static lxw_col_t Col(int col) { return static_cast<lxw_col_t>(col - 1); }

    void Columns() {
        int last = sheet_.LastColumn();
        if (!sheet_.columns.empty()) last = std::max(last, sheet_.columns.rbegin()->first);
        lxw_format* base = FormatOf(Cell{});
        for (int col = 1; col <= last; ++col) {
            auto it = sheet_.columns.find(col);
            const Column column = it == sheet_.columns.end() ? Column{} : it->second;
            lxw_row_col_options options{};
            options.hidden = column.hidden ? 1 : 0;
            worksheet_set_column_opt(ws_, Col(col), Col(col), column.width, base, &options);
        }
    }

    static bool Merged(const CellRange& m) { return m.firstRow != m.lastRow || m.firstCol != m.lastCol; }
    const Cell& FirstCell(const CellRange& m) const {
        return sheet_.rows[static_cast<std::size_t>(m.firstRow) - 1][static_cast<std::size_t>(m.firstCol) - 1];
    }
    const CellRange* MergeAt(int row, int col) const {
        if (row > sheet_.lastMergedRow) return nullptr;
        for (const CellRange& m : sheet_.merges)
            if (Merged(m) && row >= m.firstRow && row <= m.lastRow && col >= m.firstCol && col <= m.lastCol) return &m;
        return nullptr;
    }

    // The row's cells from column `from` to `to`: the touched ones as they are, the others
    // inside a merged range as blanks in the range's format.
    void WriteRow(int row, int from, int to) {
        const std::vector<Cell>* cells = static_cast<std::size_t>(row) <= sheet_.rows.size()
                                             ? &sheet_.rows[static_cast<std::size_t>(row) - 1]
                                             : nullptr;
        int last = cells != nullptr ? static_cast<int>(cells->size()) : 0;
        if (row <= sheet_.lastMergedRow)
            for (const CellRange& m : sheet_.merges)
                if (Merged(m) && row >= m.firstRow && row <= m.lastRow) last = std::max(last, m.lastCol);
        for (int col = from; col <= std::min(to, last); ++col) {
            const Cell* cell = cells != nullptr && static_cast<std::size_t>(col) <= cells->size()
                                   ? &(*cells)[static_cast<std::size_t>(col) - 1]
                                   : nullptr;
            if (cell != nullptr && cell->present) WriteCell(row, col, *cell);
            else if (const CellRange* m = MergeAt(row, col))
                worksheet_write_blank(ws_, Row(row), Col(col), FormatOf(FirstCell(*m)));
        }
    }

    void WriteCell(int row, int col, const Cell& cell) {
        lxw_format* format = FormatOf(cell);
        switch (cell.kind) {
            case Cell::Kind::Text:
                worksheet_write_string(ws_, Row(row), Col(col), Utf8Of(cell.text), format);
                break;
            case Cell::Kind::Number:
                worksheet_write_number(ws_, Row(row), Col(col), cell.number, format);
                break;
            case Cell::Kind::Empty:
                if (!cell.Plain() || sheet_.InMerge(row, col)) worksheet_write_blank(ws_, Row(row), Col(col), format);
                break;
        }
    }

    // The text as UTF-8, the cell's own bytes when they are all ASCII.
    const char* Utf8Of(const std::string& text) {
        if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
            return text.c_str();
        utf8_ = Cp1252ToUtf8(text);
        return utf8_.c_str();
    }

    lxw_format* FormatOf(const Cell& cell) {
        auto key = cell.FormatKey();
        auto found = formats_.find(key);
        if (found != formats_.end()) return found->second;
        lxw_format* f = workbook_add_format(book_);
        if (cell.style >= 0) {
            const CellStyle& s = sheet_.styles[static_cast<std::size_t>(cell.style)];
            format_set_font_name(f, Cp1252ToUtf8(s.fontName).c_str());
            format_set_font_size(f, s.fontSize);
            if (s.bold) format_set_bold(f);
            if (s.wrap) format_set_text_wrap(f);
            format_set_align(f, HorizontalOf(s.horizontal));
            format_set_align(f, VerticalOf(s.vertical));
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, RgbOf(s.color));
        } else {
            format_set_font_name(f, Cp1252ToUtf8(sheet_.baseFont).c_str());
            format_set_font_size(f, sheet_.baseSize);
        }
        if (cell.horizontal != kNoAlignment) format_set_align(f, HorizontalOf(cell.horizontal));
        if (cell.vertical != kNoAlignment) format_set_align(f, VerticalOf(cell.vertical));
        if (cell.numberFormat >= 0)
            format_set_num_format(f, sheet_.numberFormats[static_cast<std::size_t>(cell.numberFormat)].c_str());
        format_set_left(f, BorderOf(cell.left));
        format_set_top(f, BorderOf(cell.top));
        format_set_bottom(f, BorderOf(cell.bottom));
        format_set_right(f, BorderOf(cell.right));
        // The library looks a format up by its whole content on every cell unless the format
        // is the first of that content: such a first one serves every key that reads the same.
        const auto same = byIndex_.emplace(lxw_format_get_xf_index(f), f).first;
        formats_.emplace(key, same->second);
        return same->second;
    }

    void Page(const PageSetup& p) {
        if (p.landscape) worksheet_set_landscape(ws_);
        worksheet_set_paper(ws_, static_cast<std::uint8_t>(p.paper));
        worksheet_fit_to_pages(ws_, static_cast<std::uint16_t>(p.fitPagesWide),
                               static_cast<std::uint16_t>(p.fitPagesTall));
        worksheet_print_area(ws_, 0, Col(p.printFirstCol), LXW_ROW_MAX - 1, Col(p.printLastCol));
        if (p.titleFirstRow > 0 && p.titleLastRow >= p.titleFirstRow)
            worksheet_repeat_rows(ws_, Row(p.titleFirstRow), Row(p.titleLastRow));
        lxw_header_footer_options header{};
        header.margin = p.header;
        worksheet_set_header_opt(ws_, "", &header);
        lxw_header_footer_options footer{};
        footer.margin = p.footer;
        const std::string text = p.rightFooter.empty() ? std::string() : "&R" + Cp1252ToUtf8(p.rightFooter);
        worksheet_set_footer_opt(ws_, text.c_str(), &footer);
        worksheet_set_margins(ws_, p.left, p.right, p.top, p.bottom);
    }

    Workbook::Sheet& sheet_;
    lxw_workbook* book_;
    lxw_worksheet* ws_ = nullptr;
    std::string utf8_;
    std::map<decltype(Cell{}.FormatKey()), lxw_format*> formats_;
    std::map<std::int32_t, lxw_format*> byIndex_;
};

// A new empty file in the temporary folder for the library to write, removed on leaving.
class TempHostFile {
public:
    TempHostFile() {
        char buffer[MAX_PATH + 1] = {};
        GetTempPath(sizeof buffer, buffer);
        std::string pattern = (HostPath(buffer) / "qm-workbook-XXXXXX.xlsx").string();
        const int fd = mkstemps(pattern.data(), 5);
        if (fd < 0) return;
        close(fd);
        path_ = pattern;
    }
    ~TempHostFile() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove(path_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::filesystem::path Folder() const { return std::filesystem::path(path_).parent_path(); }

private:
    std::string path_;
};

}  // namespace

bool Workbook::SaveAs(const std::string& winPath, std::string& error) {
    TempHostFile temp;
    if (temp.Path().empty()) {
        error = "no temporary file could be made";
        return false;
    }
    const std::string tmpdir = temp.Folder().string();
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpdir.c_str());
    // Rows are written out as they are finished and texts stored in their cells, rather
    // than every cell and text held until the end.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(temp.Path().c_str(), &options);
    if (book == nullptr) {
        error = "the workbook could not be started";
        return false;
    }
    XlsxWriter writer(*sheet_, book);
    const bool built = writer.Write();
    const lxw_error closed = workbook_close(book);
    if (!built || closed != LXW_NO_ERROR) {
        error = built ? lxw_strerror(closed) : "the worksheet could not be added";
        return false;
    }
    std::ifstream in(temp.Path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || !ReplaceFileBytes(winPath, bytes)) {
        error = "the file could not be written";
        return false;
    }
    return true;
}

}  // namespace win
