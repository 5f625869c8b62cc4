// Display options: where they come from, what is written back, and the View commands.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/editor_app.h"
#include "editor/view/tests/view_fixture.h"

namespace {

using editor::CQMEditorApp;
using namespace editor::view;

// Works on the DESKTOP section of SECTION.INI from both sides: a test sets keys, opens a view
// through Open, and reads the keys again once the view is destroyed.
class EditorViewOptionsTest : public editor_view_test::ViewTest {
protected:
    // The default "none" tells a key that was never written from one that holds "0".
    static std::string Desktop(const char* key) {
        return CQMEditorApp::GetProfileString("DESKTOP", key, "none", 64, "SECTION.INI");
    }
    // Has to be called before Open, because the view takes these values in its initial update.
    static void SetDesktop(const char* key, const char* value) {
        CQMEditorApp::WriteProfileString("DESKTOP", key, value, "SECTION.INI");
    }
    // Opens the body with the frame's values, as the initial update reads them.
    void Open(const std::string& body, ViewFrameValues* values, const char* path = editor_view_test::kSectionPath) {
        // The order matters: the file must exist before the document opens it, and the frame must
        // be set before OnInitialUpdate, which reads its values. A null frame leaves SECTION.INI
        // as the source of the options.
        testkit::Sandbox::WriteHost(box.HostOf(path), std::string(editor_view_test::kSectionHead) + body);
        doc = std::make_unique<editor::CQMEditorDoc>();
        ASSERT_EQ(1, doc->OpenFile(path));
        host = std::make_unique<BareViewHost>(win::gdi::MakeRecordingSurface(drawn), 360, 96);
        view = std::make_unique<CQMEditorView>();
        view->SetFrame(values);
        ASSERT_TRUE(view->OnInitialUpdate(*doc, *host));
    }
    // Looks at the tag definition of the document now open, where the view options leave their
    // effect, and not at the drawn lines.
    bool Hidden(const char* tag) { return (doc->FindTagDef(tag)->FontFlags() & editor::kFontHidden) != 0; }
};

// Holds the same kind of measure once in ENG and once in MET, so that a units setting hides one
// and leaves the other.
const std::string kBody = "<SEC><PRT><TXT>a<ENG>1 in</ENG><MET>25 mm</MET></TXT></PRT></SEC>";

TEST_F(EditorViewOptionsTest, TheFileGivesTheOptionsAndTakesThemBack) {
    SetDesktop("TAGS", "1");
    // With 2 the metric text is the one kept: ENG is hidden below and MET is not.
    SetDesktop("UNITS", "2");
    SetDesktop("TABS", "5");
    Open(kBody, nullptr);
    EXPECT_EQ(1, view->Options().tags);
    EXPECT_EQ(2, view->Options().units);
    EXPECT_EQ(5, view->TabWidth());
    EXPECT_TRUE(Hidden("ENG"));
    EXPECT_FALSE(Hidden("MET"));
    EXPECT_EQ(1.0, view->TopMargin());
    view->OnViewOption(kViewNotes);
    // Destroying the view is what writes the options back, so the file can be checked only after
    // this line. NOTES then holds the option just switched on, and TAGS its old value.
    view.reset();
    EXPECT_EQ("1", Desktop("NOTES"));
    EXPECT_EQ("1", Desktop("TAGS"));
    EXPECT_EQ("0", Desktop("REDLINING"));
}

TEST_F(EditorViewOptionsTest, CommandLineOptionsAreNotWrittenBack) {
    SetDesktop("TAGS", "0");
    ViewFrameValues frame;
    // Marks the values as coming from the command line, so tags = 1 wins over the 0 in the file.
    // The view sets the mark back to 0 once it has taken them, so they serve one document only.
    frame.optionsSource = 1;
    frame.tags = 1;
    Open(kBody, &frame);
    EXPECT_EQ(1, view->Options().tags);
    EXPECT_EQ(0, frame.optionsSource);
    view.reset();
    // The view ran with tags shown, yet the file keeps its 0, and NOTES was not even created:
    // nothing was written back.
    EXPECT_EQ("0", Desktop("TAGS"));
    EXPECT_EQ("none", Desktop("NOTES"));
    EXPECT_EQ("0", Desktop("RETURNS"));
}

TEST_F(EditorViewOptionsTest, ALogOpensWithTagsHiddenUnlessALinkWasFollowed) {
    SetDesktop("TAGS", "1");
    Open(kBody, nullptr, "C:\\Jobs\\validationlog_VIEW.log");
    // The file asks for tags, but the name of the log overrides it.
    EXPECT_EQ(0, view->Options().tags);
    ViewFrameValues frame;
    // With this flag the same log and the same file setting give the opposite result.
    frame.showTagsInNextDocument = true;
    // The view goes before the document it was opened on. Closing it may write its options back,
    // so TAGS is set again below before the second opening.
    view.reset();
    doc.reset();
    SetDesktop("TAGS", "1");
    Open(kBody, &frame, "C:\\Jobs\\validationlog_VIEW.log");
    EXPECT_EQ(1, view->Options().tags);
}

TEST_F(EditorViewOptionsTest, UnitsAndRevisionsHideTheirTags) {
    Open(kBody, nullptr);
    struct Row {
        int command;
        bool engHidden, metHidden, delHidden;
    };
    // The rows run one after another on the same view, so their order counts. The two revision
    // rows start from English units and keep MET hidden, while DEL is shown by the first and
    // hidden again by the second.
    const Row rows[] = {
        {kViewBoth, false, false, true},      {kViewMetric, true, false, true},    {kViewEnglish, false, true, true},
        {kViewRevisions, false, true, false}, {kViewRevisions, false, true, true},
    };
    for (const Row& row : rows) {
        view->OnViewOption(row.command);
        EXPECT_EQ(row.engHidden, Hidden("ENG")) << row.command;
        EXPECT_EQ(row.metHidden, Hidden("MET")) << row.command;
        EXPECT_EQ(row.delHidden, Hidden("DEL")) << row.command;
    }
}

TEST_F(EditorViewOptionsTest, NumericParagraphsTogglesTheStyle) {
    Open(kBody, nullptr);
    // The command switches between a style and its numeric partner ten higher, so 2 becomes 12 and
    // the second call brings back 2.
    doc->SetNumberingStyle(2);
    view->OnViewOption(kViewNumericParagraphs);
    EXPECT_EQ(12, doc->NumberingStyle());
    view->OnViewOption(kViewNumericParagraphs);
    EXPECT_EQ(2, doc->NumberingStyle());
}

TEST_F(EditorViewOptionsTest, TagsRelayOutAndSetTheScrollRange) {
    Open(kBody, nullptr);
    // Copied into an int before the command, because showing the tags lays the lines out again.
    const int plain = view->Lines()[0].remainingWidth;
    view->OnViewOption(kViewTags);
    EXPECT_EQ(100, host->scrollMax[SB_HORZ]);
    EXPECT_EQ(1, host->tagBar[kViewTags]);
    EXPECT_EQ(plain, view->Lines()[0].remainingWidth);
}

TEST_F(EditorViewOptionsTest, ZoomStaysBetween72And240) {
    Open(kBody, nullptr);
    EXPECT_EQ(96, view->Zoom());
    // Two steps lead from 96 to 120, as the next test shows. At that pace 240 is reached after 12
    // steps and 72 from there after 14, so 20 steps press on against the limit in both directions.
    for (int i = 0; i < 20; ++i) view->OnViewZoomIn();
    EXPECT_EQ(240, view->Zoom());
    for (int i = 0; i < 20; ++i) view->OnViewZoomOut();
    EXPECT_EQ(72, view->Zoom());
}

TEST_F(EditorViewOptionsTest, TheCaretFollowsTheZoom) {
    Open(kBody, nullptr);
    // The view needs the focus before the host has a caret whose size and place can be read.
    view->OnSetFocus();
    // Moves the caret away from the start of the line, so that its x has a distance to scale.
    view->MoveCaretRight(true);
    const int height = host->caretHeight;
    const int x = host->caret.x;
    // A height of 0 would satisfy the comparisons below whatever the zoom did.
    ASSERT_GT(height, 0);
    view->OnViewZoomIn();
    view->OnViewZoomIn();
    // Two steps make 120 out of 96, so a caret 16 pixels high becomes 16 * 120 / 96 = 20. One
    // pixel of tolerance covers the rounding.
    EXPECT_NEAR(height * 120 / 96, host->caretHeight, 1);
    EXPECT_NEAR(x * 120 / 96, host->caret.x, 1);
    view->OnViewZoomOut();
    view->OnViewZoomOut();
    EXPECT_NEAR(height, host->caretHeight, 1);
}

}  // namespace

namespace {

using namespace editor::view;

// Adds the check that queued answers were used, so a notice that is expected but never appears
// makes the test fail.
class EditorViewFirstPaintTest : public editor_view_test::ViewTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
};

TEST_F(EditorViewOptionsTest, AViewOptionKeepsASelectionUnlessItsEndsAreHidden) {
    DisplayOptions notes;
    // The note has to be visible at first, so that its text can be selected and then hidden by the
    // second command.
    notes.notes = 1;
    Show("<SEC><PRT><TXT>abc def<NTE>a note</NTE> ghi</TXT></PRT></SEC>", notes, 600, 240);
    view->SetSelection(At("abc"), At("def"));
    // Revisions change only what is redlined; neither end of the selection lies there, so the
    // selection and the caret at its end survive the new layout.
    ASSERT_TRUE(view->OnViewOption(kViewRevisions));
    EXPECT_TRUE(view->SelectionShown());
    EXPECT_EQ(At("def"), view->CaretOffset());
    view->SetSelection(At("a note"), At("note"));
    // Switches the notes off again. Both ends of the selection lie in the note that disappears, so
    // there is no place left to show it.
    ASSERT_TRUE(view->OnViewOption(kViewNotes));
    EXPECT_FALSE(view->SelectionShown());
}

TEST_F(EditorViewFirstPaintTest, RepairedTaggingIsNoticedOnceAtTheFirstPaint) {
    // The end tag of the TXT is missing and is added while loading, which is why the document
    // counts as modified before anything is typed.
    Show("<SEC><PRT><TXT>abc</PRT></SEC>");
    ASSERT_TRUE(doc->IsModified());
    // The answer is queued after Show because the notice belongs to the first OnDraw and not to
    // the loading. The second OnDraw must leave the number of prompts at 1.
    box.Ui().AnswerMessage(win::IDOK, "Tagging errors corrected in source document text");
    view->OnDraw();
    EXPECT_EQ("Notice", box.Ui().Prompts().back().title);
    view->OnDraw();
    EXPECT_EQ(1u, box.Ui().Prompts().size());
}

TEST_F(EditorViewFirstPaintTest, AReadOnlyDocumentIsWarnedOfWhenSaveAsIsUnavailable) {
    box.AddDrive('R', {.readOnly = true});
    // Written through the host folder, because the document only ever sees the file on drive R,
    // which is read-only.
    testkit::Sandbox::WriteHost(box.DriveFolder('R') / "a.sec",
                                std::string(editor_view_test::kSectionHead) + "<SEC><PRT><TXT>abc</TXT></PRT></SEC>");
    // A new document, host and view are made in each pass, so the second starts with a first paint
    // of its own. The prompts are counted over both passes, so the quiet case has to run first: it
    // expects 0, the other 1.
    for (const bool noSaveAs : {false, true}) {
        editor::CQMEditorDoc readOnly;
        ASSERT_EQ(1, readOnly.OpenFile("R:\\a.sec"));
        ASSERT_TRUE(readOnly.IsReadOnly());
        BareViewHost bare(win::gdi::MakeRecordingSurface(drawn), 600, 240);
        CQMEditorView shown;
        ViewFrameValues values;
        values.noNewOrSaveAs = noSaveAs;
        shown.SetFrame(&values);
        ASSERT_TRUE(shown.OnInitialUpdate(readOnly, bare));
        if (noSaveAs) box.Ui().AnswerMessage(win::IDOK, "This is a read-only document, and the Save As command");
        shown.OnDraw();
        // Drawn a second time to show that the warning is not repeated.
        shown.OnDraw();
        EXPECT_EQ(noSaveAs ? 1u : 0u, box.Ui().Prompts().size());
    }
    EXPECT_EQ("WARNING", box.Ui().Prompts().back().title);
    EXPECT_EQ(win::MB_OK | win::MB_ICONSTOP, box.Ui().Prompts().back().type);
}

// A loaded backup copy marks the document changed, which is no repair: only a backup whose
// tagging was repaired as it loaded is noticed.
struct BackupLoad {
    const char* name;
    const char* backup;
    // Counts only the notices about repaired tagging; the question about the backup is added in
    // the test.
    std::size_t notices;
};

class EditorViewBackupNoticeTest : public EditorViewFirstPaintTest, public ::testing::WithParamInterface<BackupLoad> {};

TEST_P(EditorViewBackupNoticeTest, TheNoticeFollowsTheRepairNotTheBackup) {
    // The backup has to lie beside the document before Show opens it, since the question comes
    // during loading. For the same reason its answer is queued before Show, and that for the
    // notice after it.
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\VIEW.SE$"),
                                std::string(editor_view_test::kSectionHead) + GetParam().backup);
    box.Ui().AnswerMessage(win::IDYES, "Automatic backup copy of this file has been found.  Load the backup copy?");
    Show("<SEC><PRT><TXT>saved</TXT></PRT></SEC>");
    ASSERT_TRUE(doc->IsModified());
    if (GetParam().notices > 0) box.Ui().AnswerMessage(win::IDOK, "Tagging errors corrected in source document text");
    view->OnDraw();
    // The 1 is the question about the backup, so a clean backup ends with one prompt and a
    // repaired one with two.
    EXPECT_EQ(1 + GetParam().notices, box.Ui().Prompts().size());
}

// Both backups leave the document modified; only the second lacks the end tag of its TXT and so
// needs a repair.
INSTANTIATE_TEST_SUITE_P(Loads, EditorViewBackupNoticeTest,
                         ::testing::Values(BackupLoad{"Clean", "<SEC><PRT><TXT>backup</TXT></PRT></SEC>", 0},
                                           BackupLoad{"Repaired", "<SEC><PRT><TXT>backup</PRT></SEC>", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
