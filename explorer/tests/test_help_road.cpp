// Quillmark32's Help menu opens the program's own help in the help library's window.
#include <gtest/gtest.h>

#include <string>

#include "explorer/tests/explorer_run.h"

namespace {

TEST_F(ExplorerRun, HelpContentsShowsTheContentsPageInTheHelpWindow) {
    const testkit::RunResult run = Start(FirstStart() + "main: click mnuHelpContents\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Cannot Find Help File"), std::string::npos) << Log();
    const std::string page = win::WindowsPath(folder / "WebHelp" / "contents.htm");
    EXPECT_NE(Log().find("\t" + page + "\t"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Help\tQuillmark"), std::string::npos) << Log();
}

}  // namespace
