/*
 * Checks how a printer record is filled, changed, copied and chosen by dialog, with the Windows
 * profile as its source of truth. Tests put entries in [devices] and [windows] of a sandboxed
 * profile, call the selection code and compare the names, the status and the settings handle it
 * leaves behind. The sandbox has to exist before the first profile entry is written. A record
 * whose status is held owns a settings block, which the test reads through HeldSettings and gives
 * back with FreeSettings. One test repeats the main path through the library's exported names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/abi/QmPrint32.h"
#include "libs/print/printer_select.h"
#include "platform/gdi/device_context.h"
#include "platform/memory.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "platform/window_memory.h"
#include "testkit/library.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using qmprint::FreeSettings;
using qmprint::HeldSettings;
using qmprint::kSettingsHeld;
using qmprint::kSettingsNotFound;
using qmprint::kSettingsReleased;

// A failed ASSERT returns from this helper alone; the calling test goes on with the entry missing.
void WriteProfile(const char* section, const char* key, const char* value) {
    ASSERT_NE(0, win::WriteProfileString(section, key, value));
}

// A missing key reads as an empty string, because that is the default passed in. Values longer
// than 511 characters would be cut to fit the buffer.
std::string ProfileValue(const char* section, const char* key) {
    char buffer[512] = {};
    win::GetProfileString(section, key, "", buffer, sizeof buffer);
    return buffer;
}

// A null windowsDevice leaves [windows] without a default, and a null firstDevice leaves Quillmark
// PDF as the one listed printer. The last four fields are what the record must hold afterwards.
struct DefaultCase {
    const char* name;
    const char* windowsDevice;  // [windows] device, or null
    const char* firstDevice;    // the first key of [devices]
    const char* firstValue;
    const char* device;
    const char* driver;
    const char* port;
    int16_t status;
};

class PrintDefaultPrinter : public ::testing::TestWithParam<DefaultCase> {
protected:
    testkit::Sandbox sandbox_;
};

TEST_P(PrintDefaultPrinter, FillsTheRecordFromTheProfile) {
    const DefaultCase& c = GetParam();
    // This entry has to be written before Quillmark PDF, since the fallback takes the first key of
    // [devices]. Swapping the two writes would make the rows without a default expect the wrong
    // printer.
    if (c.firstDevice != nullptr) WriteProfile("devices", c.firstDevice, c.firstValue);
    WriteProfile("devices", "Quillmark PDF", "winspool,PDF:");
    if (c.windowsDevice != nullptr) WriteProfile("windows", "device", c.windowsDevice);
    PrinterInfo info{};
    info.Status = 5;
    qmprint::QMGetDefaultPrinter(0, &info);
    EXPECT_EQ(c.device, std::string(info.Device));
    EXPECT_EQ(c.driver, std::string(info.Driver));
    EXPECT_EQ(c.port, std::string(info.Port));
    EXPECT_EQ(c.status, info.Status);
    // The handle is nonzero exactly when the status is held, so both other statuses must come with
    // a zero handle.
    EXPECT_EQ(c.status == kSettingsHeld, info.Settings != 0);
    if (info.Settings != 0) {
        EXPECT_EQ(sizeof(win::DEVMODEA), HeldSettings(info)->dmSize);
        FreeSettings(info);
    }
}

// A [windows] device is split at its commas into device, driver and port. A [devices] value such
// as "winspool,Ne00:" holds driver and port, and the device name comes from the key; a value that
// repeats the device in front gives the same three parts. With a default but no port the status is
// released, whereas a printer whose settings can't be loaded gives not found.
INSTANTIATE_TEST_SUITE_P(
    Profiles, PrintDefaultPrinter,
    ::testing::Values(DefaultCase{"WindowsDeviceLoadsSettings", "Quillmark PDF,winspool,PDF:", nullptr, nullptr,
                                  "Quillmark PDF", "winspool", "PDF:", kSettingsHeld},
                      DefaultCase{"FirstOfDevicesWhenNoDefault", nullptr, "Office Laser",
                                  "winspool,Ne00:", "Office Laser", "winspool", "Ne00:", kSettingsNotFound},
                      DefaultCase{"DevicesValueInWindowsForm", nullptr, "Office Laser", "Office Laser,winspool,Ne01:",
                                  "Office Laser", "winspool", "Ne01:", kSettingsNotFound},
                      DefaultCase{"NoPortLoadsNoSettings", "Quillmark PDF,winspool", nullptr, nullptr, "Quillmark PDF",
                                  "winspool", "", kSettingsReleased}),
    testkit::RowName());

// The profile is empty here, so there is no printer to find and the record must keep the name and
// status it came with. Null records and a null name buffer are accepted too, and answered with
// zero.
TEST(PrintPrinterRecord, NoPrinterOrNoRecordChangesNothing) {
    testkit::Sandbox sandbox;
    PrinterInfo info{};
    std::strcpy(info.Device, "kept");
    info.Status = 3;
    qmprint::QMGetDefaultPrinter(0, &info);
    EXPECT_EQ("kept", std::string(info.Device));
    EXPECT_EQ(3, info.Status);
    qmprint::QMGetDefaultPrinter(0, nullptr);
    char name[8] = "x";
    EXPECT_EQ(0, qmprint::GetDefaultPrinterJ(name, 7));
    EXPECT_EQ(0, qmprint::GetDefaultPrinterJ(nullptr, 7));
    EXPECT_EQ(0u, qmprint::GetPrinterDC(nullptr));
    EXPECT_EQ(0, qmprint::ChangeDevice(0, nullptr, &info));
}

// Follows one settings block from loading by device name, through a change and a device context,
// to a copy in a second record.
TEST(PrintPrinterRecord, SettingsAreChangedOnlyWhileHeld) {
    testkit::Sandbox sandbox;
    WriteProfile("devices", "Quillmark PDF", "winspool,PDF:");
    PrinterInfo info{};
    std::strcpy(info.Device, "Quillmark PDF");
    qmprint::SetDevice(0, &info);
    ASSERT_EQ(kSettingsHeld, info.Status);
    // The three numbers are copies, orientation and colour, in that order, as the reads below
    // show.
    qmprint::SetDeviceJ(&info, 3, 2, 1);
    const win::DEVMODEA* mode = HeldSettings(info);
    EXPECT_EQ(3, mode->dmCopies);
    EXPECT_EQ(2, mode->dmOrientation);
    EXPECT_EQ(1, mode->dmColor);

    // The caller owns the context that comes back and has to delete it.
    const win::HDC dc = qmprint::GetPrinterDC(&info);
    EXPECT_NE(0u, dc);
    win::DeleteDC(dc);

    // Just the status is altered while the handle stays, which shows that SetDeviceJ goes by the
    // status. The 9 copies are ignored and the block still says 3 once the status is put back.
    info.Status = kSettingsNotFound;
    qmprint::SetDeviceJ(&info, 9, 1, 2);
    info.Status = kSettingsHeld;
    EXPECT_EQ(3, HeldSettings(info)->dmCopies);

    // The target names a printer that isn't listed, yet the call succeeds, because the target
    // takes over the device of the source record.
    PrinterInfo target{};
    std::strcpy(target.Device, "Gone");
    EXPECT_EQ(1, qmprint::ChangeDevice(0, &target, &info));
    EXPECT_EQ("Quillmark PDF", std::string(target.Device));
    EXPECT_EQ(kSettingsHeld, target.Status);
    // The copy has a block of its own, so both records must be freed.
    EXPECT_NE(info.Settings, target.Settings);
    FreeSettings(target);
    FreeSettings(info);
}

// The length counts characters of text: 6 turns "Office Laser" into "Office". The buffer needs
// room for the terminator on top of that.
TEST(PrintPrinterRecord, TheDefaultPrinterNameIsCutToTheLength) {
    testkit::Sandbox sandbox;
    WriteProfile("windows", "device", "Office Laser,winspool,Ne00:");
    char name[8] = {};
    EXPECT_EQ(1, qmprint::GetDefaultPrinterJ(name, 6));
    EXPECT_EQ("Office", std::string(name));
}

// Counts the settings-changed notices a top-level window hears.
int g_notices = 0;
// Notices with a nonzero lParam, which would name a changed section, are not counted.
win::LRESULT Listen(win::HWND, win::UINT message, win::WPARAM, win::LPARAM lParam) {
    if (message == win::WM_SETTINGCHANGE && lParam == 0) ++g_notices;
    return 0;
}

TEST(PrintPrinterRecord, SetDefaultWritesOnlyAListedPrinterAndAlwaysBroadcasts) {
    testkit::Sandbox sandbox;
    auto window = std::make_shared<win::MemoryWindow>();
    const win::HWND frame = win::AddMemoryWindow(window);
    auto control = std::make_shared<win::MemoryWindow>();
    // The control sits inside the frame and shares its window procedure. A broadcast that also
    // reached child windows would therefore count 2 instead of the expected 1.
    control->control = true;
    control->parent = frame;
    const win::HWND list = win::AddMemoryWindow(control);
    win::SetWindowLong(frame, win::GWL_WNDPROC, win::WindowProcValue(&Listen));
    win::SetWindowLong(list, win::GWL_WNDPROC, win::WindowProcValue(&Listen));
    g_notices = 0;

    WriteProfile("windows", "device", "Old,winspool,LPT1:");
    // An unlisted name fails and leaves the old default in place, but the notice still goes out
    // because the flag asks for it.
    EXPECT_EQ(0, qmprint::SetDefaultPrinterJ("Unlisted", true));
    EXPECT_EQ("Old,winspool,LPT1:", ProfileValue("windows", "device"));
    EXPECT_EQ(1, g_notices);

    // The section is spelled "Devices" here and "devices" elsewhere, so the lookup must ignore
    // case. With the flag false the default is written and the notice count stays at 1.
    WriteProfile("Devices", "Office Laser", "winspool,Ne00:");
    EXPECT_NE(0, qmprint::SetDefaultPrinterJ("Office Laser", false));
    EXPECT_EQ("Office Laser,winspool,Ne00:", ProfileValue("windows", "device"));
    EXPECT_EQ(1, g_notices);
    win::DestroyMemoryWindow(list);
    win::DestroyMemoryWindow(frame);
}

// Runs the calls through the loaded library. The exported SetDeviceJ takes one more leading
// argument than the C++ function used above, and the exported SetDefaultPrinterJ takes its flag as
// a number.
TEST(PrintPrinterRecord, TheExportsBindByName) {
    testkit::Sandbox sandbox;
    testkit::Library lib("QmPrint32");
    ASSERT_TRUE(lib.Loaded());
    EXPECT_EQ(1, QM_BIND(lib, DllMain)(5, 1, nullptr));
    WriteProfile("devices", "Quillmark PDF", "winspool,PDF:");
    WriteProfile("windows", "device", "Quillmark PDF,winspool,PDF:");
    PrinterInfo info{};
    QM_BIND(lib, QMGetDefaultPrinter)(0, &info);
    EXPECT_EQ(kSettingsHeld, info.Status);
    QM_BIND(lib, SetDeviceJ)(0, &info, 2, 1, 1);
    EXPECT_EQ(2, HeldSettings(info)->dmCopies);
    const uint32_t dc = QM_BIND(lib, GetPrinterDC)(&info);
    EXPECT_NE(0u, dc);
    win::DeleteDC(dc);
    char name[32] = {};
    EXPECT_EQ(1, QM_BIND(lib, GetDefaultPrinterJ)(name, 31));
    EXPECT_EQ("Quillmark PDF", std::string(name));
    EXPECT_NE(0, QM_BIND(lib, SetDefaultPrinterJ)("Quillmark PDF", 0));
    PrinterInfo copy{};
    EXPECT_EQ(1, QM_BIND(lib, ChangeDevice)(0, &copy, &info));
    // The copy already holds settings at this point; after a second load it must still be held,
    // and one FreeSettings per record ends the test.
    QM_BIND(lib, SetDevice)(0, &copy);
    EXPECT_EQ(kSettingsHeld, copy.Status);
    FreeSettings(copy);
    FreeSettings(info);
}

}  // namespace

namespace {

// Builds the answer a user would give in the print dialog, to be handed to the sandbox before the
// call that opens it.
ui::PrintSetup Chosen(const char* printer, int copies) {
    ui::PrintSetup setup;
    setup.printer = printer;
    setup.copies = copies;
    return setup;
}

// Both printers are listed and Quillmark PDF is the default. The sandbox is a member, so it is in
// place before SetUp writes the profile.
class PrintSetupDialog : public ::testing::Test {
protected:
    void SetUp() override {
        WriteProfile("devices", "Quillmark PDF", "winspool,PDF:");
        WriteProfile("devices", "Office Laser", "winspool,Ne00:");
        WriteProfile("windows", "device", "Quillmark PDF,winspool,PDF:");
    }
    testkit::Sandbox sandbox_;
};

// An empty answer means the user cancelled. A record without held settings then loses its device
// name, unlike the held record in the last test, which stays whole.
TEST_F(PrintSetupDialog, CancelledWithoutHeldSettingsLeavesNoDevice) {
    sandbox_.Ui().AnswerPrint(std::nullopt);
    PrinterInfo info{};
    std::strcpy(info.Device, "Office Laser");
    info.Status = kSettingsReleased;
    EXPECT_EQ(0, qmprint::SetQMPrinter(0, &info));
    EXPECT_EQ("", std::string(info.Device));
    EXPECT_EQ(kSettingsReleased, info.Status);
}

TEST_F(PrintSetupDialog, ThePrinterChosenTakesItsNamesAndSettings) {
    sandbox_.Ui().AnswerPrint(Chosen("Quillmark PDF", 1));
    PrinterInfo info{};
    info.Status = kSettingsReleased;
    EXPECT_EQ(1, qmprint::SetQMPrinter(0, &info));
    EXPECT_EQ("Quillmark PDF", std::string(info.Device));
    EXPECT_EQ("winspool", std::string(info.Driver));
    EXPECT_EQ("PDF:", std::string(info.Port));
    ASSERT_EQ(kSettingsHeld, info.Status);
    EXPECT_EQ(sizeof(win::DEVMODEA), HeldSettings(info)->dmSize);

    sandbox_.Ui().AnswerPrint(Chosen("Quillmark PDF", 4));
    // A second choice on a held record writes the 4 copies into the same block, so the handle is
    // unchanged and a single free is enough.
    const uint32_t block = info.Settings;
    EXPECT_EQ(1, qmprint::SetQMPrinter(0, &info));
    EXPECT_EQ(block, info.Settings);
    EXPECT_EQ(4, HeldSettings(info)->dmCopies);
    FreeSettings(info);
}

TEST_F(PrintSetupDialog, ACancelOrAFailedChoiceKeepsTheHeldRecord) {
    PrinterInfo info{};
    std::strcpy(info.Device, "Quillmark PDF");
    qmprint::SetDevice(0, &info);
    ASSERT_EQ(kSettingsHeld, info.Status);
    const uint32_t block = info.Settings;
    sandbox_.Ui().AnswerPrint(std::nullopt);
    sandbox_.Ui().AnswerPrint(Chosen("Office Laser", 1));  // listed, not reachable
    // The answers are used up in the order they were queued: round 0 gets the cancel, round 1 the
    // printer whose settings can't be loaded.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(0, qmprint::SetQMPrinter(0, &info));
        EXPECT_EQ("Quillmark PDF", std::string(info.Device));
        EXPECT_EQ(kSettingsHeld, info.Status);
        EXPECT_EQ(block, info.Settings);
    }
    FreeSettings(info);
}

}  // namespace
