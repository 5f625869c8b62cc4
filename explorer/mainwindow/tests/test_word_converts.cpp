// The files a conversion to Word takes from a list: Word documents of the Word Files view,
// sections of the Sections view, selected ones or all.
#include <gtest/gtest.h>

#include "explorer/mainwindow/WordConverts.h"
#include "testkit/row_name.h"

namespace {

using MainWindow::ListRow;

// One row of the table: the view and flags given to the call, and the names and return value
// expected back.
struct ConvertCase {
    const char* name;
    const char* listTag;
    bool all;
    // Clears the selection of the rows; SectionsAll sets it together with all, to show that all
    // takes rows whether selected or not.
    bool noneSelected;
    std::vector<std::string> result;
    std::int16_t returned;
};

class WordConverts : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(WordConverts, TakesTheItemsOfTheViewsKind) {
    const ConvertCase& c = GetParam();
    MainWindow::ExplorerList view;
    view.tag = c.listTag;
    // 09900.docx and 02000 stay unselected so that a selected run and a full run differ. NOTES.pdf
    // is selected, yet stands in no expected result.
    view.rows = {ListRow{.text = "03300.doc", .tag = ".doc", .selected = true},
                 ListRow{.text = "09900.docx", .tag = ".docx"},
                 ListRow{.text = "DEMOJF.docx", .tag = ".docx", .selected = true},
                 ListRow{.text = "NOTES.pdf", .tag = ".pdf", .selected = true},
                 ListRow{.text = "01010", .tag = ".sec", .selected = true},
                 ListRow{.text = "02000", .tag = ".sec"}};
    if (c.noneSelected)
        for (ListRow& row : view.rows) row.selected = false;
    // The old entry shows that the call replaces the list, also when it takes nothing and returns
    // 0.
    std::vector<std::string> result{"left from before"};
    EXPECT_EQ(MainWindow::GetWQUILLConverts(view, result, c.all), c.returned);
    EXPECT_EQ(result, c.result);
}

// The expected return goes with the view, 5 for Word Files and 1 for Sections, and is 0 when no
// row is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordConverts,
    ::testing::Values(ConvertCase{"WordFilesSelected", "Word Files", false, false, {"03300.doc", "DEMOJF.docx"}, 5},
                      ConvertCase{
                          "WordFilesAll", "Word Files", true, false, {"03300.doc", "09900.docx", "DEMOJF.docx"}, 5},
                      ConvertCase{"WordFilesNoneSelected", "Word Files", false, true, {}, 0},
                      ConvertCase{"SectionsSelectedGetTheirExtension", "Sections", false, false, {"01010.sec"}, 1},
                      ConvertCase{"SectionsAll", "Sections", true, true, {"01010.sec", "02000.sec"}, 1},
                      ConvertCase{"OtherViewTakesNothing", "Files", true, false, {}, 0}),
    testkit::RowName());

}  // namespace
