#pragma once
// A report writer in a sandbox: C:\R holds the input file in.txt; the small report of
// report_definition.h is defined on demand.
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
#include "explorer/reports/tests/report_definition.h"
#include "testkit/program_runner.h"

namespace report_test {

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

    static Reports::WebExcel_Specs Specs(bool web, bool book) { return ReportSpecs(web, book); }
    static void Define(Reports::clsWebExcel& w, const Reports::WebExcel_Specs& specs, int fields,
                       const std::vector<std::int32_t>& flags = {}, bool subKey = false) {
        DefineReport(w, specs, fields, flags, subKey);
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
