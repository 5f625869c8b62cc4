#pragma once
// The demo working directory C:\QM as the default one, with its download folder, the tree
// filled from it.
#include "explorer/mainwindow/tests/explorer_fixture.h"

namespace {

class DownloadFolderTest : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        SetDefaultDir("C:\\QM");
        MakeFolder("C:\\QM\\Downloads");
        MainWindow::mnuViewRefresh_Click(state, view);
    }
};

}  // namespace
