// The .docx publisher: parts against goldens for each units macro and for alphanumeric
// numbering, headers and footers from the exchange file, the page count it leaves, the
// combined document, a read-only Word folder keeping the old file, and a document that
// an office suite converts to PDF with its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/printing/DocxConvert.h"
#include "explorer/printing/DocxPublisher.h"
#include "explorer/printing/WordPublisher.h"
#include "explorer/printing/WrdQuill.h"
#include "explorer/printing/tests/publishing_fixture.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "libs/abi/print_format_bits.h"
#include "libs/print/print_styles.h"
#include "platform/zip.h"
#include "tagformat/tag_format.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

std::filesystem::path Fixture(const std::string& name) {
    return testkit::SourcePath("explorer/printing/tests/fixtures/docx/" + name);
}

// Runs the real .docx publisher on two print files with the same text and an exchange file for
// headers and footers. Tests name their print files in the request, call ConvertSecToWord and then
// look into the parts of the saved file.
class DocxPublisherTest : public PublishingTest {
protected:
    void SetUp() override {
        // The order counts: Install remembers the earlier publisher for TearDown and sets an empty
        // one, and only then is the .docx publisher put in. The other way round, the empty one
        // would replace it.
        Install(nullptr);
        Docx::InstallPublisher();
        // The tag definitions are looked up where LocateIniFile points, so the shipped file is
        // copied there inside the sandbox.
        testkit::Sandbox::WriteHost(box.HostOf(tagformat::LocateIniFile("SECTION.INI")),
                                    testkit::Sandbox::ReadHost(testkit::SourcePath("data/IniFiles/SECTION.INI")));
        const std::string prn = testkit::Sandbox::ReadHost(Fixture("01010.prn"));
        Write(std::string(kPrint) + "01010.prn", prn);
        Write(std::string(kPrint) + "02200.prn", prn);
        // Bars part a line into its left, centre and right text. One header line is too long for
        // the page on purpose, which is why tests that publish a document to the end line up an
        // answer to a message about truncated text.
        Write(std::string(kPrint) + "WPHF.TMP",
              "HOSPITAL\r\nNew Wing\r\nLeft|{section}|Page {page}\r\n"
              "A header line that is far too long to fit the width of a page of the document|b|c\r\n"
              "|Centre|\r\nA rather long left part of the footer line|Centre|\r\n");
    }
    // A .docx file is a zip archive and part is the path of a member in it. A missing member gives
    // "(no part)", so a comparison fails with a readable text instead of an empty one.
    std::string Part(const std::string& winPath, const std::string& part) {
        return win::zip::ReadMember(testkit::Sandbox::ReadHost(Host(winPath)), part).value_or("(no part)");
    }
};

struct UnitsCase {
    const char* name;
    const char* macro;
    bool alphanumeric;
};

class DocxPublisherUnits : public DocxPublisherTest, public ::testing::WithParamInterface<UnitsCase> {};

TEST_P(DocxPublisherUnits, TheDocumentMatchesItsGolden) {
    request.PrintFiles = {"01010.prn"};
    request.UnitsMacro = GetParam().macro;
    // The preference is shared by the whole program; the fixture sets it to 0 before and after
    // each test, so the flag does not reach the next one.
    if (GetParam().alphanumeric) Lib::EditorContext().lCurrentViewPrefs = ViewPrefs::AlphaNumbering;
    box.Ui().AnswerMessage(win::IDOK, "truncated");
    std::int16_t start = 3;
    ASSERT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    const std::string file = std::string(kWord) + "\\01010.docx";
    EXPECT_TRUE(testkit::MatchesGolden(Fixture(std::string(GetParam().name) + ".document.xml"),
                                       Part(file, "word/document.xml")));
    // start goes in as the first page number and comes back as the next free one. 01010.prn
    // measures one page, so 3 becomes 4.
    EXPECT_EQ(3 + Docx::MeasurePages(std::string(kPrint) + "01010.prn", 0, false), start);
}

// Both and Alphanumeric run the same macro and differ only in the numbering preference, so a
// difference between their goldens comes from the numbering alone.
INSTANTIATE_TEST_SUITE_P(Cases, DocxPublisherUnits,
                         ::testing::Values(UnitsCase{"English", "QMCmdCnvtE", false},
                                           UnitsCase{"Metric", "QMCmdCnvtM", false},
                                           UnitsCase{"Both", "QMCmdCnvtB", false},
                                           UnitsCase{"Alphanumeric", "QMCmdCnvtB", true}),
                         testkit::RowName());

TEST_F(DocxPublisherTest, HeadersAndFootersComeFromTheExchangeFile) {
    request.PrintFiles = {"01010.prn"};
    box.Ui().AnswerMessage(win::IDOK, "truncated");
    std::int16_t start = 1;
    ASSERT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    const std::string file = std::string(kWord) + "\\01010.docx";
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("header1.xml"), Part(file, "word/header1.xml")));
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("footer1.xml"), Part(file, "word/footer1.xml")));
    EXPECT_NE(std::string::npos, Part(file, "word/styles.xml").find("w:styleId=\"TXT\""));
    // Both flags are left behind by the publisher for its caller, next to the page count, and are
    // read back here through the same WrdQuill values.
    EXPECT_EQ("1", Value(WrdQuill::kTruncated));
    EXPECT_EQ("1", Value(WrdQuill::kShifted));
}

// The root element's font is the document's default, as it is the base font on paper;
// a superscript or subscript tag raises or lowers its text.
TEST_F(DocxPublisherTest, TheRootFontIsTheDefaultAndScriptsAreRaisedOrLowered) {
    request.PrintFiles = {"01010.prn"};
    box.Ui().AnswerMessage(win::IDOK, "truncated");
    std::int16_t start = 1;
    ASSERT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    const std::string styles = Part(std::string(kWord) + "\\01010.docx", "word/styles.xml");
    // w:sz counts half points: 20 is 10 point for the default, and the 16 of the raised and
    // lowered styles is 8 point. Those styles are based on Normal, so they take its font without
    // naming it again.
    EXPECT_NE(std::string::npos,
              styles.find("w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:rPr><w:rFonts w:ascii=\"Courier "
                          "New\" "
                          "w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/><w:sz w:val=\"20\"/></w:rPr></w:style>"))
        << styles;
    EXPECT_NE(std::string::npos, styles.find("w:styleId=\"SPS\"><w:name w:val=\"SPS\"/><w:basedOn w:val=\"Normal\"/>"
                                             "<w:pPr></w:pPr><w:rPr><w:sz w:val=\"16\"/>"
                                             "<w:vertAlign w:val=\"superscript\"/></w:rPr>"))
        << styles;
    EXPECT_NE(std::string::npos, styles.find("<w:sz w:val=\"16\"/><w:vertAlign w:val=\"subscript\"/></w:rPr>"));
}

// The paragraphs of a body, each as its style, "|" and its text; an empty one as "|".
std::vector<std::string> Paragraphs(const std::string& body) {
    std::vector<std::string> paragraphs;
    // The search text also begins longer names such as <w:pPr> and <w:pStyle>. The two comparisons
    // below let only "<w:p/>" and "<w:p>" through, and stepping on by one character finds the next
    // candidate.
    for (std::size_t at = body.find("<w:p"); at != std::string::npos; at = body.find("<w:p", at + 1)) {
        if (body.compare(at, 6, "<w:p/>") == 0) {
            paragraphs.emplace_back("|");
            continue;
        }
        if (body.compare(at, 5, "<w:p>") != 0) continue;
        const std::size_t end = body.find("</w:p>", at);
        const std::string p = body.substr(at, end - at);
        std::string line;
        const std::size_t style = p.find("<w:pStyle w:val=\"");
        // The opening text is 17 characters long, so the name starts 17 after the match and runs
        // to the next quote: <w:pStyle w:val="TTL"/> gives TTL. A paragraph without a style leaves
        // the part before the bar empty.
        if (style != std::string::npos) line = p.substr(style + 17, p.find('"', style + 17) - style - 17);
        line += "|";
        // The text of all runs is joined without a gap; 26 is the length of the opening tag. Two
        // elements on one printed line therefore read as one word where they meet, as in "TMTB M
        // 90Load-Bearing Units".
        for (std::size_t t = p.find("<w:t xml:space=\"preserve\">"); t != std::string::npos;
             t = p.find("<w:t xml:space=\"preserve\">", t + 1))
            line += p.substr(t + 26, p.find("</w:t>", t) - t - 26);
        paragraphs.push_back(line);
    }
    return paragraphs;
}

// Copies a shipped definition file into the sandbox and loads it. The copy has to come first,
// since LoadPrintStyles is given only the file's name.
std::unique_ptr<tagformat::TagFormatTable> ShippedStyles(testkit::Sandbox& box, const std::string& file) {
    testkit::Sandbox::WriteHost(box.HostOf(tagformat::LocateIniFile(file)),
                                testkit::Sandbox::ReadHost(testkit::SourcePath("data/IniFiles/" + file)));
    auto styles = std::make_unique<tagformat::TagFormatTable>();
    qmprint::LoadPrintStyles(0, file, 0, *styles);
    return styles;
}

// Each EMPTY tag of the shipped tag definitions ends where it stands, also written without
// its "/" as the new-format mark of our masters is: the text after it is published.
TEST_F(DocxPublisherTest, EachEmptyTagOfTheShippedDefinitionsEndsWhereItStands) {
    for (const std::string file : {"SECTION.INI", "DOCUMENT.INI", "OTHER.INI"}) {
        const auto styles = ShippedStyles(box, file);
        int empties = 0;
        for (int i = 0; i < styles->count; ++i) {
            const tagformat::TagFormat& tag = styles->formats[i];
            if ((tag.kindFlags & tagformat::kKindEmpty) == 0) continue;
            ++empties;
            // The tag is written open, with neither "/" nor an end tag. Were it taken for a
            // container, the TXT element would count as its content and its words could be lost.
            const std::string body = Docx::BodyXml(
                std::string("<SEC><") + tag.name + " NAME=SUBFORMAT CONTENT=NEW><TXT>Kept words.</TXT>\x14</SEC>", {},
                *styles);
            EXPECT_NE(std::string::npos, body.find("Kept words.")) << file << " " << tag.name << "\n" << body;
            // Such a tag is a sign of its own, so its replacement text has to be published in
            // addition to the words after it.
            if (tag.kindFlags & tagformat::kKindEntity) {
                EXPECT_NE(std::string::npos, body.find(tag.entityText)) << file << " " << tag.name;
            }
        }
        // The count guards the loop itself: a file whose tags were not loaded would otherwise pass
        // without a single check.
        EXPECT_EQ(9, empties) << file;
    }
}

struct LineFormCase {
    const char* name;
    const char* text;
};

class DocxLineForms : public DocxPublisherTest, public ::testing::WithParamInterface<LineFormCase> {};

// A section publishes one paragraph per printed line, an empty one for each empty printed
// line, each in the style of the element its text stands in; in either form.
TEST_P(DocxLineForms, OneParagraphPerPrintedLine) {
    const auto styles = ShippedStyles(box, "SECTION.INI");
    // The bar alone is an empty printed line. The last entry holds two elements, RID and RTL, on
    // one printed line; the first of them gives the style.
    EXPECT_EQ((std::vector<std::string>{"SCN|SECTION 01010", "STL|SUMMARY OF WORK", "|", "TTL|PART 1   GENERAL", "|",
                                        "TTL|1.1   SUMMARY", "|", "TXT|A.   The Work consists of the construction.",
                                        "|", "RID|TMTB M 90Load-Bearing Units"}),
              Paragraphs(Docx::BodyXml(GetParam().text, {}, *styles)));
}

// The same section in two forms. Sgml ends a printed line with the byte 0x14, Xml with a BRK tag,
// and two in a row make an empty line. CR LF alone ends nothing: "consists of the" and
// "construction." stand on two source lines but come out as one paragraph. The mark at the very
// end adds no empty paragraph.
INSTANTIATE_TEST_SUITE_P(
    Forms, DocxLineForms,
    ::testing::Values(
        LineFormCase{
            "Sgml",
            "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><MTA NAME=SUBFORMAT CONTENT=NEW><SCN>SECTION "
            "01010</SCN>\x14\r\n<STL>SUMMARY OF WORK</STL>\x14\r\n\x14\r\n<PRT><TTL>PART 1   "
            "GENERAL</TTL>\x14\r\n\x14\r\n<SPT><TTL>1.1   SUMMARY</TTL>\x14\r\n\x14\r\n<TXT>A.   The Work "
            "consists of the \r\nconstruction.</TXT>\x14\r\n\x14\r\n<REF><RID>TMTB M 90</RID><RTL>Load-Bearing "
            "Units</RTL></REF>\x14</SPT></PRT></SEC>"},
        LineFormCase{
            "Xml",
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?><SEC><MTA NAME=\"SUBFORMAT\" CONTENT=\"NEW\"/>"
            "<SCN>SECTION 01010</SCN><BRK/>\r\n<STL>SUMMARY OF WORK</STL><BRK/>\r\n<BRK/>\r\n<PRT><TTL>PART 1  "
            " GENERAL</TTL><BRK/>\r\n<BRK/>\r\n<SPT><TTL>1.1   SUMMARY</TTL><BRK/>\r\n<BRK/>\r\n<TXT>A.   The "
            "Work consists of the \r\nconstruction.</TXT><BRK/>\r\n<BRK/>\r\n<REF><RID>TMTB M 90</RID><RTL>"
            "Load-Bearing Units</RTL></REF><BRK/></SPT></PRT></SEC>"}),
    testkit::RowName());

// The text of a published document as an office suite converts it to PDF; its profile
// goes into the sandbox, never into the real home. Empty when no suite is installed.
std::string OfficeText(const testkit::Sandbox& box, const std::filesystem::path& docx) {
    const std::filesystem::path office = "/usr/bin/soffice";
    const std::filesystem::path pdfText = "/usr/bin/pdftotext";
    // Both programs are needed, one to make the PDF and one to read it. The empty result tells the
    // calling test that there is nothing to check.
    if (!std::filesystem::exists(office) || !std::filesystem::exists(pdfText)) return {};
    const std::filesystem::path out = box.Root() / "pdf";
    testkit::RunOptions options;
    // The profile is new in each sandbox, and an office suite's first start with a new profile can
    // take long.
    options.timeout = std::chrono::minutes(3);
    const testkit::RunResult converted =
        testkit::RunProgram(office,
                            {"-env:UserInstallation=file://" + (box.Root() / "office-profile").string(), "--headless",
                             "--convert-to", "pdf", "--outdir", out.string(), docx.string()},
                            options);
    EXPECT_EQ(0, converted.exitCode) << converted.err;
    // The converter names its output after the source, so 01010.docx becomes 01010.pdf in the
    // output folder.
    const std::filesystem::path pdf = out / (docx.stem().string() + ".pdf");
    EXPECT_TRUE(std::filesystem::exists(pdf)) << converted.out << converted.err;
    const std::filesystem::path txt = box.Root() / (docx.stem().string() + ".txt");
    const testkit::RunResult text = testkit::RunProgram(pdfText, {pdf.string(), txt.string()});
    EXPECT_EQ(0, text.exitCode) << text.err;
    return testkit::Sandbox::ReadHost(txt);
}

TEST_F(DocxPublisherTest, AnOfficeSuiteConvertsThePublishedDocumentToPdfWithItsText) {
    request.PrintFiles = {"01010.prn"};
    box.Ui().AnswerMessage(win::IDOK, "truncated");
    std::int16_t start = 1;
    ASSERT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    const std::string words = OfficeText(box, Host(std::string(kWord) + "\\01010.docx"));
    if (words.empty()) GTEST_SKIP() << "no office suite or PDF text reader installed";
    EXPECT_NE(std::string::npos, words.find("SECTION 01010")) << words;
    // The ampersand is escaped in the document's XML and has to reach the reader as a plain
    // character.
    EXPECT_NE(std::string::npos, words.find("SUMMARY & SCOPE")) << words;
}

TEST_F(DocxPublisherTest, ALongFileCountsMorePages) {
    std::string text = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC>";
    for (int i = 0; i < 400; ++i) text += "<TXT>Paragraph " + std::to_string(i) + " of the long section.</TXT>\r\n";
    Write(std::string(kPrint) + "LONG.prn", text + "</SEC>");
    EXPECT_EQ(1, Docx::MeasurePages(std::string(kPrint) + "01010.prn", 0, false));
    // More than three pages are asked for and no exact number, so the check does not hang on the
    // last detail of the layout.
    EXPECT_LT(3, Docx::MeasurePages(std::string(kPrint) + "LONG.prn", 0, false));
    // A file that is not there measures -1, which cannot be mistaken for a page count.
    EXPECT_EQ(-1, Docx::MeasurePages(std::string(kPrint) + "MISSING.prn", 0, false));
}

// A print file holding a table publishes it as a Word table read from the spreadsheet file
// the grid library saves beside it, which goes again afterwards.
TEST_F(DocxPublisherTest, ATableBecomesAWordTableWithItsMergesAndHeaderRows) {
    // Merges count the further cells. MERGEACROSS 1 makes "Finish & colour" cover columns 2 and 3,
    // a gridSpan of 2. MERGEDOWN 1 takes "Oak panel" into the third row, which therefore starts at
    // INDEX 2 with "Waxed" and gets an empty continuing cell in column 1. HEADERROWS 1 marks the
    // first row as a header.
    const std::string table =
        "<TAB HEADERROWS=\"1\" BORDERS=\"3\">\r\n<WBK>\r\n<STS/>\r\n<TDA COLUMNCOUNT=\"3\" ROWCOUNT=\"3\">\r\n"
        "<COL AUTOWIDTH=\"0\" WIDTH=\"90.00\"/>\r\n"
        "<ROW><CEL><DTA TYPE=\"STRING\">Item</DTA></CEL><CEL MERGEACROSS=\"1\"><DTA TYPE=\"STRING\">Finish &amp; "
        "colour</DTA></CEL></ROW>\r\n"
        "<ROW><CEL MERGEDOWN=\"1\"><DTA TYPE=\"STRING\">Oak<BRK/>panel</DTA></CEL><CEL><DTA "
        "TYPE=\"STRING\">Oiled</DTA></CEL><CEL><DTA TYPE=\"STRING\">Natural \xE9</DTA></CEL></ROW>\r\n"
        "<ROW><CEL INDEX=\"2\"><DTA TYPE=\"STRING\">Waxed</DTA></CEL></ROW>\r\n"
        "</TDA>\r\n</WBK>\r\n<BRL/></TAB>";
    Write(std::string(kPrint) + "TABLE.prn", "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><TXT>Before the table.</TXT>" +
                                                 table + "<TXT>After the table.</TXT></SEC>");
    request.PrintFiles = {"TABLE.prn"};
    // The grid library needs a window to save its spreadsheet file; with 0 here the document would
    // fail, as in the next test.
    request.hWnd = 1;
    box.Ui().AnswerMessage(win::IDOK, "truncated");
    std::int16_t start = 1;
    ASSERT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    const std::string document = Part(std::string(kWord) + "\\TABLE.docx", "word/document.xml");
    // The pieces follow the table above: the merges, the header row, the break inside a cell, and
    // the single byte E9 turned into the two UTF-8 bytes C3 A9.
    for (const char* piece : {"<w:tbl>", "<w:tblGrid><w:gridCol w:w=", "<w:tblHeader/>", "<w:gridSpan w:val=\"2\"/>",
                              "<w:vMerge w:val=\"restart\"/>", "<w:vMerge/>", "Finish &amp; colour", "Oak</w:t><w:br/>",
                              "Natural \xC3\xA9", "<w:tcBorders>"})
        EXPECT_NE(std::string::npos, document.find(piece)) << piece << "\n" << document;
    // The table has to stay at its place in the text, between the two paragraphs around it.
    EXPECT_LT(document.find("Before the table."), document.find("<w:tbl>"));
    EXPECT_LT(document.find("</w:tbl>"), document.find("After the table."));
    // The spreadsheet files carry _T0 in their names, so no such name may be left in the print
    // folder.
    for (const auto& entry : std::filesystem::directory_iterator(Host(kPrint)))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find("_T0")) << entry.path();
    const std::string words = OfficeText(box, Host(std::string(kWord) + "\\TABLE.docx"));
    if (words.empty()) GTEST_SKIP() << "no office suite or PDF text reader installed";
    for (const char* text : {"Finish & colour", "Oiled", "Waxed", "Natural \xC3\xA9"})
        EXPECT_NE(std::string::npos, words.find(text)) << text << "\n" << words;
}

TEST_F(DocxPublisherTest, ATableWithoutItsSpreadsheetFileFailsTheDocument) {
    Write(std::string(kPrint) + "TABLE.prn", "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><TAB><WBK></WBK></TAB></SEC>");
    request.PrintFiles = {"TABLE.prn"};
    request.hWnd = 0;  // the grid library saves nothing without a window
    box.Ui().AnswerMessage(win::IDOK, "has no spreadsheet file");
    std::int16_t start = 1;
    EXPECT_EQ(0, WrdQuill::ConvertSecToWord(request, start));
    // A failed table leaves no document at all, not one with a gap where the table was.
    EXPECT_FALSE(Exists(std::string(kWord) + "\\TABLE.docx"));
}

struct CombineCase {
    const char* name;
    bool restart;
    std::size_t starts;
};

class DocxPublisherCombine : public DocxPublisherTest, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(DocxPublisherCombine, TheWordFolderIsJoinedIntoOneDocument) {
    request.PrintFiles = {"01010.prn", "02200.prn"};
    request.Combine = true;
    request.RestartPages = GetParam().restart;
    box.Ui().AnswerMessage(win::IDOK, "truncated");
    // Page 7 is an unusual start, so the page number elements counted below can be told from a
    // numbering that begins at 1.
    std::int16_t start = 7;
    ASSERT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    // The joined document is named after the job with JF added, and lies in the Word folder next
    // to the single ones.
    const std::string combined = Part(std::string(kWord) + "\\HOSPITALJF.docx", "word/document.xml");
    std::size_t starts = 0;
    for (std::size_t at = combined.find("<w:pgNumType w:start=\"7\"/>"); at != std::string::npos;
         at = combined.find("<w:pgNumType w:start=\"7\"/>", at + 1))
        ++starts;
    // A section that restarts carries its own start number. With two print files, restarting gives
    // two such elements; continuous numbering gives one, on the first section, and the second
    // counts on.
    EXPECT_EQ(GetParam().starts, starts);
    // A second header is referred to, so the joined files do not all share the first one's header.
    EXPECT_NE(std::string::npos, combined.find("r:id=\"header2\""));
    // The value has to be back at "0" when the call returns, as it marks a combining in progress.
    EXPECT_EQ("0", Value(WrdQuill::kCombining));
    // The whole file, members, their order and their deflated bytes, as it was written.
    EXPECT_TRUE(testkit::MatchesGolden(Fixture(std::string(GetParam().name) + ".combined.docx"),
                                       testkit::Sandbox::ReadHost(Host(std::string(kWord) + "\\HOSPITALJF.docx"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, DocxPublisherCombine,
                         ::testing::Values(CombineCase{"Continuous", false, 1}, CombineCase{"Restarted", true, 2}),
                         testkit::RowName());

TEST_F(DocxPublisherTest, AReadOnlyWordFolderKeepsTheOldFile) {
    AddReadOnlyDrive('R');
    // The old file is written through its host path, which does not pass the read-only drive that
    // the publisher will meet.
    testkit::Sandbox::WriteHost(box.HostOf("R:\\word\\01010.docx"), "old");
    request.WordDir = "R:\\word";
    request.PrintFiles = {"01010.prn"};
    box.Ui().AnswerMessage(win::IDOK, "could not be saved");
    std::int16_t start = 1;
    EXPECT_EQ(0, WrdQuill::ConvertSecToWord(request, start));
    // The first prompt holds the error's text, number and source, with the full path in the
    // program's own drive notation.
    EXPECT_EQ("The document could not be saved as R:\\word\\01010.docx.    Number = 5096   Source = Docx.Document",
              Prompt(0));
    EXPECT_EQ("old", testkit::Sandbox::ReadHost(box.HostOf("R:\\word\\01010.docx")));
}

}  // namespace

namespace {

// The paragraphs' text as python-docx reads the document, one line each.
std::string WordReaderText(const std::filesystem::path& docx) {
    // The document is read by a library that has no code in common with the publisher, so a fault
    // made the same way in writing and reading cannot hide. With -c, Python keeps argv[0] for
    // itself and the path is argv[1]. The list holds the paragraphs of the body, not those inside
    // tables.
    const testkit::RunResult read = testkit::RunProgram(
        "/usr/bin/python3",
        {"-c", "import sys, docx\nfor p in docx.Document(sys.argv[1]).paragraphs: print(p.text)", docx.string()});
    EXPECT_EQ(0, read.exitCode) << read.err;
    return read.out;
}

// One set of print options with what must be left of the text: notes, deleted and dates are true
// when that content stays in the document.
struct HiddenTextCase {
    const char* name;
    std::uint32_t format;  // the print options of the job's last run
    bool notes;
    bool deleted;
    bool dates;
};

class DocxPrintOptions : public DocxPublisherTest, public ::testing::WithParamInterface<HiddenTextCase> {};

// The print options of the job's last run (kept in its sections folder) decide what the
// published document holds, as they decide what the PDF holds: notes, deleted text and
// the section date go when their option is off; the final text always stays.
TEST_P(DocxPrintOptions, TheDocumentHoldsWhatThePrintOptionsKeep) {
    const HiddenTextCase& c = GetParam();
    ::PrintFormat last{};
    // The options file is the record's own bytes, so the struct is written as it lies in memory.
    // It starts zeroed, and only Format differs between the cases.
    last.Format = c.format;
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\LASTPRNT.DFT",
          std::string(reinterpret_cast<const char*>(&last), sizeof last));
    // This replaces the print file the fixture wrote under the same name with a section that holds
    // a date, a revision and a note.
    Write(std::string(kPrint) + "02200.prn",
          "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><MTA NAME=SUBFORMAT CONTENT=NEW><SCN>SECTION 02200</SCN>\x14"
          "<DTE>Dated 2024-03-05</DTE>\x14"
          "<TXT>Paint <DEL>Colours</DEL><ADD>Colors</ADD> stay.</TXT>\x14"
          "<NTE><TXT>Writer reminder words.</TXT></NTE>\x14</SEC>");
    request.PrintFiles = {"02200.prn"};
    box.Ui().AnswerMessage(win::IDOK, "truncated");
    std::int16_t start = 1;
    ASSERT_EQ(1, WrdQuill::ConvertSecToWord(request, start));
    const std::string text = WordReaderText(Host(std::string(kWord) + "\\02200.docx"));
    EXPECT_NE(std::string::npos, text.find("SECTION 02200")) << text;
    // The source has "Colours" deleted and "Colors" added side by side. With revisions shown both
    // are published without a gap; without them only the added word is left.
    EXPECT_NE(std::string::npos, text.find(c.deleted ? "Paint ColoursColors stay." : "Paint Colors stay.")) << text;
    EXPECT_EQ(c.notes, text.find("Writer reminder words.") != std::string::npos) << text;
    EXPECT_EQ(c.dates, text.find("Dated 2024-03-05") != std::string::npos) << text;
}

// The bits name what is left out, so 0 shows everything. The cases with one bit show that it hides
// its own kind and leaves the other two, and the last case that the bits work together.
INSTANTIATE_TEST_SUITE_P(Options, DocxPrintOptions,
                         ::testing::Values(HiddenTextCase{"AllShown", 0, true, true, true},
                                           HiddenTextCase{"NoNotes", print_bits::kFmtNoNotes, false, true, true},
                                           HiddenTextCase{"NoRevisions", print_bits::kFmtNoRevisions, true, false,
                                                          true},
                                           HiddenTextCase{"NoDates", print_bits::kFmtNoSectionDates, true, true, false},
                                           HiddenTextCase{"NoneOfThem",
                                                          print_bits::kFmtNoNotes | print_bits::kFmtNoRevisions |
                                                              print_bits::kFmtNoSectionDates,
                                                          false, false, false}),
                         testkit::RowName());

}  // namespace
