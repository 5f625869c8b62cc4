#pragma once
// A report writer in a sandbox: C:\R holds the input file in.txt; a small report of
// column-header cells in row 1 and one output column per input field is defined on demand.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/reports/clsWebExcel.h"
#include "testkit/program_runner.h"

namespace report_test {

inline constexpr const char* kFolder = "C:\\R\\";
inline constexpr const char* kInput = "C:\\R\\in.txt";
inline constexpr const char* kPage = "C:\\R\\out.htm";
inline constexpr const char* kBook = "C:\\R\\out.xlsx";

class ReportTest : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        MakeFolder(kFolder);
    }

    std::string Prompt(std::size_t index) { return box.Ui().Prompts().at(index).text; }
    static std::string GetSetting(const std::string& section, const std::string& key) {
        return Tools::QMGetSetting(Tools::kAppName, section, key, "");
    }

    // Web and/or workbook on; the file names, title, tab name and message set.
    static Reports::WebExcel_Specs Specs(bool web, bool book) {
        Reports::WebExcel_Specs s;
        s.HTM_CreateFile = web;
        s.XLS_CreateFile = book;
        s.InputFileName = kInput;
        s.HTM_FileName = kPage;
        s.XLS_FileName = kBook;
        s.HTM_PageTitle = "Test Report";
        s.XLS_WorksheetTabName = "Report";
        s.ProgressBarMessage = "Writing rows...";
        return s;
    }

    // Column headers A1.. with the widths; `fields` input fields, the first the KEY, the
    // second (when keyed twice) the SUB_KEY; output c shows field c with the flags given.
    static void Define(Reports::clsWebExcel& w, const Reports::WebExcel_Specs& specs, int fields,
                       const std::vector<std::int32_t>& flags = {}, bool subKey = false) {
        w.LetWebExcel_Specs(specs);
        for (int c = 1; c <= fields; ++c) {
            const std::string address(1, static_cast<char>('A' + c - 1));
            w.AddCellEntry(10, address + "1", address + "1", Reports::STYLE_COLUMN_HEADER, "H" + std::to_string(c), 1,
                           0, 0);
            const std::int16_t key = c == 1 ? Reports::KEY : (c == 2 && subKey ? Reports::SUB_KEY : Reports::NO_KEY);
            w.AddInputField(static_cast<std::int16_t>(c), {static_cast<std::int16_t>(c), "F", key});
            Reports::WebExcel_OutputField out;
            out.ColumnNumber = static_cast<std::int16_t>(c);
            out.OutputType = Reports::OUTPUT_INPUT_FIELD;
            out.InputFieldA = static_cast<std::int16_t>(c);
            out.FormattingFlags =
                static_cast<std::size_t>(c - 1) < flags.size() ? flags[static_cast<std::size_t>(c - 1)] : 0;
            w.AddOutputField(static_cast<std::int16_t>(c), out);
        }
        w.SetClock([] {
            win::SYSTEMTIME t{};
            t.wYear = 2026;
            t.wMonth = 3;
            t.wDay = 4;
            t.wHour = 14;
            t.wMinute = 5;
            return t;
        });
    }

    // The class names of the page's data rows, in order.
    static std::vector<std::string> RowClasses(const std::string& page) {
        std::vector<std::string> classes;
        const std::regex row("<tr class=\"([A-Za-z0-9_]+)\">");
        for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it)
            classes.push_back((*it)[1]);
        return classes;
    }

    // A reader program's run on a file, its profile inside the sandbox.
    testkit::RunResult Reader(const std::string& program, std::vector<std::string> args) const {
        testkit::RunOptions options;
        options.timeout = std::chrono::minutes(3);
        options.env["HOME"] = box.Root().string();
        return testkit::RunProgram(program, args, options);
    }
    // The page passes xmllint as XML without the network, and as HTML, which exits 0 on
    // errors and only prints them.
    void ExpectPageParses(const std::string& hostPage) const {
        const testkit::RunResult xml = Reader("/usr/bin/xmllint", {"--noout", "--nonet", hostPage});
        EXPECT_EQ(0, xml.exitCode) << xml.err;
        EXPECT_EQ("", xml.out + xml.err);
        const testkit::RunResult html = Reader("/usr/bin/xmllint", {"--html", "--noout", hostPage});
        EXPECT_EQ("", html.out + html.err);
    }
    // The texts of a page's cells as python's HTML parser reads them, one repr a line.
    testkit::RunResult CellTexts(const std::string& hostPage) const {
        return Reader("/usr/bin/python3", {"-c",
                                           "import sys, html.parser\n"
                                           "class P(html.parser.HTMLParser):\n"
                                           "  inside = False\n"
                                           "  def handle_starttag(self, tag, attrs): self.inside = tag == 'td'\n"
                                           "  def handle_endtag(self, tag): self.inside = False\n"
                                           "  def handle_data(self, data):\n"
                                           "    if self.inside: print(repr(data.strip()))\n"
                                           "P().feed(open(sys.argv[1], encoding='cp1252').read())\n",
                                           hostPage});
    }
    // A page's DOM as the headless browser shows it.
    std::string BrowserDom(const std::string& hostPage) const {
        testkit::RunOptions options;
        options.timeout = std::chrono::minutes(2);
        return testkit::RunProgram("/usr/bin/chromium-headless-shell",
                                   {"--no-sandbox", "--user-data-dir=" + (box.Root() / "profile").string(),
                                    "--dump-dom", "file://" + hostPage},
                                   options)
            .out;
    }
    // The workbook converted by the office suite into the sandbox folder `out` as csv or pdf.
    std::filesystem::path Convert(const std::string& winPath, const std::string& kind) const {
        const std::filesystem::path out = box.Root() / "converted";
        const testkit::RunResult run = Reader(
            "/usr/bin/soffice", {"-env:UserInstallation=file://" + (box.Root() / "office-profile").string(),
                                 "--headless", "--convert-to", kind, "--outdir", out.string(), Host(winPath).string()});
        EXPECT_EQ(0, run.exitCode) << run.err;
        return out / (Host(winPath).stem().string() + "." + kind);
    }
};

}  // namespace report_test
