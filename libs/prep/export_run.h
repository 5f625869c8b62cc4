#pragma once
// The exports share one module-global state, so one runs at a time: an export called
// while another runs (from a window message the progress pump dispatched) returns its
// failure result at once, and no C++ exception crosses an export.
#include "libs/common/export_guard.h"

namespace qmprep {

// True while an export runs.
bool& ExportRunning();

template <class R, class Body>
R RunExport(R failure, Body&& body) noexcept {
    if (ExportRunning()) return failure;
    ExportRunning() = true;
    R result = qmcommon::ExportGuard(failure, std::forward<Body>(body));
    ExportRunning() = false;
    return result;
}

template <class Body>
void RunExport(Body&& body) noexcept {
    if (ExportRunning()) return;
    ExportRunning() = true;
    qmcommon::ExportGuard(std::forward<Body>(body));
    ExportRunning() = false;
}

}  // namespace qmprep
