// The file-name prompt and the web-site address rule.
#include <gtest/gtest.h>

#include <string>

#include "editor/shell/frame_helpers.h"
#include "platform/ui_dialogs.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using editor::shell::PromptForFileName;

class EditorShellPrompt : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }
    testkit::Sandbox box;
};

TEST_F(EditorShellPrompt, AChosenPathShorterThanTheMaximumIsTaken) {
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\a.sec"}, "Specify File");
    std::string name = "ignored";
    EXPECT_TRUE(PromptForFileName(name, 261, "", "", "", win::OFN_HIDEREADONLY, false));
    EXPECT_EQ("C:\\Jobs\\a.sec", name);
}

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
