/*
 * Checks how tagged print files become drawn pages, mostly by comparing a recorded drawing with a
 * stored one. Each layout case is a folder: Install copies its input into a sandboxed C: drive,
 * then Print opens the file, prints page after page and closes it, while the surface, the fake
 * tables and the PDF link callback append to one string. The case's own case.ini steers the job,
 * so Install has to come before anything that reads a setting. Smaller tests call the helpers
 * directly: unit rounding, choice of style file, attribute reading, include heads, page limits and
 * the reuse of styles within a job.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "libs/print/layout_state.h"
#include "libs/print/print_error.h"
#include "libs/print/print_styles.h"
#include "libs/print/tagged_layout.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprint;
namespace fs = std::filesystem;

// Install copies every input file but SECTION.INI into C:\print, so a case.ini in the case's input
// folder ends up here. Where a case has none, the defaults given by the callers hold.
constexpr const char* kPrintLayoutCaseFile = "C:\\print\\case.ini";

// Asks the profile again at each call instead of keeping values, so it gives the case's settings
// only after Install has written them.
int CaseInt(const char* key, int defaultValue) {
    return static_cast<int>(win::GetPrivateProfileInt("print", key, defaultValue, kPrintLayoutCaseFile));
}

// Holds at most 259 characters and the closing null; a longer value is cut.
std::string PrintLayoutCaseText(const char* key, const char* defaultValue) {
    char value[260] = {};
    win::GetPrivateProfileString("print", key, defaultValue, value, sizeof value, kPrintLayoutCaseFile);
    return value;
}

// A print format of the case file's [print] values.
PrintFormat CaseFormat() {
    // Starts from all zeros, so a field not set below is zero or empty in each case.
    PrintFormat format{};
    std::strcpy(format.Name, "HOSPITAL");
    format.Type = static_cast<int16_t>(CaseInt("Type", 1));
    // Format and Option are read as text because strtoul with base 0 takes the 0x form: "0x20"
    // gives 32 and "32" gives the same. A leading 0 alone means octal, and text without a number
    // gives 0.
    format.Format = static_cast<uint32_t>(std::strtoul(PrintLayoutCaseText("Format", "0x20").c_str(), nullptr, 0));
    format.Option = static_cast<uint32_t>(std::strtoul(PrintLayoutCaseText("Option", "0x1").c_str(), nullptr, 0));
    format.PgStart = static_cast<int16_t>(CaseInt("PgStart", 1));
    format.AllPages = static_cast<int16_t>(CaseInt("AllPages", 1));
    format.From = static_cast<int16_t>(CaseInt("From", 1));
    // The numbers are narrowed to 16 bits, so a case file has to stay within 32767. The default of
    // 9999 leaves the page range open in practice.
    format.To = static_cast<int16_t>(CaseInt("To", 9999));
    format.HdrLine = static_cast<int16_t>(CaseInt("HdrLine", 4));
    format.FtrLine = static_cast<int16_t>(CaseInt("FtrLine", 62));
    std::strcpy(format.Header1, PrintLayoutCaseText("Header1", "").c_str());
    std::strcpy(format.Footer1, PrintLayoutCaseText("Footer1", "").c_str());
    return format;
}

// A table printer standing in for the grid: each table is `TableDepth` points deep and
// takes `TablePages` pages; the requests are written into the recording.
class FakeTables {
public:
    FakeTables(std::string& sink) : sink_(sink) {}
    // Returns 0 while the table has more pages to come, and otherwise the y below the finished
    // table. With TablePages=2 the first call raises gridPage to 1 and returns 0; the second
    // raises it to 2, puts it back to 0 and returns y + gap + TableDepth, for example 100 + 5 + 30
    // = 135.
    int Print(TableRequest& request) {
        char line[200];
        std::snprintf(line, sizeof line, "table page %d at y %d gap %d column %d-%d%s\n", request.state->gridPage + 1,
                      request.y, request.gap, request.columnLeft, request.columnRight,
                      request.lookAhead ? " measured" : "");
        sink_ += line;
        // A measuring request leaves before gridPage is raised, so looking ahead does not use up a
        // page of the table. Its depth is a fixed 20, whatever TableDepth says.
        if (request.lookAhead) return request.y + 20;
        if (++request.state->gridPage < CaseInt("TablePages", 1)) return 0;
        // The count lives in the layout's state and not in this class, so it must be zero again
        // before the next table begins.
        request.state->gridPage = 0;
        return request.y + request.gap + CaseInt("TableDepth", 30);
    }

private:
    // This is the string the recording surface writes to as well, which puts table requests in
    // their true order among the drawn text. It must outlive this object.
    std::string& sink_;
};

class PrintLayoutCase : public ::testing::TestWithParam<std::string> {
protected:
    // The test parameter is the name of the case's folder.
    fs::path CaseFolder() const { return testkit::SourcePath("libs/print/tests/cases") / GetParam(); }

    // Fills the sandbox from the case folder and must run before Print, since CaseFormat and the
    // job settings are read from the files it writes.
    void Install() {
        const fs::path styles = CaseFolder() / "input" / "SECTION.INI";
        // A case may bring its own SECTION.INI; the others share the one from the fixtures.
        const fs::path style =
            fs::exists(styles) ? styles : testkit::SourcePath("libs/print/tests/fixtures/layout/SECTION.INI");
        // Written to the place LocateIniFile names, so that the layout finds this style file by
        // its usual search.
        testkit::Sandbox::WriteHost(sandbox_.HostOf(tagformat::LocateIniFile("SECTION.INI")),
                                    testkit::Sandbox::ReadHost(style));
        // SECTION.INI is left out here because it has been installed above and would otherwise
        // also lie beside the print files.
        for (const auto& entry : fs::directory_iterator(CaseFolder() / "input"))
            if (entry.path().filename() != "SECTION.INI")
                testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\print\\" + entry.path().filename().string()),
                                            testkit::Sandbox::ReadHost(entry.path()));
    }

    // Prints the case's file as the driver does and returns what was drawn.
    std::string Print() {
        // Declared before the job and the tables because they write into it by reference until the
        // last page is done.
        std::string drawn;
        LayoutJob job;
        job.dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
        job.colourAllowed = CaseInt("Colours", 0) != 0;
        job.pdfDistiller = CaseInt("Distiller", 0) != 0;
        job.pdfFolder = "C:\\pdf";
        // Drive and folder together name C:\print\, where Install put the case's files.
        job.fileDrive = "C:";
        job.fileFolder = "\\print\\";
        job.fileBase = "01000";
        job.printerDevice = "Recorder";
        job.printerPort = "REC:";
        FakeTables tables(drawn);
        // With Tables=0 the callback stays unset, which is the case of a job that has no grid to
        // print tables with.
        if (CaseInt("Tables", 1) != 0) job.printTable = [&tables](TableRequest& r) { return tables.Print(r); };
        job.writePdfLink = [&drawn](const LayoutLine& line) {
            drawn += "pdf line at " + std::to_string(line.top) + " height " + std::to_string(line.height) +
                     (line.bookmarkReady ? " bookmark" : "") + "\n";
            // Clearing the flag marks the bookmark as taken. Without it the recording would go on
            // showing "bookmark" for later lines until the layout itself cleared the flag.
            line.bookmarkReady = false;
        };
        PrintFormat format = CaseFormat();
        const std::string path = "C:\\print\\" + PrintLayoutCaseText("File", "main.sec");
        int result = PrintTaggedFile(job, 0, path.c_str(), format);
        drawn += "open " + std::to_string(result) + "\n";
        // The number passed is raised in the same step, so page - 1 is the count of pages tried,
        // including one that failed. Printing stops at the first result that is not positive or
        // when MorePages says no.
        int page = 1;
        while (result > 0 && MorePages(page)) result = PrintTaggedPage(job, 0, page++, format);
        // A file that could not be opened has nothing to end: result is not positive and page is
        // still 1. If page 2 fails, page is already 3, so the file is still ended, and with the
        // failing result.
        if (result > 0 || page > 1) result = EndTaggedFile(job, result, true, format);
        drawn += "result " + std::to_string(result) + " after " + std::to_string(page - 1) + " pages\n";
        win::DeleteDC(job.dc);
        return drawn;
    }

    // A fresh sandbox for each test, so no case sees the files of another.
    testkit::Sandbox sandbox_;
};

// The recording holds the drawing, the callbacks' lines and the result codes, so a change in any
// of them, or in their order, fails the comparison.
TEST_P(PrintLayoutCase, DrawsTheExpectedPages) {
    Install();
    EXPECT_TRUE(testkit::MatchesGolden(CaseFolder() / "expected" / "drawing.txt", Print()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintLayoutCase,
    ::testing::Values("lines_and_margins", "xml_form", "not_tagged", "unknown_root", "style_file_outside", "page_break",
                      "pages_before_from", "word_wider_than_column", "punctuation_at_margin", "justification",
                      "fonts_and_colours", "revisions_hidden", "tags_shown", "include", "include_without_end_tag",
                      "include_outside_folder", "table", "table_over_pages", "table_without_grid",
                      "table_head_repeated", "orphan_title", "orphan_control_off", "numbering",
                      "numbering_revisions_hidden", "break_after_empty_line", "distiller_output",
                      "tabs_and_long_blanks", "deep_nesting", "long_word_continues", "seventeen_fonts",
                      "include_ampersand", "style_defaults", "numbering_alphanumeric", "include_loop", "need_tag",
                      "word_across_elements_at_margin", "escaped_entities", "indent_out_of_measure"),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

struct UnitsRow {
    const char* label;
    double position;
    int32_t units;
};

class PrintLayoutUnits : public ::testing::TestWithParam<UnitsRow> {};

// The cut drops the fraction instead of rounding: 36.9 gives 36 and -36.9 gives -36, not -37.
TEST_P(PrintLayoutUnits, AreCutTowardZeroAndOutOfMeasureIsTheLeastInteger) {
    EXPECT_EQ(GetParam().units, layout::DeviceUnits(GetParam().position));
}

// The least 32-bit integer, -2147483648, stands for every position that does not fit.
constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();

// The rows lie on both sides of the limits. 2147483647.5 still fits once its fraction is cut,
// while 2147483648.0 is one too many. -2147483648.5 is cut to the least integer itself, so there
// the regular answer and the out-of-measure answer are the same.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrintLayoutUnits,
    ::testing::Values(UnitsRow{"Fraction", 36.9, 36}, UnitsRow{"NegativeFraction", -36.9, -36},
                      UnitsRow{"Greatest", 2147483647.5, 2147483647}, UnitsRow{"JustBeyond", 2147483648.0, kLeast},
                      UnitsRow{"LeastFraction", -2147483648.5, kLeast}, UnitsRow{"BelowLeast", -2147483649.0, kLeast},
                      UnitsRow{"Huge", 3.6e42, kLeast},
                      UnitsRow{"Infinite", std::numeric_limits<double>::infinity(), kLeast},
                      UnitsRow{"NegativeInfinite", -std::numeric_limits<double>::infinity(), kLeast},
                      UnitsRow{"NoNumber", std::numeric_limits<double>::quiet_NaN(), kLeast}),
    testkit::RowName());

// An empty style means that no style file fits the text; root may still be filled in that case.
struct StyleRow {
    const char* label;
    const char* text;
    const char* style;
    const char* root;
};

class PrintLayoutStyleFile : public ::testing::TestWithParam<StyleRow> {};

// The root comes back through the second argument and is checked even where no style is found.
TEST_P(PrintLayoutStyleFile, IsOneOfTheThreeStyleFiles) {
    std::string root;
    EXPECT_EQ(GetParam().style, ChooseStyleFile(GetParam().text, root));
    EXPECT_EQ(GetParam().root, root);
}

// In the SGML rows the quoted name decides: it is matched without regard to case and returned in
// capitals, while another INI, a folder in the name or no name at all gives an empty style. In the
// XML rows the root element decides, also put in capitals, so "< oth>" gives OTHER.INI. In
// XmlSchema the root SEC wins over a schema named after DOC.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrintLayoutStyleFile,
    ::testing::Values(StyleRow{"SgmlSection", "<!DOCTYPE SEC \"SECTION.INI\"><SEC>", "SECTION.INI", "SEC"},
                      StyleRow{"SgmlLowerCase", "<!DOCTYPE DOC \"document.ini\"><DOC>", "DOCUMENT.INI", "DOC"},
                      StyleRow{"SgmlOtherIni", "<!DOCTYPE SEC \"QUILLSGML.INI\"><SEC>", "", "SEC"},
                      StyleRow{"SgmlFolder", "<!DOCTYPE SEC \"..\\SECTION.INI\"><SEC>", "", "SEC"},
                      StyleRow{"SgmlNoQuotes", "<!DOCTYPE SEC ><SEC>", "", "SEC"},
                      StyleRow{"XmlRoot", "<?xml version=\"1.0\"?><DOC>", "DOCUMENT.INI", "DOC"},
                      StyleRow{"XmlRootWithBlanks", "<?xml version=\"1.0\"?>< oth>", "OTHER.INI", "OTH"},
                      StyleRow{"XmlSchema", "<?xml version=\"1.0\"?><!-- c --><SEC xsi=\"QuillmarkDOC.xsd\">",
                               "SECTION.INI", "SEC"},
                      StyleRow{"XmlUnknownRoot", "<?yml version=\"1.0\"?><XYZ>", "", "XYZ"},
                      StyleRow{"XmlNoRoot", "<?xml version=\"1.0\"?>", "", ""}),
    testkit::RowName());

struct AttributeRow {
    const char* label;
    const char* tag;
    int expected;
};

class PrintLayoutAttribute : public ::testing::TestWithParam<AttributeRow> {};

// The default and the upper bound are both 100, so a missing, unquoted or too large number gives
// 100 alike; 50 and 40 show that a quoted number was really read.
TEST_P(PrintLayoutAttribute, ReadsTheQuotedNumberWithinItsBounds) {
    EXPECT_EQ(GetParam().expected, GetAttributeInt(GetParam().tag, "WIDTH", 100, 0, 100));
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintLayoutAttribute,
                         ::testing::Values(AttributeRow{"Quoted", "TAB WIDTH=\"50\"", 50},
                                           AttributeRow{"SingleQuoted", "TAB WIDTH='40'", 40},
                                           AttributeRow{"OutOfBounds", "TAB WIDTH=\"150\"", 100},
                                           AttributeRow{"NoClosingQuote", "TAB WIDTH=50", 100},
                                           AttributeRow{"CaseMatters", "TAB width=\"50\"", 100},
                                           AttributeRow{"Missing", "TAB", 100}),
                         testkit::RowName());

// On success the declaration and the root's start tag are taken off the text in place, while the
// end tag stays. The same head is used for both texts, so the second call has to replace what the
// first one left.
TEST(PrintLayoutIncludeHead, ReadsTheRootAndStyleAndTakesTheHeadOff) {
    std::string sgml = "<!DOCTYPE SEC \"SECTION.INI\"><SEC>text</SEC>";
    IncludeHead head;
    ASSERT_TRUE(ReadIncludeHead(sgml, head));
    EXPECT_EQ("SEC", head.root);
    EXPECT_EQ("SECTION.INI", head.style);
    EXPECT_EQ("<SEC>", head.startTag);
    EXPECT_EQ("text</SEC>", sgml);
    std::string xml = "<?xml version=\"1.0\"?><OTH xsi=\"quillmarkoth.xsd\">text</OTH>";
    ASSERT_TRUE(ReadIncludeHead(xml, head));
    EXPECT_EQ("OTH", head.root);
    EXPECT_EQ("OTHER.INI", head.style);
    EXPECT_EQ("text</OTH>", xml);
    // Text without a declaration is no include head, which the caller learns from the false
    // result.
    std::string plain = "just text";
    EXPECT_FALSE(ReadIncludeHead(plain, head));
}

// What follows the root's end tag is dropped, here "rest", and the declaration at the top is kept.
// A missing file gives its own error code instead of 1.
TEST(PrintLayoutFile, IsCutAfterTheRootsEndTag) {
    testkit::Sandbox sandbox;
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\a.sec"), "<!DOCTYPE SEC \"SECTION.INI\"><SEC>x</SEC>rest");
    std::string text;
    EXPECT_EQ(1, LoadPrintFile("C:\\a.sec", text));
    EXPECT_EQ("<!DOCTYPE SEC \"SECTION.INI\"><SEC>x</SEC>", text);
    EXPECT_EQ(kPrintFileNotFound, LoadPrintFile("C:\\missing.sec", text));
}

// MorePages takes no job, so it answers for the file opened last by PrintTaggedFile; each range is
// therefore tried between opening and ending a file.
TEST(PrintLayoutPages, LieWithinOneAndFortyThousandAndWithinTheRange) {
    testkit::Sandbox sandbox;
    testkit::Sandbox::WriteHost(
        sandbox.HostOf(tagformat::LocateIniFile("SECTION.INI")),
        testkit::Sandbox::ReadHost(testkit::SourcePath("libs/print/tests/fixtures/layout/SECTION.INI")));
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\a.sec"), "<!DOCTYPE SEC \"SECTION.INI\"><SEC>x</SEC>");
    std::string drawn;
    LayoutJob job;
    job.dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    PrintFormat format{};
    format.PgStart = 1;
    format.AllPages = 1;
    ASSERT_LT(0, PrintTaggedFile(job, 0, "C:\\a.sec", format));
    EXPECT_FALSE(MorePages(0));
    EXPECT_TRUE(MorePages(40000));
    EXPECT_FALSE(MorePages(40001));
    EndTaggedFile(job, 1, true, format);
    // With a page range the printed number counts, not the page's place in the file. Numbering
    // starts at 2, so page 2 bears number 3 and is still within To=3, while page 3 would bear 4.
    format.AllPages = 0;
    format.To = 3;
    format.PgStart = 2;
    ASSERT_LT(0, PrintTaggedFile(job, 0, "C:\\a.sec", format));
    EXPECT_TRUE(MorePages(2));
    EXPECT_FALSE(MorePages(3));
    EndTaggedFile(job, 1, true, format);
    // Once the file is ended, even page 1 is refused.
    EXPECT_FALSE(MorePages(1));
    win::DeleteDC(job.dc);
}

// The first line of text the recording drew, from "text (" on.
std::string FirstText(const std::string& drawn) {
    // Gives an empty string when nothing was drawn. If no line end follows, the length passed to
    // substr reaches past the end and the rest of the string is taken.
    const std::size_t at = drawn.find("text (");
    return at == std::string::npos ? std::string() : drawn.substr(at, drawn.find('\n', at) - at);
}

// A job reads a style file's formats and page lines once, when its first file needs them; a
// new job reads them again.
TEST(PrintLayoutJob, ReadsTheStyleFileOnceForAllItsFiles) {
    testkit::Sandbox sandbox;
    const auto styles = sandbox.HostOf(tagformat::LocateIniFile("SECTION.INI"));
    const std::string fixture =
        testkit::Sandbox::ReadHost(testkit::SourcePath("libs/print/tests/fixtures/layout/SECTION.INI"));
    testkit::Sandbox::WriteHost(styles, fixture);
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\a.sec"), "<!DOCTYPE SEC \"SECTION.INI\"><SEC>x</SEC>");
    PrintFormat format{};
    format.PgStart = 1;
    format.AllPages = 1;
    // Each call gives the job a new surface but leaves its other state alone, so whatever the job
    // remembers of the style file carries over to the next print.
    const auto print = [&](LayoutJob& job) {
        std::string drawn;
        job.dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
        int result = PrintTaggedFile(job, 0, "C:\\a.sec", format);
        if (result > 0) result = PrintTaggedPage(job, 0, 1, format);
        EndTaggedFile(job, result, true, format);
        win::DeleteDC(job.dc);
        return FirstText(drawn);
    };
    LayoutJob job;
    const std::string first = print(job);
    ASSERT_NE("", first);
    std::string moved = fixture;
    // Moves the top margin without changing the length of the file. The fixture has to contain
    // "TOP=1.00", or replace throws.
    moved.replace(moved.find("TOP=1.00"), 8, "TOP=3.00");
    testkit::Sandbox::WriteHost(styles, moved);
    // The file on disk has changed by now, so an equal first line shows that the job used what it
    // had read before.
    EXPECT_EQ(first, print(job));
    LayoutJob next;
    EXPECT_NE(first, print(next));
}

}  // namespace
