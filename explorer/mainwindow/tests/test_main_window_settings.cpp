// The main window's settings: what the load reads and applies, what a stored value that
// does not convert keeps, and what the reset of each bit returns to its default.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/mainwindow/InitMain.h"
#include "explorer/mainwindow/tests/recording_view.h"
#include "platform/profile.h"
#include "platform/ui.h"

namespace {

using MainWindow::MainWindowSettings;

constexpr const char* kIniFolder = "C:\\QMINI";
// Has to lie inside kIniFolder, which SetUp makes the program's settings folder; otherwise the
// values from WriteIni would not be where the load looks.
constexpr const char* kIni = "C:\\QMINI\\quillsgml.ini";
constexpr const char* kReport = " while reading main window settings from Registry";

// A hook that notes the window it was asked to hook.
class NotingHook : public QMHelp::WindowHook {
public:
    // Reports success without hooking anything, so a test needs no real window.
    bool Install(win::HWND window) override {
        hooked = window;
        return true;
    }
    // Goes back to 0, so a hook that was installed and then removed looks the same as one never
    // installed.
    void Remove(win::HWND) override { hooked = 0; }
    win::HWND hooked = 0;
};

// Gives each test fresh global state, an empty window record and a hook that only takes notes. The
// store is filled with Store or WriteIni first, and then RunInitMain runs the load.
class MainWindowSettingsTest : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        // These globals outlive a test, so they are replaced as a whole; a flag such as
        // bWin32Primitive set by one test would otherwise reach the next.
        Startup::Globals() = StartupGlobals{};
        Startup::Globals().sIniFolder = kIniFolder;
        Startup::Globals().sProgramFolder = "C:\\QMPROG";
        MakeFolder(kIniFolder);
        QMHelp::State() = QMHelp::HelpState{};
        // The previous hook is kept because the new one is a member of this fixture and disappears
        // with it.
        previousHook_ = QMHelp::SetWindowHook(&hook);
    }
    // Puts the earlier hook back before the fixture is destroyed, since the help code would
    // otherwise keep a pointer to a dead object.
    void TearDown() override {
        QMHelp::SetWindowHook(previousHook_);
        QMHelp::State() = QMHelp::HelpState{};
        FileTest::TearDown();
    }
    // Writes under the application name that the tests also read back with, so values must be
    // stored before the load runs.
    static void Store(const char* section, const char* key, const std::string& value) {
        Tools::QMSaveSetting(Tools::kAppName, section, key, value);
    }
    // The section is fixed, so this serves just the switches kept in the main settings file; the
    // other settings go through Store.
    static void WriteIni(const char* key, const char* value) {
        win::WritePrivateProfileString("QMEditor", key, value, kIni);
    }
    // The default printer is asked of the print library; until it is built the missing
    // library ends the load with the standard report.
    void ExpectPrinterReport() {
        // The answer is prepared only while the library file is absent, because with the library
        // in place the load has no such report to answer.
        if (!std::filesystem::exists(testkit::BuiltProgramFolder() / "libQmPrint32.so"))
            box.Ui().AnswerMessage(win::IDOK, kReport);
    }
    // The answer has to be in place before the load starts, as the message comes up during
    // InitMain.
    void RunInitMain() {
        ExpectPrinterReport();
        MainWindow::InitMain(settings, view);
    }

    MainWindowSettings settings;
    RecordingView view;
    NotingHook hook;

private:
    QMHelp::WindowHook* previousHook_ = nullptr;
};

// The three flags start as the opposite of their defaults, so the checks below show that the load
// really writes them and does not just leave the initial values.
TEST_F(MainWindowSettingsTest, EmptyStoreGivesTheDefaultWindow) {
    settings.bForceSource = true;
    settings.bConnectedMastersOnly = false;
    settings.bRefreshAfterProps = true;
    RunInitMain();
    EXPECT_EQ(settings.MainLeft, 1000);
    EXPECT_EQ(settings.MainTop, 1000);
    EXPECT_EQ(settings.MainWidth, 6500);
    EXPECT_EQ(settings.MainHeight, 6500);
    EXPECT_EQ(settings.MainState, 0);
    EXPECT_EQ(settings.Splitter, 2000);
    EXPECT_EQ(settings.colors.JobFolders, 12);
    EXPECT_EQ(settings.colors.MasterFolders, 3);
    EXPECT_EQ(settings.colors.DisconnectedMasters, 21);
    EXPECT_EQ(settings.bForceSource, false);
    // The flags are joined into one check, so a failure says that at least one is off but not
    // which.
    EXPECT_EQ(settings.bReOpenLast && settings.bPostFiles && settings.bAllowDrag && settings.bKeep16Current &&
                  settings.bEnableSaveAll && settings.bEnableConvertToAutomaticNumbering && settings.bConfirmFileOps &&
                  settings.bTailorAddedSecs && settings.bNoSpecsForUnusedDivs,
              true);
    EXPECT_EQ(settings.bUseXMLFormat && settings.bConvertHex14ForXML, true);
    EXPECT_EQ(settings.bConnectedMastersOnly, true);
    EXPECT_EQ(settings.bRefreshAfterProps, false);
    // Nothing was stored under AppPath, so this value was written by the load itself, from the
    // program folder set in SetUp.
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Settings", "AppPath", ""), "C:\\QMPROG");
    EXPECT_EQ(hook.hooked, 0u);
}

// The load works in two passes: it applies all defaults to the window, sets full row selection,
// and then applies the values read. Settings that are not stored, such as MainTop, are applied a
// second time with their default.
TEST_F(MainWindowSettingsTest, WindowCallsFollowTheReadingOrder) {
    Store("Settings", "MainLeft", "1200");
    Store("Settings", "Splitter", "2600");
    Store("IconColors", "JobFolders", "21");
    Store("IconColors", "MasterFolders", "6");
    RunInitMain();
    // The picture numbers fit colour / 3 + 2: the default 12 for jobs gives 6 and 3 for masters
    // gives 3. The stored 21 and 6 give 9 and 4 in the second pass.
    const std::vector<std::string> defaults{"DragAllowed",   "Left 1000",          "Top 1000",
                                            "Width 6500",    "Height 6500",        "State 0",
                                            "Splitter 2000", "Button 1 picture 6", "Button 2 picture 3"};
    std::vector<std::string> expected = defaults;
    expected.push_back("FullRowSelect");
    for (const char* call : {"DragAllowed", "Left 1200", "Top 1000", "Width 6500", "Height 6500", "State 0",
                             "Splitter 2600", "Button 1 picture 9", "Button 2 picture 4", "Show+Splash"})
        expected.push_back(call);
    EXPECT_EQ(view.calls, expected);
}

// Showing the window is still the last step, but it is recorded without the splash part.
TEST_F(MainWindowSettingsTest, PrimitivePlatformDoesNotRedrawTheSplash) {
    Startup::Globals().bWin32Primitive = true;
    RunInitMain();
    EXPECT_EQ(view.calls.back(), "Show");
}

// One stored value and what it gives.
struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* stored;
    // A name in kFields, not the key of the setting; several keys can share one field, as the
    // geometry does.
    const char* field;
    std::string expected;
};

std::string Flag(bool value) { return value ? "on" : "off"; }

// Turns each checked field into text so that flags, numbers and sizes fit one table of cases. A
// name absent from the map makes at() throw, which fails the test.
const std::map<std::string, std::function<std::string(const MainWindowSettings&)>> kFields{
    {"ReOpenLast", [](const MainWindowSettings& s) { return Flag(s.bReOpenLast); }},
    {"PostFiles", [](const MainWindowSettings& s) { return Flag(s.bPostFiles); }},
    {"AllowDrag", [](const MainWindowSettings& s) { return Flag(s.bAllowDrag); }},
    {"ForceSource", [](const MainWindowSettings& s) { return Flag(s.bForceSource); }},
    {"TailorAddedSecs", [](const MainWindowSettings& s) { return Flag(s.bTailorAddedSecs); }},
    {"NoSpecs", [](const MainWindowSettings& s) { return Flag(s.bNoSpecsForUnusedDivs); }},
    {"Geometry",
     [](const MainWindowSettings& s) {
         // The four values are shown together so that a case can prove that one bad value leaves
         // the others alone.
         return TwipsText(s.MainLeft) + "," + TwipsText(s.MainTop) + " " + TwipsText(s.MainWidth) + "x" +
                TwipsText(s.MainHeight);
     }},
    {"State", [](const MainWindowSettings& s) { return std::to_string(s.MainState); }},
    {"Splitter", [](const MainWindowSettings& s) { return TwipsText(s.Splitter); }},
    {"Sections", [](const MainWindowSettings& s) { return std::to_string(s.colors.Sections); }},
    {"WordDocs", [](const MainWindowSettings& s) { return std::to_string(s.colors.WordDocs); }},
    {"JobFolders", [](const MainWindowSettings& s) { return std::to_string(s.colors.JobFolders); }},
    {"PDFFolders", [](const MainWindowSettings& s) { return std::to_string(s.colors.PDFFolders); }},
};

// Uses WithParamInterface because the fixture already derives from the test class; TestWithParam
// would bring in that base a second time.
class MainWindowSettingsRead : public MainWindowSettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(MainWindowSettingsRead, StoredValueGives) {
    Store(GetParam().section, GetParam().key, GetParam().stored);
    // Stored in every case, after the value under test. The geometry cases check it to show that a
    // width that does not convert does not stop the height from being read.
    Store("Settings", "MainHeight", "4000");
    RunInitMain();
    EXPECT_EQ(kFields.at(GetParam().field)(settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, MainWindowSettingsRead,
    ::testing::Values(ReadCase{"FlagFalse", "Settings", "Re-Open Last", "False", "ReOpenLast", "off"},
                      ReadCase{"FlagLowerCaseFalse", "Settings", "Post Files", "false", "PostFiles", "off"},
                      ReadCase{"FlagZero", "Settings", "Allow Drag", "0", "AllowDrag", "off"},
                      ReadCase{"FlagMinusOne", "Settings", "ForceSource", "-1", "ForceSource", "on"},
                      ReadCase{"FlagTrue", "Settings", "ForceSource", "True", "ForceSource", "on"},
                      ReadCase{"FlagWordKeepsDefault", "Settings", "TailorAddedSecs", "Yes", "TailorAddedSecs", "on"},
                      ReadCase{"FlagEmptyKeepsDefault", "Settings", "ForceSource", "", "ForceSource", "off"},
                      ReadCase{"LastFlagRead", "Settings", "NoSpecsForUnusedDivs", "False", "NoSpecs", "off"},
                      ReadCase{"WidthWordKeepsDefaultAndHeightStillRead", "Settings", "MainWidth", "wide", "Geometry",
                               "1000,1000 6500x4000"},
                      ReadCase{"LeftFraction", "Settings", "MainLeft", "1234.5", "Geometry", "1234.5,1000 6500x4000"},
                      ReadCase{"StateMaximised", "Settings", "MainState", "2", "State", "2"},
                      ReadCase{"StateRoundsHalfToEven", "Settings", "MainState", "2.5", "State", "2"},
                      ReadCase{"SplitterBlanks", "Settings", "Splitter", " 2500 ", "Splitter", "2500"},
                      ReadCase{"SplitterHexKeepsDefault", "Settings", "Splitter", "0x10", "Splitter", "2000"},
                      ReadCase{"FileColour", "IconColors", "Sections", "29", "Sections", "29"},
                      ReadCase{"FileColourWordKeepsDefault", "IconColors", "WordDocs", "green", "WordDocs", "31"},
                      ReadCase{"JobColour", "IconColors", "JobFolders", "18", "JobFolders", "18"},
                      ReadCase{"SubFolderColour", "IconColors", "PDFFolders", "15", "PDFFolders", "15"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowSettingsTest, DragBlockingFollowsAllowDrag) {
    Store("Settings", "Allow Drag", "False");
    RunInitMain();
    // The search starts at the call between the two passes, because the defaults pass allows
    // dragging whatever is stored. If that call were missing, the count would be 0 and the test
    // would fail.
    const auto read = std::find(view.calls.begin(), view.calls.end(), "FullRowSelect");
    EXPECT_EQ(std::count(read, view.calls.end(), "DragBlocked"), 1);
}

struct HelpCase {
    const char* name;
    const char* stored;
    bool hooked;
};

class MainWindowMenuHelp : public MainWindowSettingsTest, public ::testing::WithParamInterface<HelpCase> {};

// The setting is compared as text, not converted: "01" and "True" do not hook the menus, although
// the other flags accept True.
TEST_P(MainWindowMenuHelp, OnlyExactlyOneHooksTheMenus) {
    Store("Settings", "Enable F1 Menu Help", GetParam().stored);
    RunInitMain();
    EXPECT_EQ(hook.hooked, GetParam().hooked ? 0x1234u : 0u);
    // The help id is 1 in each case, so it does not depend on whether the hook was installed.
    EXPECT_EQ(QMHelp::State().currentHelpId, 1);
}

INSTANTIATE_TEST_SUITE_P(Values, MainWindowMenuHelp,
                         ::testing::Values(HelpCase{"One", "1", true}, HelpCase{"True", "True", false},
                                           HelpCase{"ZeroOne", "01", false}, HelpCase{"Zero", "0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The strings go into the settings file as they stand, and the two flags are what the load must
// make of them.
struct XmlCase {
    const char* name;
    const char* useXml;
    const char* convert;
    bool useXmlOn;
    bool convertOn;
};

class MainWindowXmlSwitches : public MainWindowSettingsTest, public ::testing::WithParamInterface<XmlCase> {};

TEST_P(MainWindowXmlSwitches, ReadFromTheMainSettingsFile) {
    // An empty text leaves the key out of the file altogether, which is how the case without
    // stored values is made.
    if (*GetParam().useXml != '\0') WriteIni("USEXMLFORMAT", GetParam().useXml);
    if (*GetParam().convert != '\0') WriteIni("CONVERTHEX14FORXML", GetParam().convert);
    WriteIni("IEHELPOPTIONS", "3");
    RunInitMain();
    // The second switch depends on the first: with USEXMLFORMAT at 0 the conversion is off even
    // though its own key holds 1. Numbers other than 0 count as on, as 5 and 7 show.
    EXPECT_EQ(settings.bUseXMLFormat, GetParam().useXmlOn);
    EXPECT_EQ(settings.bConvertHex14ForXML, GetParam().convertOn);
    EXPECT_EQ(QMHelp::State().webHelpOption, 3);
}

INSTANTIATE_TEST_SUITE_P(Values, MainWindowXmlSwitches,
                         ::testing::Values(XmlCase{"Absent", "", "", true, true},
                                           XmlCase{"XmlOffHoldsConvertOff", "0", "1", false, false},
                                           XmlCase{"ConvertOff", "1", "0", true, false},
                                           XmlCase{"AnyNonZeroIsOn", "5", "7", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An overflow is treated differently from text that does not convert: 70000 does not fit a 16-bit
// integer, whose limit is 32767, and the whole reading stops there. The valid splitter and colour
// stored here are then never read and keep 2000 and 26.
TEST_F(MainWindowSettingsTest, OverflowEndsTheReadingWithTheReport) {
    Store("Settings", "MainState", "70000");
    Store("Settings", "Splitter", "3000");
    Store("IconColors", "Sections", "29");
    // Prepared directly instead of through RunInitMain, since this report comes whether or not the
    // print library is present, and the load ends before it would ask for the printer.
    box.Ui().AnswerMessage(win::IDOK, kReport);
    MainWindow::InitMain(settings, view);
    EXPECT_EQ(settings.MainState, 0);
    EXPECT_EQ(settings.Splitter, 2000);
    EXPECT_EQ(settings.colors.Sections, 26);
    // The final step of showing the window with the splash is not reached.
    EXPECT_NE(view.calls.back(), "Show+Splash");
}

// A reset bit set and what it returns to the default.
struct ResetCase {
    const char* name;
    // A set of bits: 1 resets the icon colours and 0x20 the other settings. 0x1E holds the four
    // bits in between, which change nothing here, and 63 is all six together.
    std::int16_t optSet;
    bool options;
    bool colors;
    // The exact window calls in order. It is empty when neither of the two bits is set, so a reset
    // may not touch the window for parts it leaves alone.
    std::vector<std::string> calls;
};

class MainWindowReset : public MainWindowSettingsTest, public ::testing::WithParamInterface<ResetCase> {};

// Each field starts at a value other than its default, so a missed reset and an unwanted one both
// show up. The splitter, for example, must end at 2000 with bit 0x20 and stay at 4000 without it.
TEST_P(MainWindowReset, ReturnsItsPartToDefaults) {
    settings.bForceSource = true;
    settings.bUseXMLFormat = false;
    settings.Splitter = 4000;
    settings.colors.Sections = 30;
    settings.colors.PRNFolders = 9;
    settings.colors.JobFolders = 21;
    settings.bRefreshAfterProps = true;
    // Called directly, without the load, so no stored values are read over the defaults and no
    // printer report has to be answered.
    MainWindow::InitMainDefaults(settings, view, GetParam().optSet);
    EXPECT_EQ(settings.bForceSource, GetParam().options ? false : true);
    // The flag starts off and its default is on, so it ends up equal to whether the options were
    // reset.
    EXPECT_EQ(settings.bUseXMLFormat, GetParam().options);
    EXPECT_EQ(settings.Splitter, GetParam().options ? 2000 : 4000);
    EXPECT_EQ(settings.colors.Sections, GetParam().colors ? 26 : 30);
    EXPECT_EQ(settings.colors.PRNFolders, GetParam().colors ? 0 : 9);
    EXPECT_EQ(settings.colors.JobFolders, GetParam().colors ? 12 : 21);
    // Cleared whatever bits are given, even for 0.
    EXPECT_EQ(settings.bRefreshAfterProps, false);
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Settings", "AppPath", "<none>"),
              GetParam().options ? "C:\\QMPROG" : "<none>");
    EXPECT_EQ(view.calls, GetParam().calls);
}

// With all bits set the calls for the other settings come before the button pictures, the same
// nine calls that open the load.
INSTANTIATE_TEST_SUITE_P(
    Bits, MainWindowReset,
    ::testing::Values(
        ResetCase{"None", 0, false, false, {}}, ResetCase{"OthersOnlyOfTheCallersBits", 0x1E, false, false, {}},
        ResetCase{"IconColors", 1, false, true, {"Button 1 picture 6", "Button 2 picture 3"}},
        ResetCase{"OtherSettings",
                  0x20,
                  true,
                  false,
                  {"DragAllowed", "Left 1000", "Top 1000", "Width 6500", "Height 6500", "State 0", "Splitter 2000"}},
        ResetCase{"All",
                  63,
                  true,
                  true,
                  {"DragAllowed", "Left 1000", "Top 1000", "Width 6500", "Height 6500", "State 0", "Splitter 2000",
                   "Button 1 picture 6", "Button 2 picture 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
