// The web table of contents of a master through the library's export: the page and the
// list, their links and columns, texts of the sections escaped once, and the files left
// whole when the page cannot be written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "libs/abi/QmPrep32.h"
#include "libs/prep/prep_settings.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/library.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Paths as the library sees them. They go to it unchanged, while the tests' own file access first
// maps them through HostOf.
constexpr const char* kMaster = "C:\\M";
constexpr const char* kOutput = "C:\\Web\\index.htm";

// The fields go in as they are, so markup characters in them stay unescaped.
std::string SgmlSection(const std::string& fields) {
    return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC>\r\n" + fields + "\r\n<PRT>PART 1</PRT>\r\n</SEC>\r\n";
}

// The fields must already be escaped, since they are placed directly into XML.
std::string XmlSection(const std::string& fields) {
    return "<?xml version=\"1.0\"?>\r\n<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC>\r\n" + fields +
           "\r\n<PRT>PART 1</PRT>\r\n</SEC>\r\n";
}

// The day of "Updated: <i>...</i>" masked.
std::string MaskedPage(std::string text) {
    // The mark is 12 characters long, so the day starts at at + 12. In "Updated: <i>5 May</i>" the
    // end is found at 17 and 17 - 0 - 12 = 5 characters are replaced. Without the mark or its end
    // the text comes back unchanged.
    const std::size_t at = text.find("Updated: <i>");
    const std::size_t end = at == std::string::npos ? at : text.find("</i>", at);
    if (end != std::string::npos) text.replace(at + 12, end - at - 12, "DATE");
    return text;
}

struct WebRow {
    // Also the name of the golden file, so renaming a row means renaming its fixture.
    const char* label;
    // Passed straight to ProcessWebJob. The test itself looks only at 0x200, which marks the list
    // rows.
    uint32_t flags;
    bool xml;
    const char* titleFormat;
    const char* introduction;
};

class WebTocMaster : public ::testing::Test {
protected:
    WebTocMaster() {
        fs::create_directories(sandbox_.HostOf(kMaster));
        fs::create_directories(sandbox_.HostOf("C:\\Web"));
    }
    void Put(const std::string& name, const std::string& text) {
        testkit::Sandbox::WriteHost(sandbox_.HostOf(std::string(kMaster) + "\\" + name), text);
    }
    // Writes to the file that MainSettingsFile names, so a test has to call this before it starts
    // the job.
    void Setting(const char* key, const char* value) {
        win::WritePrivateProfileString("QMEditor", key, value, qmprep::MainSettingsFile().c_str());
    }
    // A master of seven sections in pull-table order: one before any division, one of
    // Uniformat, one missing, one of the longest name, and one whose fields hold markup.
    void MakeMaster(bool xml) {
        // Seven entries before the row of asterisks. 01 30 00 gets no section file below, yet it
        // still counts in the result of 7 that the tests expect.
        Put("PULL.TBL",
            "NOTES^ NOTES\r\n00 01 10^ CONTENTS\r\n01 10 00^ SUMMARY\r\n01 20 00^ PRICE\r\n01 30 00^ GONE\r\n"
            "01 10 00 01 AB^ METAL\r\nA1010^ FOUNDATIONS\r\n*****\r\n");
        const auto section = [&](const std::string& fields) { return xml ? XmlSection(fields) : SgmlSection(fields); };
        // \xC9 is the single windows-1252 byte for an accented E; the browser test expects it back
        // as the UTF-8 pair C3 89.
        Put("NOTES.sec", section("<STL>GENERAL NOTES, CAF\xC9S</STL>"));
        Put("00 01 10.sec", section("<DTE>2026-03</DTE><PRA>HAZEL</PRA><STL>TABLE OF CONTENTS</STL>"));
        // The XML form carries entities and the SGML form the bare characters. Either way the page
        // must show the title as SUMMARY <WORK> & "SCOPE", which tells a text escaped once from
        // one escaped twice or not at all.
        Put("01 10 00.sec", section(xml ? "<DTE>03 &amp; 04</DTE><PRA>WILLOW</PRA><STL>SUMMARY &lt;WORK&gt; "
                                          "&amp; \"SCOPE\"</STL><SCP>Covers &lt;all&gt; &amp; more</SCP>"
                                        : "<DTE>03 & 04</DTE><PRA>WILLOW</PRA><STL>SUMMARY <WORK> & \"SCOPE\"</STL>"
                                          "<SCP>Covers \"all\" & more</SCP>"));
        Put("01 20 00.sec", section("<STL>PRICE AND PAYMENT, \"UNIT\" PRICES</STL>"));
        Put("01 10 00 01 AB.sec", section("<PRA>OAKS</PRA><STL>METAL BUILDING SYSTEMS</STL>"));
        Put("A1010.sec", section("<STL>STANDARD FOUNDATIONS</STL>"));
        // Must agree with the form of the section files just written.
        Setting("USEXMLFORMAT", xml ? "1" : "0");
    }
    std::string Output() const { return testkit::Sandbox::ReadHost(sandbox_.HostOf(kOutput)); }

    // Declared before the library, so it is built first and outlives it.
    testkit::Sandbox sandbox_;
    testkit::Library lib_{"QmPrep32"};
};

// The base already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PrepWebToc : public WebTocMaster, public ::testing::WithParamInterface<WebRow> {};
// Shares the master but takes no parameter, so TEST_F can use it.
class PrepWebTocBrowser : public WebTocMaster {};

TEST_P(PrepWebToc, WritesThePageOrListOfTheMaster) {
    const WebRow& row = GetParam();
    MakeMaster(row.xml);
    Setting("WebDisplayPrefix",
            "https://web.example/qmdownloads/aspx/qmDisplay.aspx?xml=https://web.example/qmdownloads/rvdm/sec");
    const int32_t visited = QM_BIND(lib_, ProcessWebJob)(0, row.flags, "GUIDE & CO", kMaster, kOutput, row.titleFormat,
                                                         nullptr, row.introduction, nullptr);
    EXPECT_EQ(visited, 7);
    // The day is masked because it would differ from the golden file on another date.
    EXPECT_TRUE(testkit::MatchesGolden(
        testkit::SourcePath("libs/prep/tests/fixtures/web_toc/" + std::string(row.label) + ".htm"),
        MaskedPage(Output())));
    // Pages must be well-formed XML, which xmllint checks by parsing without printing. Rows with
    // 0x200, such as 0x20D, write a list and skip this.
    if ((row.flags & 0x200) == 0) {
        const testkit::RunResult lint =
            testkit::RunProgram("/usr/bin/xmllint", {"--noout", sandbox_.HostOf(kOutput).string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.err;
    }
}

// A browser reads the page in its declared character set, the titles as they were written.
TEST_F(PrepWebTocBrowser, ReadsTheTitlesBack) {
    MakeMaster(false);
    // An assertion that ends the test, as there is no use starting the browser without a page.
    ASSERT_EQ(QM_BIND(lib_, ProcessWebJob)(0, 0xF, "GUIDE & CO", kMaster, kOutput, nullptr, nullptr, nullptr, nullptr),
              7);
    EXPECT_NE(Output().find("charset=windows-1252"), std::string::npos);
    testkit::RunOptions options;
    options.timeout = std::chrono::milliseconds(120000);
    // The profile folder lies inside the sandbox, which keeps the browser's state apart from that
    // of the user running the tests.
    const testkit::RunResult run =
        testkit::RunProgram("/usr/bin/chromium-headless-shell",
                            {"--no-sandbox", "--user-data-dir=" + (sandbox_.Root() / "profile").string(),
                             "--virtual-time-budget=3000", "--dump-dom", "file://" + sandbox_.HostOf(kOutput).string()},
                            options);
    // The dumped DOM is written out anew, so &, < and > in text appear as entities while quotes
    // stay bare. A title escaped twice would show &amp;lt;WORK and fail to match.
    for (const char* text :
         {"<title>GUIDE &amp; CO Master Table of Contents</title>", "SUMMARY &lt;WORK&gt; &amp; \"SCOPE\"",
          "GENERAL NOTES, CAF\xC3\x89S", "Covers \"all\" &amp; more", "STANDARD FOUNDATIONS"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

// 0xF and 0x20D each run on both section forms. The title format of the PDF row holds %d and %n
// beside %s, conversions for which a plain printf would expect further arguments.
INSTANTIATE_TEST_SUITE_P(Rows, PrepWebToc,
                         ::testing::Values(WebRow{"page_all_columns", 0xF, false, nullptr, nullptr},
                                           WebRow{"page_xml_form", 0xF, true, nullptr, nullptr},
                                           WebRow{"page_pdf_links_no_downloads", 0x1101, false,
                                                  "<title>%s %d%n%%</title>\n", "<p>Our <b>own</b> words</p>\n"},
                                           WebRow{"page_display_links_coloured", 0x2405, false, nullptr, nullptr},
                                           WebRow{"list_all_columns", 0x20D, false, nullptr, nullptr},
                                           WebRow{"list_xml_form", 0x20D, true, nullptr, nullptr}),
                         testkit::RowName());

TEST(PrepWebTocFile, AReadOnlyDriveGetsNoPageAndTheResultIsZero) {
    testkit::Sandbox sandbox;
    testkit::Library lib("QmPrep32");
    fs::create_directories(sandbox.HostOf(kMaster));
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\M\\PULL.TBL"), "01 10 00^ SUMMARY\r\n*****\r\n");
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\M\\01 10 00.sec"), SgmlSection("<STL>SUMMARY</STL>"));
    // The master stays on the writable drive, so only writing the output can fail.
    sandbox.AddDrive('R', {.readOnly = true});
    EXPECT_EQ(QM_BIND(lib, ProcessWebJob)(0, 0x200, "M", kMaster, "R:\\index.htm", nullptr, nullptr, nullptr, nullptr),
              0);
    // Without a master the job also gives 0, and it must not leave an empty page behind.
    EXPECT_EQ(QM_BIND(lib, ProcessWebJob)(0, 0x200, "M", nullptr, "C:\\index.htm", nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_FALSE(fs::exists(sandbox.HostOf("C:\\index.htm")));
}

TEST(PrepWebTocFile, ACancelLeavesTheOldPageWhole) {
    testkit::Sandbox sandbox;
    testkit::Library lib("QmPrep32");
    fs::create_directories(sandbox.HostOf(kMaster));
    // Only the pull table is written; neither entry has a section file.
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\M\\PULL.TBL"), "01 10 00^ SUMMARY\r\n01 20 00^ PRICE\r\n*****\r\n");
    testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\index.htm"), "old page");
    // Has to be set before the call, because the job runs to its end inside it.
    sandbox.Ui().CancelProgressAt(4);  // while the first section shows
    EXPECT_EQ(QM_BIND(lib, ProcessWebJob)(0, 0, "M", kMaster, "C:\\index.htm", nullptr, nullptr, nullptr, nullptr), 0);
    // Comparing the content, not just the existence, shows that the cancelled job neither emptied
    // nor partly overwrote the page.
    EXPECT_EQ(testkit::Sandbox::ReadHost(sandbox.HostOf("C:\\index.htm")), "old page");
}

}  // namespace
