// The commands that rewrite section files in place, run on the sixteen demonstration
// sections: each section keeps every tag, text run and line-break marker the command does
// not name, and its last line end; an XML-form section stays well-formed.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/projects/ProjRec.h"
#include "explorer/sections/FileIO_Revisions.h"
#include "explorer/sections/FileIO_Search.h"
#include "explorer/sections/tests/sections_fixture.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/section_check.h"

namespace {

using sections_test::SectionsTest;
namespace fs = std::filesystem;

// The text with every occurrence of each of the strings taken out.
std::string Without(std::string text, std::initializer_list<std::string_view> strings) {
    for (const std::string_view cut : strings)
        for (std::size_t at = text.find(cut); at != std::string::npos; at = text.find(cut, at))
            text.erase(at, cut.size());
    return text;
}

// The text with every occurrence of search written as replacement.
std::string Replaced(std::string text, std::string_view search, std::string_view replacement) {
    for (std::size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replacement.size()))
        text.replace(at, search.size(), replacement);
    return text;
}

struct CommandRow {
    const char* name;
    // Runs the command on the listed sections of the folder.
    std::function<void(const std::string& folder, SortCollection& sections)> run;
    // What the command is expected to change.
    testkit::Unnamed unnamed;
    // The sections the command leaves in the list (those it changed).
    std::vector<std::string> changed;
};

// Removing a kind of tag, as Remove Change Tags and Remove Highlight Tags run it.
std::function<void(const std::string&, SortCollection&)> RemoveTags(const std::string& tag) {
    return [tag](const std::string& folder, SortCollection& sections) {
        bool markRevisions = false;
        FileIO::GetMatchingSections(folder, 1, tag, sections, "", FileIO::kSearchReplace, false, false, false,
                                    markRevisions);
    };
}

// A replacement across the sections, as Search and Replace runs it, with revision marks or
// without.
std::function<void(const std::string&, SortCollection&)> Replace(const std::string& search,
                                                                 const std::string& replacement,
                                                                 bool markRevisions = false) {
    return [search, replacement, markRevisions](const std::string& folder, SortCollection& sections) {
        bool mark = markRevisions;
        FileIO::GetMatchingSections(folder, 1, search, sections, replacement, FileIO::kSearchReplace, true, false,
                                    false, mark);
    };
}

// Each replaced hit as a revision: the search deleted, the replacement added.
std::string Revised(std::string_view search, std::string_view replacement) {
    return "<DEL>" + std::string(search) + "</DEL><ADD>" + std::string(replacement) + "</ADD>";
}

class DemoSectionCommands : public SectionsTest, public ::testing::WithParamInterface<CommandRow> {
protected:
    void SetUp() override {
        SectionsTest::SetUp();
        UsePrep(sections_test::Prep::Real);
        Projects::CurProj() = job_;
    }
    static fs::path Demo() { return testkit::BuiltProgramFolder() / "Masters" / "DEMO"; }
};

TEST_P(DemoSectionCommands, EachSectionKeepsAllTheCommandDoesNotName) {
    const CommandRow& row = GetParam();
    SortCollection sections;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Demo())) {
        if (entry.path().extension() != ".sec") continue;
        fs::copy_file(entry.path(), sandbox_.HostOf(sections_test::kJobSections) / entry.path().filename());
        names.push_back(entry.path().stem().string());
    }
    ASSERT_EQ(16u, names.size());
    std::sort(names.begin(), names.end());
    List(sections, names);
    row.run(sections_test::kJobSections, sections);

    std::vector<std::string> listed;
    for (const SortObjectRef& item : sections) listed.push_back(item->SValue());
    EXPECT_EQ(row.changed, listed);
    for (const std::string& name : names) {
        const std::string before = testkit::Sandbox::ReadHost(Demo() / (name + ".sec"));
        const fs::path written = sandbox_.HostOf(sections_test::kJobSections) / (name + ".sec");
        const std::string after = testkit::Sandbox::ReadHost(written);
        // The editor's save writes the form its settings name, so a section it saved from the
        // other form is compared without either form's spelling.
        if (testkit::IsXmlForm(before) == testkit::IsXmlForm(after)) {
            EXPECT_EQ("", testkit::SectionDifference(before, after, row.unnamed)) << name;
        } else {
            EXPECT_EQ("", testkit::FormDifference(row.unnamed(before), row.unnamed(after))) << name;
        }
        if (testkit::IsXmlForm(before)) {
            EXPECT_EQ("", testkit::XmlFaults(written)) << name;
        }
        const bool named = std::find(row.changed.begin(), row.changed.end(), name) != row.changed.end();
        if (!named) {
            EXPECT_EQ(before, after) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DemoSectionCommands,
    ::testing::Values(
        CommandRow{"ExecuteRevisions",
                   [](const std::string& folder, SortCollection& sections) {
                       FileIO::ExecuteReviseMatchingSections(folder, 1, sections, "", false);
                   },
                   [](std::string_view text) {
                       return Without(testkit::WithoutBlocks(text, "<DEL>", "</DEL>"), {"<ADD>", "</ADD>"});
                   },
                   {"01500"}},
        CommandRow{"RemoveChangeTags",
                   RemoveTags("<CHG>"),
                   [](std::string_view text) {
                       return Without(std::string(text), {"<CHG>", "</CHG>"});
                   },
                   {"01500"}},
        CommandRow{"RemoveHighlightTags",
                   RemoveTags("<HLS>"),
                   [](std::string_view text) {
                       return Without(std::string(text), {"<HLS>", "</HLS>"});
                   },
                   {}},
        CommandRow{"ReplaceAWordOfTheText",
                   Replace("Contractor", "Builder"),
                   [](std::string_view text) { return Replaced(std::string(text), "Contractor", "Builder"); },
                   {"01330", "01500", "01770"}},
        // A blank in the search or the replacement hands the files to the editor's batch run,
        // whose save keeps every soft line end of the paragraphs it does not change.
        CommandRow{"ReplaceWordsHoldingABlank",
                   Replace("the Contractor", "the Builder"),
                   [](std::string_view text) { return Replaced(std::string(text), "the Contractor", "the Builder"); },
                   {"01330", "01500", "01770"}},
        CommandRow{"ReplaceAWordByWordsHoldingABlank",
                   Replace("Contractor", "Main Party"),
                   [](std::string_view text) { return Replaced(std::string(text), "Contractor", "Main Party"); },
                   {"01330", "01500", "01770"}},
        // A hit in a deleted region stays, one in an added region is replaced plainly.
        CommandRow{"ReplaceWithRevisionMarks",
                   Replace("before", "earlier", true),
                   [](std::string_view text) {
                       return Replaced(Replaced(std::string(text), "<ADD>before ", "<ADD>earlier "),
                                       Revised("before", "earlier"), "before");
                   },
                   {"01330", "01500", "01770", "03300", "04200", "09900"}}),
    testkit::RowName());

}  // namespace
