// Tag repair after reading: the root completed, elements outside it and tags without
// partners removed, ends put in order, entities decoded.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/tests/buffer_fixture.h"

namespace {

// One row of the table: text goes into the buffer, controlCodes into the call, and result and
// repaired are what must come out. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct RepairCase {
    const char* name;
    const char* text;
    int controlCodes;
    // 0 when the tagging was already sound, 1 when something was repaired. SoundFile expects 0
    // although its &amp;lt; is shown as &lt;, so decoding entities does not count as a repair.
    int result;
    const char* repaired;
};

class EditorTagRepairTest : public editor_test::BufferTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(EditorTagRepairTest, RepairsTheTagging) {
    const RepairCase& c = GetParam();
    Fill(c.text);
    EXPECT_EQ(c.result, buffer.RepairTagging("C:\\a.sec", "SECTION.INI", c.controlCodes));
    EXPECT_EQ(c.repaired, Shown());
    // The shown text alone would not reveal a begin and an end that look paired but are not
    // linked, so the list is walked as well.
    for (editor::StackEntry* e = buffer.Head(); e != nullptr; e = e->next) {
        EXPECT_TRUE(e->IsEmptyTag() || e->mate != nullptr) << e->FormatTag(true);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorTagRepairTest,
    ::testing::Values(
        RepairCase{"RootWithoutEnd", "<SEC><TXT>a</TXT>", 0, 1, "<SEC><TXT>a</TXT></SEC>"},
        RepairCase{"FirstTagNotARoot", "<TXT>a</TXT>", 0, 1, "<SEC><TXT>a</TXT></SEC>"},
        RepairCase{"AnotherFilesRootFirst", "<DOC><TXT>a</TXT></DOC>", 0, 1, "<SEC><DOC><TXT>a</TXT></DOC></SEC>"},
        RepairCase{"AnotherFilesRootLeftOpen", "<OTH>x", 0, 1, "<SEC>x</SEC>"},
        RepairCase{"ElementAfterTheRoot", "<SEC>x</SEC><TXT>y</TXT>", 0, 1, "<SEC>x</SEC>y"},
        RepairCase{"EndWithoutBegin", "<SEC><PRT></TXT>t</PRT></SEC>", 0, 1, "<SEC><PRT>t</PRT></SEC>"},
        RepairCase{"EndsOutOfOrder", "<SEC><SPT><TXT>t</SPT></TXT></SEC>", 0, 1, "<SEC><SPT><TXT>t</TXT></SPT></SEC>"},
        RepairCase{"SoundFile", "<SEC><TXT>a &amp;lt; b &amp; c</TXT><&AST></SEC>", 0, 0,
                   "<SEC><TXT>a &lt; b & c</TXT><&AST></SEC>"},
        RepairCase{"ControlCodesOnly", "<SEC>a</SEC>", 1, 1, "<SEC>a</SEC>"},
        RepairCase{"CrossingElements", "<SEC><PRT><TTL>a</PRT><PRT>b</TTL></PRT></SEC>", 0, 1,
                   "<SEC><TTL>a<PRT>b</PRT></TTL></SEC>"},
        RepairCase{"CrossingInsideARemovedElement", "<SEC><SPT></TXT><TAI OPT=\"a\"><TXT>t</TAI></TXT><TXT>u</TXT>", 0,
                   1, "<SEC><TXT>t</TXT><TXT>u</TXT></SEC>"},
        RepairCase{"NestedRootLeftOpen", "<SEC><SEC><TXT>w</TXT>", 0, 1, "<SEC><TXT>w</TXT></SEC>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Has no parameter, so nothing calls Fill and the buffer stays as the fixture set it up.
class EditorTagRepairEmptyTest : public editor_test::BufferTest {};

// -1 keeps this failure apart from the 0 and 1 of the table above.
TEST_F(EditorTagRepairEmptyTest, RepairOfAnEmptyListFails) {
    EXPECT_EQ(-1, buffer.RepairTagging("C:\\a.sec", "SECTION.INI", 1));
}

}  // namespace
