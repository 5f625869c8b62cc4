// Section files read and written again: each case folder holds an input file (with its
// include files and an "options" file of editor options and view settings) and the files
// expected after one open and save; a second open and save gives the same bytes. A case
// with WELLFORMED=1 has its saved files read by xmllint as well-formed XML.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "editor/core/tests/section_view.h"
#include "testkit/section_check.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "C:\\Jobs\\HOSPITAL";

fs::path CasesFolder() { return testkit::SourcePath("editor/core/tests/cases"); }

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(CasesFolder())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> ReadOptions(const fs::path& file) {
    std::map<std::string, std::string> options;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t eq = line.find('=');
        if (eq != std::string::npos) options[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return options;
}

class EditorRoundTripTest : public editor_test::EditorSandboxTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EditorSandboxTest::SetUp();
        InstallTagFiles();
        editor::SetMainFrame(&frame);
    }
    void TearDown() override {
        editor::SetMainFrame(nullptr);
        EXPECT_TRUE(box.Ui().Done());
        EditorSandboxTest::TearDown();
    }
    // Opens and saves the file once, with the case's view when it has one and the tags it
    // hides hidden, as the view's display options hide them.
    void OpenAndSave(const std::string& path, bool withView) {
        editor::CQMEditorDoc doc;
        ASSERT_EQ(1, doc.OpenFile(path.c_str()));
        if (withView) doc.SetView(&view);
        for (const std::string& name : hidden) {
            editor::TagDef* def = doc.FindTagDef(name);
            ASSERT_NE(nullptr, def) << name;
            def->SetFontBit(editor::kFontHidden, true);
        }
        ASSERT_EQ(1, doc.SaveFile(path));
    }
    editor::MainFrameValues frame;
    editor_test::SectionView view;
    std::vector<std::string> hidden;
};

TEST_P(EditorRoundTripTest, SavesAsExpectedAndAgainTheSame) {
    const fs::path folder = CasesFolder() / GetParam();
    std::map<std::string, std::string> options = ReadOptions(folder / "input" / "options");
    auto flag = [&](const char* key, int def) { return options.count(key) != 0 ? std::stoi(options[key]) : def; };
    frame.options.useXmlFormat = flag("USEXMLFORMAT", 1);
    frame.options.convertHex14ForXml = flag("CONVERTHEX14FORXML", 1);
    frame.options.convertBlSpaces = flag("CONVERTBLSPACES", 1);
    frame.options.xmlUseXsl = flag("XMLUSEXSL", 0);
    frame.options.addTextLineBreaks = flag("ADDTEXTLINEBREAKS", 1);
    frame.options.alternateDisplay = options["Alternate Display"];
    view.strip = flag("STRIPEMPTYWHITE", 1) != 0;
    view.lines = flag("STRIPLINES", 0) != 0;
    view.rounded = flag("ROUNDED", 0) != 0;
    const bool withView = flag("VIEW", 0) != 0;
    if (!options["HIDDEN"].empty()) hidden.push_back(options["HIDDEN"]);
    const std::string main = options["FILE"];
    ASSERT_FALSE(main.empty());

    const fs::path host = box.HostOf(kFolder);
    fs::create_directories(host);
    for (const auto& entry : fs::directory_iterator(folder / "input")) {
        if (entry.path().filename() != "options") fs::copy_file(entry.path(), host / entry.path().filename());
    }
    const std::string path = std::string(kFolder) + "\\" + main;
    OpenAndSave(path, withView);
    std::map<std::string, std::string> first;
    for (const auto& entry : fs::directory_iterator(folder / "expected")) {
        const std::string name = entry.path().filename().string();
        first[name] = testkit::Sandbox::ReadHost(host / name);
        EXPECT_TRUE(testkit::MatchesGolden(entry.path(), first[name])) << name;
        if (flag("WELLFORMED", 0) != 0) {
            EXPECT_EQ("", testkit::XmlFaults(host / name)) << name;
        }
    }
    if (!fs::exists(folder / "expected" / main)) {
        EXPECT_TRUE(testkit::MatchesGolden(folder / "expected" / main, testkit::Sandbox::ReadHost(host / main)));
    }
    OpenAndSave(path, withView);
    for (const auto& [name, bytes] : first) {
        EXPECT_TRUE(testkit::SameBytes(bytes, testkit::Sandbox::ReadHost(host / name))) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorRoundTripTest, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

}  // namespace

// Heads and the root tag they give: the root tag is one tag on one line, else the next
// candidate of an XML head is taken and a DOCTYPE head is no section head.
struct HeadCase {
    const char* name;
    const char* head;
    const char* rootTag;
};

class EditorSectionHeadTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(EditorSectionHeadTest, GivesTheRootTag) {
    editor::SectionHead parsed;
    const std::string head = GetParam().head;
    const int at = editor::ParseSectionHead(head, parsed);
    const std::string expected = GetParam().rootTag;
    EXPECT_EQ(expected.empty() ? 0 : static_cast<int>(head.find(expected)), at);
    EXPECT_EQ(expected, at > 0 ? parsed.rootTag : std::string());
}

INSTANTIATE_TEST_SUITE_P(
    Heads, EditorSectionHeadTest,
    ::testing::Values(HeadCase{"doctype", "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT>", "<SEC>"},
                      HeadCase{"doctype_root_holding_a_tag", "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC a<b><PRT>", ""},
                      HeadCase{"doctype_root_across_lines", "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC \r\n><PRT>", ""},
                      HeadCase{"xml", "<?xml version=\"1.0\"?><SEC s=\"quillmarkSEC.xsd\"><PRT>",
                               "<SEC s=\"quillmarkSEC.xsd\">"},
                      HeadCase{"xml_first_candidate_holding_a_tag",
                               "<?xml version=\"1.0\"?><SEC x<!DOCTYPE SEC \"quillmarkSEC.xsd\"><SEC>", "<SEC>"},
                      HeadCase{"xml_no_whole_candidate", "<?xml version=\"1.0\"?><SEC x<b quillmarkSEC.xsd", ""}),
    [](const auto& info) { return std::string(info.param.name); });
