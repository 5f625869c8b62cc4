/*
 * Loads and stores the Backup page's choices through the setting descriptors; both functions must
 * cover the same five settings.
 */
#include "explorer/backup/BackupSettings.h"

namespace Backup {

Choices ReadChoices(const std::string& fallbackFolder) {
    Choices choices;
    choices.folder = Tools::ReadSetting(kDirSetting, fallbackFolder);
    choices.processed = Tools::ReadSwitch(kProcessedSetting);
    choices.pdf = Tools::ReadSwitch(kPdfSetting);
    choices.word = Tools::ReadSwitch(kWordSetting);
    choices.zip = Tools::ReadSwitch(kZipSetting);
    return choices;
}

void SaveChoices(const Choices& choices, bool withFolder) {
    // Without withFolder the stored destination stays as it was, while the four switches are
    // written either way.
    if (withFolder) Tools::WriteSetting(kDirSetting, choices.folder);
    Tools::WriteSwitch(kProcessedSetting, choices.processed);
    Tools::WriteSwitch(kPdfSetting, choices.pdf);
    Tools::WriteSwitch(kWordSetting, choices.word);
    Tools::WriteSwitch(kZipSetting, choices.zip);
}

}  // namespace Backup
