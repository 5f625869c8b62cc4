/*
 * Turns a finished sheet into the bytes of an .xlsx file, a zip package of XML parts. SheetWriter
 * walks the rows and writes the worksheet's markup; for each cell it asks Formats and SharedTexts
 * for a number, and both remember what they handed out. The styles and shared strings parts are
 * made from that memory, so they must come after the worksheet. XlsxFileBytes keeps this order,
 * adds the parts that are alike for every workbook and packs them all. Part names, relationship
 * ids and numbers must agree between the parts.
 */
#include "platform/workbook_xlsx.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "platform/text.h"
#include "platform/zip.h"

namespace win {

namespace {

constexpr std::string_view kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPackageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
// A prefix, hence the slash at its end: FixedParts appends the kind of the target, such as
// "worksheet".
constexpr std::string_view kDocumentTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// A prefix as well, completed in ContentTypes with endings such as "styles+xml".
constexpr std::string_view kContentTypes = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
// The spreadsheet program's own default font, that of every cell without a format, whose
// digits are 7 pixels wide; a column is 5 pixels wider than its characters.
constexpr std::string_view kDefaultFont = "Calibri";
constexpr double kDefaultFontSize = 11;
constexpr double kDefaultRowHeight = 15;
constexpr double kDefaultColumnWidth = 8.43;
constexpr double kDigitPixels = 7;
constexpr double kColumnPadding = 5;
// Lower numbers belong to the format's built-in number formats. The sheet's first own format is
// 164, its second 165, in both the list of formats and the cells that use them.
constexpr int kFirstCustomNumberFormat = 164;
constexpr std::size_t kMaxSheetName = 31;
// The worksheet's markup repeats itself cell after cell: a fast level packs it nearly as
// small as the default one, in a fraction of the time.
constexpr int kCompression = 1;

// ---- Markup output.

void PutInt(std::string& out, long long value) {
    // 24 characters hold the longest long long, 19 digits and a sign.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// The shortest decimal text that reads back as the same number.
void PutNumber(std::string& out, double value) {
    char text[32];
    // std::to_chars ignores the locale, so the decimal sign is a point as XML numbers need. The
    // shortest form of a double takes at most 24 characters.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// The column's letters (A to XFD) written at `to`; the end of them.
char* PutColumnLetters(char* to, int col) {
    // Matches the limit of the loop, so `to` needs room for four letters at most.
    char letters[4];
    int count = 0;
    // Letters come out last first, in a base of 26 without a zero, hence the col - 1. For 28, 27 %
    // 26 gives B and 27 / 26 leaves 1, which gives A: "AB". For 26, 25 gives Z and nothing is
    // left.
    for (; col > 0 && count < 4; col = (col - 1) / 26) letters[count++] = static_cast<char>('A' + (col - 1) % 26);
    while (count > 0) *to++ = letters[--count];
    return to;
}

void PutColumnName(std::string& out, int col) {
    char letters[4];
    out.append(letters, static_cast<std::size_t>(PutColumnLetters(letters, col) - letters));
}

void PutCellName(std::string& out, int row, int col) {
    PutColumnName(out, col);
    PutInt(out, row);
}

constexpr bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// "_x" + four hex digits + "_" is how the format writes a character that markup cannot hold.
bool ReadsAsEscape(std::string_view text) {
    // The caller has already seen the underscore at place 0. In "_x0041_" the x is at 1, the
    // digits at 2 to 5 and the closing underscore at 6.
    return text.size() >= 7 && text[1] == 'x' && text[6] == '_' &&
           std::all_of(text.begin() + 2, text.begin() + 6, IsHexDigit);
}

// The bytes the markup needs to write otherwise: the markup characters, the quotation mark
// (for attribute values), the underscore that may begin an escape, and the control
// characters but tab and line feed.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    // Carriage return is among the marked ones: an XML reader turns a bare one into a line feed,
    // so it has to be written as an escape to survive.
    for (int c = 0; c < 0x20; ++c) special[static_cast<std::size_t>(c)] = c != '\t' && c != '\n';
    // Bytes from 0x80 up stay unmarked, so the sequences of UTF-8 pass through whole.
    for (unsigned char c : {'&', '<', '>', '"', '_'}) special[c] = true;
    return special;
}();

// UTF-8 text as character data or an attribute value.
void PutEscaped(std::string& out, std::string_view utf8) {
    // The start of the run of ordinary bytes not yet written. Runs are appended in one go, so text
    // with nothing to escape costs a single append after the loop.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (!kSpecial[static_cast<unsigned char>(c)]) continue;
        out.append(utf8.substr(plain, i - plain));
        plain = i + 1;
        if (const std::string_view entity = XmlEntity(c); !entity.empty()) {
            out += entity;
        } else if (c == '_') {
            // A text that happens to look like an escape has its underscore escaped: "_x0041_" is
            // written "_x005F_x0041_" and reads back as typed instead of as "A". Other underscores
            // stay.
            out += ReadsAsEscape(utf8.substr(i)) ? "_x005F_" : "_";
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // The remaining marked bytes are below 0x20, so the first two hex digits are 00:
            // carriage return becomes "_x000D_".
            out += "_x00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
            out += '_';
        }
    }
    out.append(utf8.substr(plain));
}

// A Windows-1252 text, escaped, in UTF-8.
void PutText(std::string& out, std::string_view text) {
    // ASCII is the same in Windows-1252 and UTF-8, so such texts skip the conversion and its copy.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        PutEscaped(out, text);
    else PutEscaped(out, Cp1252ToUtf8(text));
}

// An attribute: blank, name, "=", the quoted value.
void PutAttribute(std::string& out, std::string_view name, std::string_view value) {
    // The value goes in unescaped. Callers pass fixed words, part names and cell names; text from
    // the sheet has to go through PutText instead.
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

void PutAttribute(std::string& out, std::string_view name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    PutNumber(out, value);
    out += '"';
}

// ---- Cell formats.

// What a cell's format holds, resolved from its style and what was set on the cell.
struct Edges {
    BorderWeight left = BorderWeight::None, right = BorderWeight::None;
    BorderWeight top = BorderWeight::None, bottom = BorderWeight::None;
    // The order has no meaning of its own: Numbering keeps its values in a std::map, which needs
    // one.
    auto operator<=>(const Edges&) const = default;
};

// The alignments the file names: bottom is where a text sits without one.
enum class Horizontal : std::uint8_t { None, Center, Left, Right };
// Bottom has no entry of its own and becomes None, so a cell aligned to the bottom shares the
// format of one without a vertical alignment.
enum class Vertical : std::uint8_t { None, Center };

// One entry of cellXfs. The font, fill and border are places in the lists StylesPart writes, and
// the defaults describe the format numbered 0.
struct Xf {
    int numberFormat = 0;
    int font = 0;
    int fill = 0;
    int border = 0;
    Horizontal horizontal = Horizontal::None;
    Vertical vertical = Vertical::None;
    bool wrap = false;
    auto operator<=>(const Xf&) const = default;
};

Horizontal HorizontalOf(Align align) {
    switch (align) {
        case Align::Center:
            return Horizontal::Center;
        case Align::Left:
            return Horizontal::Left;
        case Align::Right:
            return Horizontal::Right;
        default:
            // General, Unset and Bottom all end here, and the file then names no horizontal
            // alignment.
            return Horizontal::None;
    }
}

Vertical VerticalOf(Align align) { return align == Align::Center ? Vertical::Center : Vertical::None; }

// A colour number (R + 256 G + 65536 B) as the file's ARGB value, opaque.
std::uint32_t ArgbOf(std::uint32_t color) {
    // Red and blue change places: red is the low byte of the colour number but the third byte of
    // ARGB. 255, pure red, becomes FFFF0000.
    return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Numbers values in the order they are first asked for.
template <class T>
class Numbering {
public:
    int Of(const T& value) {
        // The number offered is used only when the value is new. It is the place push_back fills
        // next, so a value's number is also its place in Values().
        const auto [it, added] = numbers_.emplace(value, static_cast<int>(values_.size()));
        if (added) values_.push_back(value);
        return it->second;
    }
    const std::vector<T>& Values() const { return values_; }

private:
    std::map<T, int> numbers_;
    std::vector<T> values_;
};

// The cell formats the worksheet uses, numbered as the cells name them; the first of each
// kind is the program's default.
class Formats {
public:
    // The order of these calls fixes the numbers that the file format reserves or that other code
    // relies on, so they must come before any cell is numbered. PutCell leaves out format 0, and
    // Fills writes the first two fills by hand.
    explicit Formats(const Workbook::Sheet& sheet) : sheet_(sheet) {
        fonts_.Of({std::string(kDefaultFont), kDefaultFontSize, false});
        // 0 and 1 cannot be mistaken for colours, since ArgbOf sets the top byte of each one.
        fills_.Of(0);  // none
        fills_.Of(1);  // the 12.5% grey the format keeps second
        borders_.Of({});
        xfs_.Of({});
    }

    // The number of the cell's format.
    int Of(const Cell& cell) {
        // The key covers style, number format, alignments and edges but not the content, so cells
        // that look alike are resolved once.
        const std::uint64_t key = cell.LookKey();
        const auto found = byKey_.find(key);
        if (found != byKey_.end()) return found->second;
        // Two keys may still end in one format, as when a cell is given the alignment its style
        // already has; xfs_ then returns the same number for both.
        return byKey_.emplace(key, xfs_.Of(Resolve(cell))).first->second;
    }

    // Describes just the formats asked for so far, so call it once the worksheet is written. The
    // order of the sections is that of the format's schema.
    std::string StylesPart() const {
        std::string out(kXmlHead);
        out += "<styleSheet xmlns=\"";
        out += kMain;
        out += "\">";
        NumberFormats(out);
        Fonts(out);
        Fills(out);
        Borders(out);
        out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
        CellXfs(out);
        out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
        out += "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
        return out;
    }

private:
    // Adds the font, fill and border to their lists as it goes, which is why it is not const.
    Xf Resolve(const Cell& cell) {
        Xf xf;
        // A cell without a style takes the sheet's font, not the file's default. With a base font
        // of Arial 10, even a plain cell needs a font entry and a format other than 0.
        CellFont font{sheet_.baseFont, sheet_.baseSize, false};
        Align horizontal = Align::General, vertical = Align::Bottom;
        if (cell.style >= 0) {
            const CellStyle& s = sheet_.styles[static_cast<std::size_t>(cell.style)];
            font = {s.fontName, s.fontSize, s.bold};
            horizontal = AlignOf(s.horizontal);
            vertical = AlignOf(s.vertical);
            xf.wrap = s.wrap;
            // A style brings a solid fill even when it is white: 16777215 becomes FFFFFFFF. Cells
            // without a style keep fill 0, none at all.
            xf.fill = fills_.Of(ArgbOf(s.color));
        }
        // What was set on the cell wins over the style. Only Unset lets the style through; a
        // General set on the cell overrides it.
        if (cell.horizontal != Align::Unset) horizontal = cell.horizontal;
        if (cell.vertical != Align::Unset) vertical = cell.vertical;
        xf.horizontal = HorizontalOf(horizontal);
        xf.vertical = VerticalOf(vertical);
        xf.font = fonts_.Of(font);
        xf.border = borders_.Of({cell.left, cell.right, cell.top, cell.bottom});
        // -1 means no format was set and leaves 0, the general one. The sum must match the ids
        // given out in NumberFormats.
        if (cell.numberFormat >= 0) xf.numberFormat = kFirstCustomNumberFormat + cell.numberFormat;
        return xf;
    }

    void NumberFormats(std::string& out) const {
        const std::vector<std::string>& formats = sheet_.numberFormats;
        // The element is left out altogether when there is nothing to list.
        if (formats.empty()) return;
        out += "<numFmts count=\"";
        PutInt(out, static_cast<long long>(formats.size()));
        out += "\">";
        for (std::size_t i = 0; i < formats.size(); ++i) {
            out += "<numFmt numFmtId=\"";
            // The same sum as in Resolve, so a cell whose numberFormat is 2 finds its code under
            // 166.
            PutInt(out, kFirstCustomNumberFormat + static_cast<long long>(i));
            out += "\" formatCode=\"";
            PutText(out, formats[i]);
            out += "\"/>";
        }
        out += "</numFmts>";
    }

    void Fonts(std::string& out) const {
        Open(out, "fonts", fonts_.Values().size());
        for (const CellFont& font : fonts_.Values()) {
            out += font.bold ? "<font><b/><sz val=\"" : "<font><sz val=\"";
            PutNumber(out, font.size);
            out += "\"/><name val=\"";
            PutText(out, font.name);
            out += "\"/><family val=\"2\"/></font>";
        }
        out += "</fonts>";
    }

    void Fills(std::string& out) const {
        Open(out, "fills", fills_.Values().size());
        out += "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
        // The two fills above are numbers 0 and 1 from the constructor, so colours start at 2.
        for (std::size_t i = 2; i < fills_.Values().size(); ++i) {
            char argb[9];
            const std::uint32_t value = fills_.Values()[i];
            // Highest four bits first: digit 7 goes to place 0 and digit 0 to place 7, giving
            // eight digits with leading zeros kept.
            for (int digit = 7; digit >= 0; --digit) argb[7 - digit] = "0123456789ABCDEF"[(value >> (4 * digit)) & 0xF];
            argb[8] = '\0';
            out += "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"";
            out += argb;
            out += "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
        }
        out += "</fills>";
    }

    static void Edge(std::string& out, std::string_view name, BorderWeight weight) {
        out += '<';
        out += name;
        // An edge without a line is still written, as an empty element.
        if (weight == BorderWeight::None) {
            out += "/>";
            return;
        }
        out += weight == BorderWeight::Thin ? " style=\"thin\"" : " style=\"medium\"";
        out += "><color auto=\"1\"/></";
        out += name;
        out += '>';
    }

    void Borders(std::string& out) const {
        Open(out, "borders", borders_.Values().size());
        for (const Edges& e : borders_.Values()) {
            out += "<border>";
            // Left, right, top, bottom, diagonal is the order the schema asks for, not the order
            // in which Cell holds them.
            Edge(out, "left", e.left);
            Edge(out, "right", e.right);
            Edge(out, "top", e.top);
            Edge(out, "bottom", e.bottom);
            out += "<diagonal/></border>";
        }
        out += "</borders>";
    }

    void CellXfs(std::string& out) const {
        Open(out, "cellXfs", xfs_.Values().size());
        for (const Xf& xf : xfs_.Values()) {
            out += "<xf";
            PutAttribute(out, "numFmtId", xf.numberFormat);
            PutAttribute(out, "fontId", xf.font);
            PutAttribute(out, "fillId", xf.fill);
            PutAttribute(out, "borderId", xf.border);
            out += " xfId=\"0\"";
            // The flags tell the reader that the entry departs from the base style for that part.
            // Number 0 is the base style's own, so it needs none.
            if (xf.numberFormat != 0) out += " applyNumberFormat=\"1\"";
            if (xf.font != 0) out += " applyFont=\"1\"";
            if (xf.fill != 0) out += " applyFill=\"1\"";
            if (xf.border != 0) out += " applyBorder=\"1\"";
            // Without any alignment or wrapping the entry is closed at once, and the flag and the
            // child element are both left out.
            const bool aligned = xf.horizontal != Horizontal::None || xf.vertical != Vertical::None || xf.wrap;
            if (!aligned) {
                out += "/>";
                continue;
            }
            out += " applyAlignment=\"1\"><alignment";
            // Indexed by the value of Horizontal, so the words must stay in the order of that
            // enum.
            static constexpr std::string_view kHorizontal[] = {"", "center", "left", "right"};
            if (xf.horizontal != Horizontal::None)
                PutAttribute(out, "horizontal", kHorizontal[static_cast<std::size_t>(xf.horizontal)]);
            if (xf.vertical == Vertical::Center) out += " vertical=\"center\"";
            if (xf.wrap) out += " wrapText=\"1\"";
            out += "/></xf>";
        }
        out += "</cellXfs>";
    }

    static void Open(std::string& out, std::string_view element, std::size_t count) {
        out += '<';
        out += element;
        out += " count=\"";
        PutInt(out, static_cast<long long>(count));
        out += "\">";
    }

    // Held by reference: the sheet must outlive this object and keep its styles and number formats
    // unchanged meanwhile.
    const Workbook::Sheet& sheet_;
    Numbering<CellFont> fonts_;
    Numbering<std::uint32_t> fills_;  // 0 none, 1 grey, else an ARGB colour
    Numbering<Edges> borders_;
    Numbering<Xf> xfs_;
    // Format numbers by LookKey, a shortcut past Resolve for the many cells that look the same.
    std::unordered_map<std::uint64_t, int> byKey_;
};

// ---- The worksheet.

// The texts of the cells, each kept once in the workbook's table and named by its number:
// the sheet's texts numbered in the order the cells use them.
class SharedTexts {
public:
    // One slot for each text of the sheet, all unused at first. The texts are held by reference
    // and must not change until Part is done.
    explicit SharedTexts(const std::vector<std::string>& texts) : texts_(texts), numbers_(texts.size(), -1) {}

    // Texts no written cell uses any more are left out. If the sheet holds A, B and C and the
    // cells use C and then A, C becomes 0, A becomes 1 and B is not in the file.
    int Of(std::uint32_t text) {
        int& number = numbers_[text];
        if (number < 0) {
            number = static_cast<int>(used_.size());
            used_.push_back(text);
        }
        // Counts each cell that names a text, repeats included, so call Of once per cell written.
        // The sheet's first walk, in Dimension, does not come here.
        ++uses_;
        return number;
    }

    // Lists what Of has numbered, so it must follow the writing of the cells.
    std::string Part() const {
        std::string out(kXmlHead);
        out += "<sst xmlns=\"";
        out += kMain;
        out += "\"";
        PutAttribute(out, "count", static_cast<double>(uses_));
        PutAttribute(out, "uniqueCount", static_cast<double>(used_.size()));
        out += '>';
        for (const std::uint32_t text : used_) {
            const std::string& t = texts_[text];
            out += KeepsBlanks(t) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            PutText(out, t);
            out += "</t></si>";
        }
        return out + "</sst>";
    }

    // A text beginning or ending with white space keeps it only when marked so.
    static bool KeepsBlanks(const std::string& text) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        return !text.empty() && (blank(text.front()) || blank(text.back()));
    }

private:
    const std::vector<std::string>& texts_;
    std::vector<int> numbers_;         // by the sheet's number, -1 until used
    std::vector<std::uint32_t> used_;  // the sheet's numbers in the table's order
    long long uses_ = 0;
};

// The rows and columns the written cells and rows reach.
struct Extent {
    // 0 means nothing reached yet, which works because rows and columns count from 1.
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    void AddRow(int row) {
        firstRow = firstRow == 0 ? row : std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
    }
    void AddCell(int row, int col) {
        AddRow(row);
        firstCol = firstCol == 0 ? col : std::min(firstCol, col);
        lastCol = std::max(lastCol, col);
    }
};

// A merged range of a single cell is no merge to the file, so each place that looks at merges
// leaves such ranges out.
bool Merged(const CellRange& m) { return m.firstRow != m.lastRow || m.firstCol != m.lastCol; }

// A column width in characters as the file stores it: the width in whole pixels as the
// program draws it, over the digit width, in 1/256 of a character.
double StoredWidth(double width) {
    // 8.43 gives floor(59.51) + 5 = 64 pixels, and 64 / 7 cut down to 1/256 is 9.140625. Below one
    // character the padding shrinks along: 0.5 gives 6 pixels. WrapWidthPoints uses the same rule,
    // so fitted heights match the drawn columns.
    const double pixels = width < 1 ? std::floor(width * (kDigitPixels + kColumnPadding) + 0.5)
                                    : std::floor(width * kDigitPixels + 0.5) + kColumnPadding;
    return std::floor(pixels / kDigitPixels * 256.0) / 256.0;
}

// The worksheet's markup, held whole for the member to deflate in one pass, or written to
// it in pieces once it outgrows what the member deflates whole.
class SheetWriter {
public:
    // Everything but the height is held by reference and must outlive the writer. Formats and
    // texts are filled while it writes and are read by the caller afterwards.
    SheetWriter(const Workbook::Sheet& sheet, Formats& formats, SharedTexts& texts, double baseRowHeight,
                zip::DeflatedMember& member)
        : sheet_(sheet), formats_(formats), texts_(texts), baseRowHeight_(baseRowHeight), member_(member) {}

    // Writes the elements in the order the schema requires, which is why the extent is worked out
    // before any cell is written. The result is that of the member's Finish.
    bool Write() {
        // Reserved up front so that the text seldom has to move while it grows, yet no more than
        // the member takes whole, since Row hands larger sheets over in pieces.
        out_.reserve(std::min(zip::DeflatedMember::kWhole, EstimatedSize()));
        out_ = kXmlHead;
        out_ += "<worksheet xmlns=\"";
        out_ += kMain;
        out_ += "\" xmlns:r=\"";
        out_ += kRelationships;
        out_ += "\">";
        // Makes the fitting to pages that Page writes take effect; without it a reader scales by
        // percentage.
        if (sheet_.pageSet) out_ += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
        Dimension();
        Views();
        out_ += "<sheetFormatPr";
        PutAttribute(out_, "defaultRowHeight", baseRowHeight_);
        if (baseRowHeight_ != kDefaultRowHeight) out_ += " customHeight=\"1\"";
        out_ += "/>";
        Columns();
        out_ += "<sheetData>";
        for (int row = 1; row <= LastRow(); ++row) Row(row);
        out_ += "</sheetData>";
        MergedCells();
        Page();
        out_ += "</worksheet>";
        // Hands over what has not been written yet: the whole markup for a small sheet, the last
        // piece for a large one.
        return member_.Finish(out_);
    }

private:
    // Distance from kWhole at which Row hands the text over, so a row of up to 64 KiB of markup
    // still fits below that limit.
    static constexpr std::size_t kPiece = 1 << 16;
    static constexpr std::size_t kHeadRoom = 4096;

    // Room enough for the markup as a rule: the head, then each cell, row and merged range.
    // A small sheet takes a small block, which the allocator serves from its pools.
    std::size_t EstimatedSize() const {
        std::size_t cells = 0;
        for (const std::vector<Cell>& row : sheet_.rows) cells += row.size();
        return kHeadRoom + 40 * cells + 64 * static_cast<std::size_t>(LastRow()) + 64 * sheet_.merges.size();
    }

    int LastRow() const {
        int lastRow = static_cast<int>(sheet_.rows.size());
        // rowHeights is ordered by row, so its last entry is the highest one. A row may have a
        // height or lie in a merged range without holding a cell.
        if (!sheet_.rowHeights.empty()) lastRow = std::max(lastRow, sheet_.rowHeights.rbegin()->first);
        return std::max(lastRow, sheet_.lastMergedRow);
    }

    // Calls f(col, cell) for each cell the row writes: the touched ones as they are, unless
    // empty and plain outside a merged range, and the others inside a merged range as blanks
    // in the look of the range's first cell.
    template <class F>
    void EachWritten(int row, F&& f) {
        const std::vector<Cell>* cells = static_cast<std::size_t>(row) <= sheet_.rows.size()
                                             ? &sheet_.rows[static_cast<std::size_t>(row) - 1]
                                             : nullptr;
        int last = cells != nullptr ? static_cast<int>(cells->size()) : 0;
        // Rebuilt for each row: MergeAt answers for the row last prepared here and for no other.
        merges_.clear();
        if (row <= sheet_.lastMergedRow)
            for (const CellRange& m : sheet_.merges)
                if (Merged(m) && row >= m.firstRow && row <= m.lastRow) {
                    merges_.push_back(&m);
                    // The range may reach beyond the row's own cells, and its blanks must be
                    // written too.
                    last = std::max(last, m.lastCol);
                }
        for (int col = 1; col <= last; ++col) {
            const Cell* cell = cells != nullptr && static_cast<std::size_t>(col) <= cells->size()
                                   ? &(*cells)[static_cast<std::size_t>(col) - 1]
                                   : nullptr;
            const CellRange* merge = MergeAt(col);
            if (cell != nullptr && cell->present) {
                // A cell that was emptied and has no look of its own says nothing to a reader.
                // Inside a merged range it is written as it is.
                if (cell->kind != Cell::Kind::Empty || !cell->Plain() || merge != nullptr) f(col, *cell);
            } else if (merge != nullptr) {
                // With B2:D2 merged and only B2 touched, C2 and D2 are written as blanks in the
                // look of B2, so fill and borders cover the whole range. If the first cell is not
                // there either, the blank is a plain one.
                const Cell* first = sheet_.Find(merge->firstRow, merge->firstCol);
                Cell blank = first != nullptr ? *first : Cell{};
                blank.kind = Cell::Kind::Empty;
                f(col, blank);
            }
        }
    }

    const CellRange* MergeAt(int col) const {
        for (const CellRange* m : merges_)
            if (col >= m->firstCol && col <= m->lastCol) return m;
        return nullptr;
    }

    void Row(int row) {
        const auto height = sheet_.rowHeights.find(row);
        const bool hasHeight = height != sheet_.rowHeights.end();
        char number[16];
        // The row's number is turned into text once and shared by all its cells' names.
        const std::string_view rowNumber(
            number, static_cast<std::size_t>(std::to_chars(number, number + sizeof number, row).ptr - number));
        bool started = false;
        // The opening waits until the first cell turns up, as only EachWritten knows whether the
        // row has any. The tag is left open so that it can end in ">" or "/>".
        const auto start = [&] {
            out_ += "<row r=\"";
            out_ += rowNumber;
            out_ += '"';
            if (hasHeight) {
                PutAttribute(out_, "ht", height->second);
                out_ += " customHeight=\"1\"";
            }
        };
        EachWritten(row, [&](int col, const Cell& cell) {
            if (!started) {
                start();
                out_ += '>';
                started = true;
            }
            PutCell(rowNumber, col, cell);
        });
        if (started) {
            out_ += "</row>";
        } else if (hasHeight) {
            start();
            out_ += "/>";
        }
        // Checked between rows, so a piece ends at a whole row. Small sheets do not reach the
        // limit and are deflated in one pass by Finish.
        if (out_.size() >= zip::DeflatedMember::kWhole - kPiece) {
            member_.Write(out_);
            out_.clear();
        }
    }

    template <std::size_t N>
    static char* Copy(char* to, const char (&text)[N]) {
        // N counts the literal's closing zero, which must not get into the markup.
        return std::copy_n(text, N - 1, to);
    }

    // A cell's element, made in one piece: the most of the worksheet is cells.
    void PutCell(std::string_view rowNumber, int col, const Cell& cell) {
        // Four letters, a row number, a format number, a double of at most 24 characters and the
        // fixed markup stay below 80 characters, so the copies need no checks. Keep that in mind
        // when adding an attribute.
        char text[128];
        char* const end = text + sizeof text;
        char* at = Copy(text, "<c r=\"");
        at = PutColumnLetters(at, col);
        at = std::copy(rowNumber.begin(), rowNumber.end(), at);
        *at++ = '"';
        // Format 0 is what a cell without the attribute has, so it is left out.
        if (const int xf = formats_.Of(cell)) {
            at = Copy(at, " s=\"");
            at = std::to_chars(at, end, xf).ptr;
            *at++ = '"';
        }
        // A NaN or an infinity has no form in the file; such a cell fails this test and the next
        // and is written as a blank with its look.
        if (cell.kind == Cell::Kind::Number && std::isfinite(sheet_.NumberOf(cell))) {
            at = Copy(at, "><v>");
            at = std::to_chars(at, end, sheet_.NumberOf(cell)).ptr;
            at = Copy(at, "</v></c>");
        } else if (cell.kind == Cell::Kind::Text) {
            // t="s" says that the value is a place in the shared strings part, not the text
            // itself. Asking for it here is what puts the text into that part.
            at = Copy(at, " t=\"s\"><v>");
            at = std::to_chars(at, end, texts_.Of(cell.value)).ptr;
            at = Copy(at, "</v></c>");
        } else {
            at = Copy(at, "/>");
        }
        out_.append(text, static_cast<std::size_t>(at - text));
    }

    void Dimension() {
        // A full walk over the sheet before the real one, because the extent stands ahead of the
        // cells in the file.
        Extent extent;
        for (int row = 1; row <= LastRow(); ++row) {
            // A row that has just a height counts as well. If row 5 has the only height and no
            // cell exists, the result is A5; an empty sheet gives A1.
            if (sheet_.rowHeights.count(row) != 0) extent.AddRow(row);
            EachWritten(row, [&](int col, const Cell&) { extent.AddCell(row, col); });
        }
        const int firstCol = std::max(1, extent.firstCol), lastCol = std::max(1, extent.lastCol);
        const int firstRow = std::max(1, extent.firstRow), lastRow = std::max(1, extent.lastRow);
        out_ += "<dimension ref=\"";
        PutCellName(out_, firstRow, firstCol);
        if (firstRow != lastRow || firstCol != lastCol) {
            out_ += ':';
            PutCellName(out_, lastRow, lastCol);
        }
        out_ += "\"/>";
    }

    void Selection(std::string_view pane, int row, int col) {
        out_ += "<selection";
        if (!pane.empty()) PutAttribute(out_, "pane", pane);
        // Row 0 means that no cell is named, which Views uses when the selection is left at A1.
        if (row > 0) {
            std::string cell;
            PutCellName(cell, row, col);
            PutAttribute(out_, "activeCell", cell);
            PutAttribute(out_, "sqref", cell);
        }
        out_ += "/>";
    }

    // The window: frozen panes above and left of the freezing cell, and the selected cell
    // (in the pane below and right of them); cell A1 selected needs no selection.
    void Views() {
        out_ += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">";
        const bool selected = sheet_.selectRow != 1 || sheet_.selectCol != 1;
        const int row = selected ? sheet_.selectRow : 0, col = sheet_.selectCol;
        // The freezing cell is the first one that scrolls, so one less is the number of frozen
        // rows or columns. For row 3 and column 2, two rows and one column stay, and the scrolling
        // pane starts at B3.
        const int above = sheet_.freezeRow - 1, left = sheet_.freezeCol - 1;
        if (sheet_.freezeRow > 1 || sheet_.freezeCol > 1) {
            // The pane that scrolls both ways the split allows: below and right of both splits,
            // right of frozen columns alone, or below frozen rows alone.
            const std::string_view pane = above > 0 && left > 0 ? "bottomRight" : left > 0 ? "topRight" : "bottomLeft";
            out_ += "<pane";
            if (left > 0) PutAttribute(out_, "xSplit", left);
            if (above > 0) PutAttribute(out_, "ySplit", above);
            std::string topLeft;
            PutCellName(topLeft, sheet_.freezeRow, sheet_.freezeCol);
            PutAttribute(out_, "topLeftCell", topLeft);
            PutAttribute(out_, "activePane", pane);
            out_ += " state=\"frozen\"/>";
            // A split both ways makes four panes, so the two that scroll one way get selections of
            // their own, at the frozen edge.
            if (above > 0 && left > 0) {
                Selection("topRight", 1, sheet_.freezeCol);
                Selection("bottomLeft", sheet_.freezeRow, 1);
            }
            Selection(pane, row, col);
        } else if (selected) {
            Selection("", row, col);
        }
        out_ += "</sheetView></sheetViews>";
    }

    void Columns() {
        int last = sheet_.LastColumn();
        if (!sheet_.columns.empty()) last = std::max(last, sheet_.columns.rbegin()->first);
        // No cells and no column settings: the element is left out, as it may not stand empty.
        if (last == 0) return;
        // The look of a cell nobody touched. Given to every column below, it makes cells typed in
        // later take the sheet's base font, not the file's default. This runs ahead of the cells,
        // so the format gets its number first.
        const int base = formats_.Of(Cell{});
        out_ += "<cols>";
        for (int col = 1; col <= last; ++col) {
            const auto it = sheet_.columns.find(col);
            const Column column = it == sheet_.columns.end() ? Column{} : it->second;
            // A hidden column of the default width has none.
            const bool custom = column.width != kDefaultColumnWidth || column.hidden;
            // A hidden column with a width of its own keeps it, so it comes back at that size when
            // shown.
            const double width = column.width == kDefaultColumnWidth && column.hidden ? 0 : column.width;
            out_ += "<col";
            PutAttribute(out_, "min", col);
            PutAttribute(out_, "max", col);
            PutAttribute(out_, "width", width > 0 ? StoredWidth(width) : 0.0);
            if (base != 0) PutAttribute(out_, "style", base);
            if (column.hidden) out_ += " hidden=\"1\"";
            if (custom) out_ += " customWidth=\"1\"";
            out_ += "/>";
        }
        out_ += "</cols>";
    }

    void MergedCells() {
        // The count has to match the elements below, so both leave out ranges of one cell.
        const auto count = std::count_if(sheet_.merges.begin(), sheet_.merges.end(), Merged);
        if (count == 0) return;
        out_ += "<mergeCells count=\"";
        PutInt(out_, count);
        out_ += "\">";
        for (const CellRange& m : sheet_.merges) {
            if (!Merged(m)) continue;
            out_ += "<mergeCell ref=\"";
            PutCellName(out_, m.firstRow, m.firstCol);
            out_ += ':';
            PutCellName(out_, m.lastRow, m.lastCol);
            out_ += "\"/>";
        }
        out_ += "</mergeCells>";
    }

    void Page() {
        // Margins for a sheet whose page was not set up. They differ from the defaults in
        // PageSetup for the four sides; header and footer keep 0.3.
        const PageSetup defaults{.left = 0.7, .right = 0.7, .top = 0.75, .bottom = 0.75};
        const PageSetup& p = sheet_.pageSet ? sheet_.page : defaults;
        out_ += "<pageMargins";
        PutAttribute(out_, "left", p.left);
        PutAttribute(out_, "right", p.right);
        PutAttribute(out_, "top", p.top);
        PutAttribute(out_, "bottom", p.bottom);
        PutAttribute(out_, "header", p.header);
        PutAttribute(out_, "footer", p.footer);
        out_ += "/>";
        if (!sheet_.pageSet) return;
        out_ += "<pageSetup";
        if (p.paper != 0) PutAttribute(out_, "paperSize", p.paper);
        // The format takes a missing value as 1 page, so 1 is left out. 0 pages tall, as many as
        // needed, does get written.
        if (p.fitPagesWide != 1) PutAttribute(out_, "fitToWidth", p.fitPagesWide);
        if (p.fitPagesTall != 1) PutAttribute(out_, "fitToHeight", p.fitPagesTall);
        PutAttribute(out_, "orientation", p.landscape ? "landscape" : "portrait");
        out_ += "/>";
        if (p.rightFooter.empty()) return;
        out_ += "<headerFooter><oddFooter>";
        // "&R" puts what follows into the right part of the footer. PutText escapes the ampersands
        // for the markup, and the reader gets the codes back.
        PutText(out_, "&R" + p.rightFooter);
        out_ += "</oddFooter></headerFooter>";
    }

    const Workbook::Sheet& sheet_;
    Formats& formats_;
    SharedTexts& texts_;
    double baseRowHeight_;
    zip::DeflatedMember& member_;
    std::string out_;                       // the markup not yet deflated
    // Pointers into the sheet's merges, good as long as that list does not change.
    std::vector<const CellRange*> merges_;  // those of the row being looked at
};

// ---- The workbook around the worksheet.

// The sheet's name as a reference in a formula: quoted, its quotation marks doubled.
std::string QuotedSheetName(const std::string& name) {
    // The name is quoted whether it needs it or not: O'Neil becomes 'O''Neil'.
    std::string quoted = "'";
    for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

std::string ColumnName(int col) {
    std::string name;
    PutColumnName(name, col);
    return name;
}

void DefinedName(std::string& out, std::string_view name, const std::string& reference) {
    out += "<definedName";
    PutAttribute(out, "name", name);
    // Ties the name to the workbook's first and only sheet, as print areas and titles belong to a
    // sheet.
    out += " localSheetId=\"0\">";
    PutText(out, reference);
    out += "</definedName>";
}

std::string WorkbookPart(const Workbook::Sheet& sheet, const std::string& name) {
    std::string out(kXmlHead);
    out += "<workbook xmlns=\"";
    out += kMain;
    out += "\" xmlns:r=\"";
    out += kRelationships;
    out += "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"";
    PutText(out, name);
    // rId1 is the id FixedParts gives the worksheet in the workbook's relationships; the two must
    // stay the same.
    out += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets>";
    const PageSetup& p = sheet.page;
    if (sheet.pageSet) {
        const std::string sheetName = QuotedSheetName(name);
        out += "<definedNames>";
        // Whole columns, without rows: columns 1 to 5 of a sheet named Report give 'Report'!$A:$E.
        // Title rows 1 to 2 give 'Report'!$1:$2.
        DefinedName(out, "_xlnm.Print_Area",
                    sheetName + "!$" + ColumnName(p.printFirstCol) + ":$" + ColumnName(p.printLastCol));
        // A first row of 0, or a last row before the first, means no title rows.
        if (p.titleFirstRow > 0 && p.titleLastRow >= p.titleFirstRow)
            DefinedName(out, "_xlnm.Print_Titles",
                        sheetName + "!$" + std::to_string(p.titleFirstRow) + ":$" + std::to_string(p.titleLastRow));
        out += "</definedNames>";
    }
    out += "</workbook>";
    return out;
}

std::string Relationship(std::string_view id, std::string_view type, std::string_view target) {
    std::string out = "<Relationship";
    PutAttribute(out, "Id", id);
    PutAttribute(out, "Type", type);
    PutAttribute(out, "Target", target);
    return out + "/>";
}

std::string Relationships(const std::vector<std::string>& relationships) {
    std::string out(kXmlHead);
    out += "<Relationships xmlns=\"";
    out += kPackageRelationships;
    out += "\">";
    for (const std::string& r : relationships) out += r;
    return out + "</Relationships>";
}

std::string ContentTypes() {
    std::string out(kXmlHead);
    out +=
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // These names must match those the parts are packed under. A part missing here would count as
    // plain XML by its extension, and readers would not know its role.
    for (const auto& [part, type] :
         {std::pair{"/xl/workbook.xml", "sheet.main+xml"}, std::pair{"/xl/worksheets/sheet1.xml", "worksheet+xml"},
          std::pair{"/xl/styles.xml", "styles+xml"}, std::pair{"/xl/sharedStrings.xml", "sharedStrings+xml"}}) {
        out += "<Override";
        PutAttribute(out, "PartName", part);
        PutAttribute(out, "ContentType", std::string(kContentTypes) + type);
        out += "/>";
    }
    return out + "</Types>";
}

// A part deflated whole where it lies, as the worksheet is.
std::unique_ptr<zip::DeflatedMember> DeflatedPart(std::string name, std::string_view bytes) {
    // Held by pointer so that the member stays in place while the list for packing points to it.
    auto part = std::make_unique<zip::DeflatedMember>(std::move(name), kCompression);
    part->Finish(bytes);
    return part;
}

// The parts every workbook holds alike, the content types and the relationships of the
// package and of the workbook, deflated once for the process.
const std::vector<std::unique_ptr<zip::DeflatedMember>>& FixedParts() {
    // A local static is set up once even when several threads save at the same time; later saves
    // share the deflated parts and only read them.
    static const std::vector<std::unique_ptr<zip::DeflatedMember>> parts = [] {
        const std::string type(kDocumentTypes);
        std::vector<std::unique_ptr<zip::DeflatedMember>> made;
        made.push_back(DeflatedPart("[Content_Types].xml", ContentTypes()));
        made.push_back(DeflatedPart("_rels/.rels",
                                    Relationships({Relationship("rId1", type + "officeDocument", "xl/workbook.xml")})));
        made.push_back(
            DeflatedPart("xl/_rels/workbook.xml.rels",
                         Relationships({Relationship("rId1", type + "worksheet", "worksheets/sheet1.xml"),
                                        Relationship("rId2", type + "styles", "styles.xml"),
                                        Relationship("rId3", type + "sharedStrings", "sharedStrings.xml")})));
        return made;
    }();
    return parts;
}

// The worksheet's name, or nothing when the program would refuse it: longer than 31
// characters, holding one of []:*?/\ or beginning or ending with an apostrophe.
std::optional<std::string> SheetName(const std::string& name) {
    if (name.empty()) return std::string("Sheet1");
    // Texts are Windows-1252, so bytes are characters: 31 pass and 32 are refused.
    if (name.size() > kMaxSheetName || name.find_first_of("[]:*?/\\") != std::string::npos) return std::nullopt;
    if (name.front() == '\'' || name.back() == '\'') return std::nullopt;
    return name;
}

}  // namespace

std::optional<std::string> XlsxFileBytes(const Workbook::Sheet& sheet, double baseRowHeight, std::string& error) {
    // Checked before any work, so a refused name costs nothing.
    const std::optional<std::string> name = SheetName(sheet.name);
    if (!name) {
        error = "the worksheet could not be added";
        return std::nullopt;
    }
    Formats formats(sheet);
    SharedTexts texts(sheet.texts);
    zip::DeflatedMember worksheet("xl/worksheets/sheet1.xml", kCompression);
    // Fills `formats` and `texts` as it goes. Their parts below would lack the cells' entries if
    // they were made any earlier.
    if (!SheetWriter(sheet, formats, texts, baseRowHeight, worksheet).Write()) {
        error = "the worksheet could not be packed";
        return std::nullopt;
    }
    std::vector<const zip::DeflatedMember*> parts;
    for (const std::unique_ptr<zip::DeflatedMember>& part : FixedParts()) parts.push_back(part.get());
    // These three are local, and `parts` holds bare pointers to them, so they must live until
    // PackMembers returns.
    const auto workbook = DeflatedPart("xl/workbook.xml", WorkbookPart(sheet, *name));
    const auto styles = DeflatedPart("xl/styles.xml", formats.StylesPart());
    const auto strings = DeflatedPart("xl/sharedStrings.xml", texts.Part());
    parts.insert(parts.end(), {workbook.get(), styles.get(), strings.get(), &worksheet});
    std::optional<std::string> bytes = zip::PackMembers({}, kCompression, parts);
    // Each path that returns nothing sets a reason in `error`; on success it is left as it was.
    if (!bytes) error = "the workbook could not be packed";
    return bytes;
}

}  // namespace win
