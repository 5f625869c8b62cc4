// Backup information files of any bytes, read as the restore page reads them (name, count,
// type, format, numbering, size in words, subtype), a key taken from the input itself (its
// first line), and the first line parsed as a disk label.
#include <cstdint>
#include <string>
#include <string_view>

#include "explorer/backup/BackupLabel.h"
#include "explorer/backup/BackupSpace.h"
#include "explorer/common/BackupInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t eol = bytes.find('\n');
    const std::string_view key = bytes.substr(0, eol == std::string_view::npos ? 0 : eol);
    const std::string_view info = eol == std::string_view::npos ? bytes : bytes.substr(eol + 1);
    BackupDataFile::Value(info, key);
    for (const char* known : {"Name", "Count", "Type", "Format", "Title", "Date", "Time", "Version",
                              "MasterFormat 2004", "MasterFormat 2010", "SubType", "LastDisk", ""})
        BackupDataFile::Value(info, known);
    Backup::SizeInWords(BackupDataFile::Value(info, "Size"));
    std::string label(key), name, type;
    std::int16_t disk = 0;
    bool more = false;
    if (!label.empty()) Backup::QMBLabelInfo(label, name, type, disk, more);
    return 0;
}
