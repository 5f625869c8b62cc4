// The settings of the projects layer through the store: the specifier list and the working
// directories, and the specifier list read up to its first gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/base/tests/setting_table_test.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Lists.h"

namespace {

using settingtest::SettingTable;

INSTANTIATE_TEST_SUITE_P(Specifiers, SettingTable, ::testing::Values(LoadData::kSpecifiers), settingtest::KeyName());
INSTANTIATE_TEST_SUITE_P(WorkDirs, SettingTable, ::testing::ValuesIn(WorkDirSettings::kWorkDirSettings),
                         settingtest::KeyName());

class SpecifierList : public fileops_test::FileTest {};

TEST_F(SpecifierList, EntriesAreKeyedByIndexAndReadUpToTheFirstGap) {
    Tools::WriteEntry(LoadData::kSpecifiers, 0, "Ada Brook");
    Tools::WriteEntry(LoadData::kSpecifiers, 1, "Cy Dunmore");
    Tools::WriteEntry(LoadData::kSpecifiers, 3, "Eli Fenwick");
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Specifiers", "Specifier1", ""), "Cy Dunmore");
    EXPECT_EQ(LoadData::LoadSpecifiers(), (std::vector<std::string>{"Ada Brook", "Cy Dunmore"}));
}

}  // namespace
