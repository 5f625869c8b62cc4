#pragma once
// The library's exports share one module-global state, so one runs at a time on each
// thread (see qmcommon::RunExclusive): an export re-entered on its own thread fails, one
// called from another thread (a reference list loader) runs beside it. What they load
// lazily is loaded once, under a lock.
#include "libs/common/exclusive_export.h"

namespace qmprep {

// True while an export runs on this thread.
bool& ExportRunning();

// Counts the export runs begun on this thread; what is looked up once a run (the settings file's path)
// is kept with the number of its run.
unsigned& ExportRunNumber();

template <class R, class Body>
R RunExport(R failure, Body&& body) noexcept {
    return qmcommon::RunExclusive(ExportRunning(), failure, [&] {
        ++ExportRunNumber();
        return body();
    });
}

template <class Body>
void RunExport(Body&& body) noexcept {
    qmcommon::RunExclusive(ExportRunning(), [&] {
        ++ExportRunNumber();
        body();
    });
}

}  // namespace qmprep
