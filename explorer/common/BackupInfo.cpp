#include "explorer/common/BackupInfo.h"

#include "platform/cp1252.h"

namespace BackupDataFile {

std::string Value(std::string_view info, std::string_view key) {
    const std::string opening = "<META NAME=\"" + std::string(key) + "\" DATA=\"";
    const std::size_t at = win::FoldCase(info).find(win::FoldCase(opening));
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + opening.size();
    const std::size_t end = info.find("\"/>", from);
    if (end == std::string_view::npos) return {};
    return std::string(info.substr(from, end - from));
}

}  // namespace BackupDataFile
