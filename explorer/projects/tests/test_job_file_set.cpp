// The job files of one properties OK as one set: at the open of the job, a set whose
// record is there is finished with the files the record names, one without its record is
// undone, and nothing staged stays either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/projects/JobFileSet.h"
#include "testkit/row_name.h"

namespace {

constexpr const char* kPulldata = "C:\\QM\\Jobs\\JOB1\\pulldata\\";
const std::vector<std::string> kSet = {"wjob.hdr", "wjob.drv", "Wjob2.hdr", "wjob.dft"};

class JobFileSet : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        for (const std::string& name : kSet) {
            Write(kPulldata + name, "old " + name);
            Write(kPulldata + FileIO::StagedName(name), "new " + name);
        }
    }
    // Which of the set's files are new, as "o" or "n" each, and whether anything staged or the
    // record is left.
    std::string State() const {
        std::string state;
        for (const std::string& name : kSet) state += Read(kPulldata + name) == "new " + name ? "n" : "o";
        for (const std::string& name : kSet)
            if (Exists(kPulldata + FileIO::StagedName(name))) state += " staged " + name;
        if (Exists(std::string(kPulldata) + FileIO::kJobFileSetMarker)) state += " record";
        return state;
    }
    ProjRec job_{.Name = "JOB1", .PType = 1, .path = "C:\\QM\\Jobs\\JOB1"};
};

struct RecordRow {
    const char* name;
    const char* record;  // nullptr: none
    const char* state;
};

class JobFileSetAtOpen : public JobFileSet, public ::testing::WithParamInterface<RecordRow> {};

TEST_P(JobFileSetAtOpen, FinishesWhatTheRecordNamesAndThrowsTheRestAway) {
    if (GetParam().record != nullptr) Write(std::string(kPulldata) + FileIO::kJobFileSetMarker, GetParam().record);
    EXPECT_EQ(GetParam().record != nullptr, FileIO::FinishJobFileSet(job_));
    EXPECT_EQ(GetParam().state, State());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JobFileSetAtOpen,
    ::testing::Values(RecordRow{"NoRecord", nullptr, "oooo"},
                      RecordRow{"WholeSet", "wjob.hdr\r\nwjob.drv\r\nWjob2.hdr\r\nwjob.dft\r\n", "nnnn"},
                      RecordRow{"NamesInAnyCase", "WJOB.HDR\nwjob2.hdr", "nono"},
                      RecordRow{"PartOfTheSet", "wjob.dft\r\n", "ooon"},
                      RecordRow{"OtherNamesIgnored", "..\\..\\wjob.hdr\r\nwjob.hdr.new\r\nPULL.TBL\r\n", "oooo"},
                      RecordRow{"Empty", "", "oooo"}),
    testkit::RowName());

// A commit puts every staged file in place and leaves no record.
TEST_F(JobFileSet, ACommitPutsEveryStagedFileInPlace) {
    FileIO::JobFileSet set(job_);
    for (const std::string& name : kSet) set.AddStaged(name);
    EXPECT_TRUE(set.Commit());
    EXPECT_EQ("nnnn", State());
}

// A set dropped before its commit leaves the old files and nothing staged.
TEST_F(JobFileSet, ASetDroppedBeforeItsCommitLeavesTheOldFiles) {
    {
        FileIO::JobFileSet set(job_);
        set.AddStaged("wjob.hdr");
    }
    EXPECT_EQ("oooo", State());
}

}  // namespace
