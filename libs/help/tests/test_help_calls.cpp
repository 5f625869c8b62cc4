/*
 * Calls the library's exports from outside, in a sandbox with its own drive folder, and checks the
 * effects: what the opener was handed, what the redirect page holds and which windows were closed.
 * The opener and the closing thread work at their own pace, so the tests poll for results up to a
 * limit. To show that nothing was opened, they wait a short while and expect no output.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "libs/abi/QmHtmHlp.h"
#include "platform/help_browser.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "platform/window_memory.h"
#include "testkit/library.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"
#include "testkit/tls_server.h"

namespace {

namespace fs = std::filesystem;

// The library bound by name; the desktop's opener is the echo_args helper, which writes
// what it was handed to a file.
class HelpCalls : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
        env_.Set("QM_ECHO_OUT", Echo().string());
        env_.Set("QM_NETWORK", "online");
        fs::create_directories(sandbox_.DriveFolder('C') / "Prog" / "WebHelp");
        testkit::Sandbox::WriteHost(sandbox_.DriveFolder('C') / "Prog" / "WebHelp" / "QM4.htm", "<html></html>");
        // A fatal failure in SetUp keeps the test body from running, so no call is bound from a
        // library that did not load.
        ASSERT_TRUE(lib_.Loaded());
    }
    fs::path Echo() const { return sandbox_.Root() / "opened.txt"; }
    // What the opener was handed, waiting for it to start; empty when it was not started.
    std::string Opened(std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) const {
        // The end is fixed once, before the first look. A file that exists but holds no "line "
        // yet counts as not written, and the loop goes on.
        for (auto end = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < end;) {
            const std::string text = fs::exists(Echo()) ? testkit::Sandbox::ReadHost(Echo()) : "";
            if (text.find("line ") != std::string::npos) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }
    std::string Page() const {
        return testkit::Sandbox::ReadHost(sandbox_.Root() / "run" / "Quillmark" / "robohelp_csh.htm");
    }
    int32_t Call(uint32_t hwnd, const char* target, uint32_t command, uint32_t data, int32_t browser = 0) {
        return QM_BIND(lib_, QmCallRoboHelp)(hwnd, target, command, data, browser);
    }

    // Members are destroyed in reverse order: the library goes first, then the settings, and the
    // sandbox last, while its folders are no longer needed.
    testkit::Sandbox sandbox_;
    ScopedEnv env_;
    testkit::Library lib_{"QmHtmHlp"};
};

TEST_F(HelpCalls, TheExplorersCallOpensTheRedirectPageAtTheContext) {
    EXPECT_EQ(1, Call(0, "C:\\Prog\\WebHelp\\QM4.htm", 15, 1625));
    const fs::path page = sandbox_.Root() / "run" / "Quillmark" / "robohelp_csh.htm";
    EXPECT_NE(std::string::npos, Opened().find("arg " + page.string() + "\n")) << Opened();
    // Command 15 turns the data 1625 into "#<id=1625". The closing quote and semicolon in the
    // expected text prove that nothing follows the number.
    EXPECT_NE(std::string::npos, Page().find("QM4.htm#<id=1625\";")) << Page();
}

TEST_F(HelpCalls, ABrowserThatCannotBeMadeTakesTheRedirectPage) {
    // With no factory the popup cannot be made, so the call has to fall back to the redirect page.
    // The earlier factory is put back for the tests that follow.
    const ui::HelpBrowserFactory previous = ui::SetHelpBrowserFactory(nullptr);
    EXPECT_EQ(1, Call(0, "C:\\Prog\\WebHelp\\QM4.htm>main", 1, 0, 1));
    ui::SetHelpBrowserFactory(previous);
    EXPECT_NE(std::string::npos, Opened().find("robohelp_csh.htm")) << Opened();
    // Command 1 becomes "#<cmd=toc", and the window name after ">" in the target moves behind it
    // as ">>wnd=main".
    EXPECT_NE(std::string::npos, Page().find("QM4.htm#<cmd=toc>>wnd=main\";")) << Page();
}

TEST_F(HelpCalls, AMissingLocalPageIsNotShown) {
    // SetUp writes only QM4.htm, so this page does not exist.
    EXPECT_EQ(0, Call(0, "C:\\Prog\\WebHelp\\QM5.htm", 15, 3));
    EXPECT_EQ("", Opened(std::chrono::milliseconds(300)));
}

TEST_F(HelpCalls, CommandsOutsideTheTableAndAnEmptyTargetShowNothingAndAnswerOne) {
    EXPECT_EQ(1, Call(0, "C:\\Prog\\WebHelp\\QM4.htm", 4, 0));
    EXPECT_EQ(1, Call(0, "", 15, 3));
    EXPECT_EQ(1, Call(0, nullptr, 15, 3));
    // The answer 1 is also what a shown page gives, so only the silent opener proves that nothing
    // was shown.
    EXPECT_EQ("", Opened(std::chrono::milliseconds(300)));
}

TEST_F(HelpCalls, AHelpFileGoesToTheOpenerWithoutItsWindowName) {
    fs::create_directories(sandbox_.DriveFolder('C') / "Help");
    testkit::Sandbox::WriteHost(sandbox_.DriveFolder('C') / "Help" / "QM.HLP", "help");
    // The caller window here is -1. The newline after the path in the expected text proves that
    // ">main" was cut off and no context suffix added.
    EXPECT_EQ(1, Call(0xFFFFFFFFu, "C:\\Help\\QM.HLP>main", 15, 40));
    EXPECT_NE(std::string::npos,
              Opened().find("arg " + (sandbox_.DriveFolder('C') / "Help" / "QM.HLP").string() + "\n"))
        << Opened();
}

TEST_F(HelpCalls, OfflineAWebAddressIsHeldBack) {
    env_.Set("QM_NETWORK", "offline");
    EXPECT_EQ(0, Call(0, "http://help.example.test/QM4.htm", 15, 3));
    EXPECT_EQ(0, Call(0, "http://help.example.test/robo/s.exe", 15, 3));
    EXPECT_EQ("", Opened(std::chrono::milliseconds(300)));
}

TEST_F(HelpCalls, AServerWhoseProbeFailedIsShownOnTheNextCall) {
    // The probe looks for "200 OK", so a 404 makes it fail although the server did reply.
    testkit::TlsServer server(testkit::PlainReply{"404 Not Found", 0, 0});
    const std::string address = server.Url("/robo/s.exe");
    EXPECT_EQ(0, Call(0, address.c_str(), 15, 3));
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_EQ(1, Call(0, address.c_str(), 15, 3));
    // The count stays at 1: the second call did not probe again, yet it showed the address, with
    // the data 3 as "?ctxid=3".
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_NE(std::string::npos, Opened().find("robohelp_csh.htm")) << Opened();
    EXPECT_NE(std::string::npos, Page().find("/robo/s.exe?ctxid=3\";")) << Page();
}

TEST_F(HelpCalls, TheRedirectorOfTheHelpFolderIsClosed) {
    auto loop = std::make_shared<win::MemoryEventLoop>();
    auto previous = win::SetEventLoop(loop);
    auto other = std::make_shared<win::MemoryWindow>();
    other->title = "Unrelated";
    auto redirector = std::make_shared<win::MemoryWindow>();
    // The mixed case and the text after the page name show that case is ignored and that the path
    // need only be a part of the caption.
    redirector->title = "C:\\Closing\\Help\\whcsh_home.htm - Browser";
    const win::HWND otherHandle = win::AddMemoryWindow(other);
    const win::HWND handle = win::AddMemoryWindow(redirector);
    // A folder of its own: the threads of the other calls look for their own page.
    EXPECT_EQ(0, QM_BIND(lib_, CloseRoboRedirector)("C:\\Closing\\Help\\QM4.htm", 2));
    // The library's thread only posts the close; RunPosted delivers it here, on the test's thread.
    // The loop gives up after 100 rounds of 20 ms, about 2 seconds.
    for (int i = 0; i < 100 && redirector->closes == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop->RunPosted();
    }
    EXPECT_EQ(1, redirector->closes);
    EXPECT_EQ(0, other->closes);
    win::DestroyMemoryWindow(handle);
    win::DestroyMemoryWindow(otherHandle);
    win::SetEventLoop(previous);
}

// The fixture unloads the library while the thread still looks; the process goes on.
TEST_F(HelpCalls, TheLibraryIsUnloadedRightAfterStartingItsThread) {
    // No window with this caption is made here, so 20 tries keep the thread looking for about 10
    // seconds, well past the end of the test body.
    EXPECT_EQ(0, QM_BIND(lib_, CloseRoboRedirector)("C:\\Prog\\WebHelp\\QM4.htm", 20));
}

TEST_F(HelpCalls, OnlyTheThreeExportsAreThere) {
    EXPECT_EQ(nullptr, win::GetProcAddress(lib_.Module(), "QmCallAnyHelp"));
    // This export is only looked up; the other two are called by the tests above.
    EXPECT_NE(nullptr, win::GetProcAddress(lib_.Module(), "QmCallHtmHlp"));
}

}  // namespace
