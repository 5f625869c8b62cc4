// The search's settings, which the editor's batch run shares, through the store.
#include <gtest/gtest.h>

#include "explorer/base/tests/setting_table_test.h"
#include "explorer/sections/FileIO_Search.h"

namespace {

using settingtest::SettingTable;

INSTANTIATE_TEST_SUITE_P(Search, SettingTable, ::testing::ValuesIn(FileIO::kSearchSettings), settingtest::KeyName());

}  // namespace
