/*
 * Runs the Windows-style module calls against real shared libraries on a Linux host. The fixture
 * fills a sandbox folder with a library and its dependency, points QM_PROGRAM_DIR at it and resets
 * the platform state, so bare names resolve there. The tests load by name or path, call exports
 * through typed pointers, and read a failure from the zero or null result together with
 * win::GetLastError. The system module names go through the same calls but are answered by the
 * layer's own library.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "platform/builtin_modules.h"
#include "platform/cp1252.h"
#include "platform/last_error.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/state.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

using AddFn = int (*)(int, int);
using IntFn = int (*)();

// Each test gets a program folder of its own holding the test library and its dependency.
class Modules : public ::testing::Test {
protected:
    // The reset comes last: whatever the layer works out afterwards must start from the new
    // variable and from a folder that already holds both files.
    void SetUp() override {
        programDir_ = sandbox_.Root() / "program";
        CopyTestLibrary(programDir_);
        env_.Set("QM_PROGRAM_DIR", programDir_.string());
        win::ResetPlatformState();
    }

    static void CopyTestLibrary(const fs::path& folder) {
        fs::create_directories(folder);
        // The dependency has to travel with the library, which calls into it. Overwriting lets a
        // folder that already holds the files be filled again without an error.
        for (const char* file : {"libQmTestLib.so", "libQmTestDep.so"})
            fs::copy_file(testkit::TestProgramFolder() / file, folder / file, fs::copy_options::overwrite_existing);
    }

    // "{P}" in a name stands for the program folder's Windows path.
    static std::string Expand(std::string name) {
        // Replaces the first "{P}" only, 3 being its length; a name without it comes back
        // unchanged.
        if (auto at = name.find("{P}"); at != std::string::npos) name.replace(at, 3, win::ProgramFolder());
        return name;
    }

    // Declared ahead of env_ because members are destroyed in reverse order, so the sandbox
    // outlives the changed environment.
    testkit::Sandbox sandbox_;
    ScopedEnv env_;  // restored before the sandbox resets the platform state
    fs::path programDir_;
};

struct NameCase {
    const char* label;
    const char* name;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class BindsByName : public Modules, public ::testing::WithParamInterface<NameCase> {};

// All the spellings must lead to one file: letter case is ignored, ".dll" may be left out and
// either slash separates. "QMTESTLIB.DLL", for one, ends at libQmTestLib.so.
TEST_P(BindsByName, LoadsTheProgramFolderLibraryAndCallsItsExport) {
    win::HMODULE module = win::LoadLibrary(Expand(GetParam().name).c_str());
    ASSERT_NE(module, 0u) << win::GetLastError();
    AddFn add = win::ProcAs<AddFn>(module, "QmTestAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    // The expected path is canonical, so the layer has to report the file with symbolic links
    // resolved, even if the sandbox itself lies below a link.
    EXPECT_EQ(win::ModuleHostFile(module), fs::canonical(programDir_ / "libQmTestLib.so"));
    EXPECT_EQ(win::FreeLibrary(module), win::TRUE);
}

INSTANTIATE_TEST_SUITE_P(Names, BindsByName,
                         ::testing::Values(NameCase{"BareName", "QmTestLib"},
                                           NameCase{"DllNameLowerCase", "qmtestlib.dll"},
                                           NameCase{"DllNameUpperCase", "QMTESTLIB.DLL"},
                                           NameCase{"ProgramFolderPath", "{P}\\QmTestLib.dll"},
                                           NameCase{"ProgramFolderPathNoExtension", "{P}\\qmtestlib"},
                                           NameCase{"ForwardSlash", "{P}/QmTestLib.dll"}),
                         testkit::RowName());

// The two loads use different spellings but share one handle counted twice, so the first free
// leaves the module in place and the second removes it.
TEST_F(Modules, LoadingTwiceGivesTheSameHandleAndTheLastFreeUnloads) {
    win::HMODULE first = win::LoadLibrary("QmTestLib");
    win::HMODULE second = win::LoadLibrary(Expand("{P}\\QMTESTLIB.DLL").c_str());
    ASSERT_NE(first, 0u);
    EXPECT_EQ(second, first);
    EXPECT_EQ(win::GetModuleHandle("qmtestlib.dll"), first);

    EXPECT_EQ(win::FreeLibrary(first), win::TRUE);
    EXPECT_EQ(win::GetModuleHandle("QmTestLib"), first);
    EXPECT_EQ(win::FreeLibrary(second), win::TRUE);
    EXPECT_EQ(win::GetModuleHandle("QmTestLib"), 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_MOD_NOT_FOUND);

    fs::path file = fs::canonical(programDir_ / "libQmTestLib.so");
    // RTLD_NOLOAD yields a handle only for a library already in the process and loads nothing.
    // Null therefore proves that the host library itself is gone, not just the layer's record of
    // it.
    EXPECT_EQ(::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";
    EXPECT_EQ(win::FreeLibrary(first), win::FALSE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
}

TEST_F(Modules, PathOutsideTheProgramFolderMapsXDllToLibXSo) {
    CopyTestLibrary(sandbox_.HostOf("C:\\Libs"));
    win::HMODULE module = win::LoadLibrary("c:\\LIBS\\qmtestlib.dll");
    ASSERT_NE(module, 0u) << win::GetLastError();
    EXPECT_EQ(win::ModuleHostFile(module), fs::canonical(sandbox_.HostOf("C:\\Libs\\libQmTestLib.so")));
    // Modules are told apart by file, not by name or content: the program folder's copy has the
    // same bytes, yet the bare name must not answer with the one loaded from C:\Libs.
    EXPECT_NE(module, win::LoadLibrary("QmTestLib")) << "another file is another module";
}

TEST_F(Modules, CurrentFolderIsNotSearched) {
    // With this copy gone, the current folder set below is left as the place where a wrong search
    // would still succeed.
    fs::remove(programDir_ / "libQmTestLib.so");
    fs::path here = sandbox_.HostOf("C:\\Here");
    CopyTestLibrary(here);
    fs::current_path(here);
    EXPECT_EQ(win::LoadLibrary("QmTestLib"), 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_MOD_NOT_FOUND);
}

struct FailureCase {
    const char* label;
    const char* name;
    const char* fileInProgramFolder;  // with these bytes, when given
    win::DWORD error;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }

class LoadFailure : public Modules, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadFailure, GivesZeroAndTheError) {
    const FailureCase& c = GetParam();
    // The file name is fixed, so a row that supplies bytes has to ask for "Broken" in some
    // spelling to reach them.
    if (c.fileInProgramFolder != nullptr)
        testkit::Sandbox::WriteHost(programDir_ / "libBroken.so", c.fileInProgramFolder);
    // The name is passed as it stands; "{P}" is not expanded for these rows.
    EXPECT_EQ(win::LoadLibrary(c.name), 0u);
    EXPECT_EQ(win::GetLastError(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    ::testing::Values(FailureCase{"MissingFile", "NoSuchLib", nullptr, win::ERROR_MOD_NOT_FOUND},
                      FailureCase{"MissingFolder", "C:\\Nowhere\\QmTestLib.dll", nullptr, win::ERROR_MOD_NOT_FOUND},
                      FailureCase{"NotALibrary", "Broken.dll", "not an ELF file", win::ERROR_BAD_EXE_FORMAT},
                      FailureCase{"EmptyName", "", nullptr, win::ERROR_INVALID_PARAMETER}),
    testkit::RowName());

TEST_F(Modules, OnlyTheModulesOwnExportsAreFound) {
    win::HMODULE module = win::LoadLibrary("QmTestLib");
    ASSERT_NE(module, 0u);
    IntFn doubled = win::ProcAs<IntFn>(module, "QmTestDoubledDepValue");
    ASSERT_NE(doubled, nullptr);
    EXPECT_EQ(doubled(), 42) << "the dependency is loaded and reachable from the library";

    // The names are one from the dependency, one that does not exist and QmTestAdd in the wrong
    // case. A plain dlsym on a library's handle also searches its dependencies, so the layer must
    // narrow the lookup for the first to fail.
    for (const char* name : {"QmTestDepValue", "NoSuchExport", "qmtestadd"}) {
        // Cleared each time round, so the error checked below comes from this lookup and not from
        // the one before.
        win::SetLastError(0);
        EXPECT_EQ(win::GetProcAddress(module, name), nullptr) << name;
        EXPECT_EQ(win::GetLastError(), win::ERROR_PROC_NOT_FOUND) << name;
    }
    EXPECT_EQ(win::FreeLibrary(module), win::TRUE);
}

TEST_F(Modules, UnknownHandleIsRefused) {
    EXPECT_EQ(win::GetProcAddress(0x7FFF0000u, "QmTestAdd"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    EXPECT_EQ(win::ModuleHostFile(0x7FFF0000u), fs::path());
}

TEST_F(Modules, ABareNameOfALoadedLibraryGivesItUntilTheLastFree) {
    win::HMODULE first = win::LoadLibrary("QmTestLib");
    ASSERT_NE(first, 0u);
    // Linux keeps a mapped library usable after its file is deleted, so the handle stays valid
    // while the disk no longer has the name.
    fs::remove(programDir_ / "libQmTestLib.so");
    EXPECT_EQ(win::LoadLibrary("qmtestlib.dll"), first) << "a loaded library answers to its name, as on Windows";
    EXPECT_EQ(win::LoadLibrary(Expand("{P}\\QmTestLib.dll").c_str()), 0u) << "a path looks for the file";
    // Two frees match the two loads that succeeded, the first one and the one by bare name; the
    // refused path load added nothing to the count.
    EXPECT_EQ(win::FreeLibrary(first), win::TRUE);
    EXPECT_EQ(win::FreeLibrary(first), win::TRUE);
    EXPECT_EQ(win::LoadLibrary("QmTestLib"), 0u) << "once unloaded, the name is looked up in the program folder";
    EXPECT_EQ(win::GetLastError(), win::ERROR_MOD_NOT_FOUND);
}

TEST_F(Modules, ABareNameIsLookedUpAgainAfterAResetOfThePlatformState) {
    win::HMODULE first = win::LoadLibrary("QmTestLib");
    ASSERT_NE(first, 0u);
    const fs::path other = sandbox_.Root() / "other program";
    CopyTestLibrary(other);
    env_.Set("QM_PROGRAM_DIR", other.string());
    // Makes the layer forget which module the bare name stood for; otherwise it would answer with
    // the one still loaded. Handles survive the reset, as the last free of the first module shows.
    win::ResetPlatformState();
    win::HMODULE second = win::LoadLibrary("QmTestLib");
    ASSERT_NE(second, 0u) << win::GetLastError();
    EXPECT_NE(second, first);
    EXPECT_EQ(win::ModuleHostFile(second), fs::canonical(other / "libQmTestLib.so"));
    EXPECT_EQ(win::FreeLibrary(second), win::TRUE);
    EXPECT_EQ(win::FreeLibrary(first), win::TRUE);
}

struct BuiltinCase {
    const char* label;
    const char* module;
    const char* exportName;
};
void PrintTo(const BuiltinCase& c, std::ostream* os) { *os << c.label; }

class Builtin : public Modules, public ::testing::WithParamInterface<BuiltinCase> {};

TEST_P(Builtin, SystemLibraryNameGivesTheLayersExport) {
    const BuiltinCase& c = GetParam();
    win::HMODULE module = win::LoadLibrary(c.module);
    ASSERT_NE(module, 0u);
    EXPECT_EQ(win::GetModuleHandle(c.module), module);
    EXPECT_NE(win::GetProcAddress(module, c.exportName), nullptr);
    // Whatever system name was asked for, the module's host file is the platform library.
    EXPECT_EQ(win::ModuleHostFile(module).filename(), "libQmPlatform.so");
    EXPECT_EQ(win::FreeLibrary(module), win::TRUE);
    EXPECT_EQ(win::GetModuleHandle(c.module), module) << "system libraries stay loaded";
}

INSTANTIATE_TEST_SUITE_P(Exports, Builtin,
                         ::testing::Values(BuiltinCase{"Kernel32", "kernel32", "GetCurrentProcessId"},
                                           BuiltinCase{"Kernel32Profile", "kernel32.dll", "GetPrivateProfileStringA"},
                                           BuiltinCase{"Kernel32UpperCaseDll", "KERNEL32.DLL", "GetModuleFileNameA"},
                                           BuiltinCase{"User32", "user32", "MessageBoxA"},
                                           BuiltinCase{"Advapi32", "advapi32.dll", "RegOpenKeyExA"},
                                           BuiltinCase{"Shlwapi", "Shlwapi.dll", "SHDeleteKeyA"},
                                           BuiltinCase{"Shfolder", "shfolder.dll", "SHGetFolderPathA"},
                                           BuiltinCase{"Shell32", "Shell32", "SHGetFolderPathA"}),
                         testkit::RowName());

TEST_F(Modules, BuiltinExportIsTheLayersFunction) {
    win::HMODULE kernel32 = win::LoadLibrary("kernel32");
    auto getPid = win::ProcAs<win::DWORD (*)()>(kernel32, "GetCurrentProcessId");
    ASSERT_NE(getPid, nullptr);
    // Comparing with the host's own answer shows that the pointer can be called, not merely that
    // it is not null.
    EXPECT_EQ(getPid(), static_cast<win::DWORD>(::getpid()));
    EXPECT_EQ(win::GetProcAddress(kernel32, "getcurrentprocessid"), nullptr) << "export names keep their case";
    EXPECT_EQ(win::GetLastError(), win::ERROR_PROC_NOT_FOUND);

    using GetStringFn = win::DWORD (*)(const char*, const char*, const char*, char*, win::DWORD, const char*);
    auto getString = win::ProcAs<GetStringFn>(kernel32, "GetPrivateProfileStringA");
    ASSERT_NE(getString, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(getString("Section", "Key", "fallback", buffer, sizeof buffer, "C:\none.ini"), 8u);
    EXPECT_STREQ(buffer, "fallback");
}

TEST(BuiltinTable, EachModuleAndExportNamedOnceWithAFunction) {
    std::set<std::string> modules;
    for (const win::BuiltinModule& m : win::BuiltinModules()) {
        // A set's insert reports false for a name it already holds. Module names are folded first
        // because lookups ignore their case, while export names are compared as written because
        // their case counts.
        EXPECT_TRUE(modules.insert(win::FoldCase(m.fileName)).second) << m.fileName;
        // Started afresh for each module, since one export may belong to two: SHGetFolderPathA is
        // found in both shell32 and shfolder.
        std::set<std::string> names;
        for (const win::BuiltinExport& e : m.exports) {
            EXPECT_TRUE(names.insert(e.name).second) << m.fileName << " " << e.name;
            EXPECT_NE(e.proc, nullptr) << e.name;
        }
    }
}

TEST_F(Modules, ExecutableModule) {
    win::HMODULE exe = win::GetModuleHandle(nullptr);
    EXPECT_NE(exe, 0u);
    fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(win::ModuleHostFile(exe), self);
    // Zero stands for the executable too, so it gives the same file as the executable's own
    // handle.
    EXPECT_EQ(win::ModuleHostFile(0), self);
    // The file is in the program folder, but asking for a handle only looks among loaded modules
    // and loads nothing.
    EXPECT_EQ(win::GetModuleHandle("QmTestLib"), 0u) << "not loaded yet";
}

}  // namespace
