#pragma once
// A view whose tables show in grids on bare windows: the grid maker and a window maker
// installed, each window the grids get kept in order.
#include <memory>
#include <vector>

#include "editor/table/qm_cug_grid.h"
#include "editor/table/tests/table_fixture.h"
#include "editor/view/tests/view_fixture.h"

namespace editor_table_test {

class ViewGridsTest : public editor_view_test::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        editor::table::InstallGridMaker();
        editor::table::SetGridWindowMaker([this](QMCugGrid&, win::HWND) -> std::unique_ptr<GridWindow> {
            auto window = std::make_unique<BareGridWindow>();
            windows.push_back(window.get());
            return window;
        });
    }
    void TearDown() override {
        ViewTest::TearDown();
        editor::table::SetGridWindowMaker(nullptr);
        editor::SetGridMaker(nullptr);
    }
    // The grid of the document's first table, none without one.
    QMCugGrid* FirstGrid() {
        for (const editor::StackEntry* e = doc->Head(); e != nullptr; e = e->next)
            if (e->IsTable() && e->IsBegin()) return dynamic_cast<QMCugGrid*>(doc->GridOf(e));
        return nullptr;
    }

    std::vector<BareGridWindow*> windows;
};

}  // namespace editor_table_test
