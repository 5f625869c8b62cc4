#pragma once
// The demo working directory C:\QM for the explorer's views, with the explorer's state
// emptied before and after each test.
#include <string>

#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/tests/recording_view.h"
#include "explorer/projects/tests/demo_workdir_fixture.h"

namespace {

// The projects the tests lay out in the working directory, by folder and by the key of their
// node in the tree (the folder in capitals).
const std::string kJob = "C:\\QM\\Jobs\\HOSPITAL";
const std::string kJobKey = "C:\\QM\\JOBS\\HOSPITAL";
const std::string kJobSections = kJob + "\\pulldata";
const std::string kOther = "C:\\QM\\Masters\\OTHER";
const std::string kOtherKey = "C:\\QM\\MASTERS\\OTHER";
const std::string kMaster = "C:\\QM\\Masters\\DEMO";
const std::string kDemo = "C:\\QM\\MASTERS\\DEMO";
const std::string kDemoFolder = kMaster;
// The head of a section in the SGML form.
const std::string kSgml = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n";

class ExplorerTest : public DemoWorkDirTest {
protected:
    void SetUp() override {
        DemoWorkDirTest::SetUp();
        MainWindow::Explorer() = MainWindow::ExplorerState{};
    }
    void TearDown() override {
        MainWindow::Explorer() = MainWindow::ExplorerState{};
        DemoWorkDirTest::TearDown();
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
};

}  // namespace
