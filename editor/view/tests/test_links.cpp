// Following links: an SRF's section in the document's folder, a URL's address through the
// opener, a validation log's line; what a document's text names outside its folder, and
// any address that is no web or mail address or document file, is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "editor/view/link_opener.h"
#include "editor/view/tests/view_fixture.h"
#include "platform/state.h"
#include "testkit/row_name.h"
#include "testkit/scoped_env.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// Links leave the view by two ways, and the fixture catches both. Files meant for the editor go to
// a stub that notes the path in opened and returns no view; addresses meant for the outside go to
// a shell script that appends them to the file opened_. Tests place the caret in a link, queue the
// answer to the box they expect, then call FollowLinkAtCaret and look at its result and at both
// records.
class LinkTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        opened_ = box.Root() / "opened.txt";
        const std::filesystem::path opener = box.Root() / "opener.sh";
        // Appending keeps the addresses of several calls in the order they arrive, one a line. The
        // quotes around the argument keep an address with blanks in one piece.
        testkit::Sandbox::WriteHost(opener, "#!/bin/sh\necho \"$1\" >> '" + opened_.string() + "'\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        env_.Set("QM_OPENER", opener.string());
        win::ResetPlatformState();
    }
    // The stub captures this fixture, so it has to be taken out before the fixture is destroyed;
    // otherwise a later call would reach a dead object.
    void TearDown() override {
        SetDocumentViewOpener(nullptr);
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    void ShowAt(const std::string& body, const char* path = editor_view_test::kSectionPath) {
        Show("<SEC><PRT><TXT>" + body + "</TXT></PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240, path);
        // Returning no view makes the editor report that the file could not be opened. That is why
        // tests of section references expect 0 from FollowLinkAtCaret even when the right path was
        // asked for.
        SetDocumentViewOpener([this](const std::string& path) -> CQMEditorView* {
            opened.push_back(path);
            return nullptr;
        });
    }
    // The addresses the opener was given, one a line, once it has run.
    std::string Opened(std::size_t lines) {
        // Polls for up to about three seconds, 300 waits of 10 ms, since the script runs as a
        // process of its own. Counting line ends rather than text means a half-written last
        // address does not count. When time runs out, whatever has arrived is returned and the
        // caller's comparison fails. Asking for 0 lines returns at once.
        for (int i = 0; i < 300; ++i) {
            const std::string text = std::filesystem::exists(opened_) ? testkit::Sandbox::ReadHost(opened_) : "";
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::filesystem::exists(opened_) ? testkit::Sandbox::ReadHost(opened_) : "";
    }
    void Touch(const char* path) { testkit::Sandbox::WriteHost(box.HostOf(path), "x"); }

    std::vector<std::string> opened;  // the files the editor was asked to open
    std::filesystem::path opened_;
    ScopedEnv env_;
};

TEST_F(LinkTest, ASectionReferenceOpensItsFileInTheSameFolder) {
    Touch("C:\\Jobs\\0 40 00.sec");
    ShowAt("see <SRF>0 40 00</SRF> here");
    view->SetCaretOffset(At("40"));
    // The folder differs in case from the one Touch was given, yet the file is found: the box says
    // it could not be opened, not that it could not be found.
    box.Ui().AnswerMessage(win::IDOK, "Could not open file C:\\JOBS\\0 40 00.sec.");
    EXPECT_EQ(0, view->FollowLinkAtCaret(true));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ("C:\\JOBS\\0 40 00.sec", opened[0]);
    // No view of it could be had: the user is told, the link counts as not followed.
    EXPECT_EQ("Error Opening File", box.Ui().Prompts().back().title);
}

struct RefusedName {
    const char* name;
    const char* text;
};

class RefusedSectionNameTest : public LinkTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(RefusedSectionNameTest, IsReportedMissingAndNothingOpens) {
    // These two files are what the names with a parent folder and a subfolder would reach from
    // C:\Jobs. With them in place, the refusal must come from the form of the name and not from a
    // missing file.
    Touch("C:\\Other.sec");
    Touch("C:\\Jobs\\sub\\x.sec");
    ShowAt(std::string("see <SRF>") + GetParam().text + "</SRF> here");
    view->SetCaretOffset(At(GetParam().text) + 1);
    box.Ui().AnswerMessage(win::IDOK, "Could not find file");
    EXPECT_EQ(0, view->FollowLinkAtCaret(true));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ("File Not Found", box.Ui().Prompts().back().title);
}

// The last name is well formed and merely has no file; it ends in the same box as the refused
// ones.
INSTANTIATE_TEST_SUITE_P(Names, RefusedSectionNameTest,
                         ::testing::Values(RefusedName{"ParentFolder", "..\\Other"}, RefusedName{"SubFolder", "sub\\x"},
                                           RefusedName{"Drive", "C:x"}, RefusedName{"Wildcard", "0 4*"},
                                           RefusedName{"Missing", "9 99 99"}),
                         testkit::RowName());

TEST_F(LinkTest, WebAndMailAddressesGoToTheOpenerAndAUrlWithoutHrefOpensItsText) {
    // The blanks around the first address must be gone when it reaches the opener. The second URL
    // has no HREF, so its text serves as the address.
    ShowAt("<URL HREF=\" https://example.test/a \">site</URL> and <URL>mailto:desk@example.test</URL>");
    view->SetCaretOffset(At("site") + 1);
    EXPECT_EQ(1, view->FollowLinkAtCaret(true));
    // The opener runs apart from the editor: let the first address land before the second is sent.
    EXPECT_EQ("https://example.test/a\n", Opened(1));
    view->SetCaretOffset(At("desk") + 1);
    EXPECT_EQ(1, view->FollowLinkAtCaret(true));
    EXPECT_EQ("https://example.test/a\nmailto:desk@example.test\n", Opened(2));
    // Without hyperlinks (Open Referenced Section) a URL is not followed.
    EXPECT_EQ(0, view->FollowLinkAtCaret(false));
}

struct RefusedAddress {
    const char* name;
    const char* href;
};

class RefusedAddressTest : public LinkTest, public ::testing::WithParamInterface<RefusedAddress> {};

TEST_P(RefusedAddressTest, IsNotOpened) {
    // The program, the script and the text file all exist, so they are refused for their kind or,
    // with notes.txt, for being given without a folder. The row with none.txt covers a permitted
    // kind whose file is absent.
    Touch("C:\\Jobs\\run.exe");
    Touch("C:\\Jobs\\run.sh");
    Touch("C:\\Jobs\\notes.txt");
    ShowAt(std::string("<URL HREF=\"") + GetParam().href + "\">go</URL>");
    view->SetCaretOffset(At("go") + 1);
    box.Ui().AnswerMessage(win::IDOK, "This hyperlink is not opened: ");
    EXPECT_EQ(0, view->FollowLinkAtCaret(true));
    EXPECT_EQ("Browse to Hyperlink", box.Ui().Prompts().back().title);
    // Zero lines are satisfied at once, so the record is read as it stands, without a wait.
    EXPECT_EQ("", Opened(0));
}

INSTANTIATE_TEST_SUITE_P(Addresses, RefusedAddressTest,
                         ::testing::Values(RefusedAddress{"Program", "C:\\Jobs\\run.exe"},
                                           RefusedAddress{"Script", "C:\\Jobs\\run.sh"},
                                           RefusedAddress{"OtherScheme", "ftp://example.test/x"},
                                           RefusedAddress{"MissingDocument", "C:\\Jobs\\none.txt"},
                                           RefusedAddress{"BareScheme", "https://"},
                                           RefusedAddress{"RelativeName", "notes.txt"}),
                         testkit::RowName());

TEST_F(LinkTest, ADocumentFileOpensAfterYes) {
    Touch("C:\\Jobs\\notes.txt");
    Touch("C:\\Jobs\\B.SEC");
    ShowAt("<URL HREF=\"C:\\Jobs\\notes.txt\">one</URL> <URL HREF=\"C:\\Jobs\\B.SEC\">two</URL>");
    view->SetCaretOffset(At("one") + 1);
    // The same link is followed twice: No gives 0, and Yes then hands the file to the outside
    // opener and gives 1.
    box.Ui().AnswerMessage(win::IDNO, "Open the file C:\\Jobs\\notes.txt?");
    EXPECT_EQ(0, view->FollowLinkAtCaret(true));
    box.Ui().AnswerMessage(win::IDYES, "Open the file C:\\Jobs\\notes.txt?");
    EXPECT_EQ(1, view->FollowLinkAtCaret(true));
    // Just the file name is looked for, so the test does not depend on how the opener is given the
    // folder.
    EXPECT_NE(std::string::npos, Opened(1).find("notes.txt"));
    // A file of the editor's own kinds opens in the editor.
    view->SetCaretOffset(At("two") + 1);
    box.Ui().AnswerMessage(win::IDYES, "Open the file C:\\Jobs\\B.SEC?");
    // The result is 0 despite the Yes, because the stub had no view to return; the path it noted
    // shows that the editor was asked.
    EXPECT_EQ(0, view->FollowLinkAtCaret(true));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ("C:\\Jobs\\B.SEC", opened[0]);
}

TEST_F(LinkTest, ALogLineOpensTheValidatedFileAtItsSubpartWithLabel) {
    Touch("C:\\Jobs\\B.SEC");
    // A hex escape in C++ takes in all hex digits that follow it, so the text after each \x14 must
    // not begin with a digit or a letter from A to F. Here P, S and l end it.
    ShowAt("Validating C:\\Jobs\\B.SEC\x14Part: 2\x14Subpart: 2.1 A. Title\x14line", "C:\\Jobs\\validationlog_B.log");
    std::string file, part;
    view->SetCaretOffset(At("line"));
    EXPECT_EQ(1, view->ParseLogLine(file, part));
    EXPECT_EQ("C:\\Jobs\\B.SEC", file);
    // The part is the subpart number with its letter label; the title after it is left out.
    EXPECT_EQ("2.1 A.", part);
    // The caret goes to the end of its line first; the log counts as acted on.
    view->SetCaretOffset(At("line"));
    box.Ui().AnswerMessage(win::IDOK, "Could not open file C:\\Jobs\\B.SEC.");
    // Unlike a section reference, a log line gives 1 even though no view could be had.
    EXPECT_EQ(1, view->FollowLinkAtCaret(true));
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ("C:\\Jobs\\B.SEC", opened[0]);
}

TEST_F(LinkTest, ALogNamingNoExistingDocumentOpensNothing) {
    // The program exists, but the log may lead to document files alone, so it is reported as not
    // found and the stub is not called.
    Touch("C:\\Jobs\\run.exe");
    ShowAt("Validating C:\\Jobs\\run.exe\x14Part: 2\x14line", "C:\\Jobs\\validationlog_B.log");
    view->SetCaretOffset(At("line"));
    box.Ui().AnswerMessage(win::IDOK, "Could not find file C:\\Jobs\\run.exe.");
    EXPECT_EQ(1, view->FollowLinkAtCaret(true));
    EXPECT_TRUE(opened.empty());
}

TEST(LinkNames, PlainSectionNamesAndLetterLabels) {
    // A single dot inside a name is accepted, while two in a row are refused even in the middle,
    // as in "a..b". A letter label is one or two capitals and a dot.
    for (const char* name : {"0 40 00", "01420", "A-1_b.2"}) EXPECT_TRUE(IsPlainSectionName(name)) << name;
    for (const char* name : {"", "..", "a..b", "a\\b", "a/b", "C:a", "a*", "a?"}) {
        EXPECT_FALSE(IsPlainSectionName(name)) << name;
    }
    for (const char* label : {"A.", "AB."}) EXPECT_TRUE(CQMEditorView::IsLetterLabel(label)) << label;
    for (const char* label : {"a.", "A", "ABC.", "1."}) EXPECT_FALSE(CQMEditorView::IsLetterLabel(label)) << label;
}

// A lookup's key is taken only inside its tag; a hit in another subpart than the line
// named is told of, one in the named subpart is not.
TEST_F(LinkTest, LinkedSearchTellsWhenTheTermLiesInAnotherSubpart) {
    Show(
        "<SEC><PRT><TTL>PART 1  GENERAL</TTL><SPT><TTL>1.1  SUMMARY</TTL><TXT>see ASTM C 33 and <RID>ASTM C 33</RID>"
        "</TXT></SPT></PRT></SEC>",
        DisplayOptions{0, 0, 1, 3}, 600, 240);
    // The term stands first as plain text and then inside RID; searching from the end picks the
    // tagged one, where the caret must land.
    const int inTag = static_cast<int>(doc->View().rfind("ASTM C 33"));
    box.Ui().AnswerMessage(win::IDOK,
                           "Quillmark was unable to locate the search term 'ASTM C 33' in Subpart 1.2, but found it "
                           "in Subpart 1.1.");
    EXPECT_EQ(1, view->SearchLinkedText("ASTM C 33", "1.2", "RID", true));
    EXPECT_EQ("Found Search Term", box.Ui().Prompts().back().title);
    EXPECT_EQ(inTag, view->CaretOffset());
    // Moving the caret away first makes the next check show that the second search set it again,
    // this time with no box queued.
    view->SetCaretOffset(0);
    EXPECT_EQ(1, view->SearchLinkedText("ASTM C 33", "1.1", "RID", true));
    EXPECT_EQ(inTag, view->CaretOffset());
    view->SetCaretOffset(At("see"));
    // The word is in the text but not inside a RID, so the search fails and must leave the caret
    // where it was.
    EXPECT_EQ(0, view->SearchLinkedText("see", "", "RID", true));
    EXPECT_EQ(At("see"), view->CaretOffset());
}

// A report's key: the reference identifier nearest before the caret in a reference
// report, "[" in a job's bracket report.
TEST_F(LinkTest, TheLookupKeyIsTheReportsElementBeforeTheCaret) {
    Show("<SEC><PRT><TXT><RID>ASTM C 33</RID> one <RID>ASTM C 94</RID> end</TXT></PRT></SEC>",
         DisplayOptions{0, 0, 1, 3}, 600, 240, "C:\\Jobs\\refver.rpt");
    // Both identifiers lie before this caret, so the nearer one, ASTM C 94, is the key.
    view->SetCaretOffset(At(" end"));
    std::string key;
    EXPECT_EQ(1, view->ExtractLookupKey(key));
    EXPECT_EQ("ASTM C 94", key);
    Show("<SEC><PRT><TXT>[fields] end</TXT></PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240,
         "C:\\Jobs\\brktver.rpt");
    EXPECT_EQ(1, view->ExtractLookupKey(key));
    EXPECT_EQ("[", key);
}

}  // namespace
