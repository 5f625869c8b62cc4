/*
 * Runs the chosen release steps on a master folder in a fixed order, between two clearings of the
 * job tables. Cancel is checked before each optional step, so a cancel skips the steps still to
 * come, and the last check decides between the results 2 and 1.
 */
#include "libs/prep/release.h"

#include "libs/common/format.h"
#include "libs/prep/folder_list.h"
#include "libs/prep/job_process.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/master_reference.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/progress.h"
#include "libs/prep/pull_table.h"
#include "libs/prep/text_pool.h"
#include "libs/prep/toc.h"

namespace qmprep {
namespace {

constexpr uint32_t kPassedOn = 0x40000;

}  // namespace

int32_t ReleaseMaster(win::HWND owner, const char* path, const char* master, const ReleaseSteps& steps,
                      uint32_t option) {
    option |= kPassedOn;
    if (!FolderTakesFiles(path, "Master may be on a read-only device.")) return 0;
    ClearJobTables();
    if (!CreateJobPools()) return 0;
    const JobScope scope;
    ReadFormFlags();
    OpenProgressDialog(owner, qmcommon::Format("Master Name: %s", master).c_str());
    // An explicit request for the pull table drops kNoTable from the option; a run caused by kVote
    // alone passes it on unchanged.
    if (!CheckCancel() && (steps.pullTable || (option & kVote) != 0))
        GeneratePullTable(path, path, true, steps.isMaster, steps.pullTable ? option & ~kNoTable : option);
    // Follows the generating step so that a new table is the one loaded; it runs even when that
    // step was skipped.
    LoadPullTable(path);
    if (!CheckCancel() && steps.toc) WriteProjectToc("SHELF.DOC", master, path, path, false, true, option);
    if (!CheckCancel() && steps.scope) WriteProjectToc("SCOPE.DOC", master, path, path, true, true, option);
    // The three steps below share this count.
    const int32_t count = ListSectionFiles(path, "SEC", true);
    if (!CheckCancel() && steps.referenceList) BuildMasterReferenceList(path, count);
    if (!CheckCancel() && steps.locationList) BuildReferenceLocationList(path, count);
    if (!CheckCancel() && steps.subType >= 0) MarkSubmittalFormat(path, count, steps.subType, steps.isMaster, true);
    const bool cancelled = CheckCancel();
    ClearJobTables();
    SetProgressText(kProgressAction, "Complete");
    return cancelled ? 2 : 1;
}

}  // namespace qmprep
