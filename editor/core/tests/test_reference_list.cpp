// The reference list reader and its searches: list files in both forms read into sorted
// organizations and identifiers, and the binary searches' found and not-found answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/core/reference_dump.h"
#include "editor/core/reference_list.h"
#include "editor/core/tests/reference_fixture.h"
#include "testkit/row_name.h"

namespace {

using editor::KEYRECORD;
using editor::ORGRECORD;
using editor::QmRef;
using editor::RefPair;

// Each row's text is written to a list file, read by a QmRef and compared as a dump, where an ORG
// line holds name and abbreviation and a RID line holds identifier and title, separated by tabs.
// The search tests read one fixed list and check the pointers returned against its sorted
// organizations and keys. The searches are binary, so they rely on that order; the reader sorts a
// file by itself, while records added by hand need a call to Sort first.
struct ReaderRow {
    const char* name;
    std::string input;
    std::string expected;
};

// One character over the limit of 300 for a title. It stands before the table because the rows use
// it while they are being initialized.
const std::string kLongRtl(301, 't');

// Sorting ignores case, so "zts 100" comes before "ZTS 200", and equal keys keep their file order.
// Organizations of the same name are not merged. A missing title gets a placeholder, but one made
// of tags only is empty. An identifier of 30 characters is kept, one of 31 is replaced by a notice
// and a blank one is dropped. The abbreviation is the last bracketed text of at least two
// characters, so (KA) followed by (KB) gives KB. The \x14 character and <BRK/> become spaces.
const ReaderRow kReaderRows[] = {
    {"SortedWithAbbreviations",
     "<REF><ORG>Zeta Testing Society (ZTS)</ORG>\r\n<RID>ZTS 200</RID><RTL>Second Method</RTL>\r\n"
     "<RID>zts 100</RID><RTL>First <TXT>Method</TXT></RTL>\r\n</REF>\r\n<REF><ORG>Alpha "
     "Board</ORG><RID>AB-1</RID></REF>",
     "ORG\tAlpha Board\t\nRID\tAB-1\t-- Title Not Found --\n"
     "ORG\tZeta Testing Society (ZTS)\tZTS\nRID\tzts 100\tFirst Method\nRID\tZTS 200\tSecond Method\n"},
    {"BlockWithoutOrgGivesNothing",
     "<REF><RID>X-1</RID><RTL>Lost</RTL></REF><REF><ORG>Beta</ORG><RID>B-1</RID><RTL>Kept</RTL></REF>",
     "ORG\tBeta\t\nRID\tB-1\tKept\n"},
    {"OrgOfTagsOnlyGivesNothing", "<REF><ORG><TXT> </TXT></ORG><RID>X-1</RID></REF>", ""},
    {"RtlOfTagsOnlyIsEmpty", "<REF><ORG>Gamma</ORG><RID>G-1</RID><RTL><TXT></TXT></RTL></REF>",
     "ORG\tGamma\t\nRID\tG-1\t\n"},
    {"RidWithoutRtlBeforeTheNextRid", "<REF><ORG>Delta</ORG><RID>D-2</RID><RID>D-1</RID><RTL>One</RTL></REF>",
     "ORG\tDelta\t\nRID\tD-1\tOne\nRID\tD-2\t-- Title Not Found --\n"},
    {"RidsOverThirtyCharacters",
     "<REF><ORG>Eta</ORG><RID>" + std::string(30, 'A') + "</RID><RID>" + std::string(31, 'B') + "</RID><RID>" +
         std::string(90, 'C') + "</RID><RID> </RID></REF>",
     "ORG\tEta\t\nRID\t" + std::string(30, 'A') +
         "\t-- Title Not Found --\nRID\tToo many characters\t-- Title Not "
         "Found --\nRID\tToo many characters\t-- Title Not Found --\n"},
    {"AbbreviationsNeedTwoCharacters",
     "<REF><ORG>Iota Guild (X)</ORG></REF><REF><ORG>Kappa (KA) Board (KB)</ORG></REF>"
     "<REF><ORG>Lambda (LA) Inc</ORG></REF><REF><ORG>Mu Council</ORG></REF>",
     "ORG\tIota Guild (X)\t\nORG\tKappa (KA) Board (KB)\tKB\nORG\tLambda (LA) Inc\tLA\nORG\tMu Council\t\n"},
    // Flattening drops a CR LF pair whole, so the words beside it run together.
    {"BreaksAndEntitiesInTheOrganization",
     "<REF><ORG> Nu\x14"
     "Board<BRK/>of &amp; Trades &lt;NBT&gt; </ORG><RID>N&amp;1</RID><RTL>Walls\r\nand Floors</RTL></REF>",
     "ORG\tNu Board of & Trades <NBT>\t\nRID\tN&1\tWallsand Floors\n"},
    {"TitleOverThreeHundredCharactersIsTheWarning",
     "<REF><ORG>Xi</ORG><RID>X-1</RID><RTL>" + kLongRtl + "</RTL><RID>X-2</RID><RTL>" + std::string(300, 'u') +
         "</RTL></REF>",
     "ORG\tXi\t\nRID\tX-1\tWARNING: Text in  tags exceeds the maximum length of 300 characters\nRID\tX-2\t" +
         std::string(300, 'u') + "\n"},
    {"XmlForm",
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<DOC>\n<REF><ORG>Omega &amp; Co.</ORG><BRK/>\n"
     "<RID>OM 1</RID><RTL>Rules<BRK/>and Notes</RTL><BRK/>\n</REF>\n</DOC>\n",
     "ORG\tOmega & Co.\t\nRID\tOM 1\tRules and Notes\n"},
    {"SameOrganizationTwiceAndSameKeyTwice",
     "<REF><ORG>Pi</ORG><RID>P-1</RID><RTL>a</RTL><RID>p-1</RID><RTL>b</RTL></REF><REF><ORG>Pi</ORG><RID>P-1</RID>"
     "<RTL>c</RTL></REF>",
     "ORG\tPi\t\nRID\tP-1\ta\nRID\tp-1\tb\nORG\tPi\t\nRID\tP-1\tc\n"},
    {"EmptyFile", "", ""},
    {"NoRefBlock", "<DOC>Nothing here</DOC>", ""},
};

class EditorReferenceReader : public editor_test::ReferenceListTest, public ::testing::WithParamInterface<ReaderRow> {};

TEST_P(EditorReferenceReader, ReadsTheListInSortedOrder) {
    // The mixed case in the name is deliberate: the list must report its path in lower case.
    const std::string path = WriteList("C:\\Lists\\Case.REF", GetParam().input);
    QmRef list(path, 300, true, 2);
    EXPECT_EQ(GetParam().expected, editor::DumpReferenceList(list));
    EXPECT_EQ("c:\\lists\\case.ref", list.Path());
    EXPECT_EQ(2, list.Kind());
}

INSTANTIATE_TEST_SUITE_P(Rows, EditorReferenceReader, ::testing::ValuesIn(kReaderRows), testkit::RowName());

// After sorting, slot 0 is Alpha Board with AB-1 and RI 7, slot 1 is the first Rho Institute with
// RI 3 and two RI 7, and slot 2 is the second Rho Institute with RI 9. The indexes in the tests
// below depend on this layout.
class EditorReferenceSearch : public editor_test::ReferenceListTest {
protected:
    void SetUp() override {
        ReferenceListTest::SetUp();
        const std::string path = WriteList(
            "C:\\Lists\\search.ref",
            "<REF><ORG>Rho Institute</ORG><RID>RI 7</RID><RTL>Seven</RTL><RID>RI 7</RID><RTL>Seven again</RTL>"
            "<RID>RI 3</RID><RTL>Three</RTL></REF>"
            "<REF><ORG>Alpha Board</ORG><RID>AB-1</RID><RTL>One</RTL><RID>RI 7</RID><RTL>Alpha seven</RTL></REF>"
            "<REF><ORG>Rho Institute</ORG><RID>RI 9</RID><RTL>Nine</RTL></REF>");
        list = std::make_unique<QmRef>(path, 300, true, 1);
    }
    std::unique_ptr<QmRef> list;
};

// The search trims the name and ignores case. A missing name gives null unless the caller passes
// notFound; then the result is the record before which the name belongs. "Beta" belongs before
// slot 1, while "Zeta" comes after the last record, so it gives null with the flag set. A blank
// name gives null and leaves the flag at 0, which separates it from a name that sorts last.
TEST_F(EditorReferenceSearch, FindOrganizationAnswersFoundPlaceAndNone) {
    const ORGRECORD* found = list->FindOrganization("  rho institute ", nullptr);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(&list->Organizations()[1], found);
    EXPECT_EQ(nullptr, list->FindOrganization("Beta", nullptr));
    int notFound = 0;
    EXPECT_EQ(&list->Organizations()[1], list->FindOrganization("Beta", &notFound));
    EXPECT_EQ(1, notFound);
    // Cleared before each search, so that a 1 left by the previous call cannot pass for a new
    // answer.
    notFound = 0;
    EXPECT_EQ(nullptr, list->FindOrganization("Zeta", &notFound));
    EXPECT_EQ(1, notFound);
    notFound = 0;
    EXPECT_EQ(nullptr, list->FindOrganization("   ", &notFound));
    EXPECT_EQ(0, notFound);
}

TEST_F(EditorReferenceSearch, FindKeyCountsEqualKeysAndPlacesMissingOnes) {
    const ORGRECORD& rho = list->Organizations()[1];
    int count = -1;
    // With equal keys the first of the run is returned and count gives its length, here keys 1 and
    // 2, so a caller can step through them from the pointer.
    const KEYRECORD* key = rho.FindKey("ri 7", &count, nullptr);
    ASSERT_NE(nullptr, key);
    EXPECT_EQ("RI 7", key->key);
    EXPECT_EQ(&rho.keys[1], key);
    EXPECT_EQ(2, count);
    int notFound = 0;
    // "RI 5" falls between RI 3 and RI 7, so the place is key 1. "RI 8" lies past the last key and
    // gives null, again with the flag set.
    EXPECT_EQ(&rho.keys[1], rho.FindKey("RI 5", &count, &notFound));
    EXPECT_EQ(0, count);
    EXPECT_EQ(1, notFound);
    notFound = 0;
    EXPECT_EQ(nullptr, rho.FindKey("RI 8", &count, &notFound));
    EXPECT_EQ(1, notFound);
    // Set to a wrong number to show that even an empty key resets the count to 0.
    count = 5;
    EXPECT_EQ(nullptr, rho.FindKey("", &count, nullptr));
    EXPECT_EQ(0, count);
}

TEST_F(EditorReferenceSearch, FindReferenceStopsAtTheFirstOrganizationUnlessCounting) {
    const ORGRECORD* org = nullptr;
    const KEYRECORD* key = list->FindReference("ri 7", &org, nullptr);
    ASSERT_NE(nullptr, key);
    EXPECT_EQ("Alpha seven", key->title);
    EXPECT_EQ("Alpha Board", org->name);
    int count = 0;
    // Passing a counter changes only the count, not the record returned: one RI 7 in Alpha Board
    // and two in the first Rho Institute make 3.
    EXPECT_EQ(key, list->FindReference("RI 7", &org, &count));
    EXPECT_EQ(3, count);
    EXPECT_NE(nullptr, list->FindReference("ri 9", &org, &count));
    EXPECT_EQ(&list->Organizations()[2], org);
    EXPECT_EQ(1, count);
    EXPECT_EQ(nullptr, list->FindReference("RI 4", &org, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(nullptr, list->FindReference(" ", &org, &count));
}

// The result is the number of pairs stored, not the number that exist: with room for 2 it is 2,
// although 3 match. Pairs come in the order of the organizations, and equal keys of one
// organization follow each other.
TEST_F(EditorReferenceSearch, CollectReferencesStopsAtItsMaximum) {
    RefPair pairs[4];
    EXPECT_EQ(3, list->CollectReferences("RI 7", 4, pairs));
    EXPECT_EQ("Alpha Board", pairs[0].organization->name);
    EXPECT_EQ(&list->Organizations()[1], pairs[1].organization);
    EXPECT_EQ(&list->Organizations()[1], pairs[2].organization);
    EXPECT_EQ("RI 7", pairs[2].key->key);
    // Emptied so that the next check shows the second call filled this place itself.
    pairs[1] = RefPair{};
    EXPECT_EQ(2, list->CollectReferences("RI 7", 2, pairs));
    EXPECT_EQ(&list->Organizations()[1].keys[1], pairs[1].key);
    EXPECT_EQ(0, list->CollectReferences("RI 7", 0, pairs));
    EXPECT_EQ(0, list->CollectReferences("", 4, pairs));
}

// Unlike FindOrganization, this comparison respects case, so a name found there can still fail
// here. An empty name does not match, and neither does a record without a name.
TEST_F(EditorReferenceSearch, MatchesNameIsExactButTrimmed) {
    const ORGRECORD& alpha = list->Organizations()[0];
    EXPECT_EQ(1, alpha.MatchesName(" Alpha Board\t"));
    EXPECT_EQ(0, alpha.MatchesName("alpha board"));
    EXPECT_EQ(0, alpha.MatchesName(""));
    EXPECT_EQ(0, ORGRECORD().MatchesName("Alpha Board"));
}

// Organizations must fit exactly, while keys may keep room for up to twice their number: three
// keys allow a capacity of six.
TEST_F(EditorReferenceSearch, SortGivesBackUnusedRoom) {
    EXPECT_EQ(list->Organizations().size(), list->Organizations().capacity());
    for (const ORGRECORD& org : list->Organizations()) EXPECT_GE(2 * org.keys.size(), org.keys.capacity());
}

TEST(EditorReferenceRecords, AttachCutsTheBufferAfterItsLastPrintableCharacter) {
    // A writable array, because AttachKey shortens the caller's text itself. The space inside "RI
    // 7" stays; the blanks and control characters after the 7 are cut off.
    char text[] = "RI 7 \t\x14\r\n";
    KEYRECORD key;
    key.AttachKey(text);
    EXPECT_EQ("RI 7", key.key);
    EXPECT_STREQ("RI 7", text);
    key.AttachKey(nullptr);
    EXPECT_EQ("", key.key);
}

// Records without a name go behind the named ones, so "Gamma" belongs at slot 2, after beta and
// before the first empty name. The binary search has to treat empty names in the same way as the
// sort, or it would miss that place.
TEST(EditorReferenceRecords, MissingNamesSortLast) {
    QmRef list("", 20);
    for (const char* name : {"", "beta", "Alpha", ""}) {
        ORGRECORD org;
        org.name = name;
        list.AddOrganization(org);
    }
    list.Sort();
    EXPECT_EQ("ORG\tAlpha\t\nORG\tbeta\t\nORG\t\t\nORG\t\t\n", editor::DumpReferenceList(list));
    int notFound = 0;
    EXPECT_EQ(&list.Organizations()[2], list.FindOrganization("Gamma", &notFound));
}

}  // namespace
