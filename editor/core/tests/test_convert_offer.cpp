// A file without a tagged head: the conversion dialog's choices and what the document
// does with each answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/convert_dialog.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// One file name with what the dialog proposes for it before the user touches anything. The kind
// counts from 1; convert is the expected state of both the convert choice and the kind list.
struct ProposalCase {
    const char* name;
    const char* file;
    int kind;
    bool convert;
};

class EditorConvertDialogTest : public ::testing::TestWithParam<ProposalCase> {};

// The constructor alone has to write the proposal through the pointer: kind starts at -1, which no
// case expects, so a dialog that left it untouched would fail here.
TEST_P(EditorConvertDialogTest, ProposesTheKindOfTheName) {
    int kind = -1;
    editor::CCnvtEdit dialog(GetParam().file, &kind, "");
    EXPECT_EQ(GetParam().kind, kind);
    EXPECT_EQ(GetParam().convert, dialog.ConvertChosen());
    EXPECT_EQ(GetParam().convert, dialog.KindListEnabled());
}

// Upper-case extensions are recognised: A.TPL gives 1 and report.RPT gives 2. NOTES.TXT and ab,
// which has no extension, get kind 3 with the convert choice off, while x.oth gets the same kind
// with it on.
INSTANTIATE_TEST_SUITE_P(
    Names, EditorConvertDialogTest,
    ::testing::Values(ProposalCase{"section", "C:\\Jobs\\a.sec", 1, true},
                      ProposalCase{"template_upper", "C:\\A.TPL", 1, true},
                      ProposalCase{"print_file", "b.prn", 1, true}, ProposalCase{"report_upper", "report.RPT", 2, true},
                      ProposalCase{"contents", "x.toc", 2, true}, ProposalCase{"other", "x.oth", 3, true},
                      ProposalCase{"text", "NOTES.TXT", 3, false}, ProposalCase{"short", "ab", 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

// OnSelectKind takes a list index from 0 while the kind counts from 1, so index 1 gives kind 2.
// After OK with the convert choice off the kind is 0, which replaces the 2 chosen before.
TEST(EditorConvertDialog, OtherChoiceGivesKindZeroAndConvertEnablesTheList) {
    int kind = -1;
    editor::CCnvtEdit dialog("NOTES.TXT", &kind, "xdg-open");
    EXPECT_EQ("Open this file with another application (xdg-open)", dialog.OpenText());
    dialog.SetConvertChoice(true);
    EXPECT_TRUE(dialog.KindListEnabled());
    dialog.OnSelectKind(1);
    EXPECT_EQ(2, kind);
    dialog.SetConvertChoice(false);
    dialog.OnOK();
    EXPECT_EQ(0, kind);
}

// With no runner set, RunModal has nothing to show the dialog with and returns IDCANCEL. An empty
// program name also leaves the brackets out of the choice's text.
TEST(EditorConvertDialog, WithoutAWindowTheDialogCancels) {
    int kind = 0;
    editor::CCnvtEdit dialog("a.sec", &kind, "");
    EXPECT_EQ("Open this file with another application", dialog.OpenText());
    EXPECT_EQ(win::IDCANCEL, dialog.RunModal());
    editor::SetConvertDialogRunner([](editor::CCnvtEdit& shown) {
        shown.OnSelectKind(2);
        shown.OnOK();
        return win::IDOK;
    });
    EXPECT_EQ(win::IDOK, dialog.RunModal());
    EXPECT_EQ(3, kind);
    // The runner outlives this dialog, so it is taken away again; otherwise a later RunModal would
    // still be answered by it.
    editor::SetConvertDialogRunner(nullptr);
}

class EditorConvertOfferTest : public editor_test::EditorDocumentTest {
protected:
    void Put(const std::string& winPath, const std::string& bytes) {
        testkit::Sandbox::WriteHost(box.HostOf(winPath), bytes);
    }
    std::string Get(const std::string& winPath) { return testkit::Sandbox::ReadHost(box.HostOf(winPath)); }
    // Answers the dialog: the choice given (0 the other application), then OK or Cancel.
    void AnswerDialog(int kind, int result, std::string* program = nullptr) {
        // The answer runs later, inside OpenFile, when this call has returned, so its values are
        // captured by copy. The string behind program is written at that time and must still exist
        // then.
        box.Ui().AnswerForm("CCnvtEdit", [=](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<editor::CCnvtEdit&>(form);
            if (program != nullptr) *program = dialog.OpenText();
            dialog.SetConvertChoice(kind != 0);
            if (kind != 0) dialog.OnSelectKind(kind - 1);
            return result;
        });
    }
};

TEST_F(EditorConvertOfferTest, ConvertedFileOpensAsASection) {
    Put("C:\\Jobs\\notes.sec", "plain words\r\n");
    std::string program;
    AnswerDialog(1, win::IDOK, &program);
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\notes.sec"));
    EXPECT_EQ("Open this file with another application (Notepad)", program);
    EXPECT_EQ("plain words\r\n", Get("C:\\Jobs\\notes.bak"));
    EXPECT_EQ("SECTION.INI", doc.TagFile());
    EXPECT_FALSE(doc.IsReadOnly());
    EXPECT_NE(std::string::npos, doc.View().find("plain words"));
}

// The answer wins over the proposal: a .txt name is proposed as kind 3, but kind 2 is chosen and
// the document opens with DOCUMENT.INI.
TEST_F(EditorConvertOfferTest, ConvertedToTheKindChosen) {
    Put("C:\\Jobs\\notes.txt", "words");
    AnswerDialog(2, win::IDOK);
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\notes.txt"));
    EXPECT_EQ("DOCUMENT.INI", doc.TagFile());
}

TEST_F(EditorConvertOfferTest, CancelLeavesTheFileAlone) {
    Put("C:\\Jobs\\notes.sec", "plain words");
    AnswerDialog(1, win::IDCANCEL);
    editor::CQMEditorDoc doc;
    EXPECT_EQ(0, doc.OpenFile("C:\\Jobs\\notes.sec"));
    EXPECT_EQ("plain words", Get("C:\\Jobs\\notes.sec"));
    EXPECT_FALSE(fs::exists(box.HostOf("C:\\Jobs\\notes.bak")));
}

// The opener is set to a path in the sandbox where the test puts no program, so the start fails
// and the message queued below is due.
TEST_F(EditorConvertOfferTest, OtherApplicationThatCannotStartIsReported) {
    ScopedEnv env;
    env.Set("QM_OPENER", (box.Root() / "no-opener").string());
    Put("C:\\Jobs\\notes.txt", "plain words");
    AnswerDialog(0, win::IDOK);
    box.Ui().AnswerMessage(win::IDOK, "Could not open this file with another application.");
    editor::CQMEditorDoc doc;
    EXPECT_EQ(0, doc.OpenFile("C:\\Jobs\\notes.txt"));
    EXPECT_EQ("plain words", Get("C:\\Jobs\\notes.txt"));
}

TEST_F(EditorConvertOfferTest, BatchRunFailsWithoutTheDialog) {
    frame.batch = true;
    Put("C:\\Jobs\\notes.sec", "plain words");
    editor::CQMEditorDoc doc;
    EXPECT_EQ(0, doc.OpenFile("C:\\Jobs\\notes.sec"));
    EXPECT_EQ("plain words", Get("C:\\Jobs\\notes.sec"));
}

}  // namespace
