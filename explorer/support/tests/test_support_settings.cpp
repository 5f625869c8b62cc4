// The settings of updates, the user count, mail and change requests through the store.
#include <gtest/gtest.h>

#include "explorer/base/tests/setting_table_test.h"
#include "explorer/support/MailAccount.h"
#include "explorer/support/SWChangeDialog.h"
#include "explorer/support/UpdateCheck.h"
#include "explorer/support/UserCount.h"

namespace {

using settingtest::SettingTable;

// Runs the shared SettingTable checks over the setting tables of four support features. ValuesIn
// makes one test of each table row, named through KeyName, so a row added to a table is covered
// without a change here.
INSTANTIATE_TEST_SUITE_P(Updates, SettingTable, ::testing::ValuesIn(Support::UpdateSettings::kTable),
                         settingtest::KeyName());
INSTANTIATE_TEST_SUITE_P(UserCount, SettingTable, ::testing::ValuesIn(Support::kUserCountSettings),
                         settingtest::KeyName());
INSTANTIATE_TEST_SUITE_P(Mail, SettingTable, ::testing::ValuesIn(Support::kMailSettings), settingtest::KeyName());
// A single setting, not a table, hence Values.
INSTANTIATE_TEST_SUITE_P(ChangeRequest, SettingTable, ::testing::Values(Support::kSenderEmail), settingtest::KeyName());

}  // namespace
