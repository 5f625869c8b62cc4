#include "libs/prep/export_run.h"

namespace qmprep {

bool& ExportRunning() {
    thread_local bool running = false;
    return running;
}

unsigned& ExportRunNumber() {
    thread_local unsigned number = 0;
    return number;
}

}  // namespace qmprep
