// The print dialog's option rules on the model: the rule table by control and printer, and
// the handlers that re-run them.
#include <sstream>
#include <stdexcept>

#include "explorer/printing/tests/print_options_fixture.h"
#include "testkit/row_name.h"

namespace {

using printopts::PrintOptionsTest;

// "name=flags" entries: E/e enabled or not, C/c checked or not, V/v visible or not.
void ExpectStates(Print::PrintOptions& model, const std::string& states) {
    // Entries are cut at blanks, so a row split over adjacent string literals needs a blank
    // between the pieces. Each entry needs its '=' too: without it eq is npos, eq + 1 wraps to 0
    // and the name itself would be read as flags.
    std::istringstream in(states);
    std::string entry;
    while (in >> entry) {
        const std::size_t eq = entry.find('=');
        const std::string name = entry.substr(0, eq);
        // The prefix picks the lookup, because Box and Control each throw out_of_range for a name
        // of the other kind. Anything else, such as btnPrint or frPrinterSelection, goes through
        // Control.
        const bool isBox = name.starts_with("chk") || name.starts_with("opt");
        for (char flag : entry.substr(eq + 1)) {
            Print::ControlState& state =
                isBox ? static_cast<Print::ControlState&>(model.Box(name)) : model.Control(name);
            if (flag == 'E' || flag == 'e') {
                EXPECT_EQ(state.enabled, flag == 'E') << name;
            } else if (flag == 'V' || flag == 'v') {
                EXPECT_EQ(state.visible, flag == 'V') << name;
            } else {
                // Every letter other than E, e, V and v ends here, and of these 'C' alone means
                // checked. The mark is read through Box, so a check flag on a name that is not a
                // box throws.
                EXPECT_EQ(model.Box(name).Checked(), flag == 'C') << name;
            }
        }
    }
}

// One load of the dialog: its surroundings, the two stored words going in, and what must come out.
// The rows fill the members by position, so a new member also shifts every row.
struct RuleRow {
    const char* label;
    bool isJob;
    const char* printer;
    bool word;
    bool addr;
    bool subm;
    bool prntExist;
    std::uint32_t optionIn;
    std::uint32_t formatIn;
    // JobWithoutAddressSection: 0x20081 comes in, the rules drop 0x20000 and 0x80 and add the
    // reports bit 0x2, which gives 0x3. A PDF printer adds 0x2000000 (0x1 becomes 0x2000001); a
    // plain printer or Word output takes it away.
    std::int32_t optionOut;
    // In PdfWriterGivesPdfOutputOnly 0x6C00 becomes 0xC00: the combining bit 0x4000 and the
    // bookmark bit 0x2000 go, 0x800 and 0x400 stay. A plain printer turns 0x6800 into 0x800.
    std::int32_t formatOut;
    // Written as a Windows caption: && shows one ampersand, a single & marks the access key. The
    // rows drop the "Process" part once processed files exist, and say "Publish" for a PDF printer
    // or Word output.
    const char* caption;
    // Only the controls named here are checked. "eC" is a box locked with its mark on, as
    // chkSubVer is once chkSubReg is checked.
    const char* states;
};

class PrintOptionsRules : public PrintOptionsTest, public ::testing::WithParamInterface<RuleRow> {};

TEST_P(PrintOptionsRules, LoadGivesWordsAndControlStates) {
    const RuleRow& row = GetParam();
    inputs.isJob = row.isJob;
    // Master rows get these two masks; job rows keep the fixture's values.
    // MasterDisablesJobOnlyBoxes then keeps 0x4000000 and 0x1 of its 0x248000E1 and loses
    // 0x20000000, 0x800000 and 0xE0.
    if (!row.isJob) {
        inputs.ptocOpt = 0x4000000;
        inputs.ptocsOpt = 0x8000000;
    }
    inputs.currentPrinter = row.printer;
    inputs.addressSection = row.addr;
    inputs.submittalSection = row.subm;
    inputs.processedFilesExist = row.prntExist;
    Print::PrintOptions& m = Load(row.optionIn, row.formatIn, row.word);
    EXPECT_EQ(m.Option(), row.optionOut);
    EXPECT_EQ(m.Format(), row.formatOut);
    // The record must hold the corrected word as well, not the one Load was given.
    EXPECT_EQ(static_cast<std::int32_t>(record.Option), row.optionOut);
    EXPECT_EQ(m.Control("btnPrint").caption, row.caption);
    ExpectStates(m, row.states);
}

// Related rows are best read together. For chkSecTOC, a PDF printer locks the box with its mark
// on, whether 0x1000000 is stored or not, and leaves that bit as it was (0x1000011 becomes
// 0x3000011). A plain printer opens the box and shows the bit. Without the section bit 0x1 the bit
// is dropped, so 0x1000010 becomes 0x10.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrintOptionsRules,
    ::testing::Values(
        RuleRow{"MasterDisablesJobOnlyBoxes", false, "Office Laser", false, true, true, false, 0x248000E1, 0x480,
                0x4000001, 0, "Process && &Print",
                "chkRecAdd=ec chkRecRef=ec chkRecSub=ec chkRenPar=ec chkLstUnDiv=ec "
                "chkCvrPge=ec chkPDFCopy=ec chkPTOC=EC chkInclD00=Ec"},
        RuleRow{"JobWithoutAddressSection", true, "Office Laser", false, false, true, false, 0x20081, 0, 0x3, 0,
                "Process && &Print", "chkRecAdd=ec chkAddVer=ec chkRecRef=Ec"},
        RuleRow{"JobWithoutSubmittalSection", true, "Office Laser", false, true, false, false, 0x8041, 0, 0x3, 0,
                "Process && &Print", "chkRecSub=ec chkSubLst=ec"},
        RuleRow{"AdobePdfPublishes", true, "Adobe PDF", false, true, true, false, 0x1, 0x6000, 0x2000001, 0x6000,
                "Process && &Publish",
                "chkPublish=EC chkBookmark=EC chkPDFKeep=Ec chkPDFCopy=Ec chkSCNinSEC=Ec "
                "chkSCNinSTOC=ec btnPrint=E btnView=E frPrinterSelection=V"},
        RuleRow{"AdobePdfWithProcessedFiles", true, "Adobe PDF", false, true, true, true, 0x1, 0x4000, 0x2000001,
                0x4000, "&Publish", "chkPublish=EC btnPrint=E btnView=e"},
        RuleRow{"QuillmarkPdfPublishes", true, "Quillmark PDF", false, true, true, false, 0x1, 0x4000, 0x2000001,
                0x4000, "Process && &Publish", "chkPublish=EC chkBookmark=Ec"},
        RuleRow{"PdfWriterGivesPdfOutputOnly", true, "Acrobat PDFWriter", false, true, true, false, 0x1, 0x6C00,
                0x2000001, 0xC00, "Process && &Publish", "chkPublish=Ec chkBookmark=Ec chkPDFKeep=EC chkPDFCopy=EC"},
        RuleRow{"MasterOnPdfWriter", false, "Acrobat PDFWriter", false, true, true, false, 0x1, 0x400, 0x2000001, 0,
                "Process && &Publish", "chkPDFKeep=Ec chkPDFCopy=ec"},
        RuleRow{"PlainPrinterPrints", true, "Office Laser", false, true, true, true, 0x2000001, 0x6800, 0x1, 0x800,
                "&Print", "chkPublish=Ec chkBookmark=Ec chkPDFKeep=eC chkPDFCopy=ec chkCombineAllSections=ec"},
        RuleRow{"WordWithPdfPrinter", true, "Adobe PDF", true, true, true, false, 0x2000001, 0x4000, 0x1, 0x4000,
                "Process && &Publish",
                "frPrinterSelection=v sldTableFontInc=e lblSmallTabFont=e "
                "chkCombineAllSections=E chkPDFKeep=e"},
        RuleRow{"WordOnPlainPrinter", true, "Office Laser", true, true, true, false, 0x1, 0, 0x1, 0,
                "Process && &Publish", "frPrinterSelection=v chkCombineAllSections=E"},
        RuleRow{"SectionTocWithPdfOutput", true, "Adobe PDF", false, true, true, false, 0x11, 0, 0x2000011, 0,
                "Process && &Publish", "chkSecTOC=eC"},
        RuleRow{"SectionTocWithPdfKeepsCombineBit", true, "Adobe PDF", false, true, true, false, 0x1000011, 0,
                0x3000011, 0, "Process && &Publish", "chkSecTOC=eC"},
        RuleRow{"SectionTocWithoutPdfShowsBit", true, "Office Laser", false, true, true, false, 0x1000011, 0, 0x1000011,
                0, "Process && &Print", "chkSecTOC=EC"},
        RuleRow{"SectionTocWithoutSections", true, "Office Laser", false, true, true, false, 0x1000010, 0, 0x10, 0,
                "Process && &Print", "chkSecTOC=ec chkPrtSec=Ec"},
        RuleRow{"NoPrinterDisablesPrint", true, "", false, true, true, false, 0x1, 0, 0x1, 0, "Process && &Print",
                "btnPrint=e btnView=E"},
        RuleRow{"NoPrinterWithWordPrints", true, "", true, true, true, false, 0x1, 0, 0x1, 0, "Process && &Publish",
                "btnPrint=E"},
        RuleRow{"OnlyFormatBits", true, "Office Laser", false, true, true, false, 0, 0x10, 0, 0x10, "Process && &Print",
                "btnPrint=e btnView=e chkShowDte=Ec chkShowNte=EC"},
        RuleRow{"SubmittalRegisterBringsVerification", true, "Office Laser", false, true, true, false, 0x100000, 0,
                0x100102, 0, "Process && &Print", "chkSubVer=eC chkSubReg=EC btnPrint=E"},
        RuleRow{"ReferenceListBringsVerification", true, "Office Laser", false, true, true, false, 0x2000, 0, 0x2202, 0,
                "Process && &Print", "chkRefVer=eC"},
        RuleRow{"ProjectTocEnablesDivisionBoxes", true, "Office Laser", false, true, true, false, 0x8, 0x40080, 0x8,
                0x40080, "Process && &Print", "chkInclD00=EC chkLstUnDiv=EC optIncPTOC0=ec"},
        RuleRow{"ProjectTocWithPublish", true, "Adobe PDF", false, true, true, false, 0x9, 0x4000, 0x2000009, 0x4000,
                "Process && &Publish", "optIncPTOC0=EC optIncPTOC1=Ec"},
        RuleRow{"NoProjectTocClearsDivisionBits", true, "Office Laser", false, true, true, false, 0x1, 0x40080, 0x1, 0,
                "Process && &Print", "chkInclD00=ec chkLstUnDiv=ec"},
        RuleRow{"RemovedRenumberingShows", true, "Office Laser", false, true, true, false, 0x800001, 0, 0x800001, 0,
                "Process && &Print", "chkRenPar=EC"}),
    testkit::RowName());

struct PrinterIndexRow {
    const char* label;
    std::vector<std::string> printers;
    int pdfPrnIdx;
    int pdfWriterIdx;
    bool hasDistiller;
};

class PrintOptionsPrinterIndexes : public PrintOptionsTest, public ::testing::WithParamInterface<PrinterIndexRow> {};

// Trace of BothKinds: name 0 is a writer, name 1 a distilling printer, name 2 neither, and name 3
// a writer that replaces name 0, so the indexes are 1 and 3. An index stays -1 when nothing
// matches.
TEST_P(PrintOptionsPrinterIndexes, TheLastMatchOfEachKindWins) {
    inputs.printers = GetParam().printers;
    Print::PrintOptions& m = Load(0x1, 0);
    EXPECT_EQ(m.PdfPrinterIndex(), GetParam().pdfPrnIdx);
    EXPECT_EQ(m.PdfWriterIndex(), GetParam().pdfWriterIdx);
    EXPECT_EQ(m.HasDistiller(), GetParam().hasDistiller);
}

// The distiller match takes precedence: "PDFWriter Distiller" fits both kinds but sets the first
// index alone. Names match by a part and by exact case, so "My Adobe PDF 2" counts and "adobe pdf"
// does not.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrintOptionsPrinterIndexes,
    ::testing::Values(
        PrinterIndexRow{
            "BothKinds", {"Acrobat PDFWriter", "Adobe PDF", "Office Laser", "Acrobat PDFWriter 2"}, 1, 3, true},
        PrinterIndexRow{"LastDistillerWins", {"Acrobat Distiller", "Office Laser", "Adobe PDF"}, 2, -1, true},
        PrinterIndexRow{"DistillerNameIsNotCountedAsWriter", {"PDFWriter Distiller"}, 0, -1, true},
        PrinterIndexRow{"AdobePdfAnywhereInTheName", {"Office Laser", "My Adobe PDF 2"}, 1, -1, true},
        PrinterIndexRow{"CaseCounts", {"acrobat pdfwriter", "adobe pdf"}, -1, -1, false},
        PrinterIndexRow{"None", {"Office Laser"}, -1, -1, false}),
    testkit::RowName());

// Printing processed files again: the dialog's load did not set the TOC and register masks,
// so the register bits of the print folder's data files bring no verification report.
TEST_F(PrintOptionsTest, ReprintingWithoutTocAndRegisterMasks) {
    inputs.processedFilesExist = true;
    // With zero masks the boxes ignore the matching option bits: chkSubReg and chkPTOC come up
    // unchecked although 0x100000 and 0x8 are stored, and the word still keeps both bits.
    inputs.ptocOpt = inputs.ptocsOpt = inputs.subRegOpt = 0;
    // The option word is 0x10080A and comes out unchanged, while 0x40080 is cleared.
    // ProjectTocEnablesDivisionBoxes loads the same 0x8 with the fixture's own masks and keeps
    // 0x40080.
    Print::PrintOptions& m = Load(0x100802 | 0x8, 0x40080);
    EXPECT_EQ(m.Option(), 0x10080A);
    EXPECT_EQ(m.Format(), 0);
    ExpectStates(m, "chkSubReg=Ec chkSubVer=Ec chkPTOC=Ec chkInclD00=ec btnPrint=E btnView=e");
}

struct ReprintedReportRow {
    const char* label;
    std::uint32_t option;
};

class PrintOptionsReprintedReports : public PrintOptionsTest,
                                     public ::testing::WithParamInterface<ReprintedReportRow> {};

// The submittal register report and the submittal report have no box: printed again alone
// they keep the reports bit and the print button.
TEST_P(PrintOptionsReprintedReports, KeepTheReportsBit) {
    inputs.processedFilesExist = true;
    Print::PrintOptions& m = Load(GetParam().option, 0);
    EXPECT_EQ(m.Option(), static_cast<std::int32_t>(GetParam().option));
    ExpectStates(m, "btnPrint=E");
    EXPECT_EQ(m.Control("btnPrint").caption, "&Print");
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintOptionsReprintedReports,
                         ::testing::Values(ReprintedReportRow{"SubmittalRegisterReport", 0x4002},
                                           ReprintedReportRow{"SubmittalReport", 0x10002}),
                         testkit::RowName());

TEST_F(PrintOptionsTest, UncheckingDocumentsUnselectsTheirList) {
    inputs.otherDocuments = 2;
    Print::PrintOptions& m = Load(0x5, 0);
    int unselected = 0;
    // Set after Load, so the counter holds the calls made by the clicks and none from the load.
    m.unselectDocuments = [&unselected] { ++unselected; };
    m.Box("chkPrtTpl").Click();
    EXPECT_EQ(unselected, 1);
    ExpectStates(m, "lvPrtTpl=e chkNoTplHdr=e");
    // Checking the box again opens the list but must not unselect anything, so the counter stays
    // at 1 and the word is back at 0x5.
    m.Box("chkPrtTpl").Click();
    EXPECT_EQ(unselected, 1);
    ExpectStates(m, "lvPrtTpl=E chkNoTplHdr=E");
    EXPECT_EQ(m.Option(), 0x5);
}

TEST_F(PrintOptionsTest, ControlsStartWithTheirToolTips) {
    Print::PrintOptions& m = Load(0x1, 0);
    EXPECT_EQ(m.Box("chkCvrPge").toolTip,
              "Selecting this option will print the RTF Cover Page.  You may also change the cover "
              "page in the Job Properties dialog box available from File menu");
    EXPECT_EQ(m.Box("chkFmtOrphan").toolTip,
              "Checking this option will improve print performance slightly and reduce uneven "
              "bottom page margins, but will permit some paragraph titles to appear alone without "
              "any  text");
    EXPECT_EQ(m.Box("chkPDFKeep").toolTip,
              "Selecting this option will cause existing PDF files to be deleted only if they are "
              "being replaced by newer versions");
    EXPECT_EQ(m.Control("lblSmallTabFont").toolTip, "Move slider this way if Quillmark table fonts are too large.");
    EXPECT_EQ(m.Control("lblLargeTabFont").toolTip, "Move slider this way if Quillmark table fonts are too small");
    EXPECT_EQ(m.Control("cbPrinter").toolTip, "Please select a printer from the list provided.");
}

// Box knows the check boxes and option buttons, Control the other controls, and Text those that
// hold a text. A right name asked of the wrong lookup throws just as a misspelt one does; tbPgFrm
// is known to both Control and Text.
TEST_F(PrintOptionsTest, AnUnknownControlNameThrows) {
    Print::PrintOptions& m = Load(0x1, 0);
    EXPECT_THROW(m.Box("chkPrtSecs"), std::out_of_range);
    EXPECT_THROW(m.Box("btnPrint"), std::out_of_range);
    EXPECT_THROW(m.Control("btnPrnt"), std::out_of_range);
    EXPECT_THROW(m.Control("chkPrtSec"), std::out_of_range);
    EXPECT_THROW(m.Text("tbPgFrom"), std::out_of_range);
    EXPECT_NO_THROW(m.Control("tbPgFrm"));
    EXPECT_NO_THROW(m.Text("tbPgFrm"));
}

// The first click turns 0x1 into 0x2203: the list 0x2000, its verification 0x200 and the reports
// bit 0x2. The verification box is locked while the list is on. The second click takes only 0x2000
// away, leaving 0x203, and unlocks the box with its mark still on.
TEST_F(PrintOptionsTest, ReferenceListLocksVerificationUntilUnchecked) {
    Print::PrintOptions& m = Load(0x1, 0);
    m.Box("chkRefLst").Click();
    EXPECT_EQ(m.Option(), 0x2203);
    ExpectStates(m, "chkRefVer=eC");
    m.Box("chkRefLst").Click();
    EXPECT_EQ(m.Option(), 0x203);
    ExpectStates(m, "chkRefVer=EC chkRefLst=Ec");
}

TEST_F(PrintOptionsTest, SelectAllLeavesMissingAddressSectionOff) {
    inputs.addressSection = false;
    Print::PrintOptions& m = Load(0x1, 0);
    // Selecting all passes over chkAddVer, which is disabled without an address section, so
    // 0x20000 stays clear. The reference and submittal verifications end up locked because their
    // lists are now on. Unselecting all also removes the reports bit and gives back 0x1.
    m.SelectAllReports();
    EXPECT_EQ(m.Option() & 0x20000, 0);
    ExpectStates(m, "chkAddVer=ec chkRefVer=eC chkSubVer=eC chkSecVer=EC");
    m.UnselectAllReports();
    EXPECT_EQ(m.Option(), 0x1);
}

struct CoverRow {
    const char* label;
    const char* flag;
    const char* file;
    // The enabled box, the kept bit 0x20000000 and the visible tabPage2 stand or fall together, so
    // one value covers them.
    bool enabled;
    const char* caption;
};

class PrintOptionsCover : public PrintOptionsTest, public ::testing::WithParamInterface<CoverRow> {};

TEST_P(PrintOptionsCover, CoverPageBoxFollowsTheJobRecord) {
    inputs.coverFlag = GetParam().flag;
    inputs.coverFile = GetParam().file;
    Print::PrintOptions& m = Load(0x20000000, 0);
    EXPECT_EQ(m.Box("chkCvrPge").enabled, GetParam().enabled);
    EXPECT_EQ(m.Option() & 0x20000000, GetParam().enabled ? 0x20000000 : 0);
    EXPECT_EQ(m.Box("chkCvrPge").caption, GetParam().caption);
    EXPECT_EQ(m.Control("tabPage2").visible, GetParam().enabled);
}

// Names are shown whole up to 35 characters: 26 letters, 5 digits and ".rtf" make 35. One digit
// more makes 36, and then the first 32 characters and "..." are shown, 35 again. The extension may
// be in capitals, but a .tpl file leaves the box disabled, as a flag of "0" does.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrintOptionsCover,
    ::testing::Values(CoverRow{"ShortName", "1", "C:\\Jobs\\cover.RTF", true, "Print Cover Page cover.RTF"},
                      CoverRow{"ThirtyFiveCharacters", "1", "C:\\Jobs\\abcdefghijklmnopqrstuvwxyz12345.rtf", true,
                               "Print Cover Page abcdefghijklmnopqrstuvwxyz12345.rtf"},
                      CoverRow{"ThirtySixCharacters", "1", "C:\\Jobs\\abcdefghijklmnopqrstuvwxyz123456.rtf", true,
                               "Print Cover Page abcdefghijklmnopqrstuvwxyz123456..."},
                      CoverRow{"TemplateFile", "1", "C:\\Jobs\\cover.tpl", false, "Print RTF Cover Page:"},
                      CoverRow{"FlagNotOne", "0", "C:\\Jobs\\cover.rtf", false, "Print RTF Cover Page:"}),
    testkit::RowName());

TEST_F(PrintOptionsTest, AmendmentBoxShowsLevelOrStatusName) {
    inputs.currentPrinter = "Adobe PDF";
    inputs.reviewStatus = 6;
    inputs.amendmentLevel = " B ";
    // Status 6 shows the amendment level, trimmed from " B " to "B", in an open field; status 3
    // shows "90%" in a disabled one.
    Print::PrintOptions& amended = Load(0x1, 0);
    EXPECT_EQ(amended.Text("txtPDFAmd"), "B");
    EXPECT_TRUE(amended.Control("txtPDFAmd").enabled);
    inputs.reviewStatus = 3;
    Print::PrintOptions& ninety = Load(0x1, 0);
    EXPECT_EQ(ninety.Text("txtPDFAmd"), "90%");
    EXPECT_FALSE(ninety.Control("txtPDFAmd").enabled);
    // Typed text has to outlast a rerun of the option rules: SetOptions must leave the field as it
    // is.
    ninety.Text("txtPDFAmd") = "typed";
    ninety.SetOptions(0);
    EXPECT_EQ(ninety.Text("txtPDFAmd"), "typed");
}

struct CleanupRow {
    const char* label;
    std::uint32_t format;
    const char* text;
};

class PrintOptionsCleanup : public PrintOptionsTest, public ::testing::WithParamInterface<CleanupRow> {};

TEST_P(PrintOptionsCleanup, SectionsOffDropsPdfCombining) {
    inputs.currentPrinter = "Adobe PDF";
    Print::PrintOptions& m = Load(0x1, GetParam().format);
    // Messages from the load are dropped here, so the size check below counts those of the click.
    host.messages.clear();
    m.Box("chkPrtSec").Click();
    // 0x6000 covers the combining bit 0x4000 and the bookmark bit 0x2000. Whichever was set, both
    // boxes end unchecked and a single message appears, with a wording of its own when both go at
    // once.
    EXPECT_EQ(m.Format() & 0x6000, 0);
    ExpectStates(m, "chkPublish=c chkBookmark=c");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, GetParam().text);
    EXPECT_EQ(host.messages[0].title, "Quillmark");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrintOptionsCleanup,
    ::testing::Values(CleanupRow{"Publish", 0x4000,
                                 "Cannot combine processed PDF files into one document when not printing "
                                 "Section files. PDF option for combining processed files is no longer "
                                 "selected."},
                      CleanupRow{"Bookmark", 0x2000,
                                 "Cannot add PDF bookmarks when not printing Section files. PDF option for "
                                 "bookmarking Sections is no longer selected."},
                      CleanupRow{"Both", 0x6000,
                                 "Cannot add PDF bookmarks or combine PDF files into one document when not "
                                 "printing Section files. These PDF options are no longer selected."}),
    testkit::RowName());

// The click moves the printer box from entry 2 to entry 3, the one PrinterChosen("Adobe PDF")
// picks in a later test, and beeps once instead of showing a message. The printer rules then run
// again, so 0x1 becomes 0x2000001 and the button says Publish.
TEST_F(PrintOptionsTest, PublishOnPlainPrinterSwitchesToTheDistillingPrinter) {
    Print::PrintOptions& m = Load(0x1, 0);
    EXPECT_EQ(m.ComboIndex(), 2);
    m.Box("chkPublish").Click();
    EXPECT_EQ(m.ComboIndex(), 3);
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(m.Format(), 0x4000);
    EXPECT_EQ(m.Option(), 0x2000001);
    EXPECT_EQ(m.Control("btnPrint").caption, "Process && &Publish");
    EXPECT_TRUE(host.messages.empty());
}

// Bookmarks need the section bit 0x1, which 0x8 lacks. The handler does not refuse the click: it
// tells the user, turns sections on and keeps the bookmark bit 0x2000.
TEST_F(PrintOptionsTest, BookmarkWithoutSectionsTurnsSectionsOn) {
    inputs.currentPrinter = "Adobe PDF";
    Print::PrintOptions& m = Load(0x8, 0);
    m.Box("chkBookmark").Click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Section files must be printed when bookmarking Sections.  Printing of Sections "
              "Selected.");
    EXPECT_EQ(m.Option() & 0x1, 0x1);
    EXPECT_EQ(m.Format(), 0x2000);
    EXPECT_EQ(m.OptStage(), 0);
}

TEST_F(PrintOptionsTest, InvalidPrinterFallsBackToTheOldOne) {
    Print::PrintOptions& m = Load(0x1, 0);
    m.PrinterChosen("  No Such Printer");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Invalid Printer");
    // The name is quoted as typed: its two leading blanks follow the blank after "Printer", which
    // makes three.
    EXPECT_EQ(host.messages[0].text, "Printer   No Such Printer is not valid. Please select another printer.");
    EXPECT_EQ(m.ComboIndex(), 2);
}

TEST_F(PrintOptionsTest, InvalidPrinterWithOldOneGoneTakesTheDefault) {
    // This printer is not in the list, so there is no old entry to return to and entry 2 is taken.
    // A valid choice afterwards still works and adds 0x2000000.
    inputs.currentPrinter = "Gone Printer";
    Print::PrintOptions& m = Load(0x1, 0);
    m.PrinterChosen("Nope");
    EXPECT_EQ(m.ComboIndex(), 2);
    m.PrinterChosen("Adobe PDF");
    EXPECT_EQ(m.ComboIndex(), 3);
    EXPECT_EQ(m.Option(), 0x2000001);
}

// English units are 0x2, metric ones 0x4, and both units leave the two bits clear, so a click on
// optBoth gives format 0. A job also gets a warning; a master gets the same word without one.
TEST_F(PrintOptionsTest, BothUnitsWarnsInAJobOnly) {
    Print::PrintOptions& job = Load(0x1, 0x2);
    ExpectStates(job, "optEng=C optBoth=Ec");
    job.Box("optBoth").Click();
    EXPECT_EQ(job.Format(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Incompatible Units of Measure");
    job.Box("optMet").Click();
    EXPECT_EQ(job.Format(), 0x4);
    inputs.isJob = false;
    host.messages.clear();
    Print::PrintOptions& master = Load(0x1, 0x4);
    master.Box("optBoth").Click();
    EXPECT_EQ(master.Format(), 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PrintOptionsTest, WordWithTableFontChangeSaysSoOncePerCheck) {
    record.iTableFontInc = 3;
    Print::PrintOptions& m = Load(0x1, 0);
    // This click checks the Word box and brings the message; the next one unchecks it and brings
    // none, so the count stays at 1. The slider is open again once Word output is off.
    m.Box("chkConvertToWord").Click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Table Font Sizes");
    EXPECT_TRUE(host.messages[0].text.ends_with("will use a default font size "));
    m.Box("chkConvertToWord").Click();
    EXPECT_EQ(host.messages.size(), 1u);
    ExpectStates(m, "sldTableFontInc=E");
}

TEST_F(PrintOptionsTest, PageRangeRefillsFromTheRecord) {
    record.From = 3;
    record.To = 9;
    Print::PrintOptions& m = Load(0x1, 0);
    EXPECT_EQ(m.Text("tbPgFrm"), "3");
    // The typed 7 does not reach the record: choosing all pages empties the field, and choosing
    // the range fills it again from the record's 3. AllPages uses -1 for yes and 0 for no.
    m.Text("tbPgFrm") = "7";
    m.Box("optPrintAll").Click();
    EXPECT_EQ(record.AllPages, -1);
    EXPECT_EQ(m.Text("tbPgFrm"), "");
    EXPECT_FALSE(m.Control("tbPgTo").enabled);
    m.Box("optPrintRng").Click();
    EXPECT_EQ(record.AllPages, 0);
    EXPECT_EQ(m.Text("tbPgFrm"), "3");
    EXPECT_EQ(m.Text("tbPgTo"), "9");
}

TEST_F(PrintOptionsTest, DivisionHeadingsCarryTheirSections) {
    // Rows 0 and 3 are headings, each standing for the rows down to the next heading. Clicking 0
    // selects 0 to 2. Clicking 2 takes out that row and its heading, as the division is no longer
    // complete, and leaves 1. Clicking 4 selects that row but not heading 3.
    inputs.sectionRows = {"Division 01", "01010 Summary", "01090 References", "Division 02", "02200 Earthwork"};
    Print::PrintOptions& m = Load(0x1, 0);
    m.Box("optSomeSect").Click();
    ExpectStates(m, "chkConvertToWord=e lbDivSec=E");
    m.SectionRowClick(0);
    // The outer parentheses keep the commas of the brace list from splitting the macro's
    // arguments.
    EXPECT_EQ(m.RowSelection(), (std::vector<bool>{true, true, true, false, false}));
    ExpectStates(m, "chkConvertToWord=E");
    m.SectionRowClick(2);
    EXPECT_EQ(m.RowSelection(), (std::vector<bool>{false, true, false, false, false}));
    m.SectionRowClick(4);
    EXPECT_EQ(m.RowSelection(), (std::vector<bool>{false, true, false, false, true}));
    m.Box("optAllSect").Click();
    EXPECT_EQ(m.RowSelection(), (std::vector<bool>(5, false)));
    ExpectStates(m, "chkConvertToWord=E lbDivSec=e");
}

}  // namespace
