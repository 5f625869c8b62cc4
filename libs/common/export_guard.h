#pragma once
// The guard around every exported function of a library: a C++ exception never crosses
// an export, whatever the body throws (an allocation failure, a filesystem error). The
// export names its failure value once, as the guard's first argument.
#include <utility>

namespace qmcommon {

// Runs `body` and returns what it returns; `failure` when it throws.
template <class R, class Body>
R ExportGuard(R failure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return failure;
    }
}

// The same for an export without a result: a thrown error ends the body and nothing more.
template <class Body>
void ExportGuard(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

}  // namespace qmcommon
