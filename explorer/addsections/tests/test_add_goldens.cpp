// OK of the wizard on small projects laid out from cases/ok/<case>/input: after each OK the
// drive's QM folder and the Trash hold exactly the files of cases/ok/<case>/<step>.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "explorer/addsections/AddExecute.h"
#include "explorer/addsections/tests/addsections_fixture.h"
#include "testkit/folder_tree.h"
#include "testkit/golden.h"

namespace {

namespace fs = std::filesystem;

using AddSecs::OutlineColumn;
using addsections_test::kMaster2Path;

struct Row {
    const char* action;
    const char* source;
    const char* section;
    const char* title;
    const char* origin;
};

// One OK: the boxes it shows, whether it succeeds, and the folder of what it leaves.
struct Step {
    std::vector<const char*> boxes;
    bool ok;
    const char* expected;
};

struct OkCase {
    const char* name;
    const char* folder;
    bool job;  // the job HOSPITAL, else the master MAST1
    bool sections;
    std::vector<Row> rows;
    OutlineColumn order;
    std::vector<Step> steps;
};

const Row kReplacement[] = {
    {"Delete", "MAST1", "01100", "SUMMARY OF WORK", ""},
    {"Add Section", "MAST2", "01100", "SUMMARY OF WORK", kMaster2Path},
    {"Add Section", "MAST2", "01200", "PRICE AND PAYMENT PROCEDURES", kMaster2Path},
};

std::vector<Row> Replacement() { return {std::begin(kReplacement), std::end(kReplacement)}; }

const std::vector<Step> kReplaced = {{{}, true, "expected"}};

const OkCase kCases[] = {
    // The old section goes to the Trash and the other master's replaces it, in every order.
    {"ReplacementByAction", "replacement", true, true, Replacement(), OutlineColumn::Action, kReplaced},
    {"ReplacementBySource", "replacement", true, true, Replacement(), OutlineColumn::Source, kReplaced},
    {"ReplacementBySection", "replacement", true, true, Replacement(), OutlineColumn::Section, kReplaced},
    {"ReplacementByTitle", "replacement", true, true, Replacement(), OutlineColumn::Title, kReplaced},
    // A failed row leaves the old section and the lists as they were; the second OK has the
    // addition done and runs the after-steps.
    {"OverwriteWhoseSourceVanished",
     "vanished_source",
     true,
     true,
     {{"Overwrite Section", "MAST2", "01100", "SUMMARY OF WORK", kMaster2Path},
      {"Add Section", "MAST2", "01400", "QUALITY REQUIREMENTS", kMaster2Path},
      {"", "MAST1", "01300", "ADMINISTRATIVE REQUIREMENTS", ""}},
     OutlineColumn::Section,
     {{{"Could not find Section file C:\\QM\\Masters\\MAST2\\01100.sec", "Some actions were not successful"},
       false,
       "expected"},
      {{}, true, "expected_second"}}},
    // A document copied under its new name, with its own extension; another deleted.
    {"QmDocuments",
     "documents",
     true,
     false,
     {{"Add QM Document", "MAST2", "SITENOTE", "Site notes", "C:\\QM\\Masters\\MAST2\\Meeting.doc"},
      {"Delete", "HOSPITAL", "OLDNOTES", "Old notes", ".doc"}},
     OutlineColumn::Section,
     {{{}, true, "expected"}}},
    // A master takes a section of another and has one of its own overwritten.
    {"AMaster",
     "master",
     false,
     true,
     {{"Add Section", "MAST2", "01200", "PRICE AND PAYMENT PROCEDURES", kMaster2Path},
      {"Overwrite Section", "MAST2", "01100", "SUMMARY OF WORK", kMaster2Path}},
     OutlineColumn::Section,
     {{{}, true, "expected"}}},
    // A section made from a template, its placeholders filled.
    {"ATemplateSection",
     "template",
     true,
     true,
     {{"Add Template", "BLANK", "01330", "SUBMITTAL PROCEDURES", "C:\\QM\\Templates"}},
     OutlineColumn::Section,
     {{{}, true, "expected"}}},
};

class AddGoldens : public addsections_test::AddSectionsTest, public ::testing::WithParamInterface<OkCase> {
protected:
    void SetUp() override {
        casesFolder_ = "explorer/addsections/tests/cases/ok/";
        AddSectionsTest::SetUp();
    }
    // The produced folder matches the golden one file for file; an update writes the
    // produced files into it.
    void ExpectFolder(const fs::path& produced, const fs::path& golden) {
        const std::map<std::string, std::string> files = testkit::ReadTree(produced);
        for (const auto& [name, bytes] : files) EXPECT_TRUE(testkit::MatchesGolden(golden / name, bytes)) << name;
        for (const auto& [name, bytes] : testkit::ReadTree(golden))
            EXPECT_EQ(files.count(name), 1u) << "missing: " << name;
    }
};

TEST_P(AddGoldens, TheFoldersAfterEachOkAreTheGoldenOnes) {
    const OkCase& c = GetParam();
    LayOut(c.folder);
    Connect();
    AddSecs::ContentsList list;
    for (const Row& row : c.rows) list.SaveItem(row.action, row.source, row.section, row.title, row.origin);
    list.ColumnClick(c.order);
    const AddSecs::ExecuteTarget target{c.job ? job_ : master_, c.sections, "MAST1"};
    for (const Step& step : c.steps) {
        for (const char* box : step.boxes) Answer(win::IDOK, box);
        EXPECT_EQ(AddSecs::CarryOut(list, target), step.ok)
            << step.expected << " " << testing::PrintToString(Actions(list));
        const fs::path expected = CaseFolder(c.folder) / step.expected;
        ExpectFolder(sandbox_.DriveFolder('C') / "QM", expected / "QM");
        ExpectFolder(sandbox_.Root() / "data" / "Trash" / "files", expected / "Trash");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AddGoldens, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
