// The print processing dialog's session on the built libraries: the opening of a master and
// a job, the processing run and what it leaves (print folder, LASTPRNT.DFT, PDF files), the
// "No Sections Selected" answers, a cancelled preparation, PDF output and amendment copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Sw_UserFiles.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/printing/DocxPublisher.h"
#include "explorer/printing/PrintDialogSession.h"
#include "explorer/printing/WordPublishForms.h"
#include "explorer/printing/tests/current_project.h"
#include "explorer/printing/tests/fake_publisher.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/tests/demo_workdir_fixture.h"
#include "libs/abi/print_format_bits.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/ipp_printer.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
namespace bits = print_bits;

// The cast to unsigned char comes first because std::tolower is undefined for negative values,
// which a plain char above 127 can give.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

constexpr win::HWND kWindow = 7;

// The members object that a session works on. Show does nothing, so no window opens; the tests set
// fields such as prntExist beforehand and read ProcessedFiles and needRefresh afterwards.
class Members : public Printing::PrintDialog {
public:
    void Show() override {}
};

class PrintRunTest : public DemoWorkDirTest {
protected:
    // The lists, the print format and the printer information are global to the process, so each
    // test starts them empty. The printer is entered under "devices" before setPrintInfo is asked
    // for it by name.
    void SetUp() override {
        DemoWorkDirTest::SetUp();
        MakeWorkDir();
        MakeFolder(kMaster + "\\prntdata");
        Printing::Lists() = Printing::PrintLists{};
        Print::ThePFormat() = ::PrintFormat{};
        Print::ThePrinterInfo() = Print::PrinterInfo{};
        win::WriteProfileString("devices", "Quillmark PDF", "winspool,Ne02:");
        ASSERT_TRUE(Print::setPrintInfo(0, Print::ThePrinterInfo(), "Quillmark PDF"));
    }
    // The session goes first, before the lists it works with and before the base fixture's own
    // teardown.
    void TearDown() override {
        session.reset();
        Printing::Lists() = Printing::PrintLists{};
        DemoWorkDirTest::TearDown();
    }
    // Whatever the load depends on is set before Load: the current project, prntExist and the
    // window. A second call replaces the session with a freshly loaded one, so options set on the
    // old model have to be set again, and references taken from it are no longer valid.
    void Open(bool job, bool prntExist = false) {
        MakeCurrent(job);
        members.prntExist = prntExist;
        session = std::make_unique<Print::PrintDialogSession>(members, host);
        session->window = kWindow;
        session->Load();
    }
    // The job HOSPITAL holding the demo master's sections and pull table.
    void MakeJobWithSections() {
        // Takes the regular files of the master's top folder and leaves out its header file.
        // copy_file throws when the target exists, so this runs once per test; tests that use
        // OpenAmendmentJob must not call it as well.
        for (const auto& entry : fs::directory_iterator(Host(kMaster)))
            if (entry.is_regular_file() && entry.path().filename() != "wmaster.hdr")
                fs::copy_file(entry.path(), Host(kJob + "\\pulldata") / entry.path().filename());
        MakeFolder(kJob + "\\prntdata");
    }
    // The dialog opened on HOSPITAL as an amendment job at the stored level, with "Save copies
    // to PDF sub folder:" checked and the typed amendment.
    void OpenAmendmentJob(const std::string& level, const std::string& typed) {
        // The order matters: the sections are copied, the job is made current so that its record
        // can be read, and status and level are stored before Open, which reads them. The box and
        // the typed amendment come after Open, because the load fills that field itself.
        MakeJobWithSections();
        JobInfo job;
        FileIO::GetJobInfo(Projects::CurProj() = ProjRec{.Name = "HOSPITAL", .PType = Projects::kJob, .path = kJob},
                           job);
        job.Status = 6;
        job.AmdLevel = level;
        ASSERT_TRUE(FileIO::SetJobInfo(Projects::CurProj(), job));
        Open(true);
        Box("chkPDFCopy").SetChecked(true);
        session->Model().Text("txtPDFAmd") = typed;
    }
    bool Exists(const std::string& path) const { return fs::exists(Host(path)); }
    // Looks at the top level of the folder only, and wants the extension in small letters with its
    // dot. A folder that does not exist counts as 0, where the directory iterator would throw, so
    // tests can expect "no PDF files" before the folder was ever made.
    std::size_t Count(const std::string& folder, const std::string& ext) const {
        std::size_t count = 0;
        if (!fs::exists(Host(folder))) return 0;
        for (const auto& entry : fs::directory_iterator(Host(folder)))
            if (Lower(entry.path().extension().string()) == ext) ++count;
        return count;
    }
    Print::OptionBox& Box(const char* name) { return session->Model().Box(name); }
    // A first start with a fresh settings folder, from a program folder whose reference list
    // an earlier start moved out.
    void FirstStart() {
        // The program folder gets its settings and templates first, since CheckIniFiles runs
        // against them, with bNewVersion set beforehand. Tests call this before Open, so that the
        // dialog loads with the new settings.
        StartupGlobals& g = Startup::Globals();
        for (const char* folder : {"IniFiles", "Templates"}) {
            fs::create_directories(Host(g.sProgramFolder + "\\" + folder));
            fs::copy(testkit::SourcePath(std::string("data/") + folder), Host(g.sProgramFolder + "\\" + folder),
                     fs::copy_options::recursive);
        }
        g.bNewVersion = true;
        ASSERT_TRUE(Sw::CheckIniFiles(false));
    }

    const std::string kMaster = "C:\\QM\\Masters\\DEMO";
    const std::string kJob = "C:\\QM\\Jobs\\HOSPITAL";
    Members members;
    Print::ExplorerPrintHost host;
    // Declared after members and host, which it is built from, so that it is also destroyed before
    // them.
    std::unique_ptr<Print::PrintDialogSession> session;
};

TEST_F(PrintRunTest, PublishingToWordWritesADocumentForEachSectionAndTheCombinedOne) {
    // SetPublisher hands back the factory it replaces. That one is put back right after Process
    // and before the checks, so a failing check cannot leave this publisher to later tests.
    const WordPublishing::PublisherFactory previous = WordPublishing::SetPublisher(nullptr);
    Docx::InstallPublisher();
    // Opened after the publisher is installed, because the load decides whether the Word page
    // tabPage6 is shown.
    Open(false);
    EXPECT_TRUE(session->Model().Control("tabPage6").visible);
    Box("chkConvertToWord").SetChecked(true);
    Box("optBoth").SetChecked(true);
    Box("chkCombineAllSections").SetChecked(true);
    // Combining the sections brings up a warning form. The answer presses its OK button through
    // the form's own handler and then returns IDOK; a form of another type would make the
    // dynamic_cast throw.
    box.Ui().AnswerForm("frmWordPublishWarning", [](ui::ModalForm& form) {
        dynamic_cast<WordPublishing::CombineWarningForm&>(form).cmdOK_Click();
        return win::IDOK;
    });
    const bool closed = session->Process(true);
    WordPublishing::SetPublisher(previous);
    EXPECT_TRUE(closed);
    EXPECT_EQ(members.ProcessedFiles, 5);
    const std::string word = Lib::QmWQUILLDir(Projects::CurProj());
    // One document for each of the 16 sections and the combined DEMOJF.docx make 17.
    EXPECT_EQ(Count(word, ".docx"), 17u);
    EXPECT_TRUE(Exists(Lib::WithTrailingBackslash(word) + "DEMOJF.docx"));
    // The option names the file it makes.
    EXPECT_EQ(Box("chkCombineAllSections").caption,
              "Combine all MS Word converted sections into one document (JF.docx)");
}

// The paragraphs of each published file as python-docx reads them, one line each:
// file, style, alignment and left indent (its style's when the paragraph sets none), text.
constexpr const char* kReadDocx = R"(
import docx, pathlib, sys
for path in sorted(pathlib.Path(sys.argv[1]).glob('*.docx')):
    for p in docx.Document(str(path)).paragraphs:
        f = p.style.paragraph_format
        align = p.alignment if p.alignment is not None else f.alignment
        indent = p.paragraph_format.left_indent or f.left_indent or 0
        print('\t'.join([path.name, p.style.name, str(align), str(int(indent)), p.text]))
)";

// The member order is text before indent, while the script prints the indent before the text;
// ReadDocxFolder therefore fills them from fields[4] and then fields[3].
struct DocxParagraph {
    std::string file, style, alignment, text;
    long indent = 0;
};

std::vector<DocxParagraph> ReadDocxFolder(const fs::path& folder) {
    const testkit::RunResult run = testkit::RunProgram("/usr/bin/python3", {"-c", kReadDocx, folder.string()});
    EXPECT_EQ(0, run.exitCode) << run.err;
    std::vector<DocxParagraph> paragraphs;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        // Splits at the first four tabs only. Once four fields are taken, tab is forced to npos
        // and the rest of the line becomes the fifth, so a text such as "x\ty" keeps its own tab.
        for (std::size_t start = 0;;) {
            const std::size_t tab = fields.size() < 4 ? line.find('\t', start) : std::string::npos;
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        // A paragraph text with a line break arrives as several lines, and the later ones have
        // fewer than five fields. The missing ones become empty strings, which keeps the indexes
        // below in range.
        fields.resize(5);
        paragraphs.push_back({fields[0], fields[1], fields[2], fields[4], std::atol(fields[3].c_str())});
    }
    return paragraphs;
}

// Blanks collapsed, so that lines wrapped apart compare as the text they hold; a line
// broken after a hyphen joins without a blank.
std::string Collapsed(const std::string& text) {
    std::string out;
    bool lineEnd = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (blank) {
            lineEnd = lineEnd || c == '\n' || c == '\f';
            // Handles a blank that stood between the hyphen and the line end. For "foo- \nbar" the
            // blank is already in out when the line end comes; it is taken back, the next test
            // adds none, and the result is "foo-bar". In "a - b" no line ends, so its blanks stay.
            if (!out.empty() && out.back() == ' ' && lineEnd && out.size() >= 2 && out[out.size() - 2] == '-')
                out.pop_back();
            // Adds no blank at the start, after another blank, or after a hyphen that ended a
            // line.
            if (out.empty() || out.back() == ' ' || (lineEnd && out.back() == '-')) continue;
            out += ' ';
            continue;
        }
        lineEnd = false;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The text without parentheses: with both units chosen a published section puts its English
// units in parentheses where the printed one shows them bare, and the words stay the same.
std::string Unbracketed(std::string text) {
    std::erase_if(text, [](char c) { return c == '(' || c == ')'; });
    return text;
}

// The columns of a printed line: its text split where three or more blanks stand.
std::vector<std::string> Columns(const std::string& line) {
    // One or two blanks stay inside a column: "Item   Size  A    10" gives "Item", "Size  A" and
    // "10". A line of blanks gives no columns, and blanks at the end add none.
    std::vector<std::string> columns;
    std::size_t at = line.find_first_not_of(' ');
    while (at != std::string::npos) {
        const std::size_t gap = line.find("   ", at);
        columns.push_back(line.substr(at, gap == std::string::npos ? std::string::npos : gap - at));
        at = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
    }
    return columns;
}

// The office suite's text of a published section, and whether it holds a printed body line:
// the line as a whole, in the text laid out as on the page (wrapped lines joined), or, for a
// row of a table whose cells wrap at other widths, each column in the text read cell by cell.
struct PrintRunOfficeText {
    // The text arranged as on the page, for finding a printed line as a whole.
    std::string layout;
    // The text in the order of the page's content, where a wrapped table cell stays in one piece.
    std::string cells;

    // Text and searched line must go through the same two steps, Collapsed and then Unbracketed; a
    // step left out on one side would make equal lines differ.
    explicit PrintRunOfficeText(const fs::path& pdf)
        : layout(Unbracketed(Collapsed(testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out))),
          cells(Unbracketed(Collapsed(testkit::RunProgram("/usr/bin/pdftotext", {"-raw", pdf.string(), "-"}).out))) {}

    bool Holds(const std::string& line) const {
        // An empty line would be found in any text, so the caller leaves empty lines out before
        // asking.
        if (layout.find(Unbracketed(Collapsed(line))) != std::string::npos) return true;
        const std::vector<std::string> columns = Columns(line);
        // A line of one column gets no second chance, as the search for the whole line has already
        // failed. With more columns, every one of them must be found.
        return columns.size() > 1 && std::all_of(columns.begin(), columns.end(), [this](const std::string& column) {
                   return cells.find(Unbracketed(Collapsed(column))) != std::string::npos;
               });
    }
};

// A new user's road: the first start with a fresh settings folder, from a program folder
// whose reference list an earlier start moved out; then Process and Print of DEMO to PDF,
// and Publish to Word. No tag in any PDF; every published file holds its text in
// paragraphs of their own, centred and indented as their tags say, as an office suite
// reads it.
TEST_F(PrintRunTest, ANewUsersFirstStartPrintsAndPublishesDemoWithoutTags) {
    FirstStart();

    Open(false);
    ASSERT_TRUE(session->Process(true));
    const std::string pdfs = Lib::QmPDFDir(Projects::CurProj());
    std::size_t read = 0;
    for (const auto& entry : fs::directory_iterator(Host(pdfs))) {
        if (Lower(entry.path().extension().string()) != ".pdf") continue;
        const testkit::RunResult text = testkit::RunProgram("/usr/bin/pdftotext", {entry.path().string(), "-"});
        ++read;
        // The tags stand without their closing '>' so that a tag with attributes is found as well.
        for (const char* tag : {"<SEC", "<SCN", "<STL", "<TXT", "<DOC", "<TBL", "<HL3"})
            EXPECT_EQ(std::string::npos, text.out.find(tag)) << entry.path() << "\n" << text.out;
    }
    // Keeps the loop above from passing on an empty folder: at least one PDF for each of the 16
    // sections must have been read.
    EXPECT_GE(read, 16u);

    // The second run publishes the same master. Its documents go to a folder of their own, and the
    // PDF files of the first run stay for the comparison at the end.
    const WordPublishing::PublisherFactory previous = WordPublishing::SetPublisher(nullptr);
    Docx::InstallPublisher();
    Open(false);
    Box("chkConvertToWord").SetChecked(true);
    Box("optBoth").SetChecked(true);
    Box("chkCombineAllSections").SetChecked(true);
    box.Ui().AnswerForm("frmWordPublishWarning", [](ui::ModalForm& form) {
        dynamic_cast<WordPublishing::CombineWarningForm&>(form).cmdOK_Click();
        return win::IDOK;
    });
    const bool published = session->Process(true);
    WordPublishing::SetPublisher(previous);
    ASSERT_TRUE(published);
    const fs::path word = Host(Lib::QmWQUILLDir(Projects::CurProj()));
    std::map<std::string, int> texts;
    bool centredNumber = false, indentedText = false;
    for (const DocxParagraph& p : ReadDocxFolder(word)) {
        if (!p.text.empty()) ++texts[p.file];
        EXPECT_EQ(std::string::npos, p.text.find('<')) << p.file << ": " << p.text;
        // A run-on paragraph holds the section number and the text after it.
        if (p.text.rfind("SECTION ", 0) == 0) {
            // A heading alone, such as "SECTION 01010", has 13 characters; 20 or more means that
            // the text after it ran on into the same paragraph.
            EXPECT_LT(p.text.size(), 20u) << p.file << ": " << p.text;
            // python-docx prints an alignment as its name and number, hence the search for a part
            // of the text. One centred heading in the folder is enough.
            centredNumber = centredNumber || p.alignment.find("CENTER") != std::string::npos;
        }
        indentedText = indentedText || (p.style == "TXT" && p.indent > 0);
    }
    EXPECT_EQ(17u, texts.size());
    for (const auto& [file, count] : texts) EXPECT_GE(count, 5) << file;
    EXPECT_TRUE(centredNumber);
    EXPECT_TRUE(indentedText);

    // The office suite's PDF of each published section holds every line of its printed PDF's
    // body (the running headers and footers differ).
    if (!fs::exists("/usr/bin/soffice")) GTEST_SKIP() << "no office suite installed";
    // A single call converts all 16 documents, so it gets a longer time limit.
    testkit::RunOptions options;
    options.timeout = std::chrono::minutes(5);
    const fs::path out = box.Root() / "office";
    // A profile folder of its own keeps the conversion apart from the user's settings and from an
    // office suite already running.
    std::vector<std::string> convert = {"-env:UserInstallation=file://" + (box.Root() / "office-profile").string(),
                                        "--headless",
                                        "--convert-to",
                                        "pdf",
                                        "--outdir",
                                        out.string()};
    // Keeps the PDF files that have a document of the same name. Reports and tables of contents
    // have none and drop out, which leaves the 16 sections.
    std::map<std::string, fs::path> printed;
    for (const auto& entry : fs::directory_iterator(Host(pdfs))) {
        const std::string stem = entry.path().stem().string();
        if (fs::exists(word / (stem + ".docx"))) printed[stem] = entry.path();
    }
    for (const auto& [stem, pdf] : printed) convert.push_back((word / (stem + ".docx")).string());
    EXPECT_EQ(16u, printed.size());
    const testkit::RunResult converted = testkit::RunProgram("/usr/bin/soffice", convert, options);
    ASSERT_EQ(0, converted.exitCode) << converted.err;
    for (const auto& [stem, pdf] : printed) {
        const PrintRunOfficeText office(out / (stem + ".pdf"));
        std::istringstream lines(testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out);
        std::size_t body = 0, found = 0;
        for (std::string line; std::getline(lines, line);) {
            const std::string text = Collapsed(line);
            // The running headers and footers are recognised by "DEMO" or "Page"; a body line with
            // one of these words is left out too.
            if (text.empty() || text.find("DEMO") != std::string::npos || text.find("Page") != std::string::npos)
                continue;
            ++body;
            // Holds gets the line as it was read, not the collapsed text, because Columns needs
            // the wide gaps that Collapsed removes.
            if (office.Holds(line)) ++found;
            else ADD_FAILURE() << stem << ": not in the published file: " << text;
        }
        // Without this lower limit a PDF whose text could not be read would pass, with 0 lines
        // wanted and 0 found.
        EXPECT_GE(body, 10u) << stem;
        EXPECT_EQ(body, found) << stem << "\n" << office.layout;
    }
}

// The words of a text, parentheses taken out (the published units stand in parentheses
// where the printed ones stand bare).
std::set<std::string> Words(const std::string& text) {
    // A set, so order and repetition do not count: the two outputs may wrap and repeat words
    // differently and still compare equal.
    std::set<std::string> words;
    std::istringstream in(Unbracketed(text));
    for (std::string word; in >> word;) words.insert(word);
    return words;
}

// The words of a printed section's body: its running header and footer lines left out.
std::set<std::string> PrintedWords(const fs::path& pdf) {
    std::istringstream lines(testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out);
    std::string body;
    // Header and footer lines are left out while the lines are still apart. Collapsed joins them
    // afterwards, which also mends words broken after a hyphen.
    for (std::string line; std::getline(lines, line);)
        if (line.find("DEMO") == std::string::npos && line.find("Page") == std::string::npos) body += line + "\n";
    return Words(Collapsed(body));
}

// The words of each published file's body, paragraphs and table cells, as python-docx
// reads them: file name, tab, text (a cell's line breaks as blanks).
constexpr const char* kReadDocxWords = R"(
import docx, pathlib, sys
for path in sorted(pathlib.Path(sys.argv[1]).glob('*.docx')):
    d = docx.Document(str(path))
    texts = [p.text for p in d.paragraphs]
    texts += [p.text for t in d.tables for r in t.rows for c in r.cells for p in c.paragraphs]
    for text in texts:
        print(path.stem + '\t' + text.replace('\n', ' '))
)";

std::map<std::string, std::set<std::string>> PublishedWords(const fs::path& folder) {
    const testkit::RunResult run = testkit::RunProgram("/usr/bin/python3", {"-c", kReadDocxWords, folder.string()});
    EXPECT_EQ(0, run.exitCode) << run.err;
    std::map<std::string, std::string> texts;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        // The added line end keeps the last word of one paragraph or cell from running into the
        // first word of the next.
        if (tab != std::string::npos) texts[line.substr(0, tab)] += line.substr(tab + 1) + "\n";
    }
    std::map<std::string, std::set<std::string>> words;
    for (const auto& [file, text] : texts) words[file] = Words(text);
    return words;
}

// The words one set holds and the other lacks, for a failure message.
std::string Lacking(const std::set<std::string>& from, const std::set<std::string>& in) {
    std::string lacking;
    for (const std::string& word : from)
        if (!in.count(word)) lacking += word + " ";
    return lacking;
}

struct SameWordsCase {
    const char* name;
    bool notes;                     // "Notes" checked
    bool revisions;                 // "Revisions" checked
    const char* units = "optBoth";  // the units button chosen
};

// Whether a word of the set begins with the text (a word may carry the punctuation after it).
bool HasWordStarting(const std::set<std::string>& words, const std::string& text) {
    // rfind with position 0 tries the start of the word alone, so "psi" fits "psi," but not a word
    // that has it further in.
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) { return word.rfind(text, 0) == 0; });
}

class PrintRunSameWords : public PrintRunTest, public ::testing::WithParamInterface<SameWordsCase> {
protected:
    // The dialog opened on the demo master with the case's options that remove text.
    void OpenWithTheCasesOptions() {
        // Open loads the options anew, so they are set after it, and both runs call this method to
        // start from the same choices.
        Open(false);
        Box("chkShowNte").SetChecked(GetParam().notes);
        Box("chkShowRev").SetChecked(GetParam().revisions);
        Box(GetParam().units).SetChecked(true);
    }
};

// A processing run printed to PDF and the same run published to Word: each section's PDF
// and .docx hold the same words, with a note's words and deleted text in both when their
// option is checked and in neither when it is not, and the English or metric units in both
// as the units button keeps them.
TEST_P(PrintRunSameWords, ThePdfAndTheDocumentOfOneRunHoldTheSameWords) {
    FirstStart();
    OpenWithTheCasesOptions();
    // The PDF run comes first, then a newly opened dialog publishes the same sections with the
    // same options. The runs write to different folders, so both results can be compared
    // afterwards.
    ASSERT_TRUE(session->Process(true));
    const WordPublishing::PublisherFactory previous = WordPublishing::SetPublisher(nullptr);
    Docx::InstallPublisher();
    OpenWithTheCasesOptions();
    Box("chkConvertToWord").SetChecked(true);
    const bool published = session->Process(true);
    WordPublishing::SetPublisher(previous);
    ASSERT_TRUE(published);

    const std::map<std::string, std::set<std::string>> docx =
        PublishedWords(Host(Lib::QmWQUILLDir(Projects::CurProj())));
    std::map<std::string, std::set<std::string>> pdf;
    for (const auto& entry : fs::directory_iterator(Host(Lib::QmPDFDir(Projects::CurProj()))))
        if (Lower(entry.path().extension().string()) == ".pdf" && docx.count(entry.path().stem().string()))
            pdf[entry.path().stem().string()] = PrintedWords(entry.path());
    // Fails when a section is missing from either output, since a PDF is taken into the map only
    // if a document of the same name exists.
    ASSERT_EQ(16u, pdf.size());
    for (const auto& [stem, printed] : pdf) {
        const std::set<std::string>& published = docx.at(stem);
        EXPECT_GE(printed.size(), 20u) << stem;
        EXPECT_EQ(printed, published) << stem << "\nonly in the PDF: " << Lacking(printed, published)
                                      << "\nonly in the document: " << Lacking(published, printed);
    }
    // "describes" stands in a note of section 01010 and "start" in deleted text of 01500, so each
    // word must be in both outputs exactly when its option is checked. Equal sets alone would not
    // show that the options had any effect.
    EXPECT_EQ(GetParam().notes, pdf.at("01010").count("describes") == 1);
    EXPECT_EQ(GetParam().notes, docx.at("01010").count("describes") == 1);
    EXPECT_EQ(GetParam().revisions, pdf.at("01500").count("start") == 1);
    EXPECT_EQ(GetParam().revisions, docx.at("01500").count("start") == 1);
    // Each unit is present unless the other one was chosen alone: optBoth makes both true, optMet
    // turns English off and optEng turns metric off.
    const bool english = std::string(GetParam().units) != "optMet";
    const bool metric = std::string(GetParam().units) != "optEng";
    // A section and a word of each of its units.
    const std::tuple<const char*, const char*, const char*> units[] = {{"03300", "psi", "MPa"},
                                                                       {"01500", "foot-candles", "lux"}};
    for (const auto& [stem, inEnglish, inMetric] : units) {
        const std::set<std::string>& printedWords = pdf.at(stem);
        for (const std::set<std::string>* words : {&printedWords, &docx.at(stem)}) {
            EXPECT_EQ(english, HasWordStarting(*words, inEnglish)) << stem;
            EXPECT_EQ(metric, HasWordStarting(*words, inMetric)) << stem;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Options, PrintRunSameWords,
                         ::testing::Values(SameWordsCase{"AllShown", true, true}, SameWordsCase{"NoNotes", false, true},
                                           SameWordsCase{"NoRevisions", true, false},
                                           SameWordsCase{"NeitherShown", false, false},
                                           SameWordsCase{"MetricUnitsOnly", true, true, "optMet"},
                                           SameWordsCase{"EnglishUnitsOnly", true, true, "optEng"}),
                         testkit::RowName());

// A box of a page in points, as pdftotext gives a word's.
struct PageBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The box around the lowest line of each page of the PDF (its footer), as pdftotext reads it.
std::vector<PageBox> FooterBoxes(const fs::path& pdf) {
    std::istringstream lines(testkit::RunProgram("/usr/bin/pdftotext", {"-bbox", pdf.string(), "-"}).out);
    std::vector<PageBox> footers;
    // Reads the number after name=": the 2 steps over the equals sign and the quotation mark. A
    // missing attribute gives 0.
    auto number = [](const std::string& line, const std::string& name) {
        const std::size_t at = line.find(name + "=\"");
        return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + name.size() + 2);
    };
    for (std::string line; std::getline(lines, line);) {
        // Every page starts with an empty box, so entry 0 belongs to page 1, and a page without
        // words still keeps its place in the list.
        if (line.find("<page ") != std::string::npos) footers.emplace_back();
        if (line.find("<word ") == std::string::npos || footers.empty()) continue;
        const PageBox word{number(line, "xMin"), number(line, "yMin"), number(line, "xMax"), number(line, "yMax")};
        PageBox& footer = footers.back();
        // y grows downwards, so a larger top is lower on the page. With the footer at 740, a word
        // at 752 starts a new lowest line, one at 740.5 belongs to the same line and widens it,
        // and one at 700 is passed over.
        if (word.top > footer.top + 1) footer = word;
        else if (word.top > footer.top - 1) {
            footer.left = std::min(footer.left, word.left);
            footer.right = std::max(footer.right, word.right);
        }
    }
    return footers;
}

// One page of a PDF drawn by pdftoppm at 72 pixels an inch (a pixel a point), read from
// its PPM file.
struct PagePixels {
    int width = 0, height = 0;
    std::string rgb;
    // How far apart the channels of the pixel are: 0 for a grey or black one.
    int Spread(int x, int y) const {
        // Three bytes a pixel, row after row from the top, read as unsigned because a plain char
        // may be negative. x and y must lie inside the page.
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (y * width + x);
        return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
    }
    int Darkness(int x, int y) const {
        // Measured on the weakest channel: black gives 255 and white 0, but pure blue gives 255
        // too. Darkness alone therefore does not prove black, and the footer test checks Spread
        // beside it.
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (y * width + x);
        return 255 - std::min({p[0], p[1], p[2]});
    }
};

PagePixels DrawnPage(const fs::path& pdf, int page, const fs::path& prefix) {
    const std::string n = std::to_string(page);
    // With -singlefile the output is prefix.ppm without a page number, so each call with the same
    // prefix overwrites the page before.
    testkit::RunProgram("/usr/bin/pdftoppm",
                        {"-r", "72", "-f", n, "-l", n, "-singlefile", pdf.string(), prefix.string()});
    std::istringstream in(testkit::Sandbox::ReadHost(prefix.string() + ".ppm"));
    std::string magic;
    int maximum = 0;
    PagePixels pixels;
    in >> magic >> pixels.width >> pixels.height >> maximum;
    // Exactly one blank character separates the header from the pixels. Skipping blanks as >> does
    // could swallow pixel bytes that happen to have the value of a blank.
    in.get();
    pixels.rgb.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ("P6", magic);
    // Spread and Darkness index into these bytes without a check of their own, so the size has to
    // match the header.
    EXPECT_EQ(static_cast<std::size_t>(3 * pixels.width * pixels.height), pixels.rgb.size());
    return pixels;
}

// The demo master printed in colour with a first start's settings: its ENG runs print
// blue, and the footer of every page, as a PDF reader draws it, stays black however
// coloured the text above it was.
TEST_F(PrintRunTest, EveryFooterDrawsInBlackUnderColouredText) {
    FirstStart();
    Open(false);
    Box("chkShowColor").SetChecked(true);
    ASSERT_TRUE(session->Process(true));
    std::size_t pages = 0, colouredPages = 0;
    for (const auto& entry : fs::directory_iterator(Host(Lib::QmPDFDir(Projects::CurProj())))) {
        if (Lower(entry.path().extension().string()) != ".pdf") continue;
        const std::vector<PageBox> footers = FooterBoxes(entry.path());
        for (std::size_t page = 0; page < footers.size(); ++page) {
            const PagePixels pixels = DrawnPage(entry.path(), static_cast<int>(page + 1), box.Root() / "page");
            const PageBox& footer = footers[page];
            // The top is rounded down and the bottom up, so the rows cover the whole line, and the
            // bottom is held to the page height to stay inside the pixels.
            const int top = static_cast<int>(footer.top),
                      bottom = std::min(pixels.height, static_cast<int>(footer.bottom) + 1);
            int darkest = 0, coloured = 0, colouredAbove = 0;
            for (int y = 0; y < bottom; ++y) {
                for (int x = 0; x < pixels.width; ++x) {
                    // A grey or black pixel has a spread of 0; more than 60 counts as colour.
                    const bool colour = pixels.Spread(x, y) > 60;
                    if (y < top) {
                        colouredAbove += colour ? 1 : 0;
                    } else if (x >= footer.left && x <= footer.right + 1) {
                        coloured += colour ? 1 : 0;
                        darkest = std::max(darkest, pixels.Darkness(x, y));
                    }
                }
            }
            ++pages;
            if (colouredAbove > 0) ++colouredPages;
            const std::string where = entry.path().filename().string() + " page " + std::to_string(page + 1);
            EXPECT_EQ(0, coloured) << where;
            // An empty footer strip would also have no coloured pixel, so something nearly black
            // must be found in it.
            EXPECT_GE(darkest, 200) << where;
        }
    }
    EXPECT_GE(pages, 16u);
    // Makes sure there was colour to carry over: at least 5 pages must have coloured pixels above
    // their footer.
    EXPECT_GE(colouredPages, 5u);
}

// The combined PDF document holds the whole job: its title is the job's, not its first file's.
TEST_F(PrintRunTest, TheCombinedPdfIsTitledForTheJob) {
    Open(false);
    Box("chkPublish").SetChecked(true);
    ASSERT_TRUE(session->Process(true));
    fs::path combined;
    for (const auto& entry : fs::directory_iterator(Host(Lib::QmPDFDir(Projects::CurProj()))))
        if (Lower(entry.path().filename().string()) == "publish.pdf") combined = entry.path();
    ASSERT_FALSE(combined.empty());
    const testkit::RunResult info = testkit::RunProgram("/usr/bin/pdfinfo", {combined.string()});
    const std::size_t title = info.out.find("Title:");
    ASSERT_NE(std::string::npos, title) << info.out << info.err;
    // "Title:" has 6 characters, so the value runs from title + 6 to the line end, and Collapsed
    // takes off the blanks that pdfinfo pads it with.
    EXPECT_EQ("DEMO", Collapsed(info.out.substr(title + 6, info.out.find('\n', title) - title - 6)));
}

TEST_F(PrintRunTest, ProcessOnlyOnAMasterKeepsItsConfigurationAndStoresTheRun) {
    // Left from an earlier run, it must be gone after this one, or it would be taken for one of
    // the new files.
    Write(kMaster + "\\prntdata\\OLD.PRN", "stale");
    Open(false);
    EXPECT_EQ(session->caption, "Print Processing for Master DEMO");
    // The opening wrote the master's default configuration.
    ASSERT_TRUE(Exists(kMaster + "\\prntdata\\wmaster.dft"));
    // Read before the run and compared after it: the run stores its settings in LASTPRNT.DFT and
    // must not change the configuration.
    const std::string config = testkit::Sandbox::ReadHost(Host(kMaster + "\\prntdata\\wmaster.dft"));
    EXPECT_TRUE(session->Process(false));
    // The value tells how far a run got. In these tests 2 stands for files processed but not
    // printed, 4 for PDF output and 5 for publishing to Word; 0 is left after a cancelled or
    // failed preparation and after an ordinary printer.
    EXPECT_EQ(members.ProcessedFiles, 2);
    EXPECT_FALSE(members.needRefresh);
    EXPECT_FALSE(Exists(kMaster + "\\prntdata\\OLD.PRN"));
    EXPECT_EQ(testkit::Sandbox::ReadHost(Host(kMaster + "\\prntdata\\wmaster.dft")), config);
    EXPECT_EQ(Count(kMaster + "\\prntdata", ".prn"), 16u);
    const std::string last = testkit::Sandbox::ReadHost(Host(kMaster + "\\prntdata\\LASTPRNT.DFT"));
    // LASTPRNT.DFT is the format structure byte for byte, so its size must match and the memory
    // can be compared directly.
    ASSERT_EQ(last.size(), sizeof(::PrintFormat));
    EXPECT_EQ(std::memcmp(last.data(), &Print::ThePFormat(), sizeof(::PrintFormat)), 0);
}

TEST_F(PrintRunTest, ACancelledPreparationWritesAndPrintsNothing) {
    Open(false);
    box.Ui().CancelProgressAt(1);
    // Process returns whether the dialog closes, not whether the work was done, so a cancelled run
    // still gives true.
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(members.ProcessedFiles, 0);
    EXPECT_FALSE(members.needRefresh);
    EXPECT_FALSE(Exists(kMaster + "\\prntdata\\LASTPRNT.DFT"));
    EXPECT_EQ(Count(Lib::QmPDFDir(Projects::CurProj()), ".pdf"), 0u);
}

struct NoSectionsCase {
    const char* name;
    int answer;
    bool closes;
    std::size_t printFiles;
};

class PrintRunNoSections : public PrintRunTest, public ::testing::WithParamInterface<NoSectionsCase> {};

// Single sections are chosen but no row is selected, which brings up the question. Yes processes
// all 16 sections; No goes on without any and still writes LASTPRNT.DFT; Cancel leaves the dialog
// open and writes nothing.
TEST_P(PrintRunNoSections, TheAnswerDecides) {
    Open(false);
    Box("optSomeSect").SetChecked(true);
    box.Ui().AnswerMessage(GetParam().answer, "You have not selected any Sections for Processing.");
    EXPECT_EQ(session->Process(false), GetParam().closes);
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "No Sections Selected");
    EXPECT_EQ(Count(kMaster + "\\prntdata", ".prn"), GetParam().printFiles);
    EXPECT_EQ(Exists(kMaster + "\\prntdata\\LASTPRNT.DFT"), GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Answers, PrintRunNoSections,
                         ::testing::Values(NoSectionsCase{"YesProcessesAll", win::IDYES, true, 16},
                                           NoSectionsCase{"NoProcessesNoSection", win::IDNO, true, 0},
                                           NoSectionsCase{"CancelStaysOpen", win::IDCANCEL, false, 0}),
                         testkit::RowName());

TEST_F(PrintRunTest, PdfOutputWithSectionTablesOfContentsIsCombinedAndShown) {
    Open(false);
    ::PrintFormat& format = Print::ThePFormat();
    ASSERT_NE(format.Option & bits::kOptPdf, 0u);
    // Set in the shared format after Open, because the load fills that structure; Process then
    // works from it.
    format.Option |= bits::kOptSectionToc;
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(members.ProcessedFiles, 4);
    EXPECT_TRUE(members.needRefresh);
    const std::string last = testkit::Sandbox::ReadHost(Host(kMaster + "\\prntdata\\LASTPRNT.DFT"));
    ::PrintFormat stored{};
    // Copies no more than the file holds; whatever is short stays zero and fails the check below
    // instead of reading past the end.
    std::memcpy(&stored, last.data(), std::min(last.size(), sizeof stored));
    // The test set the section contents bit only. The run adds the combining bit itself and stores
    // it.
    EXPECT_NE(stored.Option & bits::kOptCombineSectionToc, 0u);
    EXPECT_GE(Count(Lib::QmPDFDir(Projects::CurProj()), ".pdf"), 7u);
}

struct RetainCase {
    const char* name;
    bool retain;
    bool kept;
};

class PrintRunRetain : public PrintRunTest, public ::testing::WithParamInterface<RetainCase> {};

TEST_P(PrintRunRetain, OurOldPdfFilesGoUnlessRetained) {
    Open(false);
    const std::string pdfDir = Lib::QmPDFDir(Projects::CurProj());
    // Written after Open, as the folder depends on the project that Open makes current.
    // SECTVER.PDF bears the name of a report of the program and may be deleted; notes.pdf does not
    // and must survive in both cases.
    Write(pdfDir + "\\SECTVER.PDF", "old report");
    Write(pdfDir + "\\notes.pdf", "not ours");
    if (GetParam().retain) Print::ThePFormat().Format |= bits::kFmtKeepPdfFiles;
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(Exists(pdfDir + "\\SECTVER.PDF"), GetParam().kept);
    EXPECT_TRUE(Exists(pdfDir + "\\notes.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintRunRetain,
                         ::testing::Values(RetainCase{"Retained", true, true}, RetainCase{"Deleted", false, false}),
                         testkit::RowName());

class PrintRunAmendmentRetain : public PrintRunTest, public ::testing::WithParamInterface<RetainCase> {};

TEST_P(PrintRunAmendmentRetain, OurOldPdfFilesInTheAmendmentFolderGoUnlessRetained) {
    // The typed amendment equals the stored level, so no question about a new level interrupts the
    // run.
    OpenAmendmentJob("A", "A");
    const std::string amendmentDir = Lib::QmPDFDir(Projects::CurProj()) + "\\A";
    // A master's table of contents, which a job's run does not write again.
    Write(amendmentDir + "\\SHELF.PDF", "old");
    if (GetParam().retain) Print::ThePFormat().Format |= bits::kFmtKeepPdfFiles;
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(Exists(amendmentDir + "\\SHELF.PDF"), GetParam().kept);
    // More than one file, so at least one new copy is there besides a retained SHELF.PDF.
    EXPECT_GT(Count(amendmentDir, ".pdf"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintRunAmendmentRetain,
                         ::testing::Values(RetainCase{"Retained", true, true}, RetainCase{"Deleted", false, false}),
                         testkit::RowName());

TEST_F(PrintRunTest, AnAmendmentJobCopiesItsPdfFilesUnderTheNewLevelWhenAccepted) {
    // The typed " B " is trimmed and differs from the stored "A", so two questions follow in this
    // order: whether B becomes the job's level, and whether its folder is to be created. After two
    // times Yes the level is in the job record and in the status text of the format.
    OpenAmendmentJob("A", " B ");
    box.Ui().AnswerMessage(win::IDYES, "You have specified a new amendment level, B, for this Job.");
    box.Ui().AnswerMessage(win::IDYES, "\\pdf\\B does not exist. Do you want to create it?");
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "New Job Amendment Level");
    EXPECT_EQ(box.Ui().Prompts().at(1).title, "Copy Folder");
    JobInfo job;
    FileIO::GetJobInfo(Projects::CurProj(), job);
    EXPECT_EQ(Print::MyTrim(job.AmdLevel), "B");
    EXPECT_EQ(std::string(Print::ThePFormat().Status), "Amendment B");
    const std::string pdfDir = Lib::QmPDFDir(Projects::CurProj());
    EXPECT_GT(Count(pdfDir + "\\B", ".pdf"), 0u);
    // Equal counts show that every PDF file of the run was copied, not just some.
    EXPECT_EQ(Count(pdfDir + "\\B", ".pdf"), Count(pdfDir, ".pdf"));
}

TEST_F(PrintRunTest, AnAmendmentFolderNotCreatedGetsNoCopiesAndNoError) {
    OpenAmendmentJob("A", "A");
    // Saying No ends the copying without a further message: one prompt in all, the PDF files of
    // the run in place and no folder A.
    box.Ui().AnswerMessage(win::IDNO, "\\pdf\\A does not exist. Do you want to create it?");
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
    const std::string pdfDir = Lib::QmPDFDir(Projects::CurProj());
    EXPECT_GT(Count(pdfDir, ".pdf"), 0u);
    EXPECT_FALSE(Exists(pdfDir + "\\A"));
}

TEST_F(PrintRunTest, AnAmendmentCopyThatFailsIsReported) {
    OpenAmendmentJob("A", "A");
    const std::string pdfDir = Lib::QmPDFDir(Projects::CurProj());
    // A folder where a section's PDF file would be copied.
    MakeFolder(pdfDir + "\\A\\01010.pdf");
    // A folder already bears the name 01010.pdf, so copying that file fails. Two messages follow,
    // one naming the file and one for the whole folder, and the run still ends with 4 because the
    // printing itself had succeeded.
    box.Ui().AnswerMessage(win::IDOK, "Cannot copy 01010.");
    box.Ui().AnswerMessage(win::IDOK, "Could not copy PDF files to folder " + pdfDir + "\\A.");
    EXPECT_TRUE(session->Process(true));
    ASSERT_EQ(box.Ui().Prompts().size(), 2u);
    EXPECT_EQ(box.Ui().Prompts().at(1).title, "Error Copying PDF Files");
    EXPECT_EQ(members.ProcessedFiles, 4);
}

TEST_F(PrintRunTest, AnEmptyAmendmentIsNotCopiedAndTheBoxTurnsOff) {
    // The typed blanks count as empty once trimmed. The run goes on without copies, and the box is
    // unchecked and disabled with its bit 0x400 cleared from the format.
    OpenAmendmentJob("", "  ");
    box.Ui().AnswerMessage(win::IDOK, "No Amendment level specified. Extra copies of PDF files will not be saved.");
    EXPECT_TRUE(session->Process(true));
    EXPECT_FALSE(Box("chkPDFCopy").Checked());
    EXPECT_FALSE(Box("chkPDFCopy").enabled);
    EXPECT_EQ(Print::ThePFormat().Format & 0x400u, 0u);
}

TEST_F(PrintRunTest, PrintingOnAnOrdinaryPrinterShowsNothingNew) {
    ScopedEnv cups;
    cups.Set("QM_CUPS", "on");
    testkit::IppPrinter printer(box.Root());
    ASSERT_TRUE(printer.Ready()) << "ippeveprinter did not start";
    // The entry has the form driver, port, with the printer's address as the port. It has to be
    // there before setPrintInfo looks the printer up, and Open then loads the dialog for that
    // printer.
    ASSERT_TRUE(win::WriteProfileString("devices", "Test IPP", ("winspool," + printer.Url()).c_str()));
    ASSERT_TRUE(Print::setPrintInfo(0, Print::ThePrinterInfo(), "Test IPP"));
    Open(false);
    ASSERT_EQ(Print::ThePFormat().Option & bits::kOptPdf, 0u);
    // Every section and report is a job of its own, sent one right after the other to a
    // printer that takes one job at a time.
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(members.ProcessedFiles, 0);
    EXPECT_FALSE(members.needRefresh);
    // Every job is titled with the master's name and its file, for example "DEMO - [01010.PRN]",
    // and is expected to be completed before the next one is asked for.
    for (const char* file : {"01010.PRN", "01500.PRN", "03300.PRN", "04200.PRN", "06100.PRN", "08710.PRN", "09900.PRN",
                             "BRKTVER.RPT", "REFVER.RPT", "DUPEREF.RPT", "TTLDIFFS.RPT", "SECTVER.RPT", "SUBMVER.RPT"})
        EXPECT_EQ(printer.JobReaching(std::string("DEMO - [") + file + "]", IPP_JSTATE_COMPLETED).state,
                  IPP_JSTATE_COMPLETED)
            << file;
    EXPECT_EQ(Count(Lib::QmPDFDir(Projects::CurProj()), ".pdf"), 0u);
}

TEST_F(PrintRunTest, AFailingStepStopsTheRunWithItsPhrase) {
    Open(false);
    Write(kMaster + "\\prntdata\\OLD.PRN", "stale");
    // The library is taken out after Open, so the dialog loads normally and the preparation inside
    // Process is what fails.
    testkit::OwnProgramFolder program(box.Root() / "program");
    program.Remove("libQmPrep32.so");
    box.Ui().AnswerMessage(win::IDOK, "The following error occurred  while processing files for printing");
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(members.ProcessedFiles, 0);
    EXPECT_FALSE(Exists(kMaster + "\\prntdata\\LASTPRNT.DFT"));
    // The old print file is gone although the run failed: the print folder is cleared before the
    // failing step. The configuration written by Open stays.
    EXPECT_FALSE(Exists(kMaster + "\\prntdata\\OLD.PRN"));
    EXPECT_TRUE(Exists(kMaster + "\\prntdata\\wmaster.dft"));
}

TEST_F(PrintRunTest, ACoverPageThatCannotBePrintedStopsTheRunBeforeTheJob) {
    MakeJobWithSections();
    // Needed here because the job record is read and changed before Open, which would otherwise be
    // the first to make the job current.
    MakeCurrent(true);
    JobInfo job;
    FileIO::GetJobInfo(Projects::CurProj(), job);
    job.CoverFile = "MISSING.rtf";
    ASSERT_TRUE(FileIO::SetJobInfo(Projects::CurProj(), job));
    Open(true);
    Box("chkCvrPge").SetChecked(true);
    box.Ui().AnswerMessage(win::IDOK,
                           "The following error occurred  while printing the cover page\r\n\r\n"
                           "Error: 53 - File not found");
    EXPECT_TRUE(session->Process(true));
    // Processing was finished, hence 2 and a stored LASTPRNT.DFT, which for a job lies in pulldata
    // and for a master in prntdata. The cover page comes before the sections, so its failure
    // leaves no PDF file at all.
    EXPECT_EQ(members.ProcessedFiles, 2);
    EXPECT_TRUE(Exists(kJob + "\\pulldata\\LASTPRNT.DFT"));
    EXPECT_EQ(Count(Lib::QmPDFDir(Projects::CurProj()), ".pdf"), 0u);
}

TEST_F(PrintRunTest, AfterPrintingTheCombineIntoPublishBitIsClearInMemoryOnly) {
    Open(false);
    // The run saves the format with this bit still set and clears it in memory afterwards, so the
    // file and the shared structure differ when Process returns.
    Print::ThePFormat().Format |= bits::kFmtCombinePdf;
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(Print::ThePFormat().Format & bits::kFmtCombinePdf, 0u);
    const std::string last = testkit::Sandbox::ReadHost(Host(kMaster + "\\prntdata\\LASTPRNT.DFT"));
    ::PrintFormat stored{};
    std::memcpy(&stored, last.data(), std::min(last.size(), sizeof stored));
    EXPECT_NE(stored.Format & bits::kFmtCombinePdf, 0u);
}

TEST_F(PrintRunTest, ThePdfPrinterGivesPdfFilesWithoutThePdfOptionToo) {
    Open(false);
    // The printer alone is enough to produce PDF files, so the result is 4 as usual. Without the
    // option bit needRefresh stays false, where the test with the bit set expects true.
    Print::ThePFormat().Option &= ~bits::kOptPdf;
    EXPECT_TRUE(session->Process(true));
    EXPECT_EQ(members.ProcessedFiles, 4);
    EXPECT_FALSE(members.needRefresh);
}

TEST_F(PrintRunTest, AFailedPublishingIsReportedAndEndsThePublishingState) {
    FakeWord word;
    // The factory refers to the local word, so the previous one has to be put back before this
    // test ends.
    const WordPublishing::PublisherFactory previous =
        WordPublishing::SetPublisher([&word] { return std::make_unique<FakeApplication>(word); });
    Open(false);
    Box("chkConvertToWord").SetChecked(true);
    testkit::OwnProgramFolder program(box.Root() / "program");
    // Processing does not need this library, so the files are prepared (2) and the failure comes
    // in the publishing step, before any call reaches word. The publishing state is global and
    // must be off again, or later runs would still count as publishing.
    program.Remove("libQmPrint32.so");
    box.Ui().AnswerMessage(win::IDOK, "The following error occurred  while publishing processed files");
    EXPECT_TRUE(session->Process(true));
    WordPublishing::SetPublisher(previous);
    EXPECT_FALSE(WrdQuill::PublishingToWord());
    EXPECT_EQ(members.ProcessedFiles, 2);
    EXPECT_TRUE(word.calls.empty());
}

TEST_F(PrintRunTest, PrintingProcessedFilesAgainReducesTheDialog) {
    // Set before Open, since the load reads it to choose the caption and the pages. With tabPage0
    // hidden the dialog starts on page 3, and this kind of opening writes no configuration file.
    members.bSelPrnt = true;
    Open(false, true);
    EXPECT_EQ(session->caption, "Print Selected Processed Files for Master DEMO");
    EXPECT_FALSE(session->Model().Control("tabPage0").visible);
    EXPECT_FALSE(session->Model().Control("btnView").enabled);
    EXPECT_FALSE(session->Model().Control("btnSaveSett").enabled);
    EXPECT_EQ(session->startPage, 3);
    EXPECT_FALSE(Box("chkConvertToWord").enabled);
    EXPECT_FALSE(Exists(kMaster + "\\prntdata\\wmaster.dft"));
}

TEST_F(PrintRunTest, AJobsChosenDocumentsArePreselectedAndProcessed) {
    MakeJobWithSections();
    Write(kJob + "\\pulldata\\SPECNOTE.tpl",
          "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><STL>Notes</STL></SEC>\r\n");
    Write(kJob + "\\pulldata\\OTHER.tpl", "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><STL>Other</STL></SEC>\r\n");
    // Names in the list end with a null character, and further ones close it. They are added one
    // by one because a literal with nulls inside would be cut at the first when turned into a
    // std::string. UseSTLists is 2 for documents and 1 for sections.
    Printing::Lists().sTplList = std::string("SPECNOTE") + '\0' + '\0' + '\0';
    members.UseSTLists = 2;
    MakeCurrent(true);
    Open(true);
    ASSERT_EQ(session->documents.size(), 2u);
    std::string chosen;
    for (const auto& [name, selected] : session->documents) chosen += name + (selected ? "+;" : "-;");
    // Both orders are accepted, because a directory listing has no fixed one.
    EXPECT_TRUE(chosen == "OTHER-;SPECNOTE+;" || chosen == "SPECNOTE+;OTHER-;") << chosen;
    EXPECT_NE(Print::ThePFormat().Option & bits::kOptOtherDocuments, 0u);
    EXPECT_TRUE(Box("chkPrtTpl").Checked());
    EXPECT_TRUE(session->Process(false));
    EXPECT_EQ(Printing::Lists().sTplList, std::string("SPECNOTE") + '\0' + '\0' + '\0');
    EXPECT_TRUE(Exists(kJob + "\\prntdata\\SPECNOTE.TPL") || Exists(kJob + "\\prntdata\\SPECNOTE.tpl"));
}

TEST_F(PrintRunTest, AnAmendmentJobReadsItsConfigurationWithItsStatusAndLevel) {
    MakeJobWithSections();
    MakeCurrent(true);
    JobInfo job;
    FileIO::GetJobInfo(Projects::CurProj(), job);
    job.Status = 6;
    // Stored with blanks around it; the status text built from it must read "Amendment C".
    job.AmdLevel = " C ";
    ASSERT_TRUE(FileIO::SetJobInfo(Projects::CurProj(), job));
    Open(true);
    EXPECT_EQ(std::string(Print::ThePFormat().Status), "Amendment C");
    EXPECT_EQ(session->caption, "Print Processing for Job HOSPITAL");
}

TEST_F(PrintRunTest, AMastersThirdRegisterEditionClearsTheOtherTwoRegisterBits) {
    Open(false);
    Print::ThePFormat().Option |= bits::kOptRegisterFirstAgency | bits::kOptRegisterSecondAgency;
    // Saved to the master's configuration so that the second Open reads the two bits back and has
    // something to clear. Without this step the later check could pass on an unset format.
    ExternalPrograms_Quillmark::SavePrntCnfg_ZZ("DEMO", kMaster, Print::ThePFormat(), "");
    MasterInfo master{};
    ASSERT_TRUE(FileIO::GetMasterInfo(Projects::CurProj(), master, ""));
    master.SubFmt[0] = '3';
    master.SubFmt[1] = ' ';
    ASSERT_TRUE(FileIO::SetMasterInfo(Projects::CurProj(), master));
    Open(false);
    EXPECT_EQ(Print::ThePFormat().Option & bits::kOptRegister, 0u);
    // The box is opened by hand so that the click can be tried whatever state the load left it in.
    // Compared under the whole register mask, the word must then hold the third agency's bit and
    // neither of the other two.
    Box("chkSubReg").enabled = true;
    Box("chkSubReg").Click();
    EXPECT_EQ(Print::ThePFormat().Option & bits::kOptRegister, bits::kOptRegisterMakerAgency);
}

TEST_F(PrintRunTest, WithAPublisherTheDialogPublishesInsteadOfPrinting) {
    FakeWord word;
    word.pages = std::vector<std::int16_t>(16, 2);
    const WordPublishing::PublisherFactory previous =
        WordPublishing::SetPublisher([&word] { return std::make_unique<FakeApplication>(word); });
    Open(false);
    EXPECT_TRUE(session->Model().Control("tabPage6").visible);
    Box("chkConvertToWord").SetChecked(true);
    Box("optMet").SetChecked(true);
    int shown = 0;
    // The callback is set after Open and before Process, which must call it exactly once when the
    // documents are done.
    session->showWordPage = [&shown] { ++shown; };
    EXPECT_TRUE(session->Process(true));
    WordPublishing::SetPublisher(previous);
    EXPECT_EQ(members.ProcessedFiles, 5);
    EXPECT_TRUE(members.needRefresh);
    EXPECT_EQ(shown, 1);
    // The master restarts its page numbers for each section: every document starts at 1.
    ASSERT_TRUE(Box("chkRestPgNum").Checked());
    // One call for each of the 16 documents, each with start page 1. Were the numbers carried on,
    // the 2 pages given for every document would make the second one start at 3.
    EXPECT_EQ(std::count(word.calls.begin(), word.calls.end(), "QMCmdCnvtM 1"), 16);
    EXPECT_EQ(Count(Lib::QmPDFDir(Projects::CurProj()), ".pdf"), 0u);
}

TEST_F(PrintRunTest, TheMainWindowsSelectionIsPreselected) {
    // Two names, of which "0610" is only the beginning of a section name. Names must match as a
    // whole, so 01500 is selected and 06100 is not.
    Printing::Lists().sSecList = std::string("01500") + '\0' + "0610" + '\0' + '\0' + '\0';
    members.UseSTLists = 1;
    Open(false);
    EXPECT_TRUE(Box("optSomeSect").Checked());
    std::string chosen;
    // SectionRows and RowSelection run in parallel, one entry a row. The first 8 characters of a
    // section row are three blanks of indent and the five digits of its number.
    for (std::size_t i = 0; i < session->SectionRows().size(); ++i)
        if (session->Model().RowSelection()[i]) chosen += session->SectionRows()[i].substr(0, 8) + ";";
    EXPECT_EQ(chosen, "   01500;");
    EXPECT_NE(Print::ThePFormat().Option & bits::kOptSections, 0u);
}

}  // namespace

namespace {

// The cover page on the built-in PDF printer: without an owner window its PDF goes beside
// the cover file, with its text.
TEST_F(PrintRunTest, ACoverPageOnThePdfPrinterIsWrittenBesideItsFile) {
    const std::string sections = kJob + "\\pulldata";
    Write(sections + "\\COVER.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 HOSPITAL COVER\\par}");
    // The 0 is the owner window; with none given, the PDF file takes the name and folder of the
    // cover file.
    Printing::PrintCoverPage(sections, "COVER.rtf", 0);
    ASSERT_TRUE(Exists(sections + "\\COVER.pdf"));
    const testkit::RunResult text =
        testkit::RunProgram("/usr/bin/pdftotext", {Host(sections + "\\COVER.pdf").string(), "-"});
    EXPECT_NE(text.out.find("HOSPITAL COVER"), std::string::npos) << text.out;
}

}  // namespace
