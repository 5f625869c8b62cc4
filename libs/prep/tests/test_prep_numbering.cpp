/*
 * Checks how outline numbers and titles are read from tagged section text, and how that text is
 * edited in its buffer. Small tables of cases exercise the two parsers for a title's number and a
 * subpart's title. The fixture tests then run a whole section through StartNumbering and
 * BuildSubpartIndex, in that order, and compare the resulting entries, their levels and their
 * offsets. Because building the index can insert text into the section, the tests compare the
 * buffer afterwards as well. The last test drives insertion and replacement directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/prep/section_buffer.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/subpart_index.h"
#include "libs/prep/subpart_title.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprep;

// A section text in a global buffer with `slack` bytes of room, freed at the end.
class Section {
public:
    // The size counts characters without the terminator, so one byte more is allocated. With a
    // slack of 0 the text fills the buffer exactly, and any insertion has to grow it.
    Section(const std::string& text, std::size_t slack) {
        buffer_.size = static_cast<int32_t>(text.size() + slack);
        buffer_.text = AllocGlobalBuffer(static_cast<std::size_t>(buffer_.size) + 1);
        std::memcpy(buffer_.text, text.c_str(), text.size() + 1);
    }
    // Frees the pointer the buffer holds at the end, not a remembered one, since growing the
    // buffer may have replaced the text allocated in the constructor.
    ~Section() { FreeGlobalBuffer(buffer_.text); }
    // Copying is forbidden because two owners would free the same text twice.
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    SectionBuffer& Buffer() { return buffer_; }
    std::string Text() const { return buffer_.text; }

private:
    SectionBuffer buffer_;
};

struct PrefixCase {
    const char* name;
    const char* title;
    bool checking;
    const char* prefix;
    const char* words;  // the title from the words on
};

class PrepNumberPrefix : public ::testing::TestWithParam<PrefixCase> {};

// The title is passed as a modifiable string and the words are taken from it after the call, so an
// expected value describes the title as the parser leaves it.
TEST_P(PrepNumberPrefix, TheTitleWordsBeginAfterTheNumber) {
    const PrefixCase& c = GetParam();
    std::string title = c.title;
    // The prefix starts as "x", so the cases expecting an empty prefix also prove that the parser
    // clears its output.
    std::string prefix = "x";
    const std::size_t words = ParseNumberPrefix(title, &prefix, c.checking);
    EXPECT_EQ(c.prefix, prefix);
    EXPECT_EQ(c.words, title.substr(words));
}

// Three blanks after a number give a prefix with two, while a single blank is kept. In
// AdditionKeptBalanced the number and two blanks leave the title, so "<ADD>1.3   NEW</ADD>"
// becomes "<ADD> NEW</ADD>" with its tags still paired. With checking on, "10 BOLTS" and "1-HOUR
// RATING" count as plain words. A hyphen spoils the number only when it comes before the point, so
// "1.2   A - B" still has its prefix.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepNumberPrefix,
    ::testing::Values(PrefixCase{"NumberAndThreeBlanks", "1.3   SUMMARY", false, "1.3  ", "SUMMARY"},
                      PrefixCase{"NoNumber", "SUMMARY", false, "", "SUMMARY"},
                      PrefixCase{"OnlyANumber", "1.3", false, "1.3", ""},
                      PrefixCase{"HashAndBreaks", "1.#\x14\n  A", false, "1.#\x14\n  ", "A"},
                      PrefixCase{"RevisedNumber", "<DEL>1.2</DEL><ADD>1.3</ADD>   SUMMARY", false, "1.3  ", "SUMMARY"},
                      PrefixCase{"UnclosedDeletionStops", "<DEL>1.2   X", false, "", "<DEL>1.2   X"},
                      PrefixCase{"OtherTagStops", "1.3 <HL1>A</HL1>", false, "1.3 ", "<HL1>A</HL1>"},
                      PrefixCase{"AdditionKeptBalanced", "<ADD>1.3   NEW</ADD>", false, "1.3  ", "<ADD> NEW</ADD>"},
                      PrefixCase{"CheckingAboveFive", "10 BOLTS", true, "", "10 BOLTS"},
                      PrefixCase{"NotCheckingAboveFive", "10 BOLTS", false, "10 ", "BOLTS"},
                      PrefixCase{"CheckingHyphen", "1-HOUR RATING", true, "", "1-HOUR RATING"},
                      PrefixCase{"CheckingHyphenAfterTheNumber", "1.2   A - B", true, "1.2  ", "A - B"},
                      PrefixCase{"CheckingHyphenBeforeThePoint", "1 A-B. C", true, "", "1 A-B. C"},
                      PrefixCase{"CheckingFine", "1.2   A", true, "1.2  ", "A"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the copied prefix is cut. The returned offset still covers the whole number: 150 digits and
// one blank put the "A" at 151.
TEST(PrepNumberPrefixLimit, APrefixIsCutTo100Characters) {
    std::string title = std::string(150, '1') + " A";
    std::string prefix;
    EXPECT_EQ(151u, ParseNumberPrefix(title, &prefix, false));
    EXPECT_EQ(std::string(100, '1'), prefix);
}

struct PrepNumberingTitleCase {
    const char* name;
    const char* text;
    int kind;
    const char* title;
    int32_t at;  // offset of the "<TTL>", -1 for none
};

class PrepSubpartTitle : public ::testing::TestWithParam<PrepNumberingTitleCase> {};

TEST_P(PrepSubpartTitle, TheTitleLiesBeforeTheFirstNestedSubpart) {
    const PrepNumberingTitleCase& c = GetParam();
    // The "x" must be gone in the cases without a title, which shows that the output is emptied
    // even when null is returned.
    char out[kTitleSize] = "x";
    const char* ttl = FindSubpartTitle(c.text, out, c.kind);
    // The result points into the text that was passed in, so the subtraction gives the offset of
    // the tag.
    EXPECT_EQ(c.at, ttl == nullptr ? -1 : static_cast<int32_t>(ttl - c.text));
    EXPECT_EQ(c.title, std::string(out));
}

// The offset 5 is the length of the opening "<SPT>" or "<PRT>". Kind 1 goes with parts and kind 2
// with subparts. A complete title is still not accepted when its subpart has no closing tag, as in
// NoClosingTag, and a title beyond the closing tag or inside a nested subpart is not taken for the
// outer one.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepSubpartTitle,
    ::testing::Values(PrepNumberingTitleCase{"Subpart", "<SPT><TTL>A</TTL></SPT>", 2, "A", 5},
                      PrepNumberingTitleCase{"Part", "<PRT><TTL>GENERAL</TTL><SPT></SPT></PRT>", 1, "GENERAL", 5},
                      PrepNumberingTitleCase{"OnlyInTheNested", "<SPT><SPT><TTL>B</TTL></SPT></SPT>", 2, "", -1},
                      PrepNumberingTitleCase{"NoClosingTag", "<SPT><TTL>A</TTL>", 2, "", -1},
                      PrepNumberingTitleCase{"AfterTheEnd", "<SPT></SPT><TTL>A</TTL>", 2, "", -1},
                      PrepNumberingTitleCase{"Unclosed", "<SPT><TTL>A</SPT>", 2, "", -1},
                      PrepNumberingTitleCase{"NestedAfterTheEnd", "<SPT><TTL>A</TTL></SPT><SPT>", 2, "A", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit lies between 299 and 300 characters: 299 and a terminator take 300 bytes. A longer
// title is refused as a whole rather than cut.
TEST(PrepSubpartTitleLength, ATitleOf300CharactersIsNone) {
    char out[kTitleSize] = {};
    const std::string ok = "<SPT><TTL>" + std::string(299, 'a') + "</TTL></SPT>";
    EXPECT_NE(nullptr, FindSubpartTitle(ok.c_str(), out, 2));
    const std::string long_ = "<SPT><TTL>" + std::string(300, 'a') + "</TTL></SPT>";
    EXPECT_EQ(nullptr, FindSubpartTitle(long_.c_str(), out, 2));
}

// The entries of the index as "label@level".
std::vector<std::string> Entries(const SubpartIndex& index) {
    std::vector<std::string> out;
    for (const SubpartEntry& e : index.entries) out.push_back(e.label + "@" + std::to_string(e.level));
    return out;
}

class PrepSubpartIndex : public ::testing::Test {
protected:
    // The state is prepared from the text first, because the index builder takes its numbers from
    // it. The buffer is handed over by reference, since building may change or enlarge the text.
    void Build(Section& section, uint32_t option = 0) {
        StartNumbering(state_, section.Buffer().text, option);
        BuildSubpartIndex(section.Buffer(), state_, index_);
    }
    testkit::Sandbox sandbox_;
    OutlineNumberState state_{};
    SubpartIndex index_;
};

// The automatic numbering test puts this tag right after the opening section tag. Sections without
// it take their labels from the title text.
constexpr const char* kAuto = "<MTA NAME=\"AUTONUMBER\" CONTENT=\"TRUE\"/>";

TEST_F(PrepSubpartIndex, FixedNumbersComeFromTheTitles) {
    Section section(
        "<SEC><PRT><TTL>GENERAL</TTL><SPT><TTL>1.1   References</TTL></SPT>"
        "<SPT><TTL>1.2   SUBMITTALS</TTL><SPT><TTL>A.   Data</TTL></SPT></SPT>"
        "<SPT><TTL>1.3   QUALITY</TTL></SPT></PRT>"
        "<PRT><TTL>PRODUCTS</TTL><SPT>no title</SPT></PRT></SEC>",
        100);
    // Kept for comparison, because with option 0 the text must come back unchanged even though one
    // subpart has no title.
    const std::string before = section.Text();
    Build(section);
    // Entry 0 stands for what precedes the first part and the last entry for the end, both at
    // level -1. The nested "A." subpart has an empty label at level 2, and the untitled subpart of
    // Part 2 gets no entry.
    EXPECT_EQ((std::vector<std::string>{"Before Part 1@-1", "Part 1@0", "1.1@1", "1.2@1", "@2", "1.3@1", "Part 2@0",
                                        "End@-1"}),
              Entries(index_));
    // Each article is a range whose end is the next entry at its level or above. Submittals starts
    // at 3 and ends at 5, so it takes in its nested entry 4.
    EXPECT_EQ(2u, index_.referencesEntry);
    EXPECT_EQ(3u, index_.referencesEnd);
    EXPECT_EQ(3u, index_.submittalsEntry);
    EXPECT_EQ(5u, index_.submittalsEnd);
    EXPECT_EQ(before, section.Text());
    EXPECT_EQ(0u, index_.entries.front().offset);
    // The end entry points at the last character of the text, not at the terminator.
    EXPECT_EQ(before.size() - 1, index_.entries.back().offset);
    // An entry's offset is that of its title tag, not of the subpart tag before it.
    EXPECT_EQ(before.find("<TTL>1.2"), index_.entries[3].offset);
}

TEST_F(PrepSubpartIndex, AutomaticNumbersComeFromTheNestingAndUntitledSubpartsGetAPlaceholder) {
    // There is no slack here, so the buffer must grow to take the placeholder title.
    Section section(
        std::string("<SEC>") + kAuto + "<PRT><TTL>GENERAL</TTL><SPT><TTL>SUMMARY</TTL><SPT></SPT></SPT></PRT></SEC>",
        0);
    Build(section, 0x40000000);
    EXPECT_EQ((std::vector<std::string>{"Before Part 1@-1", "Part 1@0", "1.01@1", "1.01 A.@2", "End@-1"}),
              Entries(index_));
    EXPECT_EQ(std::string("<SEC>") + kAuto +
                  "<PRT><TTL>GENERAL</TTL><SPT><TTL>SUMMARY</TTL><SPT><TTL>[Enter Appropriate Subpart Title "
                  "Here]</TTL></SPT></SPT></PRT></SEC>",
              section.Text());
    // The last title tag in the text is the inserted one, so the entry's offset must already allow
    // for the insertion.
    EXPECT_EQ(section.Text().rfind("<TTL>"), index_.entries[3].offset);
}

TEST_F(PrepSubpartIndex, ArticlesAreFoundOnlyAtTheFirstLevelOfPartOne) {
    Section section(
        "<PRT><TTL>G</TTL><SPT><TTL>1.1   QUALITY</TTL><SPT><TTL>A.   REFERENCES</TTL></SPT></SPT>"
        "<SPT><TTL>1.2   <HL1>Submittals</HL1></TTL></SPT></PRT>"
        "<PRT><TTL>P</TTL><SPT><TTL>2.1   REFERENCES</TTL></SPT></PRT>",
        10);
    Build(section);
    // Zero means no such article, as entry 0 is the stretch before Part 1. The nested REFERENCES
    // under 1.1 and the one in Part 2 are both passed over, while "Submittals" is found despite
    // its highlighting tags and lower case.
    EXPECT_EQ(0u, index_.referencesEntry);
    EXPECT_EQ(4u, index_.submittalsEntry);
    EXPECT_EQ(5u, index_.submittalsEnd);
}

TEST_F(PrepSubpartIndex, ManyEntriesAllFindTheirPlace) {
    std::string text = "<PRT><TTL>G</TTL>";
    for (int i = 0; i < 1000; ++i) text += "<SPT><TTL>1.1   A</TTL></SPT>";
    Section section(text + "</PRT>", 0);
    Build(section);
    // The 1000 subparts are joined by the entry before Part 1, Part 1 itself and the end entry.
    EXPECT_EQ(1003u, index_.entries.size());
    FreeSubpartIndex(index_);
    EXPECT_EQ(0u, index_.entries.size());
}

// The size is 4 at first, and "aXYbc" needs 5, so the insertion must enlarge it. Position 10 lies
// beyond the four characters of "aZbc", so that call returns false and leaves the text alone.
TEST(PrepSectionBuffer, AnInsertionBeyondTheSlackGrowsTheBuffer) {
    Section section("abc", 1);
    EXPECT_TRUE(InsertInSection(section.Buffer(), 1, "XY"));
    EXPECT_EQ("aXYbc", section.Text());
    EXPECT_LE(5, section.Buffer().size);
    EXPECT_TRUE(ReplaceInSection(section.Buffer(), 1, 2, "Z"));
    EXPECT_EQ("aZbc", section.Text());
    EXPECT_FALSE(InsertInSection(section.Buffer(), 10, "Q"));
    EXPECT_EQ("aZbc", section.Text());
}

}  // namespace
