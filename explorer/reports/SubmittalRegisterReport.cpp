/*
 * Builds the fixed definition of one report and has a clsWebExcel write it.
 * Create_HTM_and_XLS_Files is the way in: it overlays file names and colouring on the writer's
 * settings, adds the header, adds the fields, and then validates before writing. The constant
 * tables hold the layout, and the Define functions walk them in order, so a table's order decides
 * cell, column and lookup numbering. The only state that passes between the steps is the writer
 * itself.
 */
#include "explorer/reports/SubmittalRegisterReport.h"

#include <cmath>
#include <cstdlib>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/TraceScope.h"
#include "libs/abi/submittal_register_fields.h"

namespace Reports {

namespace {

using submittal_register::Field;
using submittal_register::Number;

// A header cell runs from begin to end, so M1 to U5 is one merged cell. A null text takes the next
// job text in table order, which ties the order of the null rows to the order of jobTexts in
// DefineHeaderData.
struct HeaderCell {
    const char* begin;
    const char* end;
    std::int16_t style;
    const char* text;  // null: a text of the job
    std::int32_t flags;
    // Nonzero only in the row 8 cells, one for each column A to U. The web page sums these widths
    // and writes one col element per nonzero width, so a width on a cell of another row would add
    // a column to it.
    float width;
    // A box opens at the cell that names it in boxBegin and closes at the one that names it in
    // boxEnd. Box 3, for example, opens at J8 and closes at L8, around the three contractor
    // schedule columns.
    std::int16_t boxBegin, boxEnd;  // numbers of the boxes created, 0 for none
};

// The job's texts go into cells 2, 7 and 9 (E1, E3, E4).
constexpr HeaderCell kHeaderCells[] = {
    {"A1", "D1", 2, "TITLE:", 1, 0, 1, 0},
    {"E1", "L1", 3, nullptr, 1, 0, 0, 0},
    {"M1", "U5", 1, "SUBMITTAL REGISTER", 2, 0, 0, 0},
    {"A2", "D2", 2, "JOB NAME:", 1, 0, 0, 0},
    {"E2", "L2", 3, "", 1, 0, 0, 0},
    {"A3", "D3", 2, "LOCATION:", 1, 0, 0, 0},
    {"E3", "L3", 3, nullptr, 1, 0, 0, 0},
    {"A4", "D4", 2, "CONTRACT NO:", 1, 0, 0, 0},
    {"E4", "L4", 3, nullptr, 1, 0, 0, 0},
    {"A5", "D5", 2, "CONTRACTOR:", 1, 0, 0, 0},
    {"E5", "L5", 3, "", 1, 0, 0, 1},
    {"A6", "I6", 4, "", 2, 0, 0, 0},
    {"J6", "L6", 4, "CONTRACTOR SCHEDULE DATES", 2, 0, 0, 0},
    {"M6", "N6", 4, "CONTRACTOR ACTION", 2, 0, 0, 0},
    {"O6", "O6", 4, "", 2, 0, 0, 0},
    {"P6", "S6", 4, "APPROVING AUTHORITY", 2, 0, 0, 0},
    {"T6", "U6", 4, "", 2, 0, 0, 0},
    {"A7", "U7", 4, "", 0, 0, 0, 0},
    {"A8", "A8", 5, "Line", 1, 7.51f, 2, 0},
    {"B8", "B8", 5, "Act-ivity #", 1, 3.14f, 0, 0},
    {"C8", "C8", 5, "Trans-mittal #", 1, 5.14f, 0, 0},
    {"D8", "D8", 5, "Specification Section", 1, 14.1f, 0, 0},
    {"E8", "E8", 5, "SD #", 1, 3.01f, 0, 0},
    {"F8", "F8", 5, "SD Description", 1, 24.86f, 0, 0},
    {"G8", "G8", 5, "Item Submitted", 1, 28.43f, 0, 0},
    {"H8", "H8", 5, "Paragraph #", 1, 8.71f, 0, 0},
    {"I8", "I8", 5, "Classi-fication: GOVT or A/E Revwr", 1, 8.01f, 0, 2},
    {"J8", "J8", 5, "Submit", 1, 7.14f, 3, 0},
    {"K8", "K8", 5, "Approval Needed By", 1, 7.14f, 0, 0},
    {"L8", "L8", 5, "Material Needed By", 1, 7.14f, 0, 3},
    {"M8", "M8", 5, "Action Code", 1, 5.01f, 4, 0},
    {"N8", "N8", 5, "Date Of Action", 1, 7.14f, 0, 4},
    {"O8", "O8", 5, "Date FWD to APPR / Auth   -     Date RCD From CONTR", 2, 8.01f, 0, 0},
    {"P8", "P8", 5, "Date FWD To Other Revwr", 1, 7.14f, 5, 0},
    {"Q8", "Q8", 5, "Date RCD From Other Revwr", 1, 7.14f, 0, 0},
    {"R8", "R8", 5, "Action Code", 1, 5.01f, 0, 0},
    {"S8", "S8", 5, "Date Of Action", 1, 7.14f, 0, 5},
    {"T8", "T8", 5, "Mailed To CONTR/ Date RCD From APPR Authority", 1, 8.01f, 6, 0},
    {"U8", "U8", 5, "Remarks", 1, 10, 0, 6},
};

// Handed over in order for header rows 1 to 8: row 7 is the thin A7 to U7 strip, and row 8 is tall
// enough for the long column headings.
constexpr float kRowHeights[] = {15, 15, 15, 15, 15, 30, 1, 75};

// The number is the field's position in an input line, counted from 1, because the run stores the
// split fields from index 1 on.
struct InputField {
    std::int16_t number;
    const char* name;
    std::int16_t key;
};

// One column of the report. Its place in kColumns gives its number, so inserting an entry shifts
// the columns after it away from their headings in row 8.
struct OutputColumn {
    std::int32_t type;
    std::int32_t flags;
    InputField a;  // number 0: none
    InputField b;
};

// Number 0 makes declare return 0 without adding anything to the writer.
constexpr InputField kNone{0, "", 0};
// As the KEY field, a change in its value starts a new group of rows for colouring by key and for
// the bold boxes.
constexpr InputField kSection{Number(Field::Section), "Specification Section Number", KEY};
// Used by two columns: E shows the number itself and F looks up its description. As the SUB_KEY it
// changes the shade within one section.
constexpr InputField kSdNumber{Number(Field::SdNumber), "SD Number", SUB_KEY};

// Columns A to U; a column's input fields are declared before it when they are new.
constexpr OutputColumn kColumns[] = {
    {OUTPUT_LINE_NUMBER, RIGHT_JUSTIFY | NUMBER_COMMAS_YES_DECIMALS_NO | FREEZE_PANES_HERE, kNone, kNone},
    {OUTPUT_INPUT_FIELD, 0, {Number(Field::Activity), "Activity Number", 0}, kNone},
    {OUTPUT_INPUT_FIELD, 0, {Number(Field::Transmittal), "Transmittal Number", 0}, kNone},
    {OUTPUT_INPUT_FIELD, DO_NOT_TREAT_AS_NUMBER, kSection, kNone},
    {OUTPUT_INPUT_FIELD, CENTER_JUSTIFY | DO_NOT_TREAT_AS_NUMBER, kSdNumber, kNone},
    {OUTPUT_LOOKUP, 0, kSdNumber, kNone},
    {OUTPUT_INPUT_FIELD, 0, {Number(Field::Items), "Items submitted Description", 0}, kNone},
    {OUTPUT_INPUT_FIELD, DO_NOT_TREAT_AS_NUMBER, {Number(Field::Paragraph), "Paragraph Number", 0}, kNone},
    {OUTPUT_TWO_FIELDS,
     0,
     {Number(Field::Classification), "Classification Column Part 1", 0},
     {Number(Field::Approver), "Classification Column Part 2", 0}},
    {OUTPUT_EMPTY, DATE_MM_DD_YY, kNone, kNone},
    {OUTPUT_EMPTY, DATE_MM_DD_YY, kNone, kNone},
    {OUTPUT_EMPTY, DATE_MM_DD_YY, kNone, kNone},
    {OUTPUT_EMPTY, 0, kNone, kNone},
    {OUTPUT_EMPTY, DATE_MM_DD_YY, kNone, kNone},
    {OUTPUT_EMPTY, DATE_MM_DD_YY, kNone, kNone},
    {OUTPUT_EMPTY, DATE_MM_DD_YY, kNone, kNone},
    {OUTPUT_EMPTY, DATE_MM_DD_YY, kNone, kNone},
    {OUTPUT_EMPTY, 0, kNone, kNone},
    {OUTPUT_EMPTY, DATE_MM_DD_YY, kNone, kNone},
    {OUTPUT_EMPTY, DATE_MM_DD_YY, kNone, kNone},
    {OUTPUT_EMPTY, 0, kNone, kNone},
};

// The position is the lookup key: the first entry answers to "1" and the last to "11", so
// reordering changes which description a row shows. The \x92 is the windows-1252 apostrophe,
// matching the encoding the web page declares; the escape ends there only because "s" is not a
// hexadecimal digit.
constexpr const char* kDescriptions[] = {
    "Preconstruction Submittals",
    "Shop Drawings",
    "Product Data",
    "Samples",
    "Design Data",
    "Test Reports",
    "Certificates",
    "Manufacturer\x92s Instructions",
    "Manufacturer\x92s Field Reports",
    "Operation and Maintenance Data",
    "Closeout Submittals",
};

// Starts from the writer's current settings, so those not assigned here, such as the base fonts,
// keep their values.
WebExcel_Specs RegisterSpecs(WebExcel_Specs specs, const std::string& workFolder, const RegisterChoices& c) {
    // kPrintFolder begins with a backslash, which is why the work folder has to come without a
    // trailing one. The input and both outputs share this folder.
    const std::string folder = workFolder + kPrintFolder;
    specs.HTM_CreateFile = c.CreateWebFile_chk != 0;
    specs.XLS_CreateFile = c.CreateExcelFile_chk != 0;
    specs.InputFileName = folder + kRegisterDataFile;
    specs.HTM_FileName = folder + kRegisterPageFile;
    specs.XLS_FileName = folder + kRegisterWorkbookFile;
    // Set explicitly because the record starts both of these as true.
    specs.HTM_DoNotOverwrite = false;
    specs.XLS_DoNotOverwrite = false;
    specs.XLS_UseColors = c.ExcelUseColor_chk == 1;
    specs.HTM_UseColors = c.WebUseColor_chk == 1;
    specs.XLS_DoNotColorRows = c.ExcelDoNotColorRows_rad;
    specs.XLS_ColorByKeyField = c.ExcelBySelectionNumber_rad;
    specs.XLS_ColorEveryNRows = c.ExcelEveryOtherRow_rad;
    specs.HTM_DoNotColorRows = c.WebDoNotColorRows_rad;
    specs.HTM_ColorByKeyField = c.WebBySelectionNumber_rad;
    specs.HTM_ColorEveryNRows = c.WebEveryOtherRow_rad;
    // Text that holds no usable number arrives as 0, not as the record's default of 3.
    specs.XLS_NumberOfRowsPerColor = RowsPerColor(c.ExcelNumberOfRowsPerColor_txt);
    specs.HTM_NumberOfRowsPerColor = RowsPerColor(c.WebNumberOfRowsPerColor_txt);
    specs.XLS_BoldLinesBetweenKeys = c.ExcelBoldLinesBetweenSections_chk == 1;
    specs.HTM_UsePercentageWidths = true;
    specs.Minimum_Row_Height_For_Data_Line = 18.75f;
    specs.HTM_PageTitle = "Quillmark Submmittal Data";
    specs.XLS_WorksheetTabName = "Submittal Register";
    specs.ProgressBarMessage = "Processing Submittal Register Rows...";
    specs.ShowProgressBar = true;
    return specs;
}

// The boxes come first because the cells refer to them by the numbers AddBoxEntry returns.
// boxes[0] stays 0, so a table entry of 0 passes on "no box" without a separate test.
void DefineHeaderData(clsWebExcel& writer, const RegisterJob& job) {
    DebugTrace::TraceScope trace(5, "frmSubmittalRegister : DefineHeaderData");
    std::int16_t boxes[7] = {};
    for (int b = 1; b <= 6; ++b) boxes[b] = writer.AddBoxEntry(BOX_MEDIUM);
    for (float height : kRowHeights) writer.SetHeaderRowHeight(height);
    // Same order as the null cells of the table: E1 takes the title, E3 the location and E4 the
    // contract.
    const std::string jobTexts[] = {textutil::TrimBlanks(job.Title), textutil::TrimBlanks(job.Location),
                                    textutil::TrimBlanks(job.Contract)};
    std::size_t nextJobText = 0;
    for (const HeaderCell& cell : kHeaderCells) {
        // The index moves only on a null text. The table has three of them for three job texts; a
        // fourth would read past the end of the array.
        const std::string text = cell.text != nullptr ? std::string(cell.text) : jobTexts[nextJobText++];
        writer.AddCellEntry(cell.width, cell.begin, cell.end, cell.style, text, cell.flags, boxes[cell.boxBegin],
                            boxes[cell.boxEnd]);
    }
}

std::int16_t AddInputField_(clsWebExcel& writer, std::int16_t number, const std::string& name, std::int16_t key) {
    return writer.AddInputField(number, {number, name, key});
}

void AddOutputField_(clsWebExcel& writer, std::int16_t number, std::int16_t column, std::int32_t type, std::int16_t a,
                     std::int16_t b, std::int16_t c, const std::string& ab, const std::string& bc, std::int32_t flags) {
    writer.AddOutputField(number, {column, type, flags, a, b, c, ab, bc});
}

// Declares each input field before the output column that refers to it, then adds the lookup
// entries for the SD number.
void DefineInputAndOutputFields(clsWebExcel& writer) {
    DebugTrace::TraceScope trace(5, "frmSubmittalRegister : DefineInputAndOutputFields");
    // No column shows these two positions, so the loop over kColumns would not declare them.
    AddInputField_(writer, Number(Field::Unused4), "FIELD NOT USED", NO_KEY);
    AddInputField_(writer, Number(Field::Unused9), "FIELD NOT USED", NO_KEY);
    // One element more than there are fields, since field numbers index it directly and start at
    // 1.
    bool declared[submittal_register::kFieldCount + 1] = {};
    // Adds a field to the writer on first use only. Column E declares the SD number, and column F
    // then gets the same number back without a second declaration.
    const auto declare = [&](const InputField& field) -> std::int16_t {
        if (field.number == 0) return 0;
        if (declared[field.number]) return field.number;
        declared[field.number] = true;
        return AddInputField_(writer, field.number, field.name, field.key);
    };
    std::int16_t number = 0;
    for (const OutputColumn& column : kColumns) {
        ++number;
        const std::int16_t a = declare(column.a);
        const std::int16_t b = declare(column.b);
        AddOutputField_(writer, number, number, column.type, a, b, 0, b != 0 ? " " : "", "", column.flags);
    }
    std::int16_t key = 0;
    // The key is raised before use, so the entries run from "1" to "11".
    for (const char* description : kDescriptions)
        writer.AddLookupEntry(Number(Field::SdNumber), std::to_string(++key), description);
}

}  // namespace

// "4 rows" gives 4, "2.5" gives 2, and "40000" gives 0 because it does not fit 16 bits.
std::int16_t RowsPerColor(const std::string& text) {
    const std::string trimmed = textutil::TrimBlanks(text);
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // strtod also accepts words such as "inf" and "nan", which have no whole-number form.
    if (end == trimmed.c_str() || !std::isfinite(value)) return 0;
    const double rounded = std::nearbyint(value);
    // Checked before the cast, since converting a floating value outside the target's range is
    // undefined.
    if (rounded > 32767 || rounded < -32768) return 0;
    return static_cast<std::int16_t>(rounded);
}

// Validation has to come after all the definitions and before CreateTheFiles, which refuses to run
// on a report that is not marked ready.
bool Create_HTM_and_XLS_Files(clsWebExcel& writer, const std::string& workFolder, const RegisterChoices& choices,
                              const RegisterJob& job, win::HWND window) {
    DebugTrace::TraceScope trace(5, "frmSubmittalRegister : Create_HTM_and_XLS_Files");
    writer.LetWebExcel_Specs(RegisterSpecs(writer.GetWebExcel_Specs(), workFolder, choices));
    DefineHeaderData(writer, job);
    DefineInputAndOutputFields(writer);
    if (!writer.IsEverythingReadyToGo()) {
        RegisterTrace("The report definition did not validate");
        return false;
    }
    return writer.CreateTheFiles(window);
}

}  // namespace Reports
