#pragma once
// A spreadsheet workbook of one worksheet, built in memory and written as an .xlsx file, in
// the steps a report takes with a spreadsheet program: named cell styles, values, merged
// ranges, edge borders, column widths, row heights (auto-fitted from measured text), number
// formats, alignment, frozen panes, a selected cell and the page set-up. Rows and columns
// count from 1; alignments take the spreadsheet program's constants (kAlign*). Texts are
// Windows-1252. Nothing here depends on Qt.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win {

constexpr int kAlignCenter = -4108;
constexpr int kAlignLeft = -4131;
constexpr int kAlignRight = -4152;
constexpr int kAlignBottom = -4107;

enum class BorderWeight : std::uint8_t { None = 0, Thin = 1, Medium = 2 };

// A named style: font, alignment, wrapping and a solid fill (colour as R + 256 G + 65536 B).
struct CellStyle {
    std::string name;
    std::string fontName = "Arial";
    double fontSize = 10;
    bool bold = false;
    int horizontal = 0;  // 0: general
    int vertical = kAlignBottom;
    bool wrap = false;
    std::uint32_t color = 16777215;
};

struct CellRange {
    int firstRow = 1, firstCol = 1, lastRow = 1, lastCol = 1;
};

struct PageSetup {
    bool landscape = true;
    int paper = 1;  // letter
    int fitPagesWide = 1;
    int fitPagesTall = 0;                                                                   // as many as needed
    int printFirstCol = 1, printLastCol = 1;                                                // whole columns
    int titleFirstRow = 0, titleLastRow = 0;                                                // 0: no title rows
    std::string rightFooter;                                                                // "&P" page, "&N" pages
    double left = 0.25, right = 0.25, top = 0.5, bottom = 0.5, header = 0.3, footer = 0.3;  // inches
};

class Workbook {
public:
    explicit Workbook(std::string sheetName);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Styles.Add: the style's number for ApplyStyle.
    int AddStyle(const CellStyle& style);
    // The font of cells that carry no style of their own (the whole worksheet's font).
    void SetBaseFont(const std::string& name, double size);

    // Range.Style: the range takes the style, dropping its borders, number formats and
    // alignments set since.
    void ApplyStyle(const CellRange& range, int style);
    void Merge(const CellRange& range);
    // A text cell (never a formula); an empty text empties the cell.
    void SetText(int row, int col, const std::string& text);
    void SetNumber(int row, int col, double value);
    // Range.Value of a text: a number when the text, trimmed of blanks, reads as one, else
    // the text.
    void SetValue(int row, int col, const std::string& text);

    // The four outer edges of the range.
    void Box(const CellRange& range, BorderWeight weight);
    // Lines between the range's columns (vertical) or rows (horizontal).
    void InsideVertical(const CellRange& range, BorderWeight weight);
    void InsideHorizontal(const CellRange& range, BorderWeight weight);

    void SetNumberFormat(const CellRange& range, const std::string& format);
    void SetHorizontal(const CellRange& range, int alignment);
    void SetVertical(const CellRange& range, int alignment);

    // Column widths in the program's character units.
    void SetColumnWidth(int col, double width);
    void HideColumn(int col);
    void SetRowHeight(int row, double points);
    // Rows.AutoFit: the height the row's texts need, wrapped texts at their column's
    // width, measured in their fonts; the row then has that height. Merged cells count not.
    double AutoFitRow(int row);
    double RowHeight(int row) const;

    // Panes frozen above the row and left of the column of that cell.
    void FreezePanes(int row, int col);
    void Select(int row, int col);
    void SetPageSetup(const PageSetup& setup);

    // Writes the workbook to the file (replacing it whole, or leaving the old one as it was
    // on failure); false with a reason in `error`.
    bool SaveAs(const std::string& winPath, std::string& error);

    struct Sheet;

private:
    std::unique_ptr<Sheet> sheet_;
};

}  // namespace win
