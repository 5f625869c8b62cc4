/*
 * Checks the PDF output piece by piece without a printer: the reading of section numbers and
 * titles, the kinds of printer, the choice of folder and file name, and the exact text of the
 * marks. The file tests work on a sandboxed drive and look at the folders and INI values left
 * behind. The mark tests replace the send callback with one that collects each mark, feed lines in
 * as the layout would, and compare the collected strings. Marks are compared letter by letter, so
 * even a changed blank or line break in one fails a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/print/pdf_output.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

// Shared by the section number and the bookmark title tests, which both turn one string into
// another.
struct TextRow {
    const char* label;
    const char* input;
    const char* expected;
};

class PrintPdfSectionNumber : public ::testing::TestWithParam<TextRow> {};

TEST_P(PrintPdfSectionNumber, ReadsTheNumberAtTheHeadOfATocLine) {
    EXPECT_EQ(qmprint::LineSectionNumber(GetParam().input), GetParam().expected);
}

// A number needs five digits before a letter may follow, so "01000A" is taken whole and "0100A"
// gives nothing. Single blanks between digits belong to the number, a wider gap ends it, and
// points at its end are dropped.
INSTANTIATE_TEST_SUITE_P(Rows, PrintPdfSectionNumber,
                         ::testing::Values(TextRow{"five_digits", "01000   Summary of Work", "01000"},
                                           TextRow{"letter_at_sixth", "01000A  Alternates", "01000A"},
                                           TextRow{"four_digits_and_letter", "0100A Title", ""},
                                           TextRow{"blanks_inside", "01 10 00 Summary", "01 10 00"},
                                           TextRow{"points_dropped", "01000.. Title", "01000"},
                                           TextRow{"plain_text", "Table of Contents", ""}),
                         testkit::RowName());

class PrintPdfBookmarkTitle : public ::testing::TestWithParam<TextRow> {};

// Slashes are removed only from a title that also has brackets: "A/B" stays as it is, while "A/B
// [note]" becomes "AB note".
TEST_P(PrintPdfBookmarkTitle, LosesBracketsAndThenSlashes) {
    EXPECT_EQ(qmprint::CleanBookmarkTitle(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintPdfBookmarkTitle,
                         ::testing::Values(TextRow{"parentheses", "Part 1 (General)", "Part 1 General"},
                                           TextRow{"slash_alone", "A/B", "A/B"},
                                           TextRow{"slash_and_brackets", "A/B [note]", "AB note"}),
                         testkit::RowName());

// Backslashes and parentheses have a meaning inside a PostScript string, so each gets a backslash
// before it. The text a\b (c) d becomes a\\b \(c\) d.
TEST(PrintPdfMarks, StringsEscapeBackslashAndParentheses) {
    EXPECT_EQ(qmprint::PdfString("a\\b (c) d"), "a\\\\b \\(c\\) d");
}

struct PrinterRow {
    const char* label;
    const char* device;
    bool distilling;
    bool writer;
};

class PrintPdfPrinters : public ::testing::TestWithParam<PrinterRow> {};

// Both questions are asked of every name, since a printer of one kind must not be taken for the
// other and an ordinary printer is neither.
TEST_P(PrintPdfPrinters, TellTheKindsOfPdfPrinter) {
    EXPECT_EQ(qmprint::IsDistillingPrinter(GetParam().device), GetParam().distilling);
    EXPECT_EQ(qmprint::IsPdfWriterPrinter(GetParam().device), GetParam().writer);
}

// The names are compared with regard to case, so "adobe pdf" is not recognised. The built-in
// printer counts as distilling.
INSTANTIATE_TEST_SUITE_P(Rows, PrintPdfPrinters,
                         ::testing::Values(PrinterRow{"built_in", "Quillmark PDF", true, false},
                                           PrinterRow{"distiller", "Acrobat Distiller", true, false},
                                           PrinterRow{"adobe_pdf", "Adobe PDF", true, false},
                                           PrinterRow{"adobe_pdf_lower", "adobe pdf", false, false},
                                           PrinterRow{"pdf_writer", "Acrobat PDFWriter", false, true},
                                           PrinterRow{"laser", "Office Laser", false, false}),
                         testkit::RowName());

class PrintPdfFiles : public ::testing::Test {
protected:
    void Put(const std::string& winPath, const std::string& bytes) {
        testkit::Sandbox::WriteHost(sandbox_.HostOf(winPath), bytes);
    }
    static bool IsFolder(const std::string& path) {
        const win::DWORD a = win::GetFileAttributes(path.c_str());
        // The invalid value has all its bits set, the directory bit among them, so it must be
        // ruled out first or a missing path would pass for a folder.
        return a != win::INVALID_FILE_ATTRIBUTES && (a & win::FILE_ATTRIBUTE_DIRECTORY);
    }
    testkit::Sandbox sandbox_;
};

// The location file lies in pulldata, beside the print folder, and only its first line counts. The
// folder it names does not exist beforehand and has to be made.
TEST_F(PrintPdfFiles, TheLocationFileOfTheJobNamesThePdfFolder) {
    Put("C:\\Jobs\\HOSP\\pulldata\\QmPDFDir.hdr", "C:\\Out\\Hospital PDF\r\nignored\r\n");
    // Puts the parent folder in place, which leaves only the last folder of the path to be made.
    Put("C:\\Out\\readme.txt", "");
    EXPECT_EQ(qmprint::SettlePdfFolder(1, "C:\\Jobs\\HOSP\\PRNTDATA"), "C:\\Out\\Hospital PDF");
    EXPECT_TRUE(IsFolder("C:\\Out\\Hospital PDF"));
}

// With no location file to be found, the answer is a "pdf" folder inside the print folder, which
// is made as well.
TEST_F(PrintPdfFiles, WithoutALocationFileThePdfFolderIsBesideThePrintFiles) {
    Put("C:\\Masters\\M1\\PRNTDATA\\x.PRN", "x");
    EXPECT_EQ(qmprint::SettlePdfFolder(0, "C:\\Masters\\M1\\PRNTDATA"), "C:\\Masters\\M1\\PRNTDATA\\pdf");
    EXPECT_TRUE(IsFolder("C:\\Masters\\M1\\PRNTDATA\\pdf"));
}

// The path in the location file exists but is a plain file, so the choice falls back to the "pdf"
// folder.
TEST_F(PrintPdfFiles, ALocationThatIsAFileIsNotUsed) {
    Put("C:\\Other\\QmPDFDir.hdr", "C:\\Other\\plain.txt\r\n");
    Put("C:\\Other\\plain.txt", "text");
    EXPECT_EQ(qmprint::SettlePdfFolder(-1, "C:\\Other"), "C:\\Other\\pdf");
}

// On a read-only drive the "pdf" folder cannot be made, and the print folder itself is returned
// instead of an error.
TEST_F(PrintPdfFiles, APdfFolderThatCannotBeMadeLeavesThePrintFolder) {
    sandbox_.AddDrive('R', {.readOnly = true});
    EXPECT_EQ(qmprint::SettlePdfFolder(-1, "R:\\Print"), "R:\\Print");
}

// A key that is missing reads as an empty string, the same as one set to nothing.
std::string WriterValue(const std::string& file, const char* key) {
    char value[300] = {};
    win::GetPrivateProfileString("Acrobat PDFWriter", key, "", value, sizeof value, file.c_str());
    return value;
}

TEST_F(PrintPdfFiles, ThePdfWriterIsToldItsOutputFile) {
    char windows[261] = {};
    win::GetWindowsDirectory(windows, sizeof windows);
    const std::string first = std::string(windows) + "\\system32\\spool\\drivers\\w32x86\\2\\__pdf.ini";
    const std::string third = std::string(windows) + "\\system\\pdfwritr.ini";
    Put(first, "");
    Put(third, "");
    EXPECT_TRUE(qmprint::SetPdfWriterFile("C:\\P\\pdf", "01000.SCP"));
    EXPECT_EQ(WriterValue(first, "PDFFileName"), "C:\\P\\pdf\\01000SCP.pdf");
    EXPECT_EQ(WriterValue(first, "bDocInfo"), "0");
    EXPECT_EQ(WriterValue(first, "bExecViewer"), "0");
    EXPECT_EQ(WriterValue(third, "PDFFileName"), "");
    EXPECT_TRUE(qmprint::SetPdfWriterFile("C:\\P\\pdf", "REGISTER.PDF"));
    EXPECT_EQ(WriterValue(first, "PDFFileName"), "C:\\P\\pdf\\REGISTER.pdf");
    // A null name clears the entry, so that the output file of the last print is not used again.
    EXPECT_TRUE(qmprint::SetPdfWriterFile("C:\\P\\pdf", nullptr));
    EXPECT_EQ(WriterValue(first, "PDFFileName"), "");  // a single blank, trimmed when read
}

// Only the ending changes, whether it is written .PS or .ps; the rest of the name keeps its case.
TEST(PrintPdfNames, DistilledFilesTakeTheNamesDistillingGives) {
    EXPECT_EQ(qmprint::PdfNameOfPostScript("C:\\P\\PUBLISH.PS"), "C:\\P\\PUBLISH.pdf");
    EXPECT_EQ(qmprint::PdfNameOfPostScript("C:\\P\\01000scp.ps"), "C:\\P\\01000scp.pdf");
    EXPECT_EQ(qmprint::PdfNameOfPostScript("C:\\P\\REGISTER.ps"), "C:\\P\\REGISTER.pdf");
}

// The libraries' answers for sections 01000..., divisions from the first two digits.
int32_t PrintPdfOutputValidSection(const char* name) { return std::strlen(name) >= 5 ? 1 : 0; }
int32_t PrintPdfOutputDivisionOf(const char* name) { return (name[0] - '0') * 10 + (name[1] - '0'); }
// Names division 1 only. The empty name of the others lets the tests see the fallback title made
// from the number.
char* DivisionName(int32_t division, char* buffer, int32_t size, int32_t, int32_t) {
    std::snprintf(buffer, std::size_t(size), "%s", division == 1 ? "DIVISION 01 - GENERAL REQUIREMENTS" : "");
    return buffer;
}

class PrintPdfJob : public ::testing::Test {
protected:
    PrintPdfJob() {
        pdf_.bindings = {PrintPdfOutputValidSection, PrintPdfOutputDivisionOf, DivisionName};
        // Keeps each mark in the order it was sent and reports success.
        pdf_.send = [this](const std::string& mark) {
            marks_.push_back(mark);
            return true;
        };
    }
    // Lays the texts side by side at 6 units per character: "01000   " starts at 72 and is 48
    // wide, so the next run starts at 120. The context is 0, as nothing is drawn.
    void Line(const std::vector<std::string>& texts, int32_t top, bool ready = false, bool part = false,
              bool title = false, int nesting = 0) {
        tagformat::TextLine runs;
        int32_t x = 72;
        for (const std::string& t : texts) {
            tagformat::TextRun run;
            run.text = t;
            run.x = x;
            run.width = int32_t(t.size()) * 6;
            run.height = 12;
            run.nesting = nesting;
            x += run.width;
            runs.push_back(run);
        }
        qmprint::LayoutLine line{runs, top, 12, ready, part, title};
        qmprint::WritePdfLink(pdf_, 0, line);
        // In bookmark mode WritePdfLink has to clear the caller's flag, not a copy of it, once the
        // bookmark is taken. The parameter itself is looked at here, which proves that.
        EXPECT_FALSE(ready && pdf_.bookmarkMode);
    }
    // Base and page are set before the title line, because the bookmark made from that line takes
    // them from the job state.
    void Section(const std::string& base, const std::string& title, int page) {
        pdf_.fileBase = base;
        pdf_.pdfPage = page;
        Line({title}, 0, true, false, true, -1);
    }

    qmprint::PdfJobState pdf_;
    std::vector<std::string> marks_;
};

// The number is read from the joined text of the line's runs. Its section is remembered as a link
// target, while a line without a number adds no mark.
TEST_F(PrintPdfJob, ATocLineInPublishModeLinksToItsSectionsDestination) {
    pdf_.publishMode = true;
    pdf_.tocLinkMode = true;
    Line({"01000   ", "Summary of Work"}, 100);
    ASSERT_EQ(marks_.size(), 1u);
    EXPECT_NE(marks_[0].find(" \n /Border [ 0 0 0 ] \n /Dest /SECTION_01000 \n /Subtype /Link \n /ANN pdfmark"),
              std::string::npos)
        << marks_[0];
    EXPECT_EQ(pdf_.linkTargets, std::vector<std::string>{"01000"});
    EXPECT_TRUE(qmprint::IsLinkTarget(pdf_.linkTargets, "01000"));
    EXPECT_FALSE(qmprint::IsLinkTarget(pdf_.linkTargets, "02000"));
    Line({"0100A Not a section"}, 112);
    EXPECT_EQ(marks_.size(), 1u);
}

// A separate file opens the destination inside PUBLISH.pdf; outside publish mode the link launches
// the section's own file. Blanks become underscores in a destination name but stay in a file name.
TEST_F(PrintPdfJob, ASeparateTocLinksIntoThePublishedFileAndOutsidePublishModeToTheSectionFile) {
    pdf_.tocLinkMode = true;
    pdf_.publishMode = true;
    pdf_.separateDocument = true;
    Line({"01 10 00 Summary"}, 100);
    pdf_.publishMode = false;
    Line({"01 20 00 Price"}, 112);
    ASSERT_EQ(marks_.size(), 2u);
    EXPECT_NE(marks_[0].find("/Dest /SECTION_01_10_00 \n /Border [ 0 0 0 ] \n /Action /GoToR \n /File (PUBLISH.pdf)"),
              std::string::npos)
        << marks_[0];
    EXPECT_NE(marks_[1].find("/Action /Launch \n /File (01 20 00.pdf) \n /Subtype /Link \n/ANN pdfmark"),
              std::string::npos)
        << marks_[1];
}

// The pending destination is used up by the first line. The comparison with a list of one mark
// shows that the second line sends nothing.
TEST_F(PrintPdfJob, TheFirstLineOfALinkedSectionCarriesItsDestination) {
    pdf_.publishMode = true;
    pdf_.destinationPending = true;
    pdf_.currentFileBase = "01 10 00";
    Line({"SECTION 01 10 00"}, 0);
    Line({"more"}, 12);
    EXPECT_EQ(marks_,
              std::vector<std::string>{"[/Dest /SECTION_01_10_00 \n /View [/XYZ null null null] \n /DEST pdfmark"});
}

// The nesting given to each line decides its place: section -1, part 0, then 2, which becomes one
// level below the part although 1 is skipped.
TEST_F(PrintPdfJob, BookmarksNestPartsUnderTheirSectionAndTheOutlineGoesOutClosed) {
    pdf_.bookmarkMode = true;
    pdf_.publishMode = true;
    pdf_.format = 0x20000 | 0x10000;
    Section("01000", "Summary (of) Work", 1);
    EXPECT_EQ(marks_.back(), "[/PageMode /UseOutlines /Page 1 /View [/XYZ null null null] /DOCVIEW pdfmark ");
    Line({"1.1 ", "Scope"}, 300, true, true, false, 0);
    Line({"A. ", "Detail"}, 400, true, false, false, 2);
    Section("01100", "Alternates", 2);
    Section("07100", "Damp Proofing", 3);
    // Drops the marks sent while the lines were laid out, so that only the outline is compared
    // below.
    marks_.clear();
    qmprint::WritePdfOutline(pdf_, false);
    // Each count covers the direct children only and is negative so that the entry is shown
    // closed; division 1 has two sections, hence -2. Heights run up from the foot of a page 792
    // points high, so a line at 300 gives 792 - 300 = 492. The parentheses of the first title are
    // gone, and division 7 has no name and shows its number.
    EXPECT_EQ(
        marks_,
        (std::vector<std::string>{
            "[/Count -2 /Page 1 /View [/XYZ 72 792 null] /Title (DIVISION 01 - GENERAL REQUIREMENTS) /OUT pdfmark\n",
            "[/Count -1 /Page 1 /View [/XYZ 72 792 null] /Title (01000 - Summary of Work) /OUT pdfmark\n",
            "[/Count -1 /Page 1 /View [/XYZ 72 492 null] /Title (1.1 Scope) /OUT pdfmark\n",
            "[/Page 1 /View [/XYZ 72 392 null] /Title (A. Detail) /OUT pdfmark\n",
            "[/Page 2 /View [/XYZ 72 792 null] /Title (01100 - Alternates) /OUT pdfmark\n",
            "[/Count -1 /Page 3 /View [/XYZ 72 792 null] /Title (DIVISION 7) /OUT pdfmark\n",
            "[/Page 3 /View [/XYZ 72 792 null] /Title (07100 - Damp Proofing) /OUT pdfmark\n",
        }));
    // Writing the outline empties the list, so the next file starts without the bookmarks of this
    // one.
    EXPECT_TRUE(pdf_.bookmarks.empty());
}

TEST_F(PrintPdfJob, AFlatOutlineHoldsDivisionsAndOneBookmarkPerSection) {
    pdf_.bookmarkMode = true;
    pdf_.publishMode = true;
    for (int i = 0; i < 800; ++i) {
        char base[24];
        std::snprintf(base, sizeof base, "%02d%03d", 1 + i / 100, i % 100);
        Section(base, "Title", i + 1);
        Line({"1.1 Part"}, 200, true, true, false, 0);
    }
    marks_.clear();
    qmprint::WritePdfOutline(pdf_, true);
    // 800 sections and 8 divisions, without the parts. The first mark is division 1 and the next
    // 100 are its sections, which puts division 2 at index 101, on page 101.
    ASSERT_EQ(marks_.size(), 808u);
    EXPECT_EQ(marks_[1], "[/Page 1 /View [/XYZ 72 792 null] /Title (Title) /OUT pdfmark\n");
    EXPECT_EQ(marks_[101], "[/Count -100 /Page 101 /View [/XYZ 72 792 null] /Title (DIVISION 2) /OUT pdfmark\n");
}

}  // namespace
