// The exports of the renumbering and conversion runs.
#include "libs/abi/QmPrep32.h"
#include "libs/prep/export_run.h"
#include "libs/prep/renumber_run.h"

// Hands the two exported calls, with their arguments unchanged, to the batch runs through
// RunExport, so that the work of each starts inside that wrapper and the export returns what it
// gives back.
QM_EXPORT int32_t QMAPI ConvertToAutoNumbering(uint32_t hWnd, const char* errPath, const char* mstPath,
                                               const char* Seclist, int32_t numToDo) {
    return qmprep::RunExport(0, [&] { return qmprep::ConvertSections(hWnd, errPath, mstPath, Seclist, numToDo); });
}

QM_EXPORT int32_t QMAPI ProcRenumSec(uint32_t hWnd, const char* errPath, const char* mstPath, const char* Seclist,
                                     int32_t numToDo) {
    return qmprep::RunExport(0, [&] { return qmprep::RenumberSections(hWnd, errPath, mstPath, Seclist, numToDo); });
}
