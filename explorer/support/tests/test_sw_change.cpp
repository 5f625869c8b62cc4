// The change request dialog's logic without a window: the sender kept in the settings, a new
// request saved into the Comment Archive (made on request), a second save keeping a backup,
// the refusals, a replacement declined, and Delete Form.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/support/SWChangeDialog.h"
#include "explorer/support/tests/support_fixture.h"
#include "testkit/row_name.h"

namespace {

using Support::SWChangeForm;

// Nothing creates this folder in SetUp, so a test can take its existence as proof that a save, or
// a yes to the create question, got that far.
constexpr const char* kSwChangeArchive = "C:\\QMSGML\\TEMPLATE\\Comment Archive";

// The settings are stored first and the form loaded last, so each test starts with a loaded form
// that has already read them.
class SupportSWChange : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        Startup::Globals().sVersion = "4.5.0.887";
        MainWindow::Settings().bUseXMLFormat = false;
        Set("Change Request", "Name", "Ada Brook");
        // The blanks around the city are there to show that loading trims it; the state is stored
        // as text and read back as the number 37.
        Set("Change Request", "City", " Riverton ");
        Set("Change Request", "State", "37");
        Set("Mail", "EAddress", "ada@brook.example");
        // The sender is read during Form_Load, so settings stored after this line would not reach
        // the form.
        form.Form_Load();
    }
    // A problem on this computer titled "Pump noise", saved once.
    void SaveProblem() {
        // The title carries blanks at both ends while the expected file name is "Pump noise.tpl",
        // so every use of this helper also relies on the title being trimmed.
        form.optType_Click(Support::kProblemHere);
        form.fields.title = " Pump noise ";
        form.fields.description = "It hums.";
        form.fields.steps = "Print the schedule.";
        // The reply has to be queued before the click, because the message appears while
        // btnCreate_Click is still running. Part of the message text is enough to match, as the
        // shorter form of this same message in the backup test shows.
        box.Ui().AnswerMessage(win::IDOK, "This Problem Report has been saved to file name: Pump noise.tpl");
        form.btnCreate_Click();
    }
    SWChangeForm form;
};

TEST_F(SupportSWChange, OpensAsAnEnhancementWithTheStoredSender) {
    EXPECT_EQ(form.fields.requestType, Support::kEnhancement);
    EXPECT_EQ(form.fields.name, "Ada Brook");
    EXPECT_EQ(form.fields.city, "Riverton");
    EXPECT_EQ(form.state, 37);
    // An address is stored under Mail, yet loading leaves the form's email field empty.
    EXPECT_EQ(form.fields.email, "");
    EXPECT_EQ(form.fields.country, "");
    // A freshly loaded form already counts as changed, whereas one filled from an archived request
    // does not.
    EXPECT_TRUE(form.bChanged);
    // The default given is empty, so "1" can only come from a stored value.
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Mail", "Enabled", ""), "1");
    EXPECT_FALSE(form.fields.os.empty());
}

// One form goes through its whole life here: the first save creates the file, the second finds the
// form in its "Update" state and keeps the old text as a backup, and the delete brings it back to
// "Create".
TEST_F(SupportSWChange, ANewRequestGoesIntoTheArchiveAndASecondSaveKeepsABackup) {
    MakeFolder("C:\\QMSGML\\TEMPLATE\\WFORMAT");
    // The archive does not exist yet, so the first save asks about creating it before it reports
    // the saved file. This answer is therefore queued ahead of the one SaveProblem adds.
    box.Ui().AnswerMessage(win::IDYES, "Would you like to Create it now?");
    SaveProblem();
    const std::string document = std::string(kSwChangeArchive) + "\\Pump noise.tpl";
    // The whole text is kept so that the backup can be compared with it exactly after the second
    // save.
    const std::string first = Read(document);
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // opening of the document and not just that the text occurs.
    EXPECT_EQ(first.rfind("<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC><HL3><HL4>Problem Report</HL4></HL3>", 0), 0u);
    EXPECT_NE(first.find("LOCAL SYSTEM INFORMATION</TTL>"), std::string::npos);
    EXPECT_EQ(form.btnCreateTag, "Update");
    EXPECT_TRUE(form.delVisible);
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Change Request", "Office", ""), "Soft");

    form.fields.description = "It hums louder.";
    // Two messages come in this order: the notice that the existing file will be renamed, then the
    // report of the save.
    box.Ui().AnswerMessage(win::IDOK, "Pump noise.tpl already exists.  It will be renamed to");
    box.Ui().AnswerMessage(win::IDOK, "has been saved to file name: Pump noise.tpl");
    form.btnCreate_Click();
    EXPECT_EQ(Read(std::string(kSwChangeArchive) + "\\Pump noise.BAK"), first);
    EXPECT_NE(Read(document).find("It hums louder."), std::string::npos);

    // Deleting removes the saved request but leaves its .BAK file, empties the title and hides the
    // delete button again.
    form.btnDel_Click();
    EXPECT_FALSE(Exists(document));
    EXPECT_TRUE(Exists(std::string(kSwChangeArchive) + "\\Pump noise.BAK"));
    EXPECT_EQ(form.fields.title, "");
    EXPECT_EQ(form.btnCreateTag, "Create");
    EXPECT_FALSE(form.delVisible);
}

TEST_F(SupportSWChange, ReplacingAnArchivedRequestMustBeConfirmed) {
    // The name on disk differs from the title only in case, so the clash is found only if names
    // are compared without regard to it.
    Write(std::string(kSwChangeArchive) + "\\PUMP NOISE.tpl", "kept");
    MakeFolder("C:\\QMSGML\\TEMPLATE\\WFORMAT");
    form.optType_Click(Support::kProblemHere);
    form.fields.title = "Pump noise";
    form.fields.steps = "Print.";
    // The form did not save or open this file itself and is still in its "Create" state, so it
    // asks before replacing. The second save in the backup test, made in the "Update" state, only
    // announces the rename.
    box.Ui().AnswerMessage(win::IDNO, "That Problem Report already exists.  Do you wish to replace it?");
    form.btnCreate_Click();
    EXPECT_EQ(Read(std::string(kSwChangeArchive) + "\\PUMP NOISE.tpl"), "kept");
    EXPECT_EQ(form.btnCreateTag, "Create");
    EXPECT_FALSE(form.bSaveCancelled);
}

// View Existing over a browser that picks the given file (none: Cancel).
class SupportSWChangeView : public SupportSWChange {
protected:
    void SetUp() override {
        SupportSWChange::SetUp();
        // The browser hook outlives the test and this one captures the fixture, so the previous
        // hook is kept and TearDown puts it back before the fixture is destroyed.
        previous_ = Lib::SetDirBrowser([this](const Lib::DirBrowseRequest& request) {
            browsed.push_back(request);
            if (!pick) return std::optional<std::string>();
            // The picked file reaches the form through this callback; the return value carries
            // only the folder. Returning no value stands for Cancel.
            request.fileChosen(*pick);
            return std::optional<std::string>(request.dirListPath);
        });
        MakeFolder("C:\\QMSGML\\TEMPLATE\\WFORMAT");
        box.Ui().AnswerMessage(win::IDYES, "Would you like to Create it now?");
        // This leaves "Pump noise.tpl" in the archive and the fixture's form in its "Update"
        // state, which the tests below build on.
        SaveProblem();
    }
    void TearDown() override {
        Lib::SetDirBrowser(std::move(previous_));
        SupportSWChange::TearDown();
    }
    // Read at the moment the browser opens, so a test sets it before each btnVwExist_Click.
    std::optional<std::string> pick;
    // One entry is added each time the browser opens, including when it is cancelled, so the size
    // tells how often it was shown.
    std::vector<Lib::DirBrowseRequest> browsed;

private:
    Lib::DirBrowser previous_;
};

TEST_F(SupportSWChangeView, ASavedRequestOpensFromTheArchive) {
    // A second form is used because the first still holds the values it saved; whatever appears
    // here must have been read from the file.
    SWChangeForm other;
    other.Form_Load();
    pick = "Pump noise.tpl";
    other.btnVwExist_Click();
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_EQ(browsed[0].caption, "View Existing");
    EXPECT_EQ(browsed[0].dirListPath, kSwChangeArchive);
    EXPECT_EQ(browsed[0].drive, "C:");
    EXPECT_EQ(browsed[0].filePattern, "*.tpl");
    EXPECT_TRUE(browsed[0].fileListEnabled);
    EXPECT_FALSE(browsed[0].helpVisible);
    EXPECT_EQ(other.fields.title, "Pump noise");
    EXPECT_EQ(other.fields.description, "It hums.");
    EXPECT_EQ(other.fields.steps, "Print the schedule.");
    EXPECT_EQ(other.fields.requestType, Support::kProblemHere);
    EXPECT_EQ(other.btnCreateTag, "Update");
    EXPECT_EQ(other.sFileName, "Pump noise.tpl");
    EXPECT_EQ(other.vwExistCaption, "View Another");
    EXPECT_FALSE(other.bChanged);
}

TEST_F(SupportSWChangeView, ViewingAnotherOffersToSaveTheEditedOne) {
    pick = "Pump noise.tpl";
    form.btnVwExist_Click();
    form.fields.description = "It hums louder.";
    // The field is set directly, so the handler that typing would trigger is called by hand to
    // report the edit.
    form.txtDesc_Change();
    box.Ui().AnswerMessage(win::IDNO, "Would you like to save this request before viewing another?");
    // Cancelling the browser after declining the save must leave the edited text in the form and
    // the file as it was.
    pick = std::nullopt;
    form.btnVwExist_Click();
    EXPECT_EQ(form.fields.description, "It hums louder.");
    EXPECT_EQ(Read(std::string(kSwChangeArchive) + "\\Pump noise.tpl").find("louder"), std::string::npos);
}

TEST_F(SupportSWChangeView, ARenamedOpenedRequestIsSavedBesideIt) {
    pick = "Pump noise.tpl";
    form.btnVwExist_Click();
    form.fields.title = "Pump rattle";
    // Leaving the title field with a new title turns "Update" back into "Create", so the next save
    // makes a second file and leaves the opened one in place.
    form.txtPETitle_LostFocus();
    EXPECT_EQ(form.btnCreateTag, "Create");
    box.Ui().AnswerMessage(win::IDOK, "has been saved to file name: Pump rattle.tpl");
    form.btnCreate_Click();
    EXPECT_TRUE(Exists(std::string(kSwChangeArchive) + "\\Pump rattle.tpl"));
    EXPECT_NE(Read(std::string(kSwChangeArchive) + "\\Pump noise.tpl").find("Pump noise"), std::string::npos);
}

TEST_F(SupportSWChangeView, AnUnreadableChoiceIsDroppedWithoutAMessage) {
    // No such file was written. The form keeps its earlier contents, and the second click shows
    // that the browser can still be opened afterwards.
    pick = "Gone.tpl";
    form.btnVwExist_Click();
    EXPECT_EQ(form.fields.title, "Pump noise");
    pick = std::nullopt;
    form.btnVwExist_Click();
    EXPECT_EQ(browsed.size(), 2u);
}

// The plain fixture is used because the viewing one has already created the archive by saving a
// request.
TEST_F(SupportSWChange, ViewExistingWithoutAnArchiveAsksToMakeIt) {
    std::vector<std::string> captions;
    Lib::DirBrowser previous = Lib::SetDirBrowser([&](const Lib::DirBrowseRequest& request) {
        captions.push_back(request.caption);
        return std::optional<std::string>();
    });
    MakeFolder("C:\\QMSGML\\TEMPLATE\\WFORMAT");
    // With No the browser is never reached, so no caption is recorded; with Yes the folder is made
    // and the browser opens once.
    box.Ui().AnswerMessage(win::IDNO, "The Quillmark Comment Archive Directory does not exist.");
    form.btnVwExist_Click();
    EXPECT_TRUE(captions.empty());
    box.Ui().AnswerMessage(win::IDYES, "The Quillmark Comment Archive Directory does not exist.");
    form.btnVwExist_Click();
    // The hook refers to the local list of captions, so it must be replaced before the test
    // returns.
    Lib::SetDirBrowser(std::move(previous));
    EXPECT_TRUE(Exists(kSwChangeArchive));
    EXPECT_EQ(captions, std::vector<std::string>{"View Existing"});
}

// The message is the part of the refusal text to match, and the type is the number handed to
// optType_Click.
struct RefusalRow {
    const char* name;
    const char* title;
    int type;
    const char* steps;
    const char* message;
};

class SupportSWChangeRefusal : public SupportSWChange, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(SupportSWChangeRefusal, NothingIsSaved) {
    const RefusalRow& row = GetParam();
    form.optType_Click(row.type);
    form.fields.title = row.title;
    form.fields.steps = row.steps;
    box.Ui().AnswerMessage(win::IDOK, row.message);
    // SaveForm is called directly so that its result can be checked. The archive's absence
    // afterwards shows that the refusal comes before the folder is created.
    EXPECT_FALSE(form.SaveForm());
    EXPECT_FALSE(form.bChanged);
    EXPECT_FALSE(Exists(kSwChangeArchive));
}

// A title or list of steps made of blanks counts as missing. In "a*b/c" the slash is reported
// although the asterisk stands earlier, so the order of the checks decides and not the position in
// the title.
INSTANTIATE_TEST_SUITE_P(
    Rows, SupportSWChangeRefusal,
    ::testing::Values(RefusalRow{"NoTitle", "  ", 0, "", "Please enter a Title"},
                      RefusalRow{"Colon", "Pump: noise", 0, "", "contains an illegal character - : This Change"},
                      RefusalRow{"SlashBeforeAsterisk", "a*b/c", 0, "", "illegal character - / This"},
                      RefusalRow{"ProblemWithoutSteps", "Pump noise", 2, " ", "Bug Reports require that you list"}),
    testkit::RowName());

}  // namespace
