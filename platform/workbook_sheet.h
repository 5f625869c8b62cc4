#pragma once
// The worksheet a win::Workbook builds in memory, shared by the steps that build it
// (workbook.cpp) and the writer of its .xlsx file (workbook_xlsx.cpp). Rows and columns
// count from 1; styles and number formats are numbered up to 32767.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/workbook.h"

namespace win {

// An alignment as a cell keeps it: not set (its style's holds), or one of the program's.
enum class Align : std::uint8_t { Unset, General, Center, Left, Right, Bottom };

// The program's alignment constant as kept; any other value is General.
Align AlignOf(int alignment);

// A cell in 16 bytes, as a worksheet holds many: its value lies in the sheet's tables.
struct Cell {
    enum class Kind : std::uint8_t { Empty, Text, Number };
    Kind kind = Kind::Empty;
    // Touched by a step on a range or a value: such a cell keeps its place in the file.
    bool present = false;
    BorderWeight left = BorderWeight::None, top = BorderWeight::None;
    BorderWeight bottom = BorderWeight::None, right = BorderWeight::None;
    Align horizontal = Align::Unset;
    Align vertical = Align::Unset;
    std::int16_t style = -1;
    std::int16_t numberFormat = -1;
    // The text's or the number's place in the sheet's texts or numbers.
    std::uint32_t value = 0;

    // Everything of the cell that its look depends on, in one number.
    std::uint64_t LookKey() const {
        std::uint64_t key = static_cast<std::uint16_t>(style);
        key = key << 16 | static_cast<std::uint16_t>(numberFormat);
        key = key << 8 | static_cast<std::uint64_t>(horizontal);
        key = key << 8 | static_cast<std::uint64_t>(vertical);
        for (BorderWeight edge : {left, top, bottom, right}) key = key << 2 | (static_cast<std::uint64_t>(edge) & 3);
        return key;
    }
    bool Plain() const { return LookKey() == Cell{}.LookKey(); }
};
static_assert(sizeof(Cell) == 16);

// The font a cell's text is set in.
struct CellFont {
    std::string name;
    double size = 11;
    bool bold = false;
    auto operator<=>(const CellFont&) const = default;
};

struct Column {
    double width = 8.43;  // the program's default, in characters
    bool hidden = false;
};

struct Workbook::Sheet {
    std::string name;
    std::vector<CellStyle> styles;
    std::string baseFont = "Arial";
    double baseSize = 10;
    // Rows of cells from row 1 and column 1, each as long as its last touched cell.
    std::vector<std::vector<Cell>> rows;
    std::size_t widest = 0;
    // Each text once, numbered in the order first set.
    std::vector<std::string> texts;
    std::unordered_map<std::string, std::uint32_t> textNumbers;
    std::vector<double> numbers;
    std::vector<CellRange> merges;
    int lastMergedRow = 0;
    std::vector<std::string> numberFormats;
    std::map<int, Column> columns;
    std::map<int, double> rowHeights;
    // Measured heights by font and wrapping width, then by text.
    std::map<std::pair<CellFont, double>, std::unordered_map<std::string, double>> measured;
    int freezeRow = 0, freezeCol = 0;
    int selectRow = 1, selectCol = 1;
    PageSetup page;
    bool pageSet = false;
    double baseRowHeight = 0;  // 0: not measured since the base font was set

    Cell& At(int row, int col);
    // The row's cells, as many as reach the column at least.
    std::vector<Cell>& Reaching(int row, int col);
    // The cell when its row reaches it, else null.
    const Cell* Find(int row, int col) const;
    int LastColumn() const;
    // Every cell of the range, touched, with its row and column.
    template <class F>
    void Each(const CellRange& r, F&& f) {
        for (int row = r.firstRow; row <= r.lastRow && r.firstCol <= r.lastCol; ++row) {
            std::vector<Cell>& cells = Reaching(row, r.lastCol);
            for (int col = r.firstCol; col <= r.lastCol; ++col) {
                Cell& cell = cells[static_cast<std::size_t>(col) - 1];
                cell.present = true;
                f(cell, row, col);
            }
        }
    }
    const std::string& TextOf(const Cell& cell) const;
    // The text's number among the sheet's texts, added when new.
    std::uint32_t TextNumber(const std::string& text);
    double NumberOf(const Cell& cell) const;
    double Width(int col) const;
    // The merged range of more than one cell that holds the cell, or null.
    const CellRange* MergeAt(int row, int col) const;
    // The height of a row of the base font, in whole pixels.
    double BaseRowHeight();
    // The height the cell's text needs in its style, wrapped at its column's width.
    double Measure(const Cell& cell, int col);
    // True when the text surely fits on one line of the width: printable ASCII only, its
    // characters' advances filling the width with room to spare.
    bool FitsOnOneLine(const CellFont& font, const std::string& text, double width);
};

}  // namespace win
