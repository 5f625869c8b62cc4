/*
 * Checks which option names are collected from TAI tags and how often each is counted. The tag
 * text, whether written in a row, built to an exact length or read from the editor's saved files,
 * goes through GatherTailorOptions into a SortCollection, which Listed flattens to one string for
 * comparison. The last test goes through GetTailorOptions instead, which starts from a section
 * file and reads the text itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/tailoring/TaiMarkup.h"
#include "explorer/tailoring/tests/tailoring_fixture.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"

namespace {

using tailoring_test::Section;
using tailoring_test::TailoringTest;

// The options of a text as "name:count" in key order.
std::string Listed(SortCollection& options) {
    std::string out;
    for (const SortObjectRef& record : options) {
        auto option = std::dynamic_pointer_cast<SOTaiOptRec>(record);
        out += (out.empty() ? "" : "|") + option->Name() + ":" + std::to_string(option->Count());
    }
    return out;
}

// The opening takes 10 characters and the closing quote and bracket 2, so a length of 200 leaves
// 188 X. A length under 12 would wrap the unsigned subtraction round to a huge count.
std::string TagOfLength(std::size_t length) {
    const std::string head = "<TAI OPT=\"";
    return head + std::string(length - head.size() - 2, 'X') + "\">";
}

struct ParseRow {
    const char* name;
    std::string text;
    std::string options;
};

class TailoringParse : public TailoringTest, public ::testing::WithParamInterface<ParseRow> {};

TEST_P(TailoringParse, GathersTheOptionsOfASection) {
    SortCollection options;
    Tailoring::GatherTailorOptions(GetParam().text, options);
    EXPECT_EQ(Listed(options), GetParam().options);
}

// The two length rows sit on either side of the limit: a tag of 200 characters is read, one of 201
// yields nothing. Repeats add up inside one tag and across tags, while names that differ only in
// case stay separate.
INSTANTIATE_TEST_SUITE_P(
    Tags, TailoringParse,
    ::testing::Values(ParseRow{"RepeatsCount", "<TAI OPT=\"A, B, A\">x</TAI>", "A:2|B:1"},
                      ParseRow{"TagsOfOneSectionMerge", "<TAI OPT=\"B\">x</TAI><TAI OPT=\"A, B\">y</TAI>", "A:1|B:2"},
                      ParseRow{"EmptyQuotedList", "<TAI OPT=\"\">x</TAI>", ""},
                      ParseRow{"UnquotedList", "<TAI OPT=A,B>x</TAI>", "A:1|B:1"},
                      ParseRow{"TwoHundredCharacters", TagOfLength(200) + "x</TAI>", std::string(188, 'X') + ":1"},
                      ParseRow{"TwoHundredOneIgnored", TagOfLength(201) + "x</TAI>", ""},
                      ParseRow{"ListUnderNineCharactersIn", "<TAI O=\"A\">x</TAI>", ""},
                      ParseRow{"NoEqualsSign", "<TAI OPT>x</TAI>", ""},
                      ParseRow{"EntityTurnedBack", "<TAI OPT=\"R&amp;D\">x</TAI>", "R&D:1"},
                      ParseRow{"CaseKeepsNamesApart", "<TAI OPT=\"Wet, WET\">x</TAI>", "WET:1|Wet:1"},
                      ParseRow{"BlanksAndQuotesTrimmed", "<TAI OPT=\"  A  , B \">x</TAI>", "A:1|B:1"},
                      ParseRow{"LowerCaseTagIsNoTag", "<tai OPT=\"A\">x</tai>", ""}),
    testkit::RowName());

// The editor's saved sections (golden outputs of its round trips, SGML and XML forms): option
// names holding blanks are read whole from the quoted lists.
class TailoringParseEditorFiles : public TailoringTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TailoringParseEditorFiles, ReadsNamesWithBlanksWhole) {
    const std::string text = testkit::Sandbox::ReadHost(
        testkit::SourcePath("editor/core/tests/cases/" + std::string(GetParam()) + "/expected/tai.sec"));
    SortCollection options;
    Tailoring::GatherTailorOptions(text, options);
    EXPECT_EQ(Listed(options), "FIRST OPTION:1|SECOND:1|THIRD OPTION:1|ZETA:2");
}

INSTANTIATE_TEST_SUITE_P(Forms, TailoringParseEditorFiles, ::testing::Values("tailoring_sgml", "tailoring_to_xml"));

class TailoringFiles : public TailoringTest {};

TEST_F(TailoringFiles, SectionFilesOnly) {
    Put(MasterSection("01"), Section("<TAI OPT=\"A\">x</TAI>"));
    Put(MasterSection("02"), "<TAI OPT=\"A\">x</TAI>");
    SortCollection section, plain, missing;
    // Section 01 was written through Section and 02 as the bare tag, which must yield nothing. 03
    // is not written at all, so a missing file has to leave its collection empty.
    Tailoring::GetTailorOptions(MasterSection("01"), section);
    Tailoring::GetTailorOptions(MasterSection("02"), plain);
    Tailoring::GetTailorOptions(MasterSection("03"), missing);
    EXPECT_EQ(Listed(section), "A:1");
    EXPECT_EQ(Listed(plain), "");
    EXPECT_EQ(Listed(missing), "");
}

}  // namespace
