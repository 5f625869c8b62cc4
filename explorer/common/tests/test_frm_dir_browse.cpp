// The folder browser driven through its controls: the folder-name box, creating a folder
// that does not exist, the first activation, hidden folders, a drive that is not ready and
// the file mode.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "explorer/base/StartupGlobals.h"
#include "explorer/common/forms/frmDirBrowse.h"
#include "explorer/common/tests/forms_fixture.h"
#include "platform/qt/qt_text.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;

// The tests set a folder browser's public fields, run scripted steps on it through Browse, and
// then read OK, path and the controls. Browse queues the steps and the message box answers before
// it shows the form, because the modal call returns only when the steps are over. The fixture
// makes C:\Work in the sandbox, and HostOf turns such a Windows path into the real place on disk.
// Tables of rows cover folder creation, forced paths and hidden folders.
const std::string kCreateQuestion = "The specified folder does not exist.  Do you want to create it?";

class DirBrowse : public formstest::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        fs::create_directories(box.HostOf("C:\\Work"));
    }
    // Shows the form as a caller does; work runs on the shown form.
    // The answers go to the message boxes the form shows.
    void Browse(frmDirBrowse& form, std::function<void(frmDirBrowse&)> work,
                const std::vector<std::pair<int, std::string>>& answers = {}) {
        box.Ui().AnswerForm("frmDirBrowse", [work](ui::ModalForm& f) {
            auto& shown = dynamic_cast<frmDirBrowse&>(f);
            // This show is the first activation, so the start values have been taken up before the
            // steps run.
            shown.show();
            work(shown);
            return 1;
        });
        // The answers must stand in the order the boxes appear: first the question about creating,
        // then a failure message if one follows.
        for (const auto& [id, text] : answers) box.Ui().AnswerMessage(id, text);
        ui::ShowModal(form);
    }
    // Sends the key press straight to the box, which therefore needs no focus, and the press has
    // been handled when this returns.
    static void Type(QLineEdit& edit, int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&edit, &press);
    }
};

TEST_F(DirBrowse, NameBoxTakesNoCharacterBeyond128) {
    frmDirBrowse form;
    // setText leaves the cursor at the end, so typed characters are appended: "b" makes 128, "c"
    // is refused, Backspace takes "b" away and "d" fits again.
    form.txtPath->setText(QString(127, 'a'));
    Type(*form.txtPath, Qt::Key_B, "b");
    EXPECT_EQ(form.txtPath->text().size(), 128);
    Type(*form.txtPath, Qt::Key_C, "c");
    EXPECT_EQ(form.txtPath->text().size(), 128);
    Type(*form.txtPath, Qt::Key_Backspace, "\b");
    EXPECT_EQ(form.txtPath->text().size(), 127);
    Type(*form.txtPath, Qt::Key_D, "d");
    EXPECT_TRUE(form.txtPath->text().endsWith("d"));
}

TEST_F(DirBrowse, FullNameBoxStillTakesDeleteAndEnter) {
    frmDirBrowse form;
    // No folder has this name of 128 letters; with the flag set the form accepts it without asking
    // whether to create it.
    form.bDoNotCreate = true;
    const QString full(128, 'a');
    Browse(form, [&full](frmDirBrowse& f) {
        f.txtPath->setText(full);
        // At position 0 Delete removes the first "a" and "z" then takes its place, which gives the
        // expected "z" followed by 127 letters.
        f.txtPath->setCursorPosition(0);
        // Delete and Return carry a control character as their text, so the length limit has to
        // tell them from characters that would be inserted.
        Type(*f.txtPath, Qt::Key_Delete, "\x7f");
        EXPECT_EQ(f.txtPath->text().size(), 127);
        Type(*f.txtPath, Qt::Key_Z, "z");
        EXPECT_EQ(f.txtPath->text().size(), 128);
        Type(*f.txtPath, Qt::Key_Return, "\r");
    });
    EXPECT_TRUE(form.OK);
    EXPECT_EQ(form.path, ui::fromQt("z" + full.mid(1)));
}

TEST_F(DirBrowse, BlanksAroundTheNameGoWhenTheBoxLosesTheFocus) {
    frmDirBrowse form;
    Browse(form, [](frmDirBrowse& f) {
        f.txtPath->setText("  C:\\Work  ");
        // click() on a button does not move the focus, so the event that trims the name is sent by
        // hand.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(f.txtPath, &out);
        f.btnOK->click();
    });
    EXPECT_TRUE(form.OK);
    EXPECT_EQ(form.path, "C:\\Work");
}

// The field accepted tells whether OK closes the form, and created whether the folder exists
// afterwards. An existing folder therefore counts as created although nothing was made.
struct CreateRow {
    const char* name;
    const char* folder;
    bool doNotCreate;
    std::vector<std::pair<int, std::string>> answers;
    bool accepted;
    bool created;
};

class CreateFolder : public DirBrowse, public ::testing::WithParamInterface<CreateRow> {};

TEST_P(CreateFolder, OffersToCreateAMissingFolder) {
    const CreateRow& row = GetParam();
    // The read-only drive is there for every row, but only the last row uses it.
    box.AddDrive('D', testkit::DriveSpec{.readOnly = true});
    frmDirBrowse form;
    form.bDoNotCreate = row.doNotCreate;
    form.sForcePath = "kept until accepted";
    Browse(
        form,
        [&row](frmDirBrowse& f) {
            f.txtPath->setText(row.folder);
            f.btnOK->click();
            // A refused OK leaves the form on the screen, so the steps must end it with Cancel.
            EXPECT_EQ(f.isVisible(), !row.accepted);
            if (!row.accepted) f.btnCancel->click();
        },
        row.answers);
    EXPECT_EQ(form.OK, row.accepted);
    // An accepted path comes back exactly as typed; after Cancel it is empty.
    EXPECT_EQ(form.path, row.accepted ? row.folder : "");
    EXPECT_EQ(fs::is_directory(box.HostOf(row.folder)), row.created);
    // The forced path is emptied in every row, whether the form ended with OK or Cancel.
    EXPECT_EQ(form.sForcePath, "");
}

// Built from kCreateQuestion during start-up, so it has to stay below it: objects in one source
// file are initialised in the order of their definitions.
const std::pair<int, std::string> kYes{win::IDYES, kCreateQuestion};
const std::pair<int, std::string> kNo{win::IDNO, kCreateQuestion};

// An empty answer list means that no question is expected. "C:\Work\New\Deep" lacks two levels,
// and a single Yes makes both. On the read-only drive Yes is followed by the failure message, and
// the form stays open.
INSTANTIATE_TEST_SUITE_P(
    Folders, CreateFolder,
    ::testing::Values(CreateRow{"ExistingFolder", "C:\\Work", false, {}, true, true},
                      CreateRow{"DoNotCreateAcceptsAsTyped", "C:\\Work\\New\\Deep", true, {}, true, false},
                      CreateRow{"NoLeavesTheDialogOpen", "C:\\Work\\New", false, {kNo}, false, false},
                      CreateRow{"YesCreatesEveryLevel", "C:\\Work\\New\\Deep", false, {kYes}, true, true},
                      CreateRow{"ReadOnlyDriveCannotCreate",
                                "D:\\New",
                                false,
                                {kYes,
                                 {win::IDOK,
                                  "Unable to create new folder: D:\\New.  You may not have "
                                  "sufficient privileges to do this."}},
                                false,
                                false}),
    testkit::RowName());

// After a failed creation the whole name is selected, so the next typed character replaces it.
TEST_F(DirBrowse, FailedCreationSelectsTheNameAgain) {
    box.AddDrive('D', testkit::DriveSpec{.readOnly = true});
    frmDirBrowse form;
    Browse(form,
           [](frmDirBrowse& f) {
               f.txtPath->setText("D:\\New");
               f.btnOK->click();
               EXPECT_EQ(f.txtPath->selectedText(), "D:\\New");
               f.btnCancel->click();
           },
           {{win::IDYES, kCreateQuestion}, {win::IDOK, "Unable to create new folder"}});
    // The form, the question and the failure message make three prompts, with the failure at index
    // 2.
    ASSERT_EQ(box.Ui().Prompts().size(), 3u);
    EXPECT_EQ(box.Ui().Prompts()[2].title, "Cannot Create Folder");
    EXPECT_EQ(box.Ui().Prompts()[2].type, win::MB_OK | win::MB_ICONEXCLAMATION);
}

struct ForceRow {
    const char* name;
    const char* sForcePath;
    const char* shown;  // nullptr: the folder list's folder
};

class ForcePath : public DirBrowse, public ::testing::WithParamInterface<ForceRow> {};

// The form opens on drive c: in C:\Work. A forced path on that drive goes into the box as written,
// even though its folder does not exist; one on another drive, or with no drive, leaves the folder
// list's folder there.
TEST_P(ForcePath, GoesIntoTheBoxOnlyOnTheSelectedDrive) {
    frmDirBrowse form;
    form.driveErrChk = "c:";
    form.dirErrChk = "C:\\Work";
    form.sForcePath = GetParam().sForcePath;
    Browse(form, [](frmDirBrowse& f) {
        f.show();  // a later activation changes nothing
        f.btnCancel->click();
    });
    EXPECT_EQ(ui::fromQt(form.txtPath->text()), GetParam().shown != nullptr ? GetParam().shown : "C:\\Work");
    // The forced path changes only the text in the box; the folder list stays where it was.
    EXPECT_EQ(form.Dir1->Path(), "C:\\Work");
}

INSTANTIATE_TEST_SUITE_P(Paths, ForcePath,
                         ::testing::Values(ForceRow{"SameDrive", "c:\\Work\\To Be Made", "c:\\Work\\To Be Made"},
                                           ForceRow{"OtherDrive", "D:\\Elsewhere", nullptr},
                                           ForceRow{"NoDrive", "Elsewhere", nullptr}),
                         testkit::RowName());

// Both start values fail here, a drive the test never adds and a folder that does not exist. No
// answers are queued, because no message box is expected.
TEST_F(DirBrowse, FailuresOfTheFirstActivationAreIgnored) {
    frmDirBrowse form;
    form.driveErrChk = "q:";
    form.dirErrChk = "C:\\Missing\\Folder";
    Browse(form, [](frmDirBrowse& f) { f.btnCancel->click(); });
    EXPECT_FALSE(form.OK);
}

struct HiddenRow {
    const char* name;
    std::vector<const char*> folders;
    bool showHidden;
    std::vector<std::string> listed;
};

class HiddenFolders : public DirBrowse, public ::testing::WithParamInterface<HiddenRow> {};

// Hidden folders are those whose names begin with a dot.
TEST_P(HiddenFolders, AreListedInNameOrder) {
    // The folders are made in the order of the row, which is not name order, so the expected order
    // has to come from the form.
    for (const char* name : GetParam().folders) fs::create_directories(box.HostOf(std::string("C:\\Tree\\") + name));
    frmDirBrowse form;
    form.ShowHiddenFolders_b_G = GetParam().showHidden;
    form.dirErrChk = "C:\\Tree";
    Browse(form, [](frmDirBrowse& f) { f.btnCancel->click(); });
    const int total = form.Dir1->count();
    std::vector<std::string> listed;
    for (int i = 2; i < total; ++i) listed.push_back(form.Dir1->EntryText(i));  // after "C:\" and "Tree"
    EXPECT_EQ(listed, GetParam().listed);
}

// In the first row "-" sorts before "." and "." before letters, so ".Beta" lands between "-Alpha"
// and "Gamma". The last row has the same folders with the flag off, and only ".Beta" goes.
INSTANTIATE_TEST_SUITE_P(
    Trees, HiddenFolders,
    ::testing::Values(
        HiddenRow{"BetweenTheVisibleOnes", {"-Alpha", "Gamma", ".Beta"}, true, {"-Alpha", ".Beta", "Gamma"}},
        HiddenRow{"BeforeEveryVisibleOne", {"Alpha", "Gamma", ".aaa"}, true, {".aaa", "Alpha", "Gamma"}},
        HiddenRow{"NoVisibleOne", {".only"}, true, {".only"}},
        HiddenRow{"NotAskedFor", {"-Alpha", "Gamma", ".Beta"}, false, {"-Alpha", "Gamma"}}),
    testkit::RowName());

TEST_F(DirBrowse, DriveThatIsNotReadyGoesBackToTheFolderListsDrive) {
    const fs::path folder = box.AddDrive('E', testkit::DriveSpec{.type = "removable"});
    // The drive stays known but its host folder is gone, which makes it a drive that is not ready.
    fs::remove_all(folder);
    frmDirBrowse form;
    form.dirErrChk = "C:\\Work";
    form.driveErrChk = "c:";
    Browse(form,
           [](frmDirBrowse& f) {
               f.Drive1->SetDrive("e:");
               f.btnCancel->click();
           },
           {{win::IDOK, "Error. Drive e: is not available."}});
    // The form and one message make two prompts, so going back to drive c: raises no further
    // message.
    ASSERT_EQ(box.Ui().Prompts().size(), 2u);
    // Only the letter and colon are compared, since the drive's text may go on after them.
    EXPECT_EQ(form.Drive1->Drive().substr(0, 2), "c:");
    EXPECT_EQ(form.Dir1->Path(), "C:\\Work");
    EXPECT_EQ(box.Ui().Prompts()[1].title, Startup::AppTitle());
}

TEST_F(DirBrowse, FileModeDoubleClickGivesFolderAndFile) {
    for (const char* name : {"cover.rtf", "notes.txt"})
        testkit::Sandbox::WriteHost(box.HostOf(std::string("C:\\Covers\\") + name), "x");
    frmDirBrowse form;
    form.File1->setEnabled(true);
    // The pattern is in capitals and the file name is not, so the single match also shows that
    // case is ignored; notes.txt is left out.
    form.File1->SetPattern("*.RTF");
    form.dirErrChk = "C:\\Covers";
    Browse(form, [](frmDirBrowse& f) {
        // A failed ASSERT leaves only this lambda, which is enough to keep item(0) from being used
        // on an empty list.
        ASSERT_EQ(f.File1->count(), 1);
        f.File1->setCurrentRow(0);
        // Emitting the signal stands in for the double click; no button is pressed, and the form
        // still ends with OK.
        emit f.File1->itemDoubleClicked(f.File1->item(0));
    });
    EXPECT_TRUE(form.OK);
    EXPECT_EQ(form.path, "C:\\Covers\\cover.rtf");
}

TEST_F(DirBrowse, CancelForgetsTheForcedPath) {
    frmDirBrowse form;
    form.sForcePath = "C:\\Work";
    Browse(form, [](frmDirBrowse& f) { f.btnCancel->click(); });
    EXPECT_FALSE(form.OK);
    EXPECT_EQ(form.sForcePath, "");
    EXPECT_EQ(form.path, "");
}

// The form is only constructed, never shown, so these texts and the disabled file list are its
// state before any activation.
TEST_F(DirBrowse, CreateTipWhileTheFileListIsDisabled) {
    frmDirBrowse form;
    EXPECT_EQ(form.txtPath->toolTip(),
              "To create a new folder, type the path into the Folder Name box, and select 'OK'");
    EXPECT_EQ(form.lblPath->toolTip(), form.txtPath->toolTip());
    EXPECT_FALSE(form.File1->isEnabled());
    EXPECT_EQ(form.FormTitle(), "Browse for Directory");
}

}  // namespace
