/*
 * Runs whole print jobs in a sandbox and judges them by their return codes, messages, progress
 * windows and the PDF files they leave. A shared fixture copies a case folder into the sandbox,
 * builds the print record from the case's settings and reads the PDFs back with pdftotext, pdfinfo
 * and pdftohtml. Install has to run before the settings are read, because they come from an
 * installed file. Answers and cancels are queued on the sandbox's user interface before the call
 * that needs them. Two cases are compared with golden listings; the other tests check single
 * effects, some of them on an IPP printer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "libs/abi/QmPrint32.h"
#include "libs/print/header_footer.h"
#include "libs/print/job_driver.h"
#include "libs/print/printer_select.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/window_memory.h"
#include "tagformat/tag_format.h"
#include "testkit/golden.h"
#include "testkit/ipp_printer.h"
#include "testkit/library.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kJobFolder = "C:\\Jobs\\HOSP";
constexpr const char* kCaseFile = "C:\\Jobs\\HOSP\\PRNTDATA\\case.ini";

// Runs a shell command and returns all it prints. Error output is joined in, so a tool that fails
// shows its message in the compared text. Callers put file paths in single quotes because the
// shell would split them at blanks.
std::string Output(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::array<char, 4096> chunk{};
    // The pipe is tested first, so a command that could not be started gives an empty string; the
    // loop ends when fread returns 0.
    for (std::size_t n; pipe && (n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0;)
        out.append(chunk.data(), n);
    return out;
}

// Reads the installed case.ini through the profile functions, so before Install has put the file
// there the default comes back. A value is cut at 299 characters by the buffer.
std::string CaseText(const char* key, const char* defaultValue = "") {
    char value[300] = {};
    win::GetPrivateProfileString("job", key, defaultValue, value, sizeof value, kCaseFile);
    return value;
}

// Base 0 lets the case write a word in hexadecimal: "0x20" gives 32.
uint32_t CaseWord(const char* key, const char* defaultValue) {
    return static_cast<uint32_t>(std::strtoul(CaseText(key, defaultValue).c_str(), nullptr, 0));
}

// The case's names as a list: each NUL-ended, an empty name at the end.
std::string NameList(const std::string& commaSeparated) {
    // "01000,00100" becomes 01000, NUL, 00100, NUL and a closing NUL; an empty text gives the
    // closing NUL alone.
    std::string list;
    std::size_t at = 0;
    while (at < commaSeparated.size()) {
        // After the last name find returns npos. It is lowered to the text's length so that the
        // next start lies past the end; npos + 1 would wrap to 0 and the loop would begin again.
        const std::size_t comma = std::min(commaSeparated.find(',', at), commaSeparated.size());
        list += commaSeparated.substr(at, comma - at);
        list += '\0';
        at = comma + 1;
    }
    return list + '\0';
}

PrinterInfo PdfPrinter() {
    PrinterInfo info{};
    std::strcpy(info.Device, win::kPdfPrinterName);
    std::strcpy(info.Driver, "winspool");
    std::strcpy(info.Port, "PDF:");
    info.Status = -2;
    return info;
}

// A job of the case folder's print files, printed on the built-in PDF printer; what it
// wrote is listed file by file: the text of each page, its destinations and its outline.
class PrintJobFixture {
protected:
    virtual ~PrintJobFixture() = default;
    // The derived fixture names its folder, since the golden cases take it from their parameter.
    // This base is no Test itself, so it can be joined with either Test or TestWithParam.
    virtual fs::path CaseFolder() const = 0;

    // Puts the style file where the layout looks for it and the case's input files into the job's
    // PRNTDATA folder, where CaseText reads case.ini. Files that a test wrote there earlier under
    // other names stay.
    void Install() {
        testkit::Sandbox::WriteHost(sandbox_.HostOf(tagformat::LocateIniFile("SECTION.INI")),
                                    testkit::Sandbox::ReadHost(testkit::SourcePath("data/IniFiles/SECTION.INI")));
        for (const auto& entry : fs::directory_iterator(CaseFolder() / "input"))
            testkit::Sandbox::WriteHost(
                sandbox_.HostOf(std::string(kJobFolder) + "\\PRNTDATA\\" + entry.path().filename().string()),
                testkit::Sandbox::ReadHost(entry.path()));
    }

    // The record starts zeroed, so what is not set here is empty. A test that needs other switches
    // or another path overwrites them in the returned copy.
    PrintFormat Format() {
        PrintFormat format{};
        std::strcpy(format.Name, "HOSP");
        std::strcpy(format.Title, "Hospital Wing");
        std::strcpy(format.path, kJobFolder);
        format.Option = CaseWord("Option", "0x1");
        format.Format = CaseWord("Format", "0x20");
        format.PgStart = 1;
        // With AllPages set the To limit does not end the printing.
        format.AllPages = 1;
        format.To = 9999;
        format.HdrLine = 4;
        format.FtrLine = 62;
        std::strcpy(format.Footer1, CaseText("Footer1").c_str());
        return format;
    }

    // Joins the progress windows and the text, destinations, outline and links of each PDF into
    // one string for the golden file.
    std::string Listing() {
        std::string listing;
        for (const auto& progress : sandbox_.Ui().Progresses()) {
            listing += "progress \"" + progress.caption + "\"\n";
            for (const auto& [field, text] : progress.fields)
                listing += "  " + std::to_string(field) + " " + text + "\n";
        }
        std::vector<fs::path> files;
        const fs::path pdfFolder = sandbox_.HostOf(std::string(kJobFolder) + "\\PRNTDATA\\pdf");
        // The iterator throws when the folder does not exist, so a job has to have made it before
        // its output can be listed.
        for (const auto& entry : fs::directory_iterator(pdfFolder)) files.push_back(entry.path());
        // A directory is read in no fixed order; without the sort the listing could differ between
        // machines.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string quoted = "'" + file.string() + "'";
            listing += "== " + file.filename().string() + "\n" + Output("pdftotext -layout " + quoted + " -");
            const std::string dests = Output("pdfinfo -dests " + quoted);
            const std::size_t at = dests.find("Page  Destination");
            // What pdfinfo prints before the table's heading is dropped, and a file without
            // destinations adds nothing.
            if (at != std::string::npos) listing += dests.substr(at);
            const std::string xml = Output("pdftohtml -xml -i -stdout -q " + quoted);
            const std::size_t outline = xml.find("<outline>");
            // Outlines are nested, so the last end tag closes the whole. The tag has 10
            // characters; the eleventh takes in the line break after it.
            if (outline != std::string::npos) listing += xml.substr(outline, xml.rfind("</outline>") + 11 - outline);
            // The search goes on one character after each link found, so every link is listed in
            // the order of the XML; the 4 is the length of the end tag.
            for (std::size_t link = xml.find("<a href="); link != std::string::npos;
                 link = xml.find("<a href=", link + 1))
                listing += xml.substr(link, xml.find("</a>", link) + 4 - link) + "\n";
        }
        return listing;
    }

    testkit::Sandbox sandbox_;
};

class PrintJobCase : public PrintJobFixture, public ::testing::TestWithParam<std::string> {
protected:
    fs::path CaseFolder() const override { return testkit::SourcePath("libs/print/tests/jobs") / GetParam(); }
};

// A constant time keeps a date or time printed in a footer the same on each run, as the golden
// text requires.
void PrintJobFixedClock(win::SYSTEMTIME* time) {
    *time = win::SYSTEMTIME{};
    time->wYear = 2026;
    time->wMonth = 3;
    time->wDay = 4;
    time->wHour = 9;
    time->wMinute = 30;
}

TEST_P(PrintJobCase, PrintsTheFilesInOrder) {
    Install();
    const qmprint::LocalClock previous = qmprint::SetHeaderFooterClock(PrintJobFixedClock);
    PrinterInfo info = PdfPrinter();
    PrintFormat format = Format();
    const std::string sections = NameList(CaseText("Sections"));
    const std::string templates = NameList(CaseText("Templates"));
    const int32_t result = qmprint::PrintJob(1, &info, &format, sections.data(), templates.data(), 1, nullptr);
    // The case may name an error code as its expected result; without one the job has to return 1.
    EXPECT_EQ(result, int32_t(std::strtol(CaseText("Result", "1").c_str(), nullptr, 0)));
    EXPECT_TRUE(testkit::MatchesGolden(CaseFolder() / "expected" / "outputs.txt", Listing()));
    // The checks above are EXPECTs, which go on after a failure, so a failed comparison does not
    // leave the fixed clock installed.
    qmprint::SetHeaderFooterClock(previous);
}

INSTANTIATE_TEST_SUITE_P(Jobs, PrintJobCase, ::testing::Values("job_order", "job_publish"));

// The job of the job_order case folder with other switches.
class PrintJobFaults : public PrintJobFixture, public ::testing::Test {
protected:
    fs::path CaseFolder() const override { return testkit::SourcePath("libs/print/tests/jobs/job_order"); }
    // Installs the case and prints the given sections with the option and format words of the
    // caller in place of those in case.ini. The record is built after Install because the footer
    // is read from the installed file.
    int32_t Run(uint32_t option, uint32_t formatWord, const std::string& sections, PrinterInfo info = PdfPrinter()) {
        Install();
        PrintFormat format = Format();
        format.Option = option;
        format.Format = formatWord;
        const std::string list = NameList(sections);
        // The literal holds a NUL of its own besides the closing one, so the list of templates is
        // empty and still properly ended.
        return qmprint::PrintJob(1, &info, &format, list.data(), "\0", 1, nullptr);
    }
    bool Wrote(const char* name) {
        return fs::exists(sandbox_.HostOf(std::string(kJobFolder) + "\\PRNTDATA\\pdf\\" + name));
    }
};

TEST_F(PrintJobFaults, NothingPrintsAfterACancel) {
    sandbox_.Ui().CancelProgressAt(6);  // when 01000.PRN is shown
    sandbox_.Ui().AnswerMessage(1, "'01000.PRN' not printed.\nPrinting cancelled.");
    // The cancel gives -2. PROJECT.pdf was finished before it and stays; the section being shown
    // and the files after it leave no PDF.
    EXPECT_EQ(Run(0x2400B, 0x20, "01000,00100"), -2);
    EXPECT_TRUE(Wrote("PROJECT.pdf"));
    for (const char* name : {"01000.pdf", "00100.pdf", "ADDRVER.pdf", "SUBMREGS.pdf"})
        EXPECT_FALSE(Wrote(name)) << name;
    EXPECT_TRUE(sandbox_.Ui().Done());
}

TEST_F(PrintJobFaults, AFailedFileEndsTheCombinedDocumentAndIsReportedOnce) {
    // Written before Run, whose Install adds the case's files to the same folder. The table holds
    // an empty workbook, which makes its printing fail.
    testkit::Sandbox::WriteHost(sandbox_.HostOf(std::string(kJobFolder) + "\\PRNTDATA\\02000.PRN"),
                                "<!DOCTYPE SEC \"SECTION.INI\">\r\n<SEC>Grid <TAB><WBK></WBK></TAB></SEC>\r\n");
    sandbox_.Ui().AnswerMessage(1, "'02000.PRN' not printed.\nError encountered during print.");
    // 01000 follows in the list, but after the failure of 02000 the job ends with -1 and the PDF
    // they would have shared is not there.
    EXPECT_EQ(Run(0x1, 0x4020, "02000,01000"), -1);
    EXPECT_FALSE(Wrote("PUBLISH.pdf"));
    EXPECT_TRUE(sandbox_.Ui().Done());
}

// A table longer than a page, printed through the grid library: every row once, the header
// row on every page of the table.
TEST_F(PrintJobFaults, ALongTablePrintsEachRowOnceWithItsHeaderOnEveryPage) {
    // Row 1 is the header row and rows 2 to 90 carry their number, so a row that is lost or
    // printed twice at a page break can be named.
    std::string table =
        "<TAB HEADERROWS=\"1\">\r\n<WBK>\r\n<STS/>\r\n<TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"90\">\r\n"
        "<ROW><CEL><DTA TYPE=\"STRING\">Heading one</DTA></CEL><CEL><DTA TYPE=\"STRING\">Heading "
        "two</DTA></CEL></ROW>\r\n";
    for (int row = 2; row <= 90; ++row)
        table += "<ROW><CEL><DTA TYPE=\"STRING\">Item " + std::to_string(row) +
                 "</DTA></CEL><CEL><DTA TYPE=\"STRING\">Mark " + std::to_string(row) + "</DTA></CEL></ROW>\r\n";
    table += "</TDA>\r\n</WBK>\r\n<BRL/></TAB>";
    testkit::Sandbox::WriteHost(
        sandbox_.HostOf(std::string(kJobFolder) + "\\PRNTDATA\\02000.PRN"),
        "<!DOCTYPE SEC \"SECTION.INI\">\r\n<SEC><STL>TABLES</STL><BRK/>Before." + table + "After.</SEC>\r\n");
    // The remaining checks read the PDF, so the test stops here when the job failed.
    ASSERT_EQ(Run(0x1, 0x4020, "02000"), 1);
    ASSERT_TRUE(Wrote("PUBLISH.pdf"));
    const std::string pdf = sandbox_.HostOf(std::string(kJobFolder) + "\\PRNTDATA\\pdf\\PUBLISH.pdf").string();
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    const auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    // "Mark 2" also begins "Mark 20", so a number counts only when a line end or a blank follows
    // it; the two counts together have to be 1.
    for (int row = 2; row <= 90; ++row)
        EXPECT_EQ(1, count("Mark " + std::to_string(row) + "\n") + count("Mark " + std::to_string(row) + " "))
            << row << "\n"
            << text;
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    const int pages = count("\f");
    EXPECT_GE(pages, 2) << text;
    EXPECT_GE(count("Heading one"), 2) << "the header row opens every page of the table\n" << text;
    // The header may stand at most once on a page; together with the check above this catches both
    // a missing and a repeated one.
    EXPECT_LE(count("Heading one"), pages);
    EXPECT_EQ(1, count("After."));
    EXPECT_TRUE(sandbox_.Ui().Done());
}

TEST_F(PrintJobFaults, TheRegisterIsALandscapePdfWhileTheSectionsStayPortrait) {
    EXPECT_EQ(Run(0x12400B, 0x20, "01000"), 1);
    // Cuts pdfinfo's line before " pts", so the paper name that may follow is not compared. A file
    // without such a line gives an empty string, which fails the comparison.
    const auto pageSize = [&](const char* name) {
        const std::string info =
            Output("pdfinfo '" + sandbox_.HostOf(std::string(kJobFolder) + "\\PRNTDATA\\pdf\\" + name).string() + "'");
        const std::size_t at = info.find("Page size:");
        return at == std::string::npos ? std::string() : info.substr(at, info.find(" pts", at) - at);
    };
    // Letter paper is 8.5 by 11 inches, at 72 points to the inch 612 by 792; the register has the
    // sides exchanged.
    EXPECT_EQ(pageSize("REGISTER.pdf"), "Page size:       792 x 612");
    EXPECT_EQ(pageSize("01000.pdf"), "Page size:       612 x 792");
}

TEST_F(PrintJobFaults, TheCallersPrinterSettingsStayAsTheyWere) {
    // These two entries make the PDF printer an installed device and the default one, so that
    // QMGetDefaultPrinter has something to find.
    win::WriteProfileString("devices", win::kPdfPrinterName, "winspool,PDF:");
    win::WriteProfileString("windows", "device", "Quillmark PDF,winspool,PDF:");
    PrinterInfo info{};
    qmprint::QMGetDefaultPrinter(0, &info);
    win::DEVMODEA* mode = qmprint::HeldSettings(info);
    ASSERT_NE(mode, nullptr);
    // 2 is landscape. The job has to print its section in portrait all the same and leave this
    // value in the caller's settings.
    mode->dmOrientation = 2;
    EXPECT_EQ(Run(0x1, 0x20, "01000", info), 1);
    EXPECT_EQ(qmprint::HeldSettings(info)->dmOrientation, 2);
    EXPECT_NE(
        Output("pdfinfo '" + sandbox_.HostOf(std::string(kJobFolder) + "\\PRNTDATA\\pdf\\01000.pdf").string() + "'")
            .find("612 x 792"),
        std::string::npos);
    // The settings still belong to the caller after the job, so they are released here.
    qmprint::FreeSettings(info);
}

TEST(PrintJobDriver, AJobOfAPathThatDoesNotExistIsReportedAndOpensNoWindow) {
    testkit::Sandbox sandbox;
    sandbox.Ui().AnswerMessage(1, "Job 'C:\\Jobs\\NONE' not found.");
    PrinterInfo info = PdfPrinter();
    PrintFormat format{};
    std::strcpy(format.path, "C:\\Jobs\\NONE");
    EXPECT_EQ(qmprint::PrintJob(1, &info, &format, "\0", "\0", 1, nullptr), -10);
}

TEST(PrintJobDriver, ADiskFileWithoutAnOwnerIsABadParameter) {
    testkit::Sandbox sandbox;
    sandbox.Ui().AnswerMessage(1, "'PrintDiskFile' received bad parameters.");
    PrinterInfo info = PdfPrinter();
    PrintFormat format{};
    EXPECT_EQ(qmprint::PrintDiskFile(0, &info, &format, nullptr), 0);
}

// A disk file of the job_order case printed alone on the built-in PDF printer.
class PrintDiskFilePdf : public PrintJobFixture, public ::testing::Test {
protected:
    static constexpr const char* kFile = "C:\\Jobs\\HOSP\\PRNTDATA\\01000.PRN";
    fs::path CaseFolder() const override { return testkit::SourcePath("libs/print/tests/jobs/job_order"); }
    int32_t Print(win::HWND owner) {
        Install();
        PrinterInfo info = PdfPrinter();
        PrintFormat format = Format();
        format.Type = -1;
        // Format put the job's folder into path; for a disk file it has to be the file itself.
        std::strcpy(format.path, kFile);
        return qmprint::PrintDiskFile(owner, &info, &format, nullptr);
    }
    // Returns the line with the page count, or all that pdfinfo said when there is none, so a
    // failed check shows the reason.
    std::string Pages(const std::string& path) {
        const std::string info = Output("pdfinfo '" + sandbox_.HostOf(path).string() + "'");
        const std::size_t at = info.find("Pages:");
        return at == std::string::npos ? info : info.substr(at, info.find('\n', at) - at);
    }
    // A window kept in memory gives the save dialog a real owner; the test that asks for it
    // destroys it at the end.
    win::HWND Window() { return win::AddMemoryWindow(std::make_shared<win::MemoryWindow>()); }
};

TEST_F(PrintDiskFilePdf, TheSaveDialogProposesThePdfBesideTheFileAndWritesTheChoice) {
    // The answer differs from the proposed path, so the last checks can tell that the choice was
    // followed and the proposal left unwritten.
    sandbox_.Ui().AnswerSaveFile("C:\\Jobs\\HOSP\\chosen.pdf", "Save As");
    const win::HWND owner = Window();
    EXPECT_EQ(Print(owner), 1);
    const ui::Prompt& prompt = sandbox_.Ui().Prompts().front();
    EXPECT_EQ(prompt.defaultText, "C:\\Jobs\\HOSP\\PRNTDATA\\01000.pdf");
    EXPECT_EQ(prompt.text, "PDF Files (*.pdf)|*.pdf");
    EXPECT_EQ(prompt.owner, owner);
    EXPECT_EQ(Pages("C:\\Jobs\\HOSP\\chosen.pdf"), "Pages:           1");
    EXPECT_FALSE(fs::exists(sandbox_.HostOf("C:\\Jobs\\HOSP\\PRNTDATA\\01000.pdf")));
    win::DestroyMemoryWindow(owner);
}

TEST_F(PrintDiskFilePdf, CancelInTheSaveDialogPrintsNothingAndReportsNothing) {
    sandbox_.Ui().AnswerSaveFile(std::nullopt);
    const win::HWND owner = Window();
    EXPECT_EQ(Print(owner), 0);
    // The single prompt is the dialog itself: a cancel gives 0 and no message follows it.
    EXPECT_EQ(sandbox_.Ui().Prompts().size(), 1u);
    EXPECT_TRUE(sandbox_.Ui().Progresses().empty());
    EXPECT_FALSE(fs::exists(sandbox_.HostOf("C:\\Jobs\\HOSP\\PRNTDATA\\01000.pdf")));
    win::DestroyMemoryWindow(owner);
}

TEST_F(PrintDiskFilePdf, WithoutAWindowToAskOverThePdfGoesBesideTheFile) {
    // 1 is not the handle of a window made here, so nothing is asked and the PDF gets the path the
    // dialog would have proposed.
    EXPECT_EQ(Print(1), 1);
    EXPECT_TRUE(sandbox_.Ui().Prompts().empty());
    EXPECT_EQ(Pages("C:\\Jobs\\HOSP\\PRNTDATA\\01000.pdf"), "Pages:           1");
}

// The job_order case's section printed on an IPP printer of the test's own.
class PrintJobCups : public PrintJobFixture, public ::testing::Test {
protected:
    static constexpr const char* kQueue = "Test IPP";
    fs::path CaseFolder() const override { return testkit::SourcePath("libs/print/tests/jobs/job_order"); }
    void SetUp() override {
        env_.Set("QM_CUPS", "on");
        ASSERT_TRUE(printer_.Ready()) << "ippeveprinter did not start; see " << sandbox_.Root() / "printer.log";
        // The entry has the form driver,port with the printer's URL as the port, the same values
        // that Run puts into its PrinterInfo.
        ASSERT_TRUE(win::WriteProfileString("devices", kQueue, ("winspool," + printer_.Url()).c_str()));
    }
    int32_t Run() {
        Install();
        PrinterInfo info{};
        std::strcpy(info.Device, kQueue);
        std::strcpy(info.Driver, "winspool");
        std::strcpy(info.Port, printer_.Url().c_str());
        qmprint::SetDevice(0, &info);
        // The 2 comes back as the number of copies that the printer reports for the job.
        qmprint::SetDeviceJ(&info, 2, 1, 0);
        PrintFormat format = Format();
        format.Option = 0x1;
        const std::string list = NameList("01000");
        const int32_t result = qmprint::PrintJob(1, &info, &format, list.data(), "\0", 1, nullptr);
        qmprint::FreeSettings(info);
        return result;
    }

    ScopedEnv env_;
    // It works in the sandbox's folder. sandbox_ is a member of the base class, so it is built
    // before the printer and destroyed after it.
    testkit::IppPrinter printer_{sandbox_.Root()};
};

TEST_F(PrintJobCups, TheSectionReachesThePrinterAsAPdfNamedForTheJobWithItsCopies) {
    EXPECT_EQ(Run(), 1);
    const testkit::IppJob job = printer_.JobReaching("HOSP - [01000.PRN]", IPP_JSTATE_COMPLETED);
    EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(job.copies, 2);
    const std::vector<fs::path> files = printer_.Received(job.id);
    // Two copies still arrive as one file, because the number of copies travels as a property of
    // the job.
    ASSERT_EQ(files.size(), 1u);
    const std::string text = Output("pdftotext -layout '" + files[0].string() + "' -");
    EXPECT_NE(text.find("SUMMARY OF WORK"), std::string::npos) << text;
    EXPECT_NE(text.find("SECTION 01000    Page 1"), std::string::npos) << text;
}

TEST_F(PrintJobCups, CancelDuringAPageCancelsTheJob) {
    sandbox_.Ui().CancelProgressAt(5);  // the page number of the section's first page
    sandbox_.Ui().AnswerMessage(1, "'01000.PRN' not printed.\nPrinting cancelled.");
    EXPECT_EQ(Run(), -2);
    // The job had already been opened on the printer, so it has to end as cancelled there, with no
    // document received.
    const testkit::IppJob job = printer_.JobReaching("HOSP - [01000.PRN]", IPP_JSTATE_CANCELED);
    EXPECT_EQ(job.state, IPP_JSTATE_CANCELED);
    EXPECT_TRUE(printer_.Received(job.id).empty());
    EXPECT_TRUE(sandbox_.Ui().Done());
}

// A single file can be printed only while a job is running; called alone, PrintFile reports bad
// parameters and returns -1.
TEST(PrintJobDriver, PrintFileOutsideAJobIsABadParameter) {
    testkit::Sandbox sandbox;
    sandbox.Ui().AnswerMessage(1, "'PrintFile' received bad parameters.");
    PrintFormat format{};
    EXPECT_EQ(qmprint::PrintFile(1, "C:\\x.PRN", 1, &format, nullptr, false), -1);
}

struct PathRow {
    const char* label;
    int type;
    const char* workDir;
    const char* folder;
    const char* title;
};

class PrintJobPaths : public ::testing::TestWithParam<PathRow> {};

TEST_P(PrintJobPaths, GiveThePrintFolderAndTitle) {
    testkit::Sandbox sandbox;
    const PathRow& row = GetParam();
    const qmprint::JobPaths paths = qmprint::SetJobPaths(row.type, "C:\\Jobs\\HOSP", "HOSP", row.workDir);
    EXPECT_EQ(paths.title, row.title);
    // A master without a work folder is placed under a folder the row cannot state, so its folder
    // is left empty and just the end of the path is checked.
    if (row.type == 0 && row.workDir == nullptr) {
        EXPECT_TRUE(paths.printFolder.ends_with("\\MASTERS\\HOSP\\PRNTDATA")) << paths.printFolder;
    } else {
        EXPECT_EQ(paths.printFolder, row.folder);
    }
}

// The labels become parts of the test names, so they are made of letters and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PrintJobPaths,
                         ::testing::Values(PathRow{"job", 1, nullptr, "C:\\Jobs\\HOSP\\PRNTDATA", "Job Name: HOSP"},
                                           PathRow{"master_in_work_dir", 0, "D:\\Work", "D:\\Work\\PRNTDATA",
                                                   "Master Name: HOSP"},
                                           PathRow{"master_without_qmwork", 0, nullptr, "", "Master Name: HOSP"},
                                           PathRow{"other_folder", -1, nullptr, "C:\\Jobs\\HOSP", "Name: HOSP"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(PrintJobDriver, TheJobExportsBindByName) {
    testkit::Sandbox sandbox;
    testkit::Library lib("QmPrint32");
    ASSERT_TRUE(lib.Loaded());
    // Each call gets null records, and its message is queued just before it. The codes differ: -6
    // for the job, 0 for the disk file and -1 for the single file.
    sandbox.Ui().AnswerMessage(1, "'PrintJob' received bad parameters.");
    EXPECT_EQ(QM_BIND(lib, PrintJob)(1, nullptr, nullptr, nullptr, nullptr, 1, nullptr), -6);
    sandbox.Ui().AnswerMessage(1, "'PrintDiskFile' received bad parameters.");
    EXPECT_EQ(QM_BIND(lib, PrintDiskFile)(1, nullptr, nullptr, nullptr), 0);
    sandbox.Ui().AnswerMessage(1, "'PrintFile' received bad parameters.");
    EXPECT_EQ(QM_BIND(lib, PrintFile)(1, nullptr, 1, nullptr, nullptr, 0), -1);
}

}  // namespace
