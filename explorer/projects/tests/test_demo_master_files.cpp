// The files that make data/Masters/DEMO a master, as the project store writes them: its
// pull table from the sections' titles, its header and the marker of unified submittal
// formatting. Run with QM_UPDATE_GOLDEN=1, the test writes them into data/Masters/DEMO.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "explorer/base/SortCollection.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/PullTable.h"
#include "testkit/golden.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMasterPath = "C:\\QM\\Masters\\DEMO";
constexpr const char* kMarkerText = "Using unified submittal formatting - ";

fs::path Demo(const std::string& name) { return testkit::SourcePath("data/Masters/DEMO/" + name); }

// The text of a section's title element.
std::string TitleOf(const fs::path& section) {
    const std::string text = testkit::Sandbox::ReadHost(section);
    const std::size_t begin = text.find("<STL>") + 5;
    return text.substr(begin, text.find("</STL>") - begin);
}

// The header as the properties dialog fills it for the demonstration master.
MasterInfo DemoHeader() {
    MasterInfo info{};
    info.SubType = 1;
    SetField(info.Title, "Demonstration Master", ' ');
    SetField(info.SubFmt, "3", ' ');
    SetField(info.Version, "2.0", ' ');
    SetField(info.disc, "DEMO-2", ' ');
    SetField(info.pSpecifier, "Ellen Quarrie", ' ');
    // Divisions 00 to 16: general requirements, concrete and masonry, metals and wood,
    // the envelope, doors and finishes, electrical.
    SetField(info.DivSpecs0to16,
             "|Ellen Quarrie||Ellen Quarrie|Tomas Brannagh|Tomas Brannagh|Tomas Brannagh|"
             "Ines Colquhar|Ines Colquhar|Ines Colquhar|||||||Rafe Duncombe|",
             ' ');
    SetField(info.Comments,
             "Sections of a small public library, of invented text, to show what the programs "
             "do: references, submittals, tailoring options, both units, brackets and revision "
             "marks.",
             ' ');
    info.ViewPrefs = ViewPrefs::Revisions;
    SetField(info.DivSpecs17to49, "", ' ');
    return info;
}

class DemoMasterFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Projects::ResetProjects();
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        Projects::gWorkDirs().clear();
        fs::create_directories(box.HostOf(kMasterPath));
    }
    std::string Written(const std::string& name) const {
        return testkit::Sandbox::ReadHost(box.HostOf(std::string(kMasterPath) + "\\" + name));
    }

    testkit::Sandbox box;
    ProjRec master{.Name = "DEMO", .PType = Projects::kMaster, .path = kMasterPath};
};

TEST_F(DemoMasterFiles, ArePullTableHeaderAndMarkerOfTheProjectStore) {
    SortCollection sections;
    for (const auto& entry : fs::directory_iterator(testkit::SourcePath("data/Masters/DEMO"))) {
        if (entry.path().extension() != ".sec") continue;
        std::dynamic_pointer_cast<SOPullTblRec>(sections.Add(entry.path().stem().string(), 2))
            ->Title(TitleOf(entry.path()));
    }
    ASSERT_GE(FileIO::SetPullTable(master, &sections, ""), 12);
    EXPECT_TRUE(testkit::MatchesGolden(Demo("pull.tbl"), Written("pull.tbl")));

    ASSERT_TRUE(FileIO::SetMasterInfo(master, DemoHeader()));
    EXPECT_TRUE(testkit::MatchesGolden(Demo("wmaster.hdr"), Written("wmaster.hdr")));
    // The marker carries the date it was made; only its presence counts.
    const std::string marker = Written("newsubfm.hdr");
    EXPECT_EQ(0u, marker.find(kMarkerText));
    if (testkit::GoldenUpdate() && !fs::exists(Demo("newsubfm.hdr")))
        testkit::Sandbox::WriteHost(Demo("newsubfm.hdr"), marker);
    EXPECT_EQ(0u, testkit::Sandbox::ReadHost(Demo("newsubfm.hdr")).find(kMarkerText));

    MasterInfo read{};
    ASSERT_TRUE(FileIO::GetMasterInfo(master, read, ""));
    EXPECT_EQ(1, read.SubType);
}

}  // namespace
