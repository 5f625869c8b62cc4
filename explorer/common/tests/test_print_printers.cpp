// The printer procedures of the Print module against a WIN.INI of two printers, with the
// stand-in printing library in a program folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "explorer/base/boundary/tests/boundary_test.h"
#include "explorer/common/Print_Printers.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;

// A list box that keeps its items and selection.
class ListBox : public Print::PrinterListBox {
public:
    // A negative index appends; any other inserts before the item now at that place, so 0 puts the
    // item first.
    void AddItem(const std::string& item, std::int32_t index) override {
        items.insert(index < 0 ? items.end() : items.begin() + index, item);
    }
    std::int32_t ListCount() const override { return static_cast<std::int32_t>(items.size()); }
    void SetListIndex(std::int32_t index) override { selected = index; }

    std::vector<std::string> items;
    // Starts at -1, so a test can tell a list that was never selected in from one with item 0
    // selected.
    std::int32_t selected = -1;
};

// A program folder of the test's own, where the stand-in printing library goes when asked.
class Printers : public boundary_test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The tests change this profile, so each one gets a fresh copy in its sandbox and the
        // source file stays as it is.
        fs::copy_file(testkit::SourcePath("explorer/common/tests/fixtures/printers/WIN.INI"),
                      sandbox_.HostOf("C:\\WINDOWS\\WIN.INI"));
        // The module keeps these two records between calls; emptying them stops one test's printer
        // or format from reaching the next.
        Print::ThePFormat() = ::PrintFormat{};
        Print::ThePrinterInfo() = Print::PrinterInfo{};
    }
    // Kept out of SetUp so that the list tests run without the library, which they do not need.
    void AddPrintingLibrary() { AddTestLibrary("libQmPrint32.so"); }
};

struct ListCase {
    const char* label;
    const char* current;
    std::vector<std::string> items;
};

class LoadPrinters : public Printers, public ::testing::WithParamInterface<ListCase> {};

TEST_P(LoadPrinters, PutsTheCurrentPrinterFirstAndSelectsIt) {
    ListBox list;
    // The returned count includes the current printer, even when it is not among the installed
    // ones.
    EXPECT_EQ(Print::LoadPrinters(list, GetParam().current), static_cast<std::int32_t>(GetParam().items.size()));
    EXPECT_EQ(list.items, GetParam().items);
    EXPECT_EQ(list.selected, 0);
}

// "Printer B" moves to the front without appearing twice, so the list stays at two items. "Old
// Printer" is not installed and is added, which makes three. Case counts here: "printer b" does
// not match "Printer B", so both are listed. Without a current printer the profile's order stands.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadPrinters,
    ::testing::Values(ListCase{"CurrentIsListed", "Printer B", {"Printer B", "Printer A"}},
                      ListCase{"CurrentNotInstalled", "Old Printer", {"Old Printer", "Printer A", "Printer B"}},
                      ListCase{"NoCurrent", "", {"Printer A", "Printer B"}},
                      ListCase{"CaseCounts", "printer b", {"printer b", "Printer A", "Printer B"}}),
    testkit::RowName());

TEST_F(Printers, ProfileWithoutDevicesLeavesTheListAlone) {
    // A null key removes the whole [devices] section.
    ASSERT_TRUE(win::WritePrivateProfileString("devices", nullptr, nullptr, "WIN.INI"));
    ListBox list;
    list.items = {"Earlier"};
    // The result is the number of items already in the list, 1, not the number of printers found.
    // Nothing is added or selected.
    EXPECT_EQ(Print::LoadPrinters(list, "Printer B"), 1);
    EXPECT_EQ(list.items, std::vector<std::string>{"Earlier"});
    EXPECT_EQ(list.selected, -1);
}

struct SplitCase {
    const char* label;
    const char* value;  // the printer's [devices] value
    const char* driver;
    const char* port;
};

class SetPrintInfo : public Printers, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SetPrintInfo, SplitsTheValueAtItsFirstComma) {
    AddPrintingLibrary();
    // The printer is added to the sandbox's profile first, because setPrintInfo refuses a name it
    // cannot find there.
    ASSERT_TRUE(win::WriteProfileString("devices", "Printer C", GetParam().value));
    Print::PrinterInfo info;
    EXPECT_TRUE(Print::setPrintInfo(7, info, "Printer C"));
    EXPECT_EQ(Print::PrinterTextOf(info.Device), "Printer C");
    EXPECT_EQ(Print::PrinterTextOf(info.Driver), GetParam().driver);
    EXPECT_EQ(Print::PrinterTextOf(info.Port), GetParam().port);
    // The library's SetDevice loaded the settings into the record.
    EXPECT_EQ(info.Settings, 4096);
    EXPECT_EQ(info.Status, 0);
}

// Only the first comma splits, so "winspool,Ne01:,Ne02:" keeps both ports together in the port
// text. Without a comma the whole value is the driver and the port becomes LPT1:. Blanks before
// the driver and before the port are dropped, but a blank just before the comma stays part of the
// driver name.
INSTANTIATE_TEST_SUITE_P(Table, SetPrintInfo,
                         ::testing::Values(SplitCase{"OnePort", "winspool,Ne01:", "winspool", "Ne01:"},
                                           SplitCase{"SeveralPorts", "winspool,Ne01:,Ne02:", "winspool", "Ne01:,Ne02:"},
                                           SplitCase{"NoComma", "PCL5", "PCL5", "LPT1:"},
                                           SplitCase{"NoCommaTrimmed", "  PCL5", "PCL5", "LPT1:"},
                                           SplitCase{"DriverAsItStands", "win spool ,  Ne03:", "win spool ", "Ne03:"}),
                         testkit::RowName());

TEST_F(Printers, UnknownPrinterLeavesTheRecord) {
    AddPrintingLibrary();
    Print::PrinterInfo info;
    // The record is filled beforehand so that a partial change by the failing call would show.
    Print::SetPrinterText(info.Device, "Printer A");
    info.Status = -2;
    EXPECT_FALSE(Print::setPrintInfo(7, info, "Old Printer"));
    EXPECT_EQ(Print::PrinterTextOf(info.Device), "Printer A");
    EXPECT_EQ(info.Status, -2);
}

TEST_F(Printers, SetUpPrinterGivesTheChosenName) {
    AddPrintingLibrary();
    Print::PrinterInfo info;
    // The blanks around the name show that the returned name is trimmed.
    Print::SetPrinterText(info.Device, "  Printer B  ");
    // The stand-in library confirms for any window but 0 and marks the record.
    EXPECT_EQ(Print::SetUpPrinter(9, nullptr, info), "Printer B");
    EXPECT_EQ(info.Status, -1);
    // When the dialog is not confirmed the result is empty, so callers can take an empty name as
    // no choice.
    EXPECT_EQ(Print::SetUpPrinter(0, nullptr, info), "");
}

struct LineCase {
    const char* label;
    std::string header1;
    std::string sent;
};

class PrintSGMLFile : public Printers, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PrintSGMLFile, SendsTheLinesTheLibraryCanHold) {
    AddPrintingLibrary();
    ::PrintFormat& format = Print::ThePFormat();
    format.HdrLine = 6;
    format.FtrLine = 0;
    format.Format = 0xFFFF;
    format.From = 3;
    EXPECT_TRUE(Print::PrintSGMLFile(5, "C:\\Jobs\\report.rpt", GetParam().header1, "{month dd, yyyy}||{hh:mm}", "",
                                     "|Page {page}|"));
    EXPECT_EQ(std::string(format.Header1), GetParam().sent);
    EXPECT_EQ(std::string(format.Header2), "{month dd, yyyy}||{hh:mm}");
    // An empty line is sent as a single blank, not as an empty text.
    EXPECT_EQ(std::string(format.Footer1), " ");
    EXPECT_EQ(std::string(format.Footer2), "|Page {page}|");
    EXPECT_EQ(std::string(format.path), "C:\\Jobs\\report.rpt");
    EXPECT_EQ(std::string(format.Name), "");
    EXPECT_EQ(format.HdrLine, 6);
    EXPECT_EQ(format.FtrLine, 62);
    EXPECT_EQ(format.Type, -1);
    EXPECT_EQ(format.Format, 0x20u);
    EXPECT_EQ(format.Option, 0x1u);
    EXPECT_EQ(format.PgStart, 1);
    EXPECT_EQ(format.AllPages, 1);
    EXPECT_EQ(format.copies, 1);
    EXPECT_EQ(format.From, 3);
    // The stand-in writes the work folder it got into Status: an empty one.
    EXPECT_EQ(std::string(format.Status), "");
}

// 127 characters are the most a header can take. One more is not cut to fit: the whole line is
// replaced by a single blank.
INSTANTIATE_TEST_SUITE_P(Table, PrintSGMLFile,
                         ::testing::Values(LineCase{"Empty", "", " "},
                                           LineCase{"Longest", std::string(127, 'h'), std::string(127, 'h')},
                                           LineCase{"TooLong", std::string(128, 'h'), " "}),
                         testkit::RowName());

TEST_F(Printers, PrintSGMLFileBlanksTheRestOfEachMember) {
    AddPrintingLibrary();
    ASSERT_TRUE(Print::PrintSGMLFile(5, "C:\\a.rpt", "top", "", "", ""));
    const ::PrintFormat& format = Print::ThePFormat();
    // "top" fills places 0 to 2 and its terminator place 3, so the check starts at 4. The length
    // is given explicitly because a plain conversion would stop at the terminator.
    EXPECT_EQ(std::string(format.Header1 + 4, sizeof format.Header1 - 4), std::string(sizeof format.Header1 - 4, ' '));
}

struct PdfCase {
    const char* name;
    bool ours;
};

class IsOurPDF : public Printers, public ::testing::WithParamInterface<PdfCase> {};

TEST_P(IsOurPDF, KnowsSectionsAndTheReportNames) { EXPECT_EQ(Print::IsOurPDF(GetParam().name), GetParam().ours); }

// Section numbers pass with or without spaces and with SCP behind them, and case does not matter.
// SCP without a number fails. The report names must match as a whole, so neither "XPUBLISH.PDF"
// nor "PUBLISH.PDF.BAK" passes.
INSTANTIATE_TEST_SUITE_P(Table, IsOurPDF,
                         ::testing::Values(PdfCase{"01330.pdf", true}, PdfCase{"01330SCP.PDF", true},
                                           PdfCase{"01 33 00.pdf", true}, PdfCase{"PUBLISH.PDF", true},
                                           PdfCase{"publish.pdf", true}, PdfCase{"SHELF.PDF", true},
                                           PdfCase{"DUPEREF.PDF", true}, PdfCase{"REF.PDF", false},
                                           PdfCase{"MYNOTES.PDF", false}, PdfCase{"AB.PDF", false},
                                           PdfCase{"SCP.PDF", false}, PdfCase{"XPUBLISH.PDF", false},
                                           PdfCase{"PUBLISH.PDF.BAK", false}, PdfCase{"", false}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants each one unique. "01330.pdf" becomes
                             // "Row0_01330_pdf", and the index still gives the empty name a label,
                             // "Row13_".
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return "Row" + std::to_string(info.index) + "_" + name;
                         });

}  // namespace
