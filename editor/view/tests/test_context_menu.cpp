// The context menu: its items with and without a selection, for the element at the caret,
// and the chosen command posted to the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view/tests/view_fixture.h"
#include "platform/ui_menu.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// The commands in order, 0 for a separator.
std::vector<int> Commands(const std::vector<ui::MenuItem>& menu) {
    std::vector<int> out;
    for (const ui::MenuItem& item : menu) out.push_back(item.separator ? 0 : item.command);
    return out;
}

struct MenuCase {
    const char* name;
    std::string body;
    std::string from;  // the caret, or the selection's start
    std::string to;    // the selection's last text; empty without a selection
    std::vector<int> commands;
};

class ContextMenuTest : public ViewTest, public ::testing::WithParamInterface<MenuCase> {};

const std::vector<int> kSearch{0, 57636, 34103, 57641, 34106, 34108};

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const std::vector<int>& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

const std::vector<int> kViewItems{0, 34380, 34381, 34382, 0, 34383, 34384, 34385, 0, 34501, 34502};

TEST_P(ContextMenuTest, ListsTheCommandsForThePlace) {
    const MenuCase& c = GetParam();
    Show("<SEC><PRT><TXT>" + c.body + "</TXT></PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240);
    if (c.to.empty()) {
        view->SetCaretOffset(At(c.from) + 1);
    } else {
        view->SetSelection(At(c.from), At(c.to) + static_cast<int>(c.to.size()));
    }
    EXPECT_EQ(c.commands, Commands(view->BuildContextMenu()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextMenuTest,
    ::testing::Values(
        MenuCase{"PlainText", "plain words", "words", "", Join({{57637}, kSearch, {0, 34110}, kViewItems})},
        MenuCase{"SectionReference", "see <SRF>0 40 00</SRF>", "40", "",
                 Join({{57637}, kSearch, {0, 34110, 0, 34971}, kViewItems})},
        MenuCase{"Hyperlink", "<URL HREF=\"https://example.test\">site</URL>", "site", "",
                 Join({{57637}, kSearch, {0, 34110, 0, 34972}, kViewItems})},
        MenuCase{"SelectionWithBothRevisions", "a <ADD>new</ADD> <DEL>old</DEL> b", "a", "b",
                 Join({{57635, 57634, 34102, 57637, 34101},
                       kSearch,
                       {0, 34116, 34118, 34120, 0, 34501, 34502, 34511, 0, 34703}})},
        MenuCase{"SelectionWithAdditions", "a <ADD>new</ADD> b", "a", "b",
                 Join({{57635, 57634, 34102, 57637, 34101}, kSearch, {0, 34118, 0, 34501, 34502, 34511, 0, 34703}})},
        MenuCase{"PlainSelection", "plain words", "plain", "words",
                 Join({{57635, 57634, 34102, 57637, 34101}, kSearch, {0, 34501, 34502, 34511, 0, 34703}})}),
    testkit::RowName());

class ContextMenuShowTest : public ViewTest {
protected:
    void TearDown() override {
        ui::SetMenuHandler(nullptr);
        ViewTest::TearDown();
    }
};

TEST_F(ContextMenuShowTest, PostsTheChosenCommandAndNothingWhenDismissed) {
    Show("<SEC><PRT><TXT>plain words</TXT></PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240);
    view->SetCaretOffset(At("words"));
    std::string shown;
    ui::SetMenuHandler([&](const std::vector<ui::MenuItem>& items, win::POINT) {
        shown = ui::MenuCaptions(items);
        return 57636;
    });
    view->OnRButtonUp(10, 10);
    EXPECT_EQ(std::vector<int>{57636}, host->posted);
    EXPECT_EQ(0u, shown.find("&Paste\tCtrl+V\n-\n&Find...\tCtrl+F\n"));
    ui::SetMenuHandler(nullptr);
    view->OnRButtonUp(10, 10);
    EXPECT_EQ(std::vector<int>{57636}, host->posted);
}

}  // namespace
