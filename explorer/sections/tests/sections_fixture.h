#pragma once
// The section operations' tests: a sandbox with the stand-in print-preparation library, a
// master MAST1 and a job HOSPITAL on drive C:, the common forms the operations ask through
// made headless (the scripted UI answers them), and golden cases laid out from
// cases/<name>/input and compared with cases/<name>/expected.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "explorer/base/CommonForms.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/SortCollection.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/tests/prep_fixture.h"
#include "platform/file_io.h"
#include "testkit/golden.h"

namespace sections_test {

namespace fs = std::filesystem;

constexpr const char* kMasterPath = "C:\\QM\\Masters\\MAST1";
constexpr const char* kJobPath = "C:\\QM\\Jobs\\HOSPITAL";
constexpr const char* kJobSections = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";

// dlgConfirmOverwrite without a window: the scripted answer sets its answer.
class HeadlessOverwrite : public CommonForms::ConfirmOverwriteForm {
public:
    std::string FormName() const override { return "dlgConfirmOverwrite"; }
    std::string FormTitle() const override { return "Confirm Overwrite"; }
    int RunModal() override { return 0; }
    void Fill(const CommonForms::ConfirmOverwriteTexts& texts) override { filled = texts; }
    CommonForms::ConfirmOverwriteTexts filled;
};

// Which print-preparation library the test's program folder holds.
enum class Prep { StandIn, Real };

// The name of a row run on one of the libraries: the row's name and the library's.
struct RowOnPrepName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Row, Prep>>& info) const {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Prep::Real ? "OnRealPrep" : "OnStandIn");
    }
};

class SectionsTest : public prep_fixture::PrepTest {
protected:
    // The built library (in the build's program folder beside the tests) in place of the
    // stand-in, for the tests that run on both.
    void UsePrep(Prep prep) {
        if (prep == Prep::Real)
            program_.Put("libQmPrep32.so", testkit::TestProgramFolder().parent_path() / "bin" / "libQmPrep32.so");
    }

    void SetUp() override {
        PrepTest::SetUp();
        CommonForms::RegisterMakers({.dlgConfirmOverwrite = [] { return std::make_unique<HeadlessOverwrite>(); }});
        MainWindow::Settings() = {};
        master_ = {.Name = "MAST1", .PType = Projects::kMaster, .path = kMasterPath};
        job_ = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = kJobPath};
        MakeFolder(kMasterPath);
        MakeFolder(kJobSections);
    }
    void TearDown() override {
        CommonForms::RegisterMakers({});
        PrepTest::TearDown();
    }

    // The job's header files: default master MAST1, the view preferences and submittal type.
    void SetJobHeaders(std::int32_t viewPrefs, std::int16_t subType = 0) {
        JobDrvInfo drv{};
        std::memcpy(drv.DefMaster, "MAST1", 5);
        ASSERT_TRUE(FileIO::SetJobDrvInfo(job_, drv));
        JobOthInfo oth;
        oth.ViewPrefs = viewPrefs;
        oth.SubType = subType;
        ASSERT_TRUE(FileIO::SetJobOthInfo(job_, oth));
        job_.ViewPrefs = viewPrefs;
    }

    // A golden case's folder, under the source tree's folder of cases of these tests.
    fs::path CaseFolder(const std::string& name) const { return testkit::SourcePath(casesFolder_ + name); }
    // Copies the case's input tree onto drive C:.
    void LayOut(const std::string& name) {
        const fs::path input = CaseFolder(name) / "input";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(input)) {
            const fs::path to = sandbox_.DriveFolder('C') / fs::relative(entry.path(), input);
            if (entry.is_directory()) fs::create_directories(to);
            else fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
        }
    }
    // Every file of the case's expected tree matches drive C:'s, after normalize (which
    // may blank out what changes from run to run).
    using Normalize = std::function<std::string(const std::string& winPath, std::string bytes)>;
    void ExpectCase(const std::string& name, const Normalize& normalize = {}) {
        const fs::path expected = CaseFolder(name) / "expected";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(expected)) {
            if (entry.is_directory()) continue;
            const std::string produced = "C:\\" + fs::relative(entry.path(), expected).string();
            std::string winPath = produced;
            std::replace(winPath.begin(), winPath.end(), '/', '\\');
            EXPECT_TRUE(win::ReadFileBytes(winPath).has_value()) << winPath;
            const std::string bytes = normalize ? normalize(winPath, Read(winPath)) : Read(winPath);
            EXPECT_TRUE(testkit::MatchesGolden(entry.path(), bytes));
        }
    }
    // The names of the files in a folder of drive C:, sorted.
    std::vector<std::string> Files(const std::string& winFolder) const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(sandbox_.HostOf(winFolder)))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A file's bytes found as Windows finds it (names without case); "" when missing.
    static std::string Read(const std::string& winPath) { return win::ReadFileBytes(winPath).value_or(""); }
    static void List(SortCollection& list, const std::vector<std::string>& numbers) {
        for (const std::string& number : numbers) list.Add(number, 0);
    }
    void Answer(int id, const std::string& part) { sandbox_.Ui().AnswerMessage(id, part); }

    ProjRec master_;
    ProjRec job_;
    std::string casesFolder_ = "explorer/sections/tests/cases/";
};

}  // namespace sections_test
