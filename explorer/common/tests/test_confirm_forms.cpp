/*
 * Drives the overwrite question and the selection confirmation through their real dialogs. A test
 * first scripts what to do when a form appears, then calls the function that shows it; the script
 * runs while the dialog is open, checks its labels and clicks its buttons. The result is read
 * afterwards from the return value and from the collections passed in. The order matters, because
 * the call does not return until the dialog has been answered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "explorer/base/StartupGlobals.h"
#include "explorer/common/ConfirmOverwrite.h"
#include "explorer/common/Lib_ConfirmHits.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/common/forms/dlgConfirmOverwrite.h"
#include "explorer/common/forms/frmHitSections.h"
#include "explorer/common/tests/forms_fixture.h"
#include "platform/qt/qt_text.h"
#include "testkit/row_name.h"

namespace {

using ConfirmOverwrite::Confirmed;
using formstest::FormsTest;
namespace fs = std::filesystem;

std::string Text(const QLabel* label) { return ui::fromQt(label->text()); }

// The base SetUp resets the projects, so the current job is filled in only after it.
class ConfirmOverwriteTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        Projects::CurProj().Name = "HOSPITAL";
        Projects::CurProj().PType = Projects::kJob;
    }
    // Asks about one fixed section and leaves open only what the tests vary: the previous answer,
    // whether the "to All" buttons are barred, and the existing file's path and title. The new
    // file has no path, so its date is unknown in each test.
    std::int16_t Ask(std::int16_t lastAns, std::int16_t noAll, const std::string& oldPath = {},
                     const std::string& oldTitle = "Summary") {
        return Confirmed("Master MF2004", "01 10 00", "Summary of Work", "Job HOSPITAL", "01 10 00", oldTitle, "",
                         oldPath, "Section", lastAns, noAll);
    }
};

// A previous "to All" answer is handed straight back. No form is scripted here, and the empty
// prompt list shows that none came up.
TEST_F(ConfirmOverwriteTest, ToAllAnswersComeBackUnasked) {
    for (std::int16_t last : {ConfirmOverwrite::kYesToAll, ConfirmOverwrite::kNoToAll}) EXPECT_EQ(Ask(last, 0), last);
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// One button press and the answer it must give: 1 for Yes, 2 for Yes to All, 0 for No and -1 for
// No to All.
struct ButtonRow {
    const char* name;
    std::int16_t lastAns;
    int button;  // 0..3: Yes, Yes to All, No, No to All; 4 the close box
    std::int16_t answer;
};

class ConfirmOverwriteButtons : public ConfirmOverwriteTest, public ::testing::WithParamInterface<ButtonRow> {};

TEST_P(ConfirmOverwriteButtons, EachButtonGivesItsAnswer) {
    const ButtonRow& row = GetParam();
    // The handler is queued before Ask and runs inside it. It may hold row by reference because
    // the row outlives the call.
    box.Ui().AnswerForm("dlgConfirmOverwrite", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<dlgConfirmOverwrite&>(f);
        // The order must follow the numbers used in ButtonRow, where 4 lies outside the array and
        // means closing the window.
        QPushButton* buttons[] = {form.btnYes, form.btnYesAll, form.btnNo, form.btnNoAll};
        if (row.button < 4) buttons[row.button]->click();
        else form.close();
        // The handler returns 0 whichever button it presses, so the different answers in the table
        // can come only from the buttons.
        return 0;
    });
    EXPECT_EQ(Ask(row.lastAns, 0), row.answer);
}

// A previous plain Yes or No (1 or 0) does not suppress the question. The close box row starts
// from a previous Yes and must still give 0, so closing counts as No and does not repeat the last
// answer.
INSTANTIATE_TEST_SUITE_P(Rows, ConfirmOverwriteButtons,
                         ::testing::Values(ButtonRow{"Yes", 0, 0, 1}, ButtonRow{"YesToAll", 1, 1, 2},
                                           ButtonRow{"No", 1, 2, 0}, ButtonRow{"NoToAll", 0, 3, -1},
                                           ButtonRow{"CloseBox", 1, 4, 0}),
                         testkit::RowName());

// Gives the existing file a real date and an overlong title, and leaves the new file without a
// path, so that one dialog shows both forms of the date line.
TEST_F(ConfirmOverwriteTest, ShowsBothFilesAndTheNormalPointer) {
    const fs::path host = box.HostOf("C:\\Jobs\\HOSPITAL\\01 10 00.sec");
    fs::create_directories(host.parent_path());
    testkit::Sandbox::WriteHost(host, "<SEC>");
    using namespace std::chrono;
    // 13:05:09 on 5 March must appear as "3/5/2024 1:05:09 PM": twelve-hour clock, no leading
    // zeros in month, day or hour.
    fs::last_write_time(host, file_clock::from_sys(sys_days{2024y / March / 5} + 13h + 5min + 9s));
    // The hourglass is set beforehand, so the handler can see that the dialog switches to the
    // normal pointer and the last check that the hourglass is back afterwards.
    Screen::SetMousePointer(Screen::vbHourglass);
    // Longer than the dialog shows: of these 90 letters the first 70 remain between the quotes.
    const std::string longTitle(90, 'T');
    box.Ui().AnswerForm("dlgConfirmOverwrite", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<dlgConfirmOverwrite&>(f);
        EXPECT_EQ(Screen::MousePointer(), Screen::vbDefault);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Confirm Overwrite"));
        EXPECT_EQ(Text(form.lblHeader), "Job HOSPITAL already contains a Section 01 10 00");
        EXPECT_EQ(Text(form.lblQuestion), "Would you like to replace the existing Section 01 10 00");
        EXPECT_EQ(Text(form.lblOldSource), "Source:  Job HOSPITAL");
        EXPECT_EQ(Text(form.lblOldTitle), "Title:      \"" + std::string(70, 'T') + "\"");
        EXPECT_EQ(Text(form.lblOldDate), "Date:      3/5/2024 1:05:09 PM");
        EXPECT_EQ(Text(form.lblNewSource), "Source:  Master MF2004");
        EXPECT_EQ(Text(form.lblNewTitle), "Title:      \"Summary of Work\"");
        EXPECT_EQ(Text(form.lblNewDate), "Date:    Unknown");
        EXPECT_EQ(Text(form.lblWithThis), "with this one?");
        EXPECT_TRUE(form.btnYesAll->isEnabled());
        form.btnYes->click();
        return 0;
    });
    EXPECT_EQ(Ask(0, 0, "C:\\Jobs\\HOSPITAL\\01 10 00.sec", longTitle), 1);
    EXPECT_EQ(Screen::MousePointer(), Screen::vbHourglass);
}

// A noAll of 1 disables both "to All" buttons but leaves them on the form. The path given here
// names no existing file, and that must read as "Unknown" just like having no path.
TEST_F(ConfirmOverwriteTest, NoAllLeavesOnlyYesAndNoAndAMissingFileHasNoDate) {
    box.Ui().AnswerForm("dlgConfirmOverwrite", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<dlgConfirmOverwrite&>(f);
        EXPECT_FALSE(form.btnYesAll->isEnabled());
        EXPECT_FALSE(form.btnNoAll->isEnabled());
        EXPECT_TRUE(form.btnYes->isEnabled());
        EXPECT_TRUE(form.btnNo->isEnabled());
        EXPECT_EQ(Text(form.lblOldDate), "Date:    Unknown");
        form.btnNo->click();
        return 0;
    });
    EXPECT_EQ(Ask(0, 1, "C:\\Jobs\\HOSPITAL\\missing.sec"), 0);
}

// Selection confirmation.
CommonForms::TextCollectionRef Texts(std::initializer_list<std::string> items) {
    return std::make_shared<CommonForms::TextCollection>(items);
}

// Calls Lib::ConfirmHits with the arguments most tests leave alone filled in. Both collections go
// in by reference, as the function answers through them as well as through its return value.
class ConfirmHitsTest : public FormsTest {
protected:
    bool Confirm(CommonForms::TextCollectionRef& list, SortCollectionRef& sorted, const std::string& op = "delete",
                 const std::string& kind = "section", const std::string& word = "", const std::string& appended = "",
                 const std::string& radio1 = "", const std::string& radio2 = "") {
        return Lib::ConfirmHits(0, list, op, kind, 0, appended, sorted, word, "File format", radio1, radio2, which);
    }
    // Receives the number of the chosen option. It starts at 1, the option that is checked when
    // the dialog opens.
    std::int16_t which = 1;
    // An unset reference, for the tests that pass their items as plain texts.
    SortCollectionRef noSorted;
};

// The items and operation given, and the prompt, caption and help topic they must lead to.
struct PromptRow {
    const char* name;
    std::vector<std::string> items;
    std::string op;
    std::string prompt, caption;
    std::int32_t helpId;
};

class ConfirmHitsPrompt : public ConfirmHitsTest, public ::testing::WithParamInterface<PromptRow> {};

// All items start out highlighted, so pressing OK at once must return the list unchanged. The
// options frame stays hidden because no option texts are passed.
TEST_P(ConfirmHitsPrompt, ShowsTheItemsHighlightedUnderThePrompt) {
    const PromptRow& row = GetParam();
    auto list = std::make_shared<CommonForms::TextCollection>(row.items);
    box.Ui().AnswerForm("frmHitSections", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmHitSections&>(f);
        EXPECT_EQ(Text(form.lblPrompt), row.prompt);
        EXPECT_EQ(ui::fromQt(form.windowTitle()), row.caption);
        EXPECT_EQ(Text(form.lblNote),
                  "Note:  Clicking on a section to unhighlight it will "
                  "leave the section in your project unchanged.");
        EXPECT_EQ(form.lstSections->count(), static_cast<int>(row.items.size()));
        EXPECT_EQ(form.lstSections->selectedItems().size(), static_cast<int>(row.items.size()));
        EXPECT_EQ(form.lstSections->currentRow(), 0);
        EXPECT_EQ(form.HelpID, row.helpId);
        EXPECT_TRUE(form.fraOptions->isHidden());
        form.btnOK->click();
        return 0;
    });
    EXPECT_TRUE(Confirm(list, noSorted, row.op));
    EXPECT_EQ(*list, row.items);
}

// One item gives "section", more give "sections". The caption raises only the first letter of the
// operation, so "execute revisions" becomes "Execute revisions", while the prompt keeps it as
// passed. The help topic depends on the operation too: the two revision rows expect different
// numbers from the delete rows and from each other.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConfirmHitsPrompt,
    ::testing::Values(PromptRow{"OneToDelete",
                                {"01 10 00"},
                                "delete",
                                "Are you sure you want to delete the section listed below?",
                                "Confirm Selections to Delete",
                                4775},
                      PromptRow{"ThreeToDelete",
                                {"01 10 00", "01 20 00", "01 30 00"},
                                "delete",
                                "Are you sure you want to delete the sections listed below?",
                                "Confirm Selections to Delete",
                                4775},
                      PromptRow{"OneRevision",
                                {"01 10 00"},
                                "execute Revisions",
                                "Are you sure you want to execute Revisions the section listed below?",
                                "Confirm Selections to Execute Revisions",
                                4730},
                      PromptRow{"TwoRevisions",
                                {"01 10 00", "01 20 00"},
                                "execute revisions",
                                "Are you sure you want to execute revisions the sections listed below?",
                                "Confirm Selections to Execute revisions",
                                1665}),
    testkit::RowName());

// Shows the dialog twice, with and without options, to compare the two layouts.
TEST_F(ConfirmHitsTest, TheSecondOptionGivesTwo) {
    auto list = Texts({"01 10 00"});
    // Filled in by the first handler and read by the second, so it has to live outside both.
    int withOptionsTop = 0;
    box.Ui().AnswerForm("frmHitSections", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmHitSections&>(f);
        EXPECT_EQ(Text(form.lblPrompt),
                  "Are you sure you want to remove CHG/HLS tags from the Section listed "
                  "below?\r\nOnly tags are removed.");
        EXPECT_FALSE(form.fraOptions->isHidden());
        EXPECT_EQ(ui::fromQt(form.fraOptions->title()), "File format");
        EXPECT_TRUE(form.btnRadio1->isChecked());
        EXPECT_EQ(ui::fromQt(form.btnRadio2->text()), "Highlight (HLS)");
        withOptionsTop = form.btnOK->y();
        form.btnRadio2->click();
        form.btnOK->click();
        return 0;
    });
    // " from" carries its own leading blank and goes between the operation and "the Section"; the
    // last sentence is appended after the question mark with its line break.
    EXPECT_TRUE(Confirm(list, noSorted, "remove CHG/HLS tags", "Section", " from", "\r\nOnly tags are removed.",
                        "Change (CHG)", "Highlight (HLS)"));
    EXPECT_EQ(which, 2);

    // Without options the buttons move up into the frame's place and the form shrinks.
    box.Ui().AnswerForm("frmHitSections", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmHitSections&>(f);
        // 840 twips is the space given up when the options frame is hidden. The button moves up by
        // it, and the form's 5025 twips shrink by the same amount to 4185.
        EXPECT_EQ(form.btnOK->y(), withOptionsTop - Twips::Pixels(840));
        EXPECT_EQ(form.height(), Twips::Pixels(5025 - 840));
        form.btnOK->click();
        return 0;
    });
    // Put back to 1, since the 2 from the first showing would otherwise still be there and hide a
    // wrong result.
    which = 1;
    EXPECT_TRUE(Confirm(list, noSorted));
    EXPECT_EQ(which, 1);
}

// A caller that sets the dialog up itself after loading: its caption, nothing selected, no
// Help, OK and Cancel moved; a picked item comes back, and OK with none picked is refused.
TEST_F(ConfirmHitsTest, ACallerSetUpStartsUnselectedWithoutHelp) {
    // One pass picks an item and must succeed; the other picks none and must be refused. Each pass
    // makes its own form, so no selection or result carries over.
    for (const bool pickOne : {true, false}) {
        auto form = CommonForms::NewHitSections();
        form->Seclist = Texts({"Pump noise.tpl", "Valve.tpl"});
        form->sCaption = "Confirm Selections for Deletion";
        form->sOp = "delete";
        form->sType = "Change Request";
        form->bNoneSelected = true;
        form->bHelpHidden = true;
        // Positions are given in twips and compared with the buttons after conversion to pixels.
        form->iOKLeft = 703;
        form->iCancelLeft = 2267;
        box.Ui().AnswerForm("frmHitSections", [&](ui::ModalForm& f) {
            auto& shown = dynamic_cast<frmHitSections&>(f);
            EXPECT_EQ(ui::fromQt(shown.windowTitle()), "Confirm Selections for Deletion");
            EXPECT_TRUE(shown.lstSections->selectedItems().isEmpty());
            EXPECT_TRUE(shown.btnHelp->isHidden());
            EXPECT_EQ(shown.btnOK->x(), Twips::Pixels(703));
            EXPECT_EQ(shown.btnCancel->x(), Twips::Pixels(2267));
            if (pickOne) shown.lstSections->item(1)->setSelected(true);
            shown.btnOK->click();
            return 0;
        });
        // The refusal comes up only in the pass without a pick, so its answer is scripted only
        // there. The message forms its plural from sType, "Change Request" becoming "Change
        // Requests".
        if (!pickOne) box.Ui().AnswerMessage(win::IDOK, "You have selected no Change Requests to delete.");
        // The form is shown modally, so OK and Seclist hold the outcome only once this call has
        // returned.
        form->Show(0);
        EXPECT_EQ(form->OK, pickOne);
        if (pickOne) {
            // Seclist now holds just the highlighted items: "Pump noise.tpl", which was never
            // selected, is gone.
            EXPECT_EQ(*form->Seclist, std::vector<std::string>{"Valve.tpl"});
        }
    }
}

TEST_F(ConfirmHitsTest, NothingLeftHighlightedWarnsAndEmptiesTheList) {
    auto list = Texts({"01 10 00", "01 20 00"});
    // A second reference to the same collection. Checking it shows that the caller's own
    // collection was emptied, not that list was pointed at a new one.
    const auto callers = list;
    box.Ui().AnswerForm("frmHitSections", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmHitSections&>(f);
        form.lstSections->clearSelection();
        form.btnOK->click();
        return 0;
    });
    // The warning follows the click on OK, so its answer is queued behind the one for the form.
    box.Ui().AnswerMessage(win::IDOK, "You have selected no sections to delete.");
    EXPECT_FALSE(Confirm(list, noSorted));
    EXPECT_TRUE(callers->empty());
}

// An item is unselected before Cancel, so the test would notice if the selection were applied to
// the list anyway.
TEST_F(ConfirmHitsTest, CancelLeavesTheListAlone) {
    auto list = Texts({"01 10 00", "01 20 00"});
    box.Ui().AnswerForm("frmHitSections", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmHitSections&>(f);
        form.lstSections->item(0)->setSelected(false);
        form.btnCancel->click();
        return 0;
    });
    EXPECT_FALSE(Confirm(list, noSorted));
    EXPECT_EQ(*list, (std::vector<std::string>{"01 10 00", "01 20 00"}));
}

TEST_F(ConfirmHitsTest, HelpOpensTheTopicThroughTheHelpCalls) {
    // A program folder without help pages: the help call says so, and the dialog stays.
    const std::string programFolder = Startup::Globals().sProgramFolder;
    // Changed for this test alone and restored by hand at its end, because the global is shared
    // with the tests that follow.
    Startup::Globals().sProgramFolder = "C:\\Empty";
    auto list = Texts({"01 10 00"});
    box.Ui().AnswerForm("frmHitSections", [this](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmHitSections&>(f);
        // Queued inside the handler, right before the click that raises the message.
        box.Ui().AnswerMessage(win::IDOK, "Quillmark could not load the help file (QM4.htm).");
        form.btnHelp->click();
        // Help leaves the dialog open, so Cancel is what ends it, and Confirm therefore returns
        // false.
        form.btnCancel->click();
        return 0;
    });
    EXPECT_FALSE(Confirm(list, noSorted));
    Startup::Globals().sProgramFolder = programFolder;
}

// An unset collection and an empty one are treated alike: the answer is no, and neither a dialog
// nor a warning appears.
TEST_F(ConfirmHitsTest, NoItemsShowNothing) {
    CommonForms::TextCollectionRef unset;
    auto empty = Texts({});
    EXPECT_FALSE(Confirm(unset, noSorted));
    EXPECT_FALSE(Confirm(empty, noSorted));
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// Covers both sources of items. With no texts the sorted records fill the list; with texts present
// the records are neither shown nor changed.
TEST_F(ConfirmHitsTest, SortedRecordsComeBackInKeyOrderAndTextsWinOverThem) {
    auto sorted = std::make_shared<SortCollection>();
    // Added out of order on purpose, so that finding "01 10 00" first in the list proves the key
    // order.
    for (const char* s : {"01 30 00", "01 10 00", "01 20 00"}) sorted->Add(s, 0);
    CommonForms::TextCollectionRef empty = Texts({});
    box.Ui().AnswerForm("frmHitSections", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmHitSections&>(f);
        EXPECT_EQ(ui::fromQt(form.lstSections->item(0)->text()), "01 10 00");
        // Row 1 counts from 0, so this drops "01 20 00". The collection counts from 1, and its
        // items 1 and 2 are then the first and third sections.
        form.lstSections->item(1)->setSelected(false);
        form.btnOK->click();
        return 0;
    });
    EXPECT_TRUE(Confirm(empty, sorted, "overwrite"));
    ASSERT_EQ(sorted->Count(), 2);
    EXPECT_EQ(sorted->Item(1)->SValue(), "01 10 00");
    EXPECT_EQ(sorted->Item(2)->SValue(), "01 30 00");

    auto texts = Texts({"A.doc"});
    box.Ui().AnswerForm("frmHitSections", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmHitSections&>(f);
        EXPECT_EQ(form.lstSections->count(), 1);
        EXPECT_EQ(ui::fromQt(form.lstSections->item(0)->text()), "A.doc");
        EXPECT_EQ(form.HelpID, 4775);
        form.btnOK->click();
        return 0;
    });
    // The records are passed along again but the single text is used instead, so the two left from
    // the first call must still be there.
    EXPECT_TRUE(Confirm(texts, sorted, "print"));
    EXPECT_EQ(sorted->Count(), 2);
}

}  // namespace
