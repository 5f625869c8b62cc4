// The exports of job processing and division names.
#include "libs/abi/QmPrep32.h"
#include "libs/common/export_guard.h"
#include "libs/prep/division.h"
#include "libs/prep/export_run.h"
#include "libs/prep/job_process.h"

// A null record gives 0 before a run begins; 0 is also the failure value handed to RunExport.
QM_EXPORT int32_t QMAPI ProcessJob(uint32_t hWnd, PrintFormat* Format, const char* wrkDir, const char* Seclist,
                                   const char* Tpllist) {
    if (Format == nullptr) return 0;
    return qmprep::RunExport(
        0, [&] { return qmprep::ProcessJob(static_cast<win::HWND>(hWnd), *Format, wrkDir, Seclist, Tpllist); });
}

QM_EXPORT int32_t QMAPI GetDivisionNumber(const char* name) { return qmprep::DivisionNumber(name); }

// The cast keeps the option bits as they arrive signed. Buffer is also the guard's failure value,
// so the caller gets its own pointer back.
QM_EXPORT char* QMAPI GetDivision(int32_t num, char* Buffer, int32_t iSiz, int32_t lOpt, int32_t iStyle) {
    return qmcommon::ExportGuard(
        Buffer, [&] { return qmprep::DivisionTitle(num, Buffer, iSiz, static_cast<uint32_t>(lOpt), iStyle != 0); });
}
