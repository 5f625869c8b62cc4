#pragma once
// GetRestoreData: one key of a backup's information file, read from the file itself or,
// for an archive, from the information file taken out of it into the temporary folder.
#include <string>

namespace Backup {

// The value of the key; info holds the whole file after the first call, so that further
// keys are read from it. Empty when there is no information file or the key is missing.
std::string GetRestoreData(std::string& info, const std::string& key, const std::string& path, bool raise);

}  // namespace Backup
