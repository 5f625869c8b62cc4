/*
 * Builds sections as stored text, loads them through the base test's Show, draws once, and finds
 * the grid of the first table. SetUp must run before anything is shown, since it installs the grid
 * maker and the window maker. The window maker lists each window it hands out in `windows`, in the
 * order made.
 */
#pragma once
// A view test whose tables' grids show in bare windows, one made for each grid: sections
// with tables of given cells, and the grids found in text order. `Base` is the view test
// it extends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/table/qm_cug_grid.h"
#include "editor/table/tests/table_fixture.h"
#include "editor/view/tests/view_fixture.h"

namespace editor_table_test {

using editor::table::QMCugGrid;

// `attributes` goes straight after "<TAB", so it must be empty or start with a blank, as "
// WIDTH=\"50\"" does. `reserved` is the number of \x05 characters before the end tag and must not
// be negative, as it is cast to an unsigned size.
inline std::string Table(const std::string& attributes, int reserved) {
    return "<TAB" + attributes +
           ">\r\n<WBK><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"2\"><ROW><CEL><DTA>a</DTA></CEL><CEL><DTA>b</DTA></CEL></ROW>"
           "<ROW><CEL><DTA>c</DTA></CEL><CEL><DTA>d</DTA></CEL></ROW></TDA></WBK>\r\n" +
           std::string(static_cast<std::size_t>(reserved), '\x05') + "</TAB>\x14\r\n";
}

template <class Base>
class WithGrids : public Base {
protected:
    using Base::doc;
    using Base::view;
    void SetUp() override {
        Base::SetUp();
        editor::table::InstallGridMaker();
        // The caller owns the window; `windows` keeps a plain pointer, good only while that owner
        // keeps the window alive.
        editor::table::SetGridWindowMaker([this](QMCugGrid&, win::HWND) -> std::unique_ptr<editor::table::GridWindow> {
            auto window = std::make_unique<BareGridWindow>();
            windows.push_back(window.get());
            return window;
        });
    }
    void TearDown() override {
        // The base is torn down while both makers are still installed. They are cleared afterwards
        // because the window maker captures `this`, which ends with the test.
        Base::TearDown();
        editor::table::SetGridWindowMaker(nullptr);
        editor::SetGridMaker(nullptr);
    }
    void ShowTables() {
        std::string body = "<SEC><SCN>SECTION 09900</SCN>\x14\r\n<TXT>Before</TXT>\x14\r\n" + Table("", 5) +
                           "<TXT>Between</TXT>\x14\r\n" + Table(" WIDTH=\"50\"", 4);
        for (int i = 0; i < 40; ++i) body += "<TXT>Line " + std::to_string(i) + "</TXT>\x14\r\n";
        // `this->` is needed because Base is a template parameter, so a bare Show would not be
        // looked up in it.
        this->Show(body + "<&END>\x14</SEC>\r\n");
        view->OnDraw();
    }
    // A section with a 2 x 2 table of the cell texts (stored form) between two lines.
    void ShowCells(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                   const std::string& before = "Before coats") {
        auto cell = [](const std::string& text) { return "<CEL><DTA>" + text + "</DTA></CEL>"; };
        this->Show("<SEC><SCN>SECTION 09900</SCN>\x14\r\n<TXT>" + before +
                   "</TXT>\x14\r\n<TAB>\r\n<WBK><TDA COLUMNCOUNT=\"2\" "
                   "ROWCOUNT=\"2\"><ROW>" +
                   cell(a) + cell(b) + "</ROW><ROW>" + cell(c) + cell(d) +
                   "</ROW></TDA></WBK>\r\n\x05\x05\x05\x05</TAB>\x14\r\n" +
                   "<TXT>After coats</TXT>\x14\r\n<&END>\x14</SEC>\r\n");
        view->OnDraw();
    }
    // Stops at the first table's begin entry: if that table has no grid, or one of another class,
    // the answer is null and later tables are not tried.
    QMCugGrid* FirstGrid() {
        for (const editor::StackEntry* e = doc->Head(); e != nullptr; e = e->next)
            if (e->IsTable() && e->IsBegin()) return dynamic_cast<QMCugGrid*>(doc->GridOf(e));
        return nullptr;
    }
    static int Width(const win::RECT& r) { return r.right - r.left; }
    static int Height(const win::RECT& r) { return r.bottom - r.top; }

    std::vector<BareGridWindow*> windows;
};

using EditorViewGrids = WithGrids<editor_view_test::ViewTest>;

}  // namespace editor_table_test
