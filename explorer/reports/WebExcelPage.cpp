// The report's web page: an XHTML page in windows-1252 with a style sheet made from the
// report's styles, the header table and one table row per input line.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "explorer/reports/ReportOutputs.h"
#include "platform/text.h"

namespace Reports {

namespace {

// Bytes gathered before a write; EndLine writes once the buffer has grown past this.
constexpr std::size_t kFlushSize = 5000;
// Turns a column width into pixels when percentages are off: a width of 10 becomes 83.
constexpr float kPixelsPerUnit = 8.3f;
constexpr const char* kCrLf = "\r\n";

// Adds the quotation marks only, so text that may hold markup characters has to go through Escape
// first.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The shortest decimal text that reads back as the same single-precision number.
std::string ShortestFloat(float value) {
    // Nine significant digits are enough to restore any finite float, so the loop ends with an
    // exact text. For 0.1f one digit already does, where printing the widened double in full would
    // show its rounding error.
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

// Rounds down: 7.14 units are 59.262 pixels and give "59".
std::string Pixels(float width) { return std::to_string(static_cast<long>(std::floor(width * kPixelsPerUnit))); }

// The remainder shortens a four-digit year, so 2031 gives "31", and single digits get a leading
// zero.
std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

// "MM/DD/YY HH:MM AM" on the 12-hour clock.
std::string DateStamp(const win::SYSTEMTIME& t) {
    // Hours 0 and 12 both show as 12: 0 gives "12 AM", 12 gives "12 PM" and 13 gives "01 PM".
    const int hour = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    return TwoDigits(t.wMonth) + "/" + TwoDigits(t.wDay) + "/" + TwoDigits(t.wYear) + " " + TwoDigits(hour) + ":" +
           TwoDigits(t.wMinute) + (t.wHour < 12 ? " AM" : " PM");
}

// With several flags set, left wins over center and center over right. Null means no align
// attribute, which leaves the alignment to the row's style.
const char* AlignmentOf(std::int32_t flags) {
    if (flags & LEFT_JUSTIFY) return "left";
    if (flags & CENTER_JUSTIFY) return "center";
    if (flags & RIGHT_JUSTIFY) return "right";
    return nullptr;
}

}  // namespace

// Opens nothing. The calls must follow as Open, Head, Header, one Row per line and Finish, since
// each continues the markup the one before left open.
ReportPage::ReportPage(const clsWebExcel::Definition& def) : def_(def) {}

std::string ReportPage::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

// Copies unchanged runs in one piece. For "A&B" it appends "A", then the entity, then "B" as the
// tail; `plain` marks where the current run starts.
void ReportPage::AppendEscaped(std::string& out, std::string_view text) {
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::string_view entity = win::XmlEntity(c);
        // Control characters have no place in a page: each becomes a blank.
        const bool control = static_cast<unsigned char>(c) < 0x20 && c != '\t';
        if (entity.empty() && !control) continue;
        out.append(text.substr(plain, i - plain));
        out += entity.empty() ? std::string_view(" ") : entity;
        plain = i + 1;
    }
    // The tail after the last replacement, or the whole text when nothing was replaced.
    out.append(text.substr(plain));
}

bool ReportPage::Open() {
    file_ = std::make_unique<win::AtomicWriter>(def_.specs.HTM_FileName);
    return file_->IsOpen();
}

void ReportPage::Put(std::initializer_list<std::string_view> pieces, bool force) {
    for (std::string_view piece : pieces) buffer_ += piece;
    EndLine(force);
}

// Called only after a complete line, so a flush does not split a tag. Each flush adds one more
// line break, which shows as an empty line in the page source.
void ReportPage::EndLine(bool force) {
    buffer_ += kCrLf;
    if (buffer_.size() <= kFlushSize && !force) return;
    buffer_ += kCrLf;
    // A failed write is only remembered here. The page goes on being built, and Finish reports the
    // failure.
    if (!file_->Write(buffer_)) failed_ = true;
    buffer_.clear();
}

void ReportPage::Head() {
    Put({"<?xml version=\"1.0\" encoding=\"windows-1252\"?>"});
    Put(
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"});
    Put({"<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\" xml:lang=\"en\">", kCrLf});
    Put({"<head>"});
    Put({"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\" />"});
    Put({"<title>", Escape(def_.specs.HTM_PageTitle), "</title>"});
    Put({"<style type=\"text/css\">"});
    // Style numbers start at 1, so entry 0 is skipped. The names written here are the classes that
    // Header and Row put on their elements.
    for (std::size_t i = 1; i < def_.styles.size(); ++i) {
        const WebExcel_Style& s = def_.styles[i];
        Put({".", s.StyleName});
        Put({"{"});
        Put({"font-family:\"", s.HTM_FontName, "\";"});
        Put({"font-size:", std::to_string(s.HTM_FontSize), "pt;"});
        Put({"background-color:", s.HTM_BackgroundColor, ";"});
        Put({"text-align:", s.HTM_TextAlign, ";"});
        Put({"vertical-align:", s.HTM_VerticalAlign, ";"});
        Put({"font-weight:", s.HTM_FontWeight, ";"});
        Put({"}"});
    }
    Put({"</style>"});
    Put({"</head>"});
    Put({"<body>", kCrLf});
}

// Writes the table's opening, the column widths and the header cells, and leaves the last header
// row open for Row or Finish to close.
void ReportPage::Header() {
    float total = 0;
    for (const WebExcel_Cell& cell : def_.cells) total += cell.ColumnWidth;
    const bool percent = def_.specs.HTM_UsePercentageWidths;
    Put({"<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\" width=", Quoted(percent ? "100%" : Pixels(total)),
         percent ? " > " : ">"});
    for (const WebExcel_Cell& cell : def_.cells) {
        // Cells without a width give no col element. In percentage mode each remaining width
        // becomes its share of the total, so 10 out of 200 gives "5%".
        if (cell.ColumnWidth <= 0) continue;
        Put({"<col width=",
             Quoted(percent ? ShortestFloat(cell.ColumnWidth / total * 100.0f) + "%" : Pixels(cell.ColumnWidth)),
             "/>"});
    }
    std::int16_t row = 0;
    bool first = true;
    for (const WebExcel_Cell& cell : def_.cells) {
        // A new table row starts whenever BeginRow changes, so the cells must be stored row by
        // row. The `first` flag keeps a closing tag from being written before any row is open.
        if (first || cell.BeginRow != row) {
            if (!first) Put({"</tr>"});
            Put({"<tr>"});
            row = cell.BeginRow;
            first = false;
        }
        std::string td =
            "<td  class=" + Quoted(Escape(def_.styles[static_cast<std::size_t>(cell.StyleType)].StyleName));
        // A span of 1 is the default in HTML and is left out. A cell from M1 to U5 covers 9
        // columns and 5 rows.
        if (cell.ColumnSpan > 1) td += " colspan=" + Quoted(std::to_string(cell.ColumnSpan));
        if (cell.RowSpan > 1) td += " rowspan=" + Quoted(std::to_string(cell.RowSpan));
        Put({td, ">", cell.CellData.empty() ? std::string("&#160;") : Escape(cell.CellData), "</td>"});
    }
}

// Begins by closing the row before it, a header row for the first line, and leaves its own row
// open.
void ReportPage::Row(const std::string& styleName, const std::vector<std::string>& values) {
    buffer_ += "</tr>\r\n<tr class=\"";
    AppendEscaped(buffer_, styleName);
    buffer_ += "\">";
    EndLine();
    for (std::size_t c = 0; c < values.size(); ++c) {
        const std::string& value = values[c];
        // True for an empty value as well as for one of blanks only; the non-breaking space keeps
        // the cell from being empty.
        if (value.find_first_not_of(' ') == std::string::npos) {
            // The output columns are numbered from 1 and the values from 0, hence the c + 1 in the
            // alignment test that follows.
            buffer_ += "<td> &#160; </td>";
        } else if (const char* align = AlignmentOf(def_.outputs[c + 1].FormattingFlags)) {
            buffer_ += "<td align=\"";
            buffer_ += align;
            buffer_ += "\"> ";
            AppendEscaped(buffer_, value);
            buffer_ += "  </td>";
        } else {
            buffer_ += "<td> ";
            AppendEscaped(buffer_, value);
            buffer_ += " </td>";
        }
        EndLine();
    }
}

bool ReportPage::Finish(const win::SYSTEMTIME& now) {
    // Closes the row that Header or the last Row left open.
    Put({"</tr>"});
    Put({"</table>"});
    Put({"<p>", DateStamp(now), "</p>"});
    Put({"</body>"});
    Put({"</html>"});
    // Forces out what is still in the buffer, which would otherwise be lost whenever it is below
    // the flush size.
    Put({}, true);
    // Commit is not attempted once any write has failed.
    return !failed_ && file_->Commit();
}

}  // namespace Reports
