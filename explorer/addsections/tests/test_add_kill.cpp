// An OK of the wizard ended at each fault point of the atomic writer, in a process of its
// own: every section file is whole, no temporary file is left, and the next time the job
// becomes current its pull table and outline list exactly the sections present.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "explorer/addsections/AddExecute.h"
#include "explorer/addsections/tests/addsections_fixture.h"
#include "explorer/projects/PullTable.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"

namespace {

using addsections_test::AddSectionsTest;

// Shared by SetUp, which writes this many master files, by Writer, which passes it to the program
// as its second argument, and by the test, which tries fault counts at and one past it.
constexpr int kSections = 200;

class AddKill : public AddSectionsTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        AddSectionsTest::SetUp();
        for (int i = 1; i <= kSections; ++i) {
            // Adding 1000 keeps every number five digits long: i = 1 gives 01001 and i = 200 gives
            // 01200, so order by name is also order by number.
            const std::string number = "0" + std::to_string(1000 + i);
            Put(std::string(sections_test::kMasterPath) + "\\" + number + ".sec", Sec(number, "T" + number));
        }
    }
    // The fault ends the process it strikes, so the writer runs as a program of its own and gets
    // the fault through QM_FAULT. An empty fault leaves the variable unset.
    testkit::RunResult Writer(const std::string& fault) {
        std::map<std::string, std::string> env;
        if (!fault.empty()) env["QM_FAULT"] = fault;
        return testkit::RunProgram(testkit::TestProgramFolder() / "addsections" / "addsections_writer",
                                   {win::WindowsPath(testkit::BuiltProgramFolder()), std::to_string(kSections)},
                                   {.env = env});
    }
    // Keeps the order of the names given, which the comparison with the pull table relies on.
    // 01001.sec becomes 01001; the size test keeps the subtraction from wrapping on short names
    // and drops a bare ".sec".
    std::vector<std::string> Numbers(const std::vector<std::string>& names) {
        std::vector<std::string> numbers;
        for (const std::string& name : names)
            if (name.size() > 4 && name.substr(name.size() - 4) == ".sec")
                numbers.push_back(name.substr(0, name.size() - 4));
        return numbers;
    }
};

TEST_P(AddKill, TheJobListsExactlyTheSectionsItHolds) {
    for (int n : {1, 7, 120, kSections, kSections + 1}) {
        // Each count starts from an emptied job folder, or sections copied in the previous round
        // would pass for this one's.
        for (const std::string& name : Files(sections_test::kJobSections))
            std::filesystem::remove(sandbox_.HostOf(std::string(sections_test::kJobSections) + "\\" + name));
        const testkit::RunResult killed = Writer(std::string(GetParam()) + ":" + std::to_string(n) + ":exit");
        const std::vector<std::string> names = Files(sections_test::kJobSections);
        // Each copy whole, its last line end kept.
        for (const std::string& name : Numbers(names)) {
            const std::string source = Get(std::string(sections_test::kMasterPath) + "\\" + name + ".sec");
            EXPECT_EQ(Get(std::string(sections_test::kJobSections) + "\\" + name + ".sec"), source) << n << " " << name;
        }
        const bool interrupted = Exists(AddSecs::PendingFile(job_));
        // Ended before its record was written, OK had not begun.
        if (!interrupted && killed.exitCode != 0) {
            EXPECT_TRUE(Numbers(names).empty()) << n;
        }
        if (interrupted) {
            Answer(win::IDOK, "Adding Sections to Job HOSPITAL was interrupted.");
            EXPECT_TRUE(AddSecs::RecoverInterruptedAdd(job_));
        }
        // The folder is read again after any recovery, so a dot file that recovery failed to clear
        // is caught too.
        for (const std::string& name : Files(sections_test::kJobSections))
            EXPECT_NE(name[0], '.') << n << " left " << name;
        std::vector<PullTblEntry> pull;
        FileIO::ReadPullTable(sections_test::kJobSections, pull, nullptr);
        std::vector<std::string> listed;
        for (const PullTblEntry& entry : pull) listed.push_back(Print::MyTrim(entry.Section));
        // Vectors are compared element by element, so a wrong order, a missing entry or a
        // duplicate fails as well.
        EXPECT_EQ(listed, Numbers(Files(sections_test::kJobSections))) << n;
        std::vector<JobOtlEntry> outline;
        FileIO::ReadJobOutline(sections_test::kJobSections, outline, nullptr);
        EXPECT_EQ(outline.size(), listed.size()) << n;
    }
}

// Dropping the seven characters of "atomic." leaves "write" and "rename", because a test name may
// not hold a dot.
INSTANTIATE_TEST_SUITE_P(Points, AddKill, ::testing::Values("atomic.write", "atomic.rename"),
                         [](const auto& info) { return std::string(info.param).substr(7); });

}  // namespace
