// The help library's windows on the web engine, through the built library: local topics in
// the popup, captioned after the caller and at its default place; Back and Forward enabled
// as the history says and worked from the toolbar; Print to a CUPS queue and to the
// built-in PDF printer; a help server's page in the stub asking for the help window, which
// it places; new windows routed to the registered frame, declined with no caller window,
// and from a dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "libs/abi/QmHtmHlp.h"
#include "libs/help/help_window.h"
#include "platform/paths.h"
#include "platform/printers.h"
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
#include "testkit/tls_server.h"

namespace {

namespace fs = std::filesystem;

// The loopback server's certificate is its own; only these tests' engine takes it unasked.
const bool kEngineFlags = (::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--ignore-certificate-errors", 1), true);

::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] {
    ui::InstallQtEventLoop();
    ui::InstallQtHelpBrowser();
}));

QWidget* HelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qmHelpWindow" && w->isVisible()) return w;
    return nullptr;
}

QWebEngineView* ViewOf(QWidget* window) { return window->findChild<QWebEngineView*>("qmHelpView"); }

// Windows the engine opened of its own, for requests the library declined.
int OwnWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QWebEngineView*>(w) != nullptr && w->isVisible()) ++count;
    return count;
}

// The file the help window shows once it has loaded it; empty when it does not come.
std::string Shown(const std::string& file) {
    const bool came = QTest::qWaitFor(
        [&file] {
            QWidget* window = HelpWindow();
            if (window == nullptr) return false;
            const QUrl url = ViewOf(window)->url();
            return fs::path(url.path().toStdString()).filename() == file && !ViewOf(window)->page()->isLoading();
        },
        20000);
    if (!came) return HelpWindow() ? ViewOf(HelpWindow())->url().toString().toStdString() : "no help window";
    return file;
}

QAction* Tool(const char* name) { return HelpWindow()->findChild<QAction*>(name); }

void ClickTool(const char* name) {
    QToolBar* toolbar = HelpWindow()->findChild<QToolBar*>("tbHelp");
    QTest::mouseClick(toolbar->widgetForAction(Tool(name)), Qt::LeftButton);
}

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)kEngineFlags;
        const fs::path help = sandbox_.DriveFolder('C') / "Help";
        fs::create_directories(help);
        testkit::Sandbox::WriteHost(help / "QM4.htm", "<html><body>start</body></html>");
        testkit::Sandbox::WriteHost(help / "cshmap.js", "5: \"print.htm\",\n6: \"save.htm\",\n");
        testkit::Sandbox::WriteHost(help / "print.htm", "<html><body>Printing the sections</body></html>");
        testkit::Sandbox::WriteHost(help / "save.htm", "<html><body>Saving</body></html>");
        testkit::Sandbox::WriteHost(help / "contents.htm", "<html><body>Contents</body></html>");
        caller_.setWindowTitle("Quillmark - DEMO");
        callerHandle_ = ui::RegisterWindow(&caller_);
        ASSERT_TRUE(lib_.Loaded());
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QWebEngineView*>(w) != nullptr) w->close();
    }
    int32_t Show(uint32_t context, uint32_t caller) {
        return QM_BIND(lib_, QmCallRoboHelp)(caller, "C:\\Help\\QM4.htm", 15, context, 1);
    }
    int32_t ShowServer(const std::string& address, uint32_t caller) {
        return QM_BIND(lib_, QmCallRoboHelp)(caller, address.c_str(), 15, 5, 1);
    }

    testkit::Sandbox sandbox_;
    ScopedEnv env_;
    QWidget caller_;
    win::HWND callerHandle_ = 0;
    testkit::Library lib_{"QmHtmHlp"};
};

TEST_F(HelpWindowTest, ShowsTheContextsTopicCaptionedAfterTheCallerAtTheRightOfTheScreen) {
    EXPECT_EQ(1, Show(5, callerHandle_));
    ASSERT_EQ("print.htm", Shown("print.htm"));
    QWidget* window = HelpWindow();
    EXPECT_EQ(QString("Quillmark  - Help"), window->windowTitle());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(QPoint(screen.width() / 2, 0), window->pos());
    EXPECT_EQ(QSize(screen.width() / 2, screen.height() / 2), window->size());
}

TEST_F(HelpWindowTest, AnUnknownContextShowsTheContents) {
    caller_.setWindowTitle("");
    EXPECT_EQ(1, Show(77, callerHandle_));
    ASSERT_EQ("contents.htm", Shown("contents.htm"));
    EXPECT_EQ(QString(""), HelpWindow()->windowTitle());
}

TEST_F(HelpWindowTest, BackAndForwardEnableAsTheHistorySaysAndWalkIt) {
    Show(5, callerHandle_);
    ASSERT_EQ("print.htm", Shown("print.htm"));
    EXPECT_FALSE(Tool("cmdBack")->isEnabled());
    EXPECT_FALSE(Tool("cmdForward")->isEnabled());
    Show(6, callerHandle_);
    ASSERT_EQ("save.htm", Shown("save.htm"));
    EXPECT_TRUE(Tool("cmdBack")->isEnabled());
    EXPECT_FALSE(Tool("cmdForward")->isEnabled());
    ClickTool("cmdBack");
    ASSERT_EQ("print.htm", Shown("print.htm"));
    EXPECT_FALSE(Tool("cmdBack")->isEnabled());
    EXPECT_TRUE(Tool("cmdForward")->isEnabled());
    ClickTool("cmdForward");
    EXPECT_EQ("save.htm", Shown("save.htm"));
}

TEST_F(HelpWindowTest, TheWindowIsReusedWhileOpenAndMadeAnewOnceClosed) {
    Show(5, callerHandle_);
    ASSERT_EQ("print.htm", Shown("print.htm"));
    QWidget* first = HelpWindow();
    Show(6, callerHandle_);
    ASSERT_EQ("save.htm", Shown("save.htm"));
    EXPECT_EQ(first, HelpWindow());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(nullptr, HelpWindow());
    Show(5, callerHandle_);
    EXPECT_EQ("print.htm", Shown("print.htm"));
}

TEST_F(HelpWindowTest, PrintSendsTheShownPageToTheCurrentPrinter) {
    env_.Set("QM_CUPS", "on");
    testkit::IppPrinter printer(sandbox_.Root() / "ipp");
    ASSERT_TRUE(printer.Ready()) << "ippeveprinter did not start";
    ASSERT_TRUE(win::WriteProfileString("devices", "Test IPP", ("winspool," + printer.Url()).c_str()));
    ASSERT_TRUE(win::WriteProfileString("windows", "device", ("Test IPP,winspool," + printer.Url()).c_str()));
    Show(5, callerHandle_);
    ASSERT_EQ("print.htm", Shown("print.htm"));
    ClickTool("cmdPrint");
    std::vector<testkit::IppJob> jobs;
    for (int i = 0; i < 300 && jobs.empty(); ++i) {
        jobs = printer.Jobs();
        if (jobs.empty()) QTest::qWait(100);
    }
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ(IPP_JSTATE_COMPLETED, printer.JobReaching(jobs.front().name, IPP_JSTATE_COMPLETED).state);
    const auto received = printer.Received(jobs.front().id);
    ASSERT_FALSE(received.empty());
    const std::string text = testkit::RunProgram("/usr/bin/pdftotext", {received.front().string(), "-"}).out;
    EXPECT_NE(std::string::npos, text.find("Printing the sections")) << text;
    // The engine finishes its print job's own work before the window goes.
    QTest::qWait(2000);
}

TEST_F(HelpWindowTest, PrintOnTheBuiltInPdfPrinterWritesTheFileTheUserNames) {
    ASSERT_TRUE(
        win::WriteProfileString("windows", "device", (std::string(win::kPdfPrinterName) + ",winspool,PDF:").c_str()));
    ASSERT_EQ(win::kPdfPrinterName, win::DefaultPrinterName());
    Show(5, callerHandle_);
    ASSERT_EQ("print.htm", Shown("print.htm"));
    const fs::path pdf = sandbox_.DriveFolder('C') / "topic.pdf";
    sandbox_.Ui().AnswerSaveFile("C:\\topic.pdf");
    ClickTool("cmdPrint");
    EXPECT_TRUE(QTest::qWaitFor([&pdf] { return fs::exists(pdf) && fs::file_size(pdf) > 0; }, 20000));
    const std::string text = testkit::RunProgram("/usr/bin/pdftotext", {pdf.string(), "-"}).out;
    EXPECT_NE(std::string::npos, text.find("Printing the sections")) << text;
    // The engine finishes its print job's own work before the window goes.
    QTest::qWait(2000);
}

TEST_F(HelpWindowTest, ACallerOfMinusOneTakesTheRedirectRoute) {
    env_.Set("QM_OPENER", "/bin/true");
    EXPECT_EQ(1, Show(5, 0xFFFFFFFFu));
    EXPECT_EQ(nullptr, HelpWindow());
    EXPECT_TRUE(fs::exists(sandbox_.Root() / "run" / "Quillmark" / "robohelp_csh.htm"));
}

TEST(HelpWindowPlacement, AWindowAskedOffTheScreenIsShiftedOntoIt) {
    const ui::HelpPlacement placed = qmhelp::PlacedWindow({-50, -8, 400, 300});
    EXPECT_EQ(0, placed.x);
    EXPECT_EQ(0, placed.y);
    EXPECT_EQ(400, placed.width);
    EXPECT_EQ(300, placed.height);
}

// A help server on the loopback: its page for the context asks for a new window, whose
// topic page asks for its place and size and may name its window the registered frame.
class HelpServerTest : public HelpWindowTest {
protected:
    void SetUp() override {
        HelpWindowTest::SetUp();
        env_.Set("QM_NETWORK", "online");
        ASSERT_TRUE(server_.Running());
        server_.Serve("/robo/server/csh",
                      "<html><body>stub<script>window.open('topic.htm', '_blank');</script>"
                      "</body></html>");
    }
    void Topic(const std::string& script) {
        server_.Serve("/robo/server/topic.htm",
                      "<html><body>Server topic<script>" + script + "</script></body></html>");
    }
    std::string Address() const { return server_.Url("/robo/server/csh"); }

    testkit::TlsServer server_{sandbox_.Root() / "ca.pem"};
};

TEST_F(HelpServerTest, TheServersPageOpensTheHelpWindowWhereItAsks) {
    Topic("window.moveTo(-50, 40); window.resizeTo(420, 330);");
    EXPECT_EQ(1, ShowServer(Address(), callerHandle_));
    ASSERT_EQ("topic.htm", Shown("topic.htm"));
    const std::vector<std::string> requests = server_.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_NE(std::string::npos, requests.front().find("/robo/server/csh?ctxid=5&cmd=newwnd&rtype=iefrm"))
        << requests.front();
    ASSERT_TRUE(QTest::qWaitFor([] { return HelpWindow()->pos() == QPoint(0, 40); }, 10000))
        << HelpWindow()->pos().x() << "," << HelpWindow()->pos().y();
    EXPECT_EQ(QSize(420, 330), HelpWindow()->size());
    EXPECT_EQ(QString("Quillmark  - Help"), HelpWindow()->windowTitle());
}

TEST_F(HelpServerTest, WithoutACallerWindowTheRequestGoesToTheRegisteredFrameOrIsDeclined) {
    Topic("window.name = '__WebHelpCshRegistered';");
    EXPECT_EQ(1, ShowServer(Address(), 0xFFFFFFFFu));
    ASSERT_TRUE(QTest::qWaitFor([] { return OwnWindows() == 1; }, 20000));
    EXPECT_EQ(nullptr, HelpWindow());

    EXPECT_EQ(1, ShowServer(Address(), callerHandle_));
    ASSERT_EQ("topic.htm", Shown("topic.htm"));
    QTest::qWait(500);
    EXPECT_EQ(1, ShowServer(Address(), 0xFFFFFFFFu));
    QTest::qWait(2000);
    EXPECT_EQ(1, OwnWindows());
    EXPECT_NE(nullptr, HelpWindow());
}

TEST_F(HelpServerTest, FromADialogWithoutACallerWindowTheRequestIsDeclined) {
    Topic("window.name = '__WebHelpCshRegistered';");
    EXPECT_EQ(1, ShowServer(Address(), callerHandle_));
    ASSERT_EQ("topic.htm", Shown("topic.htm"));
    QTest::qWait(500);
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [this, &dialog] {
        EXPECT_EQ(1, ShowServer(Address(), 0xFFFFFFFFu));
        EXPECT_TRUE(QTest::qWaitFor([] { return OwnWindows() == 1; }, 20000));
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(1, OwnWindows());
}

}  // namespace
