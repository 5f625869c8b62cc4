// Line layout on the fixed-metric recording context: where lines break, their starts,
// heights, justification, pages and table lines.
#include <gtest/gtest.h>

#include <string>

#include "editor/view/tests/view_fixture.h"
#include "platform/fault.h"
#include "testkit/row_name.h"

namespace {

// Each row pairs a document body with a text dump of the lines it should be laid out into, and the
// whole dump is compared at once. A dump line gives the start kind, page, row on the page, table
// line, x, height and justification, then a bar and the line's text.
struct LayoutCase {
    const char* name;
    std::string body;
    bool tags;
    std::string lines;
};

class EditorViewLayoutTest : public editor_view_test::ViewTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(EditorViewLayoutTest, LinesAsLaidOut) {
    Show(GetParam().body, GetParam().tags);
    EXPECT_EQ(GetParam().lines, Lines());
}

// Both strings must stay above kLayoutCases: they are built at run time in order of definition,
// and the table's rows copy them. Ninety letters overflow a line on their own.
const std::string kLong(70, 'a');
const std::string kWide(90, 'w');

// Lines of "line n" each ended by a return, enough to fill a page and more.
std::string ManyLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "<BRK/>";
    return text;
}

// The lines of ManyLines: with the default page margins of an inch (no printer) a page is
// 811 - (144 - 18) = 685 units high, so 57 lines of 12 fill it and the 58th starts page 2;
// the end tags make a last line of their own.
std::string ManyLinesLaidOut(int count) {
    constexpr int kPerPage = 57;
    std::string out;
    for (int i = 1; i <= count; ++i) {
        const bool second = i > kPerPage;
        out += std::string(i == kPerPage + 1 ? "2" : "0") + " p" + (second ? "2" : "1") + " r" +
               std::to_string(second ? i - kPerPage : i) + " t0 x11 h12 j0|" + (i == 1 ? "<SEC><PRT =1><TXT>" : "") +
               "line " + std::to_string(i) + "\\n\n";
    }
    return out + "0 p2 r" + std::to_string(count - kPerPage + 1) + " t0 x0 h0 j0|</TXT></PRT =1></SEC>\n";
}

// In Glue the comma stays with the word before it although a hidden end tag lies between them, so
// both go to row 2. PageBreak gives start kind 1 to the whole line holding PGE, with the "two" in
// front of it already on page 2. With tags shown, 76 characters stay on one line at x 0.
const LayoutCase kLayoutCases[] = {
    {"OneLine", "<SEC><PRT><TXT>Hello world</TXT></PRT></SEC>", false,
     "0 p1 r1 t0 x11 h12 j0|<SEC><PRT =1><TXT>Hello world</TXT></PRT =1></SEC>\n"},
    {"Glue", "<SEC><PRT><TXT>" + kLong + " <SRF>word</SRF>, more</TXT></PRT></SEC>", false,
     "0 p1 r1 t0 x11 h12 j0|<SEC><PRT =1><TXT>" + kLong +
         " \n"
         "0 p1 r2 t0 x11 h12 j0|<SRF>word</SRF>, more</TXT></PRT =1></SEC>\n"},
    {"ReferenceKeptWhole", "<SEC><PRT><TXT>" + kLong + " <SRF>02 10 00</SRF> more</TXT></PRT></SEC>", false,
     "0 p1 r1 t0 x11 h12 j0|<SEC><PRT =1><TXT>" + kLong +
         " \n"
         "0 p1 r2 t0 x11 h12 j0|<SRF>02 10 00</SRF> more</TXT></PRT =1></SEC>\n"},
    {"Overflow", "<SEC><PRT><TXT>ab " + kWide + " cd</TXT></PRT></SEC>", false,
     "0 p1 r1 t0 x11 h12 j0|<SEC><PRT =1><TXT>ab \n"
     "0 p1 r2 t0 x0 h12 j0|" +
         kWide +
         " \n"
         "0 p1 r3 t0 x11 h12 j0|cd</TXT></PRT =1></SEC>\n"},
    {"Centred", "<SEC><STL>Title<BRK/></STL><PRT><TXT>x</TXT></PRT></SEC>", false,
     "0 p1 r1 t0 x216 h12 j2|<SEC><STL>Title\\n\n"
     "0 p1 r2 t0 x11 h12 j0|</STL><PRT =1><TXT>x</TXT></PRT =1></SEC>\n"},
    {"PageBreak", "<SEC><PRT><TXT>one<BRK/>two<PGE>three</TXT></PRT></SEC>", false,
     "0 p1 r1 t0 x11 h12 j0|<SEC><PRT =1><TXT>one\\n\n"
     "1 p2 r1 t0 x11 h12 j0|two<PGE>three</TXT></PRT =1></SEC>\n"},
    {"FullPage", "<SEC><PRT><TXT>" + ManyLines(70) + "</TXT></PRT></SEC>", false, ManyLinesLaidOut(70)},
    {"Table", "<SEC><PRT><TAB><WBK></WBK><BRL/><BRL/><BRL/></TAB><TXT>after</TXT></PRT></SEC>", false,
     "0 p1 r1 t1 x0 h12 j0|<SEC><PRT =1><TAB>#\n"
     "0 p1 r2 t2 x0 h12 j0|#\n"
     "0 p1 r3 t3 x0 h12 j0|#\n"
     "0 p1 r4 t0 x11 h12 j0|</TAB><TXT>after</TXT></PRT =1></SEC>\n"},
    {"TagsShown", "<SEC><PRT><TXT>Hello " + kLong + "</TXT></PRT></SEC>", true,
     "0 p1 r1 t0 x0 h12 j0|<SEC><PRT =1><TXT>Hello " + kLong + "</TXT></PRT =1></SEC>\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditorViewLayoutTest, ::testing::ValuesIn(kLayoutCases), testkit::RowName());

}  // namespace

namespace {

class EditorViewTextHooksTest : public editor_view_test::ViewTest {};

TEST_F(EditorViewTextHooksTest, LinesFollowMovedTextAndAreCutAtAnInvalidatedOffset) {
    Show("<SEC><PRT><TXT>one<BRK/>two<BRK/>three</TXT></PRT></SEC>");
    ASSERT_EQ(3, view->Lines().Count());
    const int firstEnd = view->Lines()[0].endOffset;
    const int secondEnd = view->Lines()[1].endOffset;
    doc->OnTextMoved(4, At("two"));
    EXPECT_EQ(firstEnd + 4, view->Lines()[0].endOffset);
    EXPECT_EQ(secondEnd + 4, view->Lines()[1].endOffset);
    // The hooks are called directly and the text itself stays as it was, so the shift is undone
    // before At is compared with line offsets again.
    doc->OnTextMoved(-4, At("two"));
    EXPECT_EQ(1, doc->OnTextInvalidated(At("two") + 1));
    EXPECT_EQ(1, view->Lines().Count());
    EXPECT_TRUE(view->LayoutIncomplete());
    EXPECT_EQ(-1, doc->OnTextInvalidated(At("three")));
}

// Memory running out while the lines are laid out: the box names the document, which is
// left unshown and unchanged.
class EditorViewInitialUpdateTest : public editor_view_test::ViewTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
};

TEST_F(EditorViewInitialUpdateTest, ALayoutThatFailsIsReportedAndTheDocumentIsNotShown) {
    using namespace editor_view_test;
    // The missing TXT end tag makes opening repair the text and mark the document modified;
    // without that, the later check for a cleared flag would prove nothing.
    testkit::Sandbox::WriteHost(box.HostOf(kSectionPath), std::string(kSectionHead) + "<SEC><PRT><TXT>abc</PRT></SEC>");
    doc = std::make_unique<editor::CQMEditorDoc>();
    ASSERT_EQ(1, doc->OpenFile(kSectionPath));
    ASSERT_TRUE(doc->IsModified());  // its tagging was repaired
    host = std::make_unique<editor::view::BareViewHost>(win::gdi::MakeRecordingSurface(drawn), 600, 240);
    view = std::make_unique<editor::view::CQMEditorView>();
    // Armed after the document is open, so the failure strikes inside OnInitialUpdate. The answer
    // is queued beforehand too, because the box comes up during that call.
    win::fault::Arm("editor.lines");
    box.Ui().AnswerMessage(win::IDOK, "Unable to open document ");
    EXPECT_FALSE(view->OnInitialUpdate(*doc, *host));
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("Unable to open document " + doc->GetPathName() + ". This document may contain erroneous data.",
              box.Ui().Prompts().back().text);
    EXPECT_EQ("Error Opening Document", box.Ui().Prompts().back().title);
    EXPECT_EQ(static_cast<win::UINT>(win::MB_OK), box.Ui().Prompts().back().type);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(nullptr, doc->GetView());
}

}  // namespace
