// Files brought into projects: what a drag over the window may drop, what a drop or paste
// takes and where it copies it (each file from its own folder), sections dragged from the
// file list onto a project, the clipboard's files pasted, and the tree's Delete key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "explorer/base/StartupGlobals.h"
#include "explorer/mainwindow/DragDropPaste.h"
#include "explorer/mainwindow/ListInteraction.h"
#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/ProjRec.h"
#include "platform/clipboard.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using MainWindow::TreeNode;

const std::string kPdf = "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf";

// The first line is what marks the text as a section: a .sec file without such a head is refused,
// whatever its name.
std::string SectionText() {
    return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><STL>TITLE</STL>\r\n<PRT>1</PRT></SEC>\r\n";
}
// The same for documents: a .tpl file holding just "<DOC>" is not taken.
std::string DocumentText() { return "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\">\r\n<DOC></DOC>\r\n"; }

class DragDropPasteTest : public ExplorerTest {
protected:
    // The refresh comes last because it builds the tree from what is on disk and from the
    // settings; a folder written after it would have no node.
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        // OTHER is not a connected master, so the tree has to show unconnected ones too, or
        // Node(kOtherKey) would find nothing.
        MainWindow::Settings().bConnectedMastersOnly = false;
        MainWindow::Settings().bConfirmFileOps = false;
        // Writing this file also creates the Bids sub folder, which the tree then shows as BIDS
        // below "PDF Files".
        Write(kPdf + "\\Bids\\old.txt", "");
        // Starts each test without a clipboard, so that nothing from outside can be pasted. The
        // earlier store is kept for TearDown to put back.
        previousClipboard_ = win::SetClipboardStore(nullptr);
        MainWindow::mnuViewRefresh_Click(state, view);
    }
    void TearDown() override {
        win::SetClipboardStore(previousClipboard_);
        ExplorerTest::TearDown();
    }
    // The node a drop names: a project's key, optionally one of its sub nodes and a PDF sub
    // folder of the tree.
    TreeNode* Node(const std::string& key, const std::string& sub = "", const std::string& folder = "") {
        // Gives null when the key, the sub node or the folder is not in the tree. A folder counts
        // only together with a sub node: Node(kJobKey, "PDF Files", "BIDS") goes down two levels
        // from the project.
        TreeNode* node = state.tree.Find(key);
        if (node == nullptr || sub.empty()) return node;
        node = node->Child(sub);
        return node == nullptr || folder.empty() ? node : node->Child(folder);
    }
    // Files written under C:\Drop (or another folder), their full paths.
    std::vector<std::string> Drop(const std::vector<std::pair<std::string, std::string>>& files) {
        // The paths come back in the order given, so a test can mix folders on purpose.
        std::vector<std::string> paths;
        for (const auto& [path, bytes] : files) {
            Write(path, bytes);
            paths.push_back(path);
        }
        return paths;
    }
    // The question may be just a part of the message: some tests pass only "into the Master
    // OTHER?", the end of the sentence that others spell out.
    void AnswerCopy(const std::string& question) { box.Ui().AnswerMessage(win::IDYES, question); }

    std::shared_ptr<win::ClipboardStore> previousClipboard_;
};

struct EffectRow {
    const char* name;
    std::vector<std::string> files;
    // 1 offers a copy, 0 refuses the drop.
    std::int32_t effect;
};

class DragDropPasteEffect : public DragDropPasteTest, public ::testing::WithParamInterface<EffectRow> {};

// None of these files is written to disk, so the verdict comes from the names alone. What is
// inside a file matters only later, when it is dropped.
TEST_P(DragDropPasteEffect, CopiesOnlyWhatCouldBeTaken) {
    EXPECT_EQ(MainWindow::ValidateDroppedFiles(GetParam().files), GetParam().effect);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DragDropPasteEffect,
    ::testing::Values(EffectRow{"OnePdfAmongOthers", {"C:\\D\\a.doc", "C:\\D\\b.PDF", "C:\\D\\c.txt"}, 1},
                      EffectRow{"WordFilesOnly", {"C:\\D\\a.doc", "C:\\D\\b.doc"}, 0},
                      EffectRow{"ASectionOfAValidNumber", {"C:\\D\\01010.sec"}, 1},
                      EffectRow{"ASectionOfNoValidNumber", {"C:\\D\\NOTES.sec"}, 0},
                      EffectRow{"ADocumentOfAValidName", {"C:\\D\\COVER.tpl"}, 1},
                      EffectRow{"ADocumentOfNineCharacters", {"C:\\D\\COVERPAGE.tpl"}, 0}, EffectRow{"Nothing", {}, 0}),
    testkit::RowName());

struct NotTakenRow {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    // With sub this names the node dropped on; an empty sub means the project's node itself.
    std::string key;
    std::string sub;
};

class DragDropPasteNotTaken : public DragDropPasteTest, public ::testing::WithParamInterface<NotTakenRow> {};

// A refusal is one beep and no message, whatever the reason for it.
TEST_P(DragDropPasteNotTaken, CopiesNothingAndBeeps) {
    const NotTakenRow& row = GetParam();
    const std::vector<std::string> files = Drop(row.files);
    MainWindow::HandleDragPaste(state, view, &files, Node(row.key, row.sub));
    EXPECT_EQ(box.Ui().Beeps(), 1);
    EXPECT_TRUE(box.Ui().Prompts().empty());
    // The places where 01020.sec would land in OTHER and COVER.tpl in HOSPITAL if they were taken
    // by mistake.
    EXPECT_FALSE(Exists(kOther + "\\01020.sec"));
    EXPECT_FALSE(Exists(kJob + "\\pulldata\\COVER.tpl"));
    // The target project must be empty again even when nothing was copied.
    EXPECT_TRUE(Projects::TargetProj().Name.empty());
}

// PDF files need the "PDF Files" node, and even there a name like a section's or a report's is
// refused. A master takes no documents. For sections and documents both name and content must fit:
// 01020.sec has a valid number but no head, while NOTES.sec has the head but no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragDropPasteNotTaken,
    ::testing::Values(NotTakenRow{"PdfFilesOnAProjectNode", {{"C:\\Drop\\A.pdf", "%PDF"}}, kJobKey, ""},
                      NotTakenRow{"APdfNamedLikeASection", {{"C:\\Drop\\01020.pdf", "%PDF"}}, kJobKey, "PDF Files"},
                      NotTakenRow{"APdfNamedLikeAReport", {{"C:\\Drop\\Submlist.pdf", "%PDF"}}, kJobKey, "PDF Files"},
                      NotTakenRow{"ADocumentIntoAMaster", {{"C:\\Drop\\COVER.tpl", DocumentText()}}, kOtherKey, ""},
                      NotTakenRow{"ADocumentWithoutADocumentHead", {{"C:\\Drop\\COVER.tpl", "<DOC>\r\n"}}, kJobKey, ""},
                      NotTakenRow{"ASectionOfNoValidNumber", {{"C:\\Drop\\NOTES.sec", SectionText()}}, kOtherKey, ""},
                      NotTakenRow{
                          "ASectionWithoutASectionHead", {{"C:\\Drop\\01020.sec", "01020\r\n"}}, kOtherKey, ""}),
    testkit::RowName());

// The drop names a sub node, yet the sections go into the folder of its project, OTHER, and the
// sub node is the one selected at the end. One question covers all three sections and does not
// mention the PDF file left out.
TEST_F(DragDropPasteTest, SectionsGoInAndAPdfAmongThemIsIgnored) {
    const std::vector<std::string> files = Drop({{"C:\\Drop\\01020.sec", SectionText()},
                                                 {"C:\\Drop\\01030.sec", SectionText()},
                                                 {"C:\\Drop\\01040.sec", SectionText()},
                                                 {"C:\\Drop\\A.pdf", "%PDF"}});
    AnswerCopy("Are you sure you want to copy the selected sections from the folder 'C:\\Drop' into the Master OTHER?");
    MainWindow::HandleDragPaste(state, view, &files, Node(kOtherKey, "Processed Files"));
    for (const char* name : {"01020", "01030", "01040"}) EXPECT_TRUE(Exists(kOther + "\\" + name + ".sec")) << name;
    EXPECT_FALSE(Exists(kOther + "\\A.pdf"));
    EXPECT_EQ(state.tree.selected->text, "Processed Files");
    EXPECT_TRUE(Projects::TargetProj().Name.empty());
}

struct PdfRow {
    const char* name;
    // Written as the tree shows it, which may differ in case from the folder on disk.
    const char* folder;  // the sub folder node, empty for "PDF Files"
    const char* target;
    // The text of the node that is selected after the copy.
    const char* shown;
};

class DragDropPastePdf : public DragDropPasteTest, public ::testing::WithParamInterface<PdfRow> {};

// Of the two files only the PDF is copied; the Word file is left out without a beep, because
// something could be taken. The question awaited here has the folder in lower case, unlike the one
// for documents.
TEST_P(DragDropPastePdf, PdfFilesGoToTheFolderOfTheNode) {
    const PdfRow& row = GetParam();
    const std::vector<std::string> files = Drop({{"C:\\Drop\\Plan.pdf", "%PDF"}, {"C:\\Drop\\Notes.doc", "x"}});
    box.Ui().AnswerMessage(win::IDYES, "copy the selected files from folder 'c:\\drop' to Job HOSPITAL?");
    MainWindow::HandleDragPaste(state, view, &files, Node(kJobKey, "PDF Files", row.folder));
    EXPECT_TRUE(Exists(std::string(row.target) + "\\Plan.pdf"));
    EXPECT_FALSE(Exists(std::string(row.target) + "\\Notes.doc"));
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, row.shown);
    EXPECT_EQ(box.Ui().Beeps(), 0);
}

// The second row finds the node BIDS while the files arrive in the folder Bids.
INSTANTIATE_TEST_SUITE_P(
    Nodes, DragDropPastePdf,
    ::testing::Values(PdfRow{"PdfFolder", "", "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf", "PDF Files"},
                      PdfRow{"SubFolder", "BIDS", "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf\\Bids", "BIDS"}),
    testkit::RowName());

// The folders alternate in the list, Drop, Second, Drop, but there is one question for each folder
// and not for each change. The wording follows the number of files: "sections" for the two from
// C:\Drop and "section" for the one from C:\Second.
TEST_F(DragDropPasteTest, FilesOfTwoFoldersAreEachCopiedFromTheirOwn) {
    const std::vector<std::string> files = Drop({{"C:\\Drop\\01020.sec", SectionText()},
                                                 {"C:\\Second\\01030.sec", SectionText()},
                                                 {"C:\\Drop\\01040.sec", SectionText()}});
    AnswerCopy("Are you sure you want to copy the selected sections from the folder 'C:\\Drop' into the Master OTHER?");
    AnswerCopy(
        "Are you sure you want to copy the selected section from the folder 'C:\\Second' into the Master OTHER?");
    MainWindow::HandleDragPaste(state, view, &files, Node(kOtherKey));
    for (const char* name : {"01020", "01030", "01040"}) EXPECT_TRUE(Exists(kOther + "\\" + name + ".sec")) << name;
}

// The counterpart of the refused drop into a master: the same document is accepted by a job and
// lands in its pulldata folder. The question says "files" even for one.
TEST_F(DragDropPasteTest, ADocumentGoesIntoAJob) {
    const std::vector<std::string> files = Drop({{"C:\\Drop\\COVER.tpl", DocumentText()}});
    box.Ui().AnswerMessage(win::IDYES, "copy the selected files from folder 'C:\\Drop' to Job HOSPITAL?");
    MainWindow::HandleDragPaste(state, view, &files, Node(kJobKey));
    EXPECT_TRUE(Exists(kJob + "\\pulldata\\COVER.tpl"));
}

// A top node such as Jobs belongs to no project, so the user gets a message instead of a beep.
TEST_F(DragDropPasteTest, ATopNodeIsRefusedAndNoNodeDoesNothing) {
    const std::vector<std::string> files = Drop({{"C:\\Drop\\01020.sec", SectionText()}});
    box.Ui().AnswerMessage(win::IDOK,
                           "To paste files from outside the Quillmark Explorer, you must first select a Job or Master");
    MainWindow::HandleDragPaste(state, view, &files, Node("Jobs"));
    EXPECT_EQ(box.Ui().Prompts().back().title, "Could Not Add Files");
    // Selection and highlight are both cleared, so that no node is left for the null argument to
    // fall back on. The call must then end silently: the prompt count stays at 1, from the message
    // above.
    state.tree.selected = nullptr;
    state.tree.dropHighlight = nullptr;
    MainWindow::HandleDragPaste(state, view, &files, nullptr);
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_EQ(box.Ui().Beeps(), 0);
    EXPECT_FALSE(Exists(kOther + "\\01020.sec"));
}

// The highlight set during the drag decides the target here, and it has to be gone once the drop
// is done, or the tree would go on marking that node.
TEST_F(DragDropPasteTest, ADropGoesToTheHighlightedNodeAndClearsIt) {
    const std::vector<std::string> files = Drop({{"C:\\Drop\\01020.sec", SectionText()}});
    state.tree.dropHighlight = Node(kOtherKey);
    AnswerCopy("into the Master OTHER?");
    MainWindow::AcceptOleDropFiles(state, view, files, nullptr);
    EXPECT_TRUE(Exists(kOther + "\\01020.sec"));
    EXPECT_EQ(state.tree.dropHighlight, nullptr);
}

TEST_F(DragDropPasteTest, CtrlVPastesTheClipboardsFilesOrBeeps) {
    MainWindow::SelectNode(state, kOtherKey);
    // 22 is the character Ctrl+V sends, V being the 22nd letter. With no clipboard store set, the
    // key can only beep.
    MainWindow::lvDetails_KeyPress(state, view, 22);
    EXPECT_EQ(box.Ui().Beeps(), 1);
    const std::vector<std::string> files = Drop({{"C:\\Drop\\01020.sec", SectionText()}});
    // A clipboard in memory that holds a list of files, put in place before the key is pressed.
    // This time the key goes to the tree, so both the list's and the tree's handlers are covered.
    auto clipboard = std::make_shared<win::MemoryClipboard>();
    clipboard->Write({.files = files});
    win::SetClipboardStore(clipboard);
    AnswerCopy("into the Master OTHER?");
    MainWindow::tvProjects_KeyPress(state, view, 22);
    EXPECT_TRUE(Exists(kOther + "\\01020.sec"));
}

// The section and its line in the pull table are written before the refresh and the click, so that
// the list has a row 01020 to drag.
TEST_F(DragDropPasteTest, SectionsDraggedFromAListGoIntoTheTargetsProject) {
    Write(kOther + "\\01020.sec", SectionText());
    Write(kOther + "\\pull.tbl", "01010^ OTHER SUMMARY\r\n01020^ TITLE\r\n*****\r\n");
    MainWindow::mnuViewRefresh_Click(state, view);
    TreeNode* other = Node(kOtherKey);
    state.tree.selected = other;
    MainWindow::tvProjects_NodeClick(state, view, *other);
    // Sets the mark on every row, so 01020 is the only one chosen even if the click left others
    // selected.
    for (MainWindow::ListRow& row : state.list.rows) row.selected = row.text == "01020";
    // The highlight lies on a sub node of DEMO, and the drop still counts for the project above
    // it.
    state.tree.dropHighlight = Node("C:\\QM\\MASTERS\\DEMO", "Processed Files");
    AnswerCopy("from the Master OTHER into the Master DEMO?");
    MainWindow::tvProjects_DragDrop(state, view, MainWindow::kListDragSource);
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\DEMO\\01020.sec"));
    EXPECT_EQ(state.tree.dropHighlight, nullptr);
    EXPECT_TRUE(Projects::TargetProj().Name.empty());
}

// The row is a section and the list is tagged "Sections", just as for an ordinary list. The
// selected node, "Revised Files", is what makes the drop refused, before any question is asked.
TEST_F(DragDropPasteTest, SectionsDraggedFromARevisedFilesListBeep) {
    TreeNode* other = Node(kOtherKey);
    Sub(*other, "Revised Files", "Sections");
    state.list.rows = {MainWindow::ListRow{.text = "01010", .tag = ".sec", .selected = true}};
    state.tree.dropHighlight = Node("C:\\QM\\MASTERS\\DEMO");
    MainWindow::tvProjects_DragDrop(state, view, MainWindow::kListDragSource);
    EXPECT_EQ(box.Ui().Beeps(), 1);
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(DragDropPasteTest, AProjectDroppedOnAnotherOpensTheWizardWithItAsSource) {
    std::vector<std::string> seen;
    // The values are read while the wizard is open, because the source name is cleared when the
    // drop ends. Cancel then closes it with nothing added.
    box.Ui().AnswerForm("frmAdd", [&](ui::ModalForm& form) {
        const auto& wizard = dynamic_cast<ProjectForms::AddForm&>(form);
        seen = {std::to_string(wizard.AddingSections) + std::to_string(wizard.AddingOthDocs),
                Projects::gDropSourceName(), std::to_string(Projects::gDropSourceType()), Projects::CurProj().Name};
        return win::IDCANCEL;
    });
    state.tree.selected = Node(kOtherKey);
    state.tree.dropHighlight = Node(kJobKey);
    MainWindow::tvProjects_DragDrop(state, view, MainWindow::kTreeDragSource);
    // Neither of the two adding flags is set, the source is OTHER with type 0, and the current
    // project is already the target, HOSPITAL.
    EXPECT_EQ(seen, (std::vector<std::string>{"00", "OTHER", "0", "HOSPITAL"}));
    EXPECT_TRUE(Projects::gDropSourceName().empty());
    EXPECT_EQ(state.tree.dropHighlight, nullptr);
    // The second drop highlights OTHER, the node chosen as the source above. It ends in a beep.
    state.tree.dropHighlight = Node(kOtherKey);
    MainWindow::tvProjects_DragDrop(state, view, MainWindow::kTreeDragSource);
    EXPECT_EQ(box.Ui().Beeps(), 1);
}

struct TreeDeleteRow {
    const char* name;
    std::string key;
    std::string sub;
    std::string folder;
    // A value other than 0 means that a modifier key was held with Delete.
    std::int16_t shift;
    int beeps;
};

class DragDropPasteTreeDelete : public DragDropPasteTest, public ::testing::WithParamInterface<TreeDeleteRow> {};

// 46 is the key code of Delete. No row may lead to a question, so the number of beeps is all that
// tells them apart.
TEST_P(DragDropPasteTreeDelete, BeepsOnNodesThatCannotGo) {
    const TreeDeleteRow& row = GetParam();
    state.tree.selected = row.key.empty() ? nullptr : Node(row.key, row.sub, row.folder);
    MainWindow::tvProjects_KeyUp(state, view, 46, row.shift);
    EXPECT_EQ(box.Ui().Beeps(), row.beeps);
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// Neither a top node nor a fixed sub node can be deleted, and both beep like an empty selection.
// With Shift held nothing happens at all, not even on a job that could otherwise be deleted.
INSTANTIATE_TEST_SUITE_P(Nodes, DragDropPasteTreeDelete,
                         ::testing::Values(TreeDeleteRow{"NoNode", "", "", "", 0, 1},
                                           TreeDeleteRow{"TopNode", "Jobs", "", "", 0, 1},
                                           TreeDeleteRow{"SubNode", kJobKey, "Processed Files", "", 0, 1},
                                           TreeDeleteRow{"ShiftHeld", kJobKey, "", "", 1, 0}),
                         testkit::RowName());

TEST_F(DragDropPasteTest, DeleteOnAPdfSubFolderAsksToDeleteIt) {
    state.tree.selected = Node(kJobKey, "PDF Files", "BIDS");
    // Setting the selection directly does not run the node's click, so the current project, which
    // the question names as Job HOSPITAL, is set by hand.
    MainWindow::SetCurProj(*Node(kJobKey));
    box.Ui().AnswerMessage(win::IDNO,
                           "Are you sure you want to delete PDF subfolder " + kPdf + "\\Bids for Job HOSPITAL?");
    // The answer is No, so the sub folder and its file must still be there afterwards.
    MainWindow::tvProjects_KeyUp(state, view, 46, 0);
    EXPECT_TRUE(Exists(kPdf + "\\Bids\\old.txt"));
}

}  // namespace
