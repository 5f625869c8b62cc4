/*
 * Checks how header and footer lines are made: variables are replaced from the print record and
 * the clock, page and section are filled in separately, and the line is split at its bars and
 * drawn around the text area. The fixture installs a clock that returns a global time, so date and
 * time results are fixed until a test moves the hour. Drawing goes to a surface that records each
 * text as a line, so place, colour and order are compared as one string.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/abi/QmPrint32.h"
#include "libs/print/header_footer.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/recording_surface.h"
#include "testkit/library.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprint;

// FixedClock reads this at each call, so a test can move the time with At after the clock was
// installed.
win::SYSTEMTIME g_now{};
void FixedClock(win::SYSTEMTIME* time) { *time = g_now; }

// A record with the names of a job and the clock at 5 March 2024 (a Tuesday) at `hour`.
class HeaderFooter : public ::testing::Test {
protected:
    // The clock that was in use is kept so that TearDown can put it back; otherwise later tests in
    // the same process would run on the fixed time.
    void SetUp() override {
        previous_ = SetHeaderFooterClock(&FixedClock);
        At(13, 7, 9);
        std::strcpy(format_.Name, "HOSPITAL");
        std::strcpy(format_.Title, "County Hospital");
        std::strcpy(format_.Contract, "C-42");
        std::strcpy(format_.DVXDisc, "D7");
        std::strcpy(format_.Status, "Final");
    }
    void TearDown() override { SetHeaderFooterClock(previous_); }
    static void At(int hour, int minute, int second) {
        // SYSTEMTIME puts the day of the week between month and day: 2 is Tuesday, counted from
        // Sunday as 0, and 5 is the day of the month.
        g_now = win::SYSTEMTIME{
            2024, 3, 2, 5, static_cast<win::WORD>(hour), static_cast<win::WORD>(minute), static_cast<win::WORD>(second),
            0};
    }

    testkit::Sandbox sandbox_;
    PrintFormat format_{};
    LocalClock previous_ = nullptr;
};

struct VariableCase {
    const char* name;
    const char* line;
    const char* expected;
};

// The row comes through WithParamInterface because HeaderFooter already derives from Test;
// TestWithParam would bring in a second Test base.
class HeaderFooterVariables : public HeaderFooter, public ::testing::WithParamInterface<VariableCase> {};

TEST_P(HeaderFooterVariables, AreReplacedWhereverTheyStand) {
    EXPECT_EQ(GetParam().expected, ReplaceVariables(format_, GetParam().line));
}

// At 13:07:09 the hour is shown as 1 without a leading zero, while day and numeric month keep
// theirs. Page and section stay in place here because FillPageAndSection fills them later.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderFooterVariables,
    ::testing::Values(VariableCase{"Names", "{jobname}|{mstrname}|{jobtitle}", "HOSPITAL|HOSPITAL|County Hospital"},
                      VariableCase{"ContractDiscStatus", "{contract} {dvxdisc} {status}", "C-42 D7 Final"},
                      VariableCase{"EveryOccurrence", "{jobname}/{jobname}", "HOSPITAL/HOSPITAL"},
                      VariableCase{"ShortDate", "{mmm dd, yyyy}", "Mar 05, 2024"},
                      VariableCase{"LongDate", "{month dd, yyyy}", "March 05, 2024"},
                      VariableCase{"NumericDate", "{mm/dd/yy}", "03/05/24"},
                      VariableCase{"DayDate", "{day month dd, yyyy}", "Tuesday March 05, 2024"},
                      VariableCase{"Time", "{hh:mm}", "1:07 PM"},
                      VariableCase{"TimeWithSeconds", "{hh:mm:ss}", "1:07:09 PM"},
                      VariableCase{"PageAndSectionStay", "{section} Page {page}", "{section} Page {page}"},
                      VariableCase{"UnknownStays", "{nothing}", "{nothing}"}),
    testkit::RowName());

TEST_F(HeaderFooter, HoursRunOneToTwelveWithMidnightAtTwelveAm) {
    // Hours 0 and 12 both show 12 and differ in AM or PM; 23 becomes 23 - 12 = 11 PM.
    const std::pair<int, const char*> cases[] = {{0, "12:05 AM"}, {11, "11:05 AM"}, {12, "12:05 PM"}, {23, "11:05 PM"}};
    for (const auto& [hour, expected] : cases) {
        At(hour, 5, 0);
        EXPECT_EQ(expected, ReplaceVariables(format_, "{hh:mm}")) << hour;
    }
}

// Replacing {jobname} by itself must not start over on the inserted text, or it would go on
// without end. A different variable inside a value is still replaced: the title becomes {status}
// and then Final.
TEST_F(HeaderFooter, AValueHoldingItsOwnVariableIsNotReplacedAgain) {
    std::strcpy(format_.Name, "{jobname}");
    std::strcpy(format_.Title, "{status}");
    EXPECT_EQ("{jobname} Final", ReplaceVariables(format_, "{jobname} {jobtitle}"));
}

// Three titles of 65 characters make 195, of which 127 stay. With the last argument true the line
// is emptied instead, and a null line is accepted.
TEST_F(HeaderFooter, AFilledLineIsCutTo127Characters) {
    std::strcpy(format_.Title, std::string(65, 't').c_str());
    std::strcpy(format_.Header1, "{jobtitle}{jobtitle}{jobtitle}");
    FillHeaderFooterVariables(format_, format_.Header1, false);
    EXPECT_EQ(std::string(127, 't'), format_.Header1);
    FillHeaderFooterVariables(format_, format_.Header1, true);
    EXPECT_EQ("", std::string(format_.Header1));
    FillHeaderFooterVariables(format_, nullptr, false);
}

TEST(HeaderFooterLine, SplitsIntoThreePartsAndDropsWhatFollowsAThirdBar) {
    const LineParts parts = SplitLine("a|b|c|d");
    EXPECT_EQ("a", parts.left);
    EXPECT_EQ("b", parts.centre);
    EXPECT_EQ("c", parts.right);
    EXPECT_EQ("solo", SplitLine("solo").left);
    EXPECT_EQ("", SplitLine("solo").centre);
    EXPECT_EQ("mid", SplitLine("|mid").centre);
    // Page -1 and a null section mean not known yet, so both variables stay in the text for a
    // later call.
    EXPECT_EQ("Page{page}And{section}", FillPageAndSection("Page{page}And{section}", -1, nullptr));
    EXPECT_EQ("HOSPITAL|3|01000", FillPageAndSection("HOSPITAL|{page}|{section}", 3, "01000"));
}

TEST_F(HeaderFooter, TheExportFillsTheFourLinesInTheRecord) {
    testkit::Library lib("QmPrint32");
    auto fill = QM_BIND(lib, FillInHeaderFooter);
    ASSERT_NE(nullptr, fill);
    std::strcpy(format_.Header1, "{jobtitle}||{jobname}");
    std::strcpy(format_.Footer1, "|SECTION {section}  Page {page}|");
    fill(&format_, 0, -1, nullptr);
    EXPECT_EQ("County Hospital||HOSPITAL", std::string(format_.Header1));
    EXPECT_EQ("|SECTION {section}  Page {page}|", std::string(format_.Footer1));
    // This works on the same record as the call above: the footer can be filled now because the
    // call with -1 and null left its two variables standing.
    fill(&format_, 0, 5, "01000");
    EXPECT_EQ("|SECTION 01000  Page 5|", std::string(format_.Footer1));
    fill(&format_, 1, 5, "01000");
    for (const char* line : {format_.Header1, format_.Header2, format_.Footer1, format_.Footer2})
        EXPECT_EQ("", std::string(line));
    fill(nullptr, 0, 1, "x");
}

// Page 3 of a text area from (100,300) to (700,900) in the system font.
HeaderFooterPage PageThree() {
    HeaderFooterPage page;
    page.textArea = {100, 300, 700, 900};
    page.baseFont = win::GetStockObject(win::SYSTEM_FONT);
    page.page = 3;
    return page;
}

TEST_F(HeaderFooter, LinesAreDrawnAboveAndBelowTheTextAreaWithTheirParts) {
    std::string drawn;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    HeaderFooterPage page = PageThree();
    page.section = "01000";
    DrawHeaderFooterLines(dc, page, "{section}|{page}|right", "second", 4, true);
    DrawHeaderFooterLines(dc, page, "", "not drawn", 62, false);
    DrawHeaderFooterLines(dc, page, "|Page {page}", nullptr, 62, false);
    page.output = false;
    DrawHeaderFooterLines(dc, page, "skipped", nullptr, 62, false);
    win::DeleteDC(dc);
    // Each character is 6 wide here. The centre of the area is (100 + 700) / 2 = 400, so "Page 3",
    // 36 wide, starts at 382, and "right", 30 wide, starts at 700 - 30 = 670. The second header
    // line lies 12 below the first. Nothing comes from the call with an empty first line, nor from
    // the one with output off.
    EXPECT_EQ(
        "text (100,264) System #000000 \"01000\" opaque (100,264)-(130,276) #FFFFFF\n"
        "text (397,264) System #000000 \"3\" opaque (397,264)-(403,276) #FFFFFF\n"
        "text (670,264) System #000000 \"right\" opaque (670,264)-(700,276) #FFFFFF\n"
        "text (100,276) System #000000 \"second\" opaque (100,276)-(136,288) #FFFFFF\n"
        "text (382,924) System #000000 \"Page 3\" opaque (382,924)-(418,936) #FFFFFF\n",
        drawn);
}

// A page whose last text run was coloured (an ENG run prints blue) still gets its
// footer in black, and the run's colour is the context's again afterwards.
TEST_F(HeaderFooter, LinesPrintInTheirOwnColourNotTheLastRunsColour) {
    std::string drawn;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    const HeaderFooterPage page = PageThree();
    const win::COLORREF blue = win::RGB(0, 0, 255);
    win::SetTextColor(dc, blue);
    DrawHeaderFooterLines(dc, page, "|Page {page}", nullptr, 62, false);
    // SetTextColor returns the colour it replaces, which is how the test reads the one that the
    // drawing left behind.
    EXPECT_EQ(blue, win::SetTextColor(dc, 0));
    win::DeleteDC(dc);
    EXPECT_EQ("text (382,924) System #000000 \"Page 3\" opaque (382,924)-(418,936) #FFFFFF\n", drawn);
}

}  // namespace
