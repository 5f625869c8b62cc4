// Every item of the main window that a person can reach, chosen as a person chooses it, in
// each of a set of selections: every menu of the menu bar opened by a click on its title,
// the tree's and the list's pop-up menus by a right click, the toolbar's buttons clicked and
// the menus' shortcut keys pressed. Each choice must show something for it: a box or a form
// (answered by backing out), a file or a setting changed, a program started (the recording
// program) or the window's view changed. The record of every choice is kept as
// explorer_sweep.txt beside the test. The menus' underlined letters are pressed too.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <map>
#include <set>

#include "explorer/base/StartupGlobals.h"
#include "explorer/mainwindow/MainMenus.h"
#include "explorer/mainwindow/tests/main_window_fixture.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/sections/SectionForms.h"
#include "explorer/sections/forms/SectionFormsQt.h"
#include "platform/desktop_default.h"
#include "platform/paths.h"
#include "testkit/command_sweep.h"
#include "testkit/desktop_programs.h"
#include "testkit/menu_driver.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Items that have no command of their own: choosing one must do nothing.
const std::map<std::string, std::string> kNoCommand = {
    {"mnuProjectOpen", "the single view's Open item is given no command"},
    {"mnuSectionsRightCvtSpec", "the file pop-up's conversion item is given no command"},
};

// Items that rightly show nothing in the sweep's world, with the reason.
const std::map<std::string, std::string> kNothingToShow = {
    {"mnuViewRefresh", "rebuilds the views from the disk, which the sweep leaves as it was"},
    {"Refresh", "the toolbar's Refresh, as the menu's"},
    {"mnuViewExplorer", "choosing the view that already shows does nothing"},
    {"mnuProjectsRightClick/mnuProjectsRightCancel", "Cancel only closes the menu"},
    {"mnuSectionsRightClick/mnuSectionsRightCancel", "Cancel only closes the menu"},
    {"mnuProjectsRightFldClrDef", "the folders have the default colour already"},
    {"ViewDetails", "the list shows its details already"},
    {"mnuListViewMode(3)", "the list shows its details already"},
    // The colour the masters have already: a folder colour redraws nothing else.
    {"a master: mnuProjectsRightFldClrBlu", "the masters are blue by default"},
    {"a Word document: mnuSectionsSelAll", "the one Word file is chosen already"},
    {"a Word document: mnuSectionsRightSelAll", "the one Word file is chosen already"},
};

struct SelectionState {
    const char* name;
    void (*make)(class ExplorerSweep&);
};

class ExplorerSweep : public MainWindowRoad {
public:
    using MainWindowRoad::ClickNode;
    using MainWindowRoad::ClickRow;
    void SetUp() override {
        MainWindowRoad::SetUp();
        program_.emplace(box.Root() / "program");
        for (const char* helper : {"QMEditor", "QmOpenDoc", "QmHelpRun"})
            program_->Put(helper, testkit::TestProgramFolder() / "echo_args");
        Startup::Globals().sProgramFolder = win::WindowsPath(program_->Path());
        desktop_.AddRecordingDefault(std::string(win::kWordDocumentType));
        env_.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
        Write(Lib::QmWQUILLDir(ProjRec{.Name = "HOSPITAL", .PType = Projects::kJob, .path = kJob}) + "01010.docx", "x");
        ui_ = std::make_shared<testkit::BackingOutUi>();
        previousUi_ = ui::SetHandler(ui_);
        // The section dialogs as the program registers them at its start.
        previousSectionForms_ = SectionForms::RegisterMakers({});
        SectionFormsQt::RegisterSectionForms();
        // The explorer's own folder browser is a dialog like the others: noted and cancelled.
        previousBrowser_ = Lib::SetDirBrowser(
            [this](const Lib::DirBrowseRequest& request) { return ui_->FolderDialog({.title = request.caption}); });
        sweep_.emplace(
            box.Root(), desktop_.RecordFile(), [this] { return View(); }, *ui_);
        sweep_->Ignore(".trc");
        sweep_->Ignore("Trace");
    }
    void TearDown() override {
        window.reset();
        ui::SetHandler(previousUi_);
        SectionForms::RegisterMakers(std::move(previousSectionForms_));
        Lib::SetDirBrowser(previousBrowser_);
        program_.reset();
        MainWindowRoad::TearDown();
    }

    // A fresh window, so that no choice sees what the one before it left.
    void Restart() {
        window.reset();
        QApplication::processEvents();
        MainWindow::Explorer() = MainWindow::ExplorerState{};
        MainWindow::Settings().bConnectedMastersOnly = false;
        Projects::CurProj() = ProjRec{};
        // A choice may have cut the masters or working directories back: the world as it began.
        Projects::gWorkDirs() = {"c:\\qm"};
        Setting("Masters", "DEMO", "C:\\QM\\Masters\\DEMO,n,n,n");
        Setting("Masters", "Default Master", "DEMO");
        Setting("Working Directories", "Default Directory", "C:\\QM");
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        LoadData::ReadMasters();
        StartWindow();
    }
    void Make(const SelectionState& state) {
        Restart();
        state.make(*this);
        QApplication::processEvents();
    }

    // The window as text: its views, caption, status panels, bars and menu checks.
    std::string View() const {
        if (!window) return {};
        std::string text = window->SnapshotText() + "caption " + window->windowTitle().toStdString() + "\n";
        for (const QLabel* panel : {window->panelName, window->panelTitle, window->panelCount})
            text += "panel " + panel->text().toStdString() + "\n";
        text += std::string("bars ") + (window->tbToolBar->isVisible() ? "T" : "-") +
                (window->statusBar()->isVisible() ? "S" : "-") + (window->fraSingle->isVisible() ? "1" : "-") + "\n";
        for (const auto& [name, action] : window->menuItems)
            if (action->isChecked()) text += "checked " + name + "\n";
        // What the views show beyond their texts: the rows chosen and the pictures of rows
        // and nodes, which carry the icon colours.
        const MainWindow::ExplorerState& shown = MainWindow::Explorer();
        for (std::size_t i = 0; i < shown.list.rows.size(); ++i) {
            const MainWindow::ListRow& row = shown.list.rows[i];
            text += "row " + std::to_string(i) + (row.selected ? " chosen" : "") + " picture " +
                    std::to_string(row.icon) + "\n";
        }
        for (const auto& root : shown.tree.Roots()) NodePictures(*root, text);
        for (const auto& [key, button] : window->toolButtons)
            text += "button " + key + " " + ButtonPicture(button->icon()) + "\n";
        return text;
    }
    static void NodePictures(const MainWindow::TreeNode& node, std::string& text) {
        text += "node " + node.text + " pictures " + std::to_string(node.image) + " " +
                std::to_string(node.selectedImage) + "\n";
        for (const auto& child : node.children) NodePictures(*child, text);
    }
    // A toolbar picture by its pixels, which the folder colours change.
    static std::string ButtonPicture(const QIcon& icon) {
        const QImage image = icon.pixmap(QSize(16, 16)).toImage();
        return image.isNull() ? "none" : std::to_string(qHashBits(image.constBits(), image.sizeInBytes()));
    }

    // The items of the state: per menu of the bar, the two pop-ups, the toolbar, the keys.
    struct Reach {
        std::string how;     // "menu mnuFile", "tree pop-up", "list pop-up", "toolbar", "key"
        std::string item;    // path within it, the button's key or the item of the key
        std::string detail;  // the key sequence for "key"
    };
    // The pop-ups come last: their right clicks choose the row under the pointer, which sets
    // the other items anew.
    std::vector<Reach> Offered() {
        std::vector<Reach> reach;
        for (QAction* top : window->menuBar()->actions()) {
            if (top->menu() == nullptr || !top->isVisible() || !top->isEnabled()) continue;
            const std::string menu = top->menu()->objectName().toStdString();
            const testkit::PopupResult shown = testkit::OpenBarMenuAndChoose(window->menuBar(), menu, "");
            for (const std::string& item : shown.offered) reach.push_back({"menu " + menu, item, ""});
        }
        for (QAction* button : window->tbToolBar->actions())
            if (button->isVisible() && button->isEnabled())
                reach.push_back({"toolbar", button->objectName().toStdString(), ""});
        for (const MainWindow::MenuDesign& design : MainWindow::MenuDesigns())
            if (*design.shortcut != '\0' && Reachable(design.name))
                reach.push_back(
                    {"key", design.name, window->menuItems.at(design.name)->shortcut().toString().toStdString()});
        for (const std::string& item : TreePopup("").offered) reach.push_back({"tree pop-up", item, ""});
        for (const std::string& item : ListPopup("").offered) reach.push_back({"list pop-up", item, ""});
        return reach;
    }
    // A pop-up's right click chooses the row under the pointer: it is made once and the menu
    // closed before the item's choice, so the choice alone is what the sweep sees.
    void ClickForPopup(const Reach& reach) {
        if (reach.how == "tree pop-up") TreePopup("");
        else if (reach.how == "list pop-up") ListPopup("");
        QApplication::processEvents();
    }
    // An item whose key works: it and every menu holding it enabled and visible.
    bool Reachable(const std::string& name) const {
        std::map<std::string, std::string> parents;
        for (const MainWindow::MenuDesign& design : MainWindow::MenuDesigns()) parents[design.name] = design.parent;
        for (std::string item = name; !item.empty(); item = parents[item]) {
            const auto action = window->menuItems.find(item);
            if (action == window->menuItems.end() || !action->second->isEnabled() || !action->second->isVisible())
                return false;
        }
        return true;
    }
    testkit::PopupResult TreePopup(const std::string& choice) {
        QTreeWidgetItem* item = window->tvProjects->currentItem();
        if (item == nullptr) item = window->tvProjects->topLevelItem(0);
        return testkit::RightClickAndChoose(window->tvProjects->viewport(),
                                            window->tvProjects->visualItemRect(item).center(), choice);
    }
    testkit::PopupResult ListPopup(const std::string& choice) {
        QTreeWidget* list = window->lvDetails;
        const QList<QTreeWidgetItem*> chosen = list->selectedItems();
        const QPoint at = chosen.isEmpty() ? QPoint(list->viewport()->width() - 4, list->viewport()->height() - 4)
                                           : list->visualItemRect(chosen.front()).center();
        return testkit::RightClickAndChoose(list->viewport(), at, choice);
    }
    // Chooses the item as it is reached, with a bound on the time it takes: a window still
    // modal then is closed and the choice noted as hung.
    void Choose(const Reach& reach, bool& hung) {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&hung] {
            hung = true;
            for (QWidget* shown = QApplication::activePopupWidget(); shown; shown = QApplication::activePopupWidget())
                shown->close();
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        watchdog.start(20000);
        if (reach.how.rfind("menu ", 0) == 0) {
            testkit::OpenBarMenuAndChoose(window->menuBar(), reach.how.substr(5), reach.item);
        } else if (reach.how == "tree pop-up") {
            TreePopup(reach.item);
        } else if (reach.how == "list pop-up") {
            ListPopup(reach.item);
        } else if (reach.how == "toolbar") {
            QWidget* button = window->tbToolBar->widgetForAction(window->toolButtons.at(reach.item));
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            const QKeyCombination key = window->menuItems.at(reach.item)->shortcut()[0];
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window->tvProjects;
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        }
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    std::optional<testkit::OwnProgramFolder> program_;
    ScopedEnv env_;
    testkit::DesktopPrograms desktop_{box.Root(), env_};
    std::shared_ptr<testkit::BackingOutUi> ui_;
    std::shared_ptr<ui::Handler> previousUi_;
    Lib::DirBrowser previousBrowser_;
    SectionForms::Makers previousSectionForms_;
    std::optional<testkit::CommandSweep> sweep_;
};

const SelectionState kStates[] = {
    {"nothing", [](ExplorerSweep& t) { t.ClickNode("Jobs"); }},
    {"a master", [](ExplorerSweep& t) { t.ClickNode("Masters/DEMO"); }},
    {"a job", [](ExplorerSweep& t) { t.ClickNode("Jobs/HOSPITAL"); }},
    {"a section",
     [](ExplorerSweep& t) {
         t.ClickNode("Masters/DEMO");
         t.ClickRow(0);
     }},
    {"several sections",
     [](ExplorerSweep& t) {
         t.ClickNode("Masters/DEMO");
         t.ClickRow(0);
         t.ClickRow(2, Qt::ControlModifier);
     }},
    {"a Word document",
     [](ExplorerSweep& t) {
         t.ClickNode("Jobs/HOSPITAL/Word Files");
         t.ClickRow(0);
     }},
};

// The item's name as the lists above give it: its last part, or the pop-up path.
std::string ListedName(const ExplorerSweep::Reach& reach) {
    if (reach.how == "tree pop-up") return "mnuProjectsRightClick/" + reach.item;
    if (reach.how == "list pop-up") return "mnuSectionsRightClick/" + reach.item;
    const std::size_t slash = reach.item.rfind('/');
    return slash == std::string::npos ? reach.item : reach.item.substr(slash + 1);
}

// Listed by its name, its last part, or either after the state's name ("a master: ...").
bool Listed(const std::map<std::string, std::string>& list, const std::string& state,
            const ExplorerSweep::Reach& reach) {
    const std::string name = ListedName(reach);
    const std::size_t slash = name.rfind('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    for (const std::string& key : {name, last, state + ": " + name, state + ": " + last})
        if (list.count(key)) return true;
    return false;
}

TEST_F(ExplorerSweep, EveryReachableItemDoesWhatItIsFor) {
    for (const SelectionState& state : kStates) {
        Make(state);
        const std::vector<Reach> offered = Offered();
        EXPECT_FALSE(offered.empty()) << state.name;
        for (const Reach& reach : offered) {
            SCOPED_TRACE(std::string(state.name) + ": " + reach.item + " (" + reach.how + ")");
            Make(state);
            ClickForPopup(reach);
            bool hung = false;
            const testkit::SweepEntry& entry =
                sweep_->Run(state.name, reach.item, reach.how + (reach.detail.empty() ? "" : " " + reach.detail),
                            [&] { Choose(reach, hung); });
            const bool didSomething = !entry.effects.empty();
            EXPECT_FALSE(hung) << state.name << ": " << reach.item << " (" << reach.how << ") did not end in time";
            if (Listed(kNoCommand, state.name, reach)) {
                EXPECT_FALSE(didSomething) << state.name << ": " << reach.item << " has no command but did "
                                           << ::testing::PrintToString(entry.effects);
            } else if (!Listed(kNothingToShow, state.name, reach)) {
                EXPECT_TRUE(didSomething) << state.name << ": " << reach.item << " (" << reach.how << ") did nothing";
            }
        }
    }
    std::ofstream(fs::current_path() / "explorer_sweep.txt", std::ios::binary) << sweep_->Text();
}

// A menu of the bar opened by Alt and its underlined letter, as a person opens it.
struct MenuLetterCase {
    const char* label;
    Qt::Key letter;
    const char* menu;
};

class LetterKeys : public ExplorerSweep {
protected:
    // The window made and active, the tree holding the focus on the selection made.
    void Ready() {
        Make(kStates[1]);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Alt with the letter, to the control with the focus.
    void PressAlt(Qt::Key letter) {
        QWidget* focused = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get();
        QTest::keyClick(focused, letter, Qt::AltModifier);
    }
    static std::string ShownMenu() {
        const QMenu* menu = testkit::ShownPopup();
        return menu == nullptr ? "none" : menu->objectName().toStdString();
    }
    static void CloseMenus() {
        for (QWidget* shown = QApplication::activePopupWidget(); shown; shown = QApplication::activePopupWidget())
            shown->close();
    }
};

class MenuLetters : public LetterKeys, public ::testing::WithParamInterface<MenuLetterCase> {};

TEST_P(MenuLetters, OpenTheirMenus) {
    Ready();
    PressAlt(GetParam().letter);
    EXPECT_EQ(ShownMenu(), GetParam().menu);
    CloseMenus();
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuLetters,
                         ::testing::Values(MenuLetterCase{"AltFOpensFile", Qt::Key_F, "mnuFile"},
                                           MenuLetterCase{"AltSOpensSections", Qt::Key_S, "mnuSections"},
                                           MenuLetterCase{"AltPOpensProcess", Qt::Key_P, "mnuReferences"},
                                           MenuLetterCase{"AltVOpensView", Qt::Key_V, "mnuView"},
                                           MenuLetterCase{"AltTOpensTools", Qt::Key_T, "mnuTools"},
                                           MenuLetterCase{"AltUOpensSetup", Qt::Key_U, "mnuSetup"},
                                           MenuLetterCase{"AltHOpensHelp", Qt::Key_H, "mnuHelp"}),
                         testkit::RowName());

// An item of an open menu chosen by its underlined letter: the bars the window shows then.
struct ItemLetterCase {
    const char* label;
    Qt::Key menuLetter;
    char itemLetter;
    const char* bars;  // toolbar and status bar shown, "T" and "S", else "-"
};

class ItemLetters : public LetterKeys, public ::testing::WithParamInterface<ItemLetterCase> {};

TEST_P(ItemLetters, ChooseTheirItems) {
    const ItemLetterCase& row = GetParam();
    Ready();
    PressAlt(row.menuLetter);
    QMenu* menu = testkit::ShownPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(testkit::PressMnemonic(menu, row.itemLetter));
    QApplication::processEvents();
    EXPECT_EQ(std::string(window->tbToolBar->isVisible() ? "T" : "-") + (window->statusBar()->isVisible() ? "S" : "-"),
              row.bars);
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemLetters,
                         ::testing::Values(ItemLetterCase{"ViewToolbarHidesTheToolbar", Qt::Key_V, 't', "-S"},
                                           ItemLetterCase{"ViewStatusBarHidesTheStatusBar", Qt::Key_V, 'b', "T-"}),
                         testkit::RowName());

}  // namespace
