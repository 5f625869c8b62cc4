#pragma once
// A working directory C:\QM: the demo master (copied from the built program folder)
// connected and default, a second master, a job; the main window's settings emptied and the
// folder browser answering from a list, before and after each test.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/tests/workdirs_fixture.h"

namespace {

class DemoWorkDirTest : public workdirs_test::ProjectFolderTest {
protected:
    void SetUp() override {
        ProjectFolderTest::SetUp();
        MainWindow::Settings() = MainWindow::MainWindowSettings{};
        LoadData::BuildReviewStatusList();
        // The folder browser answers from browserAnswers (Cancel when none is left) and
        // notes what it was asked.
        previousBrowser_ = Lib::SetDirBrowser([this](const Lib::DirBrowseRequest& request) {
            browsed.push_back(request.caption + "|" + request.dirErrChk + "|" + request.sForcePath);
            std::optional<std::string> answer;
            if (!browserAnswers.empty()) {
                answer = browserAnswers.front();
                browserAnswers.erase(browserAnswers.begin());
            }
            return answer;
        });
    }
    void TearDown() override {
        Lib::SetDirBrowser(previousBrowser_);
        MainWindow::Settings() = MainWindow::MainWindowSettings{};
        ProjectFolderTest::TearDown();
    }
    // The demo master as the build ships it, at the folder.
    void CopyDemo(const std::string& folder) {
        const auto target = Host(folder);
        std::filesystem::create_directories(target);
        std::filesystem::copy(testkit::BuiltProgramFolder() / "Masters" / "DEMO", target,
                              std::filesystem::copy_options::recursive);
    }
    void MakeMaster(const std::string& folder, const std::string& pull) { Write(folder + "\\pull.tbl", pull); }
    void MakeJob(const std::string& folder) { Write(folder + "\\pulldata\\wjob.hdr", std::string(16, '\0')); }
    // C:\QM with DEMO connected (and default), OTHER unconnected, the job HOSPITAL.
    void MakeWorkDir() {
        MakeFolder("C:\\QM\\Jobs");
        MakeFolder("C:\\QM\\Template\\wSection");
        CopyDemo("C:\\QM\\Masters\\DEMO");
        MakeMaster("C:\\QM\\Masters\\OTHER", "01010^ OTHER SUMMARY\r\n*****\r\n");
        MakeJob("C:\\QM\\Jobs\\HOSPITAL");
        Projects::gWorkDirs() = {"c:\\qm"};
        Setting("Masters", "DEMO", "C:\\QM\\Masters\\DEMO,n,n,n");
        Setting("Masters", "Default Master", "DEMO");
        LoadData::ReadMasters();
    }

    std::vector<std::optional<std::string>> browserAnswers;
    std::vector<std::string> browsed;

private:
    Lib::DirBrowser previousBrowser_;
};

}  // namespace
