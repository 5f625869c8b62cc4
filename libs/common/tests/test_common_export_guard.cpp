// The export guard: a thrown error becomes the export's declared failure value.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include "libs/common/export_guard.h"

namespace {

using qmcommon::ExportGuard;

// An export in the shape the libraries write them.
int32_t Exported(int how) {
    // The lambda names its return type so that its result matches the export's. The cases 1 to 4
    // must end as -1, and 5 shows that a normal result passes through unchanged.
    return ExportGuard(-1, [&]() -> int32_t {
        if (how == 1) throw std::runtime_error("runtime");
        if (how == 2) throw std::bad_alloc();
        if (how == 3) throw std::filesystem::filesystem_error("fs", std::error_code());
        // An int is no std::exception, so only a handler for every type stops it.
        if (how == 4) throw 17;
        return 5;
    });
}

struct GuardCase {
    const char* label;
    int how;
    int32_t result;
};

class CommonExportGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(CommonExportGuard, GivesDeclaredFailureValue) { EXPECT_EQ(GetParam().result, Exported(GetParam().how)); }

INSTANTIATE_TEST_SUITE_P(Table, CommonExportGuard,
                         ::testing::Values(GuardCase{"NormalReturn", 0, 5}, GuardCase{"RuntimeError", 1, -1},
                                           GuardCase{"OutOfMemory", 2, -1}, GuardCase{"FilesystemError", 3, -1},
                                           GuardCase{"NonStandardThrow", 4, -1}),
                         [](const auto& info) { return std::string(info.param.label); });

// The fallback may be the caller's own pointer: the check compares addresses, so the very same
// buffer must come back.
TEST(CommonExportGuard, PointerResultFallsBackToGivenPointer) {
    char buffer[4] = "abc";
    char* result = ExportGuard(buffer, [&]() -> char* { throw std::runtime_error("x"); });
    EXPECT_EQ(buffer, result);
}

// The form without a result takes no fallback. The 1 shows that the body ran up to the throw, and
// reaching the check shows that the error went no further.
TEST(CommonExportGuard, VoidExportStopsAtTheThrow) {
    int reached = 0;
    ExportGuard([&] {
        reached = 1;
        throw std::runtime_error("x");
    });
    EXPECT_EQ(1, reached);
}

// Checked at compile time, and the lambda is never run. The build stops if the guard could let an
// exception out.
static_assert(noexcept(ExportGuard(0, [] { return 1; })));

}  // namespace
