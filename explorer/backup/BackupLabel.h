#pragma once
// The 11-character volume label of a Normal Format backup disk: name (8), then the type
// letter and "1" on disk 1 or the disk number in two digits, then "N" (more disks follow)
// or "Y" (the last disk).
#include <cstdint>
#include <string>

namespace Backup {

// An empty label asks for building it from name, type, disk and more; otherwise the label
// is parsed into name, disk, more and (on disk 1) type. False when it cannot be built or
// is no backup label. A name longer than eight characters cannot be built: vb::Error 5.
bool QMBLabelInfo(std::string& label, std::string& name, std::string& type, std::int16_t& disk, bool& more);

}  // namespace Backup
