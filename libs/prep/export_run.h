#pragma once
// The library's exports share one module-global state, so one runs at a time (see
// qmcommon::RunExclusive).
#include "libs/common/exclusive_export.h"

namespace qmprep {

// True while an export runs.
bool& ExportRunning();

// Counts the export runs begun; what is looked up once a run (the settings file's path)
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
