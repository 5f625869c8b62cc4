/*
 * Opens a small two-table document in a real view and lets a test reach a table's grid, window and
 * cells by index. SetUp installs the makers before the document is opened and shown, then forces a
 * paint so that the grid windows get their places. TearDown destroys the view first and takes the
 * makers away last.
 */
#pragma once
// A section with two tables in the view's window offscreen, each table's grid in its Qt
// window: the grids in text order, their windows, and a click at a cell's centre.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/stack_entry.h"
#include "editor/table/qm_cug_grid.h"
#include "editor/table/qt/grid_widget.h"
#include "editor/view/qt/editor_view_widget.h"
#include "editor/view/tests/view_fixture.h"
#include "platform/qt/qt_ui.h"
#include "platform/qt/qt_window.h"
#include "testkit/qt_environment.h"

namespace editor_table_qt_test {

using editor::table::QMCugGrid;
using editor::table::QMCugWidget;

// An inline variable is one object however many test sources include this header, so the
// environment is registered once. GoogleTest takes ownership of it.
inline ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] { ui::InstallQtEventLoop(); }));

inline constexpr const char* kPath = "C:\\Jobs\\GRIDS.SEC";

// Fills the cells row by row: a and b are columns 0 and 1 of row 0, c and d of row 1. The texts go
// in unescaped, so they may hold tags and must write & as &amp;.
inline std::string Block(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    const auto cell = [](const std::string& text) { return "<CEL><DTA TYPE=\"STRING\">" + text + "</DTA></CEL>"; };
    return "<WBK><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"2\"><ROW>" + cell(a) + cell(b) + "</ROW><ROW>" + cell(c) + cell(d) +
           "</ROW></TDA></WBK>\r\n";
}

// Cell (1, 1) carries an ADD in the first table and a DEL in the second, so both marks are at
// hand; only the second table has a WIDTH.
inline const std::string kBody = "<SEC><SCN>SECTION 09900</SCN>\x14\r\n<TXT>Paint systems:</TXT>\x14\r\n<TAB>\r\n" +
                                 Block("System", "Coats", "Walls &amp; ceilings", "Two<ADD> more</ADD> coats") +
                                 "\x05\x05\x05\x05\x05</TAB>\x14\r\n<TXT>Primers:</TXT>\x14\r\n<TAB WIDTH=\"60\">\r\n" +
                                 Block("Primer", "Use", "Alkyd", "Wood<DEL> and metal</DEL>") +
                                 "\x05\x05\x05\x05</TAB>\x14\r\n<&END>\x14</SEC>\r\n";

class EditorGridWidget : public editor_view_test::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        editor::table::InstallGridMaker();
        editor::table::InstallGridWindowMaker();
        testkit::Sandbox::WriteHost(box.HostOf(kPath), "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">" + kBody);
        doc = std::make_unique<editor::CQMEditorDoc>();
        ASSERT_EQ(1, doc->OpenFile(kPath));
        widget = std::make_unique<editor::view::EditorViewWidget>();
        widget->resize(560, 420);
        widget->show();
        ASSERT_TRUE(widget->Show(*doc));
        // grab paints the view at once, which places the grid windows; the events this posts are
        // then worked off.
        widget->grab();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The view was given the document by reference, so it goes before the base class cleans
        // up.
        widget.reset();
        ViewTest::TearDown();
        editor::table::SetGridWindowMaker(nullptr);
        editor::SetGridMaker(nullptr);
    }
    QMCugGrid& Grid(int index) {
        int seen = 0;
        for (const editor::StackEntry* e = doc->Head(); e != nullptr; e = e->next) {
            // A table's begin entry alone is counted, so its end does not shift the index.
            if (!e->IsTable() || !e->IsBegin()) continue;
            if (seen++ == index) return *dynamic_cast<QMCugGrid*>(doc->GridOf(e));
        }
        throw std::runtime_error("no such grid");
    }
    QMCugWidget& Window(int index) {
        auto* found = widget->findChild<QMCugWidget*>(QStringLiteral("grid%1").arg(Grid(index).ControlId()));
        if (found == nullptr) throw std::runtime_error("no grid window");
        return *found;
    }
    void ClickCell(int index, int column, int row) {
        // The rectangle is in the grid window's own coordinates, as mouseClick expects: left 10
        // and right 50 click at x 30.
        const win::RECT r = Grid(index).CellRect(column, row);
        QTest::mouseClick(&Window(index), Qt::LeftButton, Qt::NoModifier,
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    std::unique_ptr<editor::view::EditorViewWidget> widget;
};

}  // namespace editor_table_qt_test
