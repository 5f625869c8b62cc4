#pragma once
// The tailoring options' web page: the work file TailoringOptionData.txt of the print data
// folder written as TailoringOptionData.HTM beside it through the report writer, with the
// job's header block and seven columns; only the colouring comes from the export dialog.
#include <cstdint>
#include <string>

#include "explorer/base/DebugTrace.h"
#include "explorer/reports/SubmittalRegisterReport.h"
#include "explorer/reports/clsWebExcel.h"
#include "platform/win_types.h"

namespace Tailoring {

inline constexpr const char* kOptionPageFile = "TailoringOptionData.HTM";

// A data line of the export's trace, under the export dialog's name.
inline void TraceExport(const std::string& note) {
    DebugTrace::TraceMsg(5, "frmExportTailoringOptions : " + note, DebugTrace::DATA);
}

// The export dialog's web controls the page reads: check boxes 0 or 1, the option buttons
// and the rows-per-colour text.
struct WebPageChoices {
    std::int16_t CreateWebFile_chk = 0;
    std::int16_t WebUseColor_chk = 0;
    bool WebDoNotColorRows_rad = true, WebBySelectionNumber_rad = false, WebEveryOtherRow_rad = false;
    std::string WebNumberOfRowsPerColor_txt = "1";
};

// Defines the page on the writer, validates it and writes it into the work folder's
// "\prntdata\" (the folder without a trailing backslash); the result of CreateTheFiles,
// false when the definition did not validate. The job's texts are trimmed here.
bool Create_HTM_Files(Reports::clsWebExcel& writer, const std::string& workFolder, const WebPageChoices& choices,
                      const Reports::RegisterJob& job, win::HWND window);

}  // namespace Tailoring
