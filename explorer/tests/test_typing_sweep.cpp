// Every form of the explorer as a person meets it: made through its registered maker,
// opened as its command opens it, each text box clicked and typed into key by key. The
// table of rows (form, box, expected, shown) is kept as a test artefact. Every control of
// every form is reached by its name from a script. Every underlined letter of every form is
// pressed with Alt as a person presses it, and Escape on every dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/tests/form_names_check.h"
#include "explorer/mainwindow/forms/ExplorerForms.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/forms/SupportLocationsBrowser.h"
#include "explorer/projects/tests/demo_workdir_fixture.h"
#include "explorer/support/MailAccount.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_form_steps.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"
#include "platform/ui_forwarding.h"
#include "testkit/caption_fit.h"
#include "testkit/form_sweep.h"
#include "testkit/letter_sweep.h"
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
        // A section template, so the template manager has a row to copy.
        Write("C:\\QM\\Template\\wSection\\DOORS.tpl",
              "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><STL>DOORS</STL></SEC>");
        // An address book of invented people, so the mail dialog's address book button opens it.
        Write("C:\\Contacts\\people.vcf",
              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Rita Fenwick\r\nEMAIL:rita@fenwick.example\r\nEND:VCARD\r\n"
              "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Jun Tolley\r\nEMAIL:jun@tolley.example\r\nEND:VCARD\r\n");
        Tools::QMSaveSetting(Tools::kAppName, Support::MailKeys::kSection, Support::MailKeys::kAddressBook,
                             "C:\\Contacts\\people.vcf");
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
const std::map<std::string, std::string> kCaptionsLeftOut = {
    {"frmOptions lblSupPath", "a path as long as where its file is kept, shown in a fixed box"},
    {"frmOptions lblIniPath", "a path as long as where its folder is kept, shown in a fixed box"},
    {"frmOptions lblORXLPath", "a path as long as where its file is kept, shown in a fixed box"},
};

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

// The wizard of Add Sections with the demo master current, as a click on it in the tree
// makes it: the master's own controls (Modify Templates on the Templates page) show, and
// its boxes and captions are swept as on a job.
TEST_F(FormSweep, AddSectionsOnAMasterTakesTypingAsTypedAndFitsItsCaptions) {
    Projects::CurProj() = {.Name = "DEMO", .PType = Projects::kMaster, .path = "C:\\QM\\Masters\\DEMO"};
    std::ofstream table(std::filesystem::path(QM_SCREENSHOT_DIR) / "typing_sweep_explorer_master.txt");
    std::vector<TypingRow> rows;
    std::vector<testkit::CaptionRow> captions;
    for (const ui::CatalogedForm& entry : ui::FormCatalog()) {
        if (entry.name != "frmAdd") continue;
        ASSERT_TRUE(Open(entry, [&](QWidget& window) {
            captions = testkit::CaptionsOf(entry.name, window);
            rows = testkit::SweepForm(entry.name, window, kRules);
        }));
    }
    ASSERT_FALSE(rows.empty());
    for (const TypingRow& row : rows) {
        table << testkit::RowLine(row) << "\n";
        EXPECT_EQ(row.expected, row.shown) << row.form << " " << row.control;
    }
    std::set<std::string> captioned;
    for (const testkit::CaptionRow& row : captions) {
        table << row.form << "\t" << row.control << "\t" << row.caption << "\t" << row.needed << "\t" << row.width
              << "\n";
        captioned.insert(row.control);
        EXPECT_LE(row.needed, row.width) << row.form << " " << row.control << " \"" << row.caption << "\"";
    }
    EXPECT_EQ(captioned.count("btnTemps"), 1u);
    for (const std::string& message : sweep.handler->messages) table << "message: " << message << "\n";
}

// The dialogs that Escape leaves open, with why: Escape is their Cancel button, which they
// do not have or which does something else there.
const testkit::KeyExceptions kEscapeStays = {
    {"frmWarning", "Escape is its Cancel button, hidden for a warning with OK alone"},
    {"frmConnMasters", "Escape is its Stop button while the search for masters it starts on opening runs"},
    {"frmWquillOpts", "OK is the only way to leave it"},
};

// The dialogs whose Enter does other than press the button it falls to, with what it does.
const testkit::KeyExceptions kEnterOther = {};

void ClickButton(QWidget& window, const char* name) {
    if (auto* button = window.findChild<QAbstractButton*>(QLatin1String(name)); button != nullptr)
        QTest::mouseClick(button, Qt::LeftButton);
}

// A click on the first row of the list.
void ClickFirstRow(QWidget& window, const char* list) {
    auto* tree = window.findChild<QTreeWidget*>(QLatin1String(list));
    if (tree == nullptr || tree->topLevelItemCount() == 0) return;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
    QApplication::processEvents();
}

// The folder browser the program shows in force for the scope, so a browse button opens it;
// the fixture's answering browser put back after.
class ShownFolderBrowser {
public:
    ShownFolderBrowser() : previous_(Lib::SetDirBrowser({})) { ProjectsForms::InstallDirBrowser(); }
    ~ShownFolderBrowser() { Lib::SetDirBrowser(std::move(previous_)); }
    ShownFolderBrowser(const ShownFolderBrowser&) = delete;
    ShownFolderBrowser& operator=(const ShownFolderBrowser&) = delete;

private:
    Lib::DirBrowser previous_;
};

// A click on the tab of the page that holds the control, then on the control: a button on a
// page not shown is reached as a person reaches it.
void ClickOnItsPage(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
    if (button == nullptr) return;
    for (QWidget* page = button; page != nullptr; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        auto* tabs = stack == nullptr ? nullptr : qobject_cast<QTabWidget*>(stack->parentWidget());
        if (tabs == nullptr) continue;
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(page)).center());
        QApplication::processEvents();
        break;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// The forms opened from inside a cataloged form: each reached as a person reaches it, its
// opener's form opened through its command and the button clicked that opens it.
struct ChildForm {
    std::string name;
    std::string parent;
    std::function<void(QWidget&)> reach;
};
const std::vector<ChildForm> kChildForms = {
    {"frmTemplateNew", "frmTemplates", [](QWidget& window) { ClickButton(window, "btnNew"); }},
    {"frmTemplateCopy", "frmTemplates",
     [](QWidget& window) {
         ClickFirstRow(window, "lvTemplate");
         ClickButton(window, "btnCopy");
     }},
    {"frmAddressBook", "frmMail",
     [](QWidget& window) {
         ClickButton(window, "optOther");
         ClickButton(window, "cmdAdBook");
     }},
    {"frmDirBrowse", "frmOptions", [](QWidget& window) { ClickOnItsPage(window, "btnChgSupRefPath"); }},
};

// Every underlined letter of every form, pressed as Alt and the letter on the form as its
// command shows it (a form opened from inside another as its button opens it), does what
// its control does, Escape closes every dialog but those listed and Enter presses the
// button it falls to.
TEST_F(FormSweep, EveryLetterOfEveryFormDoesWhatItsControlDoes) {
    std::ofstream table(std::filesystem::path(QM_SCREENSHOT_DIR) / "letter_sweep_explorer.txt");
    std::vector<testkit::LetterRow> rows;
    std::set<std::string> reached;
    for (const ui::CatalogedForm& entry : ui::FormCatalog()) {
        const auto keys = testkit::KeyRows(
            entry.name, [&](std::function<void(QWidget&)> work) { return Open(entry, work); }, kEscapeStays,
            kEnterOther);
        rows.insert(rows.end(), keys.begin(), keys.end());
        for (const ChildForm& child : kChildForms) {
            if (child.parent != entry.name) continue;
            const std::string name = child.name + " (from " + child.parent + ")";
            const auto reach = [&](std::function<void(QWidget&)> work) {
                // The work folders as the fixture made them: an earlier form's OK may have changed them.
                Projects::gWorkDirs() = {"c:\\qm"};
                const ShownFolderBrowser browser;
                return sweep.handler->OpenChild(entry, child.reach, work);
            };
            const auto childKeys = testkit::KeyRows(name, reach, kEscapeStays, kEnterOther);
            if (!childKeys.empty()) reached.insert(child.name);
            rows.insert(rows.end(), childKeys.begin(), childKeys.end());
        }
    }
    for (const testkit::LetterRow& row : rows) {
        table << row.form << "\t" << row.key << "\t" << row.expected << "\t" << row.shown << "\n";
        EXPECT_EQ(row.expected, row.shown) << row.form << " " << row.key;
    }
    for (const ChildForm& child : kChildForms) EXPECT_EQ(reached.count(child.name), 1u) << child.name;
    for (const std::string& message : sweep.handler->messages) table << "message: " << message << "\n";
    EXPECT_GT(rows.size(), 0u);
}

// The lines the script's steps logged while they worked the shown window: a script handler
// in force for the steps.
std::string RunScriptSteps(QWidget& window, const std::string& steps, const std::filesystem::path& script) {
    std::ofstream(script, std::ios::trunc).flush();
    std::filesystem::remove(script.string() + ".log");
    const std::shared_ptr<ui::Handler> previous = ui::SetHandler(ui::MakeScriptFileHandler(script.string()));
    QEventLoop loop;
    bool done = false;
    ui::RunWindowSteps(&window, steps, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (!done) loop.exec();
    ui::SetHandler(previous);
    EXPECT_TRUE(done) << ui::fromQt(window.objectName()) << ": the steps did not end";
    return testkit::Sandbox::ReadHost(script.string() + ".log");
}

// Each control of each form the user can open carries a name, and a script's `show` step
// reaches the control by it.
TEST_F(FormSweep, EveryControlOfEveryFormIsReachedByItsNameFromAScript) {
    int reached = 0;
    for (const ui::CatalogedForm& entry : ui::FormCatalog()) {
        Open(entry, [&](QWidget& window) {
            const std::string form = ui::fromQt(window.objectName());
            EXPECT_FALSE(form.empty()) << entry.name << ": its window has no name";
            std::string steps;
            std::vector<std::string> names;
            for (QWidget* control : formstest::Controls(window)) {
                const std::string name = ui::fromQt(control->objectName());
                EXPECT_FALSE(name.empty())
                    << entry.name << ": a " << control->metaObject()->className() << " without a name, showing \""
                    << ui::fromQt(control->property("text").toString()) << "\"";
                if (name.empty()) continue;
                names.push_back(name);
                steps += "show " + name + "; ";
            }
            const std::string log = RunScriptSteps(window, steps, box.Root() / "names.txt");
            for (const std::string& name : names) {
                ++reached;
                EXPECT_NE(log.find("Shown\t" + form + "." + name + "\t"), std::string::npos)
                    << entry.name << ": " << name << "\n"
                    << log;
            }
        });
    }
    EXPECT_EQ(sweep.handler->windowless, std::vector<std::string>{});
    EXPECT_GT(reached, 0);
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
