// The main of every test executable: sets the environment the tests rely on, then runs
// GoogleTest. Values already set (by a caller) are kept; programs the tests start
// inherit them.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/fonts.h"

#define QM_LSAN_OPTIONS "suppressions=" QM_SOURCE_TREE "/testkit/sanitizers/lsan.supp"
#define QM_UBSAN_OPTIONS \
    "print_stacktrace=1:halt_on_error=1:suppressions=" QM_SOURCE_TREE "/testkit/sanitizers/ubsan.supp"

extern "C" {
// Read by the sanitizers before main, for the test process itself; visible, since the
// sanitizer runtime looks them up dynamically and test targets build with hidden visibility.
__attribute__((visibility("default"))) const char* __lsan_default_options() { return QM_LSAN_OPTIONS; }
__attribute__((visibility("default"))) const char* __ubsan_default_options() { return QM_UBSAN_OPTIONS; }
}

int main(int argc, char** argv) {
    ::setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    ::setenv("QM_SOURCE_DIR", QM_SOURCE_TREE, 0);
    // Text widths are those of the program folder's faces, as the programs measure them.
    win::PinFonts();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Tests and the programs they start never ask the real print system for its printers.
    ::setenv("QM_CUPS", "off", 0);
    ::setenv("LSAN_OPTIONS", QM_LSAN_OPTIONS, 0);
    ::setenv("UBSAN_OPTIONS", QM_UBSAN_OPTIONS, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
