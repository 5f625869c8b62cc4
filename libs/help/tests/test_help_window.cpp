#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "libs/abi/QmHtmHlp.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/qt/qt_help_browser.h"
#include "platform/qt/qt_ui.h"
#include "platform/qt/qt_window.h"
#include "platform/window.h"
#include "testkit/ipp_printer.h"
#include "testkit/library.h"
#include "testkit/program_runner.h"
#include "testkit/qt_environment.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] {
    ui::InstallQtEventLoop();
    ui::InstallQtHelpBrowser();
}));

constexpr win::UINT kCommand = 0x0111;

QTextBrowser* HelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qmHelpWindow" && w->isVisible()) return qobject_cast<QTextBrowser*>(w);
    return nullptr;
}

std::string ShownFile(QTextBrowser* view) { return fs::path(view->source().toLocalFile().toStdString()).filename(); }

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path help = sandbox_.DriveFolder('C') / "Help";
        fs::create_directories(help);
        testkit::Sandbox::WriteHost(help / "QM4.htm", "<html><body>start</body></html>");
        testkit::Sandbox::WriteHost(help / "cshmap.js", "5: \"print.htm\",\n6: \"save.htm\",\n");
        testkit::Sandbox::WriteHost(help / "print.htm",
                                    "<html><body>Printing <a href=\"save.htm\">save</a></body></html>");
        testkit::Sandbox::WriteHost(help / "save.htm", "<html><body>Saving</body></html>");
        testkit::Sandbox::WriteHost(help / "contents.htm", "<html><body>Contents</body></html>");
        caller_.setWindowTitle("Quillmark - DEMO");
        callerHandle_ = ui::RegisterWindow(&caller_);
        ASSERT_TRUE(lib_.Loaded());
    }
    int32_t Show(uint32_t context, uint32_t caller) {
        return QM_BIND(lib_, QmCallRoboHelp)(caller, "C:\\Help\\QM4.htm", 15, context, 1);
    }

    testkit::Sandbox sandbox_;
    QWidget caller_;
    win::HWND callerHandle_ = 0;
    testkit::Library lib_{"QmHtmHlp"};
};

TEST_F(HelpWindowTest, ShowsTheContextsTopicCaptionedAfterTheCallerAtTheRightOfTheScreen) {
    EXPECT_EQ(1, Show(5, callerHandle_));
    QTextBrowser* view = HelpWindow();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ("print.htm", ShownFile(view));
    EXPECT_EQ(QString("Quillmark  - Help"), view->windowTitle());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(QPoint(screen.width() / 2, 0), view->pos());
    EXPECT_EQ(QSize(screen.width() / 2, screen.height() / 2), view->size());
}

TEST_F(HelpWindowTest, AnUnknownContextShowsTheContents) {
    caller_.setWindowTitle("");
    EXPECT_EQ(1, Show(77, callerHandle_));
    ASSERT_NE(nullptr, HelpWindow());
    EXPECT_EQ("contents.htm", ShownFile(HelpWindow()));
    EXPECT_EQ(QString(""), HelpWindow()->windowTitle());
}

TEST_F(HelpWindowTest, BackAndForwardWalkTheHistoryAfterALink) {
    Show(5, callerHandle_);
    QTextBrowser* view = HelpWindow();
    ASSERT_NE(nullptr, view);
    QMetaObject::invokeMethod(view, "anchorClicked", Q_ARG(QUrl, QUrl("save.htm")));
    EXPECT_EQ("save.htm", ShownFile(view));
    const win::HWND handle = ui::HandleOf(view);
    win::SendMessage(handle, kCommand, 1001, 0);
    EXPECT_EQ("print.htm", ShownFile(view));
    win::SendMessage(handle, kCommand, 1002, 0);
    EXPECT_EQ("save.htm", ShownFile(view));
}

TEST_F(HelpWindowTest, TheWindowIsReusedWhileOpenAndMadeAnewOnceClosed) {
    Show(5, callerHandle_);
    QTextBrowser* first = HelpWindow();
    ASSERT_NE(nullptr, first);
    Show(6, callerHandle_);
    EXPECT_EQ(first, HelpWindow());
    EXPECT_EQ("save.htm", ShownFile(first));
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nullptr, HelpWindow());
    Show(5, callerHandle_);
    ASSERT_NE(nullptr, HelpWindow());
    EXPECT_EQ("print.htm", ShownFile(HelpWindow()));
}

TEST_F(HelpWindowTest, PrintSendsTheShownPageToTheCurrentPrinter) {
    ScopedEnv env;
    env.Set("QM_CUPS", "on");
    testkit::IppPrinter printer(sandbox_.Root() / "ipp");
    ASSERT_TRUE(printer.Ready()) << "ippeveprinter did not start";
    ASSERT_TRUE(win::WriteProfileString("devices", "Test IPP", ("winspool," + printer.Url()).c_str()));
    ASSERT_TRUE(win::WriteProfileString("windows", "device", ("Test IPP,winspool," + printer.Url()).c_str()));
    Show(5, callerHandle_);
    ASSERT_NE(nullptr, HelpWindow());
    win::SendMessage(ui::HandleOf(HelpWindow()), kCommand, 1003, 0);
    std::vector<testkit::IppJob> jobs;
    for (int i = 0; i < 300 && jobs.empty(); ++i) {
        jobs = printer.Jobs();
        if (jobs.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ(IPP_JSTATE_COMPLETED, printer.JobReaching(jobs.front().name, IPP_JSTATE_COMPLETED).state);
    const auto received = printer.Received(jobs.front().id);
    ASSERT_FALSE(received.empty());
    const std::string text = testkit::RunProgram("/usr/bin/pdftotext", {received.front().string(), "-"}).out;
    EXPECT_NE(std::string::npos, text.find("Printing")) << text;
}

TEST_F(HelpWindowTest, ACallerOfMinusOneTakesTheRedirectRoute) {
    ScopedEnv env;
    env.Set("QM_OPENER", "/bin/true");
    EXPECT_EQ(1, Show(5, 0xFFFFFFFFu));
    EXPECT_EQ(nullptr, HelpWindow());
    EXPECT_TRUE(fs::exists(sandbox_.Root() / "run" / "Quillmark" / "robohelp_csh.htm"));
}

}  // namespace
