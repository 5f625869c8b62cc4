/*
 * Runs the helper programs as processes of their own and judges them by exit code, the files left
 * on a sandboxed drive C, the requests a local TLS server received and the arguments an echoing
 * opener wrote down. The fixture prepares the folders, server and environment anew for each test;
 * a test then serves or plants files, changes the options if needed, runs a helper and inspects
 * what is left. The download helper exits with 0 after refused and failed downloads too, so those
 * tests rely on the files and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "libs/abi/QmTagLib.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/tls_server.h"

namespace {

namespace fs = std::filesystem;

class HelperPrograms : public ::testing::Test {
protected:
    // The helper is pointed at the certificate file server_ was made with, and at echo_args in
    // place of a real opener; Opened() reads the file named by QM_ECHO_OUT.
    void SetUp() override {
        fs::create_directories(work_);
        options_.workingDir = work_;
        options_.env["QM_CA_FILE"] = ca_.string();
        options_.env["QM_OPENER"] = (testkit::TestProgramFolder() / "echo_args").string();
        options_.env["QM_ECHO_OUT"] = (sandbox_.Root() / "opened.txt").string();
    }
    // The options are read at the call, so a test must change options_ before it.
    testkit::RunResult Run(const char* program, const std::vector<std::string>& args) {
        return testkit::RunProgram(program_.Path() / program, args, options_);
    }
    // What the opener was handed; empty when it was not started within the wait.
    std::string Opened(std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) const {
        const fs::path echo = sandbox_.Root() / "opened.txt";
        // Polls, because the helper's exit does not show that the opener has finished writing.
        for (auto end = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < end;) {
            const std::string text = fs::exists(echo) ? testkit::Sandbox::ReadHost(echo) : "";
            // A file without "line " in it, such as one just created and still empty, counts as
            // not ready and is read again.
            if (text.find("line ") != std::string::npos) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work_)) names.push_back(entry.path().filename());
        // Directory iteration has no fixed order; sorting lets tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The order of these members matters: the paths below are built from sandbox_, and server_
    // takes ca_. They are destroyed in reverse, so the server and program folder go before the
    // sandbox.
    testkit::Sandbox sandbox_;
    testkit::OwnProgramFolder program_{sandbox_.Root() / "program"};
    fs::path work_ = sandbox_.DriveFolder('C') / "dl";
    fs::path ca_ = sandbox_.Root() / "ca.pem";
    testkit::TlsServer server_{ca_};
    testkit::RunOptions options_;
};

TEST_F(HelperPrograms, ASilentDownloadLeavesOnlyTheTarget) {
    server_.Serve("/qm/m.zip", "master set bytes");
    // The whole line is passed as one argument, blanks included.
    EXPECT_EQ(0, Run("QMDownload", {"URL:" + server_.Url("/qm/m.zip") + " upd.zip/upd.err"}).exitCode);
    EXPECT_EQ("master set bytes", testkit::Sandbox::ReadHost(work_ / "upd.zip"));
    // Comparing the full list also shows that no temporary file and no upd.err remain after a
    // success.
    EXPECT_EQ(std::vector<std::string>{"upd.zip"}, WorkFiles());
}

TEST_F(HelperPrograms, TheProgressDialogDownloadsTheTarget) {
    // 120000 bytes span more than two of the 50000-byte steps between progress texts.
    server_.Serve("/qm/m.zip", std::string(120000, 'm'));
    const auto result = Run("QMDownload", {"/progress URL:" + server_.Url("/qm/m.zip") + " upd.zip/upd.err"});
    EXPECT_EQ(0, result.exitCode) << result.err;
    EXPECT_EQ(std::string(120000, 'm'), testkit::Sandbox::ReadHost(work_ / "upd.zip"));
    EXPECT_EQ(std::vector<std::string>{"upd.zip"}, WorkFiles());
}

TEST_F(HelperPrograms, AFailedDownloadLeavesNoTargetAndLogsItsLine) {
    // The old file must be gone after the failure, so that it cannot be taken for the new
    // download.
    testkit::Sandbox::WriteHost(work_ / "upd.zip", "an earlier download");
    const std::string url = server_.Url("/qm/missing.zip");
    EXPECT_EQ(0, Run("QMDownload", {"URL:" + url + " upd.zip/upd.err"}).exitCode);
    EXPECT_FALSE(fs::exists(work_ / "upd.zip"));
    // The log names the target by its Windows path, not the host path, and ends its line with CR
    // LF.
    EXPECT_EQ("Failed to download URL " + url + " to local file " + win::WindowsPath(work_) + "\\upd.zip.\r\n",
              testkit::Sandbox::ReadHost(work_ / "upd.err"));
}

TEST_F(HelperPrograms, OnlyHttpsWithATrustedCertificateIsFetched) {
    // This server has its own certificate file, which QM_CA_FILE does not name.
    testkit::TlsServer other(sandbox_.Root() / "other.pem");
    other.Serve("/qm/m.zip", "bytes");
    server_.Serve("/qm/m.zip", "bytes");
    const std::string plain = "http://localhost:" + std::to_string(server_.Port()) + "/qm/m.zip";
    for (const std::string& url : {plain, other.Url("/qm/m.zip")}) {
        EXPECT_EQ(0, Run("QMDownload", {"URL:" + url + " upd.zip/upd.err"}).exitCode);
        EXPECT_FALSE(fs::exists(work_ / "upd.zip")) << url;
        // Position 0 means the log begins with this address; on the second pass that also shows
        // that the first pass's log was replaced, not appended to.
        EXPECT_EQ(0u, testkit::Sandbox::ReadHost(work_ / "upd.err").find("Failed to download URL " + url)) << url;
    }
    // The connection must be given up before a request is sent, not merely its answer thrown away.
    EXPECT_TRUE(other.Requests().empty());
}

TEST_F(HelperPrograms, UnusableLinesAndNamesTouchNothing) {
    server_.Serve("/qm/m.zip", "bytes");
    testkit::Sandbox::WriteHost(work_ / "upd.zip", "kept");
    // From C:\dl, "..\victim.txt" leads to this file, so a write or delete through either the
    // target or the log name would show.
    testkit::Sandbox::WriteHost(sandbox_.DriveFolder('C') / "victim.txt", "kept");
    const std::string url = server_.Url("/qm/m.zip");
    for (const std::string& line : {"/progress " + url + " upd.zip/upd.err", "URL:" + url,
                                    "URL:" + url + " ..\\victim.txt/..\\victim.txt", "URL:" + url + " C:victim.txt"})
        EXPECT_EQ(0, Run("QMDownload", {line}).exitCode) << line;
    EXPECT_EQ("kept", testkit::Sandbox::ReadHost(work_ / "upd.zip"));
    EXPECT_EQ("kept", testkit::Sandbox::ReadHost(sandbox_.DriveFolder('C') / "victim.txt"));
    // The server would have answered this address, so an empty list shows that the lines were
    // refused before fetching.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HelperPrograms, AnUnsafeTargetStillLogsToABareLogName) {
    const std::string url = server_.Url("/qm/m.zip");
    EXPECT_EQ(0, Run("QMDownload", {"URL:" + url + " ..\\m.zip/upd.err"}).exitCode);
    // The refused target is joined to the folder as given, with its "..", for the message only.
    EXPECT_EQ("Failed to download URL " + url + " to local file " + win::WindowsPath(work_) + "\\..\\m.zip.\r\n",
              testkit::Sandbox::ReadHost(work_ / "upd.err"));
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HelperPrograms, AKillMidDownloadLeavesNoTarget) {
    server_.Serve("/qm/m.zip", std::string(4 * 1024 * 1024, 'm'));
    testkit::Sandbox::WriteHost(work_ / "upd.zip", "an earlier download");
    // Must be set before Run, which hands the environment to the helper.
    options_.env["QM_FAULT"] = "atomic.write:3:exit";
    const auto result = Run("QMDownload", {"URL:" + server_.Url("/qm/m.zip") + " upd.zip/upd.err"});
    // 128 + 9 is the shell's way of reporting a process ended by signal 9.
    EXPECT_EQ(128 + 9, result.exitCode) << result.err;
    // The earlier file is gone although the new one was not finished, so the old target is removed
    // before the download completes.
    EXPECT_FALSE(fs::exists(work_ / "upd.zip"));
    EXPECT_FALSE(fs::exists(work_ / "upd.err"));
}

// A current folder removed under the helper: the download lands in the default working
// directory's "Downloads", made for it.
TEST_F(HelperPrograms, AVanishedCurrentFolderFallsBackToTheDefaultDownloads) {
    win::HMODULE tagLib = win::LoadLibrary("QmTagLib.dll");
    ASSERT_NE(0u, tagLib);
    // The function is bound by name with the type taken from its declaration; the pointer must not
    // be used after FreeLibrary below.
    auto write = win::ProcAs<decltype(&WriteRegistryString)>(tagLib, "WriteRegistryString");
    ASSERT_NE(nullptr, write);
    ASSERT_NE(0, write("FrontEnd", "Working Directories", "Default Directory", "C:\\QMSGML"));
    win::FreeLibrary(tagLib);
    fs::create_directories(sandbox_.DriveFolder('C') / "QMSGML");
    server_.Serve("/qm/m.zip", "master set bytes");
    const fs::path gone = sandbox_.DriveFolder('C') / "gone";
    // In the script below, $0 is the helper, $1 this folder and $2 the download line. The "&&"
    // chain starts the helper only once the folder is removed, and exec puts it in the shell's
    // place, so the exit code is the helper's own.
    fs::create_directories(gone);
    // The shell leaves the folder it removed as the helper's current folder.
    const auto result = testkit::RunProgram(
        "/bin/sh",
        {"-c", "cd \"$1\" && rmdir \"$1\" && exec \"$0\" \"$2\"", (program_.Path() / "QMDownload").string(),
         gone.string(), "URL:" + server_.Url("/qm/m.zip") + " upd.zip/upd.err"},
        options_);
    EXPECT_EQ(0, result.exitCode) << result.err;
    // Shows that the folder was really removed and that the helper did not make it again.
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_EQ("master set bytes",
              testkit::Sandbox::ReadHost(sandbox_.DriveFolder('C') / "QMSGML" / "Downloads" / "upd.zip"));
}

TEST_F(HelperPrograms, TheHelpLauncherHandsTheHelpFileToTheEngine) {
    fs::create_directories(sandbox_.DriveFolder('C') / "My Help");
    testkit::Sandbox::WriteHost(sandbox_.DriveFolder('C') / "My Help" / "qm.hlp", "help");
    // The arguments arrive separately, the blank in the path lying inside the first; the opener
    // must still get the whole path, in host form.
    EXPECT_EQ(0, Run("QmHelpRun", {"C:\\My Help\\qm.hlp", "/h:12", "/t:1", "/c:25"}).exitCode);
    EXPECT_NE(std::string::npos, Opened().find("arg " + (sandbox_.DriveFolder('C') / "My Help" / "qm.hlp").string()));
}

TEST_F(HelperPrograms, TheHelpLauncherCallsNothingForCommandZeroOrAnEndingCommand) {
    // The file exists, so a missing help file cannot be the reason that nothing opens.
    testkit::Sandbox::WriteHost(sandbox_.DriveFolder('C') / "qm.hlp", "help");
    EXPECT_EQ(0, Run("QmHelpRun", {"C:\\qm.hlp", "/h:12", "/t:0", "/c:25"}).exitCode);
    // With "/t:1" last there is no blank after the command number, and the line is unusable.
    EXPECT_EQ(0, Run("QmHelpRun", {"C:\\qm.hlp", "/h:12", "/t:1"}).exitCode);
    EXPECT_EQ(0, Run("QmHelpRun", {}).exitCode);
    // One check covers all three runs, since the opener would write to the same file. The full
    // wait is spent when nothing opens, hence the short one.
    EXPECT_EQ("", Opened(std::chrono::milliseconds(300)));
}

TEST_F(HelperPrograms, TheDocumentOpenerOpensTheTemplateOfTheCurrentFolder) {
    testkit::Sandbox::WriteHost(work_ / "WrdQll97.dot", "template");
    EXPECT_EQ(0, Run("QmOpenDoc", {}).exitCode);
    // The closing newline pins the end of the argument, so a longer name would not match.
    EXPECT_NE(std::string::npos, Opened().find("arg " + (work_ / "WrdQll97.dot").string() + "\n")) << Opened();
}

}  // namespace
