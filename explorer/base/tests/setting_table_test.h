#pragma once
// The checks every area's table of settings passes, through the real store in a sandbox:
// each setting read from an empty store gives its default, and a value written is read back.
// An area's test includes this once and names its table:
//   INSTANTIATE_TEST_SUITE_P(Backup, SettingTable, ::testing::ValuesIn(Backup::kBackupSettings),
//                            settingtest::KeyName());
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/base/tests/file_ops_fixture.h"

namespace settingtest {

using Tools::SettingDescriptor;
using Tools::SettingKind;

// The row's name: the letters and digits of its section and key.
struct KeyName {
    std::string operator()(const ::testing::TestParamInfo<SettingDescriptor>& info) const {
        std::string name;
        for (const char* text : {info.param.section, "_", info.param.key})
            for (const char* c = text; *c != '\0'; ++c)
                if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_') name += *c;
        return name;
    }
};

class SettingTable : public fileops_test::FileTest, public ::testing::WithParamInterface<SettingDescriptor> {
protected:
    // The sandbox seeds some settings (the user count): the one under test starts unset.
    void SetUp() override {
        FileTest::SetUp();
        const SettingDescriptor& setting = GetParam();
        const bool list = setting.kind == SettingKind::List;
        Tools::QMDeleteSetting(Tools::kAppName, setting.section, list ? Tools::EntryKey(setting, 0) : setting.key);
    }
    // A list's first entry, else the setting itself.
    static std::string Read(const SettingDescriptor& setting) {
        return setting.kind == SettingKind::List ? Tools::ReadEntry(setting, 0) : Tools::ReadSetting(setting);
    }
    static void Write(const SettingDescriptor& setting, const std::string& value) {
        if (setting.kind == SettingKind::List) Tools::WriteEntry(setting, 0, value);
        else Tools::WriteSetting(setting, value);
    }
};

TEST_P(SettingTable, AnEmptyStoreGivesTheDefault) { EXPECT_EQ(Read(GetParam()), GetParam().defaultValue); }

TEST_P(SettingTable, AValueWrittenIsReadBack) {
    const std::string value = std::string("Stored ") + GetParam().key + " 7";
    Write(GetParam(), value);
    EXPECT_EQ(Read(GetParam()), value);
}

}  // namespace settingtest
