// The print option bits: the word helpers, the check-box helpers under the click guard, and
// the option bits of processed file names.
#include <gtest/gtest.h>

#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/tests/trace_fixture.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

// A check box whose Click handler toggles its mask in the word unless clicks are ignored,
// as the print dialog's boxes do.
class FakeBox : public Print::OptionControl {
public:
    // Keeps a reference to the caller's word, so the helper under test and the Click handler
    // change the same variable, which must outlive the box.
    FakeBox(std::int32_t& word, std::int32_t mask) : word_(word), mask_(mask) {}
    void SetChecked(bool value) override {
        // Setting the value already held is no click: the handler does not run and flagSeen keeps
        // its earlier value.
        if (value == checked) return;
        checked = value;
        // Without the guard a helper would undo its own work: CheckOption turns 0x1 into 0x7 with
        // mask 0x6, and a toggle by the handler would bring it back to 0x1.
        if (!clicks.Raised()) Print::ToggleOption(word_, mask_);
        flagSeen = clicks.Raised();
    }
    void SetEnabled(bool value) override { enabled = value; }
    std::string Name() const override { return "chkOption"; }
    Print::ClickGuard& Clicks() override { return clicks; }

    Print::ClickGuard clicks;
    bool checked = false;
    bool enabled = true;
    bool flagSeen = false;

private:
    std::int32_t& word_;
    std::int32_t mask_;
};

TEST(OptionWords, ToggleClearSetAndTest) {
    std::int32_t word = 0x5;
    // Toggling flips each bit of the mask on its own: 0x5 has 0x4 set and 0x2 clear, so mask 0x6
    // gives 0x3, and the same call again restores 0x5.
    Print::ToggleOption(word, 0x6);
    EXPECT_EQ(word, 0x3);
    Print::ToggleOption(word, 0x6);
    EXPECT_EQ(word, 0x5);
    Print::ClearOption(word, 0x4);
    EXPECT_EQ(word, 0x1);
    Print::SetOption(word, 0x10);
    EXPECT_EQ(word, 0x11);
    // One shared bit is enough: 0x11 and 0x30 have just 0x10 in common, and the test is true.
    EXPECT_TRUE(Print::IsBitSet(word, 0x30));
    EXPECT_FALSE(Print::IsBitSet(word, 0x20));
    EXPECT_TRUE(Print::IsBitClear(word, 0x20));
    EXPECT_FALSE(Print::IsBitClear(word, 0x1));
}

// What one helper leaves in the word and the box.
struct BoxRow {
    const char* name;
    // A plain function pointer, so the row's lambdas can capture nothing and get the box and its
    // word as arguments.
    void (*apply)(FakeBox& box, std::int32_t& word);
    std::int32_t wordBefore;
    bool checkedBefore;
    std::int32_t wordAfter;
    bool checked;
    bool enabled;
};

class BoxHelpers : public ::testing::TestWithParam<BoxRow> {};

TEST_P(BoxHelpers, ChangeBoxAndWordOnce) {
    const BoxRow& row = GetParam();
    std::int32_t word = row.wordBefore;
    // The box toggles 0x6 whatever mask the row gives its helper, so a click that is not ignored
    // shows up in the word: in ActivateSet it would turn 0x2 into 0x4.
    FakeBox box(word, 0x6);
    // Set directly, as SetChecked would run the handler and toggle the word before the helper is
    // called.
    box.checked = row.checkedBefore;
    row.apply(box, word);
    EXPECT_EQ(word, row.wordAfter);
    EXPECT_EQ(box.checked, row.checked);
    EXPECT_EQ(box.enabled, row.enabled);
    EXPECT_FALSE(box.clicks.Raised());
}

// ActivateOption and CheckIfOption only show the word in the box and leave it unchanged; the other
// helpers write it. CheckIfOption checks the box if at least one bit of the mask is set or,
// inverted, if at least one is clear. With mask 0x6 the word 0x2 therefore checks it both ways,
// and only 0x6 unchecks it when inverted. DisableOption clears rather than toggles, so a word of 0
// stays 0. CheckAndDisableOption checks the box even when the mask is 0 and there is no bit to
// set.
INSTANTIATE_TEST_SUITE_P(
    Rows, BoxHelpers,
    ::testing::Values(
        BoxRow{"ActivateSet",
               [](FakeBox& b, std::int32_t& w) {
                   // A new box is enabled, so it is disabled first to show that ActivateOption
                   // enables it.
                   b.enabled = false;
                   Print::ActivateOption(b, w, 0x2);
               },
               0x2, false, 0x2, true, true},
        BoxRow{"ActivateClear", [](FakeBox& b, std::int32_t& w) { Print::ActivateOption(b, w, 0x8); }, 0x2, true, 0x2,
               false, true},
        BoxRow{"DisableZero", [](FakeBox& b, std::int32_t& w) { Print::DisableOption(b, w, 0x6); }, 0, true, 0, false,
               false},
        BoxRow{"DisableClears", [](FakeBox& b, std::int32_t& w) { Print::DisableOption(b, w, 0x6); }, 0x7, true, 0x1,
               false, false},
        BoxRow{"CheckSetsOnce", [](FakeBox& b, std::int32_t& w) { Print::CheckOption(b, w, 0x6); }, 0x1, false, 0x7,
               true, true},
        BoxRow{"UnCheckClears", [](FakeBox& b, std::int32_t& w) { Print::UnCheckOption(b, w, 0x6); }, 0x7, true, 0x1,
               false, true},
        BoxRow{"CheckIfOneBitSet", [](FakeBox& b, std::int32_t& w) { Print::CheckIfOption(b, w, 0x6, false); }, 0x2,
               false, 0x2, true, true},
        BoxRow{"CheckIfInvertOneBitClear", [](FakeBox& b, std::int32_t& w) { Print::CheckIfOption(b, w, 0x6, true); },
               0x2, false, 0x2, true, true},
        BoxRow{"CheckIfInvertAllSet", [](FakeBox& b, std::int32_t& w) { Print::CheckIfOption(b, w, 0x6, true); }, 0x6,
               true, 0x6, false, true},
        BoxRow{"CheckAndDisable", [](FakeBox& b, std::int32_t& w) { Print::CheckAndDisableOption(b, w, 0x6); }, 0x1,
               false, 0x7, true, false},
        BoxRow{"CheckAndDisableMaskZero", [](FakeBox& b, std::int32_t& w) { Print::CheckAndDisableOption(b, w, 0); },
               0x5, false, 0x5, true, false}),
    testkit::RowName());

TEST(BoxHelpers, ClickHandlerSeesTheFlagAndNestingKeepsIt) {
    std::int32_t word = 0;
    FakeBox box(word, 0x6);
    {
        Print::IgnoreClicks outer(box.clicks);  // an outer helper still running
        // The box is already unchecked, so this call runs no handler; it is the CheckOption after
        // it that sets flagSeen and leaves the word at 0x6.
        Print::UnCheckOption(box, word, 0x6);
        Print::CheckOption(box, word, 0x6);
        EXPECT_TRUE(box.flagSeen);
        // The helpers have raised and released the guard themselves by now, and that must not
        // lower it for the outer holder. It drops when outer goes out of scope, so the click after
        // the block toggles 0x6 back to 0.
        EXPECT_TRUE(box.clicks.Raised());
    }
    box.SetChecked(false);  // a user's click flips the bits
    EXPECT_EQ(word, 0);
}

class BoxTrace : public tracetest::TraceTest {};

TEST_F(BoxTrace, ActivateAndDisableTraceTheBox) {
    // The settings must be in place before InitTrace, and tracing is suspended before the body is
    // read.
    WriteSettings(tracetest::kAllTypes +
                  "[ACTIVATION]\nTURN_TRACE_ON=1\n[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n");
    ASSERT_TRUE(DebugTrace::InitTrace(false));
    std::int32_t word = 0x2;
    FakeBox box(word, 0x2);
    Print::ActivateOption(box, word, 0x2);
    Print::DisableOption(box, word, 0x2);
    DebugTrace::SuspendTrace();
    EXPECT_NE(
        Body().find(tracetest::Lines(
            {"", "BEG: Print:Sub ActivateOption", "     optCtl.Name = [chkOption] is being CHECKED",
             "END: Print:Sub ActivateOption", "", "BEG: Print:Sub DisableOption",
             "     optCtl.Name = [chkOption] is being UNCHECKED and then disabled", "END: Print:Sub DisableOption"})),
        std::string::npos)
        << Body();
}

// The word and the section are both passed in and changed in place, so each has a value before and
// one after. The changed flag speaks for the word alone: SectionPrn gets a new section and still
// expects false.
struct FileRow {
    const char* name;
    std::string file;
    std::int32_t before;
    std::string sectionBefore;
    std::int32_t after;
    bool changed;
    std::string sectionAfter;
};

class CheckPrintOptions : public ::testing::TestWithParam<FileRow> {
protected:
    testkit::Sandbox box;
};

TEST_P(CheckPrintOptions, SetsTheReprintBit) {
    const FileRow& row = GetParam();
    std::int32_t word = row.before;
    std::string section = row.sectionBefore;
    EXPECT_EQ(Print::CheckPrintOptions(row.file, word, section), row.changed);
    EXPECT_EQ(word, row.after);
    EXPECT_EQ(section, row.sectionAfter);
}

// For the fixed names, 0x2 is added along with the file's own bit, but only if that bit was
// missing: refver.rpt turns 0 into 0x202, yet leaves 0x200 as it is. A section file sets its bit
// without 0x2, and its name replaces the section passed in, unless that is "Ignore". Letter case
// does not matter, and a further extension, as in REFVER.RPT.BAK, stops the match.
INSTANTIATE_TEST_SUITE_P(Rows, CheckPrintOptions,
                         ::testing::Values(FileRow{"ReportLowerCase", "refver.rpt", 0, "", 0x202, true, ""},
                                           FileRow{"ReportAlreadySet", "refver.rpt", 0x200, "", 0x200, false, ""},
                                           FileRow{"DupeRef", "DUPEREF.RPT", 0, "", 0x202, true, ""},
                                           FileRow{"AddressVerification", "ADDRVER.RPT", 0, "", 0x20002, true, ""},
                                           FileRow{"ProjectToc", "PROJECT.TOC", 0, "", 0xA, true, ""},
                                           FileRow{"ScopeDoc", "scope.doc", 0, "", 0x8000002, true, ""},
                                           FileRow{"SectionToc", "01330.TOC", 0, "", 0x10, true, "01330"},
                                           FileRow{"SectionScope", "01330.scp", 0, "x", 0x80000, true, "01330"},
                                           FileRow{"SectionPrn", "01330.PRN", 0, "", 0, false, "01330"},
                                           FileRow{"SectionIgnore", "01330.TOC", 0, "Ignore", 0x10, true, "Ignore"},
                                           FileRow{"FurtherExtension", "REFVER.RPT.BAK", 0, "kept", 0, false, "kept"},
                                           FileRow{"NotASection", "NOTES.TXT", 0, "kept", 0, false, "kept"}),
                         testkit::RowName());

}  // namespace
