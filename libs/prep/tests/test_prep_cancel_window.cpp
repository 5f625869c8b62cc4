// Cancelling a job from the real progress window (Qt, offscreen): Cancel is clicked while
// the window names the third section; a picture of the window at that moment is kept
// beside the test executable (prep_cancel.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "libs/abi/QmPrep32.h"
#include "platform/qt/qt_ui.h"
#include "platform/qt/qt_window.h"
#include "testkit/golden.h"
#include "testkit/library.h"
#include "testkit/qt_environment.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] { ui::InstallQtEventLoop(); }));

// Hidden windows do not count, so the test can also use this after the job to check that the
// window is gone.
QDialog* ShownProgressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qmProgress" && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

// The fields are labels named "field" and their number; a missing label reads as empty text, which
// makes the watcher wait instead of failing.
std::string FieldText(QDialog& window, int id) {
    auto* label = window.findChild<QLabel*>(QStringLiteral("field%1").arg(id));
    return label == nullptr ? std::string() : label->text().toStdString();
}

// Puts the real Qt handler in place for one test and gives the earlier one back afterwards. The
// members are built in the order declared: the sandbox first, then the handler exchange, then the
// library.
class PrepCancelWindow : public ::testing::Test {
protected:
    PrepCancelWindow() : previous_(ui::SetHandler(std::make_shared<ui::QtUiHandler>())) {}
    ~PrepCancelWindow() override { ui::SetHandler(previous_); }

    testkit::Sandbox sandbox_;
    std::shared_ptr<ui::Handler> previous_;
    testkit::Library lib_{"QmPrep32"};
};

TEST_F(PrepCancelWindow, CancelInTheThirdSectionStopsTheJobAndIsPictured) {
    const fs::path pullData = sandbox_.HostOf("C:\\JOBS\\SAMPLE\\PULLDATA");
    fs::create_directories(pullData);
    fs::copy(testkit::SourcePath("libs/prep/tests/fixtures/jobs/sources/job"), pullData,
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    const fs::path print = sandbox_.HostOf("C:\\JOBS\\SAMPLE\\PRNTDATA");
    fs::create_directories(print);

    PrintFormat record{};
    record.SizeOf = sizeof record;
    record.Type = 1;
    record.Option = 0x1;
    std::strcpy(record.path, "C:\\JOBS\\SAMPLE");
    std::strcpy(record.Name, "SAMPLE");
    // Each name ends in a zero character and one more closes the list. The zeros are added as
    // characters because a literal converted to std::string would stop at the first one.
    const std::string sections = std::string("01330") + '\0' + "01420" + '\0' + "03300" + '\0' + "16050" + '\0' + '\0';
    const std::string templates(1, '\0');

    // Kept outside the sandbox, beside the executable.
    const QString picture = QCoreApplication::applicationDirPath() + QStringLiteral("/prep_cancel.png");
    std::string caption;
    std::string fileShown;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QDialog* window = ShownProgressWindow();
        // Acts once: the window may still name 03300 after the click, and a filled `fileShown`
        // stops a second picture and a second click.
        if (window == nullptr || !fileShown.empty() || FieldText(*window, 103) != "03300") return;
        caption = window->windowTitle().toStdString();
        fileShown = FieldText(*window, 103);
        // The picture is taken before the click, while the window is still sure to be up.
        EXPECT_TRUE(window->grab().save(picture));
        window->findChild<QPushButton*>("cancel")->click();
    });
    // With an interval of 0 the watcher runs whenever events are processed, so a section shown
    // only briefly is less likely to be missed. It can fire only inside ProcessJob, which holds
    // this thread until the watcher is stopped.
    watcher.start(0);
    EXPECT_EQ(0, QM_BIND(lib_, ProcessJob)(0, &record, nullptr, sections.c_str(), templates.c_str()));
    watcher.stop();

    EXPECT_EQ("Job Name: SAMPLE", caption);
    EXPECT_EQ("03300", fileShown);
    EXPECT_FALSE(QImage(picture).isNull());
    EXPECT_EQ(nullptr, ShownProgressWindow());
    std::set<std::string> produced;
    for (const auto& entry : fs::directory_iterator(print)) produced.insert(entry.path().filename().string());
    // The whole set is compared: the two sections finished before the cancel are there, while a
    // 03300.PRN left by the cancelled section or a 16050.PRN would fail the test.
    EXPECT_EQ((std::set<std::string>{"01330.PRN", "01420.PRN", "PIC.BMP"}), produced);
}

}  // namespace
