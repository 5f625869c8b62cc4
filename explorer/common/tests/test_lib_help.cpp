// The help calls without the help library: the call fails as a missing library fails and
// the user sees the one help message; the menu-help state machine of the window messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/base/Screen.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/Lib_Help.h"
#include "platform/vb_error.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using testkit::Sandbox;

// These tests call the help code with its library removed and check the error left in vb::Err()
// and the message shown. Others feed window messages to WindowProc and read the help id it notes,
// or start and unload the main window with a recording hook in place. The help state is global, so
// tests that depend on it reset it first; the message tests also fill the id table, from which the
// noted ids come.
const std::string kHelpMessage = "Quillmark could not load the help file (QM4.htm).";

class LibHelp : public ::testing::Test {
protected:
    void SetUp() override {
        // The built programs and libraries, without the help library.
        program.Remove("libQmHtmHlp.so");
        // The globals are shared by the whole test program, so they are copied before the next
        // lines change them and put back in TearDown.
        saved = Startup::Globals();
        Startup::Globals().sProgramFolder = "C:\\Quillmark";
        Startup::Globals().sIniFolder = "C:\\Quillmark\\INI";
        // Clears any earlier error, so that a number found later comes from the call under test.
        vb::Err().Clear();
        QMHelp::State() = {};
    }
    void TearDown() override {
        Startup::Globals() = saved;
        EXPECT_TRUE(box.Ui().Done());
    }
    void PutHelpFile(const std::string& winPath) { Sandbox::WriteHost(box.HostOf(winPath), "<html/>"); }

    Sandbox box;
    // Built from box.Root(), so it must stay declared after box: members are initialised in the
    // order of declaration.
    testkit::OwnProgramFolder program{box.Root() / "program"};
    StartupGlobals saved;
};

TEST_F(LibHelp, MissingLibraryFailsTheCallAndShowsTheHelpMessage) {
    // With the help file in place the search succeeds, so the failure can only come from the
    // library.
    PutHelpFile("C:\\Quillmark\\WebHelp\\QM4.htm");
    box.Ui().AnswerMessage(win::IDOK, kHelpMessage);
    QMHelp::DisplayHelp(0, 1250);
    EXPECT_EQ(vb::Err().Number, 53);
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_EQ(box.Ui().Prompts()[0].text, kHelpMessage);
    EXPECT_EQ(box.Ui().Prompts()[0].title, "Cannot Find Help File");
    EXPECT_EQ(box.Ui().Prompts()[0].type, win::MB_OK);
    // The mouse pointer must be back to its default even though the call failed.
    EXPECT_EQ(Screen::MousePointer(), Screen::vbDefault);
}

// The user sees the same message as for a missing library; only the error number and description
// tell the two failures apart.
TEST_F(LibHelp, HelpFileInNoneOfTheThreePlaces) {
    box.Ui().AnswerMessage(win::IDOK, kHelpMessage);
    QMHelp::DisplayHelp(0, -1);
    EXPECT_EQ(vb::Err().Number, vb::vbObjectError + 31);
    EXPECT_EQ(vb::Err().Source, "QMHelp.DisplayHelp");
    EXPECT_EQ(vb::Err().Description, "Failed to locate Quillmark Help File");
}

// Nothing is put under sProgramFolder, so the file can only be found in the fixed place.
TEST_F(LibHelp, FixedInstallPlaceIsTheSecondChoice) {
    PutHelpFile("C:\\Program Files\\quillmark\\WebHelp\\QM4.htm");
    box.Ui().AnswerMessage(win::IDOK, kHelpMessage);
    QMHelp::DisplayHelp(0, 7500);
    EXPECT_EQ(vb::Err().Number, 53);  // found the file, then the library was missing
}

// Samples of the table, not all of it. Ids may repeat, as items 7 and 112 both give 2000.
TEST(HelpIdTable, HoldsTheMenuIds) {
    QMHelp::State() = {};
    QMHelp::FillHelpIDArray();
    const QMHelp::HelpIdTable& ids = QMHelp::State().helpIds;
    const std::vector<std::pair<std::size_t, std::int32_t>> rows{
        {0, 0},     {3, 1225},   {4, 1000},   {7, 2000},   {8, 2400},   {25, 4000}, {63, 5050},
        {88, 8400}, {112, 2000}, {128, 3200}, {171, 7500}, {173, 4600}, {175, 0}};
    for (const auto& [index, id] : rows) EXPECT_EQ(ids[index], id) << "index " << index;
}

// The high word is dropped and bit 15 becomes the sign: 0x0001FFFF leaves 0xFFFF, which is -1, and
// 0x8000 gives -32768.
TEST(HelpLoWord, TakesTheLowSixteenBitsSigned) {
    const std::vector<std::pair<std::int32_t, std::int16_t>> rows{
        {7, 7}, {0x0001FFFF, -1}, {0x12345, 0x2345}, {0x7FFF, 32767}, {0x8000, -32768}};
    for (const auto& [value, low] : rows) EXPECT_EQ(QMHelp::loWord(value), low) << value;
}

// A window's messages in turn, and the help id that F1 would open afterwards.
struct MessageRow {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::int32_t>> messages;
    std::int32_t currentId;
};

class HelpWindowProc : public ::testing::TestWithParam<MessageRow> {
protected:
    Sandbox box;
};

TEST_P(HelpWindowProc, NotesTheHighlightedItem) {
    QMHelp::State() = {};
    QMHelp::FillHelpIDArray();
    // The messages of a row run one after another on the same state, so a later one shows what it
    // keeps or replaces of the earlier id.
    for (const auto& [msg, wParam] : GetParam().messages) QMHelp::WindowProc(1, msg, wParam, 0);
    EXPECT_EQ(QMHelp::State().currentHelpId, GetParam().currentId);
}

constexpr std::uint32_t kSelect = QMHelp::WM_MENUSELECT;
constexpr std::uint32_t kHit = QMHelp::WM_NCHITTEST;

// Only the low word names the item, so 0x80900007 is item 7 with id 2000. Item 4 keeps the earlier
// id although its table entry is 1000, while item 0 does store its 0. Item 175 and 0xFFFF, which
// reads as -1, leave item 10's 1625 in place. A hit test sets the id to 1.
INSTANTIATE_TEST_SUITE_P(
    Messages, HelpWindowProc,
    ::testing::Values(MessageRow{"Item7", {{kSelect, 7}}, 2000},
                      MessageRow{"FlagsInTheHighWord", {{kSelect, static_cast<std::int32_t>(0x80900007u)}}, 2000},
                      MessageRow{"Item4KeepsTheEarlierId", {{kSelect, 7}, {kSelect, 4}}, 2000},
                      MessageRow{"ZeroIsAnIdLikeAnyOther", {{kSelect, 7}, {kSelect, 0}}, 0},
                      MessageRow{"Item175IsOutside", {{kSelect, 10}, {kSelect, 175}}, 1625},
                      MessageRow{"NegativeItemIsOutside", {{kSelect, 10}, {kSelect, 0xFFFF}}, 1625},
                      MessageRow{"MouseOverTheWindowResets", {{kSelect, 7}, {kHit, 0}}, 1},
                      MessageRow{"HelpWithoutLibraryIsPassedOver", {{kSelect, 15}, {QMHelp::WM_HELP, 0}}, 3500}),
    testkit::RowName());

// Counts what the main window's start and unload ask of the hook.
struct CountingHook : QMHelp::WindowHook {
    // Only notes the window and reports success; a handle of 0 in either field means that the call
    // never came.
    bool Install(win::HWND window) override {
        installed = window;
        return true;
    }
    void Remove(win::HWND window) override { removed = window; }
    win::HWND installed = 0;
    win::HWND removed = 0;
};

struct SettingRow {
    const char* name;
    const char* setting;  // nullptr: missing
    bool hooked;
};

class MenuHelpSetting : public LibHelp, public ::testing::WithParamInterface<SettingRow> {};

TEST_P(MenuHelpSetting, HooksTheMainWindowOnlyWhenOn) {
    if (GetParam().setting != nullptr)
        Tools::QMSaveSetting("Quillmark", "Settings", "Enable F1 Menu Help", GetParam().setting);
    CountingHook hook;
    // The hook is a local object, so the previous one is put back at the end of the test;
    // otherwise the help code would keep a pointer to a dead object.
    QMHelp::WindowHook* previous = QMHelp::SetWindowHook(&hook);
    QMHelp::MainWindowStarted(42);
    EXPECT_EQ(hook.installed, GetParam().hooked ? 42u : 0u);
    // The path is built from sProgramFolder without looking for the file, which this test never
    // writes.
    EXPECT_EQ(QMHelp::State().menuHelpFile, GetParam().hooked ? "C:\\Quillmark\\webhelp\\qm4.htm" : "");
    QMHelp::MainWindowUnloading();
    // Unloading removes the hook only where the start installed one.
    EXPECT_EQ(hook.removed, GetParam().hooked ? 42u : 0u);
    EXPECT_EQ(QMHelp::State().previousProc, nullptr);
    QMHelp::SetWindowHook(previous);
}

INSTANTIATE_TEST_SUITE_P(Settings, MenuHelpSetting,
                         ::testing::Values(SettingRow{"Missing", nullptr, false}, SettingRow{"Off", "0", false},
                                           SettingRow{"On", "1", true}),
                         testkit::RowName());

// Without the settings file the option is 1. The second start reads the 0 just written, so the
// file is read at each start and not kept from the first.
TEST_F(LibHelp, WebHelpOptionComesFromTheMainSettingsFile) {
    QMHelp::MainWindowStarted(0);
    EXPECT_EQ(QMHelp::State().webHelpOption, 1);
    Sandbox::WriteHost(box.HostOf("C:\\Quillmark\\INI\\quillsgml.ini"), "[QMEditor]\r\nIEHELPOPTIONS=0\r\n");
    QMHelp::MainWindowStarted(0);
    EXPECT_EQ(QMHelp::State().webHelpOption, 0);
    EXPECT_EQ(QMHelp::State().currentHelpId, 1);
}

}  // namespace
