// The spreadsheet files the tables write, opened by an office suite's spreadsheet program:
// each converts to CSV with its texts, accents and merges, and a file the suite saves in
// the same format reads back into a grid. The suite's profile lives in the sandbox.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tables/table_grid.h"
#include "tables/xml_parser.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using tables::QMCXMLParser;
using tables::TableGrid;

const fs::path kOffice = "/usr/bin/soffice";
// Names the suite's filter for both directions: Convert passes it as the input filter, and the
// read-back test appends it to "xml:" so that the suite saves in the same format.
constexpr const char* kFilter = "MS Excel 2003 XML";

struct Workbook {
    const char* name;
    const char* markup;
    const char* csv;  // as the suite writes it: UTF-8, texts quoted
};

// The accents are single bytes in the markup and UTF-8 in the CSV: \xB0 comes back as \xC2\xB0.
// MERGEACROSS="1" covers columns 1 and 2, so the next cell needs INDEX="3" and the CSV shows an
// empty field between "Joined" and "last". In the second workbook the tags go, and the text inside
// DEL goes with them.
const Workbook kWorkbooks[] = {
    {"AccentsAndBreaks",
     "<WBK><STS/><TDA COLUMNCOUNT=\"3\" ROWCOUNT=\"2\"><ROW><CEL><DTA TYPE=\"STRING\">\xB0\xBD\xE9</DTA></CEL>"
     "<CEL><DTA TYPE=\"STRING\">Oak &amp; ash</DTA></CEL><CEL><DTA TYPE=\"STRING\">Line one<BRK/>line two</DTA>"
     "</CEL></ROW><ROW><CEL MERGEACROSS=\"1\"><DTA TYPE=\"STRING\">Joined</DTA></CEL><CEL INDEX=\"3\"><DTA "
     "TYPE=\"STRING\">last</DTA></CEL></ROW></TDA></WBK>",
     "\"\xC2\xB0\xC2\xBD\xC3\xA9\",\"Oak & ash\",\"Line one\nline two\"\n\"Joined\",,\"last\"\n"},
    {"MergedDownWithTags",
     "<WBK><STS/><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"3\"><ROW><CEL><DTA TYPE=\"STRING\"><SUB>Surface</SUB></DTA></CEL>"
     "<CEL><DTA TYPE=\"STRING\">Finish</DTA></CEL></ROW><ROW><CEL MERGEDOWN=\"1\"><DTA TYPE=\"STRING\">Walls"
     "</DTA></CEL><CEL><DTA TYPE=\"STRING\">Eggshell<DEL> gloss</DEL></DTA></CEL></ROW><ROW><CEL INDEX=\"2\">"
     "<DTA TYPE=\"STRING\">Matt &lt;2&gt;</DTA></CEL></ROW></TDA></WBK>",
     "\"Surface\",\"Finish\"\n\"Walls\",\"Eggshell\"\n,\"Matt <2>\"\n"},
};

// Runs once per workbook. Save writes the file through the grid and the parser, and Convert hands
// it to the suite; both report failures with EXPECT because they return a path, which the ASSERT
// macros do not allow.
class SpreadsheetInOffice : public ::testing::TestWithParam<Workbook> {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so neither test starts a
        // missing program.
        if (!fs::exists(kOffice)) GTEST_SKIP() << "no office suite installed";
    }
    // Saves the workbook from its markup; the host path of the file.
    fs::path Save() {
        TableGrid grid;
        QMCXMLParser parser;
        parser.SetGrid(&grid);
        EXPECT_EQ(1, parser.LoadTableMarkup(GetParam().markup));
        // Must come after the load, since LoadTableMarkup switches the parser to the markup names
        // itself; without this line those names would end up in the spreadsheet file.
        parser.SetVocabulary(0);
        const std::string name = std::string("C:\\out\\") + GetParam().name + ".xml";
        fs::create_directories(box.HostOf("C:\\out"));
        EXPECT_TRUE(parser.SaveSpreadsheet(name, 0));
        return box.HostOf(name);
    }
    // Converts through the suite; the file it wrote.
    fs::path Convert(const fs::path& file, const std::string& to, const char* extension) {
        // The extension names both the folder and the file suffix. A conversion to xml keeps the
        // stem of its source, so the separate folder keeps the two files apart.
        const fs::path out = box.Root() / "converted" / extension;
        testkit::RunOptions options;
        options.timeout = std::chrono::minutes(3);
        const testkit::RunResult run = testkit::RunProgram(
            kOffice,
            {"-env:UserInstallation=file://" + (box.Root() / "office-profile").string(), "--headless",
             std::string("--infilter=") + kFilter, "--convert-to", to, "--outdir", out.string(), file.string()},
            options);
        EXPECT_EQ(0, run.exitCode) << run.out << run.err;
        return out / (file.stem().string() + "." + extension);
    }
    testkit::Sandbox box;
};

TEST_P(SpreadsheetInOffice, ConvertsToCsvWithItsTexts) {
    const fs::path csv = Convert(Save(), "csv:Text - txt - csv (StarCalc):44,34,76,1", "csv");
    std::string text = testkit::Sandbox::ReadHost(csv);
    // Carriage returns are removed because the expected texts end their lines with a line feed
    // alone.
    std::erase(text, '\r');
    EXPECT_EQ(GetParam().csv, text);
}

TEST_P(SpreadsheetInOffice, FileSavedByTheSuiteReadsBack) {
    const fs::path saved = Convert(Save(), std::string("xml:") + kFilter, "xml");
    ASSERT_TRUE(fs::exists(saved));
    const tables::PrepLibraryHold prep;
    TableGrid original;
    QMCXMLParser parser;
    parser.SetGrid(&original);
    ASSERT_EQ(1, parser.LoadTableMarkup(GetParam().markup));
    const std::string copy = "C:\\back\\" + saved.filename().string();
    testkit::Sandbox::WriteHost(box.HostOf(copy), testkit::Sandbox::ReadHost(saved));
    TableGrid back;
    QMCXMLParser reader;
    reader.SetGrid(&back);
    ASSERT_TRUE(reader.LoadSpreadsheet(copy));
    ASSERT_EQ(original.GetNumberCols(), back.GetNumberCols());
    ASSERT_EQ(original.GetNumberRows(), back.GetNumberRows());
    for (int row = 0; row < original.GetNumberRows(); ++row) {
        for (int col = 0; col < original.GetNumberCols(); ++col) {
            std::string expected = original.QuickGetText(col, row);
            QMCXMLParser::ConvertForSpreadsheet(expected);  // tags go, as in the written file
            // The suite's own export drops the line breaks inside cells.
            const std::size_t at = expected.find("&#10;");
            // Five is the length of "&#10;". Only the first break in a cell is removed, which is
            // enough for these workbooks; a cell with two breaks would need a loop.
            if (at != std::string::npos) expected.erase(at, 5);
            EXPECT_EQ(expected, back.QuickGetText(col, row)) << col << "," << row;
            EXPECT_EQ(original.IsJoinedCell(col, row), back.IsJoinedCell(col, row)) << col << "," << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Workbooks, SpreadsheetInOffice, ::testing::ValuesIn(kWorkbooks), testkit::RowName());

}  // namespace
