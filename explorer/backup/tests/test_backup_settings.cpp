// The backup page's settings: the table through the store, and the choices read and written.
#include <gtest/gtest.h>

#include <vector>

#include "explorer/backup/BackupSettings.h"
#include "explorer/base/tests/setting_table_test.h"

namespace {

using settingtest::SettingTable;

// Runs the shared settings tests once for each entry of the table, so a new entry is covered
// without new code here.
INSTANTIATE_TEST_SUITE_P(Backup, SettingTable, ::testing::ValuesIn(Backup::kBackupSettings), settingtest::KeyName());

class BackupSettings : public fileops_test::FileTest {};

// The switches of the choices: processed, PDF, Word files, zip.
std::vector<bool> Switches(const Backup::Choices& choices) {
    // The order matches the values after the folder in the SaveChoices calls below, so both lists
    // can be compared by position.
    return {choices.processed, choices.pdf, choices.word, choices.zip};
}

TEST_F(BackupSettings, AnEmptyStoreGivesTheFallbackFolderNoExtrasAndZip) {
    const Backup::Choices choices = Backup::ReadChoices("C:\\Temp");
    EXPECT_EQ(choices.folder, "C:\\Temp");
    EXPECT_EQ(Switches(choices), (std::vector<bool>{false, false, false, true}));
}

// The values alternate, so two switches stored under each other's key would show: processed gives
// Y, PDF gives N.
TEST_F(BackupSettings, ChoicesSavedAreStoredAsYesNoAndReadBack) {
    Backup::SaveChoices({"D:\\Keep\\", true, false, true, false}, true);
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Settings", "BackupPrnt", ""), "Y");
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Settings", "BackupPDF", ""), "N");
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Settings", "BackupUseZip", ""), "N");
    const Backup::Choices choices = Backup::ReadChoices("C:\\Temp");
    // The fallback passed to ReadChoices gives way to a stored folder.
    EXPECT_EQ(choices.folder, "D:\\Keep\\");
    EXPECT_EQ(Switches(choices), (std::vector<bool>{true, false, true, false}));
}

TEST_F(BackupSettings, ChoicesSavedWithoutTheFolderKeepTheStoredOne) {
    Backup::SaveChoices({"D:\\Keep\\", false, false, false, true}, true);
    Backup::SaveChoices({"E:\\Other\\", false, false, false, true}, false);
    EXPECT_EQ(Backup::ReadChoices("C:\\Temp").folder, "D:\\Keep\\");
}

}  // namespace
