// The element attribute commands: the style, justification, margin and meta-data toggles
// on the element around the caret, the indentation dialog's range and removal, and the
// hyperlink dialog's attribute, refusal and text between the tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/view/attribute_dialogs.h"
#include "editor/view/tests/view_fixture.h"
#include "platform/profile.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// Checks the commands that change attributes on the element around the caret by comparing the
// part's written text with what is expected. The fixture puts a body inside SEC and PRT, sets the
// caret and reads the part back; two tables feed it rows for the toggles and the meta-data
// switches. Dialogs and messages open while the command runs, so each test queues its answers on
// the scripted UI first and looks at the prompts and the document afterwards.
class AttributeTest : public ViewTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    // The body inside a part, the caret one character into the first occurrence of `at`.
    void ShowIn(const std::string& body, const std::string& at) {
        // With a longer text such as "word" the caret stands between w and o. With the single
        // letter w it stands right after the letter, still before the closing tag.
        Show("<SEC><PRT>" + body + "</PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240);
        view->SetCaretOffset(At(at) + 1);
    }
    // The part's content as written.
    std::string Part() {
        const std::string written = Written();
        // The 5 is the length of "<PRT>", so the result starts right after the opening tag. The
        // closing tag is searched from the end.
        const std::size_t from = written.find("<PRT>") + 5;
        return written.substr(from, written.rfind("</PRT>") - from);
    }
    // Adds LEFTMARGIN to the attributes TXT may carry.
    void AllowLeftMargin() {
        const std::string file = std::string(editor_test::kIniFolder) + "\\SECTION.INI";
        // The write replaces the whole TXT entry, so the attributes allowed before have to be
        // repeated beside LEFTMARGIN.
        win::WritePrivateProfileString("ATTRIBUTES", "TXT", "INDENT,JUSTIFY,STYLE,LEFTMARGIN", file.c_str());
    }
};

// One row of the toggle table. `at` has to occur in `body`, since it places the caret, and an
// `after` equal to `body` states that the command must leave the document alone.
struct ToggleCase {
    const char* name;
    std::string body;
    std::string at;
    int command;
    std::string after;
};

class AttributeToggleTest : public AttributeTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(AttributeToggleTest, ChangesTheElementAroundTheCaret) {
    const ToggleCase& c = GetParam();
    ShowIn(c.body, c.at);
    // The result says that the command belongs to this group, not that it changed something: the
    // rows whose text stays the same expect true as well.
    EXPECT_TRUE(view->OnAttributeCommand(c.command));
    EXPECT_EQ(c.after, Part());
    // The modified flag has to follow the text. In the row with the TTL tag, body and after are
    // equal, so the document must still count as unmodified.
    EXPECT_EQ(c.after != c.body, doc->IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeToggleTest,
    ::testing::Values(
        ToggleCase{"BoldJoinsItalic", "<TXT STYLE=ITALIC>w</TXT>", "w", 34960, "<TXT STYLE=ITALIC,BOLD>w</TXT>"},
        ToggleCase{"BoldAgainLeavesItalic", "<TXT STYLE=ITALIC,BOLD>w</TXT>", "w", 34960, "<TXT STYLE=ITALIC>w</TXT>"},
        ToggleCase{"ItalicLastRemovesTheAttribute", "<TXT STYLE=ITALIC>w</TXT>", "w", 34961, "<TXT>w</TXT>"},
        ToggleCase{"UnderlineOnAList", "<LST>w</LST>", "w", 34962, "<LST STYLE=UNDERLINE>w</LST>"},
        ToggleCase{"LeftReplacesCenter", "<TXT JUSTIFY=CENTER>w</TXT>", "w", 34951, "<TXT JUSTIFY=LEFT>w</TXT>"},
        ToggleCase{"LeftAgainRemovesJustify", "<TXT JUSTIFY=LEFT>w</TXT>", "w", 34951, "<TXT>w</TXT>"},
        ToggleCase{"TransparentElementPassedOver", "<TXT>a <HL1>word</HL1></TXT>", "word", 34960,
                   "<TXT STYLE=BOLD>a <HL1>word</HL1></TXT>"},
        ToggleCase{"TagWithoutTheAttributeUnchanged", "<TTL>title</TTL>", "title", 34952, "<TTL>title</TTL>"},
        ToggleCase{"IndentationAddedWithTheToggleAmount", "<LST>w</LST>", "w", 34705, "<LST INDENT=-0.33>w</LST>"},
        ToggleCase{"IndentationRemovedWhenPresent", "<TXT INDENT=0.50>w</TXT>", "w", 34705, "<TXT>w</TXT>"},
        ToggleCase{"LeftMarginNotListedForText", "<TXT>w</TXT>", "w", 34710, "<TXT>w</TXT>"}),
    testkit::RowName());

TEST_F(AttributeTest, OtherCommandsAreNotAttributeCommands) {
    ShowIn("<TXT>w</TXT>", "w");
    EXPECT_FALSE(view->OnAttributeCommand(57636));
}

// The toggle amount starts at -0.33, which is below the -0.16 allowed for TXT, so the toggle ends
// in a message and neither the text nor the modified flag changes.
TEST_F(AttributeTest, IndentationOutsideTheRangeIsRefused) {
    ShowIn("<TXT>w</TXT>", "w");
    box.Ui().AnswerMessage(win::IDOK,
                           "Indentation value of -0.33 is out of the acceptable range (-0.16 to 4.00) for TXT tags.");
    view->OnAttributeCommand(34705);
    EXPECT_EQ("Indentation Not Changed", box.Ui().Prompts().back().title);
    EXPECT_EQ("<TXT>w</TXT>", Part());
    EXPECT_FALSE(doc->IsModified());
}

// The first command writes the attribute and the second takes it off again; between the two the
// update handler reports the toggle as on. LEFTMARGIN has to be allowed before the document is
// shown and used.
TEST_F(AttributeTest, LeftMarginTogglesBySixteenHundredths) {
    AllowLeftMargin();
    ShowIn("<TXT>w</TXT>", "w");
    view->OnAttributeCommand(34710);
    EXPECT_EQ("<TXT LEFTMARGIN=0.16>w</TXT>", Part());
    EXPECT_TRUE(view->OnUpdateToggleLeftMargin());
    view->OnAttributeCommand(34710);
    EXPECT_EQ("<TXT>w</TXT>", Part());
}

// Inside HL1 the answer comes from the enclosing TXT, which may carry an indentation but, without
// AllowLeftMargin, no left margin. In TTL the indentation is not available either.
TEST_F(AttributeTest, ToggleStatesFollowTheCaretsTag) {
    ShowIn("<TXT>a <HL1>w</HL1></TXT><TTL>t</TTL>", "w");
    EXPECT_TRUE(view->OnUpdateToggleIndentation());
    EXPECT_FALSE(view->OnUpdateToggleLeftMargin());
    view->SetCaretOffset(At("t") + 1);
    EXPECT_FALSE(view->OnUpdateToggleIndentation());
}

struct MetaCase {
    const char* name;
    std::string meta;
    int command;
    std::string after;
};

class MetaSwitchTest : public AttributeTest, public ::testing::WithParamInterface<MetaCase> {};

TEST_P(MetaSwitchTest, SwitchesTheContent) {
    // Tags shown, so the caret may stand right after the empty element.
    Show("<SEC>" + GetParam().meta + "<PRT><TXT>w</TXT></PRT></SEC>", DisplayOptions{1, 0, 1, 3}, 600, 240);
    // In the view's text a tag is a marker of kMarkerLength characters, so adding that length puts
    // the caret directly behind the empty element.
    view->SetCaretOffset(Place(GetParam().meta) + editor::kMarkerLength);
    view->OnAttributeCommand(GetParam().command);
    const std::string written = Written();
    // Cuts out what stands between "<SEC>", 5 characters long, and "<PRT>". In "<SEC><MTA><PRT>"
    // the part tag is at 10, so 5 characters from position 5 give "<MTA>".
    EXPECT_EQ(GetParam().after, written.substr(5, written.find("<PRT>") - 5));
}

// A bare MTA receives both the name and the content, and one that already has the command's name
// flips between its two values. The last row sends the numbering command to a SUBFORMAT element,
// which must stay as it is.
INSTANTIATE_TEST_SUITE_P(Cases, MetaSwitchTest,
                         ::testing::Values(MetaCase{"SubmittalsWithoutName", "<MTA>", 34750,
                                                    "<MTA NAME=SUBFORMAT CONTENT=NEW>"},
                                           MetaCase{"SubmittalsBackToOld", "<MTA NAME=SUBFORMAT CONTENT=NEW>", 34750,
                                                    "<MTA NAME=SUBFORMAT CONTENT=OLD>"},
                                           MetaCase{"NumberingOff", "<MTA NAME=AUTONUMBER CONTENT=TRUE>", 34720,
                                                    "<MTA NAME=AUTONUMBER CONTENT=FALSE>"},
                                           MetaCase{"OtherSwitchLeftAlone", "<MTA NAME=SUBFORMAT CONTENT=NEW>", 34720,
                                                    "<MTA NAME=SUBFORMAT CONTENT=NEW>"}),
                         testkit::RowName());

// The texts typed one after another, OK pressed after each, until the dialog ends; none
// is Cancel.
void WorkIndent(testkit::ScriptedUi& scripted, std::vector<std::string> texts) {
    // The handler runs later, inside the command, when this function has long returned, so it
    // keeps its own copy of the texts. A refused text leads to the next one, and an empty list
    // goes straight to Cancel.
    scripted.AnswerForm("CIndentDlg", [texts](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CIndentDlg&>(form);
        for (const std::string& t : texts) {
            dialog.text = t;
            if (dialog.OnOK()) return win::IDOK;
        }
        return win::IDCANCEL;
    });
}

// -0.2 is under the -0.16 minimum, so OnOK returns false after the message and the same dialog
// takes a second value. 1.5 is accepted and written with two decimals, as 1.50.
TEST_F(AttributeTest, IndentDialogRefusesOutOfRangeAndKeepsTheDialog) {
    ShowIn("<TXT INDENT=0.50>w</TXT>", "w");
    std::string opened;
    box.Ui().AnswerForm("CIndentDlg", [&](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CIndentDlg&>(form);
        opened = dialog.FormTitle() + "|" + dialog.Prompt() + "|" + dialog.text;
        dialog.text = "-0.2";
        EXPECT_FALSE(dialog.OnOK());
        dialog.text = "1.5";
        EXPECT_TRUE(dialog.OnOK());
        return win::IDOK;
    });
    box.Ui().AnswerMessage(win::IDOK,
                           "Indentation value of -0.20 is out of the acceptable range (-0.16 to 4.00) for TXT tags.");
    view->OnAttributeCommand(34950);
    EXPECT_EQ("Tag: TXT (Text)|Specify Indentation Amount:|0.50", opened);
    EXPECT_EQ("<TXT INDENT=1.50>w</TXT>", Part());
    EXPECT_TRUE(doc->IsModified());
}

// Zero is not stored as INDENT=0.00; it takes the attribute off.
TEST_F(AttributeTest, IndentDialogZeroRemovesTheAttribute) {
    ShowIn("<TXT INDENT=0.50>w</TXT>", "w");
    WorkIndent(box.Ui(), {"0.00"});
    view->OnAttributeCommand(34950);
    EXPECT_EQ("<TXT>w</TXT>", Part());
}

TEST_F(AttributeTest, IndentDialogCancelChangesNothing) {
    ShowIn("<TXT INDENT=0.50>w</TXT>", "w");
    WorkIndent(box.Ui(), {});
    view->OnAttributeCommand(34950);
    EXPECT_EQ("<TXT INDENT=0.50>w</TXT>", Part());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(AttributeTest, IndentationAmountSetsTheToggleWithinTheWidestMargin) {
    ShowIn("<TXT>w</TXT>", "w");
    std::string opened;
    box.Ui().AnswerForm("CIndentDlg", [&](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CIndentDlg&>(form);
        opened = dialog.FormTitle() + "|" + dialog.text;
        dialog.text = "4.1";
        EXPECT_FALSE(dialog.OnOK());
        dialog.text = "0.25";
        EXPECT_TRUE(dialog.OnOK());
        return win::IDOK;
    });
    box.Ui().AnswerMessage(win::IDOK,
                           "Indentation value of 4.10 is out of the acceptable range (-0.85 to 4.00) for all tags.");
    view->OnAttributeCommand(34706);
    EXPECT_EQ("Set Indentation Toggle Amount|-0.33", opened);
    EXPECT_EQ("Indentation Not Set", box.Ui().Prompts().back().title);
    // 0.25 has an exact binary form, so comparing for equality works here.
    EXPECT_EQ(0.25, view->IndentToggle());
    view->OnAttributeCommand(34705);
    EXPECT_EQ("<TXT INDENT=0.25>w</TXT>", Part());
}

class HyperlinkTest : public AttributeTest {
protected:
    // Queues one answer to the hyperlink dialog. The text and note it opened with are recorded
    // before the new text replaces them. With Cancel, OnOK is not called, and a text that OnOK
    // refuses ends as Cancel too.
    void Enter(std::string text, int result = win::IDOK) {
        box.Ui().AnswerForm("CURLDlg", [this, text, result](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<CURLDlg&>(form);
            shown = dialog.text + "|" + dialog.note;
            dialog.text = text;
            if (result != win::IDOK) return result;
            return dialog.OnOK() ? win::IDOK : win::IDCANCEL;
        });
    }
    std::string LastUrl() {
        return editor::CQMEditorApp::GetProfileString("DESKTOP", "LASTURL", "", 200, doc->TagFile());
    }
    std::string shown;
};

TEST_F(HyperlinkTest, SetsTheAddressAndRemembersIt) {
    ShowIn("<TXT>see <URL>site</URL></TXT>", "site");
    Enter("https://example.test/a");
    view->OnAttributeCommand(101);
    EXPECT_EQ("http://|", shown);
    EXPECT_EQ("<TXT>see <URL HREF=https://example.test/a>site</URL></TXT>", Part());
    EXPECT_EQ("https://example.test/a", LastUrl());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(HyperlinkTest, AnExistingAddressShowsWithTheNoteAndEmptyRemovesIt) {
    ShowIn("<TXT><URL HREF=https://example.test>site</URL></TXT>", "site");
    Enter("http://");
    view->OnAttributeCommand(101);
    EXPECT_EQ(
        "https://example.test|Specify a new hyperlink attribute, or select Cancel to leave the existing "
        "hyperlink unchanged.",
        shown);
    EXPECT_EQ("<TXT><URL>site</URL></TXT>", Part());
}

TEST_F(HyperlinkTest, CancelLeavesTheDocumentUnchanged) {
    ShowIn("<TXT><URL HREF=https://example.test>site</URL></TXT>", "site");
    Enter("https://other.test", win::IDCANCEL);
    view->OnAttributeCommand(101);
    EXPECT_EQ("<TXT><URL HREF=https://example.test>site</URL></TXT>", Part());
    EXPECT_FALSE(doc->IsModified());
}

// An address that cannot be stored as an attribute may become the element's text, as long as the
// element is empty and the user says Yes. There is no text to aim at, so the caret is placed at
// the closing tag.
TEST_F(HyperlinkTest, AnAddressThatCannotBeAnAttributeGoesBetweenEmptyTags) {
    Show("<SEC><PRT><TXT>see <URL></URL> now</TXT></PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240);
    view->SetCaretOffset(Place("</URL>"));
    Enter("https://example.test/q?a=1");
    box.Ui().AnswerMessage(win::IDYES, "URL tags, rather than as an attribute.\n\nWould you like to do this?");
    view->OnAttributeCommand(101);
    EXPECT_EQ("Invalid Hyperlink -- Use as URL Text?", box.Ui().Prompts().back().title);
    EXPECT_EQ("<TXT>see <URL>https://example.test/q?a=1</URL> now</TXT>", Part());
}

// The blank keeps the address out of the attribute, and "site" already fills the element, so it
// cannot go between the tags either. OnOK returns false and the dialog stays open until it is
// cancelled.
TEST_F(HyperlinkTest, AnAddressWithABlankIsRefusedWhileTheElementHasText) {
    ShowIn("<TXT><URL>site</URL></TXT>", "site");
    box.Ui().AnswerForm("CURLDlg", [](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CURLDlg&>(form);
        dialog.text = "file name.sec";
        EXPECT_FALSE(dialog.OnOK());
        return win::IDCANCEL;
    });
    box.Ui().AnswerMessage(win::IDOK, "\n\nTo do this, the hyperlink must be the only text between the URL tags.  ");
    view->OnAttributeCommand(101);
    EXPECT_EQ("Invalid Hyperlink", box.Ui().Prompts().back().title);
    EXPECT_EQ("<TXT><URL>site</URL></TXT>", Part());
}

// No form answer is queued, because the command has to end before it opens a dialog.
TEST_F(HyperlinkTest, NoUrlAroundTheCaretShowsNoDialog) {
    ShowIn("<TXT>plain</TXT>", "plain");
    view->OnAttributeCommand(101);
    EXPECT_EQ("<TXT>plain</TXT>", Part());
}

}  // namespace
