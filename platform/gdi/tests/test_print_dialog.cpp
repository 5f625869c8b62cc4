// The print dialog: the record's settings and names blocks seed the scripted set-up and
// carry the choice back, the default printer is answered without asking, and bad records
// fail with their extended errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/print_dialog.h"
#include "platform/gdi/print_job.h"
#include "platform/modules.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "testkit/sandbox.h"

namespace {

using namespace win;

// Gives a record that passes the size check, with pages 1 to 40 allowed and 1 to 1 chosen. The
// handles start out null, so assigning a fresh Record drops whatever blocks the old one held
// without freeing them.
PRINTDLGA Record(DWORD flags) {
    PRINTDLGA d{};
    d.lStructSize = sizeof d;
    d.Flags = flags;
    d.nMinPage = 1;
    d.nMaxPage = 40;
    d.nFromPage = 1;
    d.nToPage = 1;
    d.nCopies = 1;
    return d;
}

// Copies the settings out while the block is locked, so the caller holds no pointer into it after
// the unlock. A block that can't be locked records a failure but still returns a zeroed DEVMODEA,
// letting the test run on.
DEVMODEA ModeOf(HGLOBAL block) {
    DEVMODEA dm{};
    const void* bytes = GlobalLock(block);
    EXPECT_NE(bytes, nullptr);
    if (bytes != nullptr) std::memcpy(&dm, bytes, sizeof dm);
    GlobalUnlock(block);
    return dm;
}

// The driver, device and port texts of a names block, joined by commas, and its default flag.
std::string NamesOf(HGLOBAL block, WORD* isDefault = nullptr) {
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    // Returns before the flag is written, so the caller's isDefault keeps its old value when there
    // is no block.
    if (bytes == nullptr) return "<none>";
    DEVNAMES head{};
    std::memcpy(&head, bytes, sizeof head);
    if (isDefault != nullptr) *isDefault = head.wDefault;
    // The three offsets count from the start of the block, header included, and each leads to a
    // zero-terminated text. The PDF printer's block, for example, reads as "winspool", its name
    // and "PDF:" with commas between.
    std::string names = std::string(bytes + head.wDriverOffset) + "," + (bytes + head.wDeviceOffset) + "," +
                        (bytes + head.wOutputOffset);
    GlobalUnlock(block);
    return names;
}

class GdiPrintDialog : public ::testing::Test {
protected:
    // Runs once sandbox_ is built, so both writes land in that sandbox's profile. "Office" is
    // listed as a CUPS queue for the row that picks a printer that can't be reached.
    void SetUp() override {
        ASSERT_TRUE(UpdatePrinterProfile());
        ASSERT_TRUE(WriteProfileString("devices", "Office", "winspool,CUPS:"));
    }
    // Whatever handles a test leaves in record_ are released here, while sandbox_ is still alive.
    // A test therefore has to keep its blocks in record_, and take out a handle that isn't its own
    // before it ends.
    void TearDown() override {
        for (HGLOBAL* block : {&record_.hDevMode, &record_.hDevNames}) GlobalFree(*block);
        if (record_.hDC != 0) DeleteDC(record_.hDC);
    }
    testkit::Sandbox sandbox_;
    PRINTDLGA record_ = Record(0);
};

TEST_F(GdiPrintDialog, ReturnDefaultAnswersThePdfPrinterWithoutAsking) {
    record_ = Record(PD_RETURNDEFAULT | PD_RETURNDC);
    ASSERT_EQ(PrintDlg(&record_), TRUE);
    WORD isDefault = 0;
    EXPECT_EQ(NamesOf(record_.hDevNames, &isDefault), std::string("winspool,") + kPdfPrinterName + ",PDF:");
    EXPECT_EQ(isDefault, DN_DEFAULTPRN);
    EXPECT_STREQ(ModeOf(record_.hDevMode).dmDeviceName, kPdfPrinterName);
    EXPECT_EQ(GetDeviceCaps(record_.hDC, LOGPIXELSX), 600);
    // The empty prompt list is the proof that no form was shown; the other results could also have
    // come from an answered one.
    EXPECT_TRUE(sandbox_.Ui().Prompts().empty());
}

// Calls PrintDlg twice on one record. The first call fills the blocks, the test then edits the
// settings in place, and the second call has to show that edit in the form and write the answer
// back into the same two blocks.
TEST_F(GdiPrintDialog, SetUpFormIsSeededByTheBlocksAndReusesThem) {
    record_ = Record(PD_RETURNDEFAULT);
    ASSERT_EQ(PrintDlg(&record_), TRUE);
    HGLOBAL mode = record_.hDevMode;
    HGLOBAL names = record_.hDevNames;
    DEVMODEA* held = static_cast<DEVMODEA*>(GlobalLock(mode));
    // Landscape is set here and portrait is scripted below, so the two directions can be told
    // apart: "orientation=2" in the prompt shows that the block seeded the form, and portrait
    // afterwards shows that the answer replaced it.
    held->dmOrientation = DMORIENT_LANDSCAPE;
    GlobalUnlock(mode);

    // Only the flags change. A fresh Record would null both handles, and there would be nothing
    // left to seed the form or to compare.
    record_.Flags = PD_PRINTSETUP;
    sandbox_.Ui().AnswerPrint(
        ui::PrintSetup{.printer = kPdfPrinterName, .orientation = DMORIENT_PORTRAIT, .paper = DMPAPER_A4},
        "Print Setup");
    ASSERT_EQ(PrintDlg(&record_), TRUE);
    ASSERT_EQ(sandbox_.Ui().Prompts().size(), 1u);
    EXPECT_EQ(sandbox_.Ui().Prompts()[0].text, kPdfPrinterName);
    EXPECT_NE(sandbox_.Ui().Prompts()[0].defaultText.find("orientation=2"), std::string::npos)
        << sandbox_.Ui().Prompts()[0].defaultText;
    EXPECT_EQ(record_.hDevMode, mode);
    EXPECT_EQ(record_.hDevNames, names);
    const DEVMODEA chosen = ModeOf(record_.hDevMode);
    EXPECT_EQ(chosen.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(chosen.dmOrientation, DMORIENT_PORTRAIT);
    // PD_RETURNDC isn't among the flags, so no device context is made.
    EXPECT_EQ(record_.hDC, 0u);
}

TEST_F(GdiPrintDialog, PrintFormCarriesPagesCopiesAndTheChosenPrinter) {
    // PD_NOSELECTION is set although the scripted answer claims a selection. The flags that come
    // back must hold the page range and collation but not PD_SELECTION.
    record_ = Record(PD_RETURNDC | PD_NOSELECTION | PD_HIDEPRINTTOFILE);
    sandbox_.Ui().AnswerPrint(ui::PrintSetup{.printer = kPdfPrinterName,
                                             .copies = 3,
                                             .collate = true,
                                             .selection = true,
                                             .pageRange = true,
                                             .fromPage = 2,
                                             .toPage = 5},
                              "Print");
    ASSERT_EQ(PrintDlg(&record_), TRUE);
    EXPECT_EQ(record_.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE), PD_PAGENUMS | PD_COLLATE);
    EXPECT_EQ(record_.nFromPage, 2);
    EXPECT_EQ(record_.nToPage, 5);
    EXPECT_EQ(record_.nCopies, 3);
    // The copy count is reported twice, in the record's nCopies and in the settings block, and
    // both must say 3.
    EXPECT_EQ(ModeOf(record_.hDevMode).dmCopies, 3);
    EXPECT_NE(record_.hDC, 0u);
    // The prompt's type carries the dialog flags, which is how the test sees that the form was
    // told to offer no selection.
    EXPECT_EQ(sandbox_.Ui().Prompts()[0].type & PD_NOSELECTION, PD_NOSELECTION);
}

TEST_F(GdiPrintDialog, CancelLeavesTheRecordAndNoError) {
    record_ = Record(PD_RETURNDC);
    // An empty optional stands for the user cancelling. PrintDlg returns FALSE for that as it does
    // for a failure, so only the extended error of 0 tells the two apart, and the record must get
    // no blocks and no context.
    sandbox_.Ui().AnswerPrint(std::nullopt, "Print");
    EXPECT_EQ(PrintDlg(&record_), FALSE);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(record_.hDevMode, nullptr);
    EXPECT_EQ(record_.hDC, 0u);
}

struct BadRecord {
    const char* label;
    DWORD flags;
    DWORD size;        // lStructSize, 0 for the right one
    bool foreignMode;  // hDevMode a handle of no block
    bool unreachable;  // the printer chosen is a CUPS queue CUPS cannot reach
    DWORD error;
};

class GdiPrintDialogBad : public GdiPrintDialog, public ::testing::WithParamInterface<BadRecord> {};

// Starts from a good record and spoils only what the row asks for, so the extended error can be
// traced to that one change. An answer is scripted just for the unreachable queue, as that failure
// depends on the printer chosen in the form.
TEST_P(GdiPrintDialogBad, FailsWithItsExtendedError) {
    const BadRecord& bad = GetParam();
    record_ = Record(bad.flags);
    if (bad.size != 0) record_.lStructSize = bad.size;
    HGLOBAL foreign = GlobalFromHandleValue(0x7654);
    if (bad.foreignMode) record_.hDevMode = foreign;
    if (bad.unreachable) sandbox_.Ui().AnswerPrint(ui::PrintSetup{.printer = "Office"}, "Print");
    EXPECT_EQ(PrintDlg(&record_), FALSE);
    EXPECT_EQ(CommDlgExtendedError(), bad.error);
    // The made-up handle is taken out before TearDown, which would otherwise pass it to
    // GlobalFree.
    if (bad.foreignMode) record_.hDevMode = nullptr;
}

// DefaultWithBlocks and ForeignSettingsBlock put the same handle in hDevMode and differ only in
// flags. PD_RETURNDEFAULT requires both handles to be null on entry, so there the mere presence of
// a handle is the error; without the flag the block gets used, and locking it fails.
INSTANTIATE_TEST_SUITE_P(Records, GdiPrintDialogBad,
                         ::testing::Values(BadRecord{"WrongSize", 0, 60, false, false, CDERR_STRUCTSIZE},
                                           BadRecord{"DefaultWithBlocks", PD_RETURNDEFAULT, 0, true, false,
                                                     PDERR_RETDEFFAILURE},
                                           BadRecord{"ForeignSettingsBlock", 0, 0, true, false, CDERR_MEMLOCKFAILURE},
                                           BadRecord{"UnreachableQueue", 0, 0, false, true, PDERR_PRINTERNOTFOUND}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GdiPrintDialog, BindsThroughComdlg32) {
    const HMODULE comdlg = LoadLibrary("comdlg32.dll");
    ASSERT_NE(comdlg, 0u);
    using PrintDlgProc = BOOL (*)(PRINTDLGA*);
    // The export is looked up by its ANSI name, "PrintDlgA". GetProcAddress returns an untyped
    // procedure, so the cast must match the real signature or the call below would be undefined.
    auto* print = reinterpret_cast<PrintDlgProc>(GetProcAddress(comdlg, "PrintDlgA"));
    ASSERT_NE(print, nullptr);
    record_ = Record(PD_RETURNDEFAULT);
    EXPECT_EQ(print(&record_), TRUE);
    EXPECT_NE(GetProcAddress(comdlg, "CommDlgExtendedError"), nullptr);
}

}  // namespace
