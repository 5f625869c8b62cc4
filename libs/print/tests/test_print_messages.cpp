/*
 * Checks what the user sees of a print run: the message box for each error code and the progress
 * window with its Cancel button. The sandbox stands in for the screen: a test sets the user's
 * answer or the moment of cancelling first, runs the print function, and then looks at the
 * recorded prompts and windows.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/print/print_error.h"
#include "libs/print/progress.h"
#include "platform/ui.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprint;

// The file name may be null, which is a case of its own in the rows below.
struct ErrorCase {
    const char* name;
    int32_t code;
    const char* file;
    std::string text;
};

class PrintErrorMessages : public ::testing::TestWithParam<ErrorCase> {
protected:
    testkit::Sandbox sandbox_;
};

TEST_P(PrintErrorMessages, ShowTheMessageOfTheCodeTitledPrinting) {
    // The answer is set before the call because the box is shown and answered inside
    // ShowPrintError.
    sandbox_.Ui().AnswerMessage(win::IDOK);
    ShowPrintError(7, GetParam().file, GetParam().code);
    ASSERT_EQ(1u, sandbox_.Ui().Prompts().size());
    const ui::Prompt& box = sandbox_.Ui().Prompts()[0];
    EXPECT_EQ("Printing", box.title);
    EXPECT_EQ(GetParam().text, box.text);
    EXPECT_EQ(win::MB_OK | win::MB_ICONERROR, box.type);
    EXPECT_EQ(7u, box.owner);
}

// Kept at namespace scope because its row holds only the pointer from c_str, which must stay valid
// while the tests run.
const std::string kLongName(70, 'n');

// Most codes put the name before their own text, but -6, -10 and -15 have other forms. A code
// without a message, such as -11, falls back to the general text, and so does a null name, even
// with -7. A name of 70 characters is cut to 64.
INSTANTIATE_TEST_SUITE_P(
    Codes, PrintErrorMessages,
    ::testing::Values(
        ErrorCase{"General", -1, "01000.PRN", "'01000.PRN' not printed.\nError encountered during print."},
        ErrorCase{"Cancelled", -2, "01000.PRN", "'01000.PRN' not printed.\nPrinting cancelled."},
        ErrorCase{"PrintManager", -3, "a", "'a' not printed.\nPrinting aborted in Print Manager."},
        ErrorCase{"Disk", -4, "a", "'a' not printed.\nOut of disk space."},
        ErrorCase{"Memory", -5, "a", "'a' not printed.\nOut of memory."},
        ErrorCase{"BadParameters", -6, "PrintJob",
                  "'PrintJob' received bad parameters.\n(HDC, HWND, or File undefined)"},
        ErrorCase{"NotFound", -7, "a", "'a' not printed.\nFile not found."},
        ErrorCase{"NotTagged", -8, "a", "'a' not printed.\nFile is not an SGML File."},
        ErrorCase{"NoStyleFile", -9, "a", "'a' not printed.\nINI File not found."},
        ErrorCase{"JobNotFound", -10, "C:\\Jobs\\X", "Job 'C:\\Jobs\\X' not found.\n"},
        ErrorCase{"Fonts", -15, "a", "Unable to allocate needed fonts.\nPlease contact QUILLMARK support."},
        ErrorCase{"UnknownCode", -11, "a", "'a' not printed.\nError encountered during print."},
        ErrorCase{"NullNameAnyCode", -7, nullptr, "'' not printed.\nError encountered during print."},
        ErrorCase{"NameCutTo64", -2, kLongName.c_str(),
                  "'" + std::string(64, 'n') + "' not printed.\nPrinting cancelled."}),
    testkit::RowName());

// "Job '" takes 5 of the 199 characters, so 194 of the 300 letters remain and the closing quote
// and the rest of the message are lost.
TEST(PrintStringMessage, ALongMessageIsCutTo199Characters) {
    testkit::Sandbox sandbox;
    sandbox.Ui().AnswerMessage(win::IDOK);
    const std::string job(300, 'j');
    ShowStringMessage(0, 313, "Printing", win::MB_OK, job.c_str());
    ASSERT_EQ(1u, sandbox.Ui().Prompts().size());
    EXPECT_EQ("Job '" + std::string(194, 'j'), sandbox.Ui().Prompts()[0].text);
}

TEST(PrintProgress, ShowsItsFieldsAndCancelStopsTheAbortProcedure) {
    testkit::Sandbox sandbox;
    // Cancel is pressed at the third field that is set. The abort procedure therefore still
    // returns TRUE after two fields and FALSE after the file name.
    sandbox.Ui().CancelProgressAt(3);
    const win::ABORTPROC abort = OpenProgressDialog(9, "Print Job");
    ASSERT_NE(nullptr, abort);
    SetProgressText(kProgressTitle, "Job Name: HOSPITAL");
    SetProgressText(kProgressPrinter, "Quillmark PDF On PDF:");
    EXPECT_EQ(win::TRUE, abort(0, 0));
    SetProgressText(kProgressFile, "01000.PRN");
    EXPECT_TRUE(CheckCancel(0));
    EXPECT_EQ(win::FALSE, abort(0, 0));
    CloseProgressDialog();

    ASSERT_EQ(1u, sandbox.Ui().Progresses().size());
    const auto& window = sandbox.Ui().Progresses()[0];
    EXPECT_EQ("Print Job", window.caption);
    EXPECT_EQ(9u, window.owner);
    EXPECT_TRUE(window.cancelPressed);
    EXPECT_TRUE(window.closed);
    ASSERT_EQ(3u, window.fields.size());
    EXPECT_EQ((std::pair<int, std::string>{kProgressFile, "01000.PRN"}), window.fields[2]);

    // A new window starts uncancelled, although the one before was cancelled, and a null caption
    // becomes "Printing".
    OpenProgressDialog(9, nullptr);
    EXPECT_FALSE(CheckCancel(0));
    CloseProgressDialog();
    EXPECT_EQ("Printing", sandbox.Ui().Progresses()[1].caption);
}

}  // namespace
