// The pipeline's own routines: region masking and its exact undoing, the job tables from
// the pull table and the submittal and reference sources sections, include copies, the
// name tests of the special sections and the "Not Used" lines of project tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libs/prep/division.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/region_mask.h"
#include "libs/prep/section_process.h"
#include "libs/prep/text_pool.h"
#include "libs/prep/toc.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprep;

class PrepPipeline : public ::testing::Test {
protected:
    // Tests name files by Windows paths, and the sandbox maps each one to a place on the host, so
    // nothing is written to a real drive C.
    void Put(const std::string& winPath, const std::string& bytes) {
        testkit::Sandbox::WriteHost(sandbox_.HostOf(winPath), bytes);
    }
    std::string Read(const std::string& winPath) { return testkit::Sandbox::ReadHost(sandbox_.HostOf(winPath)); }
    bool Exists(const std::string& winPath) { return std::filesystem::exists(sandbox_.HostOf(winPath)); }

    testkit::Sandbox sandbox_;
};

struct MaskCase {
    const char* label;
    const char* open;
    const char* close;
    const char* text;
    const char* masked;
};

// The fixture already derives from ::testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class PrepPipelineMask : public PrepPipeline, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PrepPipelineMask, HidesBracketsAndKnownTagsAndGivesTheTextBackWhole) {
    const MaskCase& c = GetParam();
    std::string text = c.text;
    // The text is masked in place and keeps its length, because each hidden character is exchanged
    // for another single byte.
    MaskRegion(text.data(), c.open, c.close);
    EXPECT_EQ(std::string(c.masked), text);
    UnmaskRegion(text.data(), c.open, c.close);
    EXPECT_EQ(std::string(c.text), text);
    // The record of masked characters is kept outside the text, so it is cleared before the next
    // case starts.
    ClearRegionMasks();
}

// A masked character is the original with its top bit set: "[" is 0x5B and becomes 0xDB, "]"
// becomes 0xDD. In a known tag only the character after the "<" changes, so "S" turns into 0xD3
// and "/" into 0xAF. OwnHighBytesStay has such bytes from the start, so undoing cannot go by the
// byte value alone. An unclosed region runs to the end of the text. One literal is split after
// \xDB because the following "c" would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Regions, PrepPipelineMask,
    ::testing::Values(MaskCase{"Deletion", "<DEL>", "</DEL>", "a[b]<DEL>x [y] <SRF>1</SRF></DEL>[c]",
                               "a[b]<DEL>x \xDBy\xDD <\xD3RF>1<\xAFSRF></DEL>[c]"},
                      MaskCase{"UnknownTagStays", "<NTE>", "</NTE>", "<NTE><QQQ>[</NTE>", "<NTE><QQQ>\xDB</NTE>"},
                      MaskCase{"NestedEndsAtTheOutermost", "<NTE>", "</NTE>", "<NTE>a<NTE>b</NTE>[c]</NTE>[d]",
                               "<NTE>a<NTE>b</NTE>\xDB"
                               "c\xDD</NTE>[d]"},
                      MaskCase{"OwnHighBytesStay", "<DEL>", "</DEL>", "<DEL>\xDB\xDD <\xE9 [</DEL>",
                               "<DEL>\xDB\xDD <\xE9 \xDB</DEL>"},
                      MaskCase{"ClosingWithoutOpening", "<ENG>", "</ENG>", "x</ENG>[y]", "x</ENG>[y]"},
                      MaskCase{"Unclosed", "<MET>", "</MET>", "<MET>[z", "<MET>\xDBz"}),
    [](const auto& info) { return std::string(info.param.label); });

// The later masking is undone first, and it can be repeated while the earlier one is still in
// force. The bytes 0xDB and 0xDD that belong to the text have to survive all of this.
TEST_F(PrepPipeline, MaskingsUndoInTheReverseOrder) {
    const std::string original = "<DEL>[a]<NTE>[b] \xDB</NTE></DEL><NTE><DEL>c</DEL>\xDD</NTE>";
    std::string text = original;
    MaskRegion(text.data(), "<DEL>", "</DEL>");
    MaskRegion(text.data(), "<NTE>", "</NTE>");
    UnmaskRegion(text.data(), "<NTE>", "</NTE>");
    MaskRegion(text.data(), "<NTE>", "</NTE>");
    UnmaskRegion(text.data(), "<NTE>", "</NTE>");
    UnmaskRegion(text.data(), "<DEL>", "</DEL>");
    EXPECT_EQ(original, text);
}

TEST_F(PrepPipeline, ThePullTableGivesTheNamesUpToTheStarLine) {
    // A caret ends the name, so "01 33 00" keeps its blanks. Without a caret the first blank ends
    // it, as in "A1010 FOUNDATIONS".
    Put("C:\\SRC\\PULL.TBL",
        "01330^ SUBMITTALS\r\n01 33 00^ TITLE\r\nA1010 FOUNDATIONS\r\n\r\nABCDEFGHIJKLMNOPQ^ LONG\r\n..\\X^ OUT\r\n"
        "C:THERE^ OUT\r\n*\r\n16050^ AFTER\r\n");
    // Five names come from seven lines before the star. The empty line counts as an empty name,
    // the 17 letters are cut to 14, and the two names with a path or a drive are left out.
    EXPECT_EQ(5, LoadPullTable("C:\\SRC"));
    EXPECT_EQ((std::vector<std::string>{"01330", "01 33 00", "A1010", "", "ABCDEFGHIJKLMN"}), PullTableList());
    Put("C:\\SRC\\PULL.TBL", "02000^ LAST LINE WITHOUT END");
    EXPECT_EQ(1, LoadPullTable("C:\\SRC"));
    // A folder without the table gives 0 and also empties the list, so the names of the previous
    // load do not remain.
    EXPECT_EQ(0, LoadPullTable("C:\\NONE"));
    EXPECT_TRUE(PullTableList().empty());
}

TEST_F(PrepPipeline, TheSubmittalTableKeepsTheFirstDefinitionOfEachNumber) {
    // The pools have to exist before a table is loaded and are released only after the last look
    // at its entries.
    ASSERT_TRUE(CreateJobPools());
    // This older section is present only to be passed over: its SD-02 must not show up once 01330
    // is there.
    Put("C:\\SRC\\01300.SEC", "<SEC><SBM><SUB>SD-02 Old</SUB><TXT>from 01300</TXT></SBM></SEC>");
    Put("C:\\SRC\\01330.SEC",
        "<SEC><SBM><SUB>SD-03, Product <DEL>x</DEL>Data</SUB><TXT ID=1>Catalog cuts.</TXT></SBM>"
        "<SBM><SUB>SD-03 Again</SUB><TXT>second</TXT></SBM>"
        "<SBM><SUB>SD-27 Too High</SUB><TXT>out</TXT></SBM>"
        "<SBM><SUB>No Number</SUB></SBM><SBM><TXT>no SUB</TXT></SBM>"
        "<SBM><SUB>SD-07 Certificates</SUB></SBM></SEC>");
    LoadSubmittalTable("C:\\SRC", 0);
    EXPECT_TRUE(SubmittalSectionFound());
    const auto& table = SubmittalTable();
    // An assertion that ends the test, because the next lines would otherwise build a string from
    // a null pointer. The table is indexed by the SD number, so SD-03 is entry 3.
    ASSERT_NE(nullptr, table[3].text);
    // The heading goes into text and the definition into title. The comma after the number and the
    // deleted "x" are both dropped from the heading.
    EXPECT_EQ(std::string("SD-03 Product Data"), table[3].text);
    EXPECT_EQ(std::string("Catalog cuts."), table[3].title);
    // A block with a heading but no definition still gets an entry, with this placeholder as its
    // title.
    EXPECT_EQ(std::string("[Could Not Locate Submittal Definition]"), table[7].title);
    EXPECT_EQ(nullptr, table[2].text);
    // Counting the whole table shows that SD-27 and the blocks without a number or heading left no
    // entry anywhere. Only SD-03 and SD-07 remain.
    int defined = 0;
    for (const SubmittalEntry& entry : table) defined += entry.text != nullptr ? 1 : 0;
    EXPECT_EQ(2, defined);
    // The first table is cleared before the second load, so that its entries cannot be mistaken
    // for results of the missing folder.
    ClearJobTables();
    LoadSubmittalTable("C:\\NONE", 0);
    EXPECT_FALSE(SubmittalSectionFound());
    FreeJobPools();
}

TEST_F(PrepPipeline, TheAddressTableSkipsUnnamedBlocksAndRelocatesByName) {
    ASSERT_TRUE(CreateJobPools());
    Put("C:\\SRC\\01090.SEC",
        "<SEC><REF><ORG>ONE</ORG></REF><REF>none</REF><REF><ORG><HL3>TWO</HL3> </ORG></REF></SEC>");
    Put("C:\\SRC\\01 42 00.SEC", "<SEC><REF><ORG>NEW</ORG></REF></SEC>");
    // The result does not count the entries: it is 1 here although two organizations were read.
    // The block without a name is skipped, and the second name loses its highlighting tags and
    // trailing blank.
    EXPECT_EQ(1, LoadAddressTable("C:\\SRC", 0));
    ASSERT_EQ(2u, AddressTable().size());
    EXPECT_EQ(std::string("TWO"), AddressTable()[1].name);
    // The two organizations have changed places and an empty block lies between them, so neither
    // position nor order can be used to match them.
    const std::string edited = "<SEC><REF><ORG>TWO</ORG></REF><REF></REF><REF><ORG>ONE</ORG></REF></SEC>";
    RelocateAddressBlocks(edited.c_str());
    // The entries keep their order and only their offsets move. ONE now belongs to the last block,
    // and TWO to the first, 5 characters in, right after "<SEC>".
    EXPECT_EQ(static_cast<int32_t>(edited.rfind("<REF>")), AddressTable()[0].offset);
    EXPECT_EQ(5, AddressTable()[1].offset);
    // The same folder gives 3 instead of 1 with this flag, so the flag takes part in choosing the
    // section.
    EXPECT_EQ(3, LoadAddressTable("C:\\SRC", kMasterFormat2004));
    EXPECT_EQ(kNoAddressFile, LoadAddressTable("C:\\NONE", 0));
    FreeJobPools();
}

TEST_F(PrepPipeline, IncludeFilesAreCopiedWholeOnlyByBareNames) {
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end. It also contains a closing section tag, which must not stop the copy
    // either.
    const std::string picture("BM\0\x01</SEC>\0end", 13);
    Put("C:\\SRC\\PIC.BMP", picture);
    Put("C:\\SRC\\B.WMF", "wmf");
    Put("C:\\OUTSIDE.TXT", "secret");
    // Creates the target folder and leaves one known file in it for the count below.
    Put("C:\\PRN\\KEEP", "");
    CopyIncludeFiles(
        "<&INC FILE=PIC.BMP><INC FILE=\"B.WMF\"/><&INC FILE=..\\OUTSIDE.TXT>"
        "<&INC FILE=C:\\OUTSIDE.TXT><&INC FILE=MISSING.BMP><&INC FILE=NOEND",
        "C:\\SRC", "C:\\PRN");
    EXPECT_EQ(picture, Read("C:\\PRN\\PIC.BMP"));
    EXPECT_FALSE(Exists("C:\\PRN\\B.WMF")) << "the quoted form is only looked for without the other";
    EXPECT_FALSE(Exists("C:\\OUTSIDE.TXT.copy"));
    // KEEP and PIC.BMP are the only files, so the names with a path, the missing file and the
    // reference without an end left nothing behind.
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(sandbox_.HostOf("C:\\PRN")), {}));
    CopyIncludeFiles("<INC FILE=\"B.WMF\"/>", "C:\\SRC", "C:\\PRN");
    EXPECT_EQ("wmf", Read("C:\\PRN\\B.WMF"));
}

struct NameCase {
    const char* name;
    bool submittals;
    bool references;
};

class PrepPipelineNames : public PrepPipeline, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PrepPipelineNames, RecogniseTheSpecialSections) {
    EXPECT_EQ(GetParam().submittals, IsSubmittalProceduresSection(GetParam().name));
    EXPECT_EQ(GetParam().references, IsReferenceSourcesSection(GetParam().name));
}

// The extension is optional and its case does not matter, but "01330.1" is neither kind. Older and
// newer numbers of the same section are both recognised.
INSTANTIATE_TEST_SUITE_P(Names, PrepPipelineNames,
                         ::testing::Values(NameCase{"01 33 00.SEC", true, false}, NameCase{"01330", true, false},
                                           NameCase{"01300.sec", true, false}, NameCase{"01330.1", false, false},
                                           NameCase{"01420", false, true}, NameCase{"01 42 00.Sec", false, true},
                                           NameCase{"01090.SEC", false, true}, NameCase{"01331", false, false},
                                           NameCase{"", false, false}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name and no empty one. "01 33 00.SEC" therefore becomes
                             // "N01_33_00_SEC".
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name.empty() ? std::string("Empty") : "N" + name;
                         });

// The last division already listed goes in. The expected return value is next, and lines counts
// the "Not Used" lines written.
struct UnusedCase {
    const char* label;
    int32_t last;
    uint32_t format;
    int32_t next;
    int lines;
};

class PrepPipelineUnused : public PrepPipeline, public ::testing::WithParamInterface<UnusedCase> {};

TEST_P(PrepPipelineUnused, ListsTheDivisionsUpToTheLastOfTheNumbering) {
    const UnusedCase& c = GetParam();
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(c.next, ListUnusedDivisionsToEnd(stream, c.last, c.format));
    // A stream open for both writing and reading must be repositioned before switching from one to
    // the other.
    std::rewind(stream);
    int lines = 0;
    char line[256];
    while (std::fgets(line, sizeof line, stream) != nullptr) lines += std::strstr(line, "Not Used") != nullptr ? 1 : 0;
    std::fclose(stream);
    EXPECT_EQ(c.lines, lines);
}

// After division 1 the 1995 numbering leaves 2 to 16, which makes 15 lines and a result of 17.
// With the 2004 numbering 48 numbers are left up to 49, but only the 33 that have a title are
// written. Without the 0x80 bit nothing is written and the given number comes back. When the last
// division is already at or past the end, the result is simply one more.
INSTANTIATE_TEST_SUITE_P(Divisions, PrepPipelineUnused,
                         ::testing::Values(UnusedCase{"WithoutTheBit", 3, 0, 3, 0},
                                           UnusedCase{"From1995", 1, 0x80, 17, 15},
                                           UnusedCase{"Past16", 20, 0x80, 21, 0},
                                           UnusedCase{"From2004OnlyTitled", 1, 0x80 | kMasterFormat2004, 50, 33},
                                           UnusedCase{"Past49", 49, 0x80 | kMasterFormat2004, 50, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PrepPipeline, AProjectTableListsDivisionsAsThePullTableHasThem) {
    Put("C:\\SRC\\00100.SEC", "<SEC><STL>BIDDING</STL></SEC>");
    Put("C:\\SRC\\A1010.SEC", "<SEC><STL>FOUNDATIONS</STL></SEC>");
    Put("C:\\SRC\\01330.SEC", "<SEC><STL>SUBMITTALS</STL></SEC>");
    // The title lies behind 5000 blanks, beyond the part of the file that is searched, so the
    // section is listed without it.
    Put("C:\\SRC\\03300.SEC", "<SEC>" + std::string(5000, ' ') + "<STL>TOO LATE</STL></SEC>");
    std::filesystem::create_directories(sandbox_.HostOf("C:\\PRN"));
    // The list is set directly, without a PULL.TBL on disk. It is shared by the whole program, so
    // the test empties it again at the end.
    PullTableList() = {"00100", "A1010", "01330", "03300"};
    const auto table = [&](uint32_t format) {
        WriteProjectToc("PROJECT.TOC", "PROJECT", "C:\\SRC", "C:\\PRN", false, false, format);
        return Read("C:\\PRN\\PROJECT.TOC");
    };
    std::string text = table(0x80);
    EXPECT_EQ(std::string::npos, text.find("00100"));
    EXPECT_LT(text.find("A1010"), text.find("DIVISION 01 - GENERAL"));
    // The search stops at A1010, so this shows that no unused divisions are listed ahead of a
    // section whose name has no division number.
    EXPECT_EQ(std::string::npos, text.substr(0, text.find("A1010")).find("Not Used"));
    EXPECT_NE(std::string::npos, text.find("DIVISION 03 - CONCRETE"));
    EXPECT_EQ(std::string::npos, text.find("TOO LATE"));
    EXPECT_NE(std::string::npos, text.find("DIVISION 02 - Not Used"));
    EXPECT_NE(std::string::npos, text.find("DIVISION 16 - Not Used"));
    // This format writes tagged lines, includes the documents of division 00 that the other one
    // leaves out, and has no lines for unused divisions.
    text = table(0x40000);
    EXPECT_NE(std::string::npos, text.find("<TXT>00100 <LST><ITM>BIDDING</ITM></LST></TXT>"));
    EXPECT_NE(std::string::npos, text.find("DOCUMENTS 00 - INTRODUCTORY"));
    EXPECT_EQ(std::string::npos, text.find("Not Used"));
    PullTableList().clear();
}

}  // namespace
