/*
 * Checks how dropped options are cut out of section texts and files. A test gathers the options
 * from a text into a collection, marks some as removed, and hands the collection to the rewrite,
 * which either returns new text or reports whether the file was rewritten, left alone or refused.
 * Expected results come from golden files, from literal strings, and for the demonstration
 * sections from a simple independent removal of the same blocks. Wherever a rewrite is not due or
 * not possible, the file must keep its bytes exactly.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/tailoring/TaiMarkup.h"
#include "explorer/tailoring/TailorRewrite.h"
#include "explorer/tailoring/tests/tailoring_fixture.h"
#include "platform/ui.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/section_check.h"

namespace {

namespace fs = std::filesystem;
using Tailoring::RewriteResult;
using tailoring_test::Section;
using tailoring_test::TailoringTest;

// The section's options, those named dropped.
void MarkDropped(SortCollection& options, const std::string& text, const std::vector<std::string>& dropped) {
    // Gathering comes first, because the marks are set on the entries it creates; marking an empty
    // collection would do nothing.
    Tailoring::GatherTailorOptions(text, options);
    for (const std::string& name : dropped) {
        // A name the text does not hold gives no positive position and is passed over silently.
        // The rows that drop an option absent from the text depend on this.
        const std::int16_t at = options.Match(name, false);
        if (at > 0) options.ItemAs<SOTaiOptRec>(at)->Remove(true);
    }
}

struct GoldenRow {
    // Serves as both the test name and the folder under cases that holds "input" and "expected",
    // so renaming a row means renaming its folder.
    const char* name;
    std::vector<std::string> dropped;
};

class TailoringRewriteCases : public TailoringTest, public ::testing::WithParamInterface<GoldenRow> {};

TEST_P(TailoringRewriteCases, RewritesTheSection) {
    const fs::path folder = testkit::SourcePath("explorer/tailoring/tests/cases/" + std::string(GetParam().name));
    const std::string input = testkit::Sandbox::ReadHost(folder / "input");
    Put(MasterSection("03 30 00"), input);
    // The options are gathered from the same bytes that were put in the file, so the collection
    // matches what the rewrite will meet.
    SortCollection options;
    MarkDropped(options, input, GetParam().dropped);
    EXPECT_EQ(Tailoring::ProcessSectionForTailorOptions(MasterSection("03 30 00"), options), RewriteResult::Rewritten);
    EXPECT_TRUE(testkit::MatchesGolden(folder / "expected", Get(MasterSection("03 30 00"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, TailoringRewriteCases,
                         ::testing::Values(GoldenRow{"BlockBetweenWords", {"A"}},
                                           GoldenRow{"BlockAcrossTwoParts", {"A"}},
                                           GoldenRow{"NestedBlockGoesWithItsOuter", {"A"}},
                                           GoldenRow{"OuterKeepsSomeOptions", {"B"}},
                                           GoldenRow{"TwoTagsOneOption", {"A"}}, GoldenRow{"QuotedDropA", {"A"}},
                                           GoldenRow{"QuotedDropB", {"B"}}, GoldenRow{"QuotedDropC", {"C"}},
                                           GoldenRow{"QuotedDropAC", {"A", "C"}}, GoldenRow{"QuotedDropBC", {"B", "C"}},
                                           GoldenRow{"UnquotedDropB", {"B"}}, GoldenRow{"UnquotedDropAC", {"A", "C"}}),
                         testkit::RowName());

struct LeftRow {
    const char* name;
    std::string body;
    std::vector<std::string> dropped;
    // Tells apart two reasons for leaving a file: Unchanged when no dropped option applies, and
    // Unclosed when a dropped block has no end tag. The bytes must be the same in both cases.
    RewriteResult result;
};

class TailoringRewriteLeaves : public TailoringTest, public ::testing::WithParamInterface<LeftRow> {};

TEST_P(TailoringRewriteLeaves, LeavesTheFileWhole) {
    const std::string text = Section(GetParam().body);
    Put(MasterSection("03 30 00"), text);
    SortCollection options;
    MarkDropped(options, text, GetParam().dropped);
    EXPECT_EQ(Tailoring::ProcessSectionForTailorOptions(MasterSection("03 30 00"), options), GetParam().result);
    EXPECT_EQ(Get(MasterSection("03 30 00")), text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TailoringRewriteLeaves,
    ::testing::Values(
        LeftRow{"NothingDropped", "<TAI OPT=\"A\">x</TAI>", {}, RewriteResult::Unchanged},
        LeftRow{"OnlyUnlistedNames", "<TAI OPT=\"Q\">x</TAI>", {"A"}, RewriteResult::Unchanged},
        LeftRow{"DroppedCaseDiffers", "<TAI OPT=\"a\">x</TAI><TAI OPT=\"A\">y", {"A"}, RewriteResult::Unclosed},
        LeftRow{"NoEndTag", "<TAI OPT=\"A\">x", {"A"}, RewriteResult::Unclosed}),
    testkit::RowName());

// The editor's saved tailoring lists (golden outputs of its round trips, SGML and XML forms)
// rewritten: a dropped name leaves the others, blanks and all, in their quotes.
struct SavedRow {
    const char* name;
    // Names a case folder of the editor's own tests, so a change to that golden output also
    // changes the input here.
    const char* editorCase;
};

class TailoringOfEditorFiles : public TailoringTest, public ::testing::WithParamInterface<SavedRow> {};

TEST_P(TailoringOfEditorFiles, RewritesTheQuotedLists) {
    const std::string text = testkit::Sandbox::ReadHost(
        testkit::SourcePath("editor/core/tests/cases/" + std::string(GetParam().editorCase) + "/expected/tai.sec"));
    SortCollection dropped;
    MarkDropped(dropped, text, {"FIRST OPTION", "SECOND"});
    const std::optional<std::string> tailored = Tailoring::TailorSectionText(text, dropped);
    // Checked with an assertion that ends the test, since the lines below dereference the result.
    ASSERT_TRUE(tailored.has_value());
    // The repeated ZETA is expected to survive twice: dropping other names does not merge
    // duplicates among those that stay.
    EXPECT_NE(tailored->find("<TAI OPT=\"ZETA,ZETA\"><TXT>Cast in place.</TXT></TAI>"), std::string::npos) << *tailored;
    EXPECT_NE(tailored->find("<TAI OPT=\" THIRD OPTION\">seven</TAI>"), std::string::npos) << *tailored;
}

INSTANTIATE_TEST_SUITE_P(Forms, TailoringOfEditorFiles,
                         ::testing::Values(SavedRow{"SgmlForm", "tailoring_sgml"},
                                           SavedRow{"XmlForm", "tailoring_to_xml"}),
                         testkit::RowName());

// Tailoring every demonstration section: the blocks of the dropped options leave exactly
// (the blank lines around them stay), every other byte stays, and the sections that hold
// none of the options are left as they are.
struct DemoRow {
    const char* name;
    std::vector<std::string> dropped;
    // Section names in ascending order, because they are compared with a sorted list.
    std::vector<std::string> changed;
};

// The text without each block from the start tag of one of the options to its end tag.
std::string WithoutOptionBlocks(std::string text, const std::vector<std::string>& options) {
    for (const std::string& option : options) {
        // Matches only a tag whose quoted list is exactly this one option. A tag listing several
        // options is not touched, so this check suits texts where each dropped option stands alone
        // in its tag.
        const std::string open = "<TAI OPT=\"" + option + "\">";
        // The search resumes at the same position after an erase, because the following text has
        // moved down to it; a directly adjoining block would otherwise be missed.
        for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
            const std::size_t end = text.find("</TAI>", at);
            // Without an end tag there is no block to measure, so the rest of the text stays as it
            // is.
            if (end == std::string::npos) break;
            // The 6 is the length of the end tag. In a<TAI OPT="A">b</TAI>c the block starts at 1
            // and its end tag at 15, so 15 + 6 - 1 = 20 characters go and "ac" is left.
            text.erase(at, end + 6 - at);
        }
    }
    return text;
}

class TailoringTheDemoSections : public TailoringTest, public ::testing::WithParamInterface<DemoRow> {};

// Each section in its own form and, as the editor saved it, in the other.
TEST_P(TailoringTheDemoSections, DropOnlyTheBlocksOfTheDroppedOptions) {
    const DemoRow& row = GetParam();
    for (const fs::path& folder :
         {testkit::BuiltProgramFolder() / "Masters" / "DEMO", testkit::DemoSectionsInTheOtherForm()}) {
        SCOPED_TRACE(folder.string());
        std::vector<std::string> rewritten;
        int sections = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            // Other files in the folder are neither tailored nor counted.
            if (entry.path().extension() != ".sec") continue;
            ++sections;
            const std::string name = entry.path().stem().string();
            const std::string before = testkit::Sandbox::ReadHost(entry.path());
            // The section is copied into the sandbox and rewritten there; the source folder is
            // only read.
            Put(MasterSection(name), before);
            // A fresh collection for each section keeps the options and marks of one from reaching
            // the next.
            SortCollection options;
            MarkDropped(options, before, row.dropped);
            if (Tailoring::ProcessSectionForTailorOptions(MasterSection(name), options) == RewriteResult::Rewritten)
                rewritten.push_back(name);
            const std::string after = Get(MasterSection(name));
            EXPECT_TRUE(testkit::SameBytes(WithoutOptionBlocks(before, row.dropped), after)) << name;
            // A second comparison by the section checker, which is given the same block removal to
            // apply; an empty string means it found no difference.
            EXPECT_EQ("", testkit::SectionDifference(before, after,
                                                     [&](std::string_view text) {
                                                         return WithoutOptionBlocks(std::string(text), row.dropped);
                                                     }))
                << name;
            // Only the XML form can be checked for XML faults, so sections in the other form skip
            // this step.
            if (testkit::IsXmlForm(before)) {
                EXPECT_EQ("", testkit::XmlFaults(sandbox_.HostOf(MasterSection(name)))) << name;
            }
        }
        // Guards against a folder that is empty or incomplete, where the loop would check too
        // little and the row expecting no changes would still pass.
        EXPECT_EQ(16, sections);
        // Directory iteration has no fixed order, so the names are sorted before the comparison.
        std::sort(rewritten.begin(), rewritten.end());
        EXPECT_EQ(row.changed, rewritten);
    }
}

// Dropping two options of one section still lists that section once, as 03300 in the combined row
// shows, and the last row drops a name that no section holds, so nothing may be rewritten.
INSTANTIATE_TEST_SUITE_P(
    Options, TailoringTheDemoSections,
    ::testing::Values(DemoRow{"WinterWork", {"Winter Work"}, {"01500"}},
                      DemoRow{"ColdWeather", {"Cold Weather"}, {"03300"}},
                      DemoRow{"ExposedFinish", {"Exposed Finish"}, {"03300"}},
                      DemoRow{"ColdWeatherAndExposedFinish", {"Cold Weather", "Exposed Finish"}, {"03300"}},
                      DemoRow{"TreatedLumber", {"Treated Lumber"}, {"06100"}},
                      DemoRow{"FireRetardantLumber", {"Fire-Retardant Lumber"}, {"06100"}},
                      DemoRow{
                          "EveryOption",
                          {"Winter Work", "Cold Weather", "Exposed Finish", "Treated Lumber", "Fire-Retardant Lumber"},
                          {"01500", "03300", "06100"}},
                      DemoRow{"AnOptionNoSectionHolds", {"Night Work"}, {}}),
    testkit::RowName());

class TailoringRewrite : public TailoringTest {};

TEST_F(TailoringRewrite, AnEndTagEndingTheTextStopsTheRewrite) {
    SortCollection options;
    MarkDropped(options, "<TAI OPT=\"A\">x</TAI>", {"A"});
    // The same block gives no result when its end tag closes the text, but one blank after it is
    // enough for the rewrite to succeed and return just that blank.
    EXPECT_EQ(Tailoring::TailorSectionText("<TAI OPT=\"A\">x</TAI>", options), std::nullopt);
    EXPECT_EQ(Tailoring::TailorSectionText("<TAI OPT=\"A\">x</TAI> ", options), " ");
}

TEST_F(TailoringRewrite, MissingAndPlainFilesAreLeft) {
    // Written as bare text, without the Section wrapper the other tests use. Its option is marked
    // as dropped, yet the file must stay; section 01 is never written at all, and both cases
    // report Unchanged.
    Put(MasterSection("02"), "<TAI OPT=\"A\">x</TAI> text");
    SortCollection options;
    MarkDropped(options, "<TAI OPT=\"A\">x</TAI>", {"A"});
    EXPECT_EQ(Tailoring::ProcessSectionForTailorOptions(MasterSection("01"), options), RewriteResult::Unchanged);
    EXPECT_EQ(Tailoring::ProcessSectionForTailorOptions(MasterSection("02"), options), RewriteResult::Unchanged);
    EXPECT_EQ(Get(MasterSection("02")), "<TAI OPT=\"A\">x</TAI> text");
}

TEST_F(TailoringRewrite, AReadOnlyDriveRefusesWithTheOldFileWhole) {
    const std::string text = Section("<PRT>a<TAI OPT=\"A\">b</TAI></PRT>");
    const fs::path drive = sandbox_.AddDrive('R', testkit::DriveSpec{});
    testkit::Sandbox::WriteHost(drive / "03.sec", text);
    // The drive turns read-only after the file is in place, so the section can still be read and
    // only the writing back is refused.
    sandbox_.SetDrive('R', {.readOnly = true});
    SortCollection options;
    MarkDropped(options, text, {"A"});
    sandbox_.Ui().AnswerMessage(win::IDOK, "while attempting to process tailoring options in Section R:\\03.sec");
    EXPECT_EQ(Tailoring::ProcessSectionForTailorOptions("R:\\03.sec", options), RewriteResult::Failed);
    EXPECT_EQ(Get("R:\\03.sec"), text);
}

TEST_F(TailoringRewrite, ResolvingKeepsTheTagsCrossingTheBlock) {
    // The pair <HLS> and </HLS> and the self-closed <BRK/> lie wholly inside the block and go with
    // it. </TXT> closes something opened before the block and <PRT> is closed after it, so
    // dropping either would unbalance the surrounding text.
    EXPECT_EQ(Tailoring::ResolveInterlinkedTags("<TAI OPT=\"A\">a</TXT><BRK/>b<HLS>c</HLS><PRT>d</TAI>"),
              "</TXT><PRT>");
    // A start and an end tag of different names do not cancel each other, so both are kept, in
    // their order.
    EXPECT_EQ(Tailoring::ResolveInterlinkedTags("<TAI OPT=\"A\"><TXT>a</PRT></TAI>"), "<TXT></PRT>");
}

// A tag runs to the next ">": a "<" of a known tag inside it is part of its text, kept once,
// so the kept tags are never longer than the block they replace.
TEST_F(TailoringRewrite, ResolvingKeepsATagHoldingAnotherOpeningOnce) {
    EXPECT_EQ(Tailoring::ResolveInterlinkedTags("<TAI OPT=\"A\">y<PRT a<PRT b>c</TAI>"), "<PRT a<PRT b>");
    // The first ">" comes after TXT, so <PRT<PRT<TXT> counts as one tag and the later <PRT> as a
    // second, while the letters d and e are dropped.
    EXPECT_EQ(Tailoring::ResolveInterlinkedTags("<TAI OPT=\"A\"><PRT<PRT<TXT>d<PRT>e</TAI>"), "<PRT<PRT<TXT><PRT>");
}

}  // namespace
