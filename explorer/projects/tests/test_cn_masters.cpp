// The connected master records: attribute letters read back or measured, the read-only
// probe on the drives of the map, the collection's removal, and the lookups by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/ProjRec.h"
#include "platform/vb_error.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;

// Checks how the folder of a connected master turns into attribute letters and flags, and how the
// collection of masters is searched and changed. A path may carry three letters such as ,y,n,y;
// Add takes three letters as they stand and otherwise measures the folder on disk. The lookups in
// Lib work on the process-wide collection, so the fixture puts a new one in place before and after
// each test, while tests of the collection itself use a local one.
class CnMastersTest : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        Projects::ResetProjects();
    }
    void TearDown() override {
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        FileTest::TearDown();
    }
    // A master folder holding the submittal procedure section only.
    std::string SubmittalMaster() const {
        Write("C:\\M\\HOSPITAL\\01330.sec", "<SEC>");
        return "C:\\M\\HOSPITAL";
    }
};

// A lower-case y counts 1, 2 or 4 by its place from the left, so ,y,n,y gives 1 + 4 = 5.
struct SuffixCase {
    const char* name;
    const char* suffix;
    std::int16_t flags;
};

class StoredLetters : public CnMastersTest, public ::testing::WithParamInterface<SuffixCase> {};

// The folder holds the submittal section and is writable, so measuring gives 1: any other
// value shows that the stored letters were taken without looking at the disk. Letters of
// the right length are never measured again: upper-case ones set nothing.
TEST_P(StoredLetters, GiveFlagsOrAreMeasuredAfresh) {
    const std::string folder = SubmittalMaster();
    ConnectedMasterRef master = CnMasters().Add(folder, folder + GetParam().suffix, "HOSPITAL");
    EXPECT_EQ(master->Flags(), GetParam().flags);
    // The letters are cut off the path even where their count is wrong and the folder is measured.
    EXPECT_EQ(master->path(), folder);
    EXPECT_EQ(master->WorkPath(), folder);
    EXPECT_EQ(master->Master(), "HOSPITAL");
    EXPECT_EQ(master->Title(), "");
    EXPECT_FALSE(master->CheckedTitle());
    EXPECT_EQ(master->FoundFiles(), nullptr);
    EXPECT_EQ(master->RevisedFiles(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(CnMasters, StoredLetters,
                         ::testing::Values(SuffixCase{"YesNoYes", ",y,n,y", 5}, SuffixCase{"AllYes", ",y,y,y", 7},
                                           SuffixCase{"AllNo", ",n,n,n", 0}, SuffixCase{"OnlyAddSec", ",n,y,n", 2},
                                           SuffixCase{"UpperCaseSetNothing", ",Y,N,Y", 0},
                                           SuffixCase{"ShortSuffixMeasured", ",y,n", 1},
                                           SuffixCase{"LongSuffixMeasured", ",y,n,y,y", 1},
                                           SuffixCase{"NoSuffixMeasured", "", 1}),
                         testkit::RowName());

// Each drive of the map and what the probe makes of a master folder on it.
struct DriveCase {
    const char* name;
    char letter;
    testkit::DriveSpec spec;
    bool mapped;
    const char* extras;
};

class ReadOnlyProbe : public CnMastersTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(ReadOnlyProbe, MeasuresTheDriveAndLeavesNoProbeFile) {
    const DriveCase& row = GetParam();
    const std::string folder = std::string(1, row.letter) + ":\\MASTERS\\CLINIC";
    if (row.mapped) {
        // The drive starts with the default spec and takes the row's own once its folder and
        // section exist.
        const fs::path root = box.AddDrive(row.letter, {});
        fs::create_directories(root / "MASTERS" / "CLINIC");
        testkit::Sandbox::WriteHost(root / "MASTERS" / "CLINIC" / "01 42 00.sec", "<SEC>");
        box.SetDrive(row.letter, row.spec);
    }
    EXPECT_EQ(Lib::GetMasterExtras(folder), folder + row.extras);
    if (row.mapped) {
        EXPECT_FALSE(Exists(folder + "\\xyztemp1"));
    }
}

// The section 01 42 00 sets the second letter on the mapped rows; the third is y where the folder
// cannot be written. A drive with no free bytes still counts as writable, and a missing root
// counts as read-only with nothing found.
INSTANTIATE_TEST_SUITE_P(CnMasters, ReadOnlyProbe,
                         ::testing::Values(DriveCase{"Writable", 'F', {}, true, ",n,y,n"},
                                           DriveCase{"CdRom", 'E', {.type = "cdrom"}, true, ",n,y,y"},
                                           DriveCase{"ReadOnlyDrive", 'R', {.readOnly = true}, true, ",n,y,y"},
                                           DriveCase{"FullDrive", 'G', {.free = 0}, true, ",n,y,n"},
                                           DriveCase{"MissingRoot", 'Q', {}, false, ",n,n,y"}),
                         testkit::RowName());

// The probe uses this same name and removes it afterwards, so a file called xyztemp1 in a master
// folder is lost; it does not make the folder read-only.
TEST_F(CnMastersTest, ALeftoverProbeFileIsRemoved) {
    Write("C:\\M\\CLINIC\\xyztemp1", "old");
    EXPECT_EQ(Lib::GetMasterExtras("C:\\M\\CLINIC"), "C:\\M\\CLINIC,n,n,n");
    EXPECT_FALSE(Exists("C:\\M\\CLINIC\\xyztemp1"));
}

TEST_F(CnMastersTest, AttributeQueriesFoldTheNameButFolderLookupsDoNot) {
    // The arguments are the work folder, the path with its letters, and the name.
    Projects::gCnMasters()->Add("C:\\QM\\Masters\\HOSPITAL", "R:\\HOSPITAL,y,n,y", "HOSPITAL");
    Projects::gCnMasters()->Add("C:\\M\\CLINIC", "C:\\M\\CLINIC,n,y,n", "CLINIC");
    EXPECT_TRUE(Lib::CMasterHasAttribute("hospital", ConnectedMaster::kReadOnly));
    EXPECT_TRUE(Lib::CMasterHasAttribute("Hospital", ConnectedMaster::kHasSubSec));
    EXPECT_FALSE(Lib::CMasterHasAttribute("hospital", ConnectedMaster::kHasAddSec));
    // One matching bit is enough: CLINIC has kHasAddSec but not kReadOnly.
    EXPECT_TRUE(Lib::CMasterHasAttribute("clinic", ConnectedMaster::kHasAddSec | ConnectedMaster::kReadOnly));
    EXPECT_FALSE(Lib::CMasterHasAttribute("SCHOOL", ConnectedMaster::kReadOnly));

    // Here the case must match, and an unknown name gives an empty string, not an error. The flag
    // chooses between the master's own path (false) and its work folder (true).
    EXPECT_EQ(Lib::GetMasterDir("hospital", false), "");
    EXPECT_EQ(Lib::GetMasterDir("HOSPITAL", false), "R:\\HOSPITAL");
    EXPECT_EQ(Lib::GetMasterDir("HOSPITAL", true), "C:\\QM\\Masters\\HOSPITAL");
}

TEST_F(CnMastersTest, IsConnectedComparesTheFolderNameWithoutCase) {
    // A trailing pulldata is passed over, so this master answers to School and not to pulldata.
    Projects::gCnMasters()->Add("C:\\M\\SCHOOL", "C:\\M\\School\\pulldata,n,n,n", "SCHOOL");
    EXPECT_TRUE(Lib::IsConnected("school"));
    EXPECT_TRUE(Lib::IsConnected("SCHOOL"));
    EXPECT_FALSE(Lib::IsConnected("pulldata"));
    EXPECT_FALSE(Lib::IsConnected("SCHOOL2"));
}

TEST_F(CnMastersTest, RemoveReleasesTheFoundFilesAndKeepsOrder) {
    CnMasters masters;
    ConnectedMasterRef first = masters.Add("C:\\A", "C:\\A,n,n,n", "A");
    masters.Add("C:\\B", "C:\\B,n,n,n", "B", "keyB");
    masters.Add("C:\\C", "C:\\C,n,n,n", "C");
    auto found = std::make_shared<SortCollection>();
    first->FoundFiles(found);
    first->RevisedFiles(found);
    // Positions count from 1. The reference held in first keeps the record alive, so its fields
    // can be checked after the removal, which clears the found files but not the revised ones.
    masters.Remove(1);
    EXPECT_EQ(first->FoundFiles(), nullptr);
    EXPECT_EQ(first->RevisedFiles(), found);
    ASSERT_EQ(masters.Count(), 2);
    // B moves down to position 1, and its key still finds it whatever the case.
    EXPECT_EQ(masters.Item(1)->Master(), "B");
    EXPECT_EQ(masters.Item(std::string("KEYB"))->Master(), "B");
    std::string order;
    for (const ConnectedMasterRef& master : masters) order += master->Master();
    EXPECT_EQ(order, "BC");
}

TEST_F(CnMastersTest, BadPositionsAndKeysAreErrorsOfTheCollection) {
    CnMasters masters;
    masters.Add("C:\\A", "C:\\A,n,n,n", "A", "a");
    struct Row {
        IndexKey index;
        std::int32_t error;
    };
    // With one record held, 0 and 2 lie on either side of the valid positions and give error 9; a
    // key that is not there gives 5.
    for (const Row& row : {Row{0, 9}, Row{2, 9}, Row{std::string("b"), 5}}) {
        try {
            masters.Item(row.index);
            ADD_FAILURE() << "no error for error " << row.error;
        } catch (const vb::Error& error) {
            EXPECT_EQ(error.Number(), row.error);
        }
    }
    try {
        // Keys are compared without case, so A clashes with the a already held; the count below
        // shows that the failed Add left nothing behind.
        masters.Add("C:\\B", "C:\\B,n,n,n", "B", "A");
        ADD_FAILURE() << "a key held twice";
    } catch (const vb::Error& error) {
        EXPECT_EQ(error.Number(), 457);
    }
    EXPECT_EQ(masters.Count(), 1);
}

TEST_F(CnMastersTest, SpecialSectionLookupsNameTheSectionFound) {
    Write("C:\\M\\CLINIC\\01 33 00.sec", "<SEC>");
    Write("C:\\M\\CLINIC\\01090.sec", "<SEC>");
    Write("C:\\M\\EMPTY\\README.txt", "");
    // The name is written when a section is found and otherwise left as it was, so a caller must
    // go by the result, not by the name.
    std::string name = "untouched";
    EXPECT_TRUE(Lib::QMHasSubSec("C:\\M\\CLINIC", name));
    EXPECT_EQ(name, "01 33 00");
    EXPECT_TRUE(Lib::QMHasAddSec("C:\\M\\CLINIC", name));
    // Old and new section numbers both count: 01330 and 01 33 00 for one lookup, 01090 and 01 42
    // 00 for the other.
    EXPECT_EQ(name, "01090");
    name = "untouched";
    EXPECT_FALSE(Lib::QMHasSubSec("C:\\M\\EMPTY", name));
    EXPECT_FALSE(Lib::QMHasAddSec("", name));
    EXPECT_EQ(name, "untouched");
}

}  // namespace
