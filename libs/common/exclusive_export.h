#pragma once
// The exports of a library that share one module-global state run one at a time: an
// export called while another runs (from a window message a progress pump dispatched)
// returns its failure result at once, and no C++ exception crosses an export. Each is a
// read run of the platform: the settings files and folders it reads are checked once.
#include <utility>

#include "libs/common/export_guard.h"
#include "platform/read_cache.h"

namespace qmcommon {

template <class R, class Body>
R RunExclusive(bool& running, R failure, Body&& body) noexcept {
    if (running) return failure;
    running = true;
    const win::ReadRun reads;
    R result = ExportGuard(failure, std::forward<Body>(body));
    running = false;
    return result;
}

template <class Body>
void RunExclusive(bool& running, Body&& body) noexcept {
    if (running) return;
    running = true;
    const win::ReadRun reads;
    ExportGuard(std::forward<Body>(body));
    running = false;
}

}  // namespace qmcommon
