/*
 * Drives the real dialog with fake fetchers in place of the network and checks its texts, its end
 * state and its messages. The fetchers run on the dialog's worker thread; step_ and reached_ pass
 * signals between it and the test thread. The tests show the dialog without exec() and pump events
 * themselves, since the start, the progress and the end arrive through the event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "helpers/download_dialog.h"
#include "platform/qt/qt_window.h"
#include "testkit/qt_environment.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] { ui::InstallQtEventLoop(); }));

constexpr std::uint64_t kTotal = 200000;

// Pumps the dialog's events until the condition holds (five seconds at most).
bool PumpUntil(const std::function<bool()>& done) {
    // The condition is tested after each pass of events, and a timeout returns false, so the
    // caller's assertion fails.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         std::chrono::steady_clock::now() < end;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done()) return true;
    }
    return false;
}

// Holds what the tests share with the worker. The two counters are atomic because both threads use
// them, and GoogleTest makes a new fixture for each test, so they start at 0.
class DownloadDialogTest : public ::testing::Test {
protected:
    QString Completed(const helpers::DownloadDialog& dialog) const {
        return dialog.findChild<QLabel*>("lblCompleted")->text();
    }
    testkit::Sandbox sandbox_;
    std::atomic<int> step_{0};     // how far the test lets the transfer go
    std::atomic<int> reached_{0};  // how far the transfer went
};

TEST_F(DownloadDialogTest, ProgressTextFollowsTheChunksAndTheDialogEndsWithOk) {
    // Declared before the dialog, so it outlives the worker that reads it. With steps of 50000
    // bytes, 40000 is too early, 60000 updates, 100000 does not pass 110000, and 110001 does.
    const std::uint64_t chunks[] = {40000, 60000, 100000, 110001, kTotal};
    helpers::DownloadDialog dialog("https://h/m.zip", "C:\\dl\\m.zip",
                                   [&](const std::string&, const std::string&, const win::DownloadProgress& progress) {
                                       for (int i = 0; i < 5; ++i) {
                                           while (step_ <= i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                           progress(chunks[i], kTotal);
                                           // Set after the report, so the test knows that the
                                           // queued call is already posted.
                                           reached_ = i + 1;
                                       }
                                       return win::DownloadResult::Done;
                                   });
    dialog.show();
    // For 60000 bytes, 60000 / 1024 is 58, 200000 / 1024 is 195 and the share is 30%; the third
    // chunk leaves that text standing.
    const QString texts[] = {"Completed", "Completed 58 of 195 kilobytes (30%)", "Completed 58 of 195 kilobytes (30%)",
                             "Completed 107 of 195 kilobytes (55%)"};
    for (int i = 0; i < 4; ++i) {
        step_ = i + 1;
        ASSERT_TRUE(PumpUntil([&] { return reached_ == i + 1; }));
        // The report may have been posted after the last pass of PumpUntil, so one more pass
        // delivers it.
        QCoreApplication::processEvents();
        EXPECT_EQ(texts[i], Completed(dialog)) << i;
    }
    EXPECT_EQ(QString("Quillmark File Download - 55%"), dialog.windowTitle());
    dialog.grab().save(QString::fromStdString((sandbox_.Root() / "download_dialog.png").string()));
    if (const char* keep = std::getenv("QM_KEEP_SCREENSHOT")) dialog.grab().save(keep);
    // The last chunk stays out of the loop, because the transfer ends right after it and the
    // dialog closes by itself.
    step_ = 5;
    ASSERT_TRUE(PumpUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("cancel")->isEnabled());
    EXPECT_EQ(QString("Completed 195 of 195 kilobytes (100%)"), Completed(dialog));
}

TEST_F(DownloadDialogTest, CancelAsksOnceAndEndsTheDialogAsCancelled) {
    helpers::DownloadDialog dialog("https://h/m.zip", "C:\\dl\\m.zip",
                                   [&](const std::string&, const std::string&, const win::DownloadProgress& progress) {
                                       reached_ = 1;
                                       // progress returns false once the click has set cancelled_,
                                       // which ends this transfer.
                                       while (progress(1000, kTotal))
                                           std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                       return win::DownloadResult::Cancelled;
                                   });
    // Given before the click, because the message opens inside it. There is one answer for two
    // clicks: the second must not ask again.
    sandbox_.Ui().AnswerMessage(win::IDOK,
                                "Download canceled by user.  Quillmark was unable to obtain the requested file.");
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return reached_ == 1; }));
    auto* cancel = dialog.findChild<QPushButton*>("cancel");
    cancel->click();
    cancel->click();
    ASSERT_TRUE(PumpUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_FALSE(dialog.Succeeded());
    EXPECT_TRUE(sandbox_.Ui().Done());
}

TEST_F(DownloadDialogTest, OkWaitsForTheWorker) {
    helpers::DownloadDialog dialog("https://h/m.zip", "C:\\dl\\m.zip",
                                   [&](const std::string&, const std::string&, const win::DownloadProgress&) {
                                       reached_ = 1;
                                       std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                       return win::DownloadResult::Done;
                                   });
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return reached_ == 1; }));
    // Called while the fetcher sleeps: without the join in accept(), result_ would still read
    // Failed.
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_TRUE(dialog.Succeeded());
}

TEST_F(DownloadDialogTest, AnAddressThatIsNotHttpsIsRefusedWithMessage102) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "Invalid web resource file.  Please contact Quillmark support.");
    helpers::DownloadDialog dialog("http://h/m.zip", "C:\\dl\\m.zip",
                                   [&](const std::string&, const std::string&, const win::DownloadProgress&) {
                                       reached_ = 1;
                                       return win::DownloadResult::Done;
                                   });
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return sandbox_.Ui().Done(); }));
    // The refusal leaves the dialog open with no worker, so Cancel closes it at once, without the
    // cancel message.
    EXPECT_TRUE(dialog.isVisible());
    dialog.findChild<QPushButton*>("cancel")->click();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(0, reached_);
}

}  // namespace
