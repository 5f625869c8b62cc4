/*
 * Prints a register by flowing comma-separated item lines into the data rows of a ruled form read
 * from string records. PrintSubmittalRegister loads the form, sets a mapping of 300 units per
 * inch, counts the pages and then draws each page's items, followed by its rules and labels.
 * DrawRegisterPage serves both counting (page 0, nothing drawn) and printing, so both break pages
 * by the same code. The Register struct carries the current section and submittal number from item
 * to item and page to page. ItemPlacer turns row and column numbers into coordinates, and each
 * placing function reports how many rows its item took.
 */
#include "libs/print/register_forms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "libs/abi/print_format_bits.h"
#include "libs/common/format.h"
#include "libs/print/print_error.h"
#include "libs/print/progress.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/print_job.h"
#include "tagformat/tag_format.h"

namespace qmprint {
namespace {

constexpr int kFormRight = 3150;
constexpr std::size_t kMaxRows = 50, kMaxColumns = 31, kMaxLabels = 79;
constexpr std::size_t kMaxLabelText = 106;
// A line shorter than 388 characters gets eleven commas added, so the longest padded one has 387 +
// 11 = 398 characters and stays within the 399 limit.
constexpr std::size_t kMaxLine = 399, kPaddedLine = 388;
constexpr std::size_t kMaxFields = 22;
constexpr int kPatternRectEscape = 25;

// Reads the integers of a record one after the other, as strtol reads them: "10-1" gives
// 10, then -1.
class NumberReader {
public:
    explicit NumberReader(const char* text) : at_(text) {}
    int Next() {
        char* end = nullptr;
        const long value = std::strtol(at_, &end, 10);
        // Without a number at this point strtol leaves the end at the start, so the result is 0
        // and the reader does not move on.
        at_ = end;
        return int(value);
    }
    std::string Word() {
        while (*at_ == ' ') ++at_;
        const char* start = at_;
        while (*at_ != '\0' && *at_ != ' ') ++at_;
        return std::string(start, at_);
    }

private:
    // Borrowed, so the text must outlive the reader and stay unchanged while it is read.
    const char* at_;
};

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    NumberReader reader(text.c_str());
    for (std::string w = reader.Word(); !w.empty(); w = reader.Word()) words.push_back(w);
    return words;
}

// Takes the text, kind and size from the last three words and the numbers from the front.
// "LBL2,0,1,0,3,A B,WRAP,SMALL" arrives as "LBL2 0 1 0 3 A`B WRAP SMALL" and gives row 2, columns
// 0 to 1, dx 5, dy 8 and the text "A B". An unknown kind counts as Wrap, an unknown size as Large.
void ReadLabel(RegisterForm& form, std::string record) {
    std::vector<std::string> words = Words(record);
    if (words.size() < 4 || form.labels.size() >= kMaxLabels) return;
    FormLabel label;
    const std::string size = words[words.size() - 1], kind = words[words.size() - 2];
    std::string text = words[words.size() - 3].substr(0, kMaxLabelText);
    std::replace(text.begin(), text.end(), '`', ' ');
    // A comma separates the fields of a record, so a label's text writes its own commas as '~'.
    std::replace(text.begin(), text.end(), '~', ',');
    label.text = text;
    label.kind = kind == "VERT" ? LabelKind::Vertical : kind == "SPLIT" ? LabelKind::Split : LabelKind::Wrap;
    label.size = size == "SMALL" ? LabelSize::Small : size == "MEDIUM" ? LabelSize::Medium : LabelSize::Large;
    const std::size_t numbers = record.find(words[words.size() - 3]);
    // Cutting the record before the text keeps digits in the label from being read as numbers;
    // numbers left out then read as 0.
    record.resize(numbers == std::string::npos ? 0 : numbers);
    NumberReader reader(record.c_str() + 3);
    label.row = reader.Next();
    label.c1 = reader.Next();
    label.c2 = reader.Next();
    label.dx = reader.Next() + 5;
    label.dy = reader.Next() + 5;
    form.labels.push_back(label);
}

// A ROW record holds y, x1, x2 and a COL record x, r1, r2, each followed by TRUE for a thick rule:
// "ROW10,0,3150,TRUE" is a thick rule at y 10 across the form. Labels and cells refer to rules by
// their index, so the order of the records matters.
void ReadRule(RegisterForm& form, const std::string& record) {
    NumberReader reader(record.c_str() + 3);
    const int a = reader.Next(), b = reader.Next(), c = reader.Next();
    const bool thick = reader.Word() == "TRUE";
    if (record.compare(0, 3, "ROW") == 0) {
        if (form.rows.size() < kMaxRows) form.rows.push_back({a, b, c, thick});
    } else if (form.columns.size() < kMaxColumns) {
        form.columns.push_back({a, b, c, thick});
    }
}

// ---- Drawing -------------------------------------------------------------------------

win::SIZE Extent(win::HDC dc, std::string_view text) {
    win::SIZE size{0, 0};
    // Measures in logical units with the font now selected, so the font and the mapping must be
    // set before any width is asked for.
    win::GetTextExtentPoint32(dc, text.data(), int(text.size()), &size);
    return size;
}

void Out(win::HDC dc, int x, int y, std::string_view text) { win::TextOut(dc, x, y, text.data(), int(text.size())); }

// Splits at '|' and keeps empty parts: "A||B" gives "A", "" and "B". The result has at least one
// part even for an empty text, so callers may use parts[0] unchecked.
std::vector<std::string> Parts(std::string_view text) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t bar = text.find('|');
        parts.emplace_back(text.substr(0, bar));
        if (bar == std::string_view::npos) return parts;
        text.remove_prefix(bar + 1);
    }
}

// The first part goes to the left edge, the second to the middle and the third to the right edge;
// further parts are not drawn. A leading '|' therefore centres a text.
void DrawFormText(win::HDC dc, int y, int x1, int x2, std::string_view text) {
    win::SetTextAlign(dc, win::TA_TOP | win::TA_LEFT);
    const std::vector<std::string> parts = Parts(text);
    Out(dc, x1, y, parts[0]);
    if (parts.size() > 1) Out(dc, (x1 + x2 - Extent(dc, parts[1]).cx) / 2, y, parts[1]);
    if (parts.size() > 2) Out(dc, x2 - Extent(dc, parts[2]).cx, y, parts[2]);
}

void DrawCenteredLines(win::HDC dc, int y, int x1, int x2, std::string_view text) {
    win::SetTextAlign(dc, win::TA_TOP | win::TA_LEFT);
    const int height = Extent(dc, "M").cy;
    for (const std::string& part : Parts(text)) {
        Out(dc, (x1 + x2 - Extent(dc, part).cx) / 2, y, part);
        y += height;
    }
}

// Stacks the letters of each part downwards, one column of letters per part, with the last
// baseline one letter height above `bottom`. With a height of 30 and bottom 300, three letters
// stand at 210, 240 and 270.
void DrawVerticalText(win::HDC dc, int bottom, int x1, int x2, std::string_view text) {
    win::SetTextAlign(dc, win::TA_BASELINE | win::TA_CENTER);
    const win::SIZE m = Extent(dc, "M");
    const std::vector<std::string> parts = Parts(text);
    const int step = m.cx + 5;
    // Centres the group of columns: two parts with a step of 30 around 100 stand at 85 and 115.
    int x = (x1 + x2) / 2 - step * (int(parts.size()) - 1) / 2;
    for (const std::string& part : parts) {
        int y = bottom - m.cy - m.cy * (int(part.size()) - 1);
        for (const char c : part) {
            Out(dc, x, y, std::string_view(&c, 1));
            y += m.cy;
        }
        x += step;
    }
}

struct Offsets {
    int top, left, text;
};

// Integer division rounds down: 300 gives top 37, left 15 and text 42; 600 gives 75, 30 and 85.
Offsets OffsetsOf(int resolution) {
    const int top = resolution / 8;
    return {top, resolution / 20, top + (resolution == 300 ? 5 : 10)};
}

// One register print: the form, the fonts, the offsets and the current section.
struct Register {
    // Held by reference, so the job must outlive this struct and its copies.
    const RegisterJob& job;
    RegisterForm form;
    RegisterEdition edition;
    Offsets offsets;
    win::HFONT small = 0, medium = 0, large = 0;
    std::string section;
    // The submittal number whose description was placed last, or -1 for none, which makes the next
    // valid number print its description.
    int shown = -1;
    int pages = 1;

    win::HDC Dc() const { return job.dc; }
    // A column number outside the form means its border, 0 on the left or 3150 on the right, so a
    // cell may run from -1 or past the last column.
    int ColumnX(int c, bool right) const {
        if (c < 0 || c >= int(form.columns.size())) return right ? kFormRight : 0;
        return form.columns[std::size_t(c)].x;
    }
    int RowY(int r) const { return r >= 0 && r < int(form.rows.size()) ? form.rows[std::size_t(r)].y : 0; }
    // For this edition alone, page numbers start again at 1 with each section.
    bool OlderDret() const { return edition.form == kDretForm && !edition.unified; }
};

void FillRule(const Register& reg, int x, int y, int width, int height) {
    const Offsets& o = reg.offsets;
    if (reg.job.patternRects) {
        // The escape works in device pixels and bypasses the mapping, so sizes are scaled here by
        // a whole factor of at least 1: at 600 dpi p is 2 and a rule 4 units wide becomes 8
        // pixels.
        const int r = win::GetDeviceCaps(reg.Dc(), win::LOGPIXELSX), p = std::max(1, r / 300);
        const int16_t rect[6] = {
            int16_t(x * p + o.left), int16_t(y * p + o.top), int16_t(width * p), int16_t(height * p), 0, 0};
        win::Escape(reg.Dc(), kPatternRectEscape, sizeof rect, reinterpret_cast<const char*>(rect), nullptr);
        return;
    }
    const win::RECT box{x + o.left, y + o.top, x + width + o.left, y + height + o.top};
    win::FillRect(reg.Dc(), &box, win::HBRUSH(win::GetStockObject(win::BLACK_BRUSH)));
}

// Labels use two fonts only: Large takes the large one, Small and Medium both take the small one.
win::HFONT FontOf(const Register& reg, LabelSize size) { return size == LabelSize::Large ? reg.large : reg.small; }

void DrawRegisterForm(const Register& reg) {
    for (const FormColumn& c : reg.form.columns)
        FillRule(reg, c.x, reg.RowY(c.r1), c.thick ? 4 : 2, reg.RowY(c.r2) - reg.RowY(c.r1));
    // Stops before the last label, the footer, which DrawHeader draws with the page numbers filled
    // in.
    for (std::size_t i = 0; i + 1 < reg.form.labels.size(); ++i) {
        const FormLabel& l = reg.form.labels[i];
        const int y = reg.RowY(l.row) + l.dy + reg.offsets.top;
        const int x1 = reg.ColumnX(l.c1, false) + reg.offsets.left, x2 = reg.ColumnX(l.c2, true) + reg.offsets.left;
        win::SelectObject(reg.Dc(), FontOf(reg, l.size));
        // Only Split labels use dx; the other two kinds are centred between their columns.
        if (l.kind == LabelKind::Vertical) DrawVerticalText(reg.Dc(), y, x1, x2, l.text);
        else if (l.kind == LabelKind::Split) DrawFormText(reg.Dc(), y, x1 + l.dx, x2, l.text);
        else DrawCenteredLines(reg.Dc(), y, x1, x2, l.text);
    }
    for (const FormRow& r : reg.form.rows) FillRule(reg, r.x1, r.y, r.x2 - r.x1, r.thick ? 4 : 2);
    win::SelectObject(reg.Dc(), reg.small);
}

// The lines of a text in a cell of `width` (continuation lines 20 units in).
std::vector<std::string> WrapLines(win::HDC dc, const std::string& text, int width) {
    // A text that fits, an empty one included, comes back as a single line, so an empty
    // description still takes a row.
    if (Extent(dc, text).cx <= width) return {text};
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        const std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        at = end == std::string::npos ? text.size() : end + 1;
        // Continuation lines are drawn 20 units in and have that much less room: a cell of 300
        // gives 300 for the first line and 280 for the rest.
        const int room = lines.empty() ? width : width - 20;
        // The check for an empty line lets a word wider than the cell stand alone, uncut, instead
        // of leaving an empty line before it.
        if (!line.empty() && Extent(dc, line + word).cx > room) {
            lines.push_back(line);
            line.clear();
        }
        line += word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// ---- Placing the items ---------------------------------------------------------------

struct Cell {
    int c1, c2;
    int indent = 0;
};

// Places the data texts of one item from data row `slot`; `draw` off only counts rows.
class ItemPlacer {
public:
    ItemPlacer(Register& reg, int slot, bool draw) : reg_(reg), slot_(slot), draw_(draw) {}

    void Text(int rowOffset, Cell cell, const std::string& text) {
        // Rows past the last data row are skipped, which is how an item taller than the page is
        // cut.
        if (!draw_ || text.empty() || slot_ + rowOffset > reg_.form.lastDataRow) return;
        const auto [x1, x2] = Bounds(cell);
        DrawFormText(reg_.Dc(), Y(rowOffset), x1, x2, text);
    }
    // A dx of 0 centres the X in the column, any other value sets it that far from the column's
    // left rule. A negative column means no mark.
    void Mark(int rowOffset, int column, int dx) {
        if (!draw_ || column < 0) return;
        const int x = reg_.ColumnX(column, false) + reg_.offsets.left + dx;
        const int x2 = reg_.ColumnX(column + 1, true) + reg_.offsets.left;
        DrawFormText(reg_.Dc(), Y(rowOffset), dx == 0 ? (x + x2 - Extent(reg_.Dc(), "X").cx) / 2 : x, x2, "X");
    }
    // Wraps a text into the cell from row `rowOffset`: the number of rows it takes.
    int Wrapped(int rowOffset, Cell cell, const std::string& text) {
        const auto [x1, x2] = Bounds(cell);
        const std::vector<std::string> lines = WrapLines(reg_.Dc(), text, x2 - x1);
        for (std::size_t i = 0; draw_ && i < lines.size(); ++i)
            if (slot_ + rowOffset + int(i) <= reg_.form.lastDataRow)
                DrawFormText(reg_.Dc(), Y(rowOffset + int(i)), x1 + (i == 0 ? 0 : 20), x2, lines[i]);
        // Counts the lines that were cut off at the page end too, so the caller sees the full
        // height.
        return int(lines.size());
    }

private:
    std::pair<int, int> Bounds(Cell cell) const {
        const int left = reg_.offsets.left;
        // A cell starts 10 units after its left rule and ends 5 before its right one: rules at 300
        // and 900 with a left offset of 15 give 325 to 910. The offset moves both edges alike, so
        // it does not change where lines break.
        const int x1 = cell.c1 < 0 ? left : reg_.ColumnX(cell.c1, false) + 10 + left + cell.indent;
        return {x1, reg_.ColumnX(cell.c2, true) - 5 + left};
    }
    int Y(int rowOffset) const { return reg_.RowY(slot_ + rowOffset) + reg_.offsets.text; }

    Register& reg_;
    int slot_;
    bool draw_;
};

using Fields = std::vector<std::string>;

// Finds the form column to be marked for a submittal number, such as column 11 for 14. Other
// numbers give -1, which Mark ignores.
int TypeColumn(int n) {
    static constexpr int kColumns[][2] = {{1, 4}, {4, 5},   {6, 6},   {7, 7},   {8, 8},
                                          {9, 9}, {13, 10}, {14, 11}, {18, 12}, {19, 13}};
    for (const auto& [number, column] : kColumns)
        if (number == n) return column;
    return -1;
}

int PlaceDret(Register& reg, ItemPlacer& place, const Fields& f) {
    // Only the wrapped description decides the item's height; the other fields stay on its first
    // row.
    const int rows = place.Wrapped(0, {3, 4}, f[5]);
    place.Text(0, {2, 3}, f[4]);
    place.Mark(0, TypeColumn(std::atoi(f[6].c_str())), 0);
    if (f[7] == "G") place.Mark(0, 15, 20);
    if (f[7] == "F") place.Mark(0, 14, 20);
    place.Text(0, {16, 17}, f[9]);
    return rows;
}

// The Vora and Bexo editions: the section and the submittal description above the items.
int PlaceGrouped(Register& reg, ItemPlacer& place, const Fields& f, bool firstRow) {
    const bool bexo = reg.edition.form == kBexoForm;
    const int shift = bexo ? 1 : 0;
    const int n = std::atoi(f[6].c_str());
    const std::string description = SubmittalDescription(n, reg.edition.unified);
    const bool valid = !description.empty();
    // In the Bexo edition an item without a valid submittal number does not start a new section,
    // so the section kept in `reg` stays as it was.
    const bool changed = f[0] != reg.section && (valid || !bexo);
    if (changed) {
        reg.section = f[0];
        // A new section repeats the description even when the submittal number is the same as
        // before.
        reg.shown = -1;
    }
    // The section is shown again at the top of each page, whereas the description is not repeated
    // there while its number stays the same.
    if (changed || firstRow) place.Text(0, {shift, shift + 1}, f[0]);
    int rows = 0;
    if (n != reg.shown && valid) {
        if (!bexo && !reg.edition.unified) place.Text(0, {2, 3}, f[4]);
        rows += place.Wrapped(0, {shift + 1, shift + 2}, description);
        reg.shown = n;
    }
    // The item goes below its description: a description of two lines puts it at row offset 2, and
    // a text of one line makes three rows in all.
    const int item = rows;
    rows += place.Wrapped(item, {shift + 1, shift + 2, 30}, f[5]);
    if (bexo || reg.edition.unified) place.Text(item, {shift + 2, shift + 3}, f[4]);
    place.Text(item, {shift + 3, shift + 4}, f[7] + "|" + f[9]);
    if (bexo) {
        place.Text(item, {-1, 0}, f[1]);
        place.Text(item, {0, 1}, f[2]);
        // Fields 10 to 21 fill the columns from 5 on, until the form has no further column or the
        // next rule no longer lies to the right.
        for (int i = 10, c = 5;
             i <= 21 && c + 1 < int(reg.form.columns.size()) && reg.ColumnX(c + 1, true) > reg.ColumnX(c, false);
             ++i, ++c)
            place.Text(item, {c, c + 1}, f[std::size_t(i)]);
    }
    return rows;
}

// The next line of the data from `at`, read whole up to its CR LF (a last line without one
// is a line too), or none at the end.
bool NextLine(const std::string& data, std::size_t at, std::string& line, std::size_t& next) {
    if (at >= data.size()) return false;
    const std::size_t found = data.find("\r\n", at);
    const std::size_t end = found == std::string::npos ? data.size() : found;
    // Only the copy is cut to 399 characters; `next` still moves past the whole line, so the rest
    // is not taken for another item.
    line = data.substr(at, std::min(end - at, kMaxLine));
    if (line.size() < kPaddedLine) line += ",,,,,,,,,,,";
    next = found == std::string::npos ? data.size() : found + 2;
    return true;
}

// Always gives 22 fields, empty ones where the line has none, so the placing functions may index
// up to f[21] without a check.
Fields FieldsOf(const std::string& line) {
    Fields f = SplitRegisterFields(line);
    f.resize(kMaxFields);
    return f;
}

// Puts the page into the first "%d" and the page count into the next: "%d of %d" with 2 and 5
// gives "2 of 5". As the text is never used as a format string, one with fewer marks works too.
std::string Filled(std::string text, int page, int pages) {
    for (const int value : {page, pages}) {
        const std::size_t at = text.find("%d");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
    }
    return text;
}

void DrawHeader(Register& reg, const std::string& pageSection, int page) {
    // The footer is the last label, so the form must have at least one.
    const FormLabel& footer = reg.form.labels.back();
    win::SelectObject(reg.Dc(), reg.small);
    DrawFormText(reg.Dc(), reg.RowY(footer.row) + footer.dy + reg.offsets.top,
                 reg.ColumnX(footer.c1, false) + reg.offsets.left + footer.dx,
                 reg.ColumnX(footer.c2, true) + reg.offsets.left, Filled(footer.text, page, reg.pages));
    const PrintFormat& format = *reg.job.format;
    const int left = reg.offsets.left, top = reg.offsets.top + 50;
    struct Fields3 {
        int contractColumn, titleColumn;
    };
    const Fields3 f = reg.edition.form == kDretForm   ? Fields3{23, 15}
                      : reg.edition.form == kVoraForm ? Fields3{14, 13}
                                                      : Fields3{11, 5};
    win::SelectObject(reg.Dc(), reg.medium);
    // The record's text arrays may be full without a closing zero, so strnlen bounds each read by
    // the array size.
    DrawFormText(reg.Dc(), reg.RowY(0) + top, reg.ColumnX(f.contractColumn, false) + 10 + left, kFormRight + left,
                 std::string(format.Contract, strnlen(format.Contract, sizeof format.Contract)));
    win::SelectObject(reg.Dc(), reg.edition.form == kBexoForm ? reg.medium : reg.large);
    DrawFormText(reg.Dc(), reg.RowY(1) + top, left + 10, reg.ColumnX(f.titleColumn, true) + left,
                 std::string(format.Title, strnlen(format.Title, sizeof format.Title)));
    if (reg.edition.form == kDretForm) {
        win::SelectObject(reg.Dc(), reg.large);
        // The leading '|' leaves the left part empty and so centres the section.
        DrawFormText(reg.Dc(), reg.RowY(1) + top, reg.ColumnX(22, false) + left, kFormRight + left, "|" + pageSection);
    }
    if (reg.edition.form == kBexoForm && format.Type == -1)
        DrawFormText(reg.Dc(), reg.RowY(1) + top, reg.ColumnX(5, false) + 10 + left, kFormRight + left,
                     std::string(format.Header1, strnlen(format.Header1, sizeof format.Header1)));
    win::SelectObject(reg.Dc(), reg.medium);
}

// Places the items of one page from `at` (drawing nothing for page 0): where the next page
// starts, or npos at the end of the data.
std::size_t DrawRegisterPage(Register& reg, const std::string& data, std::size_t at, int page) {
    std::string line;
    std::size_t next = 0;
    // The section of the page's first item, cut to 14 characters; the Dret form prints it in the
    // header and ends the page where it changes.
    const std::string pageSection = NextLine(data, at, line, next) ? FieldsOf(line)[0].substr(0, 14) : std::string();
    if (page != 0) DrawHeader(reg, pageSection, page);
    win::SelectObject(reg.Dc(), reg.medium);
    const std::size_t start = at;
    int slot = reg.form.firstDataRow;
    while (slot <= reg.form.lastDataRow && NextLine(data, at, line, next)) {
        const Fields f = FieldsOf(line);
        if (reg.edition.form == kDretForm && f[0].substr(0, 14) != pageSection) break;
        // The trial run changes section and shown, so it works on a copy. If the item does not
        // fit, `reg` is untouched and the next page places the item anew with its section and
        // description.
        Register measured = reg;
        ItemPlacer counter(measured, slot, false);
        const bool firstRow = slot == reg.form.firstDataRow;
        // With last data row 30, an item of 2 rows at slot 29 ends on row 30 and fits; one of 3
        // rows would end on 31 and waits for the next page.
        const int rows = reg.edition.form == kDretForm ? PlaceDret(measured, counter, f)
                                                       : PlaceGrouped(measured, counter, f, firstRow);
        // An item taller than a whole page is placed cut, so every page moves on.
        if (slot + rows - 1 > reg.form.lastDataRow && !firstRow) break;
        ItemPlacer placer(reg, slot, page != 0);
        if (reg.edition.form == kDretForm) PlaceDret(reg, placer, f);
        else PlaceGrouped(reg, placer, f, firstRow);
        // An item takes at least one row, so the slot moves on even when wrapping gave no lines.
        slot += std::max(rows, 1);
        at = next;
    }
    // One or two characters left over, such as a final CR LF, do not open another page. A page
    // that placed nothing also ends the run, since the caller would otherwise ask for the same
    // place for ever.
    return data.size() > at + 2 && at != start ? at : std::string::npos;
}

}  // namespace

RegisterForm LoadRegisterForm(int formId, qmcommon::StringTable strings) {
    RegisterForm form;
    form.id = formId;
    // The string under the form's own number gives the first and last record numbers and the first
    // and last data rows. Without it the form comes back with only its id set.
    const char* control = qmcommon::FindString(strings, formId);
    if (control == nullptr) return form;
    NumberReader reader(control);
    const int first = reader.Next(), last = reader.Next();
    form.firstDataRow = reader.Next();
    form.lastDataRow = reader.Next();
    for (int id = first; id <= last; ++id) {
        const char* text = qmcommon::FindString(strings, id);
        if (text == nullptr) continue;
        std::string record = text;
        // Blanks are masked before commas become blanks; in the other order the separators would
        // be masked as well and the record could not be split.
        std::replace(record.begin(), record.end(), ' ', '`');
        std::replace(record.begin(), record.end(), ',', ' ');
        if (record.compare(0, 3, "LBL") == 0) ReadLabel(form, record);
        else if (record.compare(0, 3, "ROW") == 0 || record.compare(0, 3, "COL") == 0) ReadRule(form, record);
    }
    return form;
}

// The maker agency's bit wins when both agency bits are set. With neither, unified numbering takes
// the Bexo form but keeps the DRET data file.
RegisterEdition ChooseRegisterEdition(uint32_t option, uint32_t format) {
    const bool unified = (format & print_bits::kFmtNewSubmittals) != 0;
    if (option & print_bits::kOptRegisterMakerAgency) return {kVoraForm, "VORA4710.TXT", unified};
    if (option & print_bits::kOptRegisterSecondAgency) return {kBexoForm, "BEXO4710.TXT", unified};
    return {unified ? kBexoForm : kDretForm, "DRET4710.TXT", unified};
}

// Quotes switch the meaning of commas and are dropped: 1,"A, B",C gives "1", "A, B" and "C". Text
// after the 22nd field is ignored.
std::vector<std::string> SplitRegisterFields(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.push_back(std::move(field));
            // A moved-from string has no promised content, so it is emptied before the next field
            // is collected.
            field.clear();
            if (fields.size() == kMaxFields) return fields;
        } else {
            field += c;
        }
    }
    fields.push_back(std::move(field));
    if (fields.size() > kMaxFields) fields.resize(kMaxFields);
    return fields;
}

std::string SubmittalDescription(int n, bool unified) {
    // Unified numbers run from 1 to 11 and older ones from 1 to 19: number 3 reads string 1023 or
    // 1003. A number outside its range gives an empty text, which PlaceGrouped takes as not valid.
    if (n < 1 || n > (unified ? 11 : 19)) return {};
    const char* text = qmcommon::FindString(RegisterStrings(), (unified ? 1020 : 1000) + n);
    return text == nullptr ? std::string() : text;
}

int CountRegisterPages(const RegisterJob& job, const RegisterForm& form, const std::string& data, std::size_t from) {
    // Works on its own Register, so counting leaves the caller's section and shown alone.
    Register reg{job, form, ChooseRegisterEdition(job.format->Option, job.format->Format), OffsetsOf(300)};
    const std::string head = data.substr(from, 5);
    int pages = 1;
    for (std::size_t at = DrawRegisterPage(reg, data, from, 0); at != std::string::npos;
         at = DrawRegisterPage(reg, data, at, 0)) {
        // For the older Dret numbering, counting stops at the first page whose data begins with
        // five characters other than those at `from`.
        if (reg.OlderDret() && data.compare(at, 5, head) != 0) break;
        ++pages;
    }
    return pages;
}

int PrintSubmittalRegister(const RegisterJob& job, const std::string& data) {
    tagformat::LoadFontNames(job.owner);
    const auto makeFont = [](int height, int weight) {
        win::LOGFONTA lf = tagformat::FindLoadedFont("Arial");
        // A negative height asks for the character height without internal leading; at 300 units
        // per inch, 45 is 10.8 points and 27 about 6.5.
        lf.lfHeight = -height;
        lf.lfWeight = weight;
        lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = 0;
        return win::CreateFontIndirect(&lf);
    };
    const RegisterEdition edition = ChooseRegisterEdition(job.format->Option, job.format->Format);
    const int resolution = win::GetDeviceCaps(job.dc, win::LOGPIXELSX);
    Register reg{job, LoadRegisterForm(edition.form), edition, OffsetsOf(resolution)};
    reg.small = makeFont(27, 400);
    reg.medium = makeFont(38, 400);
    reg.large = makeFont(45, 700);
    const auto setMapping = [&] {
        win::SetMapMode(job.dc, win::MM_ISOTROPIC);
        // The window extent is set before the viewport extent, as isotropic mapping requires. At
        // 600 dpi one unit then covers two pixels.
        win::SetWindowExtEx(job.dc, 300, 300, nullptr);
        win::SetViewportExtEx(job.dc, resolution, resolution, nullptr);
    };
    // Must come before the pages are counted: cell widths are in 1/300 inch, and text extents
    // match them only under this mapping.
    setMapping();
    win::SetBkMode(job.dc, win::TRANSPARENT);
    reg.pages = CountRegisterPages(job, reg.form, data, 0);
    std::string line;
    std::size_t next = 0;
    reg.section = NextLine(data, 0, line, next) ? FieldsOf(line)[0].substr(0, 14) : std::string();
    int result = 1;
    std::size_t at = 0;
    for (int page = 1; result >= 0 && !CheckCancel(job.dc); ++page) {
        result = win::StartPage(job.dc);
        if (result <= 0) break;
        // When the older Dret edition reaches a new section, its pages are counted afresh and
        // numbering goes back to 1, so the footer reads "1 of n" for each section.
        if (reg.OlderDret() && NextLine(data, at, line, next) &&
            line.compare(0, reg.section.size(), reg.section) != 0) {
            reg.section = FieldsOf(line)[0].substr(0, 14);
            reg.pages = CountRegisterPages(job, reg.form, data, at);
            page = 1;
        }
        SetProgressText(kProgressPage, qmcommon::Format("%d of %d", page, reg.pages).c_str());
        const int saved = win::SaveDC(job.dc);
        // StartPage may reset the context's attributes on some Windows versions, so they are set
        // again for each page.
        setMapping();
        win::SetBkMode(job.dc, win::TRANSPARENT);
        win::SelectObject(job.dc, reg.small);
        const std::size_t following = DrawRegisterPage(reg, data, at, page);
        DrawRegisterForm(reg);
        result = win::EndPage(job.dc);
        win::RestoreDC(job.dc, saved);
        // Tested only after EndPage, so the last page is finished before the loop ends.
        if (following == std::string::npos) break;
        at = following;
    }
    // RestoreDC has already put the earlier font back after each page; a font still selected into
    // a context must not be deleted.
    for (const win::HFONT font : {reg.small, reg.medium, reg.large}) win::DeleteObject(font);
    // A cancel takes precedence over the page result. Otherwise a negative code is passed on, 0
    // becomes the general error, and a positive value is that of the last EndPage.
    if (CheckCancel(job.dc)) return kPrintCancelled;
    if (result <= 0) return result < 0 ? result : kPrintGeneral;
    return result;
}

}  // namespace qmprint
