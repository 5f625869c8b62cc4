#include "libs/prep/export_run.h"

namespace qmprep {

bool& ExportRunning() {
    static bool running = false;
    return running;
}

}  // namespace qmprep
