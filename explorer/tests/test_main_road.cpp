// Quillmark32 on a fresh machine, the way a user goes: the start-up's questions set up a
// working directory and connect the demo master, the master is chosen in the tree, and
// Process and Print prints it on the built-in PDF printer. The PDF files hold the
// sections' text and the master's node shows them afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/tests/explorer_run.h"

namespace {

namespace fs = std::filesystem;

class ExplorerMainRoad : public ExplorerRun {
  protected:
    std::string PdfText(const std::string& name) const {
        const fs::path pdf = folder / "Masters" / "DEMO" / "prntdata" / "pdf" / name;
        if (!fs::exists(pdf)) return "(no " + pdf.string() + ")";
        return testkit::RunProgram("/usr/bin/pdftotext", {pdf.string(), "-"}).out;
    }
};

TEST_F(ExplorerMainRoad, TheDemoMasterIsProcessedAndPrintedToPdfFromAFreshStart) {
    // The demo master ships as a master is made: with its print folder.
    ASSERT_TRUE(fs::is_directory(folder / "Masters" / "DEMO" / "prntdata"));
    const testkit::RunResult run =
        Start(FirstStart() +
              "main: select tvProjects Masters/DEMO; click mnuProjectPrint\n"
              "form frmPrint: click btnPrint\n"
              "progress\n"
              "progress\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Form\tPrint Processing for Master DEMO\t\tfrmPrint"), std::string::npos)
        << Log();

    const std::string summary = PdfText("01010.pdf");
    EXPECT_NE(summary.find("SUMMARY OF WORK"), std::string::npos) << summary;
    EXPECT_NE(summary.find("small demonstration building"), std::string::npos) << summary;
    EXPECT_NE(summary.find("SECTION 01010"), std::string::npos) << summary;
    // The tag definition files were set up at the first start, so no tag is printed.
    EXPECT_EQ(summary.find("<SEC>"), std::string::npos) << summary;
    const std::string report = PdfText("SECTVER.pdf");
    EXPECT_NE(report.find("SECTION VERIFICATION REPORT"), std::string::npos) << report;
    EXPECT_EQ(report.find("<DOC"), std::string::npos) << report;
    EXPECT_NE(PdfText("09900.pdf").find("PAINTING"), std::string::npos);

    // The run's end chose the master's PDF Files node, which lists what was printed.
    const std::string shot = Shot();
    EXPECT_NE(shot.find("  DEMO\n    Processed Files\n    * PDF Files\nlist Files\n"),
              std::string::npos)
        << shot;
    for (const char* row : {"01010.pdf\t*SUMMARY OF WORK*\t", "09900.pdf\t*PAINTING*\t"})
        EXPECT_NE(shot.find(row), std::string::npos) << row << "\n" << shot;
}

}  // namespace
