#pragma once
// The backup recommendation before operations that change many files of the current
// project, one value of a backup information file, and zero padding.
#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace Tools {

// The settings keys the callers of QMPromptBackup use, in section "Settings".
constexpr const char* kBackupPromptSaveAll = "Backup Prompt SaveAll";
constexpr const char* kBackupPromptConvert = "Backup Prompt Convert To Automatic Numbering";

// 1 the user chose Yes (and the backup was started), 0 No or not asked, -1 Cancel. The
// owner 0 shows the box over the main window.
std::int16_t QMPromptBackup(const std::string& key, const std::string& section, win::HWND owner);

// The value of key in the backup information text; an empty text is read from the file
// first and handed back for the next call. Empty when the key or its end is missing.
// With raise, a failure raises 0x80040014 "Missing backup data" after its report.
std::string GetMeta(std::string& info, const std::string& key, const std::string& path, bool raise);

// The number in decimal, a positive one padded with leading zeros to the width.
std::string ZeroPad(std::int32_t number, std::int16_t width);

}  // namespace Tools
