// Check Reference over every branch: the candidate chosen by its difference from the
// article, the boxes shown, and the article edits made (sorted insertions, a new
// REFERENCES subpart, replaced titles, with and without revision marking).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editor/view/ref_wizard.h"
#include "editor/view/tests/reference_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::EditorViewReferenceCheck;
using editor_view_test::kMaster;
using editor_view_test::kSupplemental;

// Drives CheckReference and the reference wizard with scripted message boxes, then checks the
// boxes, the dialog data in `shown` and the section as saved. A check compares the identifier's
// article entry with the master and supplemental lists, and the outcome is a notice, a choice
// among occurrences or an edit. Answers are queued with AnswerMessage before the call that opens
// the box. CheckReference returns 1 here when the section's own article was edited and 0
// otherwise, even after an edit to the supplemental list. The shared `kArticle` lists AB 1 and GS
// 3, and has AB 2 in its text alone.
const std::string kArticle =
    "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Alpha Board (AB)</ORG><RID>AB 1</RID><RTL>Walls</RTL>"
    "</REF><REF><ORG>Gamma Society</ORG><RID>GS 3</RID><RTL>Doors</RTL></REF></SPT><SPT><TTL>1.2   USE</TTL>"
    "<TXT>See <RID>AB 2</RID>.</TXT></SPT></PRT></SEC>";

// The identifier is passed as "gs 3" while the article holds GS 3, so the match must ignore case.
// With one master occurrence that agrees in title and organization there is nothing to choose, and
// no dialog may open.
TEST_F(EditorViewReferenceCheck, APerfectSingleMatchOnlyInforms) {
    Show(
        "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Gamma Society</ORG><RID>GS 3</RID><RTL>Doors</RTL>"
        "</REF></SPT></PRT></SEC>");
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_EQ(0, view->CheckReference(nullptr, nullptr, nullptr, "gs 3"));
    // Each entry of Boxes() reads title, type and text, with the type in hexadecimal: 40 is the
    // information icon with a lone OK button.
    EXPECT_EQ(std::vector<std::string>{"Reference Matches|40|The Reference Title and Organization in the Master "
                                       "Reference List (QM Master) match the Title and Organization in the Reference "
                                       "Article of this Section."},
              Boxes());
    EXPECT_TRUE(shown.empty());
}

// AB 1 stands twice in the master list. The first occurrence agrees fully with the article, so the
// user is asked before the dialog opens at all, and only the answer Yes brings it up.
TEST_F(EditorViewReferenceCheck, APerfectMatchAmongSeveralOffersTheOthers) {
    Show(kArticle);
    box.Ui().AnswerMessage(win::IDYES, "Multiple matching Reference Identifers appear");
    EXPECT_EQ(0, view->CheckReference(nullptr, nullptr, nullptr, "AB 1"));
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ(static_cast<win::UINT>(win::MB_YESNO | win::MB_ICONQUESTION), box.Ui().Prompts()[0].type);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("AB 1 (2 Occurences in Master)", shown[0].caption);
    EXPECT_EQ("Reference in QM Master Master Reference List:", shown[0].group);
    EXPECT_EQ(0, shown[0].index);
    // The occurrence shown already equals the article entry, so there is nothing to replace and
    // the Yes button stays off.
    EXPECT_FALSE(shown[0].yesEnabled);
    EXPECT_EQ(
        "The Master Reference Title and Organization shown match the Reference Title and Organization in the "
        "Reference Article of this Section.  Scroll to see other occurrences of AB 1.",
        shown[0].explanation);
}

// Neither master entry for AB 1 agrees fully: index 0 shares the title Walls, index 1 shares the
// organization Beta Guild. The organization counts for more, so the dialog opens at index 1 and
// Yes replaces the title alone.
TEST_F(EditorViewReferenceCheck, AnOrganizationMatchWinsAndTheTitleIsReplaced) {
    Show(
        "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Beta Guild</ORG><RID>AB 1</RID><RTL>Walls</RTL>"
        "</REF></SPT></PRT></SEC>");
    answer.yes = true;
    box.Ui().AnswerMessage(win::IDOK, "Reference Article updated.");
    EXPECT_EQ(1, view->CheckReference(nullptr, nullptr, nullptr, "AB 1"));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(1, shown[0].index);
    EXPECT_EQ("Walls Revised", shown[0].masterTitle);
    EXPECT_EQ(
        "The Master Reference Title shown differs from the Reference Title in the Reference Article of this "
        "Section.  Scroll to see other occurrences of AB 1.",
        shown[0].explanation);
    // The saved text is cut just after the section's end tag, whose six characters are the 6
    // added, so that anything a save writes behind it does not count.
    EXPECT_EQ(
        "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Beta Guild</ORG><RID>AB 1</RID>"
        "<RTL>Walls Revised</RTL></REF></SPT></PRT></SEC>",
        Written().substr(0, Written().find("</SEC>") + 6));
}

// The article names Delta Union for AB 2 where the master names Alpha Board (AB), and the title is
// all they share. AB 2 occurs once in the master, so the caption carries no count of occurrences.
TEST_F(EditorViewReferenceCheck, ATitleMatchWinsOverNothingAndBothPartsAreReplacedUnderRevisionMarking) {
    Show(
        "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Delta Union</ORG><RID>AB 2</RID><RTL>Floors</RTL>"
        "</REF></SPT></PRT></SEC>");
    doc->SetRevisionMarking(true);
    answer.yes = true;
    box.Ui().AnswerMessage(win::IDOK, "Reference Article updated.");
    EXPECT_EQ(1, view->CheckReference(nullptr, nullptr, nullptr, "AB 2"));
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("AB 2", shown[0].caption);
    const std::string written = Written();
    // With revision marking on, the old organization stays in the file inside DEL and the new one
    // is put in whole inside ADD.
    EXPECT_NE(std::string::npos, written.find("<DEL><ORG>Delta Union</ORG></DEL>")) << written;
    EXPECT_NE(std::string::npos, written.find("<ADD><ORG>Alpha Board (AB)</ORG></ADD>")) << written;
}

struct InsertCase {
    const char* name;
    std::string body;
    const char* rid;
    std::string written;  // what the section as saved holds around the insertion
};

class EditorViewReferenceInsert : public EditorViewReferenceCheck, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(EditorViewReferenceInsert, AddsTheReferenceAtItsSortedPlace) {
    Show(GetParam().body);
    // The identifier is missing from the article, so two boxes follow in this order: the offer to
    // add it, then the notice that the article was changed.
    box.Ui().AnswerMessage(win::IDYES, "This Reference is not in this Section's Reference Article.  Would you like");
    box.Ui().AnswerMessage(win::IDOK, "Reference Article updated.");
    EXPECT_EQ(1, view->CheckReference(nullptr, nullptr, nullptr, GetParam().rid));
    const std::string written = Written();
    EXPECT_NE(std::string::npos, written.find(GetParam().written)) << written;
}

// Identifiers sort within their organization's REF, and organizations sort within the REFERENCES
// subpart. AB 2 therefore goes behind AB 1 in the same REF, while BG 5 needs a new REF for Beta
// Guild between Alpha Board (AB) and Gamma Society. An organization that sorts last goes just
// before the subpart's end tag. Without a REFERENCES subpart a new one numbered 1.1 is put before
// the old 1.1, whose title keeps its number. Each row searches for one fragment, so the new
// subpart takes two rows, for its beginning and its end.
const InsertCase kInsertCases[] = {
    {"IdentifierAfterTheLastKey", kArticle, "AB 2",
     "<REF><ORG>Alpha Board (AB)</ORG><RID>AB 1</RID><RTL>Walls</RTL><RID>AB 2</RID><RTL>Floors</RTL>\x14\r\n\x14"
     "</REF>\r\n<REF><ORG>Gamma Society</ORG>"},
    {"IdentifierBeforeTheNextKey",
     "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Alpha Board (AB)</ORG><RID>AB 2</RID><RTL>Floors</RTL>"
     "</REF></SPT></PRT></SEC>",
     "AB 1", "<ORG>Alpha Board (AB)</ORG><RID>AB 1</RID><RTL>Walls</RTL>\x14\r\n\x14\r\n<RID>AB 2</RID>"},
    {"OrganizationBeforeTheNextOne", kArticle, "BG 5",
     "<RTL>Walls</RTL></REF><REF><ORG>Beta Guild</ORG>\x14\r\n\x14\r\n<RID>BG 5</RID><RTL>Roofs</RTL>\x14\r\n\x14"
     "</REF>\r\n<REF><ORG>Gamma Society</ORG>"},
    {"OrganizationAfterTheLastOne",
     "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Alpha Board (AB)</ORG><RID>AB 2</RID><RTL>Floors</RTL>"
     "</REF></SPT><SPT><TTL>1.2   USE</TTL></SPT></PRT></SEC>",
     "GS 3",
     "<RTL>Floors</RTL></REF><REF><ORG>Gamma Society</ORG>\x14\r\n\x14\r\n<RID>GS 3</RID><RTL>Doors</RTL>"
     "\x14\r\n\x14</REF>\r\n</SPT><SPT><TTL>1.2   USE</TTL>"},
    {"NewSubpartBeforeTheFirstNumberedOne",
     "<SEC><PRT><TTL>PART 1   GENERAL</TTL><SPT><TTL>1.1   SUMMARY</TTL><TXT>See <RID>GS 3</RID>.</TXT></SPT>"
     "</PRT></SEC>",
     "GS 3",
     "<SEC><PRT><TTL>PART 1   GENERAL</TTL><SPT><TTL>1.1   REFERENCES</TTL>\x14\r\n<NTE>\x14\r\n<&AST>\x14\r\n"
     "<NPR>NOTE:  This paragraph lists"},
    {"NewSubpartHoldsTheReference",
     "<SEC><PRT><TTL>PART 1   GENERAL</TTL><SPT><TTL>1.1   SUMMARY</TTL><TXT>See <RID>GS 3</RID>.</TXT></SPT>"
     "</PRT></SEC>",
     "GS 3",
     "<REF><ORG>Gamma Society</ORG>\x14\r\n\x14\r\n<RID>GS 3</RID><RTL>Doors</RTL>\x14\r\n\x14</REF>\r\n</SPT>"
     "<SPT><TTL>1.1   SUMMARY</TTL>"},
};

INSTANTIATE_TEST_SUITE_P(Rows, EditorViewReferenceInsert, ::testing::ValuesIn(kInsertCases), testkit::RowName());

// QQ 7 is in neither the article nor the lists, so there is no entry to copy from and the check
// ends with a warning, type 30, that offers nothing.
TEST_F(EditorViewReferenceCheck, AReferenceInNoListIsReported) {
    Show(kArticle);
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_EQ(0, view->CheckReference(nullptr, nullptr, nullptr, "QQ 7"));
    EXPECT_EQ(std::vector<std::string>{"Reference Not Found|30|This Reference is not in this Section's Reference "
                                       "Article or the Master Reference List (QM Master)."},
              Boxes());
}

// OT 4 is in the article but in no list, so the offer runs the other way, from the article to the
// supplemental list. Type 24 is a question with Yes and No; No ends the check with 0.
TEST_F(EditorViewReferenceCheck, AnArticleOnlyReferenceInAJobOffersTheSupplementalList) {
    Show(
        "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Omega Trust</ORG><RID>OT 4</RID><RTL>Glass</RTL>"
        "</REF></SPT></PRT></SEC>");
    box.Ui().AnswerMessage(win::IDNO);
    EXPECT_EQ(0, view->CheckReference(nullptr, nullptr, nullptr, "OT 4"));
    EXPECT_EQ(std::vector<std::string>{"Reference Not Found|24|This Reference is not in the Master Reference List "
                                       "(QM Master) or your Supplemental Reference List.\n\nWould you like to add it "
                                       "to your Supplemental Reference List?"},
              Boxes());
}

// Answering Yes opens the supplemental list as a document of its own through the opener set below,
// inserts the reference there and saves it. The section is not edited, which is why the result is
// still 0.
TEST_F(EditorViewReferenceCheck, AnArticleOnlyReferenceIsAddedToTheSupplementalListAndSaved) {
    Write(kSupplemental, std::string(editor_view_test::kSectionHead) +
                             "<SEC><REF><ORG>Zeta Works</ORG><RID>ZW 9</RID><RTL>Paint</RTL></REF></SEC>");
    // The list file was just rewritten on disk, so the cache has to read it again before the check
    // relies on it.
    cache->Reload(kSupplemental);
    std::unique_ptr<editor::CQMEditorDoc> listDoc;
    std::unique_ptr<editor::view::BareViewHost> listHost;
    std::unique_ptr<CQMEditorView> listView;
    // The opener hands out a bare pointer while the document, host and view stay owned by the
    // three locals above. They are declared in that order so that the view is destroyed before the
    // host and document it was opened on. A file that fails to open, or a view that fails to
    // start, gives nullptr.
    SetDocumentViewOpener([&](const std::string& path) -> CQMEditorView* {
        listDoc = std::make_unique<editor::CQMEditorDoc>();
        if (listDoc->OpenFile(path.c_str()) != 1) return nullptr;
        listHost = std::make_unique<editor::view::BareViewHost>(win::gdi::MakeRecordingSurface(drawn), 600, 240);
        listView = std::make_unique<CQMEditorView>();
        return listView->OnInitialUpdate(*listDoc, *listHost) ? listView.get() : nullptr;
    });
    Show(
        "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Omega Trust</ORG><RID>OT 4</RID><RTL>Glass</RTL>"
        "</REF></SPT></PRT></SEC>");
    box.Ui().AnswerMessage(win::IDYES, "Would you like to add it to your Supplemental Reference List?");
    box.Ui().AnswerMessage(win::IDOK, "Supplemental Reference List updated and saved.");
    EXPECT_EQ(0, view->CheckReference(nullptr, nullptr, nullptr, "OT 4"));
    // The opener holds references to this test's locals, so it must be taken out before they go
    // out of scope.
    SetDocumentViewOpener(nullptr);
    const std::string saved = testkit::Sandbox::ReadHost(box.HostOf(kSupplemental));
    EXPECT_NE(std::string::npos, saved.find("<REF><ORG>Omega Trust</ORG>")) << saved;
    // Omega Trust sorts before Zeta Works, so the new entry has to stand ahead of the one already
    // in the list.
    EXPECT_LT(saved.find("Omega Trust"), saved.find("Zeta Works")) << saved;
    EXPECT_EQ(1, frame.options.validate);
    int count = 0;
    ASSERT_NE(nullptr, cache->GetList(kSupplemental, true));
    // The cached list must know OT 4 as well, which shows that the add reached the cache and not
    // just the file.
    EXPECT_NE(nullptr, cache->GetList(kSupplemental, true)->FindReference("OT 4", nullptr, &count));
    listView.reset();
}

// ZW 9 is not in the article, but the supplemental list has it, so the user is offered the
// insertion instead of being told that it is in no list. No leaves the section as it is.
TEST_F(EditorViewReferenceCheck, TheSupplementalListAnswersForASectionInAJob) {
    Show(kArticle);
    box.Ui().AnswerMessage(win::IDNO, "Would you like to add it?");
    EXPECT_EQ(0, view->CheckReference(nullptr, nullptr, nullptr, "ZW 9"));
}

TEST_F(EditorViewReferenceCheck, WithoutARidAtTheCaretNothingIsChecked) {
    Show(kArticle);
    // One character into "See" the caret lies in plain text, ahead of the RID in the same
    // sentence. The command takes its identifier from the caret, so a nearby RID does not count
    // and an error box, type 10, ends it.
    view->SetCaretOffset(At("See") + 1);
    box.Ui().AnswerMessage(win::IDOK);
    view->OnCheckReference();
    EXPECT_EQ(std::vector<std::string>{"Unable to Check Reference|10|Reference Identifier (RID) could not be "
                                       "located. Unable to check Reference."},
              Boxes());
}

}  // namespace

namespace {

using editor::view::RefWizard;

// Adds a registered master list to the reference fixture. The base SetUp runs first because the
// registry entry is written through its `tagLib`; the name given here is the label the wizard
// shows for the list.
class EditorViewReferenceWizard : public EditorViewReferenceCheck {
protected:
    void SetUp() override {
        EditorViewReferenceCheck::SetUp();
        tagLib.WriteRegistryString("FrontEnd", "Masters", "QM Master", "C:\\Masters\\QM,1");
    }
    // Finds an organization by its exact name. A miss is recorded as a failure and the first
    // organization is returned, so that the reference stays valid and the test can go on; the list
    // must hold at least one.
    const editor::ORGRECORD& Org(const editor::QmRef& list, const std::string& name) {
        for (const editor::ORGRECORD& org : list.Organizations())
            if (org.name == name) return org;
        ADD_FAILURE() << name;
        return list.Organizations().front();
    }
};

// The index of an item is also the index ListOf takes: 0 is the open file, 1 the master, 2 the
// supplemental list. The master is selected at the start although the file itself comes first.
TEST_F(EditorViewReferenceWizard, ListsTheFilesMastersAndOtherListsWithTheirPictures) {
    Show(kArticle);
    RefWizard wizard(doc.get(), 0, RefWizard::kReference, {});
    EXPECT_EQ("Reference Wizard - Select Reference", wizard.Caption());
    ASSERT_EQ(3u, wizard.Items().size());
    EXPECT_EQ("This File", wizard.Items()[0].label);
    EXPECT_EQ("QM Master", wizard.Items()[1].label);
    EXPECT_EQ(RefWizard::kImageChecking, wizard.Items()[1].image);
    EXPECT_EQ("Supplemental Reference List", wizard.Items()[2].label);
    EXPECT_EQ(RefWizard::kImageChecking, wizard.Items()[2].image);  // the section lies in a job
    EXPECT_TRUE(wizard.OpenOtherFiles());
    EXPECT_EQ(1, wizard.InitialItem());
    std::string status;
    const editor::QmRef* master = wizard.ListOf(1, status);
    ASSERT_NE(nullptr, master);
    // The status texts follow the count in their wording, plural for 3 organizations and singular
    // for 1 identifier or 1 file, and the path is shown in lower case.
    EXPECT_EQ("3 Organizations Found in file c:\\masters\\qm\\master.ref", RefWizard::OrganizationsStatus(3, master));
    EXPECT_EQ("1 Reference Identifier Found for Gamma Society",
              RefWizard::IdentifiersStatus(1, Org(*master, "Gamma Society")));
    EXPECT_EQ("1 File Found", RefWizard::FilesStatus(1));
    const editor::QmRef* own = wizard.ListOf(0, status);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(2u, own->Organizations().size());
}

// BuildMarkup writes what the wizard's mode calls for: a whole REF, an ORG alone, an RTL alone, or
// just a RID when the place of insertion lies outside a REF.
TEST_F(EditorViewReferenceWizard, MarkupByModeAndSelection) {
    Show(kArticle);
    std::string status;
    RefWizard whole(doc.get(), 0, RefWizard::kReference, {});
    const editor::QmRef* master = whole.ListOf(1, status);
    ASSERT_NE(nullptr, master);
    const editor::ORGRECORD& alpha = Org(*master, "Alpha Board (AB)");
    // The first key is given twice on purpose: the markup keeps the order of the keys and repeats
    // AB 1 instead of dropping the duplicate.
    const std::vector<const editor::KEYRECORD*> keys = {&alpha.keys[0], &alpha.keys[1], &alpha.keys[0]};
    EXPECT_EQ(
        "<REF><ORG>Alpha Board (AB)</ORG>\x14\x14<RID>AB 1</RID><RTL>Walls</RTL>\x14\x14"
        "<RID>AB 2</RID><RTL>Floors</RTL>\x14\x14<RID>AB 1</RID><RTL>Walls</RTL>\x14\x14</REF>",
        whole.BuildMarkup(&alpha, keys));
    // With no keys chosen the REF still gets one RID and RTL, filled with the placeholder texts
    // Ref Id and Ref Title, and ends in three break marks instead of two.
    EXPECT_EQ("<REF><ORG>Alpha Board (AB)</ORG>\x14\x14<RID>Ref Id</RID><RTL>Ref Title</RTL>\x14\x14\x14</REF>",
              whole.BuildMarkup(&alpha, {}));
    EXPECT_EQ("<ORG>Alpha Board (AB)</ORG>",
              RefWizard(doc.get(), 0, RefWizard::kOrganization, {}).BuildMarkup(&alpha, {}));
    EXPECT_EQ("<RTL>Floors</RTL>\x14",
              RefWizard(doc.get(), 0, RefWizard::kTitle, {}).BuildMarkup(&alpha, {&alpha.keys[1]}));

    // Outside a REF an identifier inserts its RID alone and hands its records back.
    RefWizard outside(doc.get(), At("See ") + 2, RefWizard::kIdentifier, {});
    EXPECT_FALSE(outside.InsideReference());
    EXPECT_FALSE(outside.MultipleIdentifiers());
    EXPECT_EQ("<RID>AB 2</RID>", outside.BuildMarkup(&alpha, {&alpha.keys[1]}));
    // The records handed back are the very ones passed in, compared by address, so they are usable
    // only as long as the list that owns them.
    EXPECT_EQ(&alpha.keys[1], outside.ChosenKey());
    EXPECT_EQ(&alpha, outside.ChosenOrganization());
}

// "Walls" lies in the REF of Alpha Board (AB), so identifiers inserted there should belong to that
// organization. BG 5 belongs to Beta Guild and raises a question first.
TEST_F(EditorViewReferenceWizard, AnotherOrganizationThanTheReferencesIsAskedAbout) {
    Show(kArticle);
    RefWizard inside(doc.get(), At("Walls"), RefWizard::kIdentifier, {});
    ASSERT_TRUE(inside.InsideReference());
    EXPECT_EQ("Alpha Board (AB)", inside.ReferenceOrganization());
    std::string status;
    const editor::QmRef* master = inside.ListOf(1, status);
    const editor::ORGRECORD& beta = Org(*master, "Beta Guild");
    box.Ui().AnswerMessage(win::IDNO,
                           "The organization\nBeta Guild\nfor a reference you have chosen (BG 5) does not "
                           "match the reference organization\nAlpha Board (AB)\ncurrently active");
    // The answer No gives empty markup, so nothing would be inserted.
    EXPECT_EQ("", inside.BuildMarkup(&beta, {&beta.keys[1]}));
    EXPECT_EQ(
        "Conflicting Reference Organizations|34|The organization\nBeta Guild\nfor a reference you have chosen "
        "(BG 5) does not match the reference organization\nAlpha Board (AB)\ncurrently active in this "
        "document.\n\nDo you wish to use it anyway?",
        Boxes().back());
    const editor::ORGRECORD& alpha = Org(*master, "Alpha Board (AB)");
    // A key of the REF's own organization raises no question. Inside a REF its title comes along
    // with the RID, but no new REF or ORG is written around them.
    EXPECT_EQ("<RID>AB 2</RID><RTL>Floors</RTL>\x14\x14", inside.BuildMarkup(&alpha, {&alpha.keys[1]}));
    box.Ui().AnswerMessage(win::IDOK, "You have not selected a reference title yet. Please select one now.");
    RefWizard(doc.get(), 0, RefWizard::kTitle, {}).ShowNoSelection();
}

// The rectangles are left, top, right and bottom. The first is 300 - 10 = 290 wide, under the 560
// asked for, and is not given back; the second is 690 wide and is.
TEST_F(EditorViewReferenceWizard, PlacementNarrowerThanTheDialogIsIgnored) {
    RefWizard::StorePlacement({10, 20, 300, 400});
    EXPECT_FALSE(RefWizard::StoredPlacement(560).has_value());
    RefWizard::StorePlacement({10, 20, 700, 500});
    const auto stored = RefWizard::StoredPlacement(560);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(700, stored->right);
    // The placement is kept as text in the profile file, one entry for each edge.
    EXPECT_EQ("700", editor::CQMEditorApp::GetProfileString("QMEditor", "Ref_right", "", 16, "quillsgml.ini"));
}

}  // namespace
