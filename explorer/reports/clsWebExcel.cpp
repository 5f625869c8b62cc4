/*
 * Collects the definition of a report piece by piece and checks it before the report is produced.
 * Callers add settings, styles, header cells, boxes, row heights, fields and lookup entries, which
 * all end up in the shared definition def_, and cells refer to styles and boxes by number.
 * IsEverythingReadyToGo comes last: it runs the table of settings checks, then the header cell
 * check, which also works out where the data area lies, then applies the colour settings and marks
 * the definition ready. The first failed check shows its message and stops the sequence. The
 * address parsers near the middle also serve the workbook code.
 */
#include "explorer/reports/clsWebExcel.h"

#include <algorithm>
#include <cctype>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/TraceScope.h"
#include "explorer/reports/ReportOutputs.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Reports {

namespace {

// These limits are used both in the checks and in their messages, so changing one here keeps the
// two in step.
constexpr std::int16_t kMinFontSize = 5;
constexpr float kMinRowHeight = 10;
constexpr std::int16_t kMaxRowsPerColor = 10;
// The same whites as the plain data rows in the style table, one written for the web page and one
// as decimal text for the workbook.
constexpr const char* kWhiteWeb = "#FEFEFF";
constexpr const char* kWhiteExcel = "16777215";

// One entry feeds both outputs: the text alignments go to the web style, the numeric ones to the
// workbook style, and size, weight and name are shared.
struct BuiltInStyle {
    const char* name;
    std::int16_t size;
    const char* weight;
    const char* vertical;
    const char* align;
    const char* background;
    std::int16_t excelVertical, excelHorizontal;
    bool wrap;
    const char* color;
};

// The order of the rows fixes the style numbers, starting at 1. ApplyColors relies on the two
// DataRow_2 styles being 8 and 9, so a row inserted above them would shift the wrong styles into
// its reach. In the numeric alignments, -4108 goes with middle and center, -4107 with bottom,
// -4131 with left and -4152 with right.
constexpr BuiltInStyle kBuiltInStyles[] = {
    {"ReportHeader", 26, "bold", "middle", "center", "#CBFFE0", -4108, -4108, false, "13434828"},
    {"RowHeaderLabel", 11, "bold", "middle", "right", "#CBFFE0", -4108, -4152, false, "13434828"},
    {"RowHeaderData", 13, "normal", "middle", "left", "#FEFEFF", -4108, -4131, false, "16777215"},
    {"ColumnGroupHeader", 9, "bold", "middle", "center", "#FFFFCC", -4108, -4108, true, "13434879"},
    {"ColumnHeader", 9, "normal", "bottom", "center", "#FFFFCC", -4107, -4108, true, "13434879"},
    {"DataRow_1_A", 9, "normal", "middle", "left", "#FEFEFF", -4108, -4131, true, "16777215"},
    {"DataRow_1_B", 9, "normal", "middle", "left", "#FEFEFF", -4108, -4131, true, "16777215"},
    {"DataRow_2_A", 9, "normal", "middle", "left", "#CBFFE0", -4108, -4131, true, "13434828"},
    {"DataRow_2_B", 9, "normal", "middle", "left", "#CBFFE0", -4108, -4131, true, "13434828"},
};

WebExcel_Style MakeStyle(const BuiltInStyle& s, const WebExcel_Specs& specs) {
    WebExcel_Style style;
    style.StyleName = s.name;
    style.HTM_FontName = specs.HTM_BaseFontNameForReport;
    style.HTM_FontSize = s.size;
    style.HTM_FontWeight = s.weight;
    style.HTM_VerticalAlign = s.vertical;
    style.HTM_TextAlign = s.align;
    style.HTM_BackgroundColor = s.background;
    style.XLS_FontSize = s.size;
    style.XLS_FontName = specs.XLS_BaseFontNameForReport;
    // The conversion to std::string makes this compare the text; two plain char pointers would be
    // compared by address.
    style.XLS_Bold = std::string(s.weight) == "bold";
    style.XLS_VerticalAlignment = s.excelVertical;
    style.XLS_HorizontalAlignment = s.excelHorizontal;
    style.XLS_WrapText = s.wrap;
    style.XLS_Color = s.color;
    return style;
}

void Trace(const std::string& note) { DebugTrace::TraceMsg(10, "clsWebExcel : " + note, DebugTrace::DATA); }

// Picks one part out of a cell address, ignoring case and any other characters: "$b$12" gives "B"
// for the range A to Z and "12" for 0 to 9.
std::string Keep(const std::string& address, char from, char to) {
    std::string kept;
    for (char c : textutil::TrimBlanks(address)) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= from && c <= to) kept += c;
    }
    return kept;
}

// Text already at or over the width comes back whole; nothing is cut.
std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

// std::to_string writes six decimals, so 10 arrives as "10.000000". Stripping zeros stops at the
// point, which leaves "10." and keeps the zero of the ten; the point is then dropped. 12.5 gives
// "12.5".
std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The checks of the settings, in order: the message of the first that fails.
struct SettingsCheck {
    // Returns true when the setting is bad. The message is a second function so that its text is
    // built only for the check that failed.
    bool (*fails)(const WebExcel_Specs&);
    std::string (*message)(const WebExcel_Specs&);
};

std::string FolderOf(const std::string& path) {
    return Lib::GetDriveFromPath(path, false) + Lib::GetDirectoryFromPath(path);
}

// Most entries first ask whether their output is wanted, so settings of an output that is switched
// off cannot block the report. Order matters, as only the first failure is shown: the check that
// some output is chosen comes ahead of those that depend on the choice.
const SettingsCheck kSettingsChecks[] = {
    {[](const WebExcel_Specs& s) { return !s.HTM_CreateFile && !s.XLS_CreateFile; },
     [](const WebExcel_Specs&) {
         return std::string("PROGRAMMER ERROR:  You must choose to create an Excel and/or Web file.");
     }},
    {[](const WebExcel_Specs& s) { return s.HTM_CreateFile && textutil::TrimBlanks(s.HTM_PageTitle).empty(); },
     [](const WebExcel_Specs&) {
         return std::string(
             "PROGRAMMER ERROR:  Web export has been selected and a page title been not title specified.");
     }},
    {[](const WebExcel_Specs& s) { return s.XLS_CreateFile && textutil::TrimBlanks(s.XLS_WorksheetTabName).empty(); },
     [](const WebExcel_Specs&) {
         return std::string(
             "PROGRAMMER ERROR:  Excel export has been selected and worksheet tab name has been "
             "not been specified.");
     }},
    {[](const WebExcel_Specs& s) { return textutil::TrimBlanks(s.ProgressBarMessage).empty(); },
     [](const WebExcel_Specs&) {
         return std::string("PROGRAMMER ERROR:  Progress bar message has been not been specified.");
     }},
    {[](const WebExcel_Specs& s) { return !Lib::ExistsFile(s.InputFileName); },
     [](const WebExcel_Specs& s) { return "File " + s.InputFileName + " does not exist!  Cannot read input file."; }},
    {[](const WebExcel_Specs& s) {
         // An existing file is refused only when overwriting is ruled out; otherwise it passes.
         return s.HTM_CreateFile && s.HTM_DoNotOverwrite && Lib::ExistsFile(s.HTM_FileName);
     },
     [](const WebExcel_Specs& s) {
         return "File " + s.HTM_FileName +
                " already exists.  Please rename of delete the file or select a different file name.";
     }},
    {[](const WebExcel_Specs& s) {
         return s.XLS_CreateFile && s.XLS_DoNotOverwrite && Lib::ExistsFile(s.XLS_FileName);
     },
     [](const WebExcel_Specs& s) {
         return "File " + s.XLS_FileName +
                " already exists.  Please rename of delete the file or select a different file name.";
     }},
    {[](const WebExcel_Specs& s) { return s.HTM_CreateFile && !Lib::ExistsFolder(FolderOf(s.HTM_FileName)); },
     [](const WebExcel_Specs& s) { return "Web export Folder  " + FolderOf(s.HTM_FileName) + " does not exist."; }},
    {[](const WebExcel_Specs& s) { return s.XLS_CreateFile && !Lib::ExistsFolder(FolderOf(s.XLS_FileName)); },
     [](const WebExcel_Specs& s) { return "Excel export Folder  " + FolderOf(s.XLS_FileName) + " does not exist."; }},
    {[](const WebExcel_Specs& s) {
         return s.HTM_CreateFile && textutil::TrimBlanks(s.HTM_BaseFontNameForReport).empty();
     },
     [](const WebExcel_Specs&) { return std::string("HTM_BaseFontNameForReport for web export not specified."); }},
    {[](const WebExcel_Specs& s) {
         return s.XLS_CreateFile && textutil::TrimBlanks(s.XLS_BaseFontNameForReport).empty();
     },
     [](const WebExcel_Specs&) { return std::string("XLS_BaseFontNameForReport for Excel export not specified."); }},
    {[](const WebExcel_Specs& s) { return s.HTM_CreateFile && s.HTM_BaseFontSizeForReport < kMinFontSize; },
     [](const WebExcel_Specs&) {
         return "HTM_BaseFontSizeForReport for web export must not be less than " + std::to_string(kMinFontSize) + ".";
     }},
    {[](const WebExcel_Specs& s) { return s.XLS_CreateFile && s.XLS_BaseFontSizeForReport < kMinFontSize; },
     [](const WebExcel_Specs&) {
         return "XLS_BaseFontSizeForReport for Excel export must not be less than " + std::to_string(kMinFontSize) +
                ".";
     }},
    {[](const WebExcel_Specs& s) { return s.XLS_CreateFile && s.Minimum_Row_Height_For_Data_Line < kMinRowHeight; },
     [](const WebExcel_Specs&) {
         // Number gives "10" here, where std::to_string on the float would give "10.000000".
         return "Minimum_Row_Height_For_Data_Line for Excel export must not be less than " + Number(kMinRowHeight) +
                ".";
     }},
    {[](const WebExcel_Specs& s) {
         // Both ends are allowed: 1 and 10 pass, 0 and 11 are refused.
         return s.XLS_CreateFile && (s.XLS_NumberOfRowsPerColor < 1 || s.XLS_NumberOfRowsPerColor > kMaxRowsPerColor);
     },
     [](const WebExcel_Specs&) {
         return "Number of rows per color for Excel export must be between 1 and " + std::to_string(kMaxRowsPerColor) +
                ".";
     }},
    {[](const WebExcel_Specs& s) {
         return s.HTM_CreateFile && (s.HTM_NumberOfRowsPerColor < 1 || s.HTM_NumberOfRowsPerColor > kMaxRowsPerColor);
     },
     [](const WebExcel_Specs&) {
         return "Number of rows per color for web export must be between 1 and " + std::to_string(kMaxRowsPerColor) +
                ".";
     }},
};

// Returning false lets a check report and leave in one statement, as in "return Refuse(...)".
bool Refuse(const std::string& message) {
    Trace(message);
    ui::ShowMessage(message, "Quillmark", win::MB_OK);
    return false;
}

}  // namespace

// Reads only the digits, so "$C$12" gives 12, and an address without digits gives 0. Cutting at
// nine digits keeps std::stol from overflowing even where long has 32 bits.
std::int16_t GetRowNumber(const std::string& address) {
    const std::string digits = Keep(address, '0', '9');
    if (digits.empty()) return 0;
    return static_cast<std::int16_t>(std::stol(digits.substr(0, 9)));
}

// Columns count from 1, with two letters read in base 26: Z is 26, AA is 1 * 26 + 1 = 27 and AB is
// 28. No letters, or more than two, give 0.
std::int16_t GetColNumber(const std::string& address) {
    const std::string letters = Keep(address, 'A', 'Z');
    if (letters.size() == 1) return static_cast<std::int16_t>(letters[0] - 'A' + 1);
    if (letters.size() == 2) return static_cast<std::int16_t>((letters[0] - 'A' + 1) * 26 + (letters[1] - 'A' + 1));
    return 0;
}

// Padding both parts gives keys of one shape: field 7 with key "42" becomes "00700042". Without
// it, field 1 with key "23" and field 12 with key "3" would both read "123".
std::string LookupKey(std::int16_t inputField, const std::string& keyText) {
    return PadLeft(std::to_string(inputField), 3) + PadLeft(keyText, 5);
}

clsWebExcel::clsWebExcel() : def_(std::make_unique<Definition>()) {
    DebugTrace::TraceScope trace(10, "clsWebExcel : Class_Initialize");
    // The styles copy their font names from the settings as they stand at construction. A later
    // LetWebExcel_Specs does not reach them; LetStyle or AddStyle does.
    for (const BuiltInStyle& s : kBuiltInStyles) def_->styles.push_back(MakeStyle(s, def_->specs));
    // The local time is the default source, read at each call; SetClock can put another in its
    // place, for instance a fixed time.
    def_->clock = [] {
        win::SYSTEMTIME now{};
        win::GetLocalTime(&now);
        return now;
    };
}

clsWebExcel::~clsWebExcel() { DebugTrace::TraceMsg(10, "clsWebExcel : Class_Terminate", DebugTrace::DATA); }

// Keys and values sit in two parallel vectors, joined by index, so they must grow together. A
// repeated key is stored again and does not replace the first. Searches need LookupKey too, as the
// stored key is padded.
void clsWebExcel::AddLookupEntry(std::int16_t field, const std::string& key, const std::string& value) {
    DebugTrace::TraceScope trace(10, "clsWebExcel : AddLookupEntry");
    def_->lookupKeys.push_back(LookupKey(field, key));
    def_->lookupValues.push_back(value);
}

// The returned number is what AddCellEntry takes as boxBegin and boxEnd, which is how a box gets
// its corners.
std::int16_t clsWebExcel::AddBoxEntry(std::int32_t type) {
    DebugTrace::TraceScope trace(10, "clsWebExcel : AddBoxEntry");
    def_->boxes.push_back({"", "", type});
    return static_cast<std::int16_t>(def_->boxes.size() - 1);
}

// Heights are assigned in call order: the index returned is the row the workbook header applies
// the height to, so no row can be skipped.
std::int16_t clsWebExcel::SetHeaderRowHeight(float height) {
    DebugTrace::TraceScope trace(10, "clsWebExcel : SetHeaderRowHeight");
    def_->rowHeights.push_back(height);
    return static_cast<std::int16_t>(def_->rowHeights.size() - 1);
}

// Addresses are turned into numbers once, here, but nothing is refused yet; the style number is
// checked in CheckCells.
void clsWebExcel::AddCellEntry(float width, const std::string& begin, const std::string& end, std::int16_t style,
                               const std::string& data, std::int32_t flags, std::int16_t boxBegin,
                               std::int16_t boxEnd) {
    DebugTrace::TraceScope trace(10, "clsWebExcel : AddCellEntry");
    WebExcel_Cell cell;
    cell.StyleType = style;
    cell.CellData = data;
    cell.BeginCellAddress = begin;
    cell.EndCellAddress = end;
    cell.FormattingFlags = flags;
    cell.BoxEntryIndex_Begin = boxBegin;
    cell.BoxEntryIndex_End = boxEnd;
    cell.ColumnWidth = width;
    cell.BeginRow = GetRowNumber(begin);
    cell.BeginColumn = GetColNumber(begin);
    // Both ends count, hence the + 1: B2 to D3 spans 3 - 2 + 1 = 2 rows and 4 - 2 + 1 = 3 columns.
    cell.RowSpan = static_cast<std::int16_t>(GetRowNumber(end) - cell.BeginRow + 1);
    cell.ColumnSpan = static_cast<std::int16_t>(GetColNumber(end) - cell.BeginColumn + 1);
    def_->cells.push_back(std::move(cell));
}

// Replaces all settings at once. To change one, take the copy from GetWebExcel_Specs, alter it and
// pass it back.
void clsWebExcel::LetWebExcel_Specs(const WebExcel_Specs& specs) { def_->specs = specs; }

WebExcel_Specs clsWebExcel::GetWebExcel_Specs() const { return def_->specs; }

// Replaces only a style that already exists. A number out of range raises error 9, subscript out
// of range; AddStyle is the one that grows the list.
void clsWebExcel::LetStyle(std::int16_t number, const WebExcel_Style& style) {
    if (number < 1 || number > def_->StyleCount()) throw vb::Error(9);
    def_->styles[static_cast<std::size_t>(number)] = style;
}

WebExcel_Style clsWebExcel::GetStyle(std::int16_t number) const {
    if (number < 1 || number > def_->StyleCount()) throw vb::Error(9);
    return def_->styles[static_cast<std::size_t>(number)];
}

void clsWebExcel::AddStyle(std::int16_t number, const WebExcel_Style& style) {
    if (number < 1) throw vb::Error(9);
    // The extra element is for slot 0, which no style uses. Numbers skipped on the way get default
    // styles: adding 12 to nine styles also creates 10 and 11.
    if (number > def_->StyleCount()) def_->styles.resize(static_cast<std::size_t>(number) + 1);
    def_->styles[static_cast<std::size_t>(number)] = style;
}

// Fields may be added in any order, as the list grows to the number given and gaps hold default
// entries. Using a number again replaces that field.
std::int16_t clsWebExcel::AddInputField(std::int16_t number, const WebExcel_InputField& field) {
    DebugTrace::TraceScope trace(10, "clsWebExcel : AddInputField");
    if (number < 1) throw vb::Error(9);
    if (static_cast<std::size_t>(number) >= def_->inputs.size())
        def_->inputs.resize(static_cast<std::size_t>(number) + 1);
    def_->inputs[static_cast<std::size_t>(number)] = field;
    def_->highestInput = std::max(def_->highestInput, number);
    // One key field and one sub-key field are remembered; if several are marked, the last one
    // added counts.
    if (field.KeyType == KEY) def_->keyField = number;
    if (field.KeyType == SUB_KEY) def_->subKeyField = number;
    return number;
}

// Grows and replaces like AddInputField. The workbook pairs output n with the nth value of a data
// row, so the numbers should run from 1 without gaps.
std::int16_t clsWebExcel::AddOutputField(std::int16_t number, const WebExcel_OutputField& field) {
    DebugTrace::TraceScope trace(10, "clsWebExcel : AddOutputField");
    if (number < 1) throw vb::Error(9);
    if (static_cast<std::size_t>(number) >= def_->outputs.size())
        def_->outputs.resize(static_cast<std::size_t>(number) + 1);
    def_->outputs[static_cast<std::size_t>(number)] = field;
    return number;
}

void clsWebExcel::SetClock(std::function<win::SYSTEMTIME()> clock) { def_->clock = std::move(clock); }

bool clsWebExcel::IsEverythingReadyToGo() {
    DebugTrace::TraceScope trace(5, "clsWebExcel : IsEverythingReadyToGo");
    // Validation comes first so that a refused definition keeps its styles untouched. ApplyColors
    // overwrites colours in place, and switching colours on again afterwards does not bring the
    // old ones back.
    if (!Validate()) return false;
    ApplyColors();
    def_->ready = true;
    return true;
}

bool clsWebExcel::Validate() {
    for (const SettingsCheck& check : kSettingsChecks)
        if (check.fails(def_->specs)) return Refuse(check.message(def_->specs));
    // The cells are looked at only once all settings have passed.
    return CheckCells();
}

// The header cells: style numbers that exist, and one row of column headers, which gives
// the first data row and the data area's columns.
bool clsWebExcel::CheckCells() {
    std::int16_t firstDataRow = 0, first = 0, last = 0;
    for (const WebExcel_Cell& cell : def_->cells) {
        if (cell.StyleType > def_->StyleCount())
            return Refuse("PROGRAMMER ERROR:  You have specified a style number (" + std::to_string(cell.StyleType) +
                          ") that does not exist for a cell entry " + cell.BeginCellAddress + ":" +
                          cell.EndCellAddress + " = " + cell.CellData);
        // Cells of other styles need only the style check; the rest of the loop measures the data
        // area.
        if (cell.StyleType != STYLE_COLUMN_HEADER) continue;
        // Data starts in the row below the column headers. The first header cell sets that row and
        // the later ones must agree with it.
        const auto row = static_cast<std::int16_t>(cell.BeginRow + 1);
        if (firstDataRow == 0) firstDataRow = row;
        else if (row != firstDataRow)
            return Refuse(
                "PROGRAMMER ERROR:  You may only use one row to display column headers (STYLE = "
                "STYLE_COLUMN_HEADER");
        const std::int16_t begin = cell.BeginColumn, end = GetColNumber(cell.EndCellAddress);
        // Zero stands for not set yet, since columns count from 1. Taking the smallest start and
        // largest end lets headers come in any order: C5 followed by A5:B5 gives columns 1 to 3,
        // with data from row 6.
        if (first == 0 || begin < first) first = begin;
        if (last == 0 || end > last) last = end;
    }
    if (firstDataRow == 0)
        return Refuse("PROGRAMMER ERROR:  You must provide at least one column header (STYLE = STYLE_COLUMN_HEADER");
    // Stored only after the whole loop has passed, so a refusal leaves the earlier values in
    // place.
    def_->firstDataRow = firstDataRow;
    def_->firstColumn = first;
    def_->lastColumn = last;
    return true;
}

void clsWebExcel::ApplyColors() {
    const WebExcel_Specs& s = def_->specs;
    for (std::size_t i = 1; i < def_->styles.size(); ++i) {
        // Switching colours off whitens every style, headers included, and does so separately for
        // the web page and the workbook.
        if (!s.HTM_UseColors) def_->styles[i].HTM_BackgroundColor = kWhiteWeb;
        if (!s.XLS_UseColors) def_->styles[i].XLS_Color = kWhiteExcel;
    }
    // Numbers 8 and 9 are the two DataRow_2 styles, the data rows with a coloured background in
    // the built-in table. Whitening just these gives plain data rows while the headers keep their
    // colours.
    for (std::size_t i : {std::size_t{8}, std::size_t{9}}) {
        if (i >= def_->styles.size()) continue;
        if (s.XLS_DoNotColorRows) def_->styles[i].XLS_Color = kWhiteExcel;
        if (s.HTM_DoNotColorRows) def_->styles[i].HTM_BackgroundColor = kWhiteWeb;
    }
}

}  // namespace Reports
