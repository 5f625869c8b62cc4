// The help calls with a help library in the program folder, seen through the traced
// wrapper's lines: the command and context id that reach the library, and F1 on the main
// window's menus through the menus' event filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/boundary/tests/boundary_test.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/QMHelp_MenuFilter.h"
#include "explorer/common/tests/forms_fixture.h"
#include "platform/paths.h"
#include "platform/qt/qt_ui.h"
#include "testkit/row_name.h"

namespace {

// Gives the help calls a library and a help file inside a program folder of the test's own, then
// reads back the lines that the traced calls wrote.
class MenuHelp : public boundary_test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        AddTestLibrary("libQmHtmHlp.so");
        // The globals outlive a test, so they are copied before the program folder is changed, and
        // TearDown puts them back.
        saved_ = Startup::Globals();
        Startup::Globals().sProgramFolder = win::WindowsPath(programDir_);
        testkit::Sandbox::WriteHost(programDir_ / "WebHelp" / "QM4.htm", "<html/>");
        // The help state is shared as well; clearing it keeps a highlighted item or a hook from
        // reaching the next test.
        QMHelp::State() = {};
    }
    void TearDown() override {
        Startup::Globals() = saved_;
        EXPECT_TRUE(sandbox_.Ui().Done());
        ProgramFolderTest::TearDown();
    }

    // The argument part of each help call's after-call line.
    static std::vector<std::string> HelpCalls() {
        std::vector<std::string> calls;
        for (const boundary_test::Line& line : Lines()) {
            // The text is cut from "pszFile = [" on, so whatever precedes the arguments does not
            // matter, and after-call lines without that argument are left out.
            const std::size_t at = line.text.find("pszFile = [");
            if (line.text.starts_with(" After Call ==> ") && at != std::string::npos)
                calls.push_back(line.text.substr(at));
        }
        return calls;
    }
    // Builds the line expected for one call. The return value repeats the command, so both places
    // must agree.
    static std::string Call(const std::string& file, int command, int data) {
        return "pszFile = [" + Startup::Globals().sProgramFolder + file + "]  uCommand = [" + std::to_string(command) +
               "]  dwData = [" + std::to_string(data) + "]  bUseIECOM = [1]  Return value = " + std::to_string(command);
    }

    StartupGlobals saved_;
};

// The id -1 asks for the contents, which is command 1 with data 0. Any real id, such as 1250, goes
// out as command 15 with the id as data.
TEST_F(MenuHelp, DisplayHelpAsksForTheContentsOrATopic) {
    QMHelp::DisplayHelp(0, -1);
    QMHelp::DisplayHelp(0, 1250);
    const std::string file = "\\WebHelp\\QM4.htm";
    EXPECT_EQ(HelpCalls(), (std::vector<std::string>{Call(file, 1, 0), Call(file, 15, 1250)}));
}

// One step a user takes on the main window before pressing F1 in its open menu.
enum class Step { Hover7, Hover4, Hover10, MouseOverWindow };

struct F1Row {
    const char* name;
    std::vector<Step> steps;
    int topic;
};

class MenuF1 : public MenuHelp, public ::testing::WithParamInterface<F1Row> {
protected:
    void SetUp() override {
        MenuHelp::SetUp();
        menu = window.menuBar()->addMenu("&Job");
        // Each action's position, text and id are the same number, so Hover7 highlights the item
        // with id 7.
        for (int id = 0; id < 12; ++id) QMHelp::SetMenuItemId(*menu->addAction(QString::number(id)), id);
        hwnd = ui::RegisterWindow(&window);
        previous = QMHelp::SetWindowHook(&filter);
    }
    // The hook is released and the earlier one put back while the filter, a member of this
    // fixture, still exists.
    void TearDown() override {
        QMHelp::MainWindowUnloading();
        QMHelp::SetWindowHook(previous);
        MenuHelp::TearDown();
    }
    void Take(Step step) {
        static const std::map<Step, int> items{{Step::Hover7, 7}, {Step::Hover4, 4}, {Step::Hover10, 10}};
        if (step == Step::MouseOverWindow) {
            // No central widget is set here, so the Enter event goes to the window itself. The
            // menu is opened again because F1 is pressed in an open menu.
            menu->hide();
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(window.centralWidget() ? window.centralWidget() : &window, &enter);
            menu->popup(QPoint(0, 0));
            return;
        }
        menu->setActiveAction(menu->actions()[items.at(step)]);
    }
    void PressF1() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // Sending the event directly needs no keyboard focus, and it has been handled when the
        // call returns.
        QApplication::sendEvent(menu, &press);
    }

    QMainWindow window;
    QMenu* menu = nullptr;
    win::HWND hwnd = 0;
    QMHelp::MenuHelpFilter filter;
    QMHelp::WindowHook* previous = nullptr;
};

TEST_P(MenuF1, OpensTheTopicOfTheHighlightedItem) {
    // The setting is stored before the window starts; without it the start installs no hook, as
    // WithoutTheSettingF1DoesNothing shows.
    Tools::QMSaveSetting("Quillmark", "Settings", "Enable F1 Menu Help", "1");
    QMHelp::MainWindowStarted(hwnd);
    window.show();
    menu->popup(QPoint(0, 0));
    for (Step step : GetParam().steps) Take(step);
    PressF1();
    EXPECT_EQ(HelpCalls(), std::vector<std::string>{Call("\\webhelp\\qm4.htm", 15, GetParam().topic)});
}

// Item 7 leads to topic 2000 and item 10 to 1625. Item 4 brings no topic of its own, so 2000 from
// the item before it stays. With nothing highlighted, or after the mouse has been over the window,
// the topic is 1.
INSTANTIATE_TEST_SUITE_P(Steps, MenuF1,
                         ::testing::Values(F1Row{"Item7", {Step::Hover7}, 2000},
                                           F1Row{"Item4KeepsTheIdBefore", {Step::Hover7, Step::Hover4}, 2000},
                                           F1Row{"LastHighlightedCounts", {Step::Hover7, Step::Hover10}, 1625},
                                           F1Row{"MouseOverTheWindowResets", {Step::Hover7, Step::MouseOverWindow}, 1},
                                           F1Row{"NothingHighlighted", {}, 1}),
                         testkit::RowName());

TEST_F(MenuF1, WithoutTheSettingF1DoesNothing) {
    QMHelp::MainWindowStarted(hwnd);
    window.show();
    menu->popup(QPoint(0, 0));
    Take(Step::Hover7);
    PressF1();
    EXPECT_EQ(HelpCalls(), std::vector<std::string>{});
    // The null previousProc shows that no hook was installed at all, not merely that F1 was
    // ignored.
    EXPECT_EQ(QMHelp::State().previousProc, nullptr);
}

TEST_F(MenuF1, UnhookStopsTheMenuHelp) {
    Tools::QMSaveSetting("Quillmark", "Settings", "Enable F1 Menu Help", "1");
    QMHelp::MainWindowStarted(hwnd);
    // The setting stays on, so only the unhooking can explain that F1 makes no help call.
    QMHelp::MainWindowUnloading();
    window.show();
    menu->popup(QPoint(0, 0));
    Take(Step::Hover7);
    PressF1();
    EXPECT_EQ(HelpCalls(), std::vector<std::string>{});
}

}  // namespace
