// The file-name prompt, whole files in global memory, and the web-site address rule.
#include <gtest/gtest.h>

#include <string>

#include "editor/shell/frame_helpers.h"
#include "platform/memory.h"
#include "platform/ui_dialogs.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using editor::shell::PromptForFileName;

// Exercises the frame's helpers for prompting, opening web addresses and loading files, each
// inside a sandbox. The prompt tests queue the dialog answers before the call, and TearDown then
// requires that every queued answer was used, so a dialog that never appears fails the test. The
// loading tests share one ten-byte file and look at the size and the bytes of the memory block
// that comes back.
class EditorShellPrompt : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }
    testkit::Sandbox box;
};

TEST_F(EditorShellPrompt, AChosenPathShorterThanTheMaximumIsTaken) {
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\a.sec"}, "Specify File");
    std::string name = "ignored";
    // The empty title argument goes with the title "Specify File" in the queued answer. The path
    // has 13 characters, well under the maximum of 261.
    EXPECT_TRUE(PromptForFileName(name, 261, "", "", "", win::OFN_HIDEREADONLY, false));
    EXPECT_EQ("C:\\Jobs\\a.sec", name);
}

// The chosen path has 23 characters against a maximum of 10, so two answers are needed: the
// dialog, then the message. Afterwards the name is the wildcard, neither the proposal nor the
// refused path.
TEST_F(EditorShellPrompt, ATooLongPathIsRefused) {
    box.Ui().AnswerSaveFile(std::string("C:\\Jobs\\a-long-name.sec"), "Save It");
    box.Ui().AnswerMessage(win::IDOK, "Please specify a path shorter than 10 characters.");
    std::string name = "proposed.sec";
    EXPECT_FALSE(PromptForFileName(name, 10, "Save It", "", "", win::OFN_HIDEREADONLY, true));
    EXPECT_EQ("*.*", name);
    EXPECT_EQ("Path Too Long", box.Ui().Prompts().back().title);
}

TEST_F(EditorShellPrompt, ACancelLeavesTheWildcardAndTheFilterKeepsItsOwnSeparator) {
    box.Ui().AnswerOpenFile(std::nullopt);
    std::string name;
    // The filter separates label and pattern with "!", and the text must still parse as exactly
    // one filter after passing through the prompt.
    EXPECT_FALSE(PromptForFileName(name, 261, "", "Lists (*.ref)!*.ref!", "", win::OFN_HIDEREADONLY, false));
    EXPECT_EQ("*.*", name);
    const std::vector<ui::FileFilter> filters = ui::ParseFilter(box.Ui().Prompts().back().text);
    ASSERT_EQ(1u, filters.size()) << box.Ui().Prompts().back().text;
}

struct AddressRow {
    const char* name;
    const char* address;
};

class EditorShellWebAddress : public ::testing::TestWithParam<AddressRow> {};

TEST_P(EditorShellWebAddress, OnlyWebAddressesAreOpened) {
    testkit::Sandbox box;
    EXPECT_FALSE(editor::shell::OpenWebAddress(GetParam().address));
}

INSTANTIATE_TEST_SUITE_P(Rows, EditorShellWebAddress,
                         ::testing::Values(AddressRow{"Program", "C:\\Windows\\evil.exe"},
                                           AddressRow{"FileAddress", "file:///etc/passwd"},
                                           AddressRow{"Ftp", "ftp://host.example/"}, AddressRow{"Empty", ""},
                                           AddressRow{"SchemeOnly", "https://"}),
                         testkit::RowName());

}  // namespace

namespace {

using editor::shell::FreeGlobalBuffer;
using editor::shell::LoadFileToGlobalMemory;

struct LoadRow {
    const char* name;
    int size;
    bool terminate;
    std::size_t blockSize;
    std::string text;  // what the block holds, its zero bytes included
};

class EditorShellLoadFile : public ::testing::TestWithParam<LoadRow> {
protected:
    void SetUp() override { testkit::Sandbox::WriteHost(box.HostOf("C:\\Lists\\master.ref"), "ABCDEFGHIJ"); }
    testkit::Sandbox box;
};

TEST_P(EditorShellLoadFile, ReadsTheFileIntoABlockOfTheSizeAsked) {
    const LoadRow& row = GetParam();
    char* block = LoadFileToGlobalMemory("master", row.size, "C:\\Lists\\%s.ref", "", row.terminate);
    ASSERT_NE(nullptr, block);
    const win::HGLOBAL handle = win::GlobalHandle(block);
    EXPECT_EQ(row.blockSize, win::GlobalSize(handle));
    // The string is built with an explicit length so that the zero bytes after the text are
    // compared too.
    EXPECT_EQ(row.text, std::string(block, row.text.size()));
    FreeGlobalBuffer(block);
    // A size of zero for the old handle shows that the block was really released.
    EXPECT_EQ(0u, win::GlobalSize(handle));
}

// Every block has one byte beyond the computed size. For the ten-byte file, 0 gives 10 + 100 + 1 =
// 111, -5 gives 10 + 5 + 1 = 16, 4 gives 4 + 1 = 5 and 20 gives 20 + 1 = 21. The expected texts
// need their lengths spelled out, or the constructor would stop at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditorShellLoadFile,
    ::testing::Values(LoadRow{"ZeroAddsAHundred", 0, false, 111, std::string("ABCDEFGHIJ\0\0", 12)},
                      LoadRow{"NegativeAddsItsAmount", -5, true, 16, std::string("ABCDEFGHIJ\0", 11)},
                      LoadRow{"APositiveSizeCutsTheRead", 4, true, 5, std::string("ABCD\0", 5)},
                      LoadRow{"ALargerSizeReadsTheWholeFile", 20, false, 21, std::string("ABCDEFGHIJ\0", 11)}),
    testkit::RowName());

TEST(EditorShellLoadFileFailures, AMissingFileOrAFormatThatAsksForMoreThanTextsGivesNull) {
    testkit::Sandbox box;
    // With a null format the name itself is the path.
    EXPECT_EQ(nullptr, LoadFileToGlobalMemory("C:\\missing.ref", 0, nullptr, "", true));
    EXPECT_EQ(nullptr, LoadFileToGlobalMemory("master", 0, "C:\\%d.ref", "", true));
    // Null and an address that is no global block must both be tolerated; there is no result to
    // check, only that the calls return.
    FreeGlobalBuffer(nullptr);
    int notABlock = 0;
    FreeGlobalBuffer(&notABlock);
}

}  // namespace
