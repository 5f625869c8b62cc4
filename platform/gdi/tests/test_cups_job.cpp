// Print jobs reaching an IPP printer of the test's own (testkit/ipp_printer.h).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/printer_service.h"
#include "platform/profile.h"
#include "testkit/ipp_printer.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPrinter[] = "Test IPP";

class GdiCupsJob : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Set("QM_CUPS", "on");
        ASSERT_TRUE(printer_.Ready()) << "ippeveprinter did not start; see " << sandbox_.Root() / "printer.log";
        // The entry reads "winspool," and then the URL; the part after the comma is the port that
        // makes this an IPP printer.
        ASSERT_TRUE(win::WriteProfileString("devices", kPrinter, ("winspool," + printer_.Url()).c_str()));
    }

    // A printer context with two copies asked for.
    win::HDC TwoCopies() const {
        win::DEVMODEA dm{};
        // Only the copies are marked as set, so the paper, orientation and colour stay those of
        // the printer.
        dm.dmFields = win::DM_COPIES;
        dm.dmCopies = 2;
        return win::CreateDC(nullptr, kPrinter, nullptr, &dm);
    }

    // ASSERT needs a void function and leaves only this helper when it fails; the calling test
    // runs on with the failure recorded.
    static void Page(win::HDC dc, const char* text) {
        ASSERT_GT(win::StartPage(dc), 0);
        win::TextOut(dc, 600, 600, text, int(std::strlen(text)));
        ASSERT_GT(win::EndPage(dc), 0);
    }

    // The order of these members matters: the printer is built from the sandbox's root, so the
    // sandbox must come first, and it is destroyed last.
    testkit::Sandbox sandbox_;
    ScopedEnv env_;
    testkit::IppPrinter printer_{sandbox_.Root()};
};

TEST_F(GdiCupsJob, TwoPageDocumentReachesThePrinterAsPdf) {
    win::HANDLE handle = 0;
    ASSERT_EQ(win::OpenPrinter(kPrinter, &handle, nullptr), win::TRUE);
    win::DEVMODEA settings{};
    // With a null device name the settings are those of the name the handle was opened with.
    EXPECT_EQ(win::DocumentProperties(0, handle, nullptr, &settings, nullptr, win::DM_OUT_BUFFER), win::IDOK);
    EXPECT_EQ(settings.dmPaperSize, win::DMPAPER_LETTER);
    win::ClosePrinter(handle);

    const win::HDC dc = TwoCopies();
    ASSERT_NE(dc, 0u);
    win::DOCINFOA doc{20, "Project Manual 01 10 00", nullptr, nullptr, 0};
    ASSERT_GT(win::StartDoc(dc, &doc), 0);
    Page(dc, "First page");
    Page(dc, "Second page");
    ASSERT_GT(win::EndDoc(dc), 0);
    win::DeleteDC(dc);

    const testkit::IppJob job = printer_.JobReaching("Project Manual 01 10 00", IPP_JSTATE_COMPLETED);
    EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
    // The copies travel with the job and are not repeated in the document, so the file checked
    // below has 2 pages and not 4.
    EXPECT_EQ(job.copies, 2);
    const std::vector<fs::path> files = printer_.Received(job.id);
    ASSERT_EQ(files.size(), 1u);
    const testkit::RunResult info = testkit::RunProgram("/usr/bin/pdfinfo", {files[0].string()});
    EXPECT_NE(info.out.find("Pages:           2\n"), std::string::npos) << info.out;
    // Only page 2 is extracted, to standard output, where pdftotext ends the page with a form
    // feed; this proves the page order as well as the text.
    const testkit::RunResult text =
        testkit::RunProgram("/usr/bin/pdftotext", {"-f", "2", "-l", "2", files[0].string(), "-"});
    EXPECT_EQ(text.out, "Second page\n\n\f");
}

TEST_F(GdiCupsJob, AbortDocCancelsTheJob) {
    const win::HDC dc = TwoCopies();
    ASSERT_NE(dc, 0u);
    win::DOCINFOA doc{20, "Dropped", nullptr, nullptr, 0};
    ASSERT_GT(win::StartDoc(dc, &doc), 0);
    Page(dc, "Never printed");
    // A second page is left open on purpose, so the abort is tried in the middle of a page and
    // after a finished one.
    ASSERT_GT(win::StartPage(dc), 0);
    EXPECT_GT(win::AbortDoc(dc), 0);
    win::DeleteDC(dc);

    const testkit::IppJob job = printer_.JobReaching("Dropped", IPP_JSTATE_CANCELED);
    EXPECT_EQ(job.state, IPP_JSTATE_CANCELED);
    EXPECT_TRUE(printer_.Received(job.id).empty());
}

// The printer takes one job at a time and answers "busy" to the next while it prints the
// last: each document waits for its turn.
TEST_F(GdiCupsJob, DocumentsSentOneAfterTheOtherAllPrint) {
    // One context serves all eight documents, so EndDoc must leave it ready for the next StartDoc.
    const win::HDC dc = win::CreateDC(nullptr, kPrinter, nullptr, nullptr);
    ASSERT_NE(dc, 0u);
    std::vector<std::string> names;
    // The names differ because each job is looked up by its document name.
    for (int n = 1; n <= 8; ++n) names.push_back("Section " + std::to_string(n));
    for (const std::string& name : names) {
        win::DOCINFOA doc{20, name.c_str(), nullptr, nullptr, 0};
        ASSERT_GT(win::StartDoc(dc, &doc), 0) << name;
        Page(dc, name.c_str());
        ASSERT_GT(win::EndDoc(dc), 0) << name;
    }
    win::DeleteDC(dc);
    // The states are checked only after the last document was sent, so no check gives the printer
    // time to finish between two documents.
    for (const std::string& name : names)
        EXPECT_EQ(printer_.JobReaching(name, IPP_JSTATE_COMPLETED).state, IPP_JSTATE_COMPLETED) << name;
}

}  // namespace
