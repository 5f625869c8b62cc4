#pragma once
// clsWebExcel, the explorer's report writer: a comma-delimited input file, one report row a
// line, written as a web page (XHTML with its own style sheet), an .xlsx workbook, or both,
// each with a header block of labelled cells above the data rows.
//
// One object holds one report's definition. A caller:
//   1. creates the object;
//   2. reads GetWebExcel_Specs, sets the fields that differ from the defaults (at least one
//      output, the file names, the title or tab name, the progress message) and writes the
//      record back with LetWebExcel_Specs;
//   3. optionally changes styles (GetStyle / LetStyle) or adds them (AddStyle);
//   4. defines the header: AddBoxEntry per box, SetHeaderRowHeight per header row from row 1,
//      AddCellEntry per cell in row order, exactly one row of cells in STYLE_COLUMN_HEADER
//      carrying the column widths;
//   5. declares the input fields (AddInputField, one KEY, optionally one SUB_KEY), the output
//      columns (AddOutputField, in column order) and lookup values (AddLookupEntry);
//   6. calls IsEverythingReadyToGo and, only when it returns true, CreateTheFiles, which
//      writes the report from the input file as it reads then, again at every call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer/reports/WebExcelRecords.h"
#include "platform/win_types.h"

namespace Reports {

class ReportPage;
class ReportWorkbook;
class ReportProgress;

class clsWebExcel {
public:
    clsWebExcel();
    ~clsWebExcel();
    clsWebExcel(const clsWebExcel&) = delete;
    clsWebExcel& operator=(const clsWebExcel&) = delete;

    // Writes the chosen outputs of a validated report; true when the input was read to its
    // end (also for an empty input, which writes nothing), false after an error (reported
    // in a box) or without a validation. The calling window is disabled while the progress
    // window shows and always enabled again.
    bool CreateTheFiles(win::HWND CallingForm_form);
    // After CreateTheFiles returned false: true when the workbook alone could not be saved
    // (reported in its box), so the web page was still written.
    bool OnlyTheWorkbookFailed() const;
    void AddLookupEntry(std::int16_t InputFieldNumber_i_PARAM, const std::string& LookupKey_str_PARAM,
                        const std::string& LookupValue_str_PARAM);
    std::int16_t AddBoxEntry(std::int32_t BoxType_PARAM);
    std::int16_t SetHeaderRowHeight(float RowHeight_s_PARAM);
    void AddCellEntry(float ColumnWidth_s_PARAM, const std::string& Excel_BeginCellAddress_str_PARAM,
                      const std::string& Excel_EndCellAddress_str_PARAM, std::int16_t StyleType_i_PARAM,
                      const std::string& CellData_str_PARAM, std::int32_t FormattingFlags_L_PARAM,
                      std::int16_t BoxEntryIndex_Begin_i_PARAM, std::int16_t BoxEntryIndex_End_i_PARAM);
    // Validates the definition (the first problem found is shown in a box), applies the
    // colour settings to the styles and derives the first data row and the data columns.
    bool IsEverythingReadyToGo();

    void LetWebExcel_Specs(const WebExcel_Specs& specs);
    WebExcel_Specs GetWebExcel_Specs() const;
    // A style number outside the table raises VB error 9.
    void LetStyle(std::int16_t number, const WebExcel_Style& style);
    WebExcel_Style GetStyle(std::int16_t number) const;
    // Stores the style under the number, growing the table to it (entries between empty).
    void AddStyle(std::int16_t number, const WebExcel_Style& style);
    std::int16_t AddInputField(std::int16_t number, const WebExcel_InputField& field);
    std::int16_t AddOutputField(std::int16_t number, const WebExcel_OutputField& field);

    // The clock of the page's date stamp (the local time unless set).
    void SetClock(std::function<win::SYSTEMTIME()> clock);

    // Read back for the outputs.
    struct Definition;
    const Definition& Defined() const { return *def_; }

private:
    struct Writing;
    bool Validate();
    bool CheckCells();
    void ApplyColors();
    bool Run(win::HWND owner);
    void Initialize_Processing(win::HWND owner, std::int64_t inputSize);
    void CheckForChangeInKeyFields(bool lastRow);
    void WriteOutRowData();
    void Finalize_HTM_and_XLS_Processing();

    std::unique_ptr<Definition> def_;
    std::unique_ptr<Writing> run_;  // while CreateTheFiles runs
    bool bookFailed_ = false;       // of the last CreateTheFiles
};

// The definition as the outputs read it: settings, tables (indexed from 1; entry 0 unused)
// and the values the validation derives.
struct clsWebExcel::Definition {
    WebExcel_Specs specs;
    std::vector<WebExcel_Style> styles = std::vector<WebExcel_Style>(1);
    std::vector<WebExcel_InputField> inputs = std::vector<WebExcel_InputField>(1);
    std::vector<WebExcel_OutputField> outputs = std::vector<WebExcel_OutputField>(1);
    std::vector<std::string> lookupKeys, lookupValues;
    std::vector<WebExcel_Cell> cells;
    std::vector<WebExcel_Box> boxes = std::vector<WebExcel_Box>(1);
    std::vector<float> rowHeights = std::vector<float>(1);
    std::int16_t keyField = 0, subKeyField = 0, highestInput = 0;
    std::int16_t firstDataRow = 0;
    std::int16_t firstColumn = 0, lastColumn = 0;  // column numbers of the data area
    bool ready = false;
    std::function<win::SYSTEMTIME()> clock;

    std::int16_t StyleCount() const { return static_cast<std::int16_t>(styles.size() - 1); }
    std::int16_t OutputCount() const { return static_cast<std::int16_t>(outputs.size() - 1); }
};

// Cell addresses: the row number of the address's digits (0 for none), the column number
// of its letters (A 1, Z 26, AA 27; 0 for none or more than two letters).
std::int16_t GetRowNumber(const std::string& address);
std::int16_t GetColNumber(const std::string& address);

// The lookup table's key of an input field and a key text: the field as three digits and
// the text as five, each padded with leading zeros (a longer text is kept whole).
std::string LookupKey(std::int16_t inputField, const std::string& keyText);

// A line split into its fields (ParseCommaDelimitedRow): at most `capacity` fields are
// kept; `overflow` is set when the line holds more.
std::vector<std::string> SplitInputLine(const std::string& line, std::size_t capacity, bool& overflow);

}  // namespace Reports
