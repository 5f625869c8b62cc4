/*
 * Checks how BackupDataFile::Value picks one value out of a backup's information text. Each row
 * hands it a text and a key and compares the string that comes back. Most rows share one realistic
 * job text, and the remaining ones use short texts to pin down where a value ends.
 */
#include "explorer/common/BackupInfo.h"

#include <string>

#include <gtest/gtest.h>

#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

// An information file as a backup of job ABC writes it.
const std::string kJobInfo =
    "<BACKUP NAME=\"ABC\"/>\r\n"
    "    <META NAME=\"Name\" DATA=\"ABC\"/>\r\n"
    "    <META NAME=\"Type\" DATA=\"J\"/>\r\n"
    "    <META NAME=\"Title\" DATA=\"The \"New\" Wing\"/>\r\n"
    "    <META NAME=\"Size\" DATA=\"-512\"/>\r\n"
    "    <META NAME=\"Format\" DATA=\"Zip\"/>\r\n"
    "    <META NAME=\"Date\" DATA=\"3/7/11\"/>\r\n"
    "    <META NAME=\"Version\" DATA=\"4.5.0.887\"/>\r\n"
    "    <META NAME=\"MasterFormat 2004\" DATA=\"Yes\"/>\r\n"
    "    <META NAME=\"Comment\" DATA=\"\"/>\r\n"
    "    <META NAME=\"Type\" DATA=\"M\"/>\r\n";

// One lookup. An empty expected value stands for a missing key as well as for an empty one, as the
// function gives the same result for both.
struct Row {
    const char* name;
    std::string info;
    std::string key;
    std::string value;
};

class Value : public ::testing::TestWithParam<Row> {
protected:
    testkit::Sandbox box;
};

TEST_P(Value, ReadsByTheRuleOfTheValueLines) {
    EXPECT_EQ(BackupDataFile::Value(GetParam().info, GetParam().key), GetParam().value);
}

// A value runs to the first quote followed directly by "/>". So a"/>b"/> gives a, while in x"
// />y"/> the blank keeps the first quote from ending it and x" />y comes back. Without such an end
// the result is empty. Keys match whole and without regard to case, and the first of two equal
// keys counts: "Type" gives J, not M.
INSTANTIATE_TEST_SUITE_P(
    Keys, Value,
    ::testing::Values(Row{"Name", kJobInfo, "Name", "ABC"}, Row{"KeyInLowerCase", kJobInfo, "name", "ABC"},
                      Row{"KeyWithABlank", kJobInfo, "masterformat 2004", "Yes"},
                      Row{"NegativeNumber", kJobInfo, "Size", "-512"},
                      Row{"QuoteInsideTheValueStays", kJobInfo, "Title", "The \"New\" Wing"},
                      Row{"FirstLineOfATwiceWrittenKeyCounts", kJobInfo, "Type", "J"},
                      Row{"EmptyValue", kJobInfo, "Comment", ""}, Row{"MissingKey", kJobInfo, "MasterFormat 2010", ""},
                      Row{"HeadLineIsNoValue", kJobInfo, "BACKUP", ""},
                      Row{"KeyThatOnlyBeginsAnother", kJobInfo, "Nam", ""},
                      Row{"ValueCutAtQuoteBeforeSlash", "<META NAME=\"T\" DATA=\"a\"/>b\"/>", "T", "a"},
                      Row{"MissingEnd", "<META NAME=\"T\" DATA=\"open", "T", ""},
                      Row{"EndMatchedExactly", "<meta name=\"T\" data=\"x\" />y\"/>", "T", "x\" />y"},
                      Row{"EmptyText", "", "Name", ""}),
    testkit::RowName());

}  // namespace
