// Backup information files of any bytes: every key the backups carry, and a key taken
// from the input itself (its first line).
#include <cstdint>
#include <string>
#include <string_view>

#include "explorer/common/BackupInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t eol = bytes.find('\n');
    const std::string_view key = bytes.substr(0, eol == std::string_view::npos ? 0 : eol);
    const std::string_view info = eol == std::string_view::npos ? bytes : bytes.substr(eol + 1);
    BackupDataFile::Value(info, key);
    for (const char* known : {"BackupType", "ProjectName", "ProjectTitle", "Date", "Version", ""})
        BackupDataFile::Value(info, known);
    return 0;
}
