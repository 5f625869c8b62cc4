// frmMain itself, in this process and offscreen: the demo master chosen in its tree gives the
// caption, the tree, the section list and the menus the headless state holds, and a picture
// of the window kept as an artefact.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/boundary/DeclareTable.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/CommonFormsQt.h"
#include "explorer/common/forms/frmColumns.h"
#include "explorer/common/tests/form_names_check.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/common/tests/help_calls.h"
#include "explorer/mainwindow/IconColors.h"
#include "explorer/mainwindow/MainMenus.h"
#include "explorer/mainwindow/forms/StartDialogs.h"
#include "explorer/mainwindow/forms/frmAbout.h"
#include "explorer/mainwindow/forms/frmMain.h"
#include "explorer/mainwindow/forms/frmRelease.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace {

// Fixture of the window tests: SetUp leaves a shown window with the first master chosen, so a test
// starts from that state and changes it only through the window's own actions, lists and events.
class MainWindowForm : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        window = std::make_unique<frmMain>();
        window->show();
        window->Refresh();
        // The node click handler is called directly with the shared state and the window as its
        // view, so the window must exist first. The result of Find is used unchecked: by now the
        // tree must hold a Masters node with at least one child.
        MainWindow::tvProjects_NodeClick(state, *window, *state.tree.Find("Masters")->children[0]);
        // Delivers the events Qt has posted, such as layout and paint requests, before a test
        // reads positions or visibility.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes before the base fixture tears down, so that nothing in it outlives the
        // state it was driven from.
        window.reset();
        ExplorerTest::TearDown();
    }
    // Gives an item's enabled flag and caption as one text, for example "off &Edit", so that one
    // comparison checks both. It returns a value, so it cannot use ASSERT; a name without an
    // action records a failure and returns an empty text instead of following a null pointer.
    // Visibility is not part of the text.
    std::string ItemText(const char* name) const {
        const QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return action ? (action->isEnabled() ? "on " : "off ") + ui::fromQt(action->text()) : "";
    }

    std::unique_ptr<frmMain> window;
};

TEST_F(MainWindowForm, TheDemoMasterChosenShowsItsCaptionTreeAndSections) {
    EXPECT_EQ(ui::fromQt(window->windowTitle()), "Quillmark - DEMO");
    // The counts are asserted, not just expected, because the lines below follow the pointers of
    // these items, and Qt gives null for an index out of range.
    ASSERT_EQ(window->tvProjects->topLevelItemCount(), 2);
    EXPECT_EQ(ui::fromQt(window->tvProjects->topLevelItem(0)->text(0)), "Jobs");
    const QTreeWidgetItem* masters = window->tvProjects->topLevelItem(1);
    EXPECT_EQ(ui::fromQt(masters->text(0)), "Masters");
    ASSERT_EQ(masters->childCount(), 1);
    const QTreeWidgetItem* demo = masters->child(0);
    EXPECT_EQ(ui::fromQt(demo->text(0)), "DEMO");
    EXPECT_TRUE(demo->isSelected());
    ASSERT_EQ(demo->childCount(), 1);
    EXPECT_EQ(ui::fromQt(demo->child(0)->text(0)), "Processed Files");
    // The Tag property names the view the list shows; the column tests further down use the same
    // property as the key of the stored layout.
    EXPECT_EQ(ui::fromQt(window->lvDetails->property("Tag").toString()), "Sections");
    ASSERT_EQ(window->lvDetails->topLevelItemCount(), 16);
    EXPECT_EQ(ui::fromQt(window->lvDetails->topLevelItem(0)->text(0)), "01010");
    EXPECT_EQ(ui::fromQt(window->lvDetails->topLevelItem(0)->text(1)), "SUMMARY OF WORK");
    EXPECT_EQ(ui::fromQt(window->lvDetails->topLevelItem(14)->text(1)), "PAINTING");
    EXPECT_EQ(ui::fromQt(window->lblTitle1->text()), "Contents of 'DEMO - Demonstration Master'");
    EXPECT_EQ(ui::fromQt(window->panelTitle->text()), "Demonstration Master");
}

TEST_F(MainWindowForm, TheMenusAndToolbarFollowTheChosenMaster) {
    EXPECT_EQ(ItemText("mnuProjectTailorSec"), "on &Tailor Master DEMO...");
    EXPECT_EQ(ItemText("mnuProjectRename"), "on &Rename Master DEMO...");
    EXPECT_EQ(ItemText("mnuProjectAddOth"), "off Add QM D&ocuments...");
    EXPECT_EQ(ItemText("mnuSectionsEdit"), "off &Edit");
    // ItemText tells nothing about visibility, so the hidden item is checked by itself.
    EXPECT_FALSE(window->findChild<QAction*>("mnuProjectOpen")->isVisible());
    EXPECT_TRUE(window->toolButtons.at("AddSections")->isEnabled());
    EXPECT_FALSE(window->toolButtons.at("Edit")->isEnabled());
    EXPECT_EQ(ui::fromQt(window->toolButtons.at("Print")->toolTip()), "Process & Print/Publish");
    // Changing the current item signals at once, inside this call, so the captions and buttons can
    // be read without processing events. Row 6 is section 04200, and the bar item and its pop-up
    // twin must both take its number.
    window->lvDetails->setCurrentItem(window->lvDetails->topLevelItem(6));
    EXPECT_EQ(ItemText("mnuSectionsEdit"), "on &Edit 04200");
    EXPECT_EQ(ItemText("mnuSectionsRightOpen"), "on &Edit 04200");
    EXPECT_TRUE(window->toolButtons.at("Edit")->isEnabled());
}

// The hue of the most saturated pixel of a picture at its small size.
int HueOf(const QIcon& picture) {
    // Pixels wholly transparent are skipped, since their stored colour is not seen, and grey ones
    // have saturation 0 and so cannot win over a coloured one. The strict comparison keeps the
    // first pixel, row by row, among equally saturated ones.
    const QImage image = picture.pixmap(16, 16).toImage();
    QColor best;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0 && image.pixelColor(x, y).hslSaturation() > best.hslSaturation())
                best = image.pixelColor(x, y);
    return best.hslHue();
}

TEST_F(MainWindowForm, ToolbarButtonsShowPicturesNamedByTipsAndFoldersShowTheirColours) {
    // Each action of the toolbar must own a QToolButton with a picture and a tip. A separator
    // added to the bar would fail here, as its widget is no tool button.
    for (QAction* action : window->tbToolBar->actions()) {
        // Adds the action's name to a failure message, which would otherwise not tell which button
        // of the loop failed.
        SCOPED_TRACE(ui::fromQt(action->objectName()));
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_FALSE(action->toolTip().isEmpty());
        auto* button = qobject_cast<QToolButton*>(window->tbToolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    // Jobs light green (about 95 degrees), masters blue (about 215); the job button shows
    // the job folder colour.
    EXPECT_NEAR(HueOf(window->tvProjects->topLevelItem(0)->icon(0)), 95, 15);
    EXPECT_NEAR(HueOf(window->tvProjects->topLevelItem(1)->icon(0)), 215, 15);
    EXPECT_NEAR(HueOf(window->toolButtons.at("Job")->icon()), 95, 15);
    // Button 1 is the job button. Colour code 6 is turned into its toolbar picture, 4, and the
    // button goes from light green to red, a hue near 0.
    window->SetToolbarButtonImage(1, MainWindow::ToolbarPicture(6));
    EXPECT_NEAR(HueOf(window->toolButtons.at("Job")->icon()), 0, 15);
    // Section files in their default colour, turquoise.
    EXPECT_NEAR(HueOf(window->lvDetails->topLevelItem(0)->icon(0)), 178, 15);
}

// The chosen master's node shows a closed folder, and an open one while selected, in the
// masters' blue; a refresh draws the tree again with the same pictures.
TEST_F(MainWindowForm, TheChosenNodeShowsAnOpenFolderWhileSelectedBeforeAndAfterARefresh) {
    // Takes the normal and the selected picture of the current node. The item is looked up on each
    // call, because a refresh draws the tree again and a kept item pointer might no longer be
    // valid.
    const auto pictures = [&] {
        const QIcon icon = window->tvProjects->currentItem()->icon(0);
        return std::pair(icon.pixmap(16, 16).toImage(), icon.pixmap(QSize(16, 16), QIcon::Selected).toImage());
    };
    // The lambda follows currentItem() unchecked, so both calls of it stand behind such an
    // assertion.
    ASSERT_NE(window->tvProjects->currentItem(), nullptr);
    // The two images are held by value and so survive the refresh below.
    const auto [closed, open] = pictures();
    // QImage compares by content, so this fails if the icon has no separate picture for the
    // selected state.
    EXPECT_NE(closed, open);
    // HueOf takes an icon, so the image is wrapped into one again.
    EXPECT_NEAR(HueOf(QIcon(QPixmap::fromImage(closed))), 215, 15);
    EXPECT_NEAR(HueOf(QIcon(QPixmap::fromImage(open))), 215, 15);
    window->findChild<QAction*>("mnuViewRefresh")->trigger();
    QApplication::processEvents();
    // The refresh must leave a current node behind, or there is nothing to compare.
    ASSERT_NE(window->tvProjects->currentItem(), nullptr);
    EXPECT_EQ(pictures(), std::pair(closed, open));
}

TEST_F(MainWindowForm, SelectAllChoosesEverySectionAndTheStatusBarSwitchHidesIt) {
    // Selecting goes through the menu action, not the list, so the command behind the item is what
    // is tested.
    window->findChild<QAction*>("mnuSectionsSelAll")->trigger();
    EXPECT_EQ(window->lvDetails->selectedItems().size(), 16);
    EXPECT_EQ(ItemText("mnuSectionsUnsAll"), "on &Unselect All");
    window->findChild<QAction*>("mnuSectionsUnsAll")->trigger();
    EXPECT_TRUE(window->lvDetails->selectedItems().isEmpty());
    QAction* statusBar = window->findChild<QAction*>("mnuViewStatusBar");
    // One trigger flips the check mark, so the item must have been checked when the window opened
    // for the next line to hold.
    statusBar->trigger();
    EXPECT_FALSE(statusBar->isChecked());
    EXPECT_FALSE(window->statusBar()->isVisible());
}

TEST_F(MainWindowForm, TheSingleButtonShowsTheTabbedListsAndExplorerComesBack) {
    // Single and Explorer swap two sets of controls: the tree and details list on one side, the
    // frame with the tabbed lists on the other. Both directions are checked, as a switch that only
    // showed its own set would leave the two overlapping.
    window->toolButtons.at("Single")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->tvProjects->isVisible());
    EXPECT_FALSE(window->lvDetails->isVisible());
    EXPECT_TRUE(window->fraSingle->isVisible());
    // The first tab's list holds the same 16 sections as the details list did.
    EXPECT_EQ(window->lvSingle[0]->topLevelItemCount(), 16);
    EXPECT_TRUE(window->tabSingle->isTabVisible(1));
    EXPECT_FALSE(window->tabSingle->isTabVisible(2));
    EXPECT_TRUE(window->toolButtons.at("Single")->isChecked());
    EXPECT_EQ(ItemText("mnuProjectOpen"), "on &Open");
    window->toolButtons.at("Explorer")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->tvProjects->isVisible());
    EXPECT_FALSE(window->fraSingle->isVisible());
    // The way there and back must not lose the chosen master.
    EXPECT_EQ(ui::fromQt(window->windowTitle()), "Quillmark - DEMO");
}

TEST_F(MainWindowForm, TheControlsStandWhereTheLayoutPutsThemAndTheSplitterMovesThem) {
    EXPECT_EQ(window->tvProjects->x(), 0);
    // The layout is reckoned in twips, 15 to a pixel at 96 dpi. With integer division the tree is
    // 2000 / 15 = 133 pixels wide and the list starts at 2040 / 15 = 136, which leaves 3 pixels
    // between them.
    EXPECT_EQ(window->tvProjects->width(), 2000 / 15);
    EXPECT_EQ(window->lvDetails->x(), 2040 / 15);
    EXPECT_EQ(window->tvProjects->y(), window->lvDetails->y());
    const QPointF start(2, 10);
    // The drag is made of hand-built events sent straight to the splitter. Each carries its
    // position in the splitter's coordinates and on the screen, so a handler may read either.
    QMouseEvent press(QEvent::MouseButtonPress, start, window->imgSplitter->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->imgSplitter, &press);
    // While the button is down, picSplitter stands in for the moving bar.
    EXPECT_TRUE(window->picSplitter->isVisible());
    const QPointF to(60, 10);
    // A move has no button of its own; the last button argument says that the left one is still
    // held, which marks the move as a drag.
    QMouseEvent move(QEvent::MouseMove, to, window->imgSplitter->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window->imgSplitter, &move);
    // The move alone leaves the tree as it was: the new width is taken over at the release.
    EXPECT_EQ(window->tvProjects->width(), 2000 / 15);
    QMouseEvent release(QEvent::MouseButtonRelease, to, window->imgSplitter->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->imgSplitter, &release);
    EXPECT_FALSE(window->picSplitter->isVisible());
    // The release position of 60 pixels is added whole, not its distance of 58 from the press at
    // 2: 2000 + 60 * 15 = 2900 twips, or 193 pixels. Counting from the press would give 2870 twips
    // and 191 pixels.
    EXPECT_EQ(window->tvProjects->width(), (2000 + 60 * 15) / 15);
}

TEST_F(MainWindowForm, APictureOfTheWindowIsKept) {
    // Renders the window into a pixmap, so it needs no real screen.
    const QImage picture = window->grab().toImage();
    EXPECT_GT(picture.width(), 300);
    EXPECT_GT(picture.height(), 200);
    // Not one flat colour: the window drew its views.
    EXPECT_NE(picture.pixel(5, 5), picture.pixel(picture.width() / 2, picture.height() / 2));
    // The picture goes into the working directory of the run and replaces the one of an earlier
    // run.
    const std::filesystem::path file = std::filesystem::current_path() / "frm_main_demo.png";
    // Asserted, because file_size throws when the file is not there.
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(MainWindowForm, F1OnTheHighlightedAddSectionsItemAsksForItsTopic) {
    // The setting is written before the window is registered for help, so it is in force whenever
    // the help code reads it.
    Setting("Settings", "Enable F1 Menu Help", "1");
    // The recorded lines are shared beyond this test, so earlier ones are dropped before counting.
    HelpCallLines().clear();
    // The sink is shared by all declared calls; the previous one is kept and put back below, so
    // that later tests are not recorded here.
    const DeclareTable::TraceSink previous = DeclareTable::SetTraceSink(&NoteHelpCall);
    QMHelp::MainWindowStarted(ui::RegisterWindow(window.get()));
    QMenu* file = window->findChild<QMenu*>(QStringLiteral("mnuFile"));
    ASSERT_NE(file, nullptr);
    // popup returns at once, where exec would wait for the user and block the test.
    file->popup(QPoint(0, 0));
    // Highlights the item without triggering it, as the arrow keys would; F1 is then sent to the
    // menu that holds the highlight.
    file->setActiveAction(window->findChild<QAction*>(QStringLiteral("mnuProjectAddSec")));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(file, &press);
    file->hide();
    // The window closes while the sink is still in place, so the count below also covers help
    // calls made by closing: exactly one call is allowed from the start to the end.
    window->close();
    DeclareTable::SetTraceSink(previous);
    ASSERT_EQ(HelpCallLines().size(), 1u);
    EXPECT_NE(HelpCallLines()[0].find("uCommand = [15]  dwData = [2000]"), std::string::npos) << HelpCallLines()[0];
    // Closing must also clear the previous procedure kept in the help state.
    EXPECT_EQ(QMHelp::State().previousProc, nullptr);
}

// The column chooser over a list, answered through its controls: the view it was given and
// the list it edits; with Type ticked and OK the view's layout is stored and the list redrawn
// with the column, with Cancel nothing is stored and the list is not redrawn.
struct ColumnsCase {
    const char* name;
    // Object name of the action that opens the chooser.
    const char* item;
    bool single;
    // Tab to turn to, used only when single is set.
    int tab;
    bool ok;
    // Title the chooser must carry, which tells which view it was given.
    const char* title;
};

// MainWindowForm is already a test class, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class MainWindowColumns : public MainWindowForm, public ::testing::WithParamInterface<ColumnsCase> {};

TEST_P(MainWindowColumns, TheChooserEditsTheCurrentListsColumns) {
    const ColumnsCase& row = GetParam();
    if (row.single) {
        window->toolButtons.at("Single")->trigger();
        window->tabSingle->setCurrentIndex(row.tab);
        QApplication::processEvents();
    }
    // The list whose columns should change: the open tab's list in the single view, otherwise the
    // details list. The project pop-up's item is expected to edit the details list in either view.
    QTreeWidget* list = row.single && std::string(row.item) != "mnuProjectsRightCols"
                            ? window->lvSingle[static_cast<std::size_t>(row.tab)]
                            : window->lvDetails;
    const std::string view = ui::fromQt(list->property("Tag").toString());
    const std::string before = Tools::QMGetSetting("Quillmark", "Columns", view, "<none>");
    // Kept as an identity, not for its content: if the same item object is still the first row
    // afterwards, the list was not filled again.
    const QTreeWidgetItem* firstItem = list->topLevelItem(0);
    std::string title;
    // The answer must be in place before the action is triggered, because the modal form opens and
    // is answered inside trigger().
    box.Ui().AnswerForm("frmColumns", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmColumns&>(f);
        title = form.FormTitle();
        // value(0) gives null when no entry matches, so a chooser without Type fails in the checks
        // below and does not crash here.
        QListWidgetItem* type = form.lstCols->findItems("Type", Qt::MatchExactly).value(0);
        // Ticked for Cancel too, so that there is a change for Cancel to drop.
        if (type != nullptr) type->setCheckState(Qt::Checked);
        (row.ok ? form.btnOK : form.btnCancel)->click();
        return row.ok ? 1 : 2;
    });
    window->findChild<QAction*>(row.item)->trigger();
    EXPECT_EQ(title, row.title);
    const std::string after = Tools::QMGetSetting("Quillmark", "Columns", view, "<none>");
    QStringList headers;
    for (int i = 0; i < list->columnCount(); ++i) headers << list->headerItem()->text(i);
    if (row.ok) {
        // After OK the column must show up twice: in the stored layout, where a comma follows its
        // name, and in the header of the redrawn list.
        EXPECT_NE(after.find("Type,"), std::string::npos) << after;
        EXPECT_TRUE(headers.contains("Type")) << ui::fromQt(headers.join(","));
    } else {
        EXPECT_EQ(after, before);
        EXPECT_FALSE(headers.contains("Type"));
        EXPECT_EQ(list->topLevelItem(0), firstItem);
    }
}

// The rows cover the menu bar item, the file and project pop-ups and two tabs of the single view.
// Each row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Items, MainWindowColumns,
    ::testing::Values(ColumnsCase{"ViewColumnsOk", "mnuViewColumns", false, 0, true, "Column Headers - Sections"},
                      ColumnsCase{"ViewColumnsCancelled", "mnuViewColumns", false, 0, false,
                                  "Column Headers - Sections"},
                      ColumnsCase{"FilePopupRunsViewColumns", "mnuSectionsRightColHeaders", false, 0, true,
                                  "Column Headers - Sections"},
                      ColumnsCase{"SingleViewFirstTab", "mnuViewColumns", true, 0, true, "Column Headers - Sections"},
                      ColumnsCase{"SingleViewProcessedTab", "mnuViewColumns", true, 1, false, "Column Headers - Files"},
                      ColumnsCase{"ProjectPopupTakesTheFilePane", "mnuProjectsRightCols", false, 0, false,
                                  "Column Headers - Sections"}),
    [](const auto& info) { return std::string(info.param.name); });

// The enabled, visible menu items that have no command yet: a click on one writes a trace line
// and does nothing else. An item leaves the list when its command is built.
const std::set<std::string> kItemsNotBuiltYet = {
    // No part of the system gives these two a command.
    "mnuProjectOpen",
    "mnuSectionsRightCvtSpec",
};

// The items a user can reach: enabled and visible, in menus that are; the two pop-up menus,
// hidden in the menu bar, are shown where they are wanted.
std::set<std::string> ReachableItems() {
    // Pointers into the design table by item name; entries without a name are left out. The table
    // must outlive the loop that fills the map.
    std::map<std::string, const MainWindow::MenuDesign*> byName;
    // Names that some entry gives as its parent: these are menus, not commands.
    std::set<std::string> parents;
    for (const MainWindow::MenuDesign& item : MainWindow::MenuDesigns()) {
        if (*item.name != '\0') byName[item.name] = &item;
        parents.insert(item.parent);
    }
    // Climbs from an item through its parents to the top and fails at the first one hidden or
    // disabled. The two pop-up roots are exempt, as they are hidden in the bar by design. A parent
    // that is not in the table makes at() throw.
    const auto reachable = [&](const MainWindow::MenuDesign* item) {
        for (; item != nullptr; item = *item->parent ? byName.at(item->parent) : nullptr) {
            const std::string name = item->name;
            const bool popup = name == "mnuProjectsRightClick" || name == "mnuSectionsRightClick";
            if (!popup && (!item->visible || !item->enabled)) return false;
        }
        return true;
    };
    std::set<std::string> items;
    // Leaves out separators, whose caption is "-", and items that open a sub-menu.
    for (const auto& [name, item] : byName)
        if (std::string(item->caption) != "-" && parents.count(name) == 0 && reachable(item)) items.insert(name);
    return items;
}

TEST_F(MainWindowForm, EveryEnabledVisibleMenuItemHasACommandOrIsListedAsNotBuiltYet) {
    const std::vector<std::string> commands = window->Commands().Items();
    // Reachability is read from the design's flags, not from the running window. So mnuProjectOpen
    // counts here, although the window hides it once a master is chosen.
    const std::set<std::string> items = ReachableItems();
    for (const std::string& name : items) {
        const bool hasCommand = std::find(commands.begin(), commands.end(), name) != commands.end();
        // Exactly one of the two must be true: an item with a command that is still listed fails,
        // and so does one with neither.
        EXPECT_NE(hasCommand, kItemsNotBuiltYet.count(name) > 0)
            << name
            << (hasCommand ? " has a command but is listed as not built yet"
                           : " has no command and is not listed as not built yet");
    }
    // The other direction: a listed name that was renamed, hidden or removed from the menus fails
    // too, so the list cannot go stale.
    for (const std::string& name : kItemsNotBuiltYet)
        EXPECT_EQ(items.count(name), 1u) << name << " is no enabled, visible item of the menus";
}

}  // namespace

namespace {

// The start-up dialogs show their option texts whole, and a label's mnemonic leads to its
// control rather than showing its "&".
TEST_F(MainWindowForm, StartDialogsShowTheirTextsWholeAndTheirMnemonics) {
    MainWindowForms::frmNoMaster noMaster;
    for (QRadioButton* option : {noMaster.optDownload, noMaster.optRestore, noMaster.optConnect}) {
        // A button at least as wide as its size hint shows its text uncut.
        EXPECT_GE(option->width(), option->sizeHint().width()) << ui::fromQt(option->text());
        // Both geometries are in the coordinates of the respective parent, so this comparison
        // relies on the option and the button having the same one.
        EXPECT_LE(option->geometry().right(), noMaster.btnOK->geometry().left()) << ui::fromQt(option->text());
    }
    EXPECT_LE(noMaster.btnOK->geometry().right(), noMaster.width());
    MainWindowForms::frmConnMasters masters;
    // The buddy is what makes Qt hide the "&" and send the access key to the combo box.
    EXPECT_EQ(masters.lblDM->buddy(), masters.cbDefMaster_);
}

// Alt+W, the access key of the frame "&Working Directory Paths", takes the focus from
// wherever Tab left it into the frame, to its list, the frame's first control.
class WorkDirsAccessKey : public MainWindowForm, public ::testing::WithParamInterface<const char*> {};

TEST_P(WorkDirsAccessKey, AltWTakesTheFocusToTheFramesList) {
    MainWindowForms::frmWorkDirs workDirs;
    workDirs.b2ndActivation = true;  // no folder browser over the dialog
    workDirs.show();
    workDirs.activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the key
    // presses have to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&workDirs));
    const auto focused = [] { return QApplication::focusWidget(); };
    // Presses Tab until the wanted button has the focus. The limit of ten ends the loop when the
    // button cannot be reached, and the two assertions below then report it.
    for (int i = 0; i < 10 && (focused() == nullptr || focused()->objectName() != GetParam()); ++i)
        QTest::keyClick(focused() ? focused() : &workDirs, Qt::Key_Tab);
    ASSERT_NE(focused(), nullptr);
    ASSERT_EQ(GetParam(), ui::fromQt(focused()->objectName()));
    // Sent to the focused button, as a real key press would be, so the shortcut has to work from
    // there.
    QTest::keyClick(focused(), Qt::Key_W, Qt::AltModifier);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ("lstDirs", ui::fromQt(focused()->objectName()));
}

// One run for each starting button, so the key is shown not to depend on where the focus was.
INSTANTIATE_TEST_SUITE_P(From, WorkDirsAccessKey, ::testing::Values("btnOK", "btnCancel", "btnAdd"),
                         [](const auto& info) { return std::string(info.param); });

// The main window and its own dialogs carry their names and those of their controls, so
// that scripted steps reach them; a label with a mnemonic leads to its control.
TEST_F(MainWindowForm, TheWindowAndItsDialogsNameTheirControls) {
    formstest::ExpectNamed(*window, "frmMain");
    MainWindowForms::frmWorkDirs workDirs;
    MainWindowForms::frmNoMaster noMaster;
    MainWindowForms::frmConnMasters masters;
    frmAbout about;
    // The dialogs have different types, so they are walked through pointers to their common base;
    // the main window and frmRelease are checked by themselves with the expected name passed in.
    for (const ui::ModalForm* form :
         std::initializer_list<const ui::ModalForm*>{&workDirs, &noMaster, &masters, &about})
        formstest::ExpectNamed(*form);
    MainWindowForms::frmRelease release;
    formstest::ExpectNamed(release, "frmRelease");
}

}  // namespace
