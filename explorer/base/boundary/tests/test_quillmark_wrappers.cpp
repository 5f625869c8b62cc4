// The wrappers of the system's libraries: QmTagLib as built, the others against test
// libraries with the same exports, in a program folder of the test's own.
#include <cstring>
#include <functional>
#include <string>

#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/tests/boundary_test.h"
#include "platform/modules.h"
#include "platform/state.h"
#include "platform/vb_error.h"
#include "testkit/row_name.h"

namespace {

using namespace ExternalPrograms_Quillmark;
using boundary_test::Captured;
using boundary_test::Line;

// Checks what the wrappers pass to their libraries, what they hand back and the trace they write.
// A completed call leaves four lines: begin, arguments before, arguments after, end; hence the
// tests read Lines()[1] and Lines()[2] for the data, and clear Captured() where an earlier call
// would shift the indexes. QuillmarkWrappers tests run with the test libraries added, while
// Binding tests remove or replace library files to provoke the load errors. The last suite only
// resolves library and export names, without calling the wrappers.
const std::string kPrefix = "ExternalPrograms_Quillmark : ";
// Procedures have no result, so this same ending stands in both the before and the after line.
const std::string kProc = "Return value = SUBROUTINE - No return value";

class QuillmarkWrappers : public boundary_test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // Comes after the base SetUp, which prepares the program folder that the libraries go
        // into.
        AddTestLibraries();
    }
};

// The utility library, as built.

TEST_F(QuillmarkWrappers, BoundUtilityFunctionWritesTheFourLines) {
    EXPECT_EQ(IsValidSectionName_ZZ("01 10 00"), 3);
    // The before line shows result 0 because the library has not answered yet. The blank in front
    // of "After" makes both prefixes equally long, so the arguments line up.
    EXPECT_EQ(Lines(), (std::vector<Line>{
                           {6, kPrefix + "IsValidSectionName_ZZ (QmTagLib)", DebugTrace::BEG},
                           {7, "Before Call ==> secStr = [01 10 00]  Return value = 0", DebugTrace::DATA},
                           {7, " After Call ==> secStr = [01 10 00]  Return value = 3", DebugTrace::DATA},
                           {6, kPrefix + "IsValidSectionName_ZZ (QmTagLib)", DebugTrace::END},
                       }));
}

TEST_F(QuillmarkWrappers, NullBufferCrossesAsNullAndShowsNothing) {
    EXPECT_EQ(HasSubSec_ZZ("", "C:\\Jobs\\NONE", nullptr), 0);
    // A null buffer and an empty string both show as [], so the trace cannot tell them apart; the
    // call itself still gets the null.
    EXPECT_EQ(Lines()[2].text,
              " After Call ==> notUsed = []  SectionsDir = [C:\\Jobs\\NONE]  secNam = []  Return value = 0");
}

TEST_F(QuillmarkWrappers, ShortResultAndUnchangedFill) {
    std::string secUsed(15, '\0');
    EXPECT_EQ(ChekSubFmtAnySec_ZZ("NONE", "C:\\Jobs\\NONE", secUsed), -1);
    EXPECT_EQ(secUsed, std::string(15, '\0'));
    // Joining std::string values keeps all 15 NULs of secUsed in the expected line; a C string
    // would end at the first.
    EXPECT_EQ(Lines()[2].text, " After Call ==> projname = [NONE]  secPath = [C:\\Jobs\\NONE]  secUsed = [" + secUsed +
                                   "]  Return value = -1");
}

TEST_F(QuillmarkWrappers, SplitPathGivesBackOnlyDriveAndDir) {
    std::string drive(3, ' ');
    std::string dir(260, ' ');
    const std::string fill(256, ' ');
    std::string fName = fill;
    std::string ext = fill;
    EXPECT_EQ(SplitPath_ZZ("C:\\Jobs\\a.sec", drive, dir, fName, ext), 1);
    // Three characters hold the drive exactly: letter, colon and NUL.
    EXPECT_EQ(drive, std::string("C:\0", 3));
    EXPECT_EQ(dir.substr(0, 7), std::string("\\Jobs\\\0", 7));
    // The file name and extension are not copied back, so the caller's 256 blanks stay untouched.
    EXPECT_EQ(fName, fill);
    EXPECT_EQ(ext, fill);
    // The trace shows what the library wrote, including "a" and ".sec", even though the caller
    // does not receive those two parts.
    const std::string& after = Lines()[2].text;
    EXPECT_NE(after.find("fName = [a" + std::string(1, '\0')), std::string::npos);
    EXPECT_NE(after.find("ext = [.sec" + std::string(1, '\0')), std::string::npos);
}

TEST_F(QuillmarkWrappers, QueryRegistryKeyInfoPutsTheResultInBrackets) {
    // Gives the folder exactly one value to count. This call is traced too, so its lines are
    // cleared before the query.
    ASSERT_EQ(WriteRegistryString_ZZ("QMTest", "Box", "Name", "Value"), 1);
    Captured().clear();
    std::int32_t vals = 0, valLen = 0, datLen = 0;
    std::int32_t result = QueryRegistryKeyInfo_ZZ("QMTest", "Box", vals, valLen, datLen);
    EXPECT_EQ(vals, 1);
    EXPECT_EQ(Lines()[1].text,
              "Before Call ==> app = [QMTest]  Folder = [Box]  numVals = [0]  maxValLen = [0]  maxDatLen = [0]");
    // This wrapper writes "Return Value = [n]" with a capital V and brackets, unlike the plain
    // "Return value = n" of the others. The lengths and the result are taken from the call, so
    // only the count of 1 is fixed.
    EXPECT_EQ(Lines()[2].text, " After Call ==> app = [QMTest]  Folder = [Box]  numVals = [1]  maxValLen = [" +
                                   std::to_string(valLen) + "]  maxDatLen = [" + std::to_string(datLen) +
                                   "]  Return Value = [" + std::to_string(result) + "]");
}

TEST_F(QuillmarkWrappers, GetFileTracesTheWholeBufferAtLevel11) {
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\head.sec"), "<SEC>");
    std::string buffer(8, ' ');
    // "<SEC>" has 5 characters, which is the count returned, although the buffer holds 8.
    EXPECT_EQ(QMGetFile_ZZ("C:\\head.sec", buffer, 8, 0), 5);
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[0].level, 6);
    // Data lines that carry a file's content are written at level 11, while begin and end stay at
    // 6.
    EXPECT_EQ(Lines()[1].level, 11);
    EXPECT_EQ(Lines()[2].level, 11);
    EXPECT_EQ(Lines()[3].level, 6);
    // The trace must hold all 8 characters of the buffer, not just the 5 that were read.
    EXPECT_NE(Lines()[2].text.find("sBuf = [" + buffer + "]  "), std::string::npos);
}

TEST_F(QuillmarkWrappers, ProcedureWithThreeRecordsShowsTheirDumpsInPlace) {
    PrintFormat format{};
    PrinterInfo info{};
    JobHdrInfo job{};
    // The dumps are taken now because the call changes the records in place; afterwards the
    // earlier state would be gone.
    const std::string before = DumpFormatRecord(format) + DumpPrinterInfo(info) + DumpJobInfo(job);
    DefaultHeader_ZZ(1, "HOSPITAL", "C:\\Jobs\\HOSPITAL", format, info, job, 0);
    // The record was zeroed, so 1044 shows that the library filled it and the wrapper brought it
    // back.
    EXPECT_EQ(format.SizeOf, 1044);
    EXPECT_EQ(Lines()[1].text, "Before Call ==> PType = [1]  projname = [HOSPITAL]  projpath = [C:\\Jobs\\HOSPITAL]  " +
                                   before + "opts = [0]  " + kProc);
    // Dumping the records again after the call ties the after line to exactly what the caller now
    // holds.
    EXPECT_EQ(Lines()[2].text, " After Call ==> PType = [1]  projname = [HOSPITAL]  projpath = [C:\\Jobs\\HOSPITAL]  " +
                                   DumpFormatRecord(format) + DumpPrinterInfo(info) + DumpJobInfo(job) +
                                   "opts = [0]  " + kProc);
}

TEST_F(QuillmarkWrappers, RecordAsOnlyArgumentFollowsTheLineStart) {
    PrinterInfo info{};
    std::strcpy(info.Device, "Acrobat PDFWriter");
    EXPECT_EQ(PDFWriterIsCurPrinter_ZZ(info), 1);
    // A dump ends with its own separator, so the result part follows it directly.
    EXPECT_EQ(Lines()[1].text, "Before Call ==> " + DumpPrinterInfo(info) + "Return value = 0");
    EXPECT_EQ(Lines()[2].text, " After Call ==> " + DumpPrinterInfo(info) + "Return value = 1");
}

TEST_F(QuillmarkWrappers, RootKeyOfWriteRegRendersAsNumber) {
    WriteReg_ZZ(static_cast<std::int32_t>(win::HKEY_CLASSES_ROOT), ".qmt", "", "Quillmark", 1, 10);
    // The root key is 0x80000000, which reads as -2147483648 in a signed 32-bit number. The 44
    // characters compared are the 16 of the prefix, 8 of "hRoot = ", 13 of the bracketed number,
    // two blanks and "Folde".
    EXPECT_EQ(Lines()[1].text.substr(0, 44), "Before Call ==> hRoot = [-2147483648]  Folde");
}

// The libraries not built yet, through their test stand-ins.

TEST_F(QuillmarkWrappers, SetDeviceShowsHandleThenPrinterRecordAsProcedure) {
    PrinterInfo info{};
    std::strcpy(info.Device, "HP LaserJet 4");
    const std::string before = DumpPrinterInfo(info);
    SetDevice_ZZ(9, info);
    EXPECT_EQ(info.Settings, 4096u);
    EXPECT_EQ(Lines()[0].text, kPrefix + "SetDevice_ZZ (QmPrint32)");
    // The window handle 9 appears only as Non-Zero; its value is not traced.
    EXPECT_EQ(Lines()[1].text, "Before Call ==> hWnd = [Non-Zero]  " + before + kProc);
    EXPECT_EQ(Lines()[2].text, " After Call ==> hWnd = [Non-Zero]  " + DumpPrinterInfo(info) + kProc);
    // The record starts at 35: 16 characters of prefix and 19 of "hWnd = [Non-Zero]" with its two
    // blanks.
    EXPECT_EQ(Lines()[1].text.substr(35, 15), "info.Device = [");
}

TEST_F(QuillmarkWrappers, DefaultPrinterShowsHandleBeforePort) {
    PrinterInfo info{};
    GetDefaultPrinter_ZZ(0, info);
    EXPECT_EQ(std::string(info.Device), "Default Printer");
    // This wrapper lists Handle before Port, so the expected text needs the handle-first dump; the
    // usual one would differ in order.
    EXPECT_EQ(Lines()[2].text, " After Call ==> hWnd = [Zero]  " + DumpPrinterInfoHandleFirst(info) + kProc);
    // find gives npos when the text is absent, so less than npos means it was found.
    EXPECT_LT(Lines()[2].text.find("info.Handle = [5]  info.Port = [LPT1:"), std::string::npos);
}

TEST_F(QuillmarkWrappers, SetQMPrinterTracesZeroBeforeAndTheResultAfter) {
    PrinterInfo info{};
    EXPECT_EQ(SetQMPrinter_ZZ(1, info), 1);
    EXPECT_EQ(info.Status, -1);
    // The last 16 characters are "Return value = " and one digit.
    EXPECT_EQ(Lines()[1].text.substr(Lines()[1].text.size() - 16), "Return value = 0");
    EXPECT_EQ(Lines()[2].text.substr(Lines()[2].text.size() - 16), "Return value = 1");
}

TEST_F(QuillmarkWrappers, PrintDiskFileShowsInfoThenFormat) {
    PrinterInfo info{};
    PrintFormat format{};
    EXPECT_EQ(PrintDiskFile_ZZ(1, info, format, "C:\\Work"), 3);
    // The test library puts the working folder into Status, so this shows both that the text
    // arrived and that the record came back.
    EXPECT_EQ(std::string(format.Status), "C:\\Work");
    EXPECT_EQ(Lines()[2].text, " After Call ==> hWnd = [Non-Zero]  " + DumpPrinterInfo(info) +
                                   DumpFormatRecord(format) + "wrkDir = [C:\\Work]  Return value = 3");
}

TEST_F(QuillmarkWrappers, NullSectionReachesTheLibraryAsNull) {
    PrintFormat format{};
    FillInHeaderFooter_ZZ(format, 0, 4, nullptr);
    // The test library writes its arguments into Header1. "(null)" shows that a null pointer
    // arrived and not a pointer to an empty text, a difference that the [] in the trace hides.
    EXPECT_EQ(std::string(format.Header1), "(null) page 4 skip 0");
    EXPECT_NE(Lines()[1].text.find("lpSection = []  " + kProc), std::string::npos);
}

TEST_F(QuillmarkWrappers, ProcessJobCopiesTheRecordBack) {
    PrintFormat format{};
    // Two entries, each ended by a NUL, and one more NUL to close the list: 5 characters, so the
    // length must be given.
    EXPECT_EQ(ProcessJob_ZZ(1, format, "C:\\W", std::string("a\0b\0\0", 5), ""), 0);
    EXPECT_EQ(format.Option, 0x80000000u);
    // Option is unsigned in the record but traced as a signed number, so 0x80000000 shows as
    // -2147483648.
    EXPECT_NE(Lines()[2].text.find("Format.Option = [-2147483648]  Format.Format"), std::string::npos);
    EXPECT_NE(Lines()[2].text.find("Seclist = [" + std::string("a\0b\0\0", 5) + "]  Tpllist = []  "),
              std::string::npos);
}

TEST_F(QuillmarkWrappers, GetDivisionAfterLineHasNoLeadingBlank) {
    std::string buffer(16, ' ');
    EXPECT_NE(GetDivision_ZZ(3, buffer, 16, 0, 0), 0);
    // The 11 characters of text and a NUL are written; the last 4 of the 16 keep the caller's
    // blanks.
    EXPECT_EQ(buffer, std::string("Division 03\0    ", 16));
    // This wrapper's after line starts at "After", without the blank that other wrappers put
    // first. The text is compared exactly, so adding the blank would fail here.
    EXPECT_EQ(Lines()[2].text.substr(0, 36), "After Call ==> num = [3]  Buffer = [");
    // With a null buffer there is nowhere to write, and the call answers 0.
    EXPECT_EQ(GetDivision_ZZ(3, nullptr, 16, 0, 0), 0);
}

TEST_F(QuillmarkWrappers, GetAllTokensBufferComesBackAtTheCallersLength) {
    std::string buffer(10, '-');
    EXPECT_EQ(GetAllTokens_ZZ(buffer, 10), 1);
    // The buffer is not cut at the NUL: 3 characters of token, the NUL and 6 untouched dashes make
    // the 10 passed in.
    EXPECT_EQ(buffer, std::string("<A>\0------", 10));
    EXPECT_EQ(Lines()[2].text, " After Call ==> lpBuf = [" + buffer + "]  iLen = [10]  Return value = 1");
}

// One call with its expected levels: entry for the begin and end lines, args for the two data
// lines. The call is wrapped in a function because the wrappers take different arguments.
struct QuillmarkWrappersLevelCase {
    const char* name;
    std::function<void()> call;
    std::int16_t entry;
    std::int16_t args;
};
// Lets the test framework name the case in failure messages instead of printing its bytes.
void PrintTo(const QuillmarkWrappersLevelCase& c, std::ostream* os) { *os << c.name; }

// QuillmarkWrappers is already a test fixture, so only the parameter interface is added to it.
class RowLevels : public QuillmarkWrappers, public ::testing::WithParamInterface<QuillmarkWrappersLevelCase> {};

TEST_P(RowLevels, OfTheFourLines) {
    GetParam().call();
    // Stops the test here if lines are missing, since the next check indexes up to 3.
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ((std::vector<std::int16_t>{Lines()[0].level, Lines()[1].level, Lines()[2].level, Lines()[3].level}),
              (std::vector<std::int16_t>{GetParam().entry, GetParam().args, GetParam().args, GetParam().entry}));
}

// The buffer is written by the call, which runs long after the table is built, so it must outlive
// the table's construction. Its 8 characters match the length passed with it.
std::string g_text(8, '\0');

INSTANTIATE_TEST_SUITE_P(
    Rows, RowLevels,
    ::testing::Values(QuillmarkWrappersLevelCase{"IsToken", [] { IsToken_ZZ("<SEC>"); }, 12, 12},
                      QuillmarkWrappersLevelCase{"IsNonEmptyToken", [] { IsNonEmptyToken_ZZ("x"); }, 12, 12},
                      QuillmarkWrappersLevelCase{"CreateXMLEntities", [] { CreateXMLEntities_ZZ(g_text, 8, 0, 0); }, 6,
                                                 11},
                      QuillmarkWrappersLevelCase{"ZeroFile", [] { ZeroFile_ZZ("C:\\a.ini"); }, 6, 7}),
    testkit::RowName());

TEST_F(QuillmarkWrappers, WindowHandleOfHelpIsANumber) {
    EXPECT_EQ(QmCallRoboHelp_ZZ(0, "qm.chm", 15, 0, 1), 15);
    EXPECT_EQ(SaveTablesToXMLSpreadSheet_ZZ(0, "a.sec", "C:\\J", "C:\\X"), 0);
    EXPECT_EQ(Lines()[1].text.substr(0, 32), "Before Call ==> hwndCaller = [0]");
    // The captured lines are not cleared between the two calls, so the second call's lines are 4
    // to 7. It shows its window as Zero, while the help wrapper prints the number 0.
    EXPECT_EQ(Lines()[5].text.substr(0, 30), "Before Call ==> hWnd = [Zero] ");
    EXPECT_EQ(Lines()[4].text, kPrefix + "SaveTablesToXMLSpreadSheet_ZZ (qmgrid)");
    EXPECT_EQ(Lines()[0].text, kPrefix + "QmCallRoboHelp_ZZ (qmHtmlHelp)");
}

TEST_F(QuillmarkWrappers, NoArgumentFunction) {
    EXPECT_EQ(QMGetTickCount32_ZZ(), 123456);
    // With no arguments, the result part comes straight after the arrow.
    EXPECT_EQ(Lines()[1].text, "Before Call ==> Return value = 0");
    EXPECT_EQ(Lines()[2].text, " After Call ==> Return value = 123456");
}

// Failures of binding. A binding lasts for the process, so each of these tests calls a
// wrapper that no other test calls.

class Binding : public boundary_test::ProgramFolderTest {};

// Shared by two tests so that both go through the same binding with the same arguments.
void CallRefRecJob() { RefRecJob_ZZ(1, "C:\\J", "C:\\W", "", 1, 0, "C:\\R"); }

TEST_F(Binding, AbsentLibraryRaises53AfterTwoLinesAndIsTriedAgain) {
    program_.Remove("libQmPrep32.so");
    try {
        CallRefRecJob();
        // Reached only if nothing was thrown; without it a missing error would pass unnoticed.
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 53);
        EXPECT_EQ(e.Description(), "File not found: QmPrep32");
    }
    // The error leaves the wrapper before the library is called, so there is no after line and no
    // end line.
    EXPECT_EQ(Lines(), (std::vector<Line>{
                           {6, kPrefix + "RefRecJob_ZZ (QmPrep32)", DebugTrace::BEG},
                           {7,
                            "Before Call ==> hWnd = [Non-Zero]  projpath = [C:\\J]  wrkDir = [C:\\W]  "
                            "Hitlist = []  IsJob = [1]  Flag = [0]  refLstPth = [C:\\R]  Return value = 0",
                            DebugTrace::DATA},
                       }));
    AddTestLibrary("libQmPrep32.so");
    Captured().clear();
    // The failed attempt was not remembered: once the file is back, the same wrapper binds and
    // writes all four lines. The clear above keeps the first two out of the count.
    CallRefRecJob();
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(Binding, ABindingIsMadeAfreshAfterTheProgramFolderChanged) {
    AddTestLibrary("libQmPrep32.so");
    CallRefRecJob();
    program_.Remove("libQmPrep32.so");
    // The first call has already bound the wrapper. The reset makes the next call look for the
    // library again, so that the removed file is noticed and error 53 is raised.
    win::ResetPlatformState();
    try {
        CallRefRecJob();
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 53);
    }
}

TEST_F(Binding, LibraryThatFailsToLoadRaises48AndIsTriedAgain) {
    program_.Remove("libQmPrep32.so");  // a link to the build's own file: never write through it
    // A file that is there but cannot be loaded is what tells error 48 from error 53, which means
    // no file at all.
    testkit::Sandbox::WriteHost(programDir_ / "libQmPrep32.so", "not a library");
    try {
        ConvertToAutoNumbering_ZZ(1, "C:\\e", "C:\\m", "", 4);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 48);
        EXPECT_EQ(e.Description(), "Error in loading DLL");
    }
    EXPECT_EQ(Lines().size(), 2u);
    AddTestLibrary("libQmPrep32.so");
    // With a real library in place the same wrapper works, so a failed load is tried again as
    // well.
    EXPECT_EQ(ConvertToAutoNumbering_ZZ(1, "C:\\e", "C:\\m", "", 4), 4);
}

TEST_F(Binding, LibraryWithoutTheExportRaises453) {
    // Puts a different library under the expected file name: it loads, but has no
    // DownloadURLToFile, so only the lookup of the export fails.
    program_.Put("libQMExtend.so", testkit::TestProgramFolder() / "boundary" / "libQmHtmHlp.so");
    try {
        DownloadURLToFile_ZZ("http://example.com/a.zip", "C:\\a.zip");
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), 453);
        // The message gives the DLL's own name, not the name of the host file put in its place.
        EXPECT_EQ(e.Description(), "Can't find DLL entry point DownloadURLToFile in qmextend.dll");
    }
    EXPECT_EQ(Lines().size(), 2u);
}

// Every row binds by its library file and exported name.
struct RowCase {
    // Begins with the wrapper's name; the suite's naming function keeps the part before the first
    // blank.
    const char* label;
    const char* library;
    const char* function;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.label; }

// Each wrapper may have its own type, so the template reduces it to three plain texts that fit in
// one table. Only the pointers are kept, so the texts must stay alive as long as the rows.
template <class W>
RowCase Row(const W& w) {
    return {w.Label(), w.Library(), w.Function()};
}

class QuillmarkWrapperRow : public QuillmarkWrappers, public ::testing::WithParamInterface<RowCase> {};

TEST_P(QuillmarkWrapperRow, BindsByItsNames) {
    win::HMODULE module = win::LoadLibrary(GetParam().library);
    // An assertion, not an expectation, because a failed load leaves no module to search for the
    // export.
    ASSERT_NE(module, 0u) << GetParam().library;
    EXPECT_NE(win::GetProcAddress(module, GetParam().function), nullptr) << GetParam().function;
}

INSTANTIATE_TEST_SUITE_P(
    Quillmark, QuillmarkWrapperRow,
    ::testing::Values(Row(FillInHeaderFooter_ZZ), Row(GetDefaultPrinter_ZZ), Row(GetPrinterDC_ZZ),
                      Row(PrintDiskFile_ZZ), Row(PrintJob_ZZ), Row(SetDevice_ZZ), Row(SetQMPrinter_ZZ),
                      Row(BuildMRL_ZZ), Row(ConvertXMLEntities_ZZ), Row(CreateXMLEntities_ZZ), Row(GenPullTable_ZZ),
                      Row(GetAllTokens_ZZ), Row(GetDivision_ZZ), Row(IsNonEmptyToken_ZZ), Row(IsToken_ZZ),
                      Row(ProcessJob_ZZ), Row(ConvertToAutoNumbering_ZZ), Row(ProcRenumSec_ZZ), Row(ProcCopySection_ZZ),
                      Row(ProcGetFileHdrText_ZZ), Row(RefRecJob_ZZ), Row(ReleaseProc_ZZ), Row(StripTagsAndNormalize_ZZ),
                      Row(DownloadURLToFile_ZZ), Row(QMGetTickCount32_ZZ), Row(ZeroFile_ZZ), Row(IsValidSectionName_ZZ),
                      Row(IsValid2004SectionName_ZZ), Row(IsSubSec_ZZ), Row(IsAddSec_ZZ), Row(HasSubSec_ZZ),
                      Row(HasAddSec_ZZ), Row(SecNewSubmittal_ZZ), Row(ChekSubFmtAnySec_ZZ), Row(RenameInSec_ZZ),
                      Row(Check4Space_ZZ), Row(FileSwapFirst_ZZ), Row(HasSubDir_ZZ), Row(MakeReadWrite_ZZ),
                      Row(QMDirSize_ZZ), Row(QMFileLength_ZZ), Row(QMFileSize_ZZ), Row(QMGetFile_ZZ),
                      Row(QMGetFileTime_ZZ), Row(QMGetFreeSpaceAsLong_ZZ), Row(QMSetSameFileTime_ZZ), Row(SplitPath_ZZ),
                      Row(DefaultHeader_ZZ), Row(ReadPrntCnfg_ZZ), Row(SavePrntCnfg_ZZ), Row(PDFWriterIsCurPrinter_ZZ),
                      Row(GenSuppFromMstr_ZZ), Row(GenSuppNoMstr_ZZ), Row(QMRegFolder_ZZ), Row(QueryRegistryKeyInfo_ZZ),
                      Row(ReadRegistryString_ZZ), Row(WriteRegistryString_ZZ), Row(DeleteRegistryFolder_ZZ),
                      Row(DeleteRegistryValue_ZZ), Row(WriteReg_ZZ), Row(GetWindowsPlatform_ZZ),
                      Row(CheckWinPrimitive_ZZ), Row(IsAppRunning_ZZ), Row(LaunchAndWait_ZZ),
                      Row(GetLogicalTextWidth_ZZ), Row(SaveTablesToXMLSpreadSheet_ZZ), Row(QmCallRoboHelp_ZZ)),
    [](const auto& info) {
        std::string name = info.param.label;
        // Test names allow only letters, digits and underscores, so the label is cut at its first
        // blank. Without a blank, find gives npos and the whole label is kept.
        return name.substr(0, name.find(' '));
    });

}  // namespace
