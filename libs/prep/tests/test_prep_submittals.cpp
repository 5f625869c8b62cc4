// Submittals apart from a whole job: which texts are classifications in each register
// edition, the procedures section's blocks, the job's list of headings, the register's
// name wrapping and pages, and the procedures section's print file left alone when every
// definition was used.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "libs/prep/job_tables.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/region_mask.h"
#include "libs/prep/section_outline.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/submittal_register_report.h"
#include "libs/prep/submittals.h"
#include "libs/prep/subpart_index.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace qmprep;

// Single bits of the option word by which a job names its register edition. The tests set one at a
// time; the same bit goes into PrintFormat::Option when a section is processed.
constexpr uint32_t kDret = 0x100000;
constexpr uint32_t kBexo = 0x200000;
constexpr uint32_t kVora = 0x400000;

// What a writer puts into a stream, read back.
template <class Write>
std::string Written(Write&& write) {
    // tmpfile opens a binary update stream, so line feeds and \x14 bytes come back untranslated
    // and the tests can compare byte for byte. The rewind is also needed by the C library, which
    // wants a repositioning between writing to such a stream and reading from it.
    std::FILE* stream = std::tmpfile();
    write(stream);
    std::string text;
    std::rewind(stream);
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text += static_cast<char>(c);
    std::fclose(stream);
    return text;
}

class PrepSubmittals : public ::testing::Test {
protected:
    // The job tables and Flags() outlive a test, so they are reset here even when a test stopped
    // at a failed assertion. Otherwise a later test would start with headings, used marks or the
    // XML form left over from this one.
    ~PrepSubmittals() override {
        ClearJobTables();
        Flags() = {};
    }
    testkit::Sandbox sandbox_;
};

struct ClassificationCase {
    const char* name;
    const char* text;
    uint32_t option;
    bool unified;
    int32_t valid;
    const char* reported;  // the report's verdict line, empty for none
};

class PrepClassification : public PrepSubmittals, public ::testing::WithParamInterface<ClassificationCase> {};

// The result and the report together tell three outcomes apart: 1 with no report is a valid
// classification, 0 with a report is a classification the edition does not accept, and 0 without a
// report is text that is no classification at all.
TEST_P(PrepClassification, IsValidForTheEditionOrReportedOrNoClassification) {
    const ClassificationCase& c = GetParam();
    int32_t valid = -1;
    const std::string report = Written([&](std::FILE* stream) {
        valid = CheckClassification(c.text, c.option, c.unified, stream, "05 12 00", "2.1");
    });
    EXPECT_EQ(c.valid, valid);
    if (c.reported[0] == '\0') {
        EXPECT_EQ("", report);
    } else {
        // The report quotes just the classification word, so the text is cut at the first
        // separator: "B [Government Approval]" gives "B". Without a separator find_first_of gives
        // npos and substr keeps the whole text, as for "GA".
        const std::string word = std::string(c.text).substr(0, std::string(c.text).find_first_of("|, -["));
        EXPECT_EQ("\x14\n<TXT><SRF>05 12 00</SRF><LST><ITM>2.1<TXT><ITM>Classification \"<SUB>" + word +
                      "</SUB>\"\x14\n" + c.reported + "</ITM></TXT></ITM></LST></TXT>\x14\n",
                  report);
    }
}

// G alone passes in Bexo and Vora but in Dret only with the unified format, while GA passes in
// Dret. What follows a word decides whether it is a name instead: "G Frame" with five letters
// still counts as G, "G Frames" with six does not, nor does "G 2".
INSTANTIATE_TEST_SUITE_P(
    Table, PrepClassification,
    ::testing::Values(
        ClassificationCase{"GInBexo", "G", kBexo, false, 1, ""},
        ClassificationCase{"GInVora", "G", kVora, false, 1, ""},
        ClassificationCase{"GInDret", "G", kDret, false, 0, "is invalid for the Dret Submittal format."},
        ClassificationCase{"GInDretUnified", "G", kDret, true, 1, ""},
        ClassificationCase{"OtherLetterInBexo", "A", kBexo, false, 0, "is invalid for the Bexo Submittal format."},
        ClassificationCase{"OtherLetterUnified", "A", kVora, true, 1, ""},
        ClassificationCase{"GAInDret", "GA", kDret, false, 1, ""},
        ClassificationCase{"GAInVora", "GA", kVora, false, 0, "is invalid for the VORA Submittal format."},
        ClassificationCase{"FIOUnified", "FIO", kDret, true, 0, "is invalid for the unified Submittal format."},
        ClassificationCase{"ApproverAfterBar", "G|RO", kBexo, false, 1, ""},
        ClassificationCase{"SixLettersAfterIsAName", "G Frames", kBexo, false, 0, ""},
        ClassificationCase{"FiveLettersAfterStays", "G Frame", kBexo, false, 1, ""},
        ClassificationCase{"DigitAfterIsAName", "G 2", kBexo, false, 0, ""},
        ClassificationCase{"BracketMakesItOne", "B [Government Approval]", kBexo, false, 0,
                           "is invalid for the Bexo Submittal format."},
        ClassificationCase{"SmallLetterIsNone", "g", kBexo, false, 0, ""},
        ClassificationCase{"LongerWordIsNone", "GOV", kDret, false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The search goes backwards from the position and stops at the text's start or after fifty
// characters. In the far text the opening tag takes offsets 0 to 4: from offset 50 the tag is
// still reached, from the end at offset 60 it is not. A closing tag met on the way means the block
// is over.
TEST_F(PrepSubmittals, APositionIsInsideAnOpenBlockWithinFiftyCharacters) {
    const std::string open = "<SBM><SUB>";
    const std::string closed = "<SBM></SBM><SUB>";
    const std::string far = "<SBM>" + std::string(50, 'x') + "<SUB>";
    EXPECT_EQ(1, IsInsideSubmittalBlock(open.c_str() + open.size(), open.c_str()));
    EXPECT_EQ(0, IsInsideSubmittalBlock(closed.c_str() + closed.size(), closed.c_str()));
    EXPECT_EQ(0, IsInsideSubmittalBlock(far.c_str() + far.size(), far.c_str()));
    EXPECT_EQ(1, IsInsideSubmittalBlock(far.c_str() + 5 + 45, far.c_str()));
}

// Keys differ by case, since 'P' sorts before 'p' in byte order, so five additions give three
// headings. The sections are added out of order to show that the places are sorted and not merely
// appended.
TEST_F(PrepSubmittals, HeadingsAreListedInByteOrderWithTheirPlacesBySection) {
    AddSubmittalDescription("SD-03 Product Data", "05 12 00", "1.2", 3);
    AddSubmittalDescription("SD-03 Product Data", "03 30 00", "1.3", 0);
    AddSubmittalDescription("SD-03 Product Data", "05 12 00", "1.4", 0);
    AddSubmittalDescription("SD-03 product data", "01 10 00", "1.1", 0);
    AddSubmittalDescription("SD-02 Shop Drawings", "09 90 00", "1.5", 2);
    ASSERT_EQ(3u, Submittals().size());
    auto at = Submittals().begin();
    EXPECT_EQ("SD-02 Shop Drawings", (at++)->first);
    EXPECT_EQ("SD-03 Product Data", at->first);
    // The first addition gave 3 and the later ones for the same heading gave 0, so a later 0 does
    // not wipe out a number already stored.
    EXPECT_EQ(3, at->second.standard);
    const auto& places = at->second.occurrences;
    ASSERT_EQ(3u, places.size());
    EXPECT_EQ("03 30 00 1.3", places[0].section + " " + places[0].article);
    EXPECT_EQ("05 12 00 1.2", places[1].section + " " + places[1].article);
    EXPECT_EQ("05 12 00 1.4", places[2].section + " " + places[2].article);
    EXPECT_EQ("SD-03 product data", (++at)->first);
}

// The names of the register item entries and their continuation lines, trimmed.
std::vector<std::string> NameLines(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = text.find(")       |  "); at != std::string::npos; at = text.find(")       |  ", at + 1)) {
        // at + 9 lies behind the bar of the marker, so the search for the name's first character
        // cannot stop at the bar itself. The name's field ends at the next bar or at the line's
        // \x14, and the padding before that is cut off.
        const std::size_t start = text.find_first_not_of(' ', at + 9);
        const std::size_t end = text.find_first_of("|\x14", start);
        names.push_back(text.substr(start, text.find_last_not_of(' ', end - 1) + 1 - start));
    }
    return names;
}

struct WrapCase {
    const char* name;
    std::string item;
    std::vector<std::string> lines;
};

class PrepRegisterWrap : public PrepSubmittals, public ::testing::WithParamInterface<WrapCase> {};

// The page state has to be started before the item is written. NameLines then gathers the wrapped
// pieces in order, so the expected list fixes both where the name breaks and how many lines it
// takes.
TEST_P(PrepRegisterWrap, LongNamesWrapAtTheirLastBlankWithinThirtyTwoCharacters) {
    StartRegisterPages();
    const std::string text = Written([&](std::FILE* stream) {
        WriteRegisterItemLine(stream, GetParam().item, "2.1", std::string("G"), std::nullopt);
    });
    EXPECT_EQ(GetParam().lines, NameLines(text));
}

// In ThreeLines the name is 62 characters: the last blank within 32 is the one after the d's, and
// the remaining 41 characters break again after the e's. A name of 40 characters without a blank
// has no place to break, so just its first 32 are shown.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepRegisterWrap,
    ::testing::Values(WrapCase{"Short", "Anchor Bolts", {"Anchor Bolts"}},
                      WrapCase{"BlankAtThirty",
                               std::string(30, 'a') + " " + std::string(9, 'b'),
                               {std::string(30, 'a'), std::string(9, 'b')}},
                      WrapCase{"NoBlankShowsThirtyTwo", std::string(40, 'c'), {std::string(32, 'c')}},
                      WrapCase{"ThreeLines",
                               std::string(20, 'd') + " " + std::string(20, 'e') + " " + std::string(20, 'f'),
                               {std::string(20, 'd'), std::string(20, 'e'), std::string(20, 'f')}}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting the pages again resets the page number and the entry number, so the second section
// opens with "Page  1" and " 1)". It emits no page break for the unfinished page before it, which
// is why <PGE> must be missing altogether.
TEST_F(PrepSubmittals, EachSectionStartsOnPageOneWithoutFootingTheEarlierPage) {
    const std::string text = Written([](std::FILE* stream) {
        StartRegisterPages();
        for (int i = 0; i < 7; ++i) WriteRegisterGroupLine(stream, "05 12 00", "SD-02 Shop Drawings", "1.2");
        StartRegisterPages();
        WriteRegisterGroupLine(stream, "09 90 00", "SD-03 Product Data", "1.3");
    });
    EXPECT_EQ(std::string::npos, text.find("<PGE>"));
    const std::size_t first = text.find("Page  1 of ____");
    ASSERT_NE(std::string::npos, first);
    EXPECT_NE(std::string::npos, text.find("Page  1 of ____", first + 1));
    EXPECT_NE(std::string::npos, text.find(" 1) 09 90 | SD-03 Product Data                | 1.3      |     "));
}

// With both flags set, 21 group lines run over the first page. The break is then the self-closed
// <PGE/>, and no raw \x14 may remain because the output has to be XML.
TEST_F(PrepSubmittals, TheXmlFormBreaksPagesWithAnEmptyTagAndWritesBreakTags) {
    Flags() = {1, 1};
    const std::string text = Written([](std::FILE* stream) {
        StartRegisterPages();
        for (int i = 0; i < 21; ++i) WriteRegisterGroupLine(stream, "05 12 00", "SD-02 Shop Drawings", "1.2");
    });
    EXPECT_NE(std::string::npos, text.find("For Information Only<BRK/>\n<PGE/>\nPage  2 of ____"));
    EXPECT_EQ(std::string::npos, text.find('\x14'));
}

TEST_F(PrepSubmittals, TheProceduresPrintFileIsLeftAloneWhenEveryDefinitionWasUsed) {
    const fs::path folder = sandbox_.HostOf("C:\\PRNT");
    fs::create_directories(folder);
    // A rewrite ends the file after its "</SEC>": the trailing text shows none was made.
    const std::string file =
        "<SEC><SBM><SUB>SD-02 Shop Drawings</SUB></SBM>\r\n<SBM><SUB><DEL>x</DEL>SD-03 Data</SUB>"
        "</SBM>\r\n<SBM><SUB>SD-27 Other</SUB></SBM><SBM>no definition</SBM>\r\n</SEC>\r\nafter";
    testkit::Sandbox::WriteHost(folder / "01330.PRN", file);
    testkit::Sandbox::WriteHost(folder / "01 33 00.PRN", file);
    // The marks belong to table rows 2 and 3, matching SD-02 and SD-03 in the file. SD-27 gets no
    // mark here, yet it does not cause a rewrite. The SD-03 number also has to be found behind a
    // deleted span.
    SubmittalTable()[2].used = 1;
    SubmittalTable()[3].used = 1;
    ReconcileSubmittals("C:\\PRNT", 0);
    EXPECT_EQ(file, testkit::Sandbox::ReadHost(folder / "01330.PRN"));
    // With row 3 unused the SD-03 block goes together with one line end, while SD-27 and the block
    // without a definition stay. This option value works on the file with the spaced name, so
    // 01330.PRN must still hold its old bytes.
    SubmittalTable()[3].used = 0;
    ReconcileSubmittals("C:\\PRNT", 0x10000000);
    EXPECT_EQ(file, testkit::Sandbox::ReadHost(folder / "01330.PRN"));
    EXPECT_EQ(
        "<SEC><SBM><SUB>SD-02 Shop Drawings</SUB></SBM>\r\n<SBM><SUB>SD-27 "
        "Other</SUB></SBM><SBM>no definition"
        "</SBM>\r\n</SEC>",
        testkit::Sandbox::ReadHost(folder / "01 33 00.PRN"));
}

// The article's end coincides with the section's end, leaving no text behind it. A second scan of
// the same article would add a second "Frames" row, so the test compares the whole register file
// and not just a part of it.
TEST_F(PrepSubmittals, AnArticleEndingTheSectionIsNotScannedAgainAsTheTextAfterIt) {
    fs::create_directories(sandbox_.HostOf("C:\\PRNT"));
    const std::string text =
        "<SEC><PRT><TTL>PART 1   GENERAL</TTL><SPT><TTL>1.1   SUBMITTALS</TTL><TXT><SUB>SD-02 Shop "
        "Drawings</SUB><SUB>Frames</SUB><SUB>G</SUB></TXT></SPT></PRT></SEC>";
    SectionBuffer section;
    // The size leaves out the terminating null, while the block has one byte more to hold it,
    // because the section is also passed on as a plain C string.
    section.size = static_cast<int32_t>(text.size());
    section.text = AllocGlobalBuffer(text.size() + 1);
    std::memcpy(section.text, text.c_str(), text.size() + 1);
    PrintFormat record{};
    record.Type = 1;
    record.Option = kBexo;
    // The masks and the numbering are set up on this text before the index is built, and
    // ProcessSubmittals needs that index. Afterwards the index is freed first and the text it was
    // built from last.
    ClearRegionMasks();
    BeginSectionNumbering(section.text, record.Option);
    BuildIndex(section);
    ProcessSubmittals(section.text, "05 12 00", CurrentIndex(), Index(), record, false, "C:\\PRNT");
    FreeIndex();
    FreeGlobalBuffer(section.text);
    // The "02" comes from the SD-02 heading above the item, the G from the <SUB> behind it, and
    // the file name from the Bexo option.
    EXPECT_EQ("05 12 00,,,,,\"Frames\",02,G,,\r\n",
              testkit::Sandbox::ReadHost(sandbox_.HostOf("C:\\PRNT\\BEXO4710.TXT")));
}

}  // namespace
