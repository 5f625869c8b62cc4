#include <gtest/gtest.h>

#include <string>

#include "libs/print/print_error.h"
#include "libs/print/table_printer.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprint;

// A grid library stand-in: it records what it was given and ends the table on grid page
// `pages`.
struct GridCalls {
    std::string text;
    int left = 0, right = 0, startY = 0, rightDepth = 0;
    GridTableState fields{};
    int pages = 1;
    int printed = 0;
    int destroyed = 0;
    bool refuse = false;
} g_grid;

// Its address serves as a grid handle that isn't null; the value is not used.
int g_marker = 0;

void* Create(uint32_t, uint32_t, uint32_t, const char* text, uint32_t, int32_t, int32_t, int32_t left,
             int32_t rightDepth, int32_t, int32_t startY, int32_t right, GridTableState* state) {
    if (g_grid.refuse) return nullptr;
    g_grid.text = text;
    g_grid.left = left;
    g_grid.right = right;
    g_grid.startY = startY;
    g_grid.rightDepth = rightDepth;
    // The copy is taken before formats is cleared, so it shows the state as PrintTable passed it.
    g_grid.fields = *state;
    state->formats = nullptr;  // the grid points the state at its own formats
    return &g_marker;
}

// Pages count from 1. With pages at 3, pages 1 and 2 return 0 for more to come and page 3 returns
// 300, which PrintTable passes on.
int32_t GridPrint(void*, int32_t page, int32_t* flag) {
    ++g_grid.printed;
    *flag = 0;
    return page < g_grid.pages ? 0 : 300;
}

int32_t Destroy(void*) {
    ++g_grid.destroyed;
    return 0;
}

class PrintTables : public ::testing::Test {
protected:
    PrintTables() {
        // The globals outlive a test, so they are reset here for the next one.
        g_grid = GridCalls{};
        state_.formats = formats_.formats;
        state_.count = 0;
        request_.text = &text_;
        request_.state = &state_;
        request_.columnLeft = 100;
        request_.columnRight = 500;
        request_.pageLeft = 72;
        request_.pageRight = 540;
        request_.bottom = 720;
        request_.y = 200;
        request_.gap = 55;
        request_.format = &format_;
        format_.iTableFontInc = 2;
    }
    int Print(const std::string& tag, int justification = 0) {
        text_ = "before" + tag + "<WBK><ROW>cells</ROW></WBK></TAB>after";
        // The tag follows "before", which is 6 characters long.
        request_.tagPosition = 6;
        request_.justification = justification;
        return PrintTable(request_, 0, grid_);
    }

    testkit::Sandbox sandbox_;
    TableGrid grid_{Create, GridPrint, Destroy, 0};
    tagformat::TagFormatTable formats_;
    TagScanState state_;
    PrintFormat format_{};
    std::string text_;
    TableRequest request_;
};

TEST_F(PrintTables, AHalfWidthTableInACentredElementIsCentredBetweenThePageMargins) {
    EXPECT_EQ(Print("<TAB WIDTH=\"50\" HEADERROWS=\"7\" BORDERS=\"1\">", 1), 300);
    EXPECT_EQ(g_grid.text, "<WBK><ROW>cells</ROW></WBK>");
    // The middle of the page is 306, or 206 measured from the column's left edge at 100. The width
    // is half of the 400 wide column, so the table runs from 206 to 406 on the page.
    EXPECT_EQ(g_grid.left, (540 - 72) / 2 + 72 - 100);
    EXPECT_EQ(g_grid.right - g_grid.left, 200);
    // HEADERROWS="7" arrives as 1, not as the number given.
    EXPECT_EQ(g_grid.fields.headerRows, 1);
    EXPECT_EQ(g_grid.fields.borders, 1);
    EXPECT_EQ(g_grid.fields.tableFontStep, 2);
    // The table starts 40 below y although the gap is 55.
    EXPECT_EQ(g_grid.startY, 200 + 40);
    EXPECT_EQ(g_grid.destroyed, 1);
    EXPECT_EQ(state_.grid, nullptr);
    // Create cleared this pointer, so PrintTable has to put it back for the scanner.
    EXPECT_EQ(state_.formats, formats_.formats);
}

TEST_F(PrintTables, InALeftElementTheSameTableStartsAtTheColumn) {
    EXPECT_EQ(Print("<TAB WIDTH=\"50\">"), 300);
    EXPECT_EQ(g_grid.left, 100);
    EXPECT_EQ(g_grid.right, 300);
}

// Three calls share one grid: it prints three times and is destroyed once, after which the page
// number returns to 0.
TEST_F(PrintTables, ALongTableGoesOnFromTheSameGridOnTheNextPages) {
    g_grid.pages = 3;
    EXPECT_EQ(Print("<TAB>"), 0);
    EXPECT_EQ(state_.gridPage, 2);
    EXPECT_NE(state_.grid, nullptr);
    EXPECT_EQ(Print("<TAB>"), 0);
    EXPECT_EQ(Print("<TAB>"), 300);
    EXPECT_EQ(g_grid.printed, 3);
    EXPECT_EQ(g_grid.destroyed, 1);
    EXPECT_EQ(state_.gridPage, 0);
}

// Covers missing library functions, a block without its end tag, and a grid that can't be created;
// all three give the same error.
TEST_F(PrintTables, WithoutTheGridLibraryOrItsBlockEveryTableIsAnError) {
    grid_ = TableGrid{};
    EXPECT_EQ(Print("<TAB>"), kPrintGeneral);
    grid_ = TableGrid{Create, GridPrint, Destroy, 0};
    text_ = "<TAB><WBK>no end";
    request_.tagPosition = 0;
    EXPECT_EQ(PrintTable(request_, 0, grid_), kPrintGeneral);
    g_grid.refuse = true;
    EXPECT_EQ(Print("<TAB>"), kPrintGeneral);
    EXPECT_EQ(TableGridOf(0).create, nullptr);
}

}  // namespace
