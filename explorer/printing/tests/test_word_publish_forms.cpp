// The Word publishing dialogs on Qt, offscreen: the security warning's stored choice, the
// units choice and its notes, the combine warning's answer.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/base/boundary/DeclareTable.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/printing/WrdQuill.h"
#include "explorer/printing/forms/WordPublishFormsQt.h"
#include "platform/qt/qt_text.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/scoped_env.h"

namespace {

// Drives the Word publishing dialogs by clicking their buttons in code and reads the answers from
// their public members. The security warning also stores its check box as a setting, which decides
// whether it is shown next time, so its tests compare the stored value as well as the answer. The
// units and combine dialogs are judged by their members and note text alone. For the help button,
// the trace lines of the library call are collected to see which topic was asked for.
class PrintingWordForms : public formstest::FormsTest {
protected:
    // "(none)" tells a setting that was never written from one holding an empty text or "0".
    std::string Stored() {
        std::string value;
        return WrdQuill::ReadValue(WrdQuill::kShowDialog, 512, value) ? value : "(none)";
    }
};

struct WarningCase {
    const char* name;
    bool check;
    int button;  // 0 Ok, 1 Cancel
    bool answer;
};

class PrintingWordFormsWarning : public PrintingWordForms, public ::testing::WithParamInterface<WarningCase> {};

// Nothing is stored at the start, and the warning may be shown. Either button then writes the box,
// "1" when ticked and "0" when not, so Cancel with the box ticked refuses this run and still hides
// the warning later.
TEST_P(PrintingWordFormsWarning, TheChoiceIsStoredByEitherButton) {
    frmSecurityWarning form;
    EXPECT_TRUE(frmSecurityWarning::CanShowDialog());
    if (GetParam().check) form.chkAskBox->click();
    form.cmdOk[GetParam().button]->click();
    EXPECT_EQ(GetParam().answer, form.m_bContinue);
    EXPECT_EQ(GetParam().check ? "1" : "0", Stored());
    EXPECT_EQ(!GetParam().check, frmSecurityWarning::CanShowDialog());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintingWordFormsWarning,
                         ::testing::Values(WarningCase{"OkChecked", true, 0, true},
                                           WarningCase{"CancelChecked", true, 1, false},
                                           WarningCase{"OkUnchecked", false, 0, true}),
                         testkit::RowName());

// The box is ticked first, so a close that did store the choice would leave "1" here.
TEST_F(PrintingWordForms, TheCloseBoxStoresNothing) {
    frmSecurityWarning form;
    form.chkAskBox->click();
    form.show();
    form.close();
    EXPECT_FALSE(form.m_bContinue);
    EXPECT_EQ("(none)", Stored());
}

// Escape differs from the close box: it counts as pressing Cancel, so the ticked box is stored.
TEST_F(PrintingWordForms, EscapeIsTheCancelButton) {
    frmSecurityWarning form;
    form.chkAskBox->click();
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.m_bContinue);
    EXPECT_EQ("1", Stored());
}

// The sink is installed as a plain function pointer and can carry no state of its own, so the
// lines are kept in a static list. A test has to clear it before it starts to listen.
std::vector<std::string>& Traced() {
    static std::vector<std::string> lines;
    return lines;
}
// The text arrives as a view, so it is copied into the list to outlast the call.
void NoteTrace(std::int16_t, std::string_view text, DebugTrace::TraceEntryType) { Traced().emplace_back(text); }

TEST_F(PrintingWordForms, HelpAsksForTheSecurityTopic) {
    // A help page is put where the installed program keeps it, so that there is something to open.
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Program Files\\Quillmark\\WebHelp\\QM4.htm"), "<html/>");
    // The help library opens the page through the desktop's opener, here a recording one.
    ScopedEnv opener;
    opener.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
    opener.Set("QM_ECHO_OUT", (box.Root() / "opened.txt").string());
    Traced().clear();
    const DeclareTable::TraceSink previous = DeclareTable::SetTraceSink(&NoteTrace);
    frmSecurityWarning form;
    form.cmdHelpButton->click();
    // The earlier sink goes back before the checks, so nothing traced later lands in the list.
    DeclareTable::SetTraceSink(previous);
    // At least one line must carry the topic number 1850; how many calls are traced is left open.
    EXPECT_LE(1, std::count_if(Traced().begin(), Traced().end(), [](const std::string& line) {
                  return line.find("dwData = [1850]") != std::string::npos;
              }));
    // Asking for help does not answer the warning.
    EXPECT_FALSE(form.m_bContinue);
}

struct StoredCase {
    const char* name;
    const char* value;
    bool shown;
};

class PrintingWordFormsStored : public PrintingWordForms, public ::testing::WithParamInterface<StoredCase> {};

// Blanks around the 1 do not matter. Other values, even "yes", leave the warning on, so an
// unexpected setting errs towards showing it.
TEST_P(PrintingWordFormsStored, OnlyAOneHidesTheWarning) {
    WrdQuill::WriteValue(WrdQuill::kShowDialog, GetParam().value);
    EXPECT_EQ(GetParam().shown, frmSecurityWarning::CanShowDialog());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintingWordFormsStored,
                         ::testing::Values(StoredCase{"One", "1", false}, StoredCase{"OneInBlanks", " 1 ", false},
                                           StoredCase{"Yes", "yes", true}, StoredCase{"Zero", "0", true}),
                         testkit::RowName());

// No option is clicked before OK, so this fixes the default: English is chosen and its note is
// already on display.
TEST_F(PrintingWordForms, TheUnitsChoiceConfirmedAtOnceIsEnglishOnly) {
    frmWquillOpts form;
    form.caption = "Conversion Options";
    form.lblInstructs = "Pick.";
    form.show();
    form.cmdOKButton->click();
    EXPECT_TRUE(form.oOK);
    EXPECT_TRUE(form.optEng);
    EXPECT_EQ("Removes the English tags and all Metric information", ui::fromQt(form.lblNoteLabel->text()));
}

// The notes are compared to the letter, including the two carriage returns that open the Metric
// one. Each click replaces the note at once, before OK is pressed.
TEST_F(PrintingWordForms, EachUnitsOptionShowsItsNote) {
    frmWquillOpts form;
    form.optMetButton->click();
    EXPECT_EQ("\r\rRemoves the Metric tags and all English information", ui::fromQt(form.lblNoteLabel->text()));
    EXPECT_TRUE(form.optMet);
    form.optBothButton->click();
    EXPECT_EQ(
        "Removes all English and Metric tags. English information is dispayed in parentheses and Metric has no "
        "markup, example:        1 meter (39 in)",
        ui::fromQt(form.lblNoteLabel->text()));
    // OK must confirm the option clicked last, not the Metric one picked before it.
    form.cmdOKButton->click();
    EXPECT_TRUE(form.optBoth);
    EXPECT_TRUE(form.oOK);
}

// A separate form is used for each answer, so the tick and the consent of the first cannot show up
// in the second.
TEST_F(PrintingWordForms, TheCombineWarningReportsItsAnswer) {
    frmWordPublishWarning ok;
    ok.chkDontShow->click();
    ok.cmdOKButton->click();
    EXPECT_TRUE(ok.GoAhead);
    EXPECT_TRUE(ok.chkDontShowAgain);
    frmWordPublishWarning cancel;
    cancel.cmdCancelButton->click();
    EXPECT_FALSE(cancel.GoAhead);
    EXPECT_FALSE(cancel.chkDontShowAgain);
}

}  // namespace
