#pragma once
// The library's exports share one module-global state, so one runs at a time (see
// qmcommon::RunExclusive).
#include "libs/common/exclusive_export.h"

namespace qmprep {

// True while an export runs.
bool& ExportRunning();

template <class R, class Body>
R RunExport(R failure, Body&& body) noexcept {
    return qmcommon::RunExclusive(ExportRunning(), failure, std::forward<Body>(body));
}

template <class Body>
void RunExport(Body&& body) noexcept {
    qmcommon::RunExclusive(ExportRunning(), std::forward<Body>(body));
}

}  // namespace qmprep
