// The mail switch as every command and dialog reads it, through the real store.
#include <gtest/gtest.h>

#include <string>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/base/tests/setting_table_test.h"
#include "explorer/common/MailSetting.h"

namespace {

using settingtest::SettingTable;

// Runs the shared settings checks on the mail switch's key.
INSTANTIATE_TEST_SUITE_P(Mail, SettingTable, ::testing::Values(MailSetting::kEnabled), settingtest::KeyName());

struct StoredSwitch {
    const char* name;
    const char* stored;  // nullptr: never set
    bool enabled;
};

class MailSwitch : public fileops_test::FileTest, public ::testing::WithParamInterface<StoredSwitch> {};

TEST_P(MailSwitch, ReadsTheStoredText) {
    const auto& setting = MailSetting::kEnabled;
    // Removing the key first gives the row for a missing value a real absence to read, not a value
    // left behind.
    Tools::QMDeleteSetting(Tools::kAppName, setting.section, setting.key);
    // A null text writes nothing, which differs from storing an empty text.
    if (GetParam().stored != nullptr) Tools::WriteSetting(setting, GetParam().stored);
    EXPECT_EQ(MailSetting::Enabled(), GetParam().enabled);
}

// In these rows only "0", also with blanks around it, and "false" in any case turn mail off. A
// missing value, other numbers such as 2 or -1, and other words count as on, so even "no" leaves
// the switch enabled.
INSTANTIATE_TEST_SUITE_P(Values, MailSwitch,
                         ::testing::Values(StoredSwitch{"NeverSet", nullptr, true},
                                           StoredSwitch{"WrittenOn", "1", true}, StoredSwitch{"WrittenOff", "0", false},
                                           StoredSwitch{"FalseAnyCase", "fAlSe", false},
                                           StoredSwitch{"OffWithBlanks", " 0 ", false},
                                           StoredSwitch{"TrueText", "True", true}, StoredSwitch{"MinusOne", "-1", true},
                                           StoredSwitch{"OtherNumber", "2", true},
                                           StoredSwitch{"OtherText", "no", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
