/*
 * Tests the table scan with the saving step replaced by a lambda that notes what it is handed.
 * Scan writes the text to a sandbox file, runs SaveTables on it and leaves one entry in saved_ for
 * each call, in order, so a test can compare the returned count with the saves made. The attribute
 * and file name checks need no file and call their functions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/grid/grid_services.h"
#include "testkit/sandbox.h"

namespace {

TEST(GridServices, IntAttributesComeFromTheStartTagQuotedOrBare) {
    struct Row {
        const char* tag;
        int expected;
    } rows[] = {
        {"<TAB BORDERS=\"2\">", 2}, {"<TAB BORDERS='1'>", 1},
        {"<TAB BORDERS=0>", 0},     {"<TAB BORDERS= \"2\" BSTYLE=\"1\">", 2},
        {"<TAB BORDERS=\"9\">", 3}, {"<TAB BORDERS=\"x\">", 3},
        {"<TAB WIDTH=\"50\">", 3},  {"<TAB><WBK><CEL BORDERS=\"1\"/></WBK>", 3},
    };
    // The fallback equals the maximum, 3, so the "9" row gives 3 for being out of range. In the
    // last row BORDERS stands after the first ">" and is not read.
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, qmgrid::GetIntAttribute(row.tag, "BORDERS", 3, 0, 3)) << row.tag;
    // The name may bring its own "=", and a bare value ends before the "/".
    EXPECT_EQ(1, qmgrid::GetIntAttribute("<TAB BSTYLE=1/>", "BSTYLE=", 0, 0, 2));
}

TEST(GridServices, OnlyBareFileNamesAreTaken) {
    for (const char* name : {"01 10 00", "SEC.sec", "a.b"}) EXPECT_TRUE(qmgrid::IsBareFileName(name)) << name;
    // ".." is refused anywhere in the name, so "x..y" fails without any separator.
    for (const char* name : {"", "..", "..\\x", "a\\b", "a/b", "C:x", "x..y"})
        EXPECT_FALSE(qmgrid::IsBareFileName(name)) << name;
}

class GridServicesScan : public ::testing::Test {
protected:
    int Scan(const std::string& text, const char* fileOnly = "SEC") {
        testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\in.sec"), text);
        // Emptied first, so that a test can scan more than once.
        saved_.clear();
        return qmgrid::SaveTables(
            fileOnly, "C:\\in.sec", "C:\\out",
            [this](int table, GridTableState& state, const std::string& block, const char*, const char*) {
                saved_.push_back({table, state.borders, state.borderStyle, block});
                return 1;
            });
    }
    struct Saved {
        int table, borders, style;
        std::string block;
    };
    testkit::Sandbox sandbox_;
    std::vector<Saved> saved_;
};

TEST_F(GridServicesScan, EveryTableIsCountedAndHandedOnInOrder) {
    const std::string table = "<TAB BORDERS=\"2\" BSTYLE=\"1\">\r\n<WBK><STS/></WBK>\r\n<BRL/></TAB>";
    EXPECT_EQ(3, Scan("a" + table + "b<TAB BORDERS=0><WBK/></WBK></TAB>" + table));
    ASSERT_EQ(3u, saved_.size());
    EXPECT_EQ(1, saved_[0].table);
    EXPECT_EQ(3, saved_[0].borders) << "any lines at all are saved as all lines";
    EXPECT_EQ(1, saved_[0].style);
    // The block runs from "<WBK>" to "</WBK>"; the line breaks and "<BRL/>" around it are dropped.
    EXPECT_EQ("<WBK><STS/></WBK>", saved_[0].block);
    EXPECT_EQ(0, saved_[1].borders);
    EXPECT_EQ(3, saved_[2].table);
}

TEST_F(GridServicesScan, AnUnendedTableIsCountedAndEndsTheScan) {
    // The second table has no "</WBK>": it is counted but not saved, and the "<TAB>" inside it is
    // never reached, which makes 2 and not 3.
    EXPECT_EQ(2, Scan("<TAB><WBK></WBK></TAB><TAB><WBK><TAB>"));
    EXPECT_EQ(1u, saved_.size());
}

TEST_F(GridServicesScan, TheCountStopsAtAThousand) {
    std::string text;
    // Five tables more than the limit, so both the count and the saves must stop early.
    for (int i = 0; i < 1005; ++i) text += "<TAB><WBK></WBK></TAB>";
    EXPECT_EQ(1000, Scan(text));
    EXPECT_EQ(1000u, saved_.size());
}

TEST_F(GridServicesScan, BadArgumentsFindNothing) {
    EXPECT_EQ(0, Scan("<TAB><WBK></WBK></TAB>", "..\\escape"));
    EXPECT_EQ(0, Scan("<TAB><WBK></WBK></TAB>", "C:\\abs"));
    EXPECT_TRUE(saved_.empty());
    // The empty function would throw if called, so these lines also show that nothing is handed
    // on.
    EXPECT_EQ(0, qmgrid::SaveTables("SEC", "C:\\missing.sec", "C:\\out", {}));
    // The file still exists from the scans above, so the missing name alone gives the 0.
    EXPECT_EQ(0, qmgrid::SaveTables(nullptr, "C:\\in.sec", "C:\\out", {}));
    EXPECT_EQ(0, qmgrid::SaveTables("SEC", "", "C:\\out", {}));
}

}  // namespace
