// The lookups of a document: an element's plain content, the lookup key of report
// documents and the reference list of the Reference Article.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/tests/edit_fixture.h"

namespace {

// The fixture supplies the open document as doc and turns short descriptions into offsets with
// Pos. Content adds the checks that every successful forward lookup has to pass, so the tests
// below compare only the text.
class EditorLookupsTest : public editor_test::EditorDocumentEditTest {
protected:
    // The content of the n-th begin tag of that text, searched forward from the start.
    std::optional<std::string> Content(const std::string& tag, int n = 1, int size = 0) {
        // Pos gets the tag with its count appended, so "<TXT>" with n = 2 becomes "<TXT>2", the
        // second such tag.
        int at = Pos(tag + std::to_string(n));
        const editor::StackEntry* e = doc->EntryAt(at);
        int offset = -1;
        int start = -1;
        // The offset is passed in as -1 and comes back rewritten. On success it holds the position
        // of the begin tag, and start holds the first position behind that tag's marker. Neither
        // is checked when no text comes back.
        std::optional<std::string> text = e->GetContentText(*doc, offset, 1, &start, size);
        if (text) {
            EXPECT_EQ(at, offset);
            EXPECT_EQ(at + editor::kMarkerLength, start);
        }
        return text;
    }
};

TEST_F(EditorLookupsTest, ContentTextLeavesOutTagsAndDeletedText) {
    Open("<SEC><PRT><TXT>one <DEL>gone</DEL>two<BRK/>three</TXT></PRT><END></SEC>", false);
    // The deleted word vanishes without leaving a gap of its own, and <BRK/> turns into a line
    // break.
    EXPECT_EQ(std::optional<std::string>("one two\r\nthree"), Content("<TXT>"));
    // A size of 5 gives four characters, one fewer than the size, while the default 0 sets no
    // limit.
    EXPECT_EQ(std::optional<std::string>("one "), Content("<TXT>", 1, 5));
    // An element without content gives no value at all, which callers must tell apart from an
    // empty string.
    EXPECT_EQ(std::nullopt, Content("<END>"));
}

TEST_F(EditorLookupsTest, ContentTextSearchesBackwardFromTheOffset) {
    Open("<SEC><PRT><TXT>first</TXT><TXT>second</TXT></PRT></SEC>", false);
    const editor::StackEntry* second = doc->EntryAt(Pos("<TXT>2"));
    // With direction -1 the search runs toward the start, so the offset begins at the document's
    // end. It finishes on the tag of the second element, and the start pointer may be null.
    int offset = doc->Length();
    EXPECT_EQ(std::optional<std::string>("second"), second->GetContentText(*doc, offset, -1, nullptr, 0));
    EXPECT_EQ(Pos("<TXT>2"), offset);
}

TEST_F(EditorLookupsTest, ArticleReferencesOfPartOne) {
    Open(
        "<SEC><STL>Concrete</STL><PRT><SPT><REF><ORG>Zeta Society (ZS)</ORG><RID>Z 2</RID>"
        "<RTL>Zinc</RTL><RID>A 1</RID><RTL>Alum</RTL></REF><REF><ORG>alpha (A)</ORG>"
        "<RID>K 9</RID></REF></SPT></PRT><PRT><SPT><REF><ORG>Late</ORG><RID>L</RID></REF>"
        "</SPT></PRT></SEC>",
        false);
    // Only the first PRT counts, so "Late" from the second one is missing and two organizations
    // remain. They come back sorted without regard to case: "alpha" precedes "Zeta" although it is
    // read later and a plain byte comparison would put the capital first.
    editor::QmRef* list = doc->GetArticleReferences(true, false);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ("Concrete", doc->SectionTitle());
    EXPECT_TRUE(doc->ReferencesValid());
    ASSERT_EQ(2u, list->Organizations().size());
    const editor::ORGRECORD& alpha = list->Organizations()[0];
    EXPECT_EQ("alpha (A)", alpha.name);
    // The single letter in "(A)" is not taken as an abbreviation, whereas "(ZS)" below is. The
    // name keeps its parentheses either way.
    EXPECT_EQ("", alpha.abbreviation);
    ASSERT_EQ(1u, alpha.keys.size());
    EXPECT_EQ("K 9", alpha.keys[0].key);
    EXPECT_EQ("", alpha.keys[0].title);
    const editor::ORGRECORD& zeta = list->Organizations()[1];
    EXPECT_EQ("ZS", zeta.abbreviation);
    ASSERT_EQ(2u, zeta.keys.size());
    // Keys are sorted within their organization, so "A 1" moves ahead of "Z 2". Each keeps the RTL
    // that followed its RID, and a key without one, such as "K 9", has an empty title.
    EXPECT_EQ("A 1", zeta.keys[0].key);
    EXPECT_EQ("Alum", zeta.keys[0].title);
    EXPECT_EQ("Z 2", zeta.keys[1].key);
    EXPECT_EQ("Zinc", zeta.keys[1].title);
    // A repeated call hands back the same list object, and its address stays the same even after
    // the references have been marked invalid.
    EXPECT_EQ(list, doc->GetArticleReferences(true, false));
    doc->SetReferencesValid(false);
    EXPECT_EQ(list, doc->GetArticleReferences(false, true));
}

// A reference file refuses to build its list unless forced: the unforced build returns 0 and the
// getter gives null. After the forced build the list holds the file's single organization.
TEST_F(EditorLookupsTest, ReferenceFileGetsAListOnlyWhenForced) {
    testkit::Sandbox::WriteHost(
        box.HostOf("C:\\Jobs\\01420.sec"),
        std::string(editor_test::kHead) + "<SEC><PRT><SPT><REF><ORG>Org</ORG><RID>R</RID></REF></SPT></PRT></SEC>");
    editor::CQMEditorDoc file;
    ASSERT_EQ(1, file.OpenFile("C:\\Jobs\\01420.sec"));
    EXPECT_TRUE(file.IsReferenceFile());
    EXPECT_EQ(0, file.BuildArticleReferences(false));
    EXPECT_EQ(nullptr, file.GetArticleReferences(false, false));
    EXPECT_EQ(1, file.BuildArticleReferences(true));
    ASSERT_NE(nullptr, file.GetArticleReferences(false, true));
    EXPECT_EQ(1u, file.GetArticleReferences(false, true)->Organizations().size());
}

// One report file and the answers expected for it. A null tag means that the lookup must return
// null, and sectionReportTag is the answer when the second argument of GetLookupTagName is true.
struct LookupCase {
    const char* name;
    const char* file;
    int kind;
    const char* tag;
    const char* sectionReportTag;
    int mode;
};

// The parameter comes in through WithParamInterface because the base fixture is already a test
// class; TestWithParam would bring in a second one.
class EditorReportLookupTest : public editor_test::EditorDocumentTest,
                               public ::testing::WithParamInterface<LookupCase> {};

TEST_P(EditorReportLookupTest, GivesTheKeyTagOfTheReport) {
    const LookupCase& c = GetParam();
    const std::string path = std::string("C:\\Jobs\\") + c.file;
    // The content is the same for all cases, so the kind can only come from the file name. The
    // upper-case BRKTVER.RPT shows that the case of the name does not matter.
    testkit::Sandbox::WriteHost(box.HostOf(path), "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC>x</DOC>");
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile(path.c_str()));
    EXPECT_EQ(c.kind, doc.GetLookupKind());
    // Null is turned into readable text first, since a std::string must not be built from a null
    // pointer and comparing two char pointers would compare addresses.
    auto text = [](const char* tag) { return std::string(tag != nullptr ? tag : "(none)"); };
    // An argument of -1 stands for the document's own kind; other values ask about a given kind,
    // as the last test does without opening a file.
    EXPECT_EQ(text(c.tag), text(doc.GetLookupTagName(-1, false)));
    EXPECT_EQ(text(c.sectionReportTag), text(doc.GetLookupTagName(-1, true)));
    EXPECT_EQ(c.mode, doc.GetLookupMode(-1));
}

// Kind 5 is the one case here whose tag depends on the flag: SRF normally, none for a section
// report. Kind 1 is the one with mode 0, and a file that is no known report has kind -1, no tag
// and mode 1.
INSTANTIATE_TEST_SUITE_P(Reports, EditorReportLookupTest,
                         ::testing::Values(LookupCase{"address", "addrver.rpt", 0, "ORG", "ORG", 1},
                                           LookupCase{"brackets", "BRKTVER.RPT", 1, nullptr, nullptr, 0},
                                           LookupCase{"references", "refver.rpt", 4, "RID", "RID", 1},
                                           LookupCase{"sections", "sectver.rpt", 5, "SRF", nullptr, 1},
                                           LookupCase{"submittals", "submrprt.rpt", 8, "SUB", "SUB", 1},
                                           LookupCase{"titles", "ttldiffs.rpt", 10, "RTL", "RTL", 1},
                                           LookupCase{"no_report", "other.rpt", -1, nullptr, nullptr, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditorReportLookup, KindsOutOfRangeHaveNoTag) {
    editor::CQMEditorDoc doc;
    // Kind 11 lies just past the highest kind in the table above, 10, and has no tag. The mode has
    // no such empty answer: an out-of-range kind like 12 gets 1.
    EXPECT_EQ(nullptr, doc.GetLookupTagName(11, false));
    EXPECT_EQ(std::string("TST"), doc.GetLookupTagName(9, false));
    EXPECT_EQ(0, doc.GetLookupMode(1));
    EXPECT_EQ(1, doc.GetLookupMode(12));
}

}  // namespace
