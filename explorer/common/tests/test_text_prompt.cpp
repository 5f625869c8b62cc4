/*
 * Drives the search prompt behind QmInput through its real form. A test first queues a handler for
 * "frmInput", then calls Ask; the handler runs while the form is open, checks and changes its
 * controls and clicks a button. What the prompt hands back is then read from the return value, the
 * fixture's output fields and the stored settings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/Tools_TextPrompt.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/common/forms/frmInput.h"
#include "explorer/common/tests/forms_fixture.h"
#include "testkit/program_runner.h"

namespace {

using formstest::FormsTest;

class TextPrompt : public FormsTest {
protected:
    std::string Ask(const std::string& prompt, const std::string& caption, const std::string& initial) {
        return Tools::QmInput(prompt, caption, initial, 0, replacement, matchCase, reserved, withReplacement, wholeWord,
                              markRevisions);
    }
    // Most of these start at the opposite of what a test expects afterwards, so that an output
    // QmInput failed to write would show. "untouched" marks a replacement text that must stay as
    // it was.
    std::string replacement = "untouched";
    bool matchCase = false, reserved = true, withReplacement = true, wholeWord = false, markRevisions = false;
};

TEST_F(TextPrompt, EmptyArgumentsKeepTheDialogsOwnTextsAndCancelGivesNothing) {
    Startup::Globals().sKnownTags = "no tags here";
    // Stored as "1", this ticks chkCase. The box means ignoring case, so matchCase comes back as
    // its inverse: false here, and true in the find test, where nothing is stored.
    Tools::QMSaveSetting("Quillmark", "Settings", "Ignore Upper and Lower", "1");
    box.Ui().AnswerForm("frmInput", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmInput&>(f);
        EXPECT_EQ(form.lblPrmpt->text(), QStringLiteral("Please enter the text below:"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Search and Replace"));
        EXPECT_EQ(form.txtInp->toPlainText(), QString());
        EXPECT_EQ(form.coTags->count(), 0);
        EXPECT_TRUE(form.chkCase->isChecked());
        EXPECT_TRUE(form.chkMarkRevisions->isChecked());
        form.txtInp->setPlainText(QStringLiteral("typed"));
        // Cancel discards the typed text but not the check boxes: this tick still comes back in
        // wholeWord and is stored as "1".
        form.chkWholeWord->setChecked(true);
        form.btnCancel->click();
        return 0;
    });
    EXPECT_EQ(Ask("", "", ""), "");
    EXPECT_EQ(replacement, "untouched");
    EXPECT_FALSE(reserved);
    EXPECT_FALSE(matchCase);
    EXPECT_FALSE(withReplacement);
    EXPECT_TRUE(wholeWord);
    EXPECT_TRUE(markRevisions);
    EXPECT_EQ(Tools::QMGetSetting("Quillmark", "Settings", "Search Whole Word", ""), "1");
}

// The search prompt shows whole: the label takes the lines it needs and what lies below it
// moves down.
TEST_F(TextPrompt, ALongPromptShowsWhole) {
    box.Ui().AnswerForm("frmInput", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmInput&>(f);
        const QLabel& label = *form.lblPrmpt;
        // heightForWidth gives the height the wrapped text needs at the label's width, so the
        // label may be taller but not shorter. The checks after it make sure that it grew beyond
        // 255 twips, that lblSearch starts below it and that the help button still lies inside the
        // form.
        EXPECT_GE(label.height(), label.heightForWidth(label.width()));
        EXPECT_GT(label.height(), Twips::Pixels(255));
        EXPECT_GT(form.lblSearch->y(), label.geometry().bottom());
        EXPECT_LE(form.btnHelp->geometry().bottom(), form.height());
        // The folder has to exist before the save, which does not create it.
        std::filesystem::create_directories(QM_SCREENSHOT_DIR);
        EXPECT_TRUE(form.grab().save(QStringLiteral(QM_SCREENSHOT_DIR "/search_prompt.png")));
        form.btnCancel->click();
        return 0;
    });
    Ask("Please enter the text that you wish to search for within the selected Section files:", "Enter Search Text",
        "");
}

TEST_F(TextPrompt, FindAndReplaceHandBackTheirTexts) {
    Startup::Globals().sKnownTags = "";
    box.Ui().AnswerForm("frmInput", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmInput&>(f);
        EXPECT_EQ(form.lblPrmpt->text(), QStringLiteral("Text to find:"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Find"));
        EXPECT_EQ(form.txtInp->toPlainText(), QStringLiteral("concrete"));
        form.btnFind->click();
        return 0;
    });
    EXPECT_EQ(Ask("Text to find:", "Find", "concrete"), "concrete");
    EXPECT_EQ(replacement, "untouched");
    EXPECT_FALSE(withReplacement);
    EXPECT_TRUE(matchCase);

    // A queued handler serves one showing of the form, so the second Ask needs its own.
    box.Ui().AnswerForm("frmInput", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmInput&>(f);
        form.txtReplace->setPlainText(QStringLiteral("masonry"));
        form.btnReplace->click();
        return 0;
    });
    // Replace returns the text to find, here the unchanged initial text, and passes the new text
    // through replacement.
    EXPECT_EQ(Ask("", "", "concrete"), "concrete");
    EXPECT_EQ(replacement, "masonry");
    EXPECT_TRUE(withReplacement);
}

// The stand-in print-preparation library knows every tag; "<SEC>" and texts too short to
// start a tag stay out of the list, which keeps its items sorted.
TEST_F(TextPrompt, TheTagListHoldsTheKnownTagsButSecSorted) {
    testkit::OwnProgramFolder program(box.Root() / "program");
    // The library has to be in the program folder before the prompt opens and fills its list.
    program.Put("libQmPrep32.so", testkit::TestProgramFolder() / "boundary" / "libQmPrep32.so");
    // The usable tags come in the order TTL, ADD, CMT, so the expected ADD, CMT, TTL can only
    // result from sorting. The lone "x" and the unfinished "<S" are the texts too short to count.
    Startup::Globals().sKnownTags = "<TTL><SEC><ADD>x<CMT><S";
    QStringList tags;
    box.Ui().AnswerForm("frmInput", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmInput&>(f);
        for (int i = 0; i < form.coTags->count(); ++i) tags << form.coTags->itemText(i);
        form.btnCancel->click();
        return 0;
    });
    Ask("", "", "");
    EXPECT_EQ(tags, (QStringList{"<ADD>", "<CMT>", "<TTL>"}));
}

}  // namespace
