// The section file commands on the chosen items of the file list: delete per kind to the
// recycle bin, overwrite refused outside a job, section properties, rename through the
// dialog or in place, tailoring, and Select All taking the sections only.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "explorer/base/CommonForms.h"
#include "explorer/mainwindow/ListInteraction.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/SectionFileCommands.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/sections/SectionForms.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using MainWindow::TreeNode;

// frmHitSections without a window: the test's answer sets OK and may trim the items.
class HeadlessHits : public CommonForms::HitSectionsForm {
public:
    std::string FormName() const override { return "frmHitSections"; }
    std::string FormTitle() const override { return "Confirm Selections"; }
    // Returns at once without showing anything. The decision lies in the form's OK field, which
    // the queued answer sets, and not in this result.
    int RunModal() override { return 0; }
    bool FirstOptionSelected() const override { return true; }

protected:
    // Left empty so that the base class's loading step does not run in a form that has no window.
    void Form_Load() override {}
};

// Stands for the rename dialog: the queued answer fills in the new number and OK, and an answer
// that touches nothing acts as a cancel.
class HeadlessRename : public SectionForms::RenameForm {
public:
    std::string FormName() const override { return "frmRename"; }
    std::string FormTitle() const override { return "Rename Section"; }
    int RunModal() override { return 0; }
    void Load() override {}
};

class HeadlessSecProps : public SectionForms::SecPropsForm {
public:
    std::string FormName() const override { return "frmSecProps"; }
    std::string FormTitle() const override { return "Section Properties"; }
    int RunModal() override { return 0; }
};

class SectionFileCommandsTest : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        // RegisterMakers hands back the makers that were in force, and they are kept for TearDown.
        // The forms made from here on are the headless ones.
        commonMakers_ =
            CommonForms::RegisterMakers({.frmHitSections = [] { return std::make_unique<HeadlessHits>(); }});
        sectionMakers_ =
            SectionForms::RegisterMakers({.frmRename = [] { return std::make_unique<HeadlessRename>(); },
                                          .frmSecProps = [] { return std::make_unique<HeadlessSecProps>(); }});
        // The settings are changed before the refresh, so that the tree is built with them.
        MainWindow::Settings().bConnectedMastersOnly = false;
        MainWindow::Settings().bConfirmFileOps = false;
        MainWindow::mnuViewRefresh_Click(state, view);
    }
    void TearDown() override {
        // The makers of the executable's Qt environment serve the other tests again.
        CommonForms::RegisterMakers(std::move(commonMakers_));
        SectionForms::RegisterMakers(std::move(sectionMakers_));
        ExplorerTest::TearDown();
    }
    CommonForms::Makers commonMakers_;
    SectionForms::Makers sectionMakers_;
    void Run(const std::string& item) { ASSERT_TRUE(MainWindow::MainCommands().Run(item, state, view)) << item; }
    // Sets the flag on each row, so an earlier choice is dropped and Choose({}) clears the
    // selection. selectedItem ends on the last matching row and keeps its old value when none
    // matches; a text that is not in the list is ignored.
    void Choose(const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < state.list.rows.size(); ++i) {
            MainWindow::ListRow& row = state.list.rows[i];
            row.selected = std::find(texts.begin(), texts.end(), row.text) != texts.end();
            if (row.selected) state.list.selectedItem = static_cast<int>(i);
        }
    }
    // The next confirmation: OK with the items left highlighted, or Cancel; notes the prompt.
    void AnswerHits(bool ok) {
        // Captures a copy of ok because the answer runs only when the command opens the form. The
        // prompt and the help number are noted as one text, such as a question followed by 4775.
        box.Ui().AnswerForm("frmHitSections", [=, this](ui::ModalForm& form) {
            auto& hits = dynamic_cast<CommonForms::HitSectionsForm&>(form);
            hitPrompts.push_back(hits.sPrompt + " " + std::to_string(hits.HelpID));
            hits.OK = ok;
            return 0;
        });
    }
    std::vector<std::string> Trashed() const {
        std::vector<std::string> names;
        // The folder may not exist when nothing has been deleted, and then the result is empty.
        if (fs::exists(TrashFiles()))
            for (const fs::directory_entry& entry : fs::directory_iterator(TrashFiles()))
                names.push_back(entry.path().filename().string());
        // A directory is iterated in no specified order, so the names are sorted to make them
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Gives the job one section, listed in pull.tbl, and one document that is not. The files come
    // first, then the refresh, then Open, so that the explorer sees them when it lists the job.
    void MakeJobFiles() {
        Write(kJobSections + "\\01 10 00.sec", "<SEC>\r\n");
        Write(kJobSections + "\\COVER.tpl", "<DOC>\r\n");
        Write(kJobSections + "\\pull.tbl", "01 10 00^ SUMMARY\r\n*****\r\n");
        MainWindow::mnuViewRefresh_Click(state, view);
        Open("C:\\QM\\JOBS\\HOSPITAL");
    }

    std::vector<std::string> hitPrompts;
};

TEST_F(SectionFileCommandsTest, DeleteWithoutAProjectOrASelectionExplainsAndBeeps) {
    // An empty project stands for no project at all; the second half of the test has a job open
    // but no row chosen.
    Projects::CurProj() = {};
    box.Ui().AnswerMessage(win::IDOK,
                           "To delete sections or files, first select the project, then select the "
                           "section(s) and/or file(s) to delete, then choose delete.");
    Run("mnuSectionsDelete");
    MakeJobFiles();
    Choose({});
    box.Ui().AnswerMessage(win::IDOK, "Please select one or more files before choosing Delete.");
    Run("mnuSectionsRightDelete");
    // The count runs over the whole test, one beep for each of the two refusals.
    EXPECT_EQ(box.Ui().Beeps(), 2);
}

// Which of the two confirmations is accepted, and the file names then expected in the recycle bin,
// in sorted order.
struct DeleteRow {
    const char* name;
    bool sectionsConfirmed;
    bool filesConfirmed;
    std::vector<std::string> trashed;
};

class SectionFileCommandsDelete : public SectionFileCommandsTest, public ::testing::WithParamInterface<DeleteRow> {};

TEST_P(SectionFileCommandsDelete, AsksPerKindAndTrashesWhatWasConfirmed) {
    const DeleteRow& row = GetParam();
    MakeJobFiles();
    Choose({"01 10 00", "COVER"});
    // The answers are used in the order they are queued, and the command asks about sections
    // before files. The second question comes even when the first was cancelled, so both answers
    // are needed in each row.
    AnswerHits(row.sectionsConfirmed);
    AnswerHits(row.filesConfirmed);
    Run("mnuSectionsDelete");
    EXPECT_EQ(hitPrompts, (std::vector<std::string>{"Are you sure you want to delete the section listed below? 4775",
                                                    "Are you sure you want to delete the file listed below? 4775"}));
    EXPECT_EQ(Trashed(), row.trashed);
    // A file must be gone exactly when its kind was confirmed, so a cancelled kind is checked to
    // be still in place.
    EXPECT_EQ(Exists(kJobSections + "\\01 10 00.sec"), !row.sectionsConfirmed);
    EXPECT_EQ(Exists(kJobSections + "\\COVER.tpl"), !row.filesConfirmed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SectionFileCommandsDelete,
                         ::testing::Values(DeleteRow{"Both", true, true, {"01 10 00.sec", "COVER.tpl"}},
                                           DeleteRow{"SectionsCancelledStillAsksForFiles", false, true, {"COVER.tpl"}},
                                           DeleteRow{"FilesCancelled", true, false, {"01 10 00.sec"}},
                                           DeleteRow{"NothingConfirmed", false, false, {}}),
                         testkit::RowName());

TEST_F(SectionFileCommandsTest, DeletedPdfFilesComeFromTheSelectedSubFolder) {
    // The same name exists in the PDF folder and in its subfolder, so a delete that used the wrong
    // folder would remove the other A.pdf and fail both checks.
    Write(kJob + "\\prntdata\\pdf\\Bids\\A.pdf", "%PDF");
    Write(kJob + "\\prntdata\\pdf\\A.pdf", "%PDF");
    MainWindow::mnuViewRefresh_Click(state, view);
    Open("C:\\QM\\JOBS\\HOSPITAL");
    TreeNode* pdf = state.tree.selected->Child("PDF Files");
    ASSERT_NE(pdf, nullptr);
    // The subfolder's node is added by hand and then selected and clicked, so that the list and
    // the command work from Bids.
    TreeNode* bids = &state.tree.Add(pdf, "", "Bids", kJob + "\\prntdata\\pdf\\Bids", 0, 0);
    state.tree.selected = bids;
    MainWindow::tvProjects_NodeClick(state, view, *bids);
    Choose({"A.pdf"});
    AnswerHits(true);
    Run("mnuSectionsDelete");
    EXPECT_FALSE(Exists(kJob + "\\prntdata\\pdf\\Bids\\A.pdf"));
    EXPECT_TRUE(Exists(kJob + "\\prntdata\\pdf\\A.pdf"));
}

TEST_F(SectionFileCommandsTest, OverwriteIsRefusedInAMasterAndWithoutSections) {
    Open("C:\\QM\\MASTERS\\OTHER");
    box.Ui().AnswerMessage(win::IDOK,
                           "To Overwrite, you must first select a Job, and then select the Sections to be overwritten");
    Run("mnuSectionsOverwrite");
    MakeJobFiles();
    // A row is chosen, but COVER is a document, and for overwriting that counts the same as no
    // section.
    Choose({"COVER"});
    box.Ui().AnswerMessage(win::IDOK, "Please select one or more sections before choosing to Overwrite Sections.");
    Run("mnuSectionsRightOverwrite");
    EXPECT_EQ(box.Ui().Beeps(), 2);
}

TEST_F(SectionFileCommandsTest, OverwriteCancelledLeavesTheJob) {
    MakeJobFiles();
    Choose({"01 10 00"});
    AnswerHits(false);
    Run("mnuSectionsOverwrite");
    EXPECT_EQ(hitPrompts,
              std::vector<std::string>{"Are you sure you want to overwrite the section listed below? 4800"});
    // The file must still hold the exact text MakeJobFiles wrote, which shows that the cancel came
    // before any copying.
    EXPECT_EQ(Read(kJobSections + "\\01 10 00.sec"), "<SEC>\r\n");
}

struct PropsRow {
    const char* name;
    const char* subNode;  // under the job's node; empty for the job itself
    const char* shown;
};

class SectionFileCommandsProps : public SectionFileCommandsTest, public ::testing::WithParamInterface<PropsRow> {};

TEST_P(SectionFileCommandsProps, OpensOnTheChosenSectionWhereOneFits) {
    const PropsRow& row = GetParam();
    MakeJobFiles();
    if (*row.subNode != '\0') Sub(*state.tree.selected, row.subNode, "Sections");
    // The same chosen row is put in the list by hand for each node, so a difference in the
    // preselected section can only come from the node.
    state.list.rows = {MainWindow::ListRow{.text = "01 10 00", .tag = ".sec", .selected = true}};
    state.list.selectedItem = 0;
    // Starts as a text no row expects, which tells a dialog that never opened from one that opened
    // without a section, as under Revised Files.
    std::string shown = "not shown";
    box.Ui().AnswerForm("frmSecProps", [&](ui::ModalForm& form) {
        shown = dynamic_cast<SectionForms::SecPropsForm&>(form).DefSection;
        return 0;
    });
    Run("mnuSectionsProperties");
    EXPECT_EQ(shown, row.shown);
}

INSTANTIATE_TEST_SUITE_P(Nodes, SectionFileCommandsProps,
                         ::testing::Values(PropsRow{"Project", "", "01 10 00"},
                                           PropsRow{"FoundFiles", "Found Files", "01 10 00"},
                                           PropsRow{"RevisedFilesWithoutPreselection", "Revised Files", ""}),
                         testkit::RowName());

TEST_F(SectionFileCommandsTest, PropertiesOfAProjectWithoutSectionsSaySo) {
    // The project is set directly with a section count of zero. No form answer is queued, because
    // the message has to come in place of the dialog.
    Projects::CurProj() = {.Name = "OTHER", .PType = Projects::kMaster, .path = kOther, .SecCount = 0};
    box.Ui().AnswerMessage(win::IDOK, "This project does not contain any sections.");
    Run("mnuSectionsProperties");
}

// A state in which rename must refuse: the view and its tab, the kind of the one row, whether that
// row is chosen, and whether the list has a current item at all.
struct RenameRefusalRow {
    const char* name;
    bool single;
    int tab;
    const char* tag;
    bool chosen;
    bool noItem;
    const char* text;
};

class SectionFileCommandsRenameRefusal : public SectionFileCommandsTest,
                                         public ::testing::WithParamInterface<RenameRefusalRow> {};

TEST_P(SectionFileCommandsRenameRefusal, ExplainsWhatToChooseFirst) {
    const RenameRefusalRow& row = GetParam();
    state.iProjectView = row.single ? 1 : 0;
    state.currentTab = static_cast<std::int16_t>(row.tab);
    // The single view has its own lists, so the row must go into the one belonging to the view
    // under test.
    MainWindow::ExplorerList& list = row.single ? state.single[0] : state.list;
    list.rows = {MainWindow::ListRow{.text = "01 10 00", .tag = row.tag, .selected = row.chosen}};
    // The current item and the selection are separate: with index 0 and chosen false the row is
    // current but not selected, and -1 means there is no current item.
    list.selectedItem = row.noItem ? -1 : 0;
    box.Ui().AnswerMessage(win::IDOK, row.text);
    Run("mnuSectionsRename");
    EXPECT_EQ(box.Ui().Prompts().back().text, row.text);
}

// The first row has a properly chosen section and is refused for its tab alone. In the last two
// the tag decides the wording, with .sec asking for a section and .tpl for a document.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionFileCommandsRenameRefusal,
    ::testing::Values(
        RenameRefusalRow{"ProcessedFilesTab", true, 1, ".sec", true, false,
                         "To rename a section, click the 'Sections' tab, select the section you want to rename, then "
                         "select the Rename menu option."},
        RenameRefusalRow{"NoItem", false, 0, ".sec", false, true,
                         "To rename a section or other document, first select it, then choose Rename."},
        RenameRefusalRow{"SectionNotChosen", false, 0, ".sec", false, false,
                         "To rename a section, first select the section, then choose Rename."},
        RenameRefusalRow{"DocumentNotChosen", true, 0, ".tpl", false, false,
                         "To rename a document, first select the document, then choose Rename."}),
    testkit::RowName());

TEST_F(SectionFileCommandsTest, ASectionIsRenamedThroughTheDialog) {
    Write(kOther + "\\01010.sec", "<SEC><SCN>01010</SCN>\r\n");
    MainWindow::mnuViewRefresh_Click(state, view);
    Open("C:\\QM\\MASTERS\\OTHER");
    Choose({"01010"});
    std::string asked;
    // Capturing by reference works here because Run uses the answer before asked goes out of
    // scope.
    box.Ui().AnswerForm("frmRename", [&](ui::ModalForm& form) {
        auto& rename = dynamic_cast<SectionForms::RenameForm&>(form);
        asked = rename.sSection;
        // The answer plays the user's part: a new number, the mark that the prompt took place, and
        // OK. The command then has to rename the file on disk from 01010.sec to 01020.sec.
        rename.sNewSection = "01020";
        rename.bPrompted = true;
        rename.OK = true;
        return 0;
    });
    Run("mnuSectionsRename");
    EXPECT_EQ(asked, "01010");
    EXPECT_FALSE(Exists(kOther + "\\01010.sec"));
    EXPECT_TRUE(Exists(kOther + "\\01020.sec"));
}

TEST_F(SectionFileCommandsTest, ACancelledRenameDialogRenamesNothing) {
    Write(kOther + "\\01010.sec", "<SEC>\r\n");
    MainWindow::mnuViewRefresh_Click(state, view);
    Open("C:\\QM\\MASTERS\\OTHER");
    Choose({"01010"});
    // The answer leaves the form untouched, so OK keeps its initial value and the command takes
    // that as a cancel.
    box.Ui().AnswerForm("frmRename", [](ui::ModalForm&) { return 0; });
    Run("mnuSectionsRename");
    EXPECT_TRUE(Exists(kOther + "\\01010.sec"));
}

TEST_F(SectionFileCommandsTest, ADocumentIsRenamedInPlace) {
    MakeJobFiles();
    Choose({"COVER"});
    // Opening and choosing may have left calls in the record; after clearing it, only those made
    // by the rename remain.
    view.calls.clear();
    Run("mnuSectionsRename");
    // A document gets no dialog: the view is asked to edit the label in the list, and the request
    // flag is down again afterwards.
    EXPECT_EQ(view.calls, std::vector<std::string>{"StartLabelEdit"});
    EXPECT_FALSE(state.bStartLabelEdit);
}

TEST_F(SectionFileCommandsTest, TailorTakesTheChosenSectionsAndTheProjectsTailorEverySection) {
    MakeJobFiles();
    Write(kJobSections + "\\01 20 00.sec", "<SEC>\r\n");
    Write(kJobSections + "\\pull.tbl", "01 10 00^ SUMMARY\r\n01 20 00^ PRICE\r\n*****\r\n");
    MainWindow::mnuViewRefresh_Click(state, view);
    Open("C:\\QM\\JOBS\\HOSPITAL");
    // COVER is chosen along with the section but must not reach the dialog, which takes sections
    // only.
    Choose({"01 20 00", "COVER"});
    std::vector<std::string> seen;
    const auto answer = [&](ui::ModalForm& form) {
        auto& tailor = dynamic_cast<MainWindowForms::TailorProjectForm&>(form);
        // Each dialog is noted as its help number followed by its sections, so 3600 01 20 00 is
        // the chosen section and 3500 with both numbers is the whole project.
        std::string line = std::to_string(tailor.HelpID);
        for (const SortObjectRef& section : tailor.Sections) line += " " + section->SValue();
        seen.push_back(line);
        return 0;
    };
    box.Ui().AnswerForm("frmTailorProject", answer);
    Run("mnuSectionsTailor");
    // The same answer is queued again because each queued answer serves one dialog.
    box.Ui().AnswerForm("frmTailorProject", answer);
    Run("mnuProjectsRightTailorSec");
    // With a list of files on show the third command opens nothing, so seen has two entries after
    // three runs.
    state.list.tag = "Files";
    Run("mnuProjectTailorSec");
    EXPECT_EQ(seen, (std::vector<std::string>{"3600 01 20 00", "3500 01 10 00 01 20 00"}));
}

// After sections were added the dialog is loaded on them and shown only when one has options.
TEST_F(SectionFileCommandsTest, AddedSectionsShowTheTailoringDialogOnlyWithOptions) {
    MakeJobFiles();
    // ShowTailorProject is called directly and not through a menu item, so the job it works on is
    // set here.
    Projects::CurProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\HOSPITAL"};
    Write(kJobSections + "\\01 20 00.sec",
          "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><TAI OPT=\"A\">x</TAI> </SEC>\r\n");
    Write(kJobSections + "\\01 30 00.sec", "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC>plain</SEC>\r\n");
    // No answer is queued for this call: 01 30 00 has no TAI element with an option, so the dialog
    // must not appear.
    MainWindow::ShowTailorProject({"01 30 00"}, 3600, true);
    // Stays at -1 if the dialog is never shown, so the final check also proves that the second
    // call opened it.
    int loaded = -1;
    box.Ui().AnswerForm("frmTailorProject", [&](ui::ModalForm& form) {
        auto& tailor = dynamic_cast<MainWindowForms::TailorProjectForm&>(form);
        loaded = tailor.loadCount;
        EXPECT_TRUE(tailor.bNewSectsOnly);
        EXPECT_EQ(tailor.btnCancelCaption, "Continue");
        return 0;
    });
    MainWindow::ShowTailorProject({"01 20 00", "01 30 00"}, 3600, true);
    EXPECT_EQ(loaded, 1);
}

TEST_F(SectionFileCommandsTest, SelectAllTakesTheSectionsOnlyAndLeavesListsOfProjects) {
    MakeJobFiles();
    Run("mnuSectionsSelAll");
    std::vector<std::string> chosen;
    for (const MainWindow::ListRow& row : state.list.rows)
        if (row.selected) chosen.push_back(row.text);
    // The list also holds COVER, so a single entry shows that the document was left out.
    EXPECT_EQ(chosen, std::vector<std::string>{"01 10 00"});
    EXPECT_TRUE(state.menus.Item("mnuSectionsUnsAll").enabled);
    Run("mnuSectionsRightUnsAll");
    for (const MainWindow::ListRow& row : state.list.rows) EXPECT_FALSE(row.selected) << row.text;

    Open("Jobs");
    // Makes sure the list now shows projects; otherwise the loop below would check the wrong kind
    // of rows.
    ASSERT_EQ(state.list.tag, "Jobs");
    Run("mnuSectionsSelAll");
    for (const MainWindow::ListRow& row : state.list.rows) EXPECT_FALSE(row.selected) << row.text;
}

}  // namespace
