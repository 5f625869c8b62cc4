// The main of every test executable: sets the environment the tests rely on, then runs
// GoogleTest. Values already set (by a caller) are kept; programs the tests start
// inherit them. HOME and the XDG folders always point into an empty trap folder, so a
// test that reaches the home outside its sandbox fails the run instead of writing into
// the real home.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/fonts.h"
#include "testkit/case_results.h"
#include "testkit/golden.h"

#define QM_LSAN_OPTIONS "suppressions=" QM_SOURCE_TREE "/testkit/sanitizers/lsan.supp"
// The leak checker's record of the libraries' dynamic thread-local blocks is read wrongly
// on this system's C library (it took a stale entry for a block and crashed while scanning
// the main thread at exit); without it the blocks are not scanned for pointers, which can
// only report more leaks, never fewer. Freed memory waits in a quarantine of 32 MB rather
// than 256 before its reuse: a batch's process otherwise keeps touching fresh pages, whose
// faults cost much of its time on a virtual machine, while a use after free is still caught
// for the last 32 MB freed. The web engine of the help window frees some of its own objects
// by a type of another size, which ASan would stop the process for; in our code the compiler
// refuses that (-Wdelete-non-virtual-dtor under -Werror), so the check is off.
#define QM_ASAN_OPTIONS "intercept_tls_get_addr=0:quarantine_size_mb=32:new_delete_type_mismatch=0"
#define QM_UBSAN_OPTIONS \
    "print_stacktrace=1:halt_on_error=1:suppressions=" QM_SOURCE_TREE "/testkit/sanitizers/ubsan.supp"

extern "C" {
// Read by the sanitizers before main, for the test process itself; visible, since the
// sanitizer runtime looks them up dynamically and test targets build with hidden visibility.
__attribute__((visibility("default"))) const char* __asan_default_options() { return QM_ASAN_OPTIONS; }
__attribute__((visibility("default"))) const char* __lsan_default_options() { return QM_LSAN_OPTIONS; }
__attribute__((visibility("default"))) const char* __ubsan_default_options() { return QM_UBSAN_OPTIONS; }
}

namespace {

namespace fs = std::filesystem;

// Stands in for the home of the run outside every sandbox: empty folders that must stay
// empty.
class HomeTrap {
public:
    HomeTrap() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/qm-home-trap-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make the home trap");
        root_ = pattern;
        for (const auto& [name, sub] : kFolders) {
            fs::create_directory(root_ / sub);
            ::setenv(name, (root_ / sub).c_str(), 1);
        }
        fs::permissions(root_ / "run", fs::perms::owner_all);
    }
    ~HomeTrap() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    HomeTrap(const HomeTrap&) = delete;
    HomeTrap& operator=(const HomeTrap&) = delete;

    // True when nothing was made in the trap; else names what was, on stderr, and empties
    // the trap so that the next case of the run starts clean.
    bool Untouched() const {
        std::error_code ec;
        bool untouched = true;
        for (const auto& folder : kFolders) {
            for (const auto& entry : fs::recursive_directory_iterator(root_ / folder.second, ec)) {
                if (untouched)
                    std::fprintf(stderr, "The tests wrote outside their sandbox, into the home or XDG folders:\n");
                untouched = false;
                std::fprintf(stderr, "  %s\n", entry.path().c_str());
            }
        }
        if (!untouched) Empty();
        return untouched;
    }

private:
    void Empty() const {
        std::error_code ec;
        for (const auto& folder : kFolders)
            for (const auto& entry : fs::directory_iterator(root_ / folder.second, ec))
                fs::remove_all(entry.path(), ec);
    }

    static constexpr std::pair<const char*, const char*> kFolders[] = {{"HOME", "home"},
                                                                       {"XDG_CONFIG_HOME", "config"},
                                                                       {"XDG_DATA_HOME", "data"},
                                                                       {"XDG_CACHE_HOME", "cache"},
                                                                       {"XDG_STATE_HOME", "state"},
                                                                       {"XDG_RUNTIME_DIR", "run"}};
    fs::path root_;
};

}  // namespace

int main(int argc, char** argv) {
    const HomeTrap trap;
    const char* update = std::getenv("QM_UPDATE_GOLDEN");
    testkit::SetGoldenUpdate(update != nullptr && std::string(update) == "1");
    ::setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    ::setenv("QM_SOURCE_DIR", QM_SOURCE_TREE, 0);
    // Text widths are those of the program folder's faces, as the programs measure them.
    win::PinFonts();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Tests and the programs they start never ask the real print system for its printers.
    ::setenv("QM_CUPS", "off", 0);
    // Tests run as root, where the help window's web engine starts only without its
    // sandbox; the programs never turn it off themselves.
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    ::setenv("ASAN_OPTIONS", QM_ASAN_OPTIONS, 0);
    ::setenv("LSAN_OPTIONS", QM_LSAN_OPTIONS, 0);
    ::setenv("UBSAN_OPTIONS", QM_UBSAN_OPTIONS, 0);
    ::testing::InitGoogleTest(&argc, argv);
    testkit::RecordCaseResults([&trap] { return trap.Untouched(); });
    const int result = RUN_ALL_TESTS();
    return trap.Untouched() ? result : 1;
}
