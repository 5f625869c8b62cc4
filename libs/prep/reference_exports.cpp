// The exports of the reference lists.
#include "libs/abi/QmPrep32.h"
#include "libs/prep/export_run.h"
#include "libs/prep/master_reference.h"
#include "libs/prep/ref_rec_job.h"

QM_EXPORT int32_t QMAPI BuildMRL(const char* mstPath) {
    if (mstPath == nullptr) return 0;
    return qmprep::RunExport(0, [&] { return qmprep::BuildMasterReferenceFiles(mstPath); });
}

QM_EXPORT int32_t QMAPI RefIndex(const char* listPath, int32_t supplemental) {
    if (listPath == nullptr) return -1;
    return qmprep::RunExport(-1, [&] { return qmprep::IndexReferenceList(listPath, supplemental != 0); });
}

QM_EXPORT int32_t QMAPI RefRecJob(uint32_t hWnd, const char* projpath, const char* wrkDir, const char* Hitlist,
                                  int32_t IsJob, int32_t Flag, const char* refLstPth) {
    if (projpath == nullptr || Flag < 0 || Flag > 3) return 0;
    return qmprep::RunExport(0, [&] {
        return qmprep::GenerateReferenceArticles(static_cast<win::HWND>(hWnd), projpath, wrkDir, Hitlist, IsJob != 0,
                                                 Flag, refLstPth);
    });
}
