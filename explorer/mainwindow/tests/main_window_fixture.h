#pragma once
// The main window itself, offscreen, on the demo working directory (the demo master DEMO
// connected, OTHER not, the job HOSPITAL made from DEMO's sections), worked as a person
// works it: tree nodes and list rows clicked with the mouse, pop-up menus by a right click.
#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/mainwindow/forms/frmMain.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "testkit/menu_driver.h"

namespace {

class MainWindowRoad : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        MakeJobFromDemo();
        MainWindow::Settings().bConnectedMastersOnly = false;
    }
    void TearDown() override {
        window.reset();
        Lib::TheWordState() = Lib::WordState{};
        ExplorerTest::TearDown();
    }
    // Starts the window as the program's start-up leaves it: the Word state from the
    // desktop, the tree built.
    void StartWindow() {
        Lib::WordState& word = Lib::TheWordState();
        word.bWordExists = Lib::WordExists(word.sWordPath, word.iWordVersion);
        window = std::make_unique<frmMain>();
        window->show();
        window->Refresh();
        QApplication::processEvents();
    }
    // HOSPITAL holds DEMO's pull table and its first three sections.
    void MakeJobFromDemo() {
        const auto demo = Host(kMaster);
        const auto pulldata = Host(kJobSections);
        std::filesystem::copy_file(demo / "pull.tbl", pulldata / "pull.tbl");
        int copied = 0;
        for (const auto& file : std::filesystem::directory_iterator(demo))
            if (file.path().extension() == ".sec" && copied++ < 3)
                std::filesystem::copy_file(file.path(), pulldata / file.path().filename());
    }

    // The tree item of the path of node texts ("Masters/DEMO"), its parents expanded.
    QTreeWidgetItem* TreeItem(const std::string& path) const {
        QTreeWidgetItem* item = nullptr;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const QString text = QString::fromStdString(path.substr(start, slash - start));
            QTreeWidgetItem* found = nullptr;
            const int count = item ? item->childCount() : window->tvProjects->topLevelItemCount();
            for (int i = 0; i < count && !found; ++i) {
                QTreeWidgetItem* child = item ? item->child(i) : window->tvProjects->topLevelItem(i);
                if (child->text(0) == text) found = child;
            }
            if (found == nullptr) return nullptr;
            if (item) item->setExpanded(true);
            item = found;
            start = slash + 1;
        }
        window->tvProjects->scrollToItem(item);
        return item;
    }
    QPoint TreePoint(const std::string& path) const {
        QTreeWidgetItem* item = TreeItem(path);
        EXPECT_NE(item, nullptr) << path;
        return item ? window->tvProjects->visualItemRect(item).center() : QPoint();
    }
    // A mouse click on the tree node; the click's work runs after it.
    void ClickNode(const std::string& path) {
        QTest::mouseClick(window->tvProjects->viewport(), Qt::LeftButton, {}, TreePoint(path));
        QApplication::processEvents();
        QApplication::processEvents();
    }
    QPoint RowPoint(int row) const {
        return window->lvDetails->visualItemRect(window->lvDetails->topLevelItem(row)).center();
    }
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(window->lvDetails->viewport(), Qt::LeftButton, modifiers, RowPoint(row));
        QApplication::processEvents();
    }
    int RowOf(const std::string& text) const {
        for (int i = 0; i < window->lvDetails->topLevelItemCount(); ++i)
            if (window->lvDetails->topLevelItem(i)->text(0).toStdString() == text) return i;
        return -1;
    }
    testkit::PopupResult RightClickNode(const std::string& path, const std::string& choice) {
        return testkit::RightClickAndChoose(window->tvProjects->viewport(), TreePoint(path), choice);
    }
    testkit::PopupResult RightClickRow(int row, const std::string& choice) {
        return testkit::RightClickAndChoose(window->lvDetails->viewport(), RowPoint(row), choice);
    }

    std::unique_ptr<frmMain> window;
};

}  // namespace
