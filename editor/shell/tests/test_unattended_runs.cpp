// The editor started for real on a section file, without a display, answering the
// explorer's search and replace requests through the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "editor/core/library_bindings.h"
#include "editor/shell/tests/settings_folder.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

using editor_shell_test::kIniFolder;
constexpr const char* kUnattendedRunsFolder = "C:\\Jobs\\New Hospital";
constexpr const char* kFile = "C:\\Jobs\\New Hospital\\01 10 00 General.sec";
// The line break after the DOCTYPE matters: the saves in these tests that leave the XML format off
// write the section without it. Comparing with this text therefore also shows that the file was
// not rewritten.
constexpr const char* kUnattendedRunsSection =
    "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><PRT><TXT>Cast concrete in place.</TXT></PRT></SEC>\r\n";

// Each test puts its request in the registry, runs the built editor as a separate process, then
// reads the answer from SearchResult and the section from disk. The sandbox is declared first, so
// it outlives the other members.
class EditorShellUnattended : public ::testing::Test {
protected:
    void SetUp() override {
        program = testkit::MakeProgramFolder(box.Root() / "program");
        fs::create_directories(box.HostOf(kIniFolder));
        fs::create_directories(box.HostOf(kUnattendedRunsFolder));
        for (const char* name : {"SECTION.INI", "DOCUMENT.INI", "OTHER.INI"}) {
            fs::copy_file(testkit::SourcePath(std::string("data/IniFiles/") + name),
                          box.HostOf(std::string(kIniFolder) + "\\" + name));
        }
        Set("Ini Files Path", kIniFolder);
        Set("SearchResult", "0");
        // This writes the whole settings file, and a test that calls Options again replaces it
        // rather than adding to it.
        Options("[QMEditor]\r\nUSEXMLFORMAT=0\r\n");
        testkit::Sandbox::WriteHost(box.HostOf(kFile), kUnattendedRunsSection);
    }
    // A failed ASSERT_EQ returns from this helper only. The test is marked as failed but carries
    // on with its next line.
    void Set(const char* name, const char* value) {
        ASSERT_EQ(1, tagLib.WriteRegistryString("FrontEnd", "Settings", name, value));
    }
    std::string Get(const char* name) {
        char value[310] = {};
        tagLib.ReadRegistryString("FrontEnd", "Settings", name, value, 300);
        return value;
    }
    void Options(const std::string& text) {
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"), text);
    }
    // The file name and the switches travel as one argument, joined by a space, although the path
    // has spaces of its own. A non-empty fault is handed to the editor through its environment.
    testkit::RunResult Edit(const std::string& switches, const std::string& fault = {}) {
        // The copy is the editor's program folder, not the built one the test process names.
        std::map<std::string, std::string> env{{"QM_PROGRAM_DIR", program.string()}};
        if (!fault.empty()) env["QM_FAULT"] = fault;
        return testkit::RunProgram(program / "QMEditor", {std::string(kFile) + " " + switches}, {.env = env});
    }
    std::string Section() { return testkit::Sandbox::ReadHost(box.HostOf(kFile)); }
    // The names left in the section's folder.
    std::set<std::string> Left() {
        // The tests compare the whole set of names, so a temporary or backup file left beside the
        // section fails them as surely as a missing section.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(box.HostOf(kUnattendedRunsFolder)))
            names.insert(e.path().filename().string());
        return names;
    }

    testkit::Sandbox box;
    fs::path program;
    editor::CQmTagLibDll tagLib;
};

TEST_F(EditorShellUnattended, SearchFoundAnswersOneAndLeavesTheFileAlone) {
    // The section has the word in lower case, so this hit depends on the ignore-case setting
    // below. The CaseMatters row further down shows the same search failing without it.
    Set("LastSearch", "CONCRETE");
    Set("Ignore Upper and Lower", "1");
    const testkit::RunResult run = Edit("/f/t/u1/aa/y");
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("1", Get("SearchResult"));
    EXPECT_EQ(kUnattendedRunsSection, Section());
    EXPECT_EQ(std::set<std::string>{"01 10 00 General.sec"}, Left());
}

// One search request and the answer expected in SearchResult. The flags are the strings stored in
// the registry.
struct SearchRow {
    const char* name;
    const char* search;  // null: no "LastSearch"
    const char* ignoreCase;
    const char* wholeWord;
    const char* result;
};

class EditorShellUnattendedSearch : public EditorShellUnattended, public ::testing::WithParamInterface<SearchRow> {};

TEST_P(EditorShellUnattendedSearch, AnswersInSearchResult) {
    const SearchRow& r = GetParam();
    // "x" is neither of the answers, so a "0" afterwards must have been written by the run and
    // cannot be left over from SetUp.
    Set("SearchResult", "x");
    // A null search leaves the value unwritten, which is a different case from storing an empty
    // string.
    if (r.search != nullptr) Set("LastSearch", r.search);
    Set("Ignore Upper and Lower", r.ignoreCase);
    Set("Search Whole Word", r.wholeWord);
    const testkit::RunResult run = Edit("/aa/y");
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ(r.result, Get("SearchResult"));
    EXPECT_EQ(kUnattendedRunsSection, Section());
}

// "concre" occurs in the text but ends inside a word, so the whole-word search answers 0.
// "concrete in" spans two words and still counts, since both of its ends fall on word boundaries.
INSTANTIATE_TEST_SUITE_P(Rows, EditorShellUnattendedSearch,
                         ::testing::Values(SearchRow{"NoLastSearch", nullptr, "0", "0", "0"},
                                           SearchRow{"CaseMatters", "CONCRETE", "0", "0", "0"},
                                           SearchRow{"Found", "concrete", "0", "0", "1"},
                                           SearchRow{"PartOfAWord", "concre", "0", "1", "0"},
                                           SearchRow{"WholeWord", "concrete in", "0", "1", "1"},
                                           SearchRow{"Missing", "steel", "1", "0", "0"}),
                         testkit::RowName());

TEST_F(EditorShellUnattended, ReplaceWithMarkingPutsTheOldTextInDelAndTheNewInAddAfterIt) {
    Set("LastSearch", "concrete");
    Set("LastReplace", "masonry");
    Set("Mark Revisions", "1");
    const testkit::RunResult run = Edit("/aa/z");
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("1", Get("SearchResult"));
    // The space on either side of the word stays outside the marks, and the line break after the
    // DOCTYPE is gone while the last one is kept.
    EXPECT_EQ(
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>Cast <DEL>concrete</DEL><ADD>masonry</ADD> in "
        "place.</TXT></PRT></SEC>\r\n",
        Section());
    EXPECT_EQ(std::set<std::string>{"01 10 00 General.sec"}, Left());
}

TEST_F(EditorShellUnattended, ReplaceWithoutMarkingReplacesEveryHitOnce) {
    testkit::Sandbox::WriteHost(box.HostOf(kFile),
                                "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><PRT><TXT>aa aaa</TXT></PRT></SEC>\r\n");
    // The replacement contains the search text, so searching again inside what was just put in
    // would find new hits without end. The five letters of "aa aaa" give exactly five "ab", as
    // "abab ababab".
    Set("LastSearch", "a");
    Set("LastReplace", "ab");
    const testkit::RunResult run = Edit("/nu/z");
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("1", Get("SearchResult"));
    EXPECT_EQ("<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>abab ababab</TXT></PRT></SEC>\r\n", Section());
}

TEST_F(EditorShellUnattended, ReplaceWithoutAHitStillSaves) {
    // The section starts without an XML declaration, so finding "<?xml" afterwards proves that the
    // file was written even though nothing was replaced.
    Options("[QMEditor]\r\nUSEXMLFORMAT=1\r\n");
    Set("LastSearch", "steel");
    Set("LastReplace", "iron");
    const testkit::RunResult run = Edit("/aa/z");
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("0", Get("SearchResult"));
    EXPECT_NE(Section().find("<?xml"), std::string::npos) << Section();
    EXPECT_EQ(std::set<std::string>{"01 10 00 General.sec"}, Left());
}

TEST_F(EditorShellUnattended, SaveAndSearchSearchesThenSaves) {
    Options("[QMEditor]\r\nUSEXMLFORMAT=1\r\n");
    // The word is in the section, so the answer is 1, and the golden file then shows the section
    // saved as XML with its text otherwise searched, not replaced.
    Set("LastSearch", "place");
    const testkit::RunResult run = Edit("/s/y");
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ("1", Get("SearchResult"));
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("editor/shell/tests/fixtures/saved_as_xml.sec"), Section()));
    EXPECT_EQ(std::set<std::string>{"01 10 00 General.sec"}, Left());
}

// The parameter is the name of the point in the save at which the editor is made to stop.
class EditorShellUnattendedKill : public EditorShellUnattended, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorShellUnattendedKill, AKilledSaveOfASectionWithATableLeavesTheOldFileWhole) {
    // The table brings control characters and line breaks of its own, and the text is kept in a
    // variable so that the file can be compared with it byte for byte after the killed run.
    const std::string old =
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><PRT><TXT>Cast concrete in place.</TXT>\x14\r\n<TAB>\r\n"
        "<WBK><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"1\"><ROW><CEL><DTA TYPE=\"STRING\">Slab</DTA></CEL><CEL><DTA "
        "TYPE=\"STRING\">Two pours</DTA></CEL></ROW></TDA></WBK>\r\n\x05\x05\x05</TAB>\x14\r\n</PRT></SEC>\r\n";
    testkit::Sandbox::WriteHost(box.HostOf(kFile), old);
    Set("LastSearch", "concrete");
    Set("LastReplace", "stone");
    // For the first row the fault reads "atomic.write:1:exit". The non-zero exit code checked next
    // shows that the fault really struck, without which an unchanged file would prove nothing.
    const testkit::RunResult killed = Edit("/nu/z", std::string(GetParam()) + ":1:exit");
    EXPECT_NE(0, killed.exitCode) << killed.err;
    EXPECT_EQ(old, Section());
    EXPECT_EQ(std::set<std::string>{"01 10 00 General.sec"}, Left()) << "no temporary file is left";
    // The same request again without the fault, with the registry values still in place: the
    // killed run must not keep a later save from working.
    const testkit::RunResult saved = Edit("/nu/z");
    EXPECT_EQ(0, saved.exitCode) << saved.err;
    const std::string now = Section();
    EXPECT_NE(std::string::npos, now.find("Cast stone in place.")) << now;
    EXPECT_NE(std::string::npos, now.find(">Two pours</DTA>")) << "the table is written with its cells";
}

// Test names may not contain a dot, so the seven characters of "atomic." are cut off, leaving
// "write" and "rename". A new point needs a prefix of the same length.
INSTANTIATE_TEST_SUITE_P(Points, EditorShellUnattendedKill, ::testing::Values("atomic.write", "atomic.rename"),
                         [](const auto& info) { return std::string(info.param).substr(7); });

}  // namespace
