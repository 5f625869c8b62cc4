// Format Margins: the range check in both units, the keys it writes and deletes, the tab
// width, and the view taking the new page margins.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/editor_app.h"
#include "editor/view/margins.h"
#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// A short section is shown first, so there is a view to open the dialog from and to take the
// margins afterwards. Tests hand Run the steps to carry out on the dialog, then read the outcome
// from SECTION.INI through Key, and from the view or the document's tag definitions.
class MarginsTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        Show("<SEC><PRT>Part one</PRT></SEC>");
    }
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    std::string Key(const char* section, const char* key) {
        // The default "(none)" comes back when the key is absent, which lets a test tell a deleted
        // key from a stored value.
        return editor::CQMEditorApp::GetProfileString(section, key, "(none)", 64, "SECTION.INI");
    }
    // Runs Format Margins with the steps on the dialog, then OK; a box the steps show
    // is answered OK when its text is given.
    void Run(std::function<void(CFmtMarg&)> steps, const std::string& message = {}) {
        // The steps are queued here and run later, when OnFormatMargins shows the form; a message
        // answer must be queued before that call as well. The cast to a reference throws if a form
        // of another class comes up.
        box.Ui().AnswerForm("CFmtMarg", [steps](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<CFmtMarg&>(form);
            steps(dialog);
            dialog.OnOK();
            return win::IDOK;
        });
        if (!message.empty()) box.Ui().AnswerMessage(win::IDOK, message);
        view->OnFormatMargins();
    }
    int TagIndex(const std::string& name, CFmtMarg& dialog) {
        for (std::size_t i = 0; i < dialog.Tags().size(); ++i)
            if (dialog.Tags()[i].def->Name() == name) return static_cast<int>(i);
        // A tag that is not listed gives -1, which callers pass straight to OnSelectTag, so they
        // must name tags the dialog has.
        return -1;
    }
};

struct PageCase {
    const char* name;
    std::string top;
    std::string tabs;
    std::string topKey;
    std::string tabsKey;
    double viewTop;
};

class MarginsPageTest : public MarginsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MarginsPageTest, StoresTheTopMarginAndTheTabWidth) {
    const PageCase& c = GetParam();
    Run([&c](CFmtMarg& dialog) {
        // A failed ASSERT inside the lambda leaves just the lambda; Run still presses OK and the
        // checks after it still run.
        ASSERT_TRUE(dialog.OnLeaveMargin(CFmtMarg::kTop, c.top));
        dialog.OnLeaveTabs(c.tabs);
    });
    EXPECT_EQ(c.topKey, Key("MARGINS", "TOP"));
    EXPECT_EQ(c.tabsKey, Key("DESKTOP", "TABS"));
    EXPECT_DOUBLE_EQ(c.viewTop, view->TopMargin());
}

// A top margin of one inch is the default and is kept by having no key, while a tab width of 3 is
// written out although Default All gives 3 too. Margins are stored with two decimals, so "2"
// becomes "2.00".
const PageCase kPageCases[] = {
    {"OneInchDeletesTheKey", "1.00", "3", "(none)", "3", 1.0},
    {"JustOverOneIsWritten", "1.01", "4", "1.01", "4", 1.01},
    {"NineteenBlanksStored", "2", "19", "2.00", "19", 2.0},
    // The box shows at most 19 blanks: wider widths are not taken.
    {"TwentyFiveNotStored", "2", "25", "2.00", "(none)", 2.0},
    {"ThirtyNotStored", "2", "30", "2.00", "(none)", 2.0},
};
INSTANTIATE_TEST_SUITE_P(Cases, MarginsPageTest, ::testing::ValuesIn(kPageCases), testkit::RowName());

TEST_F(MarginsTest, MillimetresTakeUpTo101Point60) {
    view->Options().units = 2;
    Run(
        [](CFmtMarg& dialog) {
            EXPECT_TRUE(dialog.Millimetres());
            EXPECT_EQ("25.40", dialog.TopText());
            // The limit is four inches: 101.60 / 25.4 is exactly 4.00, and 101.70 is just over.
            // The key below holds inches whatever unit the dialog shows.
            EXPECT_FALSE(dialog.OnLeaveMargin(CFmtMarg::kBottom, "101.70"));
            EXPECT_TRUE(dialog.OnLeaveMargin(CFmtMarg::kBottom, "101.60"));
        },
        "Margin value of 101.70 is out of the acceptable range ( 0.00 to 101.60).");
    EXPECT_EQ("4.00", Key("MARGINS", "BOT"));
    // The form counts as the first prompt, so the range message is at index 1.
    ASSERT_EQ(2u, box.Ui().Prompts().size());
    EXPECT_EQ("Invalid Margin Value", box.Ui().Prompts()[1].title);
}

TEST_F(MarginsTest, CancelPressedAfterABadValueStoresNothing) {
    // Run is not used because it presses OK. With the range check disarmed the bad 9 is accepted
    // without a box, and leaving by Cancel must then keep it out of both the file and the view.
    box.Ui().AnswerForm("CFmtMarg", [](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CFmtMarg&>(form);
        dialog.DisarmRangeCheck();
        EXPECT_TRUE(dialog.OnLeaveMargin(CFmtMarg::kTop, "9"));
        return win::IDCANCEL;
    });
    view->OnFormatMargins();
    EXPECT_EQ("(none)", Key("MARGINS", "TOP"));
    EXPECT_DOUBLE_EQ(1.0, view->TopMargin());
}

TEST_F(MarginsTest, TagMarginsAreWrittenCentredOrDeleted) {
    Run([this](CFmtMarg& dialog) {
        // Left and right margins go to the tag selected last, so the selection has to come before
        // them.
        dialog.OnSelectTag(TagIndex("PRT", dialog));
        ASSERT_TRUE(dialog.OnLeaveMargin(CFmtMarg::kLeft, "0.5"));
        ASSERT_TRUE(dialog.OnLeaveMargin(CFmtMarg::kRight, "0.25"));
        dialog.OnSelectTag(TagIndex("TTL", dialog));
        dialog.OnCenter(true);
    });
    EXPECT_EQ("0.50,0.25", Key("MARGINS", "PRT"));
    EXPECT_EQ("0,0,CENTER", Key("MARGINS", "TTL"));
    Run([this](CFmtMarg& dialog) {
        const int prt = TagIndex("PRT", dialog);
        dialog.OnSelectTag(prt);
        // The second run starts from what the first one stored. Setting both sides to zero deletes
        // the key and also clears the margins on the tag definition in the open document.
        EXPECT_EQ(" 0.50", dialog.LeftText());
        ASSERT_TRUE(dialog.OnLeaveMargin(CFmtMarg::kLeft, "0"));
        ASSERT_TRUE(dialog.OnLeaveMargin(CFmtMarg::kRight, "0.00"));
    });
    EXPECT_EQ("(none)", Key("MARGINS", "PRT"));
    editor::TagDef* prt = doc->FindTagDef("PRT");
    ASSERT_NE(nullptr, prt);
    EXPECT_FALSE(prt->Font(editor::kFontMargins));
}

TEST_F(MarginsTest, DefaultAllResetsThePageAndEveryTag) {
    Run([this](CFmtMarg& dialog) {
        dialog.OnSelectTag(TagIndex("PRT", dialog));
        dialog.OnLeaveMargin(CFmtMarg::kLeft, "2");
        dialog.OnLeaveMargin(CFmtMarg::kTop, "2");
        // Values are entered first so that there is something to reset. Each tag is then marked
        // changed, not just PRT, which was edited.
        dialog.OnDefaultAll();
        EXPECT_DOUBLE_EQ(1.0, dialog.Top());
        EXPECT_EQ(3, dialog.Tabs());
        for (const CFmtMarg::TagMargins& tag : dialog.Tags()) EXPECT_TRUE(tag.changed);
    });
    EXPECT_EQ("(none)", Key("MARGINS", "TOP"));
    EXPECT_NE("2.00,0.00", Key("MARGINS", "PRT"));
}

}  // namespace
