// Tables through a stand-in grid: the workbook block read into it, its markup written
// back, its text in plain copies, its revisions removed; without a grid the block is
// kept as read. Also what the document asks of its view around tables and boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/table_grid.h"
#include "editor/core/tests/edit_fixture.h"

namespace {

// One table that exercises each thing handed to a grid: the border attributes, the header rows,
// the WBK block and two lines of text behind it, each closed by <BRL/>.
constexpr const char* kTable =
    "<SEC><PRT><TXT>a<TAB BORDERS=1 BSTYLE=2 HEADERROWS=12>\r\n<WBK><ROW>x</ROW></WBK>\r\n"
    "c<BRL/>d<BRL/></TAB>e</TXT></PRT></SEC>";

// Records what the document asks of it; its markup is its block with "saved".
class StandInGrid : public editor::QMCug {
public:
    // The log belongs to the fixture, so the calls can still be read after the document has taken
    // over the grid.
    explicit StandInGrid(std::vector<std::string>& log) : log_(log) {}
    // The call is logged before the outcome is decided, so a load that is made to fail leaves its
    // entry as well. The block is copied because a string_view does not own its characters.
    bool LoadTableMarkup(std::string_view block) override {
        block_ = std::string(block);
        log_.push_back("load " + block_);
        return !fail;
    }
    // An empty string stands for a grid that cannot write its markup, which the document has to
    // treat as a failed save.
    std::string SaveTableMarkup() override { return noMarkup ? std::string() : "<WBK>saved</WBK>"; }
    void FitRowsToLines(int mode) override { log_.push_back("fit " + std::to_string(mode)); }
    void RestoreRowHeights() override { log_.push_back("restore"); }
    std::string GetTabbedText() override { return "x\ty\r\n"; }
    // The four bounds are logged without separators, so four times -1 reads "-1-1-1-1", followed
    // by the command.
    void RemoveRevisions(int c1, int c2, int r1, int r2, int command) override {
        log_.push_back("revisions " + std::to_string(c1) + std::to_string(c2) + std::to_string(r1) +
                       std::to_string(r2) + " " + std::to_string(command));
    }
    void SetReservedLines(int lines) override { log_.push_back("lines " + std::to_string(lines)); }
    void SetHeaderRows(int rows) override { log_.push_back("headers " + std::to_string(rows)); }
    bool fail = false;
    bool noMarkup = false;

private:
    std::vector<std::string>& log_;
    std::string block_;
};

class EditorTablesTest : public editor_test::EditorDocumentEditTest {
protected:
    void SetUp() override {
        EditorDocumentEditTest::SetUp();
        // The maker runs when a document meets a table, and it reads the two flags at that moment.
        // A test must therefore set failLoad or noMarkup before it calls Open.
        editor::SetGridMaker([this](const editor::GridRequest& r) {
            log.push_back("make " + std::to_string(r.borders) + " " + std::to_string(r.borderStyle) + " " +
                          std::to_string(r.controlId));
            auto grid = std::make_unique<StandInGrid>(log);
            grid->fail = failLoad;
            grid->noMarkup = noMarkup;
            return grid;
        });
    }
    void TearDown() override {
        // The maker captures this fixture and is held outside it, so it has to be removed here;
        // otherwise the next test that opens a table would call into a destroyed object.
        editor::SetGridMaker(nullptr);
        EditorDocumentEditTest::TearDown();
    }
    std::vector<std::string> log;
    bool failLoad = false;
    bool noMarkup = false;
};

TEST_F(EditorTablesTest, BlockIsLoadedIntoAGridAndItsMarkupWritten) {
    Open(kTable, false);
    const std::vector<std::string> read = {"make 1 2 7777", "load <WBK><ROW>x</ROW></WBK>", "lines 2", "headers 8"};
    EXPECT_EQ(read, log);
    // The first grid took the number 7777, so the next one is due to get 7778.
    EXPECT_EQ(7778, frame.nextGridId);
    const editor::StackEntry* tab = doc->EntryAt(Pos("<TAB BORDERS=1 BSTYLE=2 HEADERROWS=12>"));
    ASSERT_NE(nullptr, doc->GridOf(tab));
    EXPECT_EQ(tab, doc->GridOf(tab)->entry);
    EXPECT_TRUE(doc->HasTables());
    log.clear();
    // Unedited, the table writes its markup as it was read, whatever the view did to its sizes.
    std::string written = Written();
    // The line break behind the block is dropped and each <BRL/> is written as the character \x05.
    // The literal is split before "d" because that letter would otherwise be read as part of the
    // hex escape.
    EXPECT_EQ(
        "<SEC><PRT><TXT>a<TAB BORDERS=1 BSTYLE=2 HEADERROWS=12>\r\n<WBK><ROW>x</ROW></WBK>c\x05"
        "d\x05"
        "</TAB>e</TXT></PRT></SEC>",
        written.substr(0, written.find("</SEC>") + 6));
    EXPECT_TRUE(log.empty());
    // Edited, it is fitted to its lines and its markup written anew.
    doc->GridOf(tab)->edited = true;
    written = Written();
    EXPECT_EQ(
        "<SEC><PRT><TXT>a<TAB BORDERS=1 BSTYLE=2 HEADERROWS=12>\r\n<WBK>saved</WBK>c\x05"
        "d\x05"
        "</TAB>e</TXT></PRT></SEC>",
        written.substr(0, written.find("</SEC>") + 6));
    // The rows are fitted for the save and their heights restored afterwards, so saving does not
    // leave the grid changed.
    EXPECT_EQ((std::vector<std::string>{"fit 1", "restore"}), log);
    char buffer[40];
    // "<WBK>saved</WBK>" has 5 + 5 + 6 = 16 characters, and the count is the only length the
    // caller gets to use here. A buffer of 10 cannot hold it and gives -1.
    EXPECT_EQ(16, doc->WriteTableToString(buffer, sizeof buffer, tab));
    EXPECT_EQ("<WBK>saved</WBK>", std::string(buffer, 16));
    EXPECT_EQ(-1, doc->WriteTableToString(buffer, 10, tab));
}

TEST_F(EditorTablesTest, PlainTextTakesTheCellsFromTheGrid) {
    Open(kTable, false);
    char out[100];
    const int n = doc->CopyTextWithoutTags(out, sizeof out, 0, doc->Length(), true);
    // The "y" occurs only in the grid's own text, which proves that the cells come from there and
    // not from the stored block. The grid's text replaces the block between "a" and "c", and the
    // <BRL/> marks add nothing.
    EXPECT_EQ("ax\ty\r\ncde", std::string(out, static_cast<std::size_t>(n)));
}

TEST_F(EditorTablesTest, DeletingElementsRemovesTheRevisionsOfTablesOnTheWay) {
    Open(kTable, false);
    log.clear();
    int from = 0;
    int to = doc->Length();
    // The document has no HL1 element, yet the grid inside the range is still asked to remove its
    // revisions, with -1 for all four bounds. The last argument controls this: with false the grid
    // is left alone.
    doc->DeleteElementsInRange("<HL1>", from, to, true, false, true);
    EXPECT_EQ((std::vector<std::string>{"revisions -1-1-1-1 34120"}), log);
    log.clear();
    doc->DeleteElementsInRange("<HL1>", from, to, true, false, false);
    EXPECT_TRUE(log.empty());
}

TEST_F(EditorTablesTest, GridThatCannotLoadLeavesTheBlockAsRead) {
    failLoad = true;
    Open(kTable, false);
    const editor::StackEntry* tab = doc->EntryAt(Pos("<TAB BORDERS=1 BSTYLE=2 HEADERROWS=12>"));
    EXPECT_EQ(nullptr, doc->GridOf(tab));
    // With no grid attached, the stored block is what gets written, so a failed load loses nothing
    // from the file.
    EXPECT_NE(std::string::npos, Written().find("\r\n<WBK><ROW>x</ROW></WBK>c\x05"));
}

// A grid that writes no markup fails the save: the old file stays whole and the document
// keeps its changes.
TEST_F(EditorTablesTest, GridWithoutMarkupFailsTheSave) {
    noMarkup = true;
    Open(kTable, false);
    // The file is read back before the save so that its whole content can be compared afterwards.
    const std::string before = testkit::Sandbox::ReadHost(box.HostOf(editor_test::kPath));
    // Setting the flag first gives the last check its meaning: a failed save must not clear it.
    // The grid is not marked as edited here, and the save still fails.
    doc->SetModifiedFlag(true);
    box.Ui().AnswerMessage(win::IDOK, "Error Saving File.");
    EXPECT_EQ(0, doc->SaveFile(editor_test::kPath));
    EXPECT_EQ(before, testkit::Sandbox::ReadHost(box.HostOf(editor_test::kPath)));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(EditorTablesTest, WithoutTableCodeTheBlockIsKept) {
    // This undoes the maker installed by SetUp. The block then passes through as stored text, and
    // the document counts no tables.
    editor::SetGridMaker(nullptr);
    Open(kTable, false);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(doc->HasTables());
    EXPECT_NE(std::string::npos, Written().find("\r\n<WBK><ROW>x</ROW></WBK>c\x05"));
}

// Records the view requests the document makes.
class RequestView : public editor::CEditorView {
public:
    bool StripEmptyWhite() const override { return true; }
    bool StripLines() const override { return false; }
    int LineStart() const override { return 0; }
    int LineWidth() const override { return 468; }
    int MeasureText(std::string_view text, const editor::StackEntry*) override { return static_cast<int>(text.size()); }
    void LayoutLines() override { log.push_back("layout"); }
    void SyncCellTagVisibility(int command, bool force) override {
        log.push_back("sync " + std::to_string(command) + (force ? " forced" : ""));
    }
    std::vector<std::string> log;
};

TEST_F(EditorTablesTest, ShowingEverythingBringsTheCellTagsInStep) {
    Open(kTable, false);
    RequestView view;
    doc->SetView(&view);
    doc->ShowAllHidden(false, nullptr, 0);
    // Two commands are sent in this order and only the first is forced. No layout is requested,
    // and the states array may be null when its size is 0.
    EXPECT_EQ((std::vector<std::string>{"sync 34382 forced", "sync 34385"}), view.log);
    doc->SetView(nullptr);
}

TEST_F(EditorTablesTest, RulesViolationLaysTheLinesOutBeforeTheBox) {
    Open("<SEC><PRT><TXT>ab</TXT><TXT>cd</TXT></PRT></SEC>", false);
    RequestView view;
    doc->SetView(&view);
    box.Ui().AnswerMessage(win::IDOK, "unpaired tags within TXT tags");
    // The range covers "b</TXT><TXT>c", an end tag and a begin tag whose partners both lie outside
    // it. Wrapping it would break the pairing, so the call returns 0 after exactly one layout
    // request.
    int from = At('b');
    int to = At('d');
    EXPECT_EQ(0, doc->WrapRangeInTag("<TXT>", from, to, true, true));
    EXPECT_EQ((std::vector<std::string>{"layout"}), view.log);
    doc->SetView(nullptr);
}

TEST_F(EditorTablesTest, WorkBufferThatCannotBeHadIsReported) {
    Open("<SEC><PRT><TAI OPT=\"A\"><TXT>ab</TXT></TAI></PRT></SEC>", false);
    ASSERT_EQ(1, doc->GetTailoringOptionCount());
    // The next work buffer request is made to fail. The refresh must then keep the option table it
    // already had, and unlike too many options this does not make the document read-only.
    win::fault::Arm("editor.alloc");
    box.Ui().AnswerMessage(win::IDOK, "Error allocating memory for document.");
    doc->RefreshTailoringOptions();
    EXPECT_EQ(1, doc->GetTailoringOptionCount());
    EXPECT_FALSE(doc->IsReadOnly());
    // The fault is armed anew for the second half, where opening a file in a fresh document fails
    // with 0 and the same message.
    win::fault::Arm("editor.alloc");
    box.Ui().AnswerMessage(win::IDOK, "Error allocating memory for document.");
    editor::CQMEditorDoc other;
    EXPECT_EQ(0, other.OpenFile(editor_test::kPath));
}

// The text of a cell, the command applied to it and the text expected afterwards.
struct CellCase {
    const char* name;
    const char* text;
    int command;
    const char* result;
};

class EditorCellRevisionsTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(EditorCellRevisionsTest, AppliesTheCommandToTheCellText) {
    std::string text = GetParam().text;
    // The expected return value is derived from the case itself: the function must report true
    // exactly when it changed the text.
    const bool changes = text != GetParam().result;
    EXPECT_EQ(changes, editor::RemoveCellRevisions(text, GetParam().command));
    EXPECT_EQ(GetParam().result, text);
}

// Command 34120, for which 0 also stands, drops added text and unwraps deleted text: "a", "b",
// "old" and "c" remain. 34118 drops only the additions and 34116 unwraps only the deletions. The
// last three cases guard the matching: a lone tag, a longer tag name that merely begins with ADD,
// and an element without an end tag all stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cells, EditorCellRevisionsTest,
    ::testing::Values(CellCase{"remove_all", "a<ADD>new</ADD>b<DEL>old</DEL>c", 34120, "aboldc"},
                      CellCase{"zero_is_remove_all", "a<ADD>new</ADD>b<DEL>old</DEL>c", 0, "aboldc"},
                      CellCase{"delete_added", "a<ADD>new</ADD>b<DEL>old</DEL>c", 34118, "ab<DEL>old</DEL>c"},
                      CellCase{"undelete", "a<ADD>new</ADD>b<DEL>old</DEL>c", 34116, "a<ADD>new</ADD>boldc"},
                      CellCase{"short_text_left_alone", "<DEL>", 34120, "<DEL>"},
                      CellCase{"other_tag_with_the_same_start", "x<ADDR>y</ADDR>z", 34120, "x<ADDR>y</ADDR>z"},
                      CellCase{"unclosed_element_kept", "a<ADD>new and more", 34118, "a<ADD>new and more"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
