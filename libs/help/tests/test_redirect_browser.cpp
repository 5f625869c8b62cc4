// The redirect page in a real browser: it ends on the page the help suffix names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "libs/help/redirect_page.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

struct BrowserCase {
    const char* name;
    const char* suffix;
    const char* title;  // of the page the browser ends on
};

class RedirectInBrowser : public ::testing::TestWithParam<BrowserCase> {};

TEST_P(RedirectInBrowser, EndsOnThePageOfTheSuffix) {
    testkit::Sandbox sandbox;
    const fs::path help = sandbox.DriveFolder('C') / "Prog" / "WebHelp";
    fs::create_directories(help);
    fs::copy(testkit::BuiltProgramFolder() / "WebHelp", help, fs::copy_options::recursive);
    char page[260];
    ASSERT_LE(
        qmhelp::WriteRedirectPage(std::string("C:\\Prog\\WebHelp\\QM4.htm") + GetParam().suffix, page, sizeof page),
        260);
    // Without its sandbox, which cannot run as root, and with a profile of its own.
    testkit::RunOptions options;
    options.timeout = std::chrono::milliseconds(120000);
    const testkit::RunResult run =
        testkit::RunProgram("/usr/bin/chromium-headless-shell",
                            {"--no-sandbox", "--user-data-dir=" + (sandbox.Root() / "profile").string(),
                             "--virtual-time-budget=3000", "--dump-dom", "file://" + win::HostPath(page).string()},
                            options);
    EXPECT_NE(std::string::npos, run.out.find(std::string("<title>") + GetParam().title + "</title>")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Rows, RedirectInBrowser,
                         ::testing::Values(BrowserCase{"Context", "#<id=5050", "Quillmark Help - Process and print"},
                                           BrowserCase{"EditorContext", "#<id=34902>>wnd=main",
                                                       "Quillmark Help - The editor"},
                                           BrowserCase{"Contents", "#<cmd=toc", "Quillmark Help - Contents"}),
                         testkit::RowName());

}  // namespace
