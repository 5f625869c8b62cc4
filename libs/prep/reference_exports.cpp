// The exports of the reference lists.
#include "libs/abi/QmPrep32.h"
#include "libs/prep/export_run.h"
#include "libs/prep/master_reference.h"

QM_EXPORT int32_t QMAPI BuildMRL(const char* mstPath) {
    if (mstPath == nullptr) return 0;
    return qmprep::RunExport(0, [&] { return qmprep::BuildMasterReferenceFiles(mstPath); });
}

QM_EXPORT int32_t QMAPI RefIndex(const char* listPath, int32_t supplemental) {
    if (listPath == nullptr) return -1;
    return qmprep::RunExport(-1, [&] { return qmprep::IndexReferenceList(listPath, supplemental != 0); });
}
