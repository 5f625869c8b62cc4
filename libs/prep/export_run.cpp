/*
 * Holds the per-thread running flag and run counter that RunExport changes through the references
 * returned here.
 */
#include "libs/prep/export_run.h"

#include "platform/state.h"

namespace qmprep {

bool& ExportRunning() {
    thread_local bool running = false;
    static const win::ModuleState reset([] { running = {}; });  // the test's thread
    return running;
}

unsigned& ExportRunNumber() {
    thread_local unsigned number = 0;
    static const win::ModuleState reset([] { number = {}; });
    return number;
}

}  // namespace qmprep
