/*
 * Checks, by direct calls to the parsers and text makers, how the helpers' argument lines are
 * split, which names may lie in the download folder and when the progress texts change. The two
 * parsers are driven by rows: a line, whether it is usable, and the fields expected of it. The
 * folder check is given fixed names, while the progress object remembers what it last reported, so
 * the order of the calls in its test is part of the test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "helpers/download_args.h"
#include "helpers/download_progress.h"
#include "helpers/help_run_args.h"
#include "testkit/row_name.h"

namespace {

struct HelpRunCase {
    const char* name;
    const char* line;
    // When false the parser must return no value, and the expected fields after it are not
    // compared.
    bool usable;
    const char* file;
    uint32_t window;
    uint32_t command;
    uint32_t data;
};

class HelpRunLine : public ::testing::TestWithParam<HelpRunCase> {};

TEST_P(HelpRunLine, SplitsFileHandleCommandAndData) {
    const HelpRunCase& c = GetParam();
    const auto request = helpers::ParseHelpRunArgs(c.line);
    ASSERT_EQ(c.usable, request.has_value());
    // A rightly refused row ends here, since there is no request to read.
    if (!request) return;
    EXPECT_EQ(c.file, request->helpFile);
    EXPECT_EQ(c.window, request->window);
    EXPECT_EQ(c.command, request->command);
    EXPECT_EQ(c.data, request->data);
}

// The file name ends at "/h:", with blanks inside it kept and blanks before the handle cut.
// Numbers may have a leading blank or sign and stop at the first other character: "+9x" gives 9,
// and "-4" wraps to 0xFFFFFFFC. A missing "/c:" gives data 0, but the command number needs a blank
// after it.
INSTANTIATE_TEST_SUITE_P(
    Rows, HelpRunLine,
    ::testing::Values(HelpRunCase{"Whole", "C:\\Help\\qm.hlp /h:12 /t:1 /c:25", true, "C:\\Help\\qm.hlp", 12, 1, 25},
                      HelpRunCase{"FileWithBlanks", "C:\\My Help\\qm.hlp /h:7 /t:15 ", true, "C:\\My Help\\qm.hlp", 7,
                                  15, 0},
                      HelpRunCase{"BlanksBeforeHandle", "qm.hlp    /h:7 /t:3 x", true, "qm.hlp", 7, 3, 0},
                      HelpRunCase{"NoBlankBeforeHandle", "qm.hlp/h:7 /t:3 /c:-4", true, "qm.hlp", 7, 3, 0xFFFFFFFCu},
                      HelpRunCase{"SignedAndSpacedNumbers", "qm.hlp /h:+9x /t:2 /c: 31z", true, "qm.hlp", 9, 2, 31},
                      HelpRunCase{"CommandZero", "qm.hlp /h:7 /t:0 ", true, "qm.hlp", 7, 0, 0},
                      HelpRunCase{"NoBlankAfterCommand", "qm.hlp /h:7 /t:1", false, "", 0, 0, 0},
                      HelpRunCase{"CapitalHandle", "qm.hlp /H:7 /t:1 ", false, "", 0, 0, 0},
                      HelpRunCase{"CommandWithoutHandle", "qm.hlp /t:1 /c:2", false, "", 0, 0, 0},
                      HelpRunCase{"Empty", "", false, "", 0, 0, 0}),
    testkit::RowName());

struct DownloadCase {
    const char* name;
    const char* line;
    bool usable;
    bool progress;
    const char* url;
    const char* target;
    const char* log;  // null: none
};

class DownloadLine : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(DownloadLine, SplitsAddressTargetAndLog) {
    const DownloadCase& c = GetParam();
    const auto request = helpers::ParseDownloadArgs(c.line);
    ASSERT_EQ(c.usable, request.has_value());
    if (!request) return;
    EXPECT_EQ(c.progress, request->progress);
    EXPECT_EQ(c.url, request->url);
    EXPECT_EQ(c.target, request->targetName);
    // Null maps to nullopt, so an absent log name is told apart from an empty one.
    EXPECT_EQ(c.log == nullptr ? std::nullopt : std::optional<std::string>(c.log), request->logName);
}

// The slash splits target from log in "upd.zip/upd.err"; without one, the whole rest is the
// target, blanks included.
INSTANTIATE_TEST_SUITE_P(
    Rows, DownloadLine,
    ::testing::Values(DownloadCase{"ProgressWithLog", "/progress URL:https://h/m.zip upd.zip/upd.err", true, true,
                                   "https://h/m.zip", "upd.zip", "upd.err"},
                      DownloadCase{"SilentWithoutLog", "URL:https://h/m.zip my update.zip", true, false,
                                   "https://h/m.zip", "my update.zip", nullptr},
                      DownloadCase{"ProgInTheAddressDoesNotCount", "URL:https://h/prog/m.zip m.zip", true, false,
                                   "https://h/prog/m.zip", "m.zip", nullptr},
                      DownloadCase{"NoUrl", "/progress https://h/m.zip m.zip", false, false, "", "", nullptr},
                      DownloadCase{"NoBlankAfterUrl", "URL:https://h/m.zip", false, false, "", "", nullptr}),
    testkit::RowName());

TEST(DownloadNames, OnlyBareNamesLieInTheFolder) {
    for (const char* bad : {"", ".", "..", "..\\x.zip", "C:x.zip", "a\\b.zip", "a/b"})
        EXPECT_EQ(std::nullopt, helpers::FileInFolder("C:\\dl\\", bad)) << bad;
    EXPECT_EQ(std::optional<std::string>("C:\\dl\\a b.zip"), helpers::FileInFolder("C:\\dl\\", "a b.zip"));
    // The name is bare, but the joined path would have 3 + 250 + 1 + 7 = 261 characters.
    EXPECT_EQ(std::nullopt, helpers::FileInFolder("C:\\" + std::string(250, 'd') + "\\", "upd.zip"));
}

TEST(DownloadProgress, TextChangesPastEach50000Bytes) {
    helpers::DownloadProgressText texts;
    // A text is due only when more than 50000 bytes have come since the last one: 50001 reports,
    // 100001 is exactly 50000 further and does not, 100002 does.
    EXPECT_EQ(std::nullopt, texts.Report(50000, 200000));
    const auto first = texts.Report(50001, 200000);
    ASSERT_TRUE(first.has_value());
    // Whole kilobytes of 1024, rounded down: 50001 gives 48 and 200000 gives 195.
    EXPECT_EQ("Completed 48 of 195 kilobytes (25%)", first->completed);
    EXPECT_EQ("Quillmark File Download - 25%", first->caption);
    EXPECT_FALSE(first->disableCancel);
    EXPECT_EQ(std::nullopt, texts.Report(100001, 200000));
    ASSERT_TRUE(texts.Report(100002, 200000).has_value());
    // A total of 0 yields no text, though 89998 bytes have come since the last report.
    EXPECT_EQ(std::nullopt, texts.Report(190000, 0));
    const auto last = texts.Report(200000, 200000);
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->disableCancel);
}

}  // namespace
