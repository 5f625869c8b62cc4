/*
 * Runs Arrange once for each row of a table and compares the positions, OK caption and window size
 * it returns with the row's numbers. A row's input is a message height and five switches. The
 * first row is the base case; the others change one or two things against it, so a failing row
 * points to the rule that moved. The expected numbers hang together from top to bottom: a taller
 * message or a missing part shifts the check box, the buttons and the outer height by the same
 * amount.
 */
#include <gtest/gtest.h>

#include "explorer/common/WarningLayout.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using WarningLayout::Arrange;
using WarningLayout::Input;

// One case of the table. The rows fill it by position, so the field order is part of the table:
// swapping two int fields here would still compile and would silently compare the wrong numbers.
// The text fields are plain pointers to string literals, which live for the whole run and so stay
// valid in the copies gtest keeps.
struct WarningLayoutRow {
    // Tells the rows apart. Gtest accepts only unique names of letters, digits and underscores as
    // parameter suffixes, so a name used for that has to keep to them.
    const char* name;
    // Also filled by position: a height followed by five bools. Two switches in the wrong order
    // would compile without a warning.
    Input input;
    // With a check box, checkTop is messageTop plus the message height plus 150: 600 + 210 + 150 =
    // 960. Without one it is 480 less, as in 600 + 210 - 330 = 480. A missing sub-title lifts
    // messageTop from 600 to 240, and everything below rises by the same 360.
    int messageLeft, messageTop, checkTop, buttonsTop;
    // Neighbouring buttons stand 1260 apart around a middle place at 3360. A lone OK takes 3360, a
    // pair takes 3360 - 630 = 2730 and 3360 + 630 = 3990, and three buttons take 2100, 3360 and
    // 4620.
    int okLeft, noLeft, cancelLeft;
    // "Yes" in the rows that ask for a No button and "OK" in the others, whether or not Cancel is
    // asked for.
    const char* okCaption;
    // Without the icon the width drops by 960, from 7815 to 6855. The height is buttonsTop plus
    // 1095 in each row, for example 1440 + 1095 = 2535.
    int clientWidth, outerHeight;
};

// Gtest builds a new fixture for each row, so no state passes from one case to the next through
// its members.
class WarningLayoutTable : public ::testing::TestWithParam<WarningLayoutRow> {
protected:
    // Being a member, it is constructed before the test body starts and destroyed after it ends,
    // once per row.
    testkit::Sandbox box;
};

// The checks are EXPECT and not ASSERT, so one run reports each coordinate that is off in a row
// instead of stopping at the first. That helps when a single spacing change moves several
// controls.
TEST_P(WarningLayoutTable, PlacesTheControlsInTwips) {
    // A reference is enough, because gtest keeps the parameter alive while the test runs.
    const WarningLayoutRow& row = GetParam();
    const WarningLayout::Layout l = Arrange(row.input);
    // Message, sub-title and check box share one left edge, so one column of the table serves all
    // three: 1200 beside the icon, 240 when there is none.
    EXPECT_EQ(l.Message.left, row.messageLeft);
    EXPECT_EQ(l.lblSubTitle.left, row.messageLeft);
    EXPECT_EQ(l.chkDontShowAgain.left, row.messageLeft);
    EXPECT_EQ(l.Message.top, row.messageTop);
    // The height has no column of its own: it must come back exactly as it was given, 630 in and
    // 630 out.
    EXPECT_EQ(l.Message.height, row.input.messageHeight);
    // Checked in the rows without a check box too, since the button row is expected 480 below this
    // value either way: 480 + 480 = 960.
    EXPECT_EQ(l.chkDontShowAgain.top, row.checkTop);
    // The three buttons form one row, so they are held to a single top.
    EXPECT_EQ(l.btnOK.top, row.buttonsTop);
    EXPECT_EQ(l.btnNo.top, row.buttonsTop);
    EXPECT_EQ(l.btnCancel.top, row.buttonsTop);
    // Without the icon each button moves left by 480, half of the 960 the window loses, which
    // keeps the group centred: 2730 becomes 2250 for a Yes and No pair.
    EXPECT_EQ(l.btnOK.left, row.okLeft);
    // Buttons that were not asked for are checked as well. With a lone OK, No is expected at the
    // same 3360 and Cancel stays at 4620.
    EXPECT_EQ(l.btnNo.left, row.noLeft);
    EXPECT_EQ(l.btnCancel.left, row.cancelLeft);
    EXPECT_EQ(l.okCaption, row.okCaption);
    EXPECT_EQ(l.clientWidth, row.clientWidth);
    // Follows the message height one to one: 420 more message, from 210 to 630, gives 2535 + 420 =
    // 2955.
    EXPECT_EQ(l.outerHeight, row.outerHeight);
}

// Inputs: message height, sub-title, check box, icon, No, Cancel.
INSTANTIATE_TEST_SUITE_P(Variants, WarningLayoutTable,
                         ::testing::Values(WarningLayoutRow{"OneLineAsDesigned",
                                                            {210, true, true, true, false, false},
                                                            1200,
                                                            600,
                                                            960,
                                                            1440,
                                                            3360,
                                                            3360,
                                                            4620,
                                                            "OK",
                                                            7815,
                                                            2535},
                                           WarningLayoutRow{"ThreeLinesMoveDown420",
                                                            {630, true, true, true, false, false},
                                                            1200,
                                                            600,
                                                            1380,
                                                            1860,
                                                            3360,
                                                            3360,
                                                            4620,
                                                            "OK",
                                                            7815,
                                                            2955},
                                           WarningLayoutRow{"NoCheckBox",
                                                            {210, true, false, true, false, false},
                                                            1200,
                                                            600,
                                                            480,
                                                            960,
                                                            3360,
                                                            3360,
                                                            4620,
                                                            "OK",
                                                            7815,
                                                            2055},
                                           WarningLayoutRow{"NoCheckBoxNoSubTitle",
                                                            {210, false, false, true, false, false},
                                                            1200,
                                                            240,
                                                            120,
                                                            600,
                                                            3360,
                                                            3360,
                                                            4620,
                                                            "OK",
                                                            7815,
                                                            1695},
                                           WarningLayoutRow{"ThreeLinesNoCheckBox",
                                                            {630, true, false, true, false, false},
                                                            1200,
                                                            600,
                                                            900,
                                                            1380,
                                                            3360,
                                                            3360,
                                                            4620,
                                                            "OK",
                                                            7815,
                                                            2475},
                                           WarningLayoutRow{"NoIconNarrower960",
                                                            {210, true, true, false, false, false},
                                                            240,
                                                            600,
                                                            960,
                                                            1440,
                                                            2880,
                                                            2880,
                                                            4140,
                                                            "OK",
                                                            6855,
                                                            2535},
                                           WarningLayoutRow{"YesNoCentredPair",
                                                            {210, true, true, true, true, false},
                                                            1200,
                                                            600,
                                                            960,
                                                            1440,
                                                            2730,
                                                            3990,
                                                            4620,
                                                            "Yes",
                                                            7815,
                                                            2535},
                                           WarningLayoutRow{"YesNoCancelKeepPlaces",
                                                            {210, true, true, true, true, true},
                                                            1200,
                                                            600,
                                                            960,
                                                            1440,
                                                            2100,
                                                            3360,
                                                            4620,
                                                            "Yes",
                                                            7815,
                                                            2535},
                                           WarningLayoutRow{"OkCancelCentredPair",
                                                            {210, true, true, true, false, true},
                                                            1200,
                                                            600,
                                                            960,
                                                            1440,
                                                            2730,
                                                            3360,
                                                            3990,
                                                            "OK",
                                                            7815,
                                                            2535},
                                           WarningLayoutRow{"YesNoWithoutIcon",
                                                            {210, true, true, false, true, false},
                                                            240,
                                                            600,
                                                            960,
                                                            1440,
                                                            2250,
                                                            3510,
                                                            4140,
                                                            "Yes",
                                                            6855,
                                                            2535}),
                         testkit::RowName());

}  // namespace
