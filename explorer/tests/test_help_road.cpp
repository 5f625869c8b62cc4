// Quillmark32's help in the help library's window on the web engine: the Help menu's
// contents, and F1 in the explorer, whose topic is then printed from the help window's
// toolbar on the built-in PDF printer into the file the user names; a topic whose link
// leads the help window to the help server's page, with Back and Forward as the history
// says.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "explorer/tests/explorer_run.h"
#include "testkit/tls_server.h"

namespace {

namespace fs = std::filesystem;

// The web engine loads pages after the script's steps: the main window stays until the
// help window has shown and been worked.
const std::map<std::string, std::string> kStay{{"QM_EXIT_AFTER_START", "15000"}};

TEST_F(ExplorerRun, HelpContentsShowsTheContentsPageInTheHelpWindow) {
    const testkit::RunResult run = Start(FirstStart() + "main: click mnuHelpContents\n", kStay);
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Cannot Find Help File"), std::string::npos) << Log();
    const std::string page = win::WindowsPath(folder / "WebHelp" / "contents.htm");
    EXPECT_NE(Log().find("\t" + page + "\t"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Help\tQuillmark"), std::string::npos) << Log();
}

TEST_F(ExplorerRun, F1ShowsALocalTopicInTheHelpWindowWhichPrintsItToThePdfPrinter) {
    const testkit::RunResult run = Start(FirstStart() +
                                             "main: key tvProjects F1\n"
                                             "form qmHelpWindow: click cmdPrint\n"
                                             "file:c:\\qmsgml\\topic.pdf\n",
                                         kStay);
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    const std::size_t shown = Log().find("Help\tQuillmark");
    ASSERT_NE(shown, std::string::npos) << Log();
    EXPECT_NE(Log().find(" - Help\t" + win::WindowsPath(folder / "WebHelp") + "\\", shown), std::string::npos) << Log();
    const fs::path pdf = box.HostOf("c:\\qmsgml\\topic.pdf");
    ASSERT_TRUE(fs::exists(pdf)) << Log();
    const std::string text = testkit::RunProgram("/usr/bin/pdftotext", {pdf.string(), "-"}).out;
    EXPECT_FALSE(text.empty());
}

// The help window's toolbar buttons as the script's show steps found them, in order: the
// caption and the state of each.
std::vector<std::string> ToolStates(const std::string& log) {
    const std::string shown = "Shown\tqmHelpWindow.cmd";
    std::vector<std::string> states;
    for (std::size_t at = log.find(shown); at != std::string::npos; at = log.find(shown, at + 1)) {
        const std::size_t caption = log.find('\t', at + shown.size()) + 1;
        const std::size_t state = log.find('\t', caption) + 1;
        states.push_back(log.substr(caption, log.find('\t', state) - caption));
    }
    return states;
}

// The help server on the loopback: every topic of this program folder's help holds one
// link, to the server's page.
class ExplorerHelpServerRoad : public ExplorerRun {
protected:
    void SetUp() override {
        ExplorerRun::SetUp();
        ASSERT_TRUE(server.Running());
        server.Serve("/help/topic.htm", "<html><body>Server topic</body></html>");
        // The link takes the focus as the page loads, so Enter follows it.
        const std::string local = "<html><body><a id=\"server\" href=\"" + server.Url("/help/topic.htm") +
                                  "\">Local topic</a><script>document.getElementById('server').focus();</script>"
                                  "</body></html>";
        for (const auto& entry : fs::directory_iterator(folder / "WebHelp"))
            if (entry.path().extension() == ".htm" && entry.path().filename() != "QM4.htm")
                testkit::Sandbox::WriteHost(entry.path(), local);
    }

    testkit::TlsServer server{box.Root() / "ca.pem"};
};

TEST_F(ExplorerHelpServerRoad, F1AndALinkLeadTheHelpWindowToTheServersPageFromWhichBackReturnsToTheTopicItPrints) {
    std::map<std::string, std::string> env{{"QM_EXIT_AFTER_START", "30000"}};
    // The loopback server's certificate is its own; only this test's engine takes it unasked.
    env["QTWEBENGINE_CHROMIUM_FLAGS"] = "--ignore-certificate-errors";
    const testkit::RunResult run = Start(FirstStart() +
                                             "main: key tvProjects F1\n"
                                             "form qmHelpWindow: show cmdBack; show cmdForward; key qmHelpView Return; "
                                             "wait cmdBack; show cmdBack; show cmdForward; click cmdBack; "
                                             "wait cmdForward; show cmdBack; show cmdForward; click cmdPrint\n"
                                             "file:c:\\qmsgml\\topic.pdf\n",
                                         env);
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    const std::vector<std::string> requests = server.Requests();
    ASSERT_FALSE(requests.empty()) << log;
    EXPECT_EQ(requests.front(), "/help/topic.htm");
    // The server's page in the help window, captioned after the main window.
    EXPECT_NE(log.find("Help\tQuillmark - Help\t" + server.Url("/help/topic.htm") + "\t"), std::string::npos) << log;
    // On the topic neither goes; on the server's page Back does; back on the topic, Forward.
    const std::vector<std::string> expected{"Back\tdisabled",    "Forward\tdisabled", "Back\tenabled",
                                            "Forward\tdisabled", "Back\tdisabled",    "Forward\tenabled"};
    EXPECT_EQ(ToolStates(log), expected) << log;
    const fs::path pdf = box.HostOf("c:\\qmsgml\\topic.pdf");
    ASSERT_TRUE(fs::exists(pdf)) << log;
    const std::string text = testkit::RunProgram("/usr/bin/pdftotext", {pdf.string(), "-"}).out;
    EXPECT_NE(text.find("Local topic"), std::string::npos) << text;
    EXPECT_EQ(text.find("Server topic"), std::string::npos) << text;
}

}  // namespace
