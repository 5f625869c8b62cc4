/*
 * Moves a TableGrid to and from XML in two vocabularies, the tables' own markup and the
 * spreadsheet format, which share one name table and most of the code. Reading parses a tree,
 * indexes its styles by id, then fills sizes, columns, rows and cells, with a budget tied to the
 * length of the input. Writing builds a tree from the grid, adding style elements as cells need
 * them, and then turns it into text. BuildTree changes the grid's current sheet and paint mode,
 * and FreeStyles puts them back, so each build must be followed by it.
 */
#include "tables/xml_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace tables {
namespace {

// One name of the tables: its slot, its markup name (none for the parts of borders, which
// the markup does not write) and its spreadsheet name.
struct NameRow {
    // Used only by the compile-time check below; NameOf finds a row by its position in the array.
    XmlName slot;
    const char* markup;
    const char* spreadsheet;
};

// The order must follow the slots of XmlName. A new name needs a row at the same place as its
// slot, or the build stops at the assertion below.
constexpr NameRow kNames[] = {
    {kWorkbook, "WBK", "Workbook"},
    {kWorksheet, "SHE", "Worksheet"},
    {kStyles, "STS", "Styles"},
    {kStyle, "STY", "Style"},
    {kName, "NAME", "ss:Name"},
    {kStyleIdDef, "SID", "ss:ID"},
    {kTable, "TDA", "Table"},
    {kColumnCount, "COLUMNCOUNT", "ss:ExpandedColumnCount"},
    {kRowCount, "ROWCOUNT", "ss:ExpandedRowCount"},
    {kColumn, "COL", "Column"},
    {kRow, "ROW", "Row"},
    {kIndex, "INDEX", "ss:Index"},
    {kSpan, "SPAN", "ss:Span"},
    {kWidth, "WIDTH", "ss:Width"},
    {kAutoWidth, "AUTOWIDTH", "ss:AutoFitWidth"},
    {kStyleId, "STYLEID", "ss:StyleID"},
    {kHeight, "HEIGHT", "ss:Height"},
    {kAutoHeight, "AUTOHEIGHT", "ss:AutoFitHeight"},
    {kCell, "CEL", "Cell"},
    {kMergeAcross, "MERGEACROSS", "ss:MergeAcross"},
    {kMergeDown, "MERGEDOWN", "ss:MergeDown"},
    {kData, "DTA", "Data"},
    {kType, "TYPE", "ss:Type"},
    {kString, "STRING", "String"},
    {kNumber, "NUMBER", "Number"},
    {kDateTime, "DATETIME", "DateTime"},
    {kDefault, "DEFAULT", "Default"},
    {kParent, "SPARENT", "ss:Parent"},
    {kAlignment, "ALN", "Alignment"},
    {kHorizontal, "HORIZONTAL", "ss:Horizontal"},
    {kLeft, "LEFT", "Left"},
    {kRight, "RIGHT", "Right"},
    {kCenter, "CENTER", "Center"},
    {kVertical, "VERTICAL", "ss:Vertical"},
    {kTop, "TOP", "Top"},
    {kBottom, "BOTTOM", "Bottom"},
    {kFont, "FNT", "Font"},
    {kFontName, "FONTNAME", "ss:FontName"},
    {kFamily, "FAMILY", "x:Family"},
    {kCharSet, "CHARSET", "x:CharSet"},
    {kSize, "SIZE", "ss:Size"},
    {kBold, "BOLD", "ss:Bold"},
    {kItalic, "ITALIC", "ss:Italic"},
    {kUnderline, "UNDERLINE", "ss:Underline"},
    {kColor, "COLOR", "ss:Color"},
    {kInterior, "INT", "Interior"},
    {kPattern, "PATTERN", "ss:Pattern"},
    {kSolid, "SOLID", "Solid"},
    {kNumberFormat, "NFM", "NumberFormat"},
    {kFormat, "FORMAT", "ss:Format"},
    {kFixed, "FIXED", "Fixed"},
    {kSwiss, "SWISS", "Swiss"},
    {kRoman, "ROMAN", "Roman"},
    {kScript, "SCRIPT", "Script"},
    {kModern, "MODERN", "Modern"},
    {kBorders, "", "Borders"},
    {kBorder, "", "Border"},
    {kPosition, "", "ss:Position"},
    {kLineStyle, "", "ss:LineStyle"},
    {kContinuous, "", "Continuous"},
    {kWeight, "", "ss:Weight"},
};

constexpr bool EachRowInItsSlot() {
    for (int i = 0; i < kNameCount; ++i)
        if (kNames[i].slot != i) return false;
    return true;
}
// The count is compared first, so the check of the slots runs only on a table of the right length.
static_assert(std::size(kNames) == kNameCount && EachRowInItsSlot(), "one row per slot, in slot order");

// Screen pixels per inch of the grid's sizes.
constexpr int kScreenDpi = 96;
// This is 96 / 72, so 15 points become 20 pixels. The writing side multiplies by 0.75, the
// inverse, and a multiple of 0.75 is exact in two decimals, so sizes survive a round trip.
constexpr double kPixelsPerPoint = 1.3333333333333333;
// SPARENT chains longer than this are cut (a chain may lead back to itself).
constexpr int kMaxStyleDepth = 16;
// The budget of a file: so many units a byte, and a base that any ordinary table fits in.
// A row or column of a table's size, and a cell a row's style makes, cost one unit each.
constexpr long long kUnitsPerByte = 8;
// A file of 1000 bytes thus gets 65536 + 8000 = 73536 units.
constexpr long long kBaseUnits = 65536;

// A decimal integer at the start of a text (blanks skipped), clamped; 0 when none.
long long ParseInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Clamping after each digit keeps the product small: the largest int times ten plus nine still
    // fits in a long long, however many digits follow.
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
    return negative ? -value : value;
}

// The fallback stands only for a missing attribute. One that is present but holds no number gives
// 0, which is below the first valid index of 1.
int IntAttribute(const XmlObject& element, const char* name, int fallback) {
    const std::string* value = element.Attribute(name);
    return value == nullptr ? fallback : static_cast<int>(ParseInteger(*value));
}

// Points to pixels, truncated; what does not parse counts as 0.
int PixelsOfPoints(const std::string& text) {
    const double points = std::atof(text.c_str());
    // Infinity and NaN are dropped and the product is clamped before the cast, because converting
    // a double outside the range of int is undefined.
    if (!std::isfinite(points)) return 0;
    return static_cast<int>(std::clamp(points * kPixelsPerPoint, -1e9, 1e9));
}

std::string Printf(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string Decimal(int value) { return std::to_string(value); }

// A running index moved on, kept within int (indexes and merges come from outside).
int Advance(long long index, long long by) {
    // The lower bound is -1 rather than 0, so an index before the first cell stays recognizable.
    // The addition is done in long long and cannot wrap at the top of int.
    return static_cast<int>(std::clamp(index + by, -1LL, static_cast<long long>(std::numeric_limits<int>::max())));
}

}  // namespace

// Compares the texts and leaves the id out, so that cells with the same look can share one style.
bool StyleEntry::SameAs(const StyleEntry& other) const {
    return std::equal(std::begin(texts), std::end(texts), std::begin(other.texts));
}

const char* QMCXMLParser::NameOf(int slot) const {
    // An unknown slot gives an empty name, and so do the border parts in the markup vocabulary.
    if (slot < 0 || slot >= kNameCount) return "";
    return markup_ ? kNames[slot].markup : kNames[slot].spreadsheet;
}

// ---- Reading ---------------------------------------------------------------------------

int QMCXMLParser::LoadTableMarkup(const char* text) {
    // Selects the markup names before any lookup and leaves them selected, so a caller who then
    // wants a spreadsheet has to switch the vocabulary back. A workbook without a table still
    // returns 1 and keeps the grid's size.
    SetVocabulary(1);
    QMCOXParser tree;
    const bool parsed = tree.Parse(text);
    // Stored before the checks below, so the parser's error remains available when the load
    // returns 0.
    lastError_ = tree.Error();
    const XmlObject* workbook = tree.RootElement(NameOf(kWorkbook));
    if (!parsed || grid_ == nullptr || workbook == nullptr) return 0;
    StartBudget(std::strlen(text));
    if (const XmlObject* table = workbook->Child(NameOf(kTable))) {
        // Counts above the limits are refused here, before the grid is touched; ReadTable alone
        // would cut them to the limits.
        if (IntAttribute(*table, NameOf(kColumnCount), 0) > kMaxColumns ||
            IntAttribute(*table, NameOf(kRowCount), 0) > kMaxRows)
            return 0;
        // The default alignment is set before any style is read, because ApplyStyle falls back on
        // it for the half of an alignment that a style does not name.
        GridCell defaults;
        grid_->GetGridDefault(defaults);
        defaults.SetAlignment(kAlignLeft | kAlignBottom);
        grid_->SetGridDefault(defaults);
        // Must precede ReadTable, whose columns, rows and cells look styles up by id. The index
        // points into the tree above, so it is usable only while that tree lives.
        IndexStyles(workbook->Child(NameOf(kStyles)));
        if (!ReadTable(*table)) return 0;
    }
    for (int sheet = 0; sheet < grid_->GetNumberSheets(); ++sheet) {
        grid_->SetSheetNumber(sheet);
        grid_->SetPaintMode(true);
    }
    grid_->SetSheetNumber(0);
    return 1;
}

// The columns and rows the rows and cells of a table reach, merges included: the size of a
// table whose file leaves its counts out.
void QMCXMLParser::ContentExtent(const XmlObject& table, int& columns, int& rows) const {
    columns = rows = 0;
    int row = 0;
    for (const auto& child : table.children) {
        if (child->kind != XmlObject::kElement || child->name != NameOf(kRow)) continue;
        // Indexes count from 1 and start at 0, so the first row without an index becomes row 1.
        // ReadRow counts in the same way.
        row = IntAttribute(*child, NameOf(kIndex), Advance(row, 1));
        int col = 0, previousMerge = 0;
        for (const auto& cell : child->children) {
            if (cell->kind != XmlObject::kElement || cell->name != NameOf(kCell)) continue;
            col = IntAttribute(*cell, NameOf(kIndex), Advance(col, 1LL + std::max(previousMerge, 0)));
            previousMerge = IntAttribute(*cell, NameOf(kMergeAcross), 0);
            // A cell at column 2 with a merge of 2 reaches column 4. Negative merges count as
            // none.
            columns = std::max(columns, Advance(col, std::max(previousMerge, 0)));
            rows = std::max(rows, Advance(row, std::max(IntAttribute(*cell, NameOf(kMergeDown), 0), 0)));
        }
        // A row without cells still counts towards the height.
        rows = std::max(rows, row);
    }
}

void QMCXMLParser::StartBudget(std::size_t bytes) {
    // The byte count is capped at 2^40, so the product stays far inside a long long.
    budget_ = kBaseUnits + kUnitsPerByte * static_cast<long long>(std::min<std::size_t>(bytes, 1ULL << 40));
}

bool QMCXMLParser::Spend(long long units) {
    // The balance stays negative once overdrawn, because callers pass no negative amounts, so
    // later requests fail too.
    budget_ -= units;
    return budget_ >= 0;
}

bool QMCXMLParser::ReadTable(const XmlObject& table) {
    // A spreadsheet file may leave its counts out: the table then takes its content's size.
    int columns = -1, rows = -1;
    // In the markup vocabulary a missing count stays -1, which leaves that dimension of the grid
    // as it is.
    if (!markup_) ContentExtent(table, columns, rows);
    // A count that is written down takes precedence over the measured content, even when it is
    // smaller.
    if (table.Attribute(NameOf(kColumnCount))) columns = IntAttribute(table, NameOf(kColumnCount), 0);
    if (table.Attribute(NameOf(kRowCount))) rows = IntAttribute(table, NameOf(kRowCount), 0);
    columns = std::clamp(columns, -1, kMaxColumns);
    rows = std::clamp(rows, -1, kMaxRows);
    // Paid before the grid grows, so a short file that claims a huge table is refused before the
    // cells are made.
    if (!Spend(std::max(columns, 0) + std::max(rows, 0))) return false;
    if (columns >= 0) grid_->SetNumberCols(columns);
    if (rows >= 0) grid_->SetNumberRows(rows);
    // Both running indexes are passed by reference, so an element without an index follows on from
    // the one before it.
    int column = 0, row = 0;
    for (const auto& child : table.children) {
        if (child->kind != XmlObject::kElement) continue;
        if (child->name == NameOf(kColumn)) ReadColumn(*child, column);
        else if (child->name == NameOf(kRow) && !ReadRow(*child, row)) return false;
    }
    return true;
}

void QMCXMLParser::ReadColumn(const XmlObject& element, int& running) {
    running = IntAttribute(element, NameOf(kIndex), Advance(running, 1));
    const int span = std::max(IntAttribute(element, NameOf(kSpan), 0), 0);
    const std::string* width = element.Attribute(NameOf(kWidth));
    const std::string* style = element.Attribute(NameOf(kStyleId));
    // The span counts the extra columns: index 3 with span 2 covers 3 to 5, which are 2 to 4
    // counted from 0. The last one is cut to the grid's width, so a huge span does not make a long
    // loop.
    const int last = std::min(Advance(running - 1LL, span), grid_->GetNumberCols() - 1);
    for (int col = running - 1; col <= last; ++col) {
        // An index of 0 or less starts the loop before the first column; those positions are
        // passed over.
        if (col < 0) continue;
        if (width != nullptr) grid_->SetColWidth(col, PixelsOfPoints(*width));
        if (style == nullptr) continue;
        GridCell cell;
        grid_->GetColDefault(col, cell);
        ApplyStyle(*style, cell);
        grid_->SetColDefault(col, cell);
    }
}

bool QMCXMLParser::ReadRow(const XmlObject& element, int& running) {
    running = IntAttribute(element, NameOf(kIndex), Advance(running, 1));
    const int row = Advance(running, -1);
    if (const std::string* height = element.Attribute(NameOf(kHeight)))
        grid_->SetRowHeight(row, PixelsOfPoints(*height));
    if (const std::string* style = element.Attribute(NameOf(kStyleId))) {
        // The grid has no row default: the style is copied into each cell of the row.
        if (!Spend(grid_->GetNumberCols())) return false;
        for (int col = 0; col < grid_->GetNumberCols(); ++col) {
            GridCell cell;
            // The row is the same for the whole loop, so after one failure there is nothing to
            // gain from trying the other columns.
            if (grid_->GetCell(col, row, cell) != kGridSuccess) break;
            ApplyStyle(*style, cell);
            grid_->SetCell(col, row, cell);
        }
    }
    // The cells come after the row's style, so the style of a cell is laid over the copy it got
    // from its row.
    ReadRowCells(element, row);
    return true;
}

int QMCXMLParser::PastMergesFromAbove(int row, int running) const {
    // Joins are not taken to be sorted by column, so the list is searched again after each jump:
    // the new column may lie under a join already passed in the list. A join of columns 0 to 1
    // moves running from 1 to 3, the first column after it, counted from 1. Joins that start in
    // this same row are left out, since ReadRowCells steps over them with previousMerge.
    for (bool moved = true; moved;) {
        moved = false;
        for (const CellRange& join : grid_->Joins()) {
            if (join.startRow < row && join.Contains(running - 1, row)) {
                running = Advance(join.endCol, 2);
                moved = true;
            }
        }
    }
    return running;
}

void QMCXMLParser::ReadRowCells(const XmlObject& element, int row) {
    int running = 0, previousMerge = 0;
    for (const auto& child : element.children) {
        if (child->kind != XmlObject::kElement) continue;
        const XmlObject& cellElement = *child;
        // After a cell at 1 that merges one column across, a cell without an index lands on 1 + 1
        // + 1 = 3.
        running = IntAttribute(cellElement, NameOf(kIndex), Advance(running, 1LL + std::max(previousMerge, 0)));
        // A cell without an index passes over the columns a merge from a row above covers,
        // as spreadsheet programs write such rows.
        if (!markup_ && !cellElement.Attribute(NameOf(kIndex))) running = PastMergesFromAbove(row, running);
        const int col = Advance(running, -1);
        const int across = IntAttribute(cellElement, NameOf(kMergeAcross), 0);
        const int down = IntAttribute(cellElement, NameOf(kMergeDown), 0);
        // The result is not checked: if the grid refuses the join, the cell's text and style are
        // still read.
        if (across > 0 || down > 0)
            grid_->JoinCells(col, row, Advance(col, std::max(across, 0)), Advance(row, std::max(down, 0)));
        GridCell cell;
        // A cell outside the grid is skipped, but its merge is still remembered below, so the
        // count of the following cells stays right.
        if (grid_->GetCell(col, row, cell) == kGridSuccess) {
            if (const XmlObject* data = cellElement.Child(NameOf(kData))) {
                const std::string* typeValue = data->Attribute(NameOf(kType));
                // Data without a type counts as a string.
                const std::string type = typeValue != nullptr ? *typeValue : NameOf(kString);
                std::string text = CellTextFromData(*data);
                if (type == NameOf(kNumber)) {
                    // A trailing point is dropped, so "12." becomes "12", and a lone point becomes
                    // "0".
                    if (text == ".") text = "0";
                    else if (!text.empty() && text.back() == '.') text.pop_back();
                    // Set before the style is applied, so an alignment in the cell's own style
                    // replaces it.
                    cell.SetAlignment(kAlignRight | kAlignBottom);
                    cell.SetDataType(kDataText);
                } else if (type == NameOf(kDateTime)) {
                    std::replace(text.begin(), text.end(), '-', '/');
                    std::replace(text.begin(), text.end(), 'T', ' ');
                    const std::size_t blank = text.find(' ');
                    // With a date and a time, the text is kept up to five characters past the
                    // blank, which is hours and minutes. For a date of ten characters the blank is
                    // at 10 and 16 characters stay, so seconds are dropped.
                    text = text.substr(0, blank == std::string::npos ? 5 : blank + 6);
                    cell.SetDataType(kDataText);
                }
                // An empty text is not set, so the cell keeps what GetCell returned.
                if (!text.empty()) cell.SetText(std::move(text));
            }
            if (const std::string* style = cellElement.Attribute(NameOf(kStyleId))) ApplyStyle(*style, cell);
            grid_->SetCell(col, row, cell);
        }
        previousMerge = across;
    }
}

// The raw content of a data element. A spreadsheet's cell is plain text: it becomes the
// stored form (references decoded, "&" "<" ">" escaped, line feeds as "<BRK/>"), so no
// cell can hold a tag or an end of the block.
std::string QMCXMLParser::CellTextFromData(const XmlObject& data) const {
    std::string raw;
    for (const auto& child : data.children)
        if (child->kind == XmlObject::kRawText || child->kind == XmlObject::kText) raw += child->text;
    // Markup text is already in the stored form; escaping it would turn its tags into visible
    // text.
    if (markup_) return raw;
    std::string stored;
    // References are decoded before escaping. "&lt;" becomes "<" and then "&lt;" again; without
    // the first step it would end as "&amp;lt;". In the same way "&#10;" becomes a line feed and
    // then a break tag.
    for (char c : DecodeReferences(raw)) {
        if (c == '&') stored += "&amp;";
        else if (c == '<') stored += "&lt;";
        else if (c == '>') stored += "&gt;";
        else if (c == '\n') stored += "<BRK/>";
        else if (c != '\r') stored += c;
    }
    return stored;
}

void QMCXMLParser::IndexStyles(const XmlObject* styles) {
    // Cleared even when there are no styles, because old entries would point into the tree of an
    // earlier load.
    styleIndex_.clear();
    if (styles == nullptr) return;
    // The first style of an id is the one that counts.
    for (const auto& child : styles->children) {
        if (child->kind != XmlObject::kElement || child->name != NameOf(kStyle)) continue;
        if (const std::string* sid = child->Attribute(NameOf(kStyleIdDef))) styleIndex_.emplace(*sid, child.get());
    }
}

void QMCXMLParser::ApplyStyle(std::string_view id, GridCell& cell, int depth) {
    // "Default" and unknown ids leave the cell unchanged. The depth ends a chain of parents that
    // leads back to itself.
    if (id == "Default" || depth > kMaxStyleDepth) return;
    const auto found = styleIndex_.find(id);
    if (found == styleIndex_.end()) return;
    const XmlObject* style = found->second;
    // The parent goes first, so whatever this style names itself overwrites what it inherits.
    if (const std::string* parent = style->Attribute(NameOf(kParent))) ApplyStyle(*parent, cell, depth + 1);
    if (const XmlObject* alignment = style->Child(NameOf(kAlignment))) {
        GridCell defaults;
        grid_->GetGridDefault(defaults);
        // Starts from the alignment the cell already has, or else the grid's, so a style that
        // names only one direction leaves the other as it was.
        int value = cell.Has(kCellAlignment) ? cell.alignment : defaults.alignment;
        if (const std::string* h = alignment->Attribute(NameOf(kHorizontal))) {
            value &= ~kAlignHorizontal;
            // An unknown word counts as left here, and as bottom in the vertical case below.
            value |= *h == NameOf(kRight) ? kAlignRight : *h == NameOf(kCenter) ? kAlignCenter : kAlignLeft;
        }
        if (const std::string* v = alignment->Attribute(NameOf(kVertical))) {
            value &= ~kAlignVertical;
            value |= *v == NameOf(kTop) ? kAlignTop : *v == NameOf(kCenter) ? kAlignVCenter : kAlignBottom;
        }
        cell.SetAlignment(value);
    }
    if (const XmlObject* interior = style->Child(NameOf(kInterior)))
        if (const std::string* colour = interior->Attribute(NameOf(kColor))) cell.SetBackColour(ParseColor(*colour));
    if (const XmlObject* format = style->Child(NameOf(kNumberFormat)))
        if (const std::string* label = format->Attribute(NameOf(kFormat))) cell.SetFormatLabel(*label);
}

// Gives the colour with red in the lowest byte: "#FF8000" becomes 0x0080FF. A pair that is missing
// or not hexadecimal counts as 0, so "#FF" is plain red.
win::COLORREF QMCXMLParser::ParseColor(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != '#') digits += c;
    const auto pair = [&](std::size_t at) -> unsigned {
        if (at + 2 > digits.size()) return 0;
        const std::string two = digits.substr(at, 2);
        char* end = nullptr;
        const unsigned long value = std::strtoul(two.c_str(), &end, 16);
        // Both characters must have been read as digits; strtoul alone would accept the first half
        // of "1G".
        return end == two.c_str() + 2 ? static_cast<unsigned>(value) : 0;
    };
    return pair(0) | (pair(2) << 8) | (pair(4) << 16);
}

// ---- Writing ---------------------------------------------------------------------------

std::string QMCXMLParser::SaveTableMarkup(int mode) {
    if (grid_ == nullptr) return {};
    QMCOXParser tree;
    BuildTree(tree, mode);
    std::string text = tree.WriteToText();
    // Needed after each BuildTree: it drops the style pointer into the tree and gives the grid
    // back its sheet and paint mode.
    FreeStyles();
    return text;
}

int32_t QMCXMLParser::SaveTableMarkupToBuffer(char* buffer, int32_t length, int mode) {
    // Without a grid or room to write, nothing is built and the count is 0, so the grid's state is
    // not touched.
    if (grid_ == nullptr || buffer == nullptr || length <= 0) return 0;
    const PrepLibraryHold prep;
    QMCOXParser tree;
    BuildTree(tree, mode);
    const int32_t count = tree.WriteToBuffer(buffer, length);
    FreeStyles();
    return count;
}

void QMCXMLParser::BuildTree(QMCOXParser& tree, int mode) {
    // Remembered for FreeStyles, because writing walks through the sheets. Painting goes off
    // before the first switch, so the walk does not show on the screen.
    savedSheet_ = grid_->GetSheetNumber();
    savedPainting_ = grid_->GetPaintMode();
    grid_->SetPaintMode(false);
    tailoringFilter_ = false;
    writeAllCells_ = false;
    grid_->SetSheetNumber(0);
    // Mode 2 selects the markup names even when the spreadsheet names were set, and they stay
    // selected afterwards.
    if (markup_ || mode == 2) SetVocabulary(1);
    XmlObject& root = tree.Root();
    if (markup_) {
        XmlObject& workbook = root.AddElement(NameOf(kWorkbook));
        // The styles element is created before the table, so it comes first in the output, but it
        // is filled later, as GetStyleId meets new looks. The pointer stays good because elements
        // hold their children by pointer.
        styles_ = &workbook.AddElement(NameOf(kStyles));
        // Both questions go to the host only for markup, and without a host both answers are no.
        // They are reset above, so a spreadsheet save does not inherit them from an earlier one.
        tailoringFilter_ = host_ != nullptr && host_->HasHiddenOptions();
        writeAllCells_ = host_ != nullptr && host_->SaveAllTableCells();
        // A grid without columns or rows writes no table, and reading that back leaves the sizes
        // of the target grid alone.
        if (grid_->GetNumberCols() > 0 && grid_->GetNumberRows() > 0) WriteTable(workbook.AddElement(NameOf(kTable)));
        return;
    }
    root.AddInstruction("xml version=\"1.0\"");
    XmlObject& workbook = root.AddElement(NameOf(kWorkbook));
    workbook.AddAttribute("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    workbook.AddAttribute("xmlns:o", "urn:schemas-microsoft-com:office:office");
    workbook.AddAttribute("xmlns:x", "urn:schemas-microsoft-com:office:excel");
    workbook.AddAttribute("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    workbook.AddAttribute("xmlns:html", "http://www.w3.org/TR/REC-html40");
    // One styles element serves all the sheets, so cells on different sheets share ids.
    styles_ = &workbook.AddElement(NameOf(kStyles));
    for (int sheet = 0; sheet < grid_->GetNumberSheets(); ++sheet) {
        XmlObject& worksheet = workbook.AddElement(NameOf(kWorksheet));
        grid_->SetSheetNumber(sheet);
        WriteSheet(worksheet, sheet);
    }
}

void QMCXMLParser::FreeStyles() {
    styleList_.clear();
    styles_ = nullptr;
    grid_->SetSheetNumber(savedSheet_);
    grid_->SetPaintMode(savedPainting_);
}

void QMCXMLParser::WriteSheet(XmlObject& sheet, int number) {
    // A sheet without a label is named by its number counted from 1, so sheet 0 becomes "Sheet 1".
    std::string label = grid_->GetTabLabel(number);
    if (label.empty()) label = "Sheet " + Decimal(number + 1);
    sheet.AddAttribute(NameOf(kName), label);
    if (grid_->GetNumberCols() > 0 && grid_->GetNumberRows() > 0) WriteTable(sheet.AddElement(NameOf(kTable)));
}

void QMCXMLParser::WriteTable(XmlObject& table) {
    table.AddAttribute(NameOf(kColumnCount), Decimal(grid_->GetNumberCols()));
    table.AddAttribute(NameOf(kRowCount), Decimal(grid_->GetNumberRows()));
    WriteColumns(table);
    WriteRows(table);
}

void QMCXMLParser::WriteColumns(XmlObject& table) {
    GridCell defaults;
    grid_->GetGridDefault(defaults);
    int last = -1;
    for (int col = 0; col < grid_->GetNumberCols(); ++col) {
        std::string id;
        // Column styles go only into the markup; for a spreadsheet a column is written just for
        // its width, and the cells carry the styles.
        if (markup_) {
            GridCell cell;
            grid_->GetColDefault(col, cell);
            if (const uint32_t flags = CompareToDefault(defaults, cell)) id = GetStyleId(cell, flags);
        }
        std::string width;
        if (grid_->GetColWidth(col) != grid_->GetDefColWidth()) width = Printf("%.2f", grid_->GetColWidth(col) * 0.75);
        if (id.empty() && width.empty()) continue;
        XmlObject& column = table.AddElement(NameOf(kColumn));
        // An index is written only after a gap. If columns 0 and 3 are written, the second gets
        // index 4, and the reader counts on by itself elsewhere.
        if (col != last + 1) column.AddAttribute(NameOf(kIndex), Decimal(col + 1));
        last = col;
        if (!id.empty()) column.AddAttribute(NameOf(kStyleId), id);
        if (!width.empty()) {
            column.AddAttribute(NameOf(kAutoWidth), "0");
            column.AddAttribute(NameOf(kWidth), width);
        }
    }
}

void QMCXMLParser::WriteRows(XmlObject& table) {
    int last = -1;
    for (int row = 0; row < grid_->GetNumberRows(); ++row) {
        // Null when no cell of the row had to be written. A row with an unusual height then gets
        // an element of its own, and any other is left out.
        XmlObject* element = WriteRowCells(table, row);
        if (grid_->GetRowHeight(row) != grid_->GetDefRowHeight()) {
            if (element == nullptr) element = &table.AddElement(NameOf(kRow));
            element->AddAttribute(NameOf(kAutoHeight), "0");
            element->AddAttribute(NameOf(kHeight), Printf("%.2f", grid_->GetRowHeight(row) * 0.75));
        }
        if (element == nullptr) continue;
        // The index goes to the front because the cells and the height have already been handled,
        // and only now is it certain that the row is written at all.
        if (row != last + 1)
            element->attributes.insert(element->attributes.begin(), {NameOf(kIndex), Decimal(row + 1)});
        last = row;
    }
}

XmlObject* QMCXMLParser::WriteRowCells(XmlObject& table, int row) {
    GridCell defaults;
    grid_->GetGridDefault(defaults);
    XmlObject* rowElement = nullptr;
    int last = -1;
    for (int col = 0; col < grid_->GetNumberCols(); ++col) {
        GridCell cell;
        grid_->GetCell(col, row, cell);
        // A spreadsheet style carries the lines the cell shows, the grid default's included.
        if (!markup_ && !cell.Has(kCellBorder)) cell.SetBorder(grid_->ShownBorder(cell));
        CellRange range;
        const bool joined = grid_->GetJoinRange(col, row, range) == kGridSuccess;
        // Of a joined range only the start cell is written; the cells it covers are implied by the
        // merge counts.
        if (joined && (range.startCol != col || range.startRow != row)) continue;
        std::string id;
        // For a spreadsheet each cell gets a style even without differences, because wrapping, top
        // alignment and lines are kept there. In the markup, no differences means no id.
        if (const uint32_t flags = CompareToDefault(defaults, cell); flags != 0 || !markup_)
            id = GetStyleId(cell, flags);
        // In the markup a cell with no style, text or join is left out, unless the host asks for
        // all cells.
        if (id.empty() && !cell.HasText() && !joined && !(markup_ && writeAllCells_)) continue;
        if (rowElement == nullptr) rowElement = &table.AddElement(NameOf(kRow));
        XmlObject& cellElement = rowElement->AddElement(NameOf(kCell));
        // The columns under a merge count as a gap: after a join of columns 0 to 1 the cell in
        // column 2 gets index 3.
        if (col != last + 1) cellElement.AddAttribute(NameOf(kIndex), Decimal(col + 1));
        last = col;
        // Merge counts leave out the start cell, so a join of columns 0 to 2 is written as 2.
        if (joined && range.endCol > range.startCol)
            cellElement.AddAttribute(NameOf(kMergeAcross), Decimal(range.endCol - range.startCol));
        if (joined && range.endRow > range.startRow)
            cellElement.AddAttribute(NameOf(kMergeDown), Decimal(range.endRow - range.startRow));
        if (!id.empty()) cellElement.AddAttribute(NameOf(kStyleId), id);
        if (cell.HasText()) {
            const std::string data = NameOf(kData);
            // Added raw because the cell's text is already in XML form; escaping it again would
            // damage its tags and references. The type is written as a string whatever the cell
            // holds.
            cellElement.AddRaw("<" + data + " " + NameOf(kType) + "=\"" + NameOf(kString) + "\">" + CellValue(cell) +
                               "</" + data + ">");
        }
    }
    return rowElement;
}

std::string QMCXMLParser::CellValue(const GridCell& cell) const {
    if (!markup_) {
        std::string text = cell.text;
        ConvertForSpreadsheet(text);
        return text;
    }
    return tailoringFilter_ ? DropHiddenOptions(cell.text) : cell.text;
}

// Only attributes the cell sets itself can differ; one it merely inherits raises no flag.
uint32_t QMCXMLParser::CompareToDefault(const GridCell& defaults, const GridCell& cell) const {
    uint32_t flags = 0;
    if (cell.Has(kCellAlignment)) {
        if ((cell.alignment & kAlignHorizontal) != (defaults.alignment & kAlignHorizontal)) flags |= kDiffHorizontal;
        if ((cell.alignment & kAlignVertical) != (defaults.alignment & kAlignVertical)) flags |= kDiffVertical;
    }
    if (cell.Has(kCellFont)) {
        // When the grid default has no font there is nothing to compare with, so all five font
        // parts are written.
        if (!defaults.Has(kCellFont)) {
            flags |= kDiffFace | kDiffSize | kDiffBold | kDiffItalic | kDiffUnderline;
        } else {
            const win::LOGFONTA& a = cell.font;
            const win::LOGFONTA& b = defaults.font;
            if (std::string_view(a.lfFaceName) != std::string_view(b.lfFaceName)) flags |= kDiffFace;
            if (a.lfHeight != b.lfHeight) flags |= kDiffSize;
            if (a.lfWeight != b.lfWeight) flags |= kDiffBold;
            if (a.lfItalic != b.lfItalic) flags |= kDiffItalic;
            if (a.lfUnderline != b.lfUnderline) flags |= kDiffUnderline;
        }
    }
    // Black text on white stands in for defaults that set no colours, so a cell that sets just
    // these needs no colour in its style.
    constexpr win::COLORREF kWindowText = 0x000000;
    constexpr win::COLORREF kWindow = 0xFFFFFF;
    if (cell.Has(kCellTextColour) &&
        cell.textColour != (defaults.Has(kCellTextColour) ? defaults.textColour : kWindowText))
        flags |= kDiffTextColour;
    if (cell.Has(kCellBackColour) && cell.backColour != (defaults.Has(kCellBackColour) ? defaults.backColour : kWindow))
        flags |= kDiffBackColour;
    if (cell.Has(kCellDecimals) && !(defaults.Has(kCellDecimals) && defaults.decimals == cell.decimals))
        flags |= kDiffDecimals;
    return flags;
}

std::string QMCXMLParser::FormatColor(win::COLORREF colour) {
    char hex[16];
    // Six digits after masking off the top byte. The colour 0x0080FF prints as "0080ff" and leaves
    // as "#ff8000", the form ParseColor reads back.
    std::snprintf(hex, sizeof hex, "%06x", static_cast<unsigned>(colour & 0xFFFFFF));
    // The value's bytes are blue, green, red: regrouped as red, green, blue.
    return std::string("#") + std::string(hex + 4, 2) + std::string(hex + 2, 2) + std::string(hex, 2);
}

// Fills in only the parts whose flags are set and leaves the others empty, so the texts together
// form the key by which GetStyleId recognizes a look.
StyleEntry QMCXMLParser::DescribeStyle(const GridCell& cell, uint32_t flags) const {
    StyleEntry e;
    auto& t = e.texts;
    if (flags & kDiffHorizontal)
        t[StyleEntry::kHorizontalWord] = NameOf((cell.alignment & kAlignRight)    ? kRight
                                                : (cell.alignment & kAlignCenter) ? kCenter
                                                                                  : kLeft);
    if (flags & kDiffVertical)
        t[StyleEntry::kVerticalWord] = NameOf((cell.alignment & kAlignTop)       ? kTop
                                              : (cell.alignment & kAlignVCenter) ? kCenter
                                                                                 : kBottom);
    if (cell.Has(kCellFont)) {
        const win::LOGFONTA& f = cell.font;
        if (flags & kDiffFace) {
            t[StyleEntry::kFace] = f.lfFaceName;
            static constexpr std::pair<int, XmlName> kFamilies[] = {
                {0x10, kRoman}, {0x20, kSwiss}, {0x30, kModern}, {0x40, kScript}};
            // The family is in the upper four bits: 0x22 gives 0x20, which is Swiss. A family not
            // in the list leaves the word empty, and AddStyleElement then omits the attribute.
            for (const auto& [family, word] : kFamilies)
                if ((f.lfPitchAndFamily & 0xF0) == family) t[StyleEntry::kFamilyWord] = NameOf(word);
            if (f.lfCharSet > 1) t[StyleEntry::kCharSetText] = Decimal(f.lfCharSet);
        }
        // A font height in pixels is negative in a LOGFONT, hence the sign: -16 gives 12 points,
        // and -13 gives 9.75, written as 10.
        if (flags & kDiffSize) t[StyleEntry::kSizeText] = Printf("%.0f", -(f.lfHeight * 72.0 / kScreenDpi));
        if (flags & kDiffBold) t[StyleEntry::kBoldText] = f.lfWeight > 400 ? "1" : "0";
        if (flags & kDiffItalic) t[StyleEntry::kItalicText] = f.lfItalic ? "1" : "0";
        if (flags & kDiffUnderline) t[StyleEntry::kUnderlineText] = f.lfUnderline ? "1" : "";
    }
    if (flags & kDiffTextColour) t[StyleEntry::kTextColour] = FormatColor(cell.textColour);
    if (flags & kDiffBackColour) t[StyleEntry::kBackColour] = FormatColor(cell.backColour);
    if (flags & kDiffDecimals) {
        const int decimals = cell.decimals;
        // No decimals give "0", two give the word for a fixed format, and three give "0.000".
        // Negative values are caught first, since the string's length must not be negative.
        t[StyleEntry::kNumberFormatText] = decimals <= 0 ? "0"
                                           : decimals == 2
                                               ? NameOf(kFixed)
                                               : "0." + std::string(static_cast<std::size_t>(decimals), '0');
    }
    return e;
}

std::string QMCXMLParser::GetStyleId(const GridCell& cell, uint32_t flags) {
    StyleEntry entry = DescribeStyle(cell, flags);
    // An equal look returns the id it got the first time, so its element is written only once.
    for (const StyleEntry& known : styleList_)
        if (known.SameAs(entry)) return known.id;
    // The first id is "s50". The list only grows during a save and is cleared by FreeStyles, so
    // ids do not repeat within a file.
    entry.id = "s" + Decimal(static_cast<int>(styleList_.size()) + 50);
    AddStyleElement(entry, cell, flags);
    styleList_.push_back(entry);
    return styleList_.back().id;
}

void QMCXMLParser::AddStyleElement(const StyleEntry& entry, const GridCell& cell, uint32_t flags) {
    const auto& t = entry.texts;
    XmlObject& style = styles_->AddElement(NameOf(kStyle));
    style.AddAttribute(NameOf(kStyleIdDef), entry.id);
    // Spreadsheet styles are set to top alignment with wrapping whatever the vertical flag says;
    // the markup below writes only the directions that differ.
    if (!markup_) {
        XmlObject& alignment = style.AddElement(NameOf(kAlignment));
        if (flags & kDiffHorizontal) alignment.AddAttribute(NameOf(kHorizontal), t[StyleEntry::kHorizontalWord]);
        alignment.AddAttribute(NameOf(kVertical), NameOf(kTop));
        alignment.AddAttribute("ss:WrapText", "1");
        if (cell.Has(kCellBorder) && cell.border != 0) {
            XmlObject& borders = style.AddElement(NameOf(kBorders));
            // The weight follows the highest group of line bits: 0x0C gives "1", 0xC0 gives "2"
            // and 0x300 gives "3". The four sides share that weight.
            const char* weight = cell.border >= 256 ? "3" : cell.border < 16 ? "1" : "2";
            for (const char* position : {"Bottom", "Left", "Right", "Top"}) {
                XmlObject& border = borders.AddElement(NameOf(kBorder));
                border.AddAttribute(NameOf(kPosition), position);
                border.AddAttribute(NameOf(kLineStyle), NameOf(kContinuous));
                border.AddAttribute(NameOf(kWeight), weight);
            }
        }
    } else if (flags & (kDiffHorizontal | kDiffVertical)) {
        XmlObject& alignment = style.AddElement(NameOf(kAlignment));
        if (flags & kDiffHorizontal) alignment.AddAttribute(NameOf(kHorizontal), t[StyleEntry::kHorizontalWord]);
        if (flags & kDiffVertical) alignment.AddAttribute(NameOf(kVertical), t[StyleEntry::kVerticalWord]);
    }
    // The text colour belongs here because it is an attribute of the font element, so a cell that
    // differs only in colour still needs one.
    constexpr uint32_t kFontBits = kDiffFace | kDiffSize | kDiffBold | kDiffItalic | kDiffUnderline | kDiffTextColour;
    if (flags & kFontBits) {
        XmlObject& font = style.AddElement(NameOf(kFont));
        if (flags & kDiffFace) {
            font.AddAttribute(NameOf(kFontName), t[StyleEntry::kFace]);
            if (!t[StyleEntry::kFamilyWord].empty()) font.AddAttribute(NameOf(kFamily), t[StyleEntry::kFamilyWord]);
            if (!t[StyleEntry::kCharSetText].empty()) font.AddAttribute(NameOf(kCharSet), t[StyleEntry::kCharSetText]);
        }
        // Pairs each flag with its attribute name and its text; the order of the rows is the order
        // of the attributes in the output.
        static constexpr std::pair<uint32_t, std::pair<XmlName, StyleEntry::Text>> kFontAttributes[] = {
            {kDiffSize, {kSize, StyleEntry::kSizeText}},
            {kDiffBold, {kBold, StyleEntry::kBoldText}},
            {kDiffItalic, {kItalic, StyleEntry::kItalicText}},
            {kDiffUnderline, {kUnderline, StyleEntry::kUnderlineText}},
            {kDiffTextColour, {kColor, StyleEntry::kTextColour}}};
        for (const auto& [bit, slots] : kFontAttributes)
            if (flags & bit) font.AddAttribute(NameOf(slots.first), t[slots.second]);
    }
    if (flags & kDiffBackColour) {
        XmlObject& interior = style.AddElement(NameOf(kInterior));
        interior.AddAttribute(NameOf(kColor), t[StyleEntry::kBackColour]);
        interior.AddAttribute(NameOf(kPattern), NameOf(kSolid));
    }
    if (flags & kDiffDecimals)
        style.AddElement(NameOf(kNumberFormat)).AddAttribute(NameOf(kFormat), t[StyleEntry::kNumberFormatText]);
}

// ---- Tailoring options ---------------------------------------------------------------

std::string QMCXMLParser::DropHiddenOptions(const std::string& source) const {
    // Without a host nobody can say which options are hidden, so the text is returned as it is.
    if (host_ == nullptr) return source;
    constexpr std::string_view kOpen = "<TAI OPT=";
    std::string text = source;
    std::size_t at = 0;
    while ((at = text.find(kOpen, at)) != std::string::npos) {
        // Looks back for the nearest deletion. If it closes after this tag, or not at all, the tag
        // is inside deleted text and is left alone.
        const std::size_t del = text.rfind("<DEL", at);
        const std::size_t delEnd = del == std::string::npos ? std::string::npos : text.find("</DEL>", del);
        if (del != std::string::npos && (delEnd == std::string::npos || delEnd > at)) {
            at += kOpen.size();
            continue;
        }
        // In a tag written as <TAI OPT="A,B"> the opening is 9 characters long, so the quote is at
        // 9 and the list runs from 10 to the closing quote. A list without a closing quote runs to
        // the end of the text, cut at 210 characters.
        std::size_t listStart = at + kOpen.size();
        while (listStart < text.size() && (text[listStart] == ' ' || text[listStart] == '"' || text[listStart] == '\''))
            ++listStart;
        std::size_t listEnd = text.find_first_of("\"'", listStart);
        if (listEnd == std::string::npos) listEnd = text.size();
        listEnd = std::min(listEnd, listStart + 210);
        bool removed = false;
        const std::string kept =
            host_->RemoveHiddenOptions(std::string_view(text).substr(listStart, listEnd - listStart), removed);
        const std::size_t tagEnd = text.find('>', at);
        // A tag from which the host removed nothing stays as written. Moving past its opening is
        // what lets the search go on to the next one.
        if (!removed || tagEnd == std::string::npos) {
            at += kOpen.size();
            continue;
        }
        // With no option left the whole element goes, its content included.
        if (kept.empty()) {
            // The element's matching end tag, counting nested TAI elements.
            std::size_t scan = tagEnd + 1;
            int depth = 1;
            std::size_t close = std::string::npos;
            // A nested element raises the depth from 1 to 2, its end tag brings it back to 1, and
            // the next end tag reaches 0 and is the match. The steps of 4 and 6 are the lengths of
            // the opening searched for and of the end tag.
            while (depth > 0) {
                const std::size_t open = text.find("<TAI", scan);
                const std::size_t end = text.find("</TAI>", scan);
                if (end == std::string::npos) break;
                if (open != std::string::npos && open < end) {
                    ++depth;
                    scan = open + 4;
                } else if (--depth == 0) {
                    close = end;
                } else {
                    scan = end + 6;
                }
            }
            // Without a matching end tag the extent of the element is unknown, so it is kept.
            if (close == std::string::npos) {
                at += kOpen.size();
                continue;
            }
            text.erase(at, close + 6 - at);
            // The position stays where it is, because the text that followed the element has moved
            // up to it and may begin with another tag.
            continue;
        }
        // The tag is rebuilt from the remaining options alone, in double quotes, so anything else
        // it held after the list is dropped.
        const std::string tag = std::string(kOpen) + "\"" + kept + "\">";
        text.replace(at, tagEnd + 1 - at, tag);
        // Continues just after the new tag, so it is not examined again, while elements nested in
        // its content still are.
        at += tag.size();
    }
    return text;
}

}  // namespace tables
