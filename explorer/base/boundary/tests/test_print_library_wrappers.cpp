// The explorer's wrappers of the printing library bound to the library as built, in a
// program folder of the test's own: each called once as the explorer calls it and once
// with what the library refuses.
#include <cstring>
#include <string>

#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/base/boundary/tests/boundary_test.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/state.h"
#include "testkit/golden.h"

namespace {

using namespace ExternalPrograms_Quillmark;

// Calls the printing wrappers inside a sandboxed program folder and checks both a normal call and
// a refused one. The fixture resets the platform state and lists one printer in the profile before
// each test, and the helpers build the records that the tests pass by reference. The wrappers
// answer through those records as well as through return values, so the tests read both. Where a
// dialog or message is expected, its answer is queued before the call, because it is shown while
// the call runs.
constexpr const char* kJob = "C:\\Jobs\\HOSP";
constexpr const char* kPrintFolder = "C:\\Jobs\\HOSP\\PRNTDATA";
// Values expected in PrinterInfo.Status after a call: 0 when settings were loaded, -2 when the
// printer was not found.
constexpr std::int16_t kSettingsHeld = 0;
constexpr std::int16_t kSettingsNotFound = -2;

// The record starts zeroed, so Settings is 0 until a call fills it. The device text must fit the
// member with its NUL, as strcpy does not check.
PrinterInfo Printer(const char* device) {
    PrinterInfo info{};
    std::strcpy(info.Device, device);
    std::strcpy(info.Driver, "winspool");
    std::strcpy(info.Port, "PDF:");
    // Starting at -2 makes a later 0 proof that the call wrote the field.
    info.Status = -2;
    return info;
}

PrintFormat JobFormat() {
    PrintFormat format{};
    std::strcpy(format.Name, "HOSP");
    std::strcpy(format.Title, "Hospital Wing");
    // The path is the job folder itself; sections and PDFs lie in PRNTDATA below it.
    std::strcpy(format.path, kJob);
    format.Type = 1;
    format.Option = 0x1;
    format.Format = 0x20;
    format.PgStart = 1;
    format.AllPages = 1;
    format.To = 9999;
    format.HdrLine = 4;
    format.FtrLine = 62;
    return format;
}

class PrintLibraryWrappers : public boundary_test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        win::ResetPlatformState();
        // The entry is written after the reset so that the reset cannot drop it. Its value is
        // driver, comma, port, which is where the "PDF:" of the default printer test comes from.
        win::WriteProfileString("devices", win::kPdfPrinterName, "winspool,PDF:");
    }
    void TearDown() override {
        win::ResetPlatformState();
        ProgramFolderTest::TearDown();
    }

    // The content is the same sample section whatever name is given; only the target file name
    // changes.
    void PutSection(const std::string& name) {
        testkit::Sandbox::WriteHost(
            sandbox_.HostOf(std::string(kPrintFolder) + "\\" + name),
            testkit::Sandbox::ReadHost(testkit::SourcePath("libs/print/tests/jobs/job_order/input/01000.PRN")));
    }
    // The path is translated to the host's first, since a "C:\\" path means nothing to
    // std::filesystem there.
    bool Exists(const std::string& path) const { return std::filesystem::exists(sandbox_.HostOf(path)); }
};

TEST_F(PrintLibraryWrappers, FillInHeaderFooterFillsPageAndSectionOrLeavesThem) {
    PrintFormat format{};
    std::strcpy(format.Header1, "Page {page} of {section}");
    FillInHeaderFooter_ZZ(format, 0, 4, "01000");
    EXPECT_EQ(std::string(format.Header1), "Page 4 of 01000");

    std::strcpy(format.Header1, "Page {page} of {section}");
    // Page -1 and a null section each mean "do not replace", so both marks must survive.
    FillInHeaderFooter_ZZ(format, 0, -1, nullptr);
    EXPECT_EQ(std::string(format.Header1), "Page {page} of {section}");
}

TEST_F(PrintLibraryWrappers, GetDefaultPrinterReadsTheProfileOrLeavesTheRecord) {
    PrinterInfo info{};
    GetDefaultPrinter_ZZ(0, info);
    EXPECT_EQ(std::string(info.Device), win::kPdfPrinterName);
    EXPECT_EQ(std::string(info.Port), "PDF:");
    EXPECT_EQ(info.Status, kSettingsHeld);

    // A null key deletes the whole devices section, which leaves no printer to be found.
    win::WriteProfileString("devices", nullptr, nullptr);
    PrinterInfo none{};
    GetDefaultPrinter_ZZ(0, none);
    EXPECT_EQ(std::string(none.Device), "");
}

TEST_F(PrintLibraryWrappers, GetPrinterDCGivesAContextDeleteDCReleasesOrZeroForAnUnknownPrinter) {
    PrinterInfo info = Printer(win::kPdfPrinterName);
    const std::int32_t dc = GetPrinterDC_ZZ(info);
    EXPECT_NE(dc, 0);
    // The caller owns the context and gives it back through the Windows wrapper; non-zero means it
    // was released.
    EXPECT_NE(ExternalPrograms_Windows::DeleteDC_ZZ(dc), 0);

    PrinterInfo unknown = Printer("No Such Printer");
    EXPECT_EQ(GetPrinterDC_ZZ(unknown), 0);
}

TEST_F(PrintLibraryWrappers, SetDeviceLoadsTheSettingsOrTellsNotFound) {
    PrinterInfo info = Printer(win::kPdfPrinterName);
    // The call returns nothing, so success has to be read from Status and Settings.
    SetDevice_ZZ(1, info);
    EXPECT_EQ(info.Status, kSettingsHeld);
    EXPECT_NE(info.Settings, 0u);

    PrinterInfo unknown = Printer("No Such Printer");
    SetDevice_ZZ(1, unknown);
    EXPECT_EQ(unknown.Status, kSettingsNotFound);
    EXPECT_EQ(unknown.Settings, 0u);
}

TEST_F(PrintLibraryWrappers, SetQMPrinterTakesTheChosenPrinterOrNothingOnCancel) {
    ui::PrintSetup chosen;
    chosen.printer = win::kPdfPrinterName;
    sandbox_.Ui().AnswerPrint(chosen);
    PrinterInfo info{};
    EXPECT_EQ(SetQMPrinter_ZZ(1, info), 1);
    EXPECT_EQ(std::string(info.Device), win::kPdfPrinterName);
    EXPECT_EQ(info.Status, kSettingsHeld);

    // An empty optional plays the user's Cancel; the record then stays as it was zeroed.
    sandbox_.Ui().AnswerPrint(std::nullopt);
    PrinterInfo cancelled{};
    EXPECT_EQ(SetQMPrinter_ZZ(1, cancelled), 0);
    EXPECT_EQ(std::string(cancelled.Device), "");
}

// A disk file on the built-in PDF printer is given no output file yet, so only the refusal
// is called here.
TEST_F(PrintLibraryWrappers, PrintDiskFileWithoutAnOwnerIsRefused) {
    PrinterInfo info = Printer(win::kPdfPrinterName);
    PrintFormat format = JobFormat();
    sandbox_.Ui().AnswerMessage(1, "'PrintDiskFile' received bad parameters.");
    // The owner window is 0 and the working folder null; the call answers 0 after one message.
    EXPECT_EQ(PrintDiskFile_ZZ(0, info, format, nullptr), 0);
    EXPECT_EQ(sandbox_.Ui().Prompts().size(), 1u);
}

TEST_F(PrintLibraryWrappers, PrintJobWritesTheSectionsPdfOrReportsAMissingJob) {
    PutSection("01000.PRN");
    PrinterInfo info = Printer(win::kPdfPrinterName);
    PrintFormat format = JobFormat();
    // The lists hold NULs, so their lengths are given: "01000", its ending NUL and the NUL that
    // closes the list make 7. A plain literal would stop at the first NUL.
    PrintJob_ZZ(1, info, format, std::string("01000\0\0", 7), std::string("\0", 1), 1, nullptr);
    EXPECT_TRUE(Exists(std::string(kPrintFolder) + "\\pdf\\01000.pdf"));
    EXPECT_TRUE(sandbox_.Ui().Prompts().empty());

    sandbox_.Ui().AnswerMessage(1, "Job 'C:\\Jobs\\NONE' not found.");
    PrintFormat missing = JobFormat();
    std::strcpy(missing.path, "C:\\Jobs\\NONE");
    PrintJob_ZZ(1, info, missing, std::string("01000\0\0", 7), std::string("\0", 1), 1, nullptr);
    // Prompts add up over the test, so 1 here relies on the first job having shown none.
    EXPECT_EQ(sandbox_.Ui().Prompts().size(), 1u);
}

}  // namespace
