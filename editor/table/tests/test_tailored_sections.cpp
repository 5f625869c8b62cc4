// Tailoring options as the editor and the explorer pass them between them: the section the
// editor saves after Add Tailoring Options in its text and in a table cell, in both forms,
// is the fixture the explorer's tailoring reads; the explorer's rewrite of it, dropping one
// option, is the fixture the editor opens here again, listing only the kept names.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/table/cell_editor.h"
#include "editor/table/cell_text.h"
#include "editor/table/qm_cug_grid.h"
#include "editor/table/tests/table_fixture.h"
#include "editor/table/tests/view_grid_fixture.h"
#include "editor/view/tailoring.h"
#include "editor/view/tests/view_fixture.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using editor::table::QMCUGEdit;
using editor::table::QMCugGrid;
using editor_table_test::BareGridWindow;
using editor_table_test::EditorViewGrids;

constexpr const char* kFolder = "C:\\Jobs";

fs::path Fixture(const std::string& name) {
    return testkit::SourcePath("editor/table/tests/fixtures/tailored/" + name);
}

class EditorTailoredSections : public editor_table_test::EditorViewGrids {
protected:
    void SetUp() override {
        EditorViewGrids::SetUp();
        ASSERT_TRUE(folder.emplace(kFolder).Set());
    }
    void TearDown() override {
        folder.reset();
        EXPECT_TRUE(box.Ui().Done());
        EditorViewGrids::TearDown();
    }
    // The next add dialog gets the names typed and OK.
    void AnswerTyped(const std::string& typed) {
        box.Ui().AnswerForm("CAddTailor", [typed](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<editor::view::CAddTailor&>(form);
            dialog.OnEditOptions(typed);
            return dialog.OnOK();
        });
    }
    // Add Tailoring Options over the text's first occurrence of the words.
    void TailorText(const std::string& words, const std::string& typed) {
        const int at = At(words);
        ASSERT_GE(at, 0) << words;
        view->SetSelection(at, at + static_cast<int>(words.size()));
        AnswerTyped(typed);
        view->OnAddTailoringOptions();
    }
    // Add Tailoring Options over the whole text of a cell, opened in its grid.
    void TailorCell(QMCugGrid& grid, int column, int row, const std::string& typed) {
        ASSERT_TRUE(grid.EditCell(column, row));
        BareGridWindow& window = *windows[0];
        window.Select(0, window.editorText.size());
        ASSERT_NE(nullptr, view->CellEditor());
        AnswerTyped(typed);
        view->OnAddTailoringOptions();
        grid.FinishEdit(true);
    }
    std::string Saved(int xml) {
        frame.options.useXmlFormat = xml;
        box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
        EXPECT_EQ(1, doc->OnSaveDocument(editor_view_test::kSectionPath));
        return testkit::Sandbox::ReadHost(box.HostOf(editor_view_test::kSectionPath));
    }
    std::vector<std::string> OptionNames() {
        std::vector<std::string> names;
        for (const editor::TailoringOptionEntry& o : doc->TailoringOptions()) names.push_back(o.name);
        return names;
    }

    // The known option names live in the current folder, here the job's.
    std::optional<editor_view_test::CurrentFolder> folder;
};

TEST_F(EditorTailoredSections, TheSavedSectionIsTheExplorersFixtureInBothForms) {
    Show(
        "<SEC><SCN>SECTION 09900</SCN>\x14\r\n<STL>PAINTING</STL>\x14\r\n"
        "<TXT>Apply two coats of paint and one of primer.</TXT>\x14\r\n"
        "<TAB>\r\n<WBK><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"2\"><ROW><CEL><DTA>Walls</DTA></CEL><CEL><DTA>Trim</DTA></CEL>"
        "</ROW><ROW><CEL><DTA>Ceilings</DTA></CEL><CEL><DTA>Doors</DTA></CEL></ROW></TDA></WBK>\r\n"
        "\x05\x05\x05\x05\x05</TAB>\x14\r\n<&END>\x14</SEC>\r\n");
    view->OnDraw();
    TailorText("two coats", "base bid,alt");
    TailorText(" and one of primer", "alt");
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    TailorCell(*grid, 0, 0, "alt,base bid");
    TailorCell(*grid, 1, 1, "alt");
    EXPECT_EQ((std::vector<std::string>{"BASE BID", "ALT"}), OptionNames());
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("saved_sgml.sec"), Saved(0)));
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("saved_xml.sec"), Saved(1)));
}

class EditorOpensTheRewrite : public EditorTailoredSections, public ::testing::WithParamInterface<const char*> {};

// The explorer dropped ALT: the editor lists BASE BID alone, in the text and in the cell.
TEST_P(EditorOpensTheRewrite, ListingTheKeptNamesOnly) {
    testkit::Sandbox::WriteHost(box.HostOf(editor_view_test::kSectionPath),
                                testkit::Sandbox::ReadHost(Fixture(GetParam())));
    doc = std::make_unique<editor::CQMEditorDoc>();
    ASSERT_EQ(1, doc->OpenFile(editor_view_test::kSectionPath));
    EXPECT_EQ(std::vector<std::string>{"BASE BID"}, OptionNames());
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    QMCUGEdit cell(grid->CellTags());
    cell.SetText(editor::table::ToEditingText(grid->CellText(0, 0)));
    const std::size_t inside = cell.Text().find("Walls");
    ASSERT_NE(std::string::npos, inside) << cell.Text();
    cell.SetSel(inside, inside);
    EXPECT_EQ("BASE BID", cell.GetTailoringOptions(false, true)) << cell.Text();
    EXPECT_EQ("", grid->CellText(1, 1)) << "the block of ALT alone left with its text";
}

INSTANTIATE_TEST_SUITE_P(Forms, EditorOpensTheRewrite, ::testing::Values("rewritten_sgml.sec", "rewritten_xml.sec"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).find("xml") != std::string::npos ? "Xml" : "Sgml";
                         });

}  // namespace
