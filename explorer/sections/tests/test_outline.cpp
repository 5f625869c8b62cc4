// A section's outline: the nodes read from parts, subparts and their titles (keys, parents,
// the ten-deep limit, titles broken by inline tags), and the viewer offscreen with its
// caption, label, tree, Expand All, a missing file and a screenshot.
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/common/tests/forms_fixture.h"
#include "explorer/sections/SectionOutline.h"
#include "explorer/sections/forms/frmOutline.h"
#include "explorer/sections/tests/screenshot.h"
#include "platform/qt/qt_text.h"
#include "testkit/row_name.h"

namespace {

using FileIO::OutlineNode;
using formstest::FormsTest;

constexpr const char* kOutlineFolder = "C:\\QM\\Masters\\MAST1";

// The title comes first and the nested content after it, so subparts passed as inside become
// children of this part.
std::string Part(const std::string& title, const std::string& inside = "") {
    return "<PRT><TTL>" + title + "</TTL>" + inside + "</PRT>\r\n";
}
std::string Subpart(const std::string& title, const std::string& inside = "") {
    return "<SPT><TTL>" + title + "</TTL>" + inside + "</SPT>";
}
// Subparts nested `depth` deep, titled by their depth, the deepest holding `inner`.
std::string Nested(int depth, const std::string& inner = "", int from = 1) {
    // Counts from upwards until it passes depth, then places inner. Nested(2, "x") gives D1
    // holding D2 holding x, and a depth of 0 gives just inner.
    return depth < from ? inner : Subpart("D" + std::to_string(from), Nested(depth, inner, from + 1));
}

// Each expected node lists its key, its parent's key and its title, in the order the file is read.
// A part has no parent key.
struct OutlineRow {
    const char* name;
    std::string text;
    std::vector<OutlineNode> nodes;
};

class SectionsOutlineRead : public FormsTest, public ::testing::WithParamInterface<OutlineRow> {};

// The row's text is wrapped in <SEC> and written to disk, as the reader takes a path. The whole
// list is compared, so a missing, extra or misplaced node fails the row.
TEST_P(SectionsOutlineRead, NodesOfTheFile) {
    const OutlineRow& row = GetParam();
    std::filesystem::create_directories(box.HostOf(kOutlineFolder));
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kOutlineFolder) + "\\01010.sec"), "<SEC>" + row.text + "</SEC>");
    std::vector<OutlineNode> nodes;
    EXPECT_TRUE(FileIO::ReadSectionOutline(std::string(kOutlineFolder) + "\\01010.sec", nodes));
    EXPECT_EQ(nodes, row.nodes);
}

// The nodes expected for a chain cut at the limit: one part and nine subparts make ten levels. Key
// number and depth agree here because each subpart is the first child of the one before; depth 3
// gives {"Subpart 3", "Subpart 2", "D3"}.
std::vector<OutlineNode> TenDeep() {
    std::vector<OutlineNode> nodes{{"Part 1", "", "GENERAL"}};
    for (int depth = 1; depth <= 9; ++depth)
        nodes.push_back({"Subpart " + std::to_string(depth),
                         depth == 1 ? "Part 1" : "Subpart " + std::to_string(depth - 1), "D" + std::to_string(depth)});
    return nodes;
}

// Subpart numbers run on through the whole file and do not restart with a part, so the first
// subpart of Part 2 is Subpart 4 in the first row. A part without a title still gets a node, with
// a fixed text, and does not borrow the title of its first subpart. A file without parts reads
// successfully and gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Rows, SectionsOutlineRead,
    ::testing::Values(OutlineRow{"PartsAndSubparts",
                                 Part("GENERAL", Subpart("SUMMARY") + Subpart("SUBMITTALS", Subpart("SHOP DRAWINGS"))) +
                                     Part("PRODUCTS", Subpart("MATERIALS")),
                                 {{"Part 1", "", "GENERAL"},
                                  {"Subpart 1", "Part 1", "SUMMARY"},
                                  {"Subpart 2", "Part 1", "SUBMITTALS"},
                                  {"Subpart 3", "Subpart 2", "SHOP DRAWINGS"},
                                  {"Part 2", "", "PRODUCTS"},
                                  {"Subpart 4", "Part 2", "MATERIALS"}}},
                      OutlineRow{"PartWithoutTitle",
                                 "<PRT>" + Subpart("FIRST") + "</PRT>",
                                 {{"Part 1", "", "No Part Title Found"}, {"Subpart 1", "Part 1", "FIRST"}}},
                      OutlineRow{"TenDeepAddsNine", Part("GENERAL", Nested(10)) + Part("NEXT", Subpart("AFTER")),
                                 [] {
                                     // D10 would be the eleventh level, counting the part, and is
                                     // left out. It uses up no key number either, so AFTER in the
                                     // next part becomes Subpart 10.
                                     std::vector<OutlineNode> nodes = TenDeep();
                                     nodes.push_back({"Part 2", "", "NEXT"});
                                     nodes.push_back({"Subpart 10", "Part 2", "AFTER"});
                                     return nodes;
                                 }()},
                      OutlineRow{"TenthLevelEndGivesNoLevelBack",
                                 Part("GENERAL", Nested(9, Subpart("D10") + Subpart("BESIDE D10")) + Subpart("SECOND")),
                                 [] {
                                     // D10 and BESIDE D10 both lie inside D9 and are both dropped.
                                     // If the end of the dropped D10 lowered the current level,
                                     // BESIDE D10 would seem to fit and SECOND would lose its
                                     // place under Part 1.
                                     std::vector<OutlineNode> nodes = TenDeep();
                                     nodes.push_back({"Subpart 10", "Part 1", "SECOND"});
                                     return nodes;
                                 }()},
                      OutlineRow{"TitleWithInlineTags",
                                 Part("WOOD <B>DOORS</B> AND FRAMES"),
                                 {{"Part 1", "", "WOOD DOORS AND FRAMES"}}},
                      OutlineRow{"NoPartsOrSubparts", "<TXT>plain</TXT>", {}}),
    testkit::RowName());

class SectionsOutlineDialog : public FormsTest {
protected:
    // Writes the section file, fills the form's inputs and then loads it. The inputs have to be
    // set first, because Form_Load builds the path, the caption and the label from them. The title
    // is 70 characters long so that the label's cut can be seen.
    std::unique_ptr<frmOutline> Loaded(const std::string& text) {
        std::filesystem::create_directories(box.HostOf(kOutlineFolder));
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kOutlineFolder) + "\\01010.sec"), "<SEC>" + text + "</SEC>");
        auto form = std::make_unique<frmOutline>();
        form->sSource = "MAST1";
        form->sSection = "01010";
        form->sTitle = std::string(70, 'T');
        form->sFolder = kOutlineFolder;
        form->Form_Load();
        return form;
    }
};

TEST_F(SectionsOutlineDialog, ShowsTheTreeAndExpandsAll) {
    auto form = Loaded(Part("GENERAL", Subpart("SUMMARY", Subpart("DETAIL"))) + Part("PRODUCTS"));
    EXPECT_EQ(form->FormTitle(), "Table of Contents: MAST1 01010");
    // The label holds 64 characters, so six of the 70 are cut off.
    EXPECT_EQ(ui::fromQt(form->lblSecNum->text()), std::string(64, 'T'));
    ASSERT_EQ(form->tvOutline->topLevelItemCount(), 2);
    EXPECT_EQ(ui::fromQt(form->tvOutline->topLevelItem(1)->text(0)), "PRODUCTS");
    // Looks items up by outline key. DETAIL is Subpart 2 and must hang below SUMMARY, which is
    // Subpart 1.
    EXPECT_EQ(form->Node("Subpart 2")->parent(), form->Node("Subpart 1"));
    EXPECT_FALSE(form->Node("Part 1")->isExpanded());
    form->btnExpand->click();
    EXPECT_TRUE(form->Node("Part 1")->isExpanded());
    EXPECT_TRUE(form->Node("Subpart 1")->isExpanded());
    // PRODUCTS has no children, so it does not report itself as expanded even after Expand All.
    EXPECT_FALSE(form->Node("Part 2")->isExpanded());
}

// Caption and label are filled in only after a successful read. When the file is missing the error
// box appears and the form keeps its placeholder texts and an empty tree.
TEST_F(SectionsOutlineDialog, AMissingFileKeepsTheDesignTexts) {
    auto form = std::make_unique<frmOutline>();
    form->sSource = "MAST1";
    form->sSection = "09999";
    form->sFolder = kOutlineFolder;
    box.Ui().AnswerMessage(win::IDOK,
                           " while attempting to build a section outline for C:\\QM\\Masters\\MAST1\\09999.sec");
    form->Form_Load();
    EXPECT_EQ(form->FormTitle(), "Table of Contents: Source SectionNumber");
    EXPECT_EQ(ui::fromQt(form->lblSecNum->text()), "Section Title");
    EXPECT_EQ(form->tvOutline->topLevelItemCount(), 0);
}

TEST_F(SectionsOutlineDialog, Screenshot) {
    auto form = Loaded(Part("GENERAL", Subpart("SUMMARY") + Subpart("SUBMITTALS")) + Part("PRODUCTS"));
    // Expanded first, so that the subparts are visible in the picture.
    form->btnExpand->click();
    EXPECT_TRUE(sections_test::SaveScreenshot(*form, "frmOutline"));
}

}  // namespace
