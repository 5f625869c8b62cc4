/*
 * Exercises a collection that keeps records sorted by a string and finds them by position counted
 * from 1, by an optional separate key, or by searching the sort string. Most tests fill a list
 * through Add and then read it back through Keys, Match or ItemAs. The InOrder flag links them: an
 * Add that sorts before existing records clears it, and from then on inserts search for their
 * place. Failures surface as vb::Error numbers. A second fixture turns on tracing and checks the
 * lines that the record properties write.
 */
#include "explorer/base/SortCollection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "explorer/base/tests/trace_fixture.h"
#include "platform/vb_error.h"
#include "testkit/sandbox.h"

namespace {

// Joins the sort strings in iteration order with a space after each one, so expected texts end in
// a space too.
std::string Keys(const SortCollection& list) {
    std::string keys;
    for (const SortObjectRef& record : list) keys += record->SValue() + " ";
    return keys;
}

// Returns 0 when the call completes, so an expected failure that does not happen shows up as a
// plain mismatch. Exceptions other than vb::Error pass through and fail the test.
std::int32_t ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::Error& error) {
        return error.Number();
    }
    return 0;
}

class SortCollectionTest : public ::testing::Test {
protected:
    testkit::Sandbox sandbox;
    SortCollection list;
};

TEST_F(SortCollectionTest, OutOfOrderKeysGoToTheirPlaceAndClearTheFlag) {
    list.Add("B", 0);
    EXPECT_TRUE(list.InOrder());
    list.Add("A", 0);
    EXPECT_FALSE(list.InOrder());
    // The flag is already cleared here, so even a key that belongs at the end has its place
    // searched for.
    list.Add("C", 0);
    EXPECT_EQ(Keys(list), "A B C ");
}

TEST_F(SortCollectionTest, AscendingInputStaysInOrder) {
    for (int i = 0; i < 20; ++i) list.Add(std::string(1, static_cast<char>('a' + i)), 0);
    EXPECT_TRUE(list.InOrder());
    EXPECT_EQ(list.Count(), 20);
}

TEST_F(SortCollectionTest, EqualKeyGoesBeforeInTheScanAndAfterInTheBinarySearch) {
    // Object type 4 makes Add create a SoOrgRec. Its RidIndex serves as a tag that tells records
    // with the same sort string apart.
    auto tagged = [](SortCollection& target, const std::string& key, std::int16_t id) {
        std::dynamic_pointer_cast<SoOrgRec>(target.Add(key, 4))->RidIndex(id);
    };
    tagged(list, "M", 1);
    tagged(list, "A", 2);  // clears the flag
    tagged(list, "M", 3);
    // The list is now A(2), M(3), M(1): the short list is scanned, and the scan stops in front of
    // the first equal key.
    EXPECT_EQ(list.ItemAs<SoOrgRec>(2)->RidIndex(), 3);  // before the older M

    SortCollection big;
    // Adds "z" down to "l", which clears the flag and already includes one "m". The sorted list is
    // l, m, n and so on, so the second "m" lands at position 3, behind the older one at 2.
    for (int i = 0; i < 15; ++i) tagged(big, std::string(1, static_cast<char>('z' - i)), 1);
    ASSERT_FALSE(big.InOrder());
    tagged(big, "m", 9);
    EXPECT_EQ(big.ItemAs<SoOrgRec>(big.Match("m", false))->RidIndex(), 9);
    EXPECT_EQ(big.ItemAs<SoOrgRec>(big.Match("m", false) - 1)->SValue(), "m");
}

TEST_F(SortCollectionTest, MatchFindsKeysWithAndWithoutCase) {
    // Position 0 means not found, which cannot clash with a real position because those start at
    // 1.
    EXPECT_EQ(list.Match("x", false), 0);
    list.Add("AB", 0);
    list.Add("CD", 0);
    EXPECT_EQ(list.Match("ab", true), 1);
    EXPECT_EQ(list.Match("ab", false), 0);
    EXPECT_EQ(list.Match("CD", false), 2);
    // "BB" would fall between the two stored keys, so the search has to end without a hit inside
    // the list rather than at either end.
    EXPECT_EQ(list.Match("BB", false), 0);
}

TEST_F(SortCollectionTest, MatchWithoutCaseFindsKeysOutOfUpperCaseOrder) {
    list.Add("B", 0);
    // Upper-cased, the list reads "B", "A", which is not ascending. A search that ignores case
    // therefore cannot rely on the stored order to rule out records.
    list.Add("a", 0);  // binary order: "B" before "a"
    EXPECT_EQ(list.Match("A", true), 2);
    EXPECT_EQ(list.Match("b", true), 1);
}

TEST_F(SortCollectionTest, BadPositionsAndKeysFailAndChangeNothing) {
    list.Add("A", 0, "first");
    list.Add("B", 0);
    EXPECT_EQ(ErrorOf([&] { list.Item(3); }), 9);
    EXPECT_EQ(ErrorOf([&] { list.Remove(std::string("none")); }), 5);
    // The third argument is a lookup key separate from the sort string. It ignores case, so
    // "FIRST" collides with "first" and the whole Add is refused.
    EXPECT_EQ(ErrorOf([&] { list.Add("C", 0, "FIRST"); }), 457);
    EXPECT_EQ(ErrorOf([&] { list.Add("C", 5); }), 5);
    EXPECT_EQ(Keys(list), "A B ");
    // A std::string argument looks up by key, while a number, as in Remove(1) below, is a
    // position.
    EXPECT_EQ(list.Item(std::string("First"))->SValue(), "A");
    list.Remove(1);
    EXPECT_EQ(Keys(list), "B ");
}

TEST_F(SortCollectionTest, RecordsAreSharedWithTheCaller) {
    // Type 1 creates a SOJobOutRec. The returned pointer refers to the stored record itself, so
    // values set through it after Add are visible when the list is read.
    auto row = std::dynamic_pointer_cast<SOJobOutRec>(list.Add("01 10 00", 1));
    ASSERT_NE(row, nullptr);
    row->Title("Summary");
    row->Status(2);
    EXPECT_EQ(list.ItemAs<SOJobOutRec>(1)->Title(), "Summary");
    EXPECT_EQ(list.ItemAs<SOJobOutRec>(1)->Section(), "01 10 00");
    EXPECT_EQ(list.Item(1)->ObjType(), 1);
}

TEST_F(SortCollectionTest, ClearKeepsTheFlagCleared) {
    list.Add("B", 0);
    list.Add("A", 0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // An emptied list is not the same as a new one: the cleared flag survives, so later inserts
    // still search.
    EXPECT_FALSE(list.InOrder());
}

// Positions are 16-bit: past the limits Add and Match fail with an overflow before
// anything is inserted, instead of wrapping to a wrong position.
TEST_F(SortCollectionTest, SixteenBitLimitsFailWithOverflow) {
    struct Row {
        const char* name;
        bool outOfOrder;     // the flag is cleared, so inserting searches
        std::int32_t limit;  // records that still fit
    };
    const Row rows[] = {{"searched", true, 16385}, {"in order", false, 32767}};
    for (const Row& row : rows) {
        SortCollection big;
        char key[16];
        // "~" sorts after the digits, so the first numbered key goes in front of it and clears the
        // flag. It also counts as one record, which is why the loop starts at Count.
        if (row.outOfOrder) big.Add("~", 0);
        for (std::int32_t i = big.Count(); i < row.limit; ++i) {
            // Padding to six digits makes text order equal numeric order. Without it "10" would
            // sort before "9" and the "in order" row would lose its flag.
            std::snprintf(key, sizeof key, "%06d", static_cast<int>(i));
            big.Add(key, 0);
        }
        ASSERT_EQ(big.Count(), row.limit) << row.name;
        EXPECT_EQ(big.InOrder(), !row.outOfOrder) << row.name;
        EXPECT_EQ(ErrorOf([&] { big.Add("~~", 0); }), 6) << row.name;
        EXPECT_EQ(big.Count(), row.limit) << row.name;
        // The key is present in both lists, so the overflow comes from the size of the list and
        // not from a missing key.
        EXPECT_EQ(ErrorOf([&] { big.Match("000001", false); }), 6) << row.name;
    }
}

class SortRecordTraceTest : public tracetest::TraceTest {
protected:
    void SetUp() override {
        TraceTest::SetUp();
        // The settings are written before InitTrace is called, so that tracing starts with level 5
        // switched on.
        WriteSettings(tracetest::kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_05=1\n");
        DebugTrace::InitTrace(true);
    }
};

// Every property read and write writes its level-5 entry and exit lines under the record's
// own class name, for the key's other names and the interface members too.
TEST_F(SortRecordTraceTest, PropertyGetAndLetWriteTheirLines) {
    SOJobOutRec row;
    SOPullTblRec pull;
    SOTaiOptRec option;
    SoOrgRec org;
    SOString text;
    struct Row {
        std::function<void()> call;
        std::string label;
    };
    // The order of the rows matters: a value is written by one row and read back by the next.
    // Section and SValue name the same value in SOPullTblRec.
    const Row rows[] = {
        {[&] { row.Title("Summary"); }, "SOJobOutRec:Let Title"},
        {[&] { EXPECT_EQ(row.Title(), "Summary"); }, "SOJobOutRec:Get Title"},
        {[&] { pull.Section("01 10 00"); }, "SOPullTblRec:Let Section"},
        {[&] { EXPECT_EQ(pull.SValue(), "01 10 00"); }, "SOPullTblRec:Get SValue"},
        {[&] { option.Remove(true); }, "SOTaiOptRec:Let Remove"},
        {[&] { EXPECT_EQ(org.Name(), ""); }, "SoOrgRec:Get Name"},
        {[&] { text.ObjType(0); }, "SOString:Let ObjType"},
    };
    std::string expected;
    for (const Row& r : rows) {
        r.call();
        // The expected text grows with each row because it is compared with the whole trace so
        // far. An extra or missing line therefore fails at the call that caused it.
        expected += tracetest::Lines({"", "BEG: " + r.label, "END: " + r.label});
        EXPECT_EQ(Body(), expected) << r.label;
    }
}

}  // namespace
