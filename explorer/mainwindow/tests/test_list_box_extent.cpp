// The horizontal scroll extent of a list box: its longest entry measured, widened when the
// box is narrower, sent as LB_SETHORIZONTALEXTENT.
#include <gtest/gtest.h>

#include "explorer/projects/LoadData_Views.h"
#include "platform/window_memory.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

struct ExtentCase {
    const char* name;
    // Width of the list in twips, 15 to a pixel: 3000 is 200 pixels.
    double listTwips;
    double textPixels;  // of the text with its five blanks
    std::int32_t extent;
    // The extent again when the text is wider than the list, otherwise 0.
    std::int32_t result;
};

class MainWindowListExtent : public testing::TestWithParam<ExtentCase> {
protected:
    testkit::Sandbox box;
};

TEST_P(MainWindowListExtent, SetsTheExtentAndReportsItWhenWiderThanTheList) {
    auto list = std::make_shared<win::MemoryWindow>();
    list->kind = win::ControlKind::ListBox;
    const win::HWND hwnd = win::AddMemoryWindow(list);
    std::string measured;
    // Stands in for the font: it notes the text it is given and answers with the row's width.
    const auto measure = [&](const std::string& text) {
        measured = text;
        return GetParam().textPixels;
    };
    EXPECT_EQ(LoadData::CheckHorzSizeListBox(hwnd, GetParam().listTwips, "C:\\QM", measure), GetParam().result);
    // Five blanks are added before measuring.
    EXPECT_EQ(measured, "C:\\QM     ");
    EXPECT_EQ(list->horizontalExtent, GetParam().extent);
    win::DestroyMemoryWindow(hwnd);
}

// At 200 pixels of list, a text of 270 is wider and gets 2 more, so 272 is set and returned. In
// the last row 3007.5 / 15 equals the text's 200.5, so it is not wider, and the half rounds to the
// even 200.
INSTANTIATE_TEST_SUITE_P(Widths, MainWindowListExtent,
                         testing::Values(ExtentCase{"NarrowerTextSetsItsWidth", 3000, 150, 150, 0},
                                         ExtentCase{"EqualWidth", 3000, 200, 200, 0},
                                         ExtentCase{"WiderTextIsWidened", 3000, 270, 272, 272},
                                         ExtentCase{"HalfPixelsRoundToEven", 3007.5, 200.5, 200, 0}),
                         testkit::RowName());

TEST(MainWindowListLongest, TheFirstOfTheLongestEntries) {
    // "cde" and "fgh" are equally long, and the earlier one wins.
    EXPECT_EQ(LoadData::GetLongestListBoxString({"ab", "cde", "fgh", "i"}), "cde");
    EXPECT_EQ(LoadData::GetLongestListBoxString({}), "");
}

}  // namespace
