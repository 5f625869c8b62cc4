/*
 * Turns the tailoring options' work file into a web page by describing the page to the report
 * writer and letting it do the writing. Create_HTM_Files runs the steps in order: files and
 * colouring first, then the header cells and their boxes, then the columns, and last the writer's
 * validation and the writing itself. The layout lives in constant tables that the two Define
 * functions walk from top to bottom, so the order of the entries is the order in which the writer
 * receives them. What is defined collects in the writer passed in; nothing is kept here between
 * calls.
 */
#include "explorer/tailoring/TailorWebPage.h"

#include "explorer/base/BlankTrim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/tailoring/TailorReport.h"
#include "explorer/tailoring/TailoringFolders.h"

namespace Tailoring {

namespace {

using namespace Reports;

// A cell spans begin to end, as A1 to G1 for the page heading. Only the column headings of row 8
// give a width; the cells above them leave it 0.
struct HeaderCell {
    float width;
    const char* begin;
    const char* end;
    std::int16_t style;
    const char* text;  // null: the job's next text (title, location, contract)
    std::int32_t flags;
    std::int16_t boxBegin, boxEnd;  // 1 or 2 for the boxes made, 0 for none
};

// Box 1 begins at A2 and ends at G6, around the job block; box 2 runs from A8 to G8, around the
// column headings. The null texts at C2, C4 and C5 take title, location and contract in this
// order, so adding or moving a null cell also means changing jobTexts in DefineHeaderData.
constexpr HeaderCell kHeaderCells[] = {
    {0, "A1", "G1", STYLE_REPORT_HEADER, "TAILORING OPTIONS", MEDIUM_BOX, 0, 0},
    {0, "A2", "B2", STYLE_ROW_HEADER_LABEL, "TITLE:", THIN_BOX, 1, 0},
    {0, "C2", "G2", STYLE_ROW_HEADER_DATA, nullptr, THIN_BOX, 0, 0},
    {0, "A3", "B3", STYLE_ROW_HEADER_LABEL, "JOB NAME:", THIN_BOX, 0, 0},
    {0, "C3", "G3", STYLE_ROW_HEADER_DATA, "", THIN_BOX, 0, 0},
    {0, "A4", "B4", STYLE_ROW_HEADER_LABEL, "LOCATION:", THIN_BOX, 0, 0},
    {0, "C4", "G4", STYLE_ROW_HEADER_DATA, nullptr, THIN_BOX, 0, 0},
    {0, "A5", "B5", STYLE_ROW_HEADER_LABEL, "CONTRACT NO:", THIN_BOX, 0, 0},
    {0, "C5", "G5", STYLE_ROW_HEADER_DATA, nullptr, THIN_BOX, 0, 0},
    {0, "A6", "B6", STYLE_ROW_HEADER_LABEL, "CONTRACTOR:", THIN_BOX, 0, 0},
    {0, "C6", "G6", STYLE_ROW_HEADER_DATA, "", THIN_BOX, 0, 1},
    {0, "A7", "G7", STYLE_COLUMN_GROUP_HEADER, "", 0, 0, 0},
    {7.51f, "A8", "A8", STYLE_COLUMN_HEADER, "Line", THIN_BOX, 2, 0},
    {7.51f, "B8", "B8", STYLE_COLUMN_HEADER, "Remove", THIN_BOX, 0, 0},
    {14.1f, "C8", "C8", STYLE_COLUMN_HEADER, "Section Number", THIN_BOX, 0, 0},
    {40.1f, "D8", "D8", STYLE_COLUMN_HEADER, "Specification Section", THIN_BOX, 0, 0},
    {20.1f, "E8", "E8", STYLE_COLUMN_HEADER, "Tailoring Option", THIN_BOX, 0, 0},
    {5.01f, "F8", "F8", STYLE_COLUMN_HEADER, "Count", THIN_BOX, 0, 0},
    {25.1f, "G8", "G8", STYLE_COLUMN_HEADER, "Comments", THIN_BOX, 0, 2},
};

// One height for each of the header rows 1 to 8; row 7, only 1 high, separates the job block from
// the column headings.
constexpr float kRowHeights[] = {30, 15, 15, 15, 15, 15, 1, 22};

constexpr std::int32_t kNumberFlags = RIGHT_JUSTIFY | NUMBER_COMMAS_YES_DECIMALS_NO;

// The page's columns in order; a column of an input value declares its field just before it.
struct Column {
    std::int32_t type;
    std::int32_t flags;
    std::int16_t field;  // 0: none
    const char* name;
    std::int16_t key;
};

// The position in this table becomes the output column's number, so the order must match the
// headings in A8 to G8. Field numbers count the input values alone, which is why the sixth column,
// Count, reads field 4.
constexpr Column kColumns[] = {
    {OUTPUT_LINE_NUMBER, kNumberFlags, 0, "", NO_KEY},
    {OUTPUT_EMPTY, 0, 0, "", NO_KEY},
    {OUTPUT_INPUT_FIELD, 0, 1, "Section Number", KEY},
    {OUTPUT_INPUT_FIELD, 0, 2, "Section Title", NO_KEY},
    {OUTPUT_INPUT_FIELD, 0, 3, "Tailoring Option Name", NO_KEY},
    {OUTPUT_INPUT_FIELD, kNumberFlags, 4, "Tailoring Option Count", NO_KEY},
    {OUTPUT_EMPTY, 0, 0, "", NO_KEY},
};

// The writer's specs come in by value, so settings not assigned here keep what the writer had.
// Work folder C:\Work gives the page C:\Work\prntdata\TailoringOptionData.HTM.
WebExcel_Specs PageSpecs(WebExcel_Specs specs, const std::string& workFolder, const WebPageChoices& c) {
    const std::string folder = workFolder + kPrintFolder;
    specs.HTM_CreateFile = c.CreateWebFile_chk != 0;
    specs.InputFileName = folder + kOptionDataFile;
    specs.HTM_FileName = folder + kOptionPageFile;
    specs.HTM_DoNotOverwrite = false;
    specs.HTM_UseColors = c.WebUseColor_chk == 1;
    specs.HTM_DoNotColorRows = c.WebDoNotColorRows_rad;
    specs.HTM_ColorByKeyField = c.WebBySelectionNumber_rad;
    specs.HTM_ColorEveryNRows = c.WebEveryOtherRow_rad;
    specs.HTM_NumberOfRowsPerColor = RowsPerColor(c.WebNumberOfRowsPerColor_txt);
    specs.HTM_UsePercentageWidths = true;
    specs.Minimum_Row_Height_For_Data_Line = 18.75f;
    specs.HTM_PageTitle = "Quillmark Tailoring Options Data";
    specs.ProgressBarMessage = "Processing Submittal Register Rows...";
    return specs;
}

void DefineHeaderData(clsWebExcel& writer, const RegisterJob& job) {
    DebugTrace::TraceScope trace(5, "frmExportTailoringOptions : DefineHeaderData");
    // Entry 0 stands for no box, so a cell's boxBegin and boxEnd index this array directly.
    const std::int16_t boxes[] = {0, writer.AddBoxEntry(BOX_MEDIUM), writer.AddBoxEntry(BOX_MEDIUM)};
    const std::string jobTexts[] = {textutil::TrimBlanks(job.Title), textutil::TrimBlanks(job.Location),
                                    textutil::TrimBlanks(job.Contract)};
    for (float height : kRowHeights) writer.SetHeaderRowHeight(height);
    std::size_t nextJobText = 0;
    for (const HeaderCell& cell : kHeaderCells) {
        // Only a null text takes the next job text; an empty string is a text of its own and
        // leaves the cell blank.
        const std::string text = cell.text != nullptr ? std::string(cell.text) : jobTexts[nextJobText++];
        writer.AddCellEntry(cell.width, cell.begin, cell.end, cell.style, text, cell.flags, boxes[cell.boxBegin],
                            boxes[cell.boxEnd]);
    }
}

std::int16_t AddInputField_(clsWebExcel& writer, const WebExcel_InputField& field) {
    return writer.AddInputField(field.InputFieldNumber, field);
}

void AddOutputField_(clsWebExcel& writer, const WebExcel_OutputField& field) {
    writer.AddOutputField(field.ColumnNumber, field);
}

void DefineInputAndOutputFields(clsWebExcel& writer) {
    DebugTrace::TraceScope trace(5, "frmExportTailoringOptions : DefineInputAndOutputFields");
    std::int16_t number = 0;
    for (const Column& column : kColumns) {
        ++number;
        // The input field must be added before its column, because the column refers to it by the
        // number AddInputField returns. The third column passes the number returned for field 1;
        // the first, without input, passes 0.
        const std::int16_t input =
            column.field == 0 ? std::int16_t{0} : AddInputField_(writer, {column.field, column.name, column.key});
        AddOutputField_(writer, {number, column.type, column.flags, input, 0, 0, "", ""});
    }
}

}  // namespace

bool Create_HTM_Files(Reports::clsWebExcel& writer, const std::string& workFolder, const WebPageChoices& choices,
                      const Reports::RegisterJob& job, win::HWND window) {
    DebugTrace::TraceScope trace(5, "frmExportTailoringOptions : Create_HTM_Files");
    writer.LetWebExcel_Specs(PageSpecs(writer.GetWebExcel_Specs(), workFolder, choices));
    DefineHeaderData(writer, job);
    DefineInputAndOutputFields(writer);
    if (!writer.IsEverythingReadyToGo()) {
        TraceExport("The page definition did not validate");
        return false;
    }
    return writer.CreateTheFiles(window);
}

}  // namespace Tailoring
