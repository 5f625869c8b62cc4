/*
 * Calls the exports of the QmPrep32 library that recognise, strip, encode and read tags. Most of
 * them rest on a table of tag names taken from the CODES section of section.ini; when that section
 * yields no key, the defaults are written to the file first. A tag's position in the table,
 * counted from 1, is the number IsToken returns, and 0 means unknown. The library keeps the table
 * between calls, so a test that needs its own section.ini puts it there before the first call.
 * Text functions work in place on a null-terminated buffer, which is why results are read back
 * through c_str().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/abi/QmPrep32.h"
#include "libs/abi/QmTagLib.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/shared/ini_path.h"
#include "platform/profile.h"
#include "platform/state.h"
#include "testkit/golden.h"
#include "testkit/library.h"
#include "testkit/sandbox.h"

namespace {

class PrepTags : public ::testing::Test {
protected:
    std::string SectionIni() {
        char path[273] = {};
        return qmprep::ResolveIniPath(path, sizeof path, "section.ini");
    }
    void Put(const std::string& winPath, const std::string& bytes) {
        testkit::Sandbox::WriteHost(sandbox_.HostOf(winPath), bytes);
    }
    std::string Read(const std::string& winPath) { return testkit::Sandbox::ReadHost(sandbox_.HostOf(winPath)); }
    void SetSetting(const char* key, const char* value) {
        // As a fatal assertion in a helper it ends just the helper; the test itself continues.
        ASSERT_NE(0, win::WritePrivateProfileString("QMEditor", key, value, qmprep::MainSettingsFile().c_str()));
    }

    testkit::Sandbox sandbox_;
    // Declared after sandbox_, so the library is loaded when the sandbox already stands and is
    // released before the sandbox is taken down.
    testkit::Library lib_{"QmPrep32"};
};

TEST_F(PrepTags, AnEmptyTagFileGetsTheDefaultsAndTheTableAnswersFromThem) {
    // This first call does the work: it finds no tag file, writes the defaults and answers from
    // them. The file is compared only afterwards.
    EXPECT_EQ(1, QM_BIND(lib_, IsToken)("<ADD>"));
    EXPECT_TRUE(testkit::SameBytes(testkit::Sandbox::ReadHost(testkit::SourcePath("data/IniFiles/SECTION.INI")),
                                   Read(SectionIni())));
    char value[300] = {};
    const std::string ini = SectionIni();
    win::GetPrivateProfileString("CODES", "CHG", "", value, sizeof value, ini.c_str());
    EXPECT_EQ(std::string("Change Notice,TRANSPARENT"), value);
    // A return of 0 with an empty default means that the defaults hold no CHG entry in these
    // sections, so a tag may be listed in CODES alone.
    for (const char* section : {"RULES", "MARGINS", "FONTS", "COLORS", "ATTRIBUTES", "ENTITIES"}) {
        EXPECT_EQ(0u, win::GetPrivateProfileString(section, "CHG", "", value, sizeof value, ini.c_str())) << section;
    }
    win::GetPrivateProfileString("RULES", "ATT", "", value, sizeof value, ini.c_str());
    EXPECT_EQ(std::string("PCDATA,NED,RID,SUB"), value);
    win::GetPrivateProfileString("ENTITIES", "&AST", "", value, sizeof value, ini.c_str());
    EXPECT_EQ(std::string(74, '*'), value);
    char all[1000] = {};
    EXPECT_EQ(56, QM_BIND(lib_, GetAllTokens)(all, sizeof all));
}

TEST_F(PrepTags, TheFilesOwnKeysMakeTheTableInTheirOrderByFourCharacters) {
    // Names are cut to four characters, so LONGNAME and LONG become two equal rows and a search
    // stops at the first of them, row 2. IsNonEmptyToken answers 2 as well, although LONGNAME's
    // value carries the word EMPTY and LONG's does not.
    Put(SectionIni(), "[CODES]\r\nZED=Zed\r\nLONGNAME=Long,EMPTY\r\nLONG=Short\r\n");
    char all[100] = {};
    EXPECT_EQ(3, QM_BIND(lib_, GetAllTokens)(all, sizeof all));
    EXPECT_EQ(std::string("<ZED><LONG><LONG>"), all);
    // The defaults are not merged into a file that has keys of its own, so ADD is unknown here.
    EXPECT_EQ(0, QM_BIND(lib_, IsToken)("<ADD>"));
    // A table name has to match just the beginning of the tag's name, so <LONGER> counts as LONG.
    EXPECT_EQ(2, QM_BIND(lib_, IsToken)("<LONGER>"));
    EXPECT_EQ(2, QM_BIND(lib_, IsNonEmptyToken)("<LONG>"));
}

// The registry setting moves section.ini to a read-only drive where none exists. The defaults can
// be neither found nor written, and the table stays empty.
TEST_F(PrepTags, ATagFileThatCannotBeWrittenLeavesEveryTagUnknown) {
    const auto folder = sandbox_.AddDrive('D', testkit::DriveSpec{.readOnly = true});
    std::filesystem::create_directories(folder / "INI");
    testkit::Library tagLib("QmTagLib");
    ASSERT_NE(0, QM_BIND(tagLib, WriteRegistryString)("FrontEnd", "Settings", "Ini Files Path", "D:\\INI"));
    ASSERT_EQ("D:\\INI\\section.ini", SectionIni());
    EXPECT_EQ(0, QM_BIND(lib_, IsToken)("<ADD>"));
    // The buffer starts with a character in it to show that an empty list still writes the
    // terminator.
    char all[100] = "x";
    EXPECT_EQ(0, QM_BIND(lib_, GetAllTokens)(all, sizeof all));
    EXPECT_EQ(std::string(), all);
}

// A tag file whose CODES holds no key: the defaults are written into it and the table is theirs.
struct BareFileCase {
    const char* name;
    const char* bytes;
};

class PrepBareTagFile : public PrepTags, public ::testing::WithParamInterface<BareFileCase> {};

TEST_P(PrepBareTagFile, TheDefaultsAreWrittenAndTheTableIsTheirs) {
    Put(SectionIni(), GetParam().bytes);
    char all[400] = {};
    EXPECT_EQ(56, QM_BIND(lib_, GetAllTokens)(all, sizeof all));
    // Only the start of the list is checked; the count of 56 and the last row, URL, tie down the
    // rest of its length.
    EXPECT_EQ(0u, std::string(all).find("<ADD><&AST><AST><ATT><CHG>"));
    EXPECT_EQ(56, QM_BIND(lib_, IsToken)("<URL HREF=\"x\">"));
    // PGE is in the table, but as an empty tag, for which this function gives 0.
    EXPECT_EQ(0, QM_BIND(lib_, IsNonEmptyToken)("<PGE>"));
    EXPECT_EQ(0, QM_BIND(lib_, IsToken)("<ZED>"));
    char value[100] = {};
    win::GetPrivateProfileString("CODES", "CHG", "", value, sizeof value, SectionIni().c_str());
    EXPECT_EQ(std::string("Change Notice,TRANSPARENT"), value);
}

// The third file has two CODES sections that differ just in case. Profile lookups use the first
// one, which is empty, so the ZED key of the second does not enter the table and the defaults are
// written.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepBareTagFile,
    ::testing::Values(BareFileCase{"OtherSectionsOnly", "[FONTS]\r\nTXT=Arial,9\r\n"},
                      BareFileCase{"CodesOfCommentsAndOtherLines", "[CODES]\r\n; none yet\r\nnot an entry\r\n"},
                      BareFileCase{"RepeatedCodesNotRead", "[CODES]\r\n\r\n[codes]\r\nZED=Zed\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A nameless key ends the key list, which stays empty though the defaults are written after
// it, whatever table a bare file read before.
TEST_F(PrepTags, ATagListEndedByANamelessKeyStaysEmptyWithTheDefaultsWritten) {
    ASSERT_EQ(1, QM_BIND(lib_, IsToken)("<ADD>"));
    // The first call left a full table of defaults behind. The reset makes the library start over
    // and read the new file.
    win::ResetModuleState();
    // The entry has a value but no name, and an empty name in a list of keys looks like the end of
    // that list.
    Put(SectionIni(), "[CODES]\r\n=x\r\n");
    EXPECT_EQ(0, QM_BIND(lib_, IsToken)("<ADD>"));
    char all[100] = "x";
    EXPECT_EQ(0, QM_BIND(lib_, GetAllTokens)(all, sizeof all));
    char value[100] = {};
    win::GetPrivateProfileString("CODES", "ADD", "", value, sizeof value, SectionIni().c_str());
    EXPECT_NE(std::string(), value);
}

struct TokenCase {
    const char* name;
    const char* text;
    // The tag's row in the default table, counted from 1, or 0 if no row matches.
    int32_t token;
    // The same row, or 0 if the tag is an empty one such as PGE.
    int32_t nonEmpty;
};

class PrepTokens : public PrepTags, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(PrepTokens, TheFirstNameThatBeginsTheTagDecides) {
    const TokenCase& c = GetParam();
    EXPECT_EQ(c.token, QM_BIND(lib_, IsToken)(c.text));
    EXPECT_EQ(c.nonEmpty, QM_BIND(lib_, IsNonEmptyToken)(c.text));
}

// Closing tags and tags with attributes give the row of the opening tag. The comparison needs the
// "<" at the start and is case-sensitive, but it does not check where the name ends, so <TXTX>
// counts as TXT.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepTokens,
    ::testing::Values(TokenCase{"Opening", "<TXT>", 54, 54}, TokenCase{"Closing", "</TXT>", 54, 54},
                      TokenCase{"WithAttributes", "<TXT INDENT=\"1\">", 54, 54},
                      TokenCase{"LongerName", "<TXTX>", 54, 54}, TokenCase{"WithoutBracket", "TXT>", 0, 0},
                      TokenCase{"Unknown", "<ZZZ>", 0, 0}, TokenCase{"EmptyTag", "<PGE>", 32, 0},
                      TokenCase{"Ampersand", "<&AST>", 2, 0}, TokenCase{"CaseCounts", "<txt>", 0, 0},
                      TokenCase{"Last", "<URL HREF=\"x\">", 56, 56}, TokenCase{"EmptyText", "", 0, 0},
                      TokenCase{"Null", nullptr, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct PrepTagsListCase {
    const char* name;
    int32_t size;
    int32_t result;
    const char* begins;
};

class PrepTokenList : public PrepTags, public ::testing::WithParamInterface<PrepTagsListCase> {};

TEST_P(PrepTokenList, TheTagsGoInWhileTheyFit) {
    const PrepTagsListCase& c = GetParam();
    // The buffer is eight bytes longer than the size passed on, and its last byte is a null, so
    // reading it back ends inside it even if the function wrote nothing.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(c.size, 1)) + 8, 'x');
    buffer.back() = '\0';
    EXPECT_EQ(c.result, QM_BIND(lib_, GetAllTokens)(buffer.data(), c.size));
    EXPECT_EQ(0u, std::string(buffer.data()).find(c.begins));
}

// Ten bytes hold <ADD> but not <&AST> after it, and the result becomes -1 with the tags that
// fitted left in place. A size of one leaves the buffer untouched, so the x remains. The empty
// prefix of TwoBytes matches whatever is there, so that row fixes only the result.
INSTANTIATE_TEST_SUITE_P(Table, PrepTokenList,
                         ::testing::Values(PrepTagsListCase{"TenBytes", 10, -1, "<ADD>"},
                                           PrepTagsListCase{"TwoBytes", 2, 0, ""},
                                           PrepTagsListCase{"OneByte", 1, 0, "x"},
                                           PrepTagsListCase{"Room", 400, 56, "<ADD><&AST><AST><ATT><CHG>"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrepTags, TheTokenListRefusesANullBuffer) { EXPECT_EQ(0, QM_BIND(lib_, GetAllTokens)(nullptr, 100)); }

// One edit of a text in a roomy buffer.
struct EditCase {
    const char* name;
    const char* text;
    const char* expected;
    // The default result for StripThisTag and the start row for ConvertXMLEntities. Rows that
    // leave it out get 0, as those for StripTags do.
    int32_t argument;
    // Checked for StripThisTag only, since the other two functions give nothing back.
    int32_t result;
};

std::string RowName(const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; }

class PrepStripThisTag : public PrepTags, public ::testing::WithParamInterface<EditCase> {};

// The result is 0 if the tags were removed, 1 if an opening tag had no closing one and the rest of
// the text was cut, and the passed default if the tag does not occur. The tag is given without its
// "<", so that one name serves both for <DEL> and </DEL>.
TEST_P(PrepStripThisTag, DeletionSpansGoWithTheirTags) {
    const EditCase& c = GetParam();
    std::string buffer = c.text;
    EXPECT_EQ(c.result, QM_BIND(lib_, StripThisTag)(buffer.data(), c.argument, "DEL>"));
    EXPECT_EQ(c.expected, std::string(buffer.c_str()));
}

// A span runs from the first opening tag to the first closing tag, so in "a<DEL>b<DEL>c</DEL>d"
// the inner opening goes with it and "ad" is left. A closing tag without an opening loses just
// itself.
INSTANTIATE_TEST_SUITE_P(Table, PrepStripThisTag,
                         ::testing::Values(EditCase{"ClosedSpan", "a<DEL>b</DEL>c", "ac", 7, 0},
                                           EditCase{"TwoSpans", "<DEL>x</DEL>a<DEL>y</DEL>b", "ab", 7, 0},
                                           EditCase{"UnclosedCuts", "a<DEL>b", "a", 7, 1},
                                           EditCase{"LoneClosingGoesAlone", "a</DEL>b", "ab", 7, 0},
                                           EditCase{"NestedOpeningsOneSpan", "a<DEL>b<DEL>c</DEL>d", "ad", 7, 0},
                                           EditCase{"NoTagKeepsTheDefault", "abc", "abc", 7, 7},
                                           EditCase{"EmptyText", "", "", 3, 3}),
                         RowName);

class PrepStripTags : public PrepTags, public ::testing::WithParamInterface<EditCase> {};

// Tags found in the table are removed and their text stays, except for DEL, whose text goes too.
// Unknown tags are left as ordinary text.
TEST_P(PrepStripTags, KnownTagsGoUnknownOnesStay) {
    const EditCase& c = GetParam();
    std::string buffer = c.text;
    QM_BIND(lib_, StripTags)(buffer.data());
    EXPECT_EQ(c.expected, std::string(buffer.c_str()));
}

// For a ">" the nearest "<" before it counts as the tag's start, so in "x < y <TXT>z" the stray
// bracket survives and only <TXT> goes. A tag without its ">" is left alone.
INSTANTIATE_TEST_SUITE_P(Table, PrepStripTags,
                         ::testing::Values(EditCase{"TextTagsGoTheirTextStays",
                                                    "<TXT>one</TXT><TXT INDENT=\"1\">two</TXT>", "onetwo"},
                                           EditCase{"DeletionGoesWithItsText", "a<DEL>gone</DEL>b", "ab"},
                                           EditCase{"UnknownTagStays", "<ZZZ>a</ZZZ>", "<ZZZ>a</ZZZ>"},
                                           EditCase{"StrayBrackets", "a > b < c", "a > b < c"},
                                           EditCase{"LastOpeningBeforeTheClosing", "x < y <TXT>z", "x < y z"},
                                           EditCase{"AdjacentTags", "<ADD><TXT>a</TXT></ADD>", "a"},
                                           EditCase{"Unclosed", "<TXT a", "<TXT a"}),
                         RowName);

// The name is matched as a beginning and with its case, so ADD also removes the <ADDX> tags but
// leaves <add>. An empty name or a null text changes nothing.
TEST_F(PrepTags, RemovingATagByNameKeepsItsTextAndOtherTags) {
    std::string buffer = "<ADD>new</ADD> <ADDX>more</ADDX> <TXT>t</TXT> <add>k</add>";
    QM_BIND(lib_, RemoveTagLeaveText)(buffer.data(), "ADD");
    EXPECT_EQ("new more <TXT>t</TXT> <add>k</add>", std::string(buffer.c_str()));
    QM_BIND(lib_, RemoveTagLeaveText)(buffer.data(), "");
    QM_BIND(lib_, RemoveTagLeaveText)(nullptr, "ADD");
    EXPECT_EQ("new more <TXT>t</TXT> <add>k</add>", std::string(buffer.c_str()));
}

class PrepDecode : public PrepTags, public ::testing::WithParamInterface<EditCase> {};

// The argument is the first row of the conversion table to use. The text is passed over once, so
// "&amp;lt;" ends as "&lt;" and not as "<".
TEST_P(PrepDecode, EntitiesFromTheStartRowAreDecodedOnce) {
    const EditCase& c = GetParam();
    std::string buffer = c.text;
    QM_BIND(lib_, ConvertXMLEntities)(buffer.data(), c.argument);
    EXPECT_EQ(c.expected, std::string(buffer.c_str()));
}

// The valid rows are 0 to 6. From row 3 on, &apos;, the break tag and the \xA0 byte are still
// converted, but &lt; and &amp; are not. A start outside the range, 7 or -1, leaves the text as it
// is.
INSTANTIATE_TEST_SUITE_P(Table, PrepDecode,
                         ::testing::Values(EditCase{"AllRows", "&amp;&lt;&gt;&apos;&quot;<BRK/>\xA0", "&<>'\"\x14 ", 0},
                                           EditCase{"DecodedOnlyOnce", "&amp;lt;", "&lt;", 0},
                                           EditCase{"FromRowThree", "&apos;<BRK/>&lt;&amp;\xA0", "'\x14&lt;&amp; ", 3},
                                           EditCase{"UnknownEntityStays", "&nbsp;<TXT>", "&nbsp;<TXT>", 0},
                                           EditCase{"RowOutOfRange", "&amp;", "&amp;", 7},
                                           EditCase{"NegativeRow", "&amp;", "&amp;", -1}),
                         RowName);

struct EncodeCase {
    const char* name;
    const char* text;
    // The whole buffer in bytes, terminator included.
    int32_t size;
    // Nonzero turns \x14 into <BRK/>; with 0 the marker stays raw.
    int32_t breaks;
    // Nonzero leaves tags alone whose name is in the table; others are encoded like any text.
    int32_t leaveTags;
    const char* expected;
    int32_t result;
};

class PrepEncode : public PrepTags, public ::testing::WithParamInterface<EncodeCase> {};

TEST_P(PrepEncode, SpecialCharactersAreEncodedWhileTheyFit) {
    const EncodeCase& c = GetParam();
    std::string buffer(c.text);
    // Room for the text and its null even if the size passed is 0, and for the full size if that
    // is larger, so the function can use what it was promised.
    buffer.resize(std::max<std::size_t>(buffer.size() + 1, static_cast<std::size_t>(std::max(c.size, 0))), '\0');
    EXPECT_EQ(c.result, QM_BIND(lib_, CreateXMLEntities)(buffer.data(), c.size, c.breaks, c.leaveTags));
    EXPECT_EQ(c.expected, std::string(buffer.c_str()));
}

// ExactFit needs 7 bytes: "a&amp;" is 6 and the null is one more. Two ampersands would need 11, so
// with 10 the first is encoded, the second stays and the result is 0. Existing entities are not
// encoded again. A known tag without its ">" ends the work there, with the "&" behind it unchanged
// and the result still 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepEncode,
    ::testing::Values(EncodeCase{"LoneCharacters", "a<b&c>d", 100, 0, 0, "a&lt;b&amp;c&gt;d", 1},
                      EncodeCase{"ExistingEntitiesStay", "&amp;&lt;<BRK/>&x", 100, 0, 0, "&amp;&lt;<BRK/>&amp;x", 1},
                      EncodeCase{"KnownTagsLeft", "<TXT>a<b</TXT>", 100, 0, 1, "<TXT>a&lt;b</TXT>", 1},
                      EncodeCase{"TagsEncodedWithoutLeave", "<TXT>", 100, 0, 0, "&lt;TXT&gt;", 1},
                      EncodeCase{"UnknownTagEncoded", "<ZZZ>", 100, 0, 1, "&lt;ZZZ&gt;", 1},
                      EncodeCase{"KnownTagWithoutEndStops", "<TXT a&b", 100, 0, 1, "<TXT a&b", 1},
                      EncodeCase{"BreakMarkers",
                                 "a\x14"
                                 "b",
                                 100, 1, 0, "a<BRK/>b", 1},
                      EncodeCase{"BreakMarkersLeft",
                                 "a\x14"
                                 "b",
                                 100, 0, 0,
                                 "a\x14"
                                 "b",
                                 1},
                      EncodeCase{"ExactFit", "a&", 7, 0, 0, "a&amp;", 1},
                      EncodeCase{"OutOfRoomKeepsWhatFit", "&&", 10, 0, 0, "&amp;&", 0},
                      EncodeCase{"EmptyText", "", 10, 0, 0, "", 0}, EncodeCase{"NoSize", "a&", 0, 0, 0, "a&", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The last argument chooses the form: 0 leaves plain characters, 1 encodes them again after the
// tags are stripped. Encoding covers the ampersand and the brackets but not the apostrophe, which
// stays decoded in both forms.
TEST_F(PrepTags, NormalisingStripsAndConvertsInEitherForm) {
    std::string buffer = "<TXT>a&amp;b &apos;<ZZZ></TXT>";
    buffer.resize(100, '\0');
    EXPECT_EQ(1, QM_BIND(lib_, StripTagsAndNormalize)(buffer.data(), 100, 0));
    EXPECT_EQ("a&b '<ZZZ>", std::string(buffer.c_str()));
    buffer = "<TXT>a&amp;b &apos;<ZZZ></TXT>";
    // The assignment shrank the string to its text, so it is widened again to the 100 bytes
    // promised to the function.
    buffer.resize(100, '\0');
    EXPECT_EQ(1, QM_BIND(lib_, StripTagsAndNormalize)(buffer.data(), 100, 1));
    EXPECT_EQ("a&amp;b '&lt;ZZZ&gt;", std::string(buffer.c_str()));
    buffer = "<TXT></TXT>";
    // Stripping leaves nothing here. In the XML form the result is then 0, as CreateXMLEntities
    // also gives for an empty text, while the plain form below reports 1 for the same input.
    EXPECT_EQ(0, QM_BIND(lib_, StripTagsAndNormalize)(buffer.data(), 12, 1));
    buffer = "<TXT></TXT>";
    EXPECT_EQ(1, QM_BIND(lib_, StripTagsAndNormalize)(buffer.data(), 12, 0));
    EXPECT_EQ(0, QM_BIND(lib_, StripTagsAndNormalize)(nullptr, 12, 0));
    EXPECT_EQ(0, QM_BIND(lib_, StripTagsAndNormalize)(buffer.data(), 0, 0));
}

TEST_F(PrepTags, NormalisingReadsTheFormAndTheBreakSwitchOnce) {
    SetSetting("USEXMLFORMAT", "1");
    SetSetting("CONVERTHEX14FORXML", "1");
    std::string buffer = "a<b<BRK/>";
    buffer.resize(100, '\0');
    // With -1 the form is taken from the settings instead of the argument.
    EXPECT_EQ(1, QM_BIND(lib_, StripTagsAndNormalize)(buffer.data(), 100, -1));
    EXPECT_EQ("a&lt;b<BRK/>", std::string(buffer.c_str()));
    // The settings are turned round after the first call, yet the second call must give the same
    // XML text, since the values read first are kept.
    SetSetting("USEXMLFORMAT", "0");
    SetSetting("CONVERTHEX14FORXML", "0");
    buffer = "a<b<BRK/>";
    buffer.resize(100, '\0');
    EXPECT_EQ(1, QM_BIND(lib_, StripTagsAndNormalize)(buffer.data(), 100, -1));
    EXPECT_EQ("a&lt;b<BRK/>", std::string(buffer.c_str()));
}

struct TextCase {
    const char* name;
    const char* text;
    const char* trimmed;
    int32_t hasText;
};

class PrepTrim : public PrepTags, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PrepTrim, WhiteSpaceGoesFromBothEnds) {
    const TextCase& c = GetParam();
    std::string buffer = c.text;
    // Asked before the trimming, because TrimWS changes the buffer.
    EXPECT_EQ(c.hasText, QM_BIND(lib_, HasTextOrDigits)(buffer.c_str()));
    QM_BIND(lib_, TrimWS)(buffer.data());
    EXPECT_EQ(c.trimmed, std::string(buffer.c_str()));
}

// Blank, tab, line feed and \x14 are trimmed, a carriage return is not. Only ASCII letters and
// digits count as text, so the two high letters give 0, as punctuation does.
INSTANTIATE_TEST_SUITE_P(Table, PrepTrim,
                         ::testing::Values(TextCase{"BothEnds", " \t\x14\nab c\n \x14", "ab c", 1},
                                           TextCase{"OnlyWhite", "  \x14\x14 ", "", 0},
                                           TextCase{"CarriageReturnStays", "\rab\r", "\rab\r", 1},
                                           TextCase{"Digits", " 12 ", "12", 1},
                                           TextCase{"Punctuation", "-- . --", "-- . --", 0},
                                           TextCase{"HighLetters", "\xC9\xE9", "\xC9\xE9", 0},
                                           TextCase{"Empty", "", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrepTags, NullTextsAreNeutral) {
    EXPECT_EQ(0, QM_BIND(lib_, HasTextOrDigits)(nullptr));
    QM_BIND(lib_, TrimWS)(nullptr);
    QM_BIND(lib_, StripTags)(nullptr);
    QM_BIND(lib_, ConvertXMLEntities)(nullptr, 0);
    EXPECT_EQ(0, QM_BIND(lib_, CreateXMLEntities)(nullptr, 10, 0, 0));
    // Without a text StripThisTag gives back the caller's default, the same as for a text without
    // the tag.
    EXPECT_EQ(5, QM_BIND(lib_, StripThisTag)(nullptr, 5, "DEL>"));
}

struct WordCase {
    const char* name;
    std::string text;
    // A tag that ends the search: a field behind it is not found. Empty for no such limit.
    const char* stop;
    int32_t maxLen;
    // Nonzero makes one line of the field: \r\n is dropped, and a lone \n, a marker or a break tag
    // becomes a blank.
    int32_t flatten;
    // Nonzero also lets a \n beside a blank share that blank instead of adding a second one.
    int32_t join;
    const char* out;
    int32_t after;  // offset of the result in the text, -1 for null
};

class PrepGetWord : public PrepTags, public ::testing::WithParamInterface<WordCase> {};

TEST_P(PrepGetWord, TheFieldBetweenItsTags) {
    const WordCase& c = GetParam();
    std::string text = c.text;
    // The function may write maxLen characters and a null. The x's show that the output is also
    // set when no field is found, since it must then read as empty.
    std::string out(static_cast<std::size_t>(c.maxLen) + 1, 'x');
    char* after =
        QM_BIND(lib_, GetWord)(text.data(), out.data(), "<STL>", "</STL>", c.stop, c.maxLen, c.flatten, c.join);
    // A found field gives the position right behind its closing tag, from which a caller can go
    // on: in "a<STL>Title</STL>b" that is 1 + 5 + 5 + 6 = 17.
    EXPECT_EQ(c.after, after == nullptr ? -1 : static_cast<int32_t>(after - text.data()));
    EXPECT_EQ(c.out, std::string(out.c_str()));
}

// A field longer than maxLen is replaced by a warning, the short one if the long one has no room,
// and the position still moves past the field. A second opening tag before the closing one counts
// as not found. Markers and break tags beside a blank add no second blank even without join,
// unlike \n.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepGetWord,
    ::testing::Values(WordCase{"Plain", "a<STL>Title</STL>b", "", 20, 0, 0, "Title", 17},
                      WordCase{"Missing", "a<TTL>Title</TTL>", "", 20, 0, 0, "", -1},
                      WordCase{"Unclosed", "<STL>Title", "", 20, 0, 0, "", -1},
                      WordCase{"OpenedAgain", "<STL>a<STL>b</STL>", "", 20, 0, 0, "", -1},
                      WordCase{"BehindTheStopTag", "<PRT><STL>a</STL>", "<PRT>", 20, 0, 0, "", -1},
                      WordCase{"BeforeTheStopTag", "<STL>a</STL><PRT>", "<PRT>", 20, 0, 0, "a", 12},
                      WordCase{"CrLfRunTogether", "<STL>ab\r\ncd</STL>", "", 20, 1, 0, "abcd", 17},
                      WordCase{"LoneLineFeedIsABlank", "<STL>ab\ncd</STL>", "", 20, 1, 0, "ab cd", 16},
                      WordCase{"LineFeedBesideABlankJoined", "<STL>ab \ncd</STL>", "", 20, 1, 1, "ab cd", 17},
                      WordCase{"LineFeedBesideABlankNotJoined", "<STL>ab \ncd</STL>", "", 20, 1, 0, "ab  cd", 17},
                      WordCase{"MarkersAndBreakTags",
                               "<STL>a\x14"
                               "b \x14"
                               "c<BRK/>d<BRK/> e</STL>",
                               "", 30, 1, 0, "a b c d e", 32},
                      WordCase{"NotFlattened", "<STL>a\r\nb</STL>", "", 20, 0, 0, "a\r\nb", 15},
                      WordCase{"ShortWarning", "<STL>0123456789</STL>", "", 9, 0, 0, "Too many", 21},
                      WordCase{"LongWarning", "<STL>" + std::string(80, 'x') + "</STL>", "", 76, 0, 0,
                               "WARNING: Text in <STL> tags exceeds the maximum length of 76 characters", 91},
                      WordCase{"ExactlyMaxLen", "<STL>abc</STL>", "", 3, 0, 0, "abc", 14}),
    [](const auto& info) { return std::string(info.param.name); });

// The include tag may be written with or without the ampersand, and just the first is dropped. The
// cut runs to the next ">", so an include tag lacking its own also takes the following <TXT>, and
// with no ">" at all the rest of the file is lost. Text behind </SEC> is not copied.
TEST_F(PrepTags, CopyingASectionDropsOnlyItsFirstIncludeTag) {
    Put("C:\\a.sec", "<SEC><&INC FILE=\"p.bmp\"><TXT>x</TXT><INC FILE=\"q.bmp\"></SEC>tail");
    EXPECT_EQ(0, QM_BIND(lib_, ProcCopySection)("C:\\a.sec", "C:\\b.sec"));
    EXPECT_EQ("<SEC><TXT>x</TXT><INC FILE=\"q.bmp\"></SEC>", Read("C:\\b.sec"));
    Put("C:\\c.sec", "<SEC><INC FILE=\"q.bmp\"<TXT>y</TXT></SEC>");
    EXPECT_EQ(0, QM_BIND(lib_, ProcCopySection)("C:\\c.sec", "C:\\b.sec"));
    EXPECT_EQ("<SEC>y</TXT></SEC>", Read("C:\\b.sec"));
    Put("C:\\d.sec", "<SEC><INC FILE=");
    EXPECT_EQ(0, QM_BIND(lib_, ProcCopySection)("C:\\d.sec", "C:\\b.sec"));
    EXPECT_EQ("<SEC>", Read("C:\\b.sec"));
    EXPECT_EQ(-1, QM_BIND(lib_, ProcCopySection)("C:\\none.sec", "C:\\b.sec"));
    EXPECT_EQ(-1, QM_BIND(lib_, ProcCopySection)(nullptr, "C:\\b.sec"));
}

TEST_F(PrepTags, ACopyOntoAReadOnlyDriveFailsAndKeepsTheOldFile) {
    sandbox_.AddDrive('D', testkit::DriveSpec{});
    Put("C:\\a.sec", "<SEC>new</SEC>");
    Put("D:\\b.sec", "<SEC>old</SEC>");
    // Done after both files are in place, so that the refusal concerns the copy alone. The old
    // target must survive the failed attempt.
    sandbox_.SetDrive('D', testkit::DriveSpec{.readOnly = true});
    EXPECT_EQ(-1, QM_BIND(lib_, ProcCopySection)("C:\\a.sec", "D:\\b.sec"));
    EXPECT_EQ("<SEC>old</SEC>", Read("D:\\b.sec"));
}

struct HeadCase {
    const char* name;
    std::string file;
    const char* tag;
    int32_t size;
    int32_t result;
    const char* text;
};

class PrepFileHead : public PrepTags, public ::testing::WithParamInterface<HeadCase> {};

// The buffer is filled with x's and has at least one byte, so a size of 0 can be passed and still
// be checked: nothing may be written then.
TEST_P(PrepFileHead, TheFieldIsReadFromTheFirst3000Bytes) {
    const HeadCase& c = GetParam();
    Put("C:\\s.sec", c.file);
    std::string buffer(static_cast<std::size_t>(std::max(c.size, 1)), 'x');
    EXPECT_EQ(c.result, QM_BIND(lib_, ProcGetFileHdrText)("C:\\s.sec", c.tag, buffer.data(), c.size));
    EXPECT_EQ(c.text, std::string(buffer.c_str()));
}

// The field is stripped of tags, decoded and trimmed, and one that is blank counts as not found.
// In CutByTheHead the opening tag is at 2990 but the closing one starts at 3003, outside the bytes
// read. A field too long for the buffer gives the beginning of the "Too many" warning with result
// 1. Only three characters of the tag are used, so SCNX finds SCN.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepFileHead,
    ::testing::Values(HeadCase{"Found", "<SEC><STL>  Cast-in-Place <HL1>Concrete</HL1>\r\n&amp; Forms </STL>", "STL",
                               100, 1, "Cast-in-Place Concrete& Forms"},
                      HeadCase{"ThreeCharactersOfTheTag", "<SCN>03300</SCN>", "SCNX", 100, 1, "03300"},
                      HeadCase{"EmptyField", "<STL>  </STL>", "STL", 100, 0, ""},
                      HeadCase{"AfterThePart", "<PRT><STL>a</STL>", "STL", 100, 0, ""},
                      HeadCase{"BeyondTheHead", std::string(3000, ' ') + "<STL>a</STL>", "STL", 100, 0, ""},
                      HeadCase{"CutByTheHead", std::string(2990, ' ') + "<STL>abcdefgh</STL>", "STL", 100, 0, ""},
                      HeadCase{"TooLongForTheBuffer", "<STL>abcdefghij</STL>", "STL", 5, 1, "Too"},
                      HeadCase{"NoBuffer", "<STL>a</STL>", "STL", 0, 0, "x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Even when the file is missing the buffer is emptied, so a caller that ignores the result does
// not show old text.
TEST_F(PrepTags, AHeadFieldOfAMissingFileIsNotFound) {
    char buffer[10] = "x";
    EXPECT_EQ(0, QM_BIND(lib_, ProcGetFileHdrText)("C:\\none.sec", "STL", buffer, sizeof buffer));
    EXPECT_EQ(std::string(), buffer);
    EXPECT_EQ(0, QM_BIND(lib_, ProcGetFileHdrText)("C:\\none.sec", "", buffer, sizeof buffer));
}

}  // namespace
