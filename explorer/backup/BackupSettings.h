#pragma once
// The settings the Backup page reads at load and a successful backup writes: the last
// destination, the extra files chosen and the format.
#include <array>
#include <string>

#include "explorer/base/Tools_SettingDescriptor.h"

namespace Backup {

constexpr const char* kBackupDir = "Backup Dir";
constexpr const char* kBackupPrnt = "BackupPrnt";
constexpr const char* kBackupPDF = "BackupPDF";
constexpr const char* kBackupWord = "BackupWord";
constexpr const char* kBackupUseZip = "BackupUseZip";

using Tools::SettingDescriptor;
using Tools::SettingKind;

// The destination's default stands when no temporary folder is known.
inline constexpr SettingDescriptor kDirSetting{"Settings", kBackupDir, "C:", SettingKind::Text};
inline constexpr SettingDescriptor kProcessedSetting{"Settings", kBackupPrnt, "N", SettingKind::YesNo};
inline constexpr SettingDescriptor kPdfSetting{"Settings", kBackupPDF, "N", SettingKind::YesNo};
inline constexpr SettingDescriptor kWordSetting{"Settings", kBackupWord, "N", SettingKind::YesNo};
inline constexpr SettingDescriptor kZipSetting{"Settings", kBackupUseZip, "Y", SettingKind::YesNo};

inline constexpr std::array kBackupSettings{kDirSetting, kProcessedSetting, kPdfSetting, kWordSetting, kZipSetting};

// What the settings hold for the page.
struct Choices {
    std::string folder;      // the destination folder
    bool processed = false;  // "Processed Files"
    bool pdf = false;        // "PDF Files"
    bool word = false;       // "Word Files"
    bool zip = true;         // Archive (Zip) Format, else Normal Format
};

// The stored choices; the folder is fallbackFolder when none is stored.
Choices ReadChoices(const std::string& fallbackFolder);

// Stores the choices, the folder only when withFolder.
void SaveChoices(const Choices& choices, bool withFolder);

}  // namespace Backup
