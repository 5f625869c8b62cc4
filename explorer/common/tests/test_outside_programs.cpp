// Outside programs: Word's absence, App Paths registrations, the program behind a file type,
// running programs and the desktop's search on a folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "explorer/base/boundary/tests/boundary_test.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/common/tests/registry_values.h"
#include "platform/desktop_default.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "testkit/desktop_programs.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;
// The registry key under which Windows programs register their location; the tests write its
// "Path" and default values.
constexpr const char* kWordPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\winword.exe";

class OutsidePrograms : public boundary_test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The state found for Word is kept between calls, so each test starts from an empty one.
        Lib::TheWordState() = Lib::WordState{};
    }
    // Writes a one-character file at the host's place for a Windows path. Its content is no
    // program, so the tests that use it depend on its presence alone.
    void MakeFile(const std::string& winPath) { testkit::Sandbox::WriteHost(sandbox_.HostOf(winPath), "x"); }

    ScopedEnv env_;  // restored before the sandbox ends
};

TEST_F(OutsidePrograms, WordIsNotInstalledWhateverTheRegistrySays) {
    testkit::DesktopPrograms desktop(sandbox_.Root(), env_);  // no program for Word documents
    // Both registry entries and the file itself point to an installed Word, yet the answer must be
    // no.
    registry_values::Set(win::HKEY_LOCAL_MACHINE, kWordPaths, "Path", "C:\\Office11\\");
    registry_values::Set(win::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Office\\11.0\\Word\\InstallRoot", "Path",
                         "C:\\Office11\\");
    MakeFile("C:\\Office11\\winword.exe");
    // The outputs start with leftover values to show that a failed search clears them.
    std::string path = "stale";
    std::int16_t version = 11;
    EXPECT_FALSE(Lib::WordExists(path, version));
    EXPECT_EQ(path, "");
    EXPECT_EQ(version, 0);
}

// The desktop's program for Word documents stands where Word stood: WordExists names it, and
// a document opens in it.
TEST_F(OutsidePrograms, TheDesktopsProgramForWordDocumentsStandsForWord) {
    testkit::DesktopPrograms desktop(sandbox_.Root(), env_);
    desktop.AddRecordingDefault(std::string(win::kWordDocumentType));
    std::string path;
    std::int16_t version = 11;
    ASSERT_TRUE(Lib::WordExists(path, version));
    // The version goes from 11 to 0: the desktop's program is found but carries no Word version.
    EXPECT_EQ(version, 0);
    EXPECT_EQ(win::HostPath(path), testkit::TestProgramFolder() / "echo_args");
    MakeFile("C:\\Docs\\Bid.docx");
    // The path is given in small letters while the file was made as Bid.docx. The program must
    // receive the host path in its stored spelling.
    EXPECT_TRUE(Lib::OpenInWord("C:\\docs\\bid.docx"));
    EXPECT_EQ(desktop.RecordedArguments(),
              (std::vector<std::string>{"--file", sandbox_.HostOf("C:\\Docs\\Bid.docx").string()}));
}

struct ExePathCase {
    const char* label;
    const char* path;          // the value "Path", nullptr for none
    const char* defaultValue;  // the default value, nullptr for none
    const char* result;
};

class QMGetExePath : public OutsidePrograms, public ::testing::WithParamInterface<ExePathCase> {};

TEST_P(QMGetExePath, JoinsPathAndNameOrTakesTheDefault) {
    const ExePathCase& c = GetParam();
    // A null text leaves the registry value absent, which is not the same as writing an empty one.
    if (c.path != nullptr) registry_values::Set(win::HKEY_LOCAL_MACHINE, kWordPaths, "Path", c.path);
    if (c.defaultValue != nullptr) registry_values::Set(win::HKEY_LOCAL_MACHINE, kWordPaths, "", c.defaultValue);
    EXPECT_EQ(Lib::QMGetExePath("winword.exe"), c.result);
}

// "Path" is joined to the program name as it stands, so the backslash has to come from the
// registered value. It wins over the default value, which is already a full path and is returned
// unchanged. With neither value the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, QMGetExePath,
    ::testing::Values(ExePathCase{"PathWithBackslash", "C:\\Office11\\", nullptr, "C:\\Office11\\winword.exe"},
                      ExePathCase{"PathWithoutBackslash", "C:\\Office11", nullptr, "C:\\Office11winword.exe"},
                      ExePathCase{"PathBeforeDefault", "C:\\A\\", "C:\\B\\winword.exe", "C:\\A\\winword.exe"},
                      ExePathCase{"DefaultOnly", nullptr, "C:\\B\\winword.exe", "C:\\B\\winword.exe"},
                      ExePathCase{"NotRegistered", nullptr, nullptr, ""}),
    testkit::RowName());

struct OutsideProgramsFolderCase {
    const char* label;
    const char* folder;
    // What the caller's folder text holds after the call, since CheckWordPath changes its
    // argument.
    const char* cleaned;
    const char* result;
};

class CheckWordPath : public OutsidePrograms, public ::testing::WithParamInterface<OutsideProgramsFolderCase> {};

TEST_P(CheckWordPath, CleansTheFolderAndLooksForTheProgram) {
    MakeFile("C:\\Office11\\winword.exe");
    std::string folder = GetParam().folder;
    // The call has to come before the check of the folder, because it rewrites that text.
    EXPECT_EQ(Lib::CheckWordPath(folder), GetParam().result);
    EXPECT_EQ(folder, GetParam().cleaned);
}

// The quoted folder loses its quotes and gains a backslash, and the program name is then appended.
// A folder in another case is found and keeps the caller's spelling. A folder without the program
// is still cleaned but gives an empty result, and an empty folder stays empty instead of becoming
// a lone backslash.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckWordPath,
    ::testing::Values(
        OutsideProgramsFolderCase{"Empty", "", "", ""},
        OutsideProgramsFolderCase{"Quoted", "\"C:\\Office11\"", "C:\\Office11\\", "C:\\Office11\\winword.exe"},
        OutsideProgramsFolderCase{"TrailingBackslash", "C:\\Office11\\", "C:\\Office11\\", "C:\\Office11\\winword.exe"},
        OutsideProgramsFolderCase{"OtherCase", "c:\\OFFICE11", "c:\\OFFICE11\\", "c:\\OFFICE11\\winword.exe"},
        OutsideProgramsFolderCase{"NoProgram", "C:\\Office10", "C:\\Office10\\", ""}),
    testkit::RowName());

// The answer is -1 both for an existing file without version data and for a missing one, so
// callers cannot tell the two apart.
TEST_F(OutsidePrograms, NoFileHasAMajorVersion) {
    MakeFile("C:\\Office11\\winword.exe");
    EXPECT_EQ(Lib::GetMajorFileVersion("C:\\Office11\\winword.exe"), -1);
    EXPECT_EQ(Lib::GetMajorFileVersion("C:\\gone\\winword.exe"), -1);
}

struct AppPathCase {
    const char* label;
    const char* ext;
    bool opener;          // a desktop opener is there
    const char* program;  // "{P}": the program folder; "opener": the opener's Windows path
};

class FGetAppPath : public OutsidePrograms, public ::testing::WithParamInterface<AppPathCase> {};

TEST_P(FGetAppPath, NamesTheProgramAndLeavesNoFile) {
    fs::path opener = sandbox_.Root() / "bin" / "opener";
    testkit::Sandbox::WriteHost(opener, "");
    // PATH names a folder without programs, so an opener installed on the test machine cannot
    // affect the result.
    env_.Set("PATH", (sandbox_.Root() / "empty").string());
    if (GetParam().opener) env_.Set("QM_OPENER", opener.string());
    else env_.Set("QM_OPENER", "");
    std::string expected = GetParam().program;
    if (expected == "opener") expected = win::WindowsPath(opener);
    // Dropping the three characters of "{P}" leaves "\QMEditor.exe", which is added to the real
    // program folder.
    if (expected.rfind("{P}", 0) == 0) expected = win::ProgramFolder() + expected.substr(3);
    EXPECT_EQ(Lib::fGetAppPath(GetParam().ext), expected);
    // Asking for a file type's program must leave nothing behind in the temporary folder.
    EXPECT_TRUE(fs::is_empty(sandbox_.Root() / "tmp"));
}

// Rich text goes to the desktop's opener, or to nothing when there is none. A section file goes to
// the editor in the program folder without needing an opener. An empty extension names no program
// even when an opener exists.
INSTANTIATE_TEST_SUITE_P(Table, FGetAppPath,
                         ::testing::Values(AppPathCase{"RichTextToTheOpener", ".rtf", true, "opener"},
                                           AppPathCase{"RichTextWithoutOpener", ".rtf", false, ""},
                                           AppPathCase{"SectionToTheEditor", ".sec", false, "{P}\\QMEditor.exe"},
                                           AppPathCase{"NoExtension", "", true, ""}),
                         testkit::RowName());

// A program of the program folder that runs until it is ended.
class RunningProgram : public OutsidePrograms {
protected:
    void SetUp() override {
        OutsidePrograms::SetUp();
        // A copy of sleep under its own name keeps other sleep processes on the machine from
        // matching. It ends by itself after 30 seconds at the latest.
        fs::copy_file("/bin/sleep", programDir_ / "sleeper");
        process_ = win::StartHostProgram(programDir_ / "sleeper", {"30"});
        ASSERT_NE(process_, 0u);
        // The new process may not be listed under its name at once, so this looks up to 500 times,
        // 10 ms apart, about five seconds in all.
        for (int i = 0; i < 500 && !win::IsProgramRunning("sleeper.exe"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void TearDown() override {
        win::TerminateProcess(process_, 1);
        // Ending a process takes a moment; the wait makes sure it is gone before its handle is
        // closed.
        win::WaitForSingleObject(process_, win::INFINITE);
        win::CloseProcessHandle(process_);
    }
    win::HANDLE process_ = 0;
};

TEST_F(RunningProgram, AppIsRunningAsksAboutTheName) {
    // The file is called "sleeper", so neither the case nor the .exe ending may prevent the match.
    std::string name = "SLEEPER.EXE";
    EXPECT_EQ(Lib::AppIsRunning(name), 1);
    name = "gone.exe";
    EXPECT_EQ(Lib::AppIsRunning(name), 0);
}

TEST_F(RunningProgram, EmptyNameStandsForWordWhileWordExists) {
    // The stored path supplies the name: its last part, SLEEPER.EXE, replaces the empty text and
    // is then looked for.
    Lib::TheWordState() = Lib::WordState{true, "C:\\Office11\\SLEEPER.EXE", 11};
    std::string name;
    EXPECT_EQ(Lib::AppIsRunning(name), 1);
    EXPECT_EQ(name, "SLEEPER.EXE");
    Lib::TheWordState() = Lib::WordState{};
    // The first call filled the name in, so it must be emptied to ask about Word again. With no
    // Word recorded it stays empty and the answer is 0.
    name.clear();
    EXPECT_EQ(Lib::AppIsRunning(name), 0);
    EXPECT_EQ(name, "");
}

TEST_F(OutsidePrograms, FindOpensTheFolderWithTheDesktop) {
    fs::path echoFile = sandbox_.Root() / "echo.txt";
    // The opener is a test program that writes the arguments it received to the file named by
    // QM_ECHO_OUT.
    env_.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
    env_.Set("QM_ECHO_OUT", echoFile.string());
    fs::create_directories(sandbox_.HostOf("C:\\Jobs\\pulldata"));
    Lib::ShowFindDialog("C:\\Jobs\\pulldata");
    std::string echo;
    // The opened program writes in its own time, so the file is read again every 10 ms, for about
    // five seconds at most, until the "line" entry appears.
    for (int i = 0; i < 500 && echo.find("\nline ") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        echo = testkit::Sandbox::ReadHost(echoFile);
    }
    // The closing line break makes the argument end with the folder, so a longer path would not
    // pass.
    EXPECT_NE(echo.find("arg " + sandbox_.HostOf("C:\\Jobs\\pulldata").string() + "\n"), std::string::npos) << echo;
    EXPECT_TRUE(sandbox_.Ui().Prompts().empty());
}

// A missing folder and an empty name must both pass without a message to the user.
TEST_F(OutsidePrograms, FindOnAMissingFolderReportsNothing) {
    Lib::ShowFindDialog("C:\\gone");
    Lib::ShowFindDialog("");
    EXPECT_TRUE(sandbox_.Ui().Prompts().empty());
}

}  // namespace
