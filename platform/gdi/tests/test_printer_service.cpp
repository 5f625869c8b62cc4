// Printers of WIN.INI opened by name: the built-in PDF printer's settings and capabilities,
// a settings block shaping the pages, and a CUPS queue that cannot be reached.
#include <gtest/gtest.h>

#include "platform/gdi/device_context.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/printer_service.h"
#include "platform/last_error.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

TEST(GdiPrinters, PdfPrinterSettingsAndCapabilities) {
    testkit::Sandbox sandbox;
    win::HANDLE printer = 0;
    ASSERT_EQ(win::OpenPrinter(win::kPdfPrinterName, &printer, nullptr), win::TRUE);
    // With a mode of 0 nothing is read or written, and the call answers how many bytes a settings
    // block needs. The 148 must agree with the dmSize checked further down.
    EXPECT_EQ(win::DocumentProperties(0, printer, win::kPdfPrinterName, nullptr, nullptr, 0), 148);
    win::DEVMODEA in{};
    // dmFields says which members of the input count. Only orientation and copies are flagged, so
    // the zero in dmPaperSize is not taken as a choice and the output keeps the printer's own
    // Letter.
    in.dmFields = win::DM_ORIENTATION | win::DM_COPIES;
    in.dmOrientation = win::DMORIENT_LANDSCAPE;
    in.dmCopies = 3;
    win::DEVMODEA out{};
    EXPECT_EQ(win::DocumentProperties(0, printer, nullptr, &out, &in, win::DM_IN_BUFFER | win::DM_OUT_BUFFER),
              win::IDOK);
    EXPECT_EQ(out.dmOrientation, win::DMORIENT_LANDSCAPE);
    EXPECT_EQ(out.dmCopies, 3);
    EXPECT_EQ(out.dmPaperSize, win::DMPAPER_LETTER);
    EXPECT_EQ(out.dmSize, 148);
    EXPECT_STREQ(out.dmDeviceName, win::kPdfPrinterName);
    EXPECT_EQ(win::ClosePrinter(printer), win::TRUE);
    // The first close used up the handle, so a second one has to fail.
    EXPECT_EQ(win::ClosePrinter(printer), win::FALSE);

    // DC_PAPERS fills the array without being told its length, so the caller must leave enough
    // room: three sizes are written into eight places. Passing null for the output, as the sizing
    // call does elsewhere in this API, would return just the count.
    win::WORD papers[8] = {};
    EXPECT_EQ(
        win::DeviceCapabilities(win::kPdfPrinterName, "PDF:", win::DC_PAPERS, reinterpret_cast<char*>(papers), nullptr),
        3);
    EXPECT_EQ(papers[2], win::WORD(win::DMPAPER_A4));
    EXPECT_EQ(win::DeviceCapabilities(win::kPdfPrinterName, "PDF:", win::DC_COLORDEVICE, nullptr, nullptr), 1);
    // A capability index the printer doesn't know answers -1, which can't be mistaken for a count
    // or for a 0 meaning "no".
    EXPECT_EQ(win::DeviceCapabilities(win::kPdfPrinterName, "PDF:", 999, nullptr, nullptr), -1);
}

TEST(GdiPrinters, SettingsBlockShapesThePages) {
    testkit::Sandbox sandbox;
    win::DEVMODEA dm{};
    dm.dmFields = win::DM_ORIENTATION | win::DM_PAPERSIZE | win::DM_PRINTQUALITY | win::DM_COLOR;
    dm.dmOrientation = win::DMORIENT_LANDSCAPE;
    dm.dmPaperSize = win::DMPAPER_A4;
    dm.dmPrintQuality = 300;
    dm.dmColor = win::DMCOLOR_MONOCHROME;
    const win::HDC dc = win::CreateDC(nullptr, win::kPdfPrinterName, nullptr, &dm);
    // A4 is 595 by 842 points and landscape swaps the sides: 842 * 300 / 72 = 3508.3 gives the
    // width, and 595 * 300 / 72 = 2479.2 gives the height below, both cut to whole pixels.
    EXPECT_EQ(win::GetDeviceCaps(dc, win::PHYSICALWIDTH), 3508);  // 842 points at 300 DPI
    EXPECT_EQ(win::GetDeviceCaps(dc, win::PHYSICALHEIGHT), 2479);
    EXPECT_EQ(win::GetDeviceCaps(dc, win::LOGPIXELSY), 300);
    // Monochrome leaves two colours, black and white.
    EXPECT_EQ(win::GetDeviceCaps(dc, win::NUMCOLORS), 2);
    win::DeleteDC(dc);
}

TEST(GdiPrinters, UnknownPrinterIsRefused) {
    testkit::Sandbox sandbox;
    win::HANDLE printer = 0;
    EXPECT_EQ(win::OpenPrinter("No such printer", &printer, nullptr), win::FALSE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PRINTER_NAME);
    // 0x4444 was never returned by OpenPrinter, so it is refused like an unknown name, though with
    // -1 and not FALSE.
    EXPECT_EQ(win::DocumentProperties(0, 0x4444, nullptr, nullptr, nullptr, 0), -1);
    EXPECT_EQ(win::DeviceCapabilities("No such printer", "", win::DC_COPIES, nullptr, nullptr), -1);
}

struct Unreachable {
    const char* label;
    const char* cups;            // QM_CUPS, or null to leave CUPS on with its server on a closed port
    const char* port = "CUPS:";  // the printer's WIN.INI port: a CUPS queue, or an IPP printer's URL
};

class GdiPrintersCupsAbsent : public ::testing::TestWithParam<Unreachable> {};

// Each way of losing the queue must look the same to a caller: no printer handle, no device
// context, capabilities of -1 and no printed file, whether CUPS is switched off, its server is
// down or the IPP printer doesn't answer.
TEST_P(GdiPrintersCupsAbsent, QueueFailsAsAnUnavailablePrinter) {
    testkit::Sandbox sandbox;
    ScopedEnv env;
    if (GetParam().cups != nullptr) {
        env.Set("QM_CUPS", GetParam().cups);
    } else {
        env.Set("QM_CUPS", "on");
        // Nothing is expected to listen on this loopback port, so connecting fails without any
        // outside network.
        env.Set("CUPS_SERVER", "127.0.0.1:9");
    }
    // The profile value is the driver and the port, such as "winspool,CUPS:". In the IPP row the
    // printer's URL takes the place of the port.
    ASSERT_TRUE(win::WriteProfileString("devices", "Office", (std::string("winspool,") + GetParam().port).c_str()));
    win::HANDLE printer = 0;
    EXPECT_EQ(win::OpenPrinter("Office", &printer, nullptr), win::FALSE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(win::CreateDC(nullptr, "Office", nullptr, nullptr), 0u);
    EXPECT_EQ(win::DeviceCapabilities("Office", "CUPS:", win::DC_COPIES, nullptr, nullptr), -1);
    // Makes "Office" the current printer, since PrintPdfToCurrentQueue is given no printer name.
    // This line of the profile puts the device first, then driver and port.
    ASSERT_TRUE(
        win::WriteProfileString("windows", "device", (std::string("Office,winspool,") + GetParam().port).c_str()));
    // The file is really there, so the failure below comes from the queue and not from a missing
    // document.
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\a.pdf"), "%PDF-1.4\n");
    EXPECT_FALSE(win::PrintPdfToCurrentQueue("C:\\a.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Cups, GdiPrintersCupsAbsent,
                         ::testing::Values(Unreachable{"SwitchedOff", "off"}, Unreachable{"ServerDown", nullptr},
                                           Unreachable{"IppPrinterDown", nullptr, "ipp://127.0.0.1:9/ipp/print"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
