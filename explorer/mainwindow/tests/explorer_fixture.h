#pragma once
// A working directory C:\QM for the explorer's views: the demo master (copied from the
// built program folder) connected and default, a second master, a job, and the
// explorer's state emptied before and after each test.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "explorer/mainwindow/LoadData_Views.h"
#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/MainWindowSettings.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/tests/workdirs_fixture.h"
#include "explorer/mainwindow/tests/recording_view.h"

namespace {

class ExplorerTest : public workdirs_test::ProjectFolderTest {
protected:
    void SetUp() override {
        ProjectFolderTest::SetUp();
        ResetState();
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
        ResetState();
        ProjectFolderTest::TearDown();
    }
    static void ResetState() {
        MainWindow::Explorer() = MainWindow::ExplorerState{};
        MainWindow::Settings() = MainWindow::MainWindowSettings{};
    }
    // The demo master as the build ships it, at the folder.
    void CopyDemo(const std::string& folder) {
        const auto target = Host(folder);
        std::filesystem::create_directories(target);
        std::filesystem::copy(testkit::BuiltProgramFolder() / "Masters" / "DEMO", target,
                              std::filesystem::copy_options::recursive);
    }
    void MakeMaster(const std::string& folder, const std::string& pull) {
        Write(folder + "\\pull.tbl", pull);
    }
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

    // A sub node of the project node, selected, and the list tag it shows.
    MainWindow::TreeNode& Sub(MainWindow::TreeNode& parent, const std::string& text, const std::string& listTag) {
        MainWindow::TreeNode& node = state.tree.Add(&parent, "", text, "", 0, 0);
        state.tree.selected = &node;
        state.list.tag = listTag;
        return node;
    }
    // A row of the file list, chosen or not.
    void Row(const std::string& text, const std::string& tag, bool chosen) {
        state.list.Add(text, "", tag, 0).selected = chosen;
        if (chosen) state.list.selectedItem = static_cast<int>(state.list.rows.size() - 1);
    }

    // The project's node of the tree selected and clicked, so its files fill the list.
    void Open(const std::string& key) {
        MainWindow::TreeNode* node = state.tree.Find(key);
        ASSERT_NE(node, nullptr) << key;
        state.tree.selected = node;
        MainWindow::tvProjects_NodeClick(state, view, *node);
    }

    MainWindow::ExplorerState& state = MainWindow::Explorer();
    RecordingView view;
    std::vector<std::optional<std::string>> browserAnswers;
    std::vector<std::string> browsed;

private:
    Lib::DirBrowser previousBrowser_;
};

}  // namespace
