#pragma once
// The submittal register's fixed report: bexo4710.txt of a job's print folder written as
// bexo4710.HTM and bexo4710.xlsx beside it through the report writer, with the register's
// header block, its 21 columns and the submittal descriptions; only the colouring and the
// outputs come from the export dialog's choices.
#include <cstdint>
#include <string>

#include "explorer/base/DebugTrace.h"
#include "explorer/reports/clsWebExcel.h"

namespace Reports {

inline constexpr const char* kRegisterDataFile = "bexo4710.txt";
inline constexpr const char* kRegisterPageFile = "bexo4710.htm";
inline constexpr const char* kRegisterWorkbookFile = "bexo4710.xlsx";
// The print data folder, as appended to a work folder.
inline constexpr const char* kPrintFolder = "\\prntdata\\";

// A trace line of the register's export.
inline void RegisterTrace(const std::string& note) {
    DebugTrace::TraceMsg(5, "frmSubmittalRegister : " + note, DebugTrace::DATA);
}

// The export dialog's controls that the report reads: check boxes 0 or 1, option buttons,
// and the rows-per-colour texts.
struct RegisterChoices {
    std::int16_t CreateWebFile_chk = 0;
    std::int16_t CreateExcelFile_chk = 0;
    std::int16_t WebUseColor_chk = 0;
    std::int16_t ExcelUseColor_chk = 0;
    bool WebDoNotColorRows_rad = true, WebBySelectionNumber_rad = false, WebEveryOtherRow_rad = false;
    bool ExcelDoNotColorRows_rad = true, ExcelBySelectionNumber_rad = false, ExcelEveryOtherRow_rad = false;
    std::string WebNumberOfRowsPerColor_txt = "3";
    std::string ExcelNumberOfRowsPerColor_txt = "3";
    std::int16_t ExcelBoldLinesBetweenSections_chk = 0;
};

// The job's header texts the report shows (trimmed by the report).
struct RegisterJob {
    std::string Title;
    std::string Location;
    std::string Contract;
};

// A rows-per-colour text as a number: its leading numeric part (0 when there is none),
// rounded to the nearest whole number, halves to even.
std::int16_t RowsPerColor(const std::string& text);

// Defines the register report on the writer, validates it and writes the files into the
// work folder's "\prntdata\" (the folder without a trailing backslash); the result of
// CreateTheFiles, false when the definition did not validate.
bool Create_HTM_and_XLS_Files(clsWebExcel& writer, const std::string& workFolder, const RegisterChoices& choices,
                              const RegisterJob& job, win::HWND window);

}  // namespace Reports
