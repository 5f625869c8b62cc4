// Settings declared by descriptor: the texts a switch is stored as, the keys of a list's
// entries, and the tables of the user files' places and of the main window through the store.
#include <gtest/gtest.h>

#include <string>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Sw_UserFiles.h"
#include "explorer/base/tests/setting_table_test.h"
#include "testkit/row_name.h"

namespace {

using settingtest::SettingTable;
using Tools::SettingDescriptor;
using Tools::SettingKind;

// The rows are the program's own tables, so a setting added to either of them is tested without a
// change here.
INSTANTIATE_TEST_SUITE_P(UserFiles, SettingTable, ::testing::ValuesIn(Sw::kUserFileSettings), settingtest::KeyName());
INSTANTIATE_TEST_SUITE_P(MainWindow, SettingTable, ::testing::ValuesIn(MainWindow::Persisted::kTable),
                         settingtest::KeyName());

// One kind of switch: the default text it is declared with, whether that text counts as on, and
// the two texts it is stored as.
struct SwitchRow {
    const char* name;
    SettingKind kind;
    const char* defaultValue;
    bool defaultOn;
    const char* onText;
    const char* offText;
};

// Builds the descriptor from the row, so each test runs once for each kind. Stored() reads the raw
// text by section and key, past the descriptor, and so shows what WriteSwitch really put down.
class SettingSwitch : public fileops_test::FileTest, public ::testing::WithParamInterface<SwitchRow> {
protected:
    SettingDescriptor Setting() const {
        return {"Settings", "Sample Switch", GetParam().defaultValue, GetParam().kind};
    }
    static std::string Stored() { return Tools::QMGetSetting(Tools::kAppName, "Settings", "Sample Switch", "<none>"); }
};

// Nothing is written first, so ReadSwitch has to judge the descriptor's default text: "N" gives
// off, "1" gives on.
TEST_P(SettingSwitch, TheDefaultDecidesInAnEmptyStore) {
    EXPECT_EQ(Tools::ReadSwitch(Setting()), GetParam().defaultOn);
}

TEST_P(SettingSwitch, OnAndOffAreStoredAsTheKindsTextsAndReadBack) {
    Tools::WriteSwitch(Setting(), true);
    EXPECT_EQ(Stored(), GetParam().onText);
    EXPECT_EQ(Tools::ReadSwitch(Setting()), true);
    Tools::WriteSwitch(Setting(), false);
    EXPECT_EQ(Stored(), GetParam().offText);
    EXPECT_EQ(Tools::ReadSwitch(Setting()), false);
}

// Only the kind's own "on" text is on: another spelling of yes is off.
TEST_P(SettingSwitch, AnotherTextIsOff) {
    // WriteSetting stores a text that WriteSwitch would not produce. For the kinds that are on by
    // default this also shows that an unknown text does not fall back to the default.
    Tools::WriteSetting(Setting(), "yes");
    EXPECT_EQ(Tools::ReadSwitch(Setting()), false);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingSwitch,
                         ::testing::Values(SwitchRow{"YesNoOffByDefault", SettingKind::YesNo, "N", false, "Y", "N"},
                                           SwitchRow{"YesNoOnByDefault", SettingKind::YesNo, "Y", true, "Y", "N"},
                                           SwitchRow{"OneZero", SettingKind::OneZero, "1", true, "1", "0"},
                                           SwitchRow{"TrueFalse", SettingKind::TrueFalse, "False", false, "True",
                                                     "False"}),
                         testkit::RowName());

class SettingList : public fileops_test::FileTest {};

// The index is appended without padding or separator: "Entry" and 12 give "Entry12". Entry 1 was
// not written, so it reads as the list's default even though entry 2 exists.
TEST_F(SettingList, EntriesAreTheKeyFollowedByTheIndex) {
    constexpr SettingDescriptor list{"Sample List", "Entry", "<empty>", SettingKind::List};
    EXPECT_EQ(Tools::EntryKey(list, 12), "Entry12");
    Tools::WriteEntry(list, 2, "Gus Hale");
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Sample List", "Entry2", ""), "Gus Hale");
    EXPECT_EQ(Tools::ReadEntry(list, 2), "Gus Hale");
    EXPECT_EQ(Tools::ReadEntry(list, 1), "<empty>");
}

class SettingFallback : public fileops_test::FileTest {};

// The second argument replaces the descriptor's "C:" only while nothing is stored; once "E:\Kept"
// is written, it wins over both defaults.
TEST_F(SettingFallback, ARunTimeDefaultStandsForTheTablesOne) {
    constexpr SettingDescriptor folder{"Settings", "Sample Folder", "C:"};
    EXPECT_EQ(Tools::ReadSetting(folder, "D:\\Temp"), "D:\\Temp");
    Tools::WriteSetting(folder, "E:\\Kept");
    EXPECT_EQ(Tools::ReadSetting(folder, "D:\\Temp"), "E:\\Kept");
}

}  // namespace

namespace {

// Each icon colour's stored default is the colour the settings start with, and the colour
// list holds every colour once.
class IconColorSetting : public ::testing::TestWithParam<MainWindow::Persisted::IconColorSetting> {};

// The descriptor holds its default as text and the member is a number, so the number is compared
// in its decimal form.
TEST_P(IconColorSetting, ItsDefaultIsTheStartingColour) {
    const MainWindow::IconColors start;
    EXPECT_EQ(std::to_string(start.*GetParam().member), GetParam().setting.defaultValue);
}

// Each match adds 1, so two entries pointing at the same member by mistake would give 2.
TEST_P(IconColorSetting, ItsMemberIsListedOnce) {
    int listed = 0;
    for (const auto& color : MainWindow::Persisted::kIconColorSettings) listed += color.member == GetParam().member;
    EXPECT_EQ(listed, 1);
}

// The setting's key becomes the test's name, so keys in this table must be unique and made of
// characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Colors, IconColorSetting, ::testing::ValuesIn(MainWindow::Persisted::kIconColorSettings),
                         [](const auto& info) { return std::string(info.param.setting.key); });

}  // namespace
