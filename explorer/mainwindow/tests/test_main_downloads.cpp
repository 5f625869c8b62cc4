// The wait for a master download: started by the update check, ended by the hand-off or by
// the user's Cancel, with the pending path hidden from the mouse-move poll while it sleeps.
#include <gtest/gtest.h>

#include "explorer/mainwindow/MainDownloads.h"
#include "testkit/sandbox.h"

namespace {

// Replaces the check, the look and the sleep by functions that record their calls, so the wait
// runs through its loop without a network or real time.
class MainWindowDownloadWait : public ::testing::Test {
protected:
    void SetUp() override {
        // The calls are shared by the whole program. They are copied before being replaced and put
        // back in TearDown, because the replacements point into this fixture.
        saved_ = MainWindow::Downloads();
        state.sDownloadFilePath = "C:\\Downloads\\masters.zip";
        MainWindow::Downloads().CheckSoftwareVersion = [this](win::HWND, bool alwaysShow, bool unattended,
                                                              bool progress) {
            // Packs the flags into one text, so a single comparison covers them: all three set
            // give "show+masters+progress".
            asked.push_back(std::string(alwaysShow ? "show" : "quiet") + (unattended ? "+masters" : "") +
                            (progress ? "+progress" : ""));
            // Read when the call is made, so a test can still change it after SetUp.
            return started;
        };
        MainWindow::Downloads().CheckForDownload = [this](bool bPrompt) {
            EXPECT_FALSE(bPrompt);
            // Counts first and compares after: with handledAtLook at 3 the first two looks give
            // false and the third gives true.
            return ++looks >= handledAtLook;
        };
        MainWindow::Downloads().Sleep = [this](std::uint32_t ms) {
            sleeps.push_back(ms);
            // Records the path at the moment of sleeping, which could not be seen from outside
            // once the wait has returned.
            pathWhileAsleep.push_back(state.sDownloadFilePath);
        };
    }
    void TearDown() override { MainWindow::Downloads() = saved_; }

    testkit::Sandbox box;
    MainWindow::ExplorerState state;
    bool started = true;
    int looks = 0;
    int handledAtLook = 1;
    std::vector<std::string> asked;
    std::vector<std::uint32_t> sleeps;
    std::vector<std::string> pathWhileAsleep;

private:
    MainWindow::DownloadCalls saved_;
};

// With nothing started the result is still true, and neither a look nor a progress window may
// happen.
TEST_F(MainWindowDownloadWait, NoDownloadStartedMeansNoWait) {
    started = false;
    EXPECT_TRUE(MainWindow::CheckforNewRVDMandWaitForDownload(state, true));
    EXPECT_EQ(asked, std::vector<std::string>{"show+masters+progress"});
    EXPECT_EQ(looks, 0);
    EXPECT_TRUE(box.Ui().Progresses().empty());
}

TEST_F(MainWindowDownloadWait, LooksEverySecondUntilTheHandOffHandledIt) {
    handledAtLook = 3;
    EXPECT_TRUE(MainWindow::CheckforNewRVDMandWaitForDownload(state, true));
    EXPECT_EQ(looks, 3);
    // Three looks need two sleeps of 1000 ms, as the look that succeeds ends the wait at once. The
    // path is empty during both and is back when the wait is over.
    EXPECT_EQ(sleeps, (std::vector<std::uint32_t>{1000, 1000}));
    EXPECT_EQ(pathWhileAsleep, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(state.sDownloadFilePath, "C:\\Downloads\\masters.zip");
    EXPECT_GE(box.Ui().Pumps(), 2);
    ASSERT_EQ(box.Ui().Progresses().size(), 1u);
    EXPECT_EQ(box.Ui().Progresses().front().caption, "Master Download");
    EXPECT_TRUE(box.Ui().Progresses().front().closed);
    EXPECT_EQ(ui::CurrentPointer(), ui::Pointer::Default);
}

TEST_F(MainWindowDownloadWait, CancelEndsTheWaitAndLeavesTheDownloadPending) {
    // Far beyond reach, so that Cancel and not the hand-off ends the loop, here after a single
    // look.
    handledAtLook = 1000;
    box.Ui().CancelProgressAt(1);
    EXPECT_FALSE(MainWindow::CheckforNewRVDMandWaitForDownload(state, false));
    EXPECT_EQ(looks, 1);
    // The hidden path must be restored on this way out too, or the pending download would be lost.
    EXPECT_EQ(state.sDownloadFilePath, "C:\\Downloads\\masters.zip");
    ASSERT_EQ(box.Ui().Progresses().size(), 1u);
    EXPECT_TRUE(box.Ui().Progresses().front().cancelPressed);
    EXPECT_TRUE(box.Ui().Progresses().front().closed);
}

}  // namespace
