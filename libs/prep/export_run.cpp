#include "libs/prep/export_run.h"

namespace qmprep {

bool& ExportRunning() {
    static bool running = false;
    return running;
}

unsigned& ExportRunNumber() {
    static unsigned number = 0;
    return number;
}

}  // namespace qmprep
