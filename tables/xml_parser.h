#pragma once
// The reader and writer between a table grid and its markup (the TAB element's workbook
// block) or an XML spreadsheet file: one class with two name tables, markup (upper-case
// short names) and spreadsheet.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/grid_model.h"
#include "tables/ox_parser.h"

namespace tables {

// What a markup write asks of the document that holds the table; a grid without a
// document (the grid library's) writes only cells with text, a style or a join.
class MarkupHost {
public:
    virtual ~MarkupHost() = default;
    // SAVEALLTABLECELLS: every cell is written, empty ones included.
    virtual bool SaveAllTableCells() const { return false; }
    // Whether the tailoring selection leaves some options unselected.
    virtual bool HasHiddenOptions() const { return false; }
    // The options of a comma-separated list that stay, joined by ","; `removed` tells
    // whether one was dropped.
    virtual std::string RemoveHiddenOptions(std::string_view options, bool& removed) const {
        removed = false;
        return std::string(options);
    }
};

// The slots of the name tables.
enum XmlName : int {
    kWorkbook,
    kWorksheet,
    kStyles,
    kStyle,
    kName,
    kStyleIdDef,
    kTable,
    kColumnCount,
    kRowCount,
    kColumn,
    kRow,
    kIndex,
    kSpan,
    kWidth,
    kAutoWidth,
    kStyleId,
    kHeight,
    kAutoHeight,
    kCell,
    kMergeAcross,
    kMergeDown,
    kData,
    kType,
    kString,
    kNumber,
    kDateTime,
    kDefault,
    kParent,
    kAlignment,
    kHorizontal,
    kLeft,
    kRight,
    kCenter,
    kVertical,
    kTop,
    kBottom,
    kFont,
    kFontName,
    kFamily,
    kCharSet,
    kSize,
    kBold,
    kItalic,
    kUnderline,
    kColor,
    kInterior,
    kPattern,
    kSolid,
    kNumberFormat,
    kFormat,
    kFixed,
    kSwiss,
    kRoman,
    kScript,
    kModern,
    kBorders,
    kBorder,
    kPosition,
    kLineStyle,
    kContinuous,
    kWeight,
    kNameCount
};

// Differences of a cell from the grid default cell.
enum StyleDifference : uint32_t {
    kDiffHorizontal = 0x1,
    kDiffVertical = 0x2,
    kDiffFace = 0x4,
    kDiffSize = 0x8,
    kDiffBold = 0x10,
    kDiffItalic = 0x20,
    kDiffUnderline = 0x40,
    kDiffTextColour = 0x80,
    kDiffBackColour = 0x100,
    kDiffDecimals = 0x400,
};

// One style of a write: its id and its thirteen texts (empty when unused).
struct StyleEntry {
    enum Text {
        kHorizontalWord,
        kVerticalWord,
        kFace,
        kFamilyWord,
        kCharSetText,
        kSizeText,
        kBoldText,
        kItalicText,
        kUnderlineText,
        kTextColour,
        kBackColour,
        kPatternWord,
        kNumberFormatText,
        kTexts
    };
    std::string id;
    std::string texts[kTexts];
    bool SameAs(const StyleEntry& other) const;
};

class QMCXMLParser {
public:
    // Counts a workbook may hold at most.
    static constexpr int kMaxColumns = GridModel::kMaxCols;
    static constexpr int kMaxRows = GridModel::kMaxRows;

    QMCXMLParser() = default;

    void SetVocabulary(int markup) { markup_ = markup != 0; }
    bool MarkupInForce() const { return markup_; }
    void SetGrid(GridModel* grid, const MarkupHost* host = nullptr) {
        grid_ = grid;
        host_ = host;
    }

    // Reads a workbook block ("<WBK>" to "</WBK>") into the bound grid: 1, or 0 (the grid
    // left alone) when it does not parse, has no WBK, or counts beyond a workbook's.
    int LoadTableMarkup(const char* text);
    // The bound grid's workbook block as written into a file (mode 2 forces markup).
    std::string SaveTableMarkup(int mode);
    // The block in the caller's buffer with the cells' revisions executed: the count, 0
    // without a grid or buffer, negative when the buffer is too small.
    int32_t SaveTableMarkupToBuffer(char* buffer, int32_t length, int mode);
    // A cell text with the unselected tailoring options dropped.
    std::string DropHiddenOptions(const std::string& text) const;

    // Reads a spreadsheet file (or a markup block given as a file): false when it holds no
    // workbook, or would make more sheets, rows, columns or styled cells than its size allows.
    bool LoadSpreadsheet(std::string_view fileName);
    // The same for the bytes of such a file.
    bool LoadSpreadsheetBytes(std::string_view bytes);
    // Writes the bound grid as a spreadsheet file (UTF-8) through the atomic writer:
    // false when nothing was written.
    bool SaveSpreadsheet(std::string_view fileName, int mode);
    // The bytes SaveSpreadsheet writes; empty when it writes nothing.
    std::string SpreadsheetBytes(int mode);
    // A cell text for a spreadsheet: tags removed (StripTags of the print-preparation
    // library), line breaks as "&#10;", lone "&" and remaining brackets escaped, bytes XML
    // forbids left out. True when it changed.
    static bool ConvertForSpreadsheet(std::string& text);

    const XmlParseError& LastError() const { return lastError_; }
    const char* NameOf(int slot) const;

private:
    // Reading.
    // A spreadsheet file's bytes (none for a file that cannot be read) into the grid.
    bool ReadSpreadsheet(std::optional<std::string_view> bytes);
    // False when the table would pass the budget.
    bool ReadTable(const XmlObject& table);
    void ContentExtent(const XmlObject& table, int& columns, int& rows) const;
    // The 1-based running column moved past the joins of rows above that cover it.
    int PastMergesFromAbove(int row, int running) const;
    void ReadColumn(const XmlObject& column, int& running);
    bool ReadRow(const XmlObject& row, int& running);
    void ReadRowCells(const XmlObject& row, int rowIndex);
    // The styles of the file by id, made once per file; a style applies its parent first.
    void IndexStyles(const XmlObject* styles);
    void ApplyStyle(std::string_view id, GridCell& cell, int depth = 0);
    std::string CellTextFromData(const XmlObject& data) const;
    static win::COLORREF ParseColor(std::string_view text);
    bool ReadWorkbook(const XmlObject& workbook);
    // What a file of `bytes` may make (sheets, rows, columns, styled cells) is in proportion to
    // its size, so a few bytes cannot make a table of a million rows or copy a style across
    // every column of every row. Spend is false once the budget is passed.
    void StartBudget(std::size_t bytes);
    bool Spend(long long units);
    void PrepareSheet();

    // Writing.
    void BuildTree(QMCOXParser& tree, int mode);
    void FreeStyles();
    void WriteSheet(XmlObject& sheet, int number);
    void WriteTable(XmlObject& table);
    void WriteColumns(XmlObject& table);
    void WriteRows(XmlObject& table);
    XmlObject* WriteRowCells(XmlObject& table, int row);
    uint32_t CompareToDefault(const GridCell& defaults, const GridCell& cell) const;
    std::string GetStyleId(const GridCell& cell, uint32_t flags);
    StyleEntry DescribeStyle(const GridCell& cell, uint32_t flags) const;
    void AddStyleElement(const StyleEntry& entry, const GridCell& cell, uint32_t flags);
    static std::string FormatColor(win::COLORREF colour);
    std::string CellValue(const GridCell& cell) const;

    GridModel* grid_ = nullptr;
    const MarkupHost* host_ = nullptr;
    bool markup_ = true;
    bool savedPainting_ = true;
    int savedSheet_ = 0;
    bool tailoringFilter_ = false;
    bool writeAllCells_ = false;
    XmlObject* styles_ = nullptr;
    std::vector<StyleEntry> styleList_;
    // The styles of the file being read by id: views into its tree, which outlives the read.
    std::unordered_map<std::string_view, const XmlObject*> styleIndex_;
    XmlParseError lastError_;
    long long budget_ = 0;
};

}  // namespace tables
