// WIN.INI's printers brought up to the installed ones, from a printer source of the test's
// own: CUPS is never asked.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/printers.h"
#include "platform/profile.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

// The entries of a WIN.INI section, "key=value" each.
std::vector<std::string> Section(const char* name) {
    // The section arrives as strings that each end in a NUL, so the loop steps by the length of
    // the last entry plus one. For "A=1\0B=2\0\0" it starts at 0 and 4, then stops at 8, where n
    // ends. An empty section gives an empty vector.
    std::string buffer(4096, '\0');
    win::DWORD n = win::GetPrivateProfileSection(name, buffer.data(), 4096, "WIN.INI");
    std::vector<std::string> entries;
    for (std::size_t at = 0; at < n && buffer[at] != '\0'; at += entries.back().size() + 1)
        entries.emplace_back(buffer.c_str() + at);
    return entries;
}

std::string DefaultDevice() {
    char buffer[512] = {};
    win::GetProfileString("windows", "device", "", buffer, sizeof buffer);
    return buffer;
}

struct ProfileCase {
    const char* label;
    const char* winIni;
    // An empty list is a different answer from nothing: it says there are no queues, so an old
    // entry on the CUPS: port is dropped.
    std::optional<win::HostPrinters> queues;  // nothing: the print system is not reachable
    std::vector<std::string> devices;
    const char* device;
};

class UpdatePrinterProfile : public ::testing::TestWithParam<ProfileCase> {
protected:
    void SetUp() override {
        testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\WINDOWS\\WIN.INI"), GetParam().winIni);
        // The lambda holds its own copy of the queues, so the source stays usable however often it
        // is asked during the update.
        std::optional<win::HostPrinters> queues = GetParam().queues;
        previous_ = win::SetPrinterSource([queues] { return queues; });
    }
    // The printer source is state of the whole process; without this, later tests would be
    // answered from this row's queues.
    void TearDown() override { win::SetPrinterSource(previous_); }

    testkit::Sandbox sandbox_;
    win::PrinterSource previous_;
};

// The update has to run before the two reads, which take the list and the default back out of the
// WIN.INI it rewrote.
TEST_P(UpdatePrinterProfile, ListsTheQueuesAndKeepsOtherPrinters) {
    EXPECT_TRUE(win::UpdatePrinterProfile());
    EXPECT_EQ(Section("devices"), GetParam().devices);
    EXPECT_EQ(DefaultDevice(), GetParam().device);
}

const char* const kTwoOld =
    "[windows]\r\ndevice=Printer A,winspool,Ne01:\r\n\r\n[devices]\r\n"
    "Printer A=winspool,Ne01:\r\nPrinter B=winspool,Ne02:\r\n";

// Queues come first on port CUPS:, then the old entries on other ports, then the PDF printer
// unless a name equal without case is there. The default goes to the queue flagged true, even when
// the old default is still listed: Printer A gives way to Laser. With no flagged queue a listed
// default stays, as Inkjet does. In the last row "a=b" and "[x" cannot be keys and DUP equals Dup;
// the flagged queue is among those left out, so the PDF printer becomes the default, not Dup.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdatePrinterProfile,
    ::testing::Values(
        ProfileCase{"QueuesComeFirstAndOwnPortsStay",
                    kTwoOld,
                    win::HostPrinters{{"Laser", true}, {"Inkjet", false}},
                    {"Laser=winspool,CUPS:", "Inkjet=winspool,CUPS:", "Printer A=winspool,Ne01:",
                     "Printer B=winspool,Ne02:", "Quillmark PDF=winspool,PDF:"},
                    "Laser,winspool,CUPS:"},
        ProfileCase{
            "AQueueThatWentIsDroppedAnAddedPrinterStays",
            "[devices]\r\nGone=winspool,CUPS:\r\nQuillmark PDF=winspool,PDF:\r\n"
            "Plotter=winspool,ipp://plotter.local/ipp/print\r\n",
            win::HostPrinters{{"Laser", true}},
            {"Laser=winspool,CUPS:", "Quillmark PDF=winspool,PDF:", "Plotter=winspool,ipp://plotter.local/ipp/print"},
            "Laser,winspool,CUPS:"},
        ProfileCase{"UnreachableKeepsTheList",
                    kTwoOld,
                    std::nullopt,
                    {"Printer A=winspool,Ne01:", "Printer B=winspool,Ne02:", "Quillmark PDF=winspool,PDF:"},
                    "Printer A,winspool,Ne01:"},
        ProfileCase{
            "NothingAnywhere", "", std::nullopt, {"Quillmark PDF=winspool,PDF:"}, "Quillmark PDF,winspool,PDF:"},
        ProfileCase{"NoQueues",
                    "[devices]\r\nPrinter A=winspool,CUPS:\r\n",
                    win::HostPrinters{},
                    {"Quillmark PDF=winspool,PDF:"},
                    "Quillmark PDF,winspool,PDF:"},
        ProfileCase{"DefaultKeptWhileListed",
                    "[windows]\r\ndevice=Inkjet,winspool,CUPS:\r\n",
                    win::HostPrinters{{"Laser", false}, {"Inkjet", false}},
                    {"Laser=winspool,CUPS:", "Inkjet=winspool,CUPS:", "Quillmark PDF=winspool,PDF:"},
                    "Inkjet,winspool,CUPS:"},
        ProfileCase{"PdfPrinterListedOnce",
                    "[devices]\r\nquillmark pdf=winspool,PDF:\r\n",
                    std::nullopt,
                    {"quillmark pdf=winspool,PDF:"},
                    "quillmark pdf,winspool,PDF:"},
        ProfileCase{"NamesNoKeyCanHoldAreLeftOut",
                    "",
                    win::HostPrinters{{"a=b", true}, {"[x", false}, {"Dup", false}, {"DUP", false}},
                    {"Dup=winspool,CUPS:", "Quillmark PDF=winspool,PDF:"},
                    "Quillmark PDF,winspool,PDF:"}),
    testkit::RowName());

// Laser is missing from the old list, so a successful update would have to change the file.
// Comparing the whole text shows that the refused one wrote no part of it.
TEST(PrinterProfile, ReadOnlyWindowsFolderIsRefusedAndLeftWhole) {
    testkit::Sandbox sandbox;
    const std::string before = "[devices]\r\nPrinter A=winspool,Ne01:\r\n";
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\WINDOWS\\WIN.INI"), before);
    // The file is laid down before the drive turns read-only, so the update meets an existing
    // list.
    sandbox.SetDrive('C', testkit::DriveSpec{.readOnly = true});
    win::PrinterSource previous = win::SetPrinterSource([] {
        return std::optional<win::HostPrinters>(win::HostPrinters{{"Laser", true}});
    });
    EXPECT_FALSE(win::UpdatePrinterProfile());
    win::SetPrinterSource(previous);
    EXPECT_EQ(testkit::Sandbox::ReadHost(sandbox.HostOf("C:\\WINDOWS\\WIN.INI")), before);
}

// Turned off, the query gives nothing, the same answer as a print system that is not reachable,
// and not an empty list.
TEST(PrinterProfile, CupsStaysUnaskedWhenTurnedOff) {
    ScopedEnv env;
    env.Set("QM_CUPS", "off");
    EXPECT_EQ(win::CupsPrinters(), std::nullopt);
}

struct DefaultNameCase {
    const char* label;
    const char* winIni;
    const char* name;
};

class DefaultPrinterName : public ::testing::TestWithParam<DefaultNameCase> {};

// Works on the file alone, with no printer source set, as the name is cut from the device entry of
// [windows].
TEST_P(DefaultPrinterName, IsTheDeviceUpToItsFirstComma) {
    testkit::Sandbox sandbox;
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\WINDOWS\\WIN.INI"), GetParam().winIni);
    EXPECT_EQ(GetParam().name, win::DefaultPrinterName());
}

// "Office Laser,winspool,Ne00:" is cut at its first comma to "Office Laser"; without a comma the
// whole value is the name. A missing entry and an empty file both give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultPrinterName,
    ::testing::Values(DefaultNameCase{"Full", "[windows]\r\ndevice=Office Laser,winspool,Ne00:\r\n", "Office Laser"},
                      DefaultNameCase{"NameOnly", "[windows]\r\ndevice=Office Laser\r\n", "Office Laser"},
                      DefaultNameCase{"Unset", "[windows]\r\n", ""}, DefaultNameCase{"NoFile", "", ""}),
    testkit::RowName());

}  // namespace
