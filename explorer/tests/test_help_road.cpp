// Quillmark32's help in the help library's window on the web engine: the Help menu's
// contents, and F1 in the explorer, whose topic is then printed from the help window's
// toolbar on the built-in PDF printer into the file the user names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "explorer/tests/explorer_run.h"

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

}  // namespace
