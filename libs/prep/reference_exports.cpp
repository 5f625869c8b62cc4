// The exports of the reference lists and of a master's release steps.
#include "libs/abi/QmPrep32.h"
#include "libs/prep/export_run.h"
#include "libs/prep/master_reference.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/pull_table.h"
#include "libs/prep/ref_rec_job.h"
#include "libs/prep/release.h"

// A null path is turned away before the run is set up.
QM_EXPORT int32_t QMAPI BuildMRL(const char* mstPath) {
    if (mstPath == nullptr) return 0;
    return qmprep::RunExport(0, [&] { return qmprep::BuildMasterReferenceFiles(mstPath); });
}

// A null path gives -1 here, where the other exports that return a number give 0.
QM_EXPORT int32_t QMAPI RefIndex(const char* listPath, int32_t supplemental) {
    if (listPath == nullptr) return -1;
    return qmprep::RunExport(-1, [&] { return qmprep::IndexReferenceList(listPath, supplemental != 0); });
}

QM_EXPORT int32_t QMAPI RefRecJob(uint32_t hWnd, const char* projpath, const char* wrkDir, const char* Hitlist,
                                  int32_t IsJob, int32_t Flag, const char* refLstPth) {
    // The run tests for Flag above 1 and for exactly 3, so a 4 would strip the sections and then
    // go on to reconcile them; other values are refused here. The hit list and the reference list
    // may be null.
    if (projpath == nullptr || Flag < 0 || Flag > 3) return 0;
    return qmprep::RunExport(0, [&] {
        return qmprep::GenerateReferenceArticles(static_cast<win::HWND>(hWnd), projpath, wrkDir, Hitlist, IsJob != 0,
                                                 Flag, refLstPth);
    });
}

QM_EXPORT void QMAPI GenPullTable(const char* srcDir, const char* dstDir, int32_t updAbrDlg, int32_t isMaster,
                                  int32_t lOpt) {
    if (srcDir == nullptr || dstDir == nullptr) return;
    qmprep::RunExport([&] {
        // Only a master's table takes titles from its sections, which the form decides.
        if (isMaster != 0) qmprep::ReadFormFlags();
        // The option is cast to unsigned because it is read as a set of bits.
        qmprep::GeneratePullTable(srcDir, dstDir, updAbrDlg != 0, isMaster != 0, static_cast<uint32_t>(lOpt));
    });
}

QM_EXPORT void QMAPI MarkAsSubType(const char* folder, int32_t count, int32_t mode, int32_t writeHdr,
                                   int32_t showProgress) {
    if (folder == nullptr) return;
    qmprep::RunExport([&] {
        // Must come before the marking, which picks the plain or the XML spelling of the mark from
        // these flags.
        qmprep::ReadFormFlags();
        qmprep::MarkSubmittalFormat(folder, count, mode, writeHdr != 0, showProgress != 0);
    });
}

QM_EXPORT int32_t QMAPI ReleaseProc(uint32_t hWnd, const char* path, const char* Master, int32_t tocFlg, int32_t scpFlg,
                                    int32_t pullFlg, int32_t mstrRef, int32_t revRef, int32_t lOpt, int32_t isMaster,
                                    int32_t setSubType) {
    if (path == nullptr || Master == nullptr) return 0;
    // Filled by position: the order must match the members of ReleaseSteps, and as most are plain
    // booleans the compiler would not notice a swap. The last value goes through as a number.
    const qmprep::ReleaseSteps steps{tocFlg != 0, scpFlg != 0,   pullFlg != 0, mstrRef != 0,
                                     revRef != 0, isMaster != 0, setSubType};
    return qmprep::RunExport(0, [&] {
        return qmprep::ReleaseMaster(static_cast<win::HWND>(hWnd), path, Master, steps, static_cast<uint32_t>(lOpt));
    });
}
