// Every form of the explorer as a person meets it: made through its registered maker,
// opened as its command opens it, each text box clicked and typed into key by key. The
// table of rows (form, box, expected, shown) is kept as a test artefact.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "explorer/mainwindow/forms/ExplorerForms.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/tests/demo_workdir_fixture.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/ui.h"
#include "testkit/caption_fit.h"
#include "testkit/form_sweep.h"
#include "testkit/qt_environment.h"
#include "testkit/typing_sweep.h"

namespace {

using testkit::Takes;
using testkit::TypingRow;
using testkit::TypingRule;

::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(
    new testkit::QtApplicationEnvironment([] { MainWindowForms::RegisterExplorerForms(); }, QSize(1280, 900)));

// The boxes that take keys by a rule of their own, and those that take none.
const std::vector<TypingRule> kRules = {
    {"frmProjProps", "txtJName", Takes::Upper},
    {"frmProjProps (master)", "txtMName", Takes::Upper},
    {"frmBackup", "txtName", Takes::Upper},
    {"frmDuplicate", "txtName", Takes::Upper},
    {"frmProjProps (properties)", "txtJName", Takes::Typed, "an existing job's name: the focus moves on to its title"},
    {"frmCalendar", "qt_calendar_calendarview", Takes::Typed, "the month's days: a click picks a day"},
};

class FormSweep : public DemoWorkDirTest {
protected:
    void SetUp() override {
        DemoWorkDirTest::SetUp();
        MakeWorkDir();
        MakeJobCurrent();
        std::filesystem::create_directories(QM_SCREENSHOT_DIR);
    }
    void TearDown() override {
        Projects::CurProj() = {};
        DemoWorkDirTest::TearDown();
    }

    // The job HOSPITAL current, as a click on it in the tree makes it, with its records
    // written and a submittal register of the kind the register export takes.
    static void MakeJobCurrent() {
        const ProjRec job{.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\JOBS\\HOSPITAL"};
        JobInfo info;
        info.Title = "Ward Wing Renewal";
        info.SubFmt = "4";
        ASSERT_TRUE(FileIO::SetJobInfo(job, info));
        Projects::CurProj() = job;
    }

    // The form opened as its command opens it and worked while it shows; false when its
    // opener showed no modal form.
    bool Open(const ui::CatalogedForm& entry, std::function<void(QWidget&)> work) {
        return sweep.handler->Open(entry, std::move(work));
    }

    testkit::SweepScope sweep;
};

TEST_F(FormSweep, EveryTextBoxOfEveryFormTakesTypingAsTyped) {
    std::ofstream table(std::filesystem::path(QM_SCREENSHOT_DIR) / "typing_sweep_explorer.txt");
    int boxes = 0;
    for (const ui::CatalogedForm& entry : ui::FormCatalog()) {
        std::vector<TypingRow> rows;
        if (!Open(entry, [&](QWidget& window) { rows = testkit::SweepForm(entry.name, window, kRules); }))
            rows = {{entry.name, "", "", "", "its opener shows it as no modal form"}};
        else if (rows.empty()) rows = {{entry.name, "", "", "", "it shows no text box"}};
        for (const TypingRow& row : rows) {
            table << testkit::RowLine(row) << "\n";
            if (!row.reason.empty()) continue;
            ++boxes;
            EXPECT_EQ(row.expected, row.shown) << row.form << " " << row.control;
        }
    }
    for (const std::string& message : sweep.handler->messages) table << "message: " << message << "\n";
    EXPECT_GT(boxes, 0);
}

// Captions that wrap or elide by design, with why.
const std::set<std::string> kCaptionsLeftOut = {};

TEST_F(FormSweep, EveryCaptionFitsItsControl) {
    std::ofstream table(std::filesystem::path(QM_SCREENSHOT_DIR) / "caption_fit_explorer.txt");
    int captions = 0;
    for (const ui::CatalogedForm& entry : ui::FormCatalog()) {
        std::vector<testkit::CaptionRow> rows;
        Open(entry, [&](QWidget& window) { rows = testkit::CaptionsOf(entry.name, window); });
        for (const testkit::CaptionRow& row : rows) {
            ++captions;
            table << row.form << "\t" << row.control << "\t" << row.caption << "\t" << row.needed << "\t" << row.width
                  << "\n";
            if (kCaptionsLeftOut.count(row.form + " " + row.control)) continue;
            EXPECT_LE(row.needed, row.width) << row.form << " " << row.control << " \"" << row.caption << "\"";
        }
    }
    EXPECT_GT(captions, 0);
}

// The New Job dialog as the first start's user sees it on a 1280x900 screen: its picture,
// and where it stands on the screen.
TEST_F(FormSweep, NewJobPicture) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(QSize(1280, 900), screen->size());
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    for (const ui::CatalogedForm& entry : ui::FormCatalog()) {
        if (entry.name != "frmProjProps") continue;
        QRect placed;
        bool saved = false;
        ASSERT_TRUE(Open(entry, [&](QWidget& window) {
            placed = window.frameGeometry();
            saved = window.grab().save(QString::fromStdString((folder / "explorer-new-job-1280x900.png").string()));
        }));
        EXPECT_TRUE(saved);
        EXPECT_TRUE(screen->geometry().contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        std::ofstream(folder / "explorer-new-job.txt")
            << "screen " << screen->size().width() << "x" << screen->size().height() << ", dialog at " << placed.x()
            << "," << placed.y() << " " << placed.width() << "x" << placed.height() << "\n";
    }
}

}  // namespace
