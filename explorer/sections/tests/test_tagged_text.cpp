/*
 * Checks how tagged files are read: in pieces, by element, by pairs of tags, and by the head that
 * tells which kind of document a file is. The tests write the exact bytes they need to the sandbox
 * and then call the FileIO functions on that path. The piece reader cuts before each tag or at a
 * maximum length, and the limits seen in the other readers follow from such cuts. Found values
 * come back through string arguments, which several tests clear between calls so that an old value
 * cannot pass for a new one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/base/FileIO_DocumentKind.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/tests/prep_fixture.h"
#include "testkit/row_name.h"

namespace {

using prep_fixture::PrepTest;

// One path serves nearly all tests here, each Put replacing what was there before.
constexpr const char* kFile = "C:\\w\\f.sec";

class SectionsTaggedText : public PrepTest {
protected:
    // The pieces of the file, joined with "|".
    std::string Pieces(const std::string& bytes, std::int32_t max) {
        Put(kFile, bytes);
        FileIO::TaggedFile file(kFile);
        std::string joined;
        // An empty piece marks the end of the file, so no piece within a file may be empty.
        for (std::string piece = FileIO::fgettext(max, file); !piece.empty(); piece = FileIO::fgettext(max, file))
            joined += (joined.empty() ? "" : "|") + piece;
        return joined;
    }
};

// The expected pieces are joined with a bar, which shows where each cut fell.
struct PieceRow {
    const char* name;
    std::string bytes;
    std::int32_t max;
    std::string pieces;
};

class SectionsPieceTable : public SectionsTaggedText, public ::testing::WithParamInterface<PieceRow> {};

TEST_P(SectionsPieceTable, EndsBeforeTheNextTag) {
    EXPECT_EQ(Pieces(GetParam().bytes, GetParam().max), GetParam().pieces);
}

// A piece ends just before the next opening bracket, so a line break after an end tag stays with
// that tag. The maximum counts the characters of the tag too: with 4 the text is cut to four
// characters, four more and the last two, even in the middle of a tag.
INSTANTIATE_TEST_SUITE_P(Files, SectionsPieceTable,
                         ::testing::Values(PieceRow{"TagAndText", "<STL>Title</STL>\r\n<PRT>1", 1024,
                                                    "<STL>Title|</STL>\r\n|<PRT>1"},
                                           PieceRow{"LastCharacterKept", "<A>x", 1024, "<A>x"},
                                           PieceRow{"TextBeforeTheFirstTag", "ab<C>", 1024, "ab|<C>"},
                                           PieceRow{"CutAtTheMaximum", "<STL>Title", 4, "<STL|>Tit|le"},
                                           PieceRow{"EmptyFile", "", 1024, ""}),
                         testkit::RowName());

// The tag is given as a caller might write it, and body is what follows the opening SEC tag. The
// expected content is empty when found is false.
struct ContentRow {
    const char* name;
    std::string tag;
    std::string body;
    bool revisions;
    bool strip;
    bool found;
    std::string content;
};

class SectionsContentTable : public SectionsTaggedText, public ::testing::WithParamInterface<ContentRow> {};

TEST_P(SectionsContentTable, ReadsTheElement) {
    // The section head comes first so that the file is recognized as a tagged one before its
    // elements are looked for.
    Put(kFile, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC>" + GetParam().body);
    std::string content;
    EXPECT_EQ(FileIO::GetContentInTag(GetParam().tag, content, kFile, GetParam().revisions, GetParam().strip),
              GetParam().found);
    EXPECT_EQ(content, GetParam().content);
}

// Longer than one piece of 1024 characters, so an element holding it has to be put together from
// several.
const std::string kLong(1500, 'x');

// The tag may come bare, with either bracket or as an end tag, but an element with attributes is
// not found by its plain name. Without an end tag the content runs to the end tag of SEC or else
// to the end of the file. In RevisionsAndStrip the deleted B goes, the added D stays, the HL1 tags
// and outer blanks are dropped and the entity is decoded, which gives "ACD & E".
INSTANTIATE_TEST_SUITE_P(
    Elements, SectionsContentTable,
    ::testing::Values(
        ContentRow{"BareName", "STL", "<STL>Walls</STL></SEC>", false, false, true, "Walls"},
        ContentRow{"OpenBracket", "<STL", "<STL>Walls</STL></SEC>", false, false, true, "Walls"},
        ContentRow{"CloseBracket", "STL>", "<STL>Walls</STL></SEC>", false, false, true, "Walls"},
        ContentRow{"EndTagForm", "</STL>", "<STL>Walls</STL></SEC>", false, false, true, "Walls"},
        ContentRow{"InnerTagsKept", "STL", "<STL>A<HL1>B</HL1>\r\nC</STL>", false, false, true, "A<HL1>B</HL1>\r\nC"},
        ContentRow{"WithAttributesNotFound", "STL", "<STL ID=\"1\">Walls</STL>", false, false, false, ""},
        ContentRow{"NoEndTagStopsAtSec", "STL", "<STL>Walls<PRT>1</SEC>more", false, false, true, "Walls<PRT>1"},
        ContentRow{"NoEndTagToTheEnd", "STL", "<STL>Walls<PRT>1", false, false, true, "Walls<PRT>1"},
        ContentRow{"LongerThanAPiece", "TXT", "<TXT>" + kLong + "</TXT>", false, false, true, kLong},
        ContentRow{"RevisionsAndStrip", "STL", "<STL> A<DEL>B</DEL>C<ADD>D</ADD> &amp; <HL1>E</HL1> </STL>", true, true,
                   true, "ACD & E"},
        ContentRow{"Missing", "SCP", "<STL>Walls</STL>", false, false, false, ""}),
    testkit::RowName());

// The head decides and not the extension alone: the page is read because it starts with a DOCTYPE,
// while the plain text with the same element is refused.
TEST_F(SectionsTaggedText, AnotherKindIsReadOnlyWhenItsHeadIsOurs) {
    Put("C:\\w\\page.htm", "<!DOCTYPE HTML>\r\n<STL>Web</STL>");
    Put("C:\\w\\plain.txt", "<STL>Plain</STL>");
    std::string content;
    EXPECT_TRUE(FileIO::GetContentInTag("STL", content, "C:\\w\\page.htm", false, false));
    EXPECT_EQ(content, "Web");
    content.clear();
    EXPECT_FALSE(FileIO::GetContentInTag("STL", content, "C:\\w\\plain.txt", false, false));
    EXPECT_EQ(content, "");
}

TEST_F(SectionsTaggedText, TaggedTextIsTheRestOfThePiece) {
    // The first title ends at the next tag, and the second, longer STL neither replaces it nor is
    // added to it.
    Put(kFile, "<SCN>01 10 00<STL>First</STL><STL>" + kLong + "</STL>");
    std::string number;
    std::string title;
    EXPECT_TRUE(FileIO::GetTaggedText(kFile, "<SCN>", number, "<STL>", title));
    EXPECT_EQ(number, "01 10 00");
    EXPECT_EQ(title, "First");
    // With a second tag an empty first text lets the search run on; without one it ends.
    Put(kFile, "<SCN><STL>T<SCN>9<SCN>8");
    number.clear();
    title.clear();
    // The first SCN is empty, so the search goes on past the title "T" and takes "9" from the next
    // SCN. It stops there, as both texts are filled, and "8" is never used.
    EXPECT_TRUE(FileIO::GetTaggedText(kFile, "<SCN>", number, "<STL>", title));
    EXPECT_EQ(number, "9");
    EXPECT_EQ(title, "T");
    std::string only;
    std::string none;
    EXPECT_TRUE(FileIO::GetTaggedText(kFile, "<SCN>", only, "", none));
    EXPECT_EQ(only, "");
    Put(kFile, "<STL>" + kLong);
    EXPECT_TRUE(FileIO::GetTaggedText(kFile, "<STL>", only, "", none));
    // Only one piece is read for a text: 1024 characters less the 5 of the tag leave 1019.
    EXPECT_EQ(only, kLong.substr(0, 1019));
    // A file that is not there gives false.
    EXPECT_FALSE(FileIO::GetTaggedText("C:\\w\\missing.sec", "<STL>", only, "", none));
}

// The three numbers are the expected results for any kind, a section and a document: 0 for no
// match, 1 for an SGML head and 2 for an XML one.
struct HeadRow {
    const char* name;
    std::string head;
    int any;
    int sec;
    int doc;
};

class SectionsHeadTable : public SectionsTaggedText, public ::testing::WithParamInterface<HeadRow> {};

TEST_P(SectionsHeadTable, TellsTheKind) {
    Put(kFile, GetParam().head + "\r\n<SEC></SEC>");
    // Each test gets its own empty head, because a filled one would be used in place of the file.
    std::string any;
    std::string sec;
    std::string doc;
    EXPECT_EQ(FileIO::IsQMSGMLAny(kFile, any), GetParam().any);
    EXPECT_EQ(FileIO::IsQMSGMLSec(kFile, "", sec), GetParam().sec);
    EXPECT_EQ(FileIO::IsQMSGMLDoc(kFile, doc), GetParam().doc);
}

const std::string kTaggedTextXml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

// A DOCTYPE of whatever name satisfies the general test, but only SEC or DOC the special ones. An
// XML head needs the schema name with its extension close behind: the row with the shorter filler
// is accepted, the one with the longer is not. The accepted filler row still is neither section
// nor document, since its schema names neither.
INSTANTIATE_TEST_SUITE_P(
    Heads, SectionsHeadTable,
    ::testing::Values(
        HeadRow{"SgmlSection", "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">", 1, 1, 0},
        HeadRow{"SgmlDocument", "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\">", 1, 0, 1},
        HeadRow{"OtherDoctype", "<!DOCTYPE HTML>", 1, 0, 0},
        HeadRow{"XmlSection", kTaggedTextXml + "<SEC xsi:noNamespaceSchemaLocation=\"quillmarkSEC.xsd\">", 2, 2, 0},
        HeadRow{"XmlDocument", kTaggedTextXml + "<DOC xsi:noNamespaceSchemaLocation=\"quillmarkDOC.xsd\">", 2, 0, 2},
        HeadRow{"XsdTwentyAway", kTaggedTextXml + "<SEC a=\"quillmark_____________.xsd\">", 0, 0, 0},
        HeadRow{"XsdNineteenAway", kTaggedTextXml + "<SEC a=\"quillmark______.xsd\">", 2, 0, 0},
        HeadRow{"XmlWithoutSchema", kTaggedTextXml + "<SEC>", 0, 0, 0},
        HeadRow{"LowerCaseDoctype", "<!doctype SEC>", 0, 0, 0}),
    testkit::RowName());

TEST_F(SectionsTaggedText, TwoTestsWithOneHeadReadTheFileOnce) {
    Put(kFile, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n");
    std::string head;
    // The folder and the name without extension lead to f.sec. The head comes back 512 characters
    // long although the file is much shorter.
    EXPECT_EQ(FileIO::IsQMSGMLSec("C:\\w", "f", head), 1);
    EXPECT_EQ(head.size(), 512u);
    Put(kFile, "changed");
    // The file no longer has a DOCTYPE, so the answer 1 can only come from the head filled by the
    // call before.
    EXPECT_EQ(FileIO::IsQMSGMLAny(kFile, head), 1);
    std::string missing;
    EXPECT_EQ(FileIO::IsQMSGMLSec("C:\\w", "f.sec2", missing), 0);
    EXPECT_EQ(missing, "");
}

TEST_F(SectionsTaggedText, TheHeadOfATextIsTheHeadReadFromItsFile) {
    // The lengths 9, 1 and 601 lie on both sides of the 512 characters of a head, so a short text
    // and a cut one are both compared with what the file read gives.
    for (const std::string& text : {std::string("<!DOCTYPE"), std::string("x"), std::string(600, 'a') + "b"}) {
        Put(kFile, text);
        std::string read;
        FileIO::IsQMSGMLAny(kFile, read);
        EXPECT_EQ(FileIO::HeadOf(text), read) << text.size();
    }
}

// Start counts from 1. Compare is 0 to respect letter case and 1 to ignore it.
struct WordRow {
    const char* name;
    std::string text;
    std::int32_t start;
    std::int32_t compare;
    std::string word;
    std::int32_t endPos;
};

class SectionsWordTable : public SectionsTaggedText, public ::testing::WithParamInterface<WordRow> {};

TEST_P(SectionsWordTable, TakesTheTextBetween) {
    // The value -1 shows whether the call set the position: it stays when either tag is missing.
    std::int32_t endPos = -1;
    EXPECT_EQ(
        FileIO::GetNextWordInString(GetParam().text, "<LST>", "</LST>", endPos, GetParam().start, GetParam().compare),
        GetParam().word);
    EXPECT_EQ(endPos, GetParam().endPos);
}

// The end position is the one just after the end tag: in Trimmed that tag fills 18 to 23, so 24 is
// returned. BlankOnly and NoStart both give an empty word, and only the position, 15 against -1,
// tells them apart.
INSTANTIATE_TEST_SUITE_P(Words, SectionsWordTable,
                         ::testing::Values(WordRow{"Trimmed", "ab<LST>  one two </LST>cd", 1, 0, "one two", 24},
                                           WordRow{"BlankOnly", "<LST>   </LST>", 1, 0, "", 15},
                                           WordRow{"NoStart", "one</LST>", 1, 0, "", -1},
                                           WordRow{"NoEnd", "<LST>one", 1, 0, "", -1},
                                           WordRow{"CaseIgnored", "<lst>x</Lst>", 1, 1, "x", 13},
                                           WordRow{"CaseKept", "<lst>x</Lst>", 1, 0, "", -1}),
                         testkit::RowName());

}  // namespace
