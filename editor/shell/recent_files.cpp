/*
 * Mirrors a vector of paths into numbered registry values. Read replaces the vector, while Add and
 * Remove change it and leave it to Write to rewrite the whole run of values. stored_ carries the
 * count from the last Read or Write, so a Read has to come before the first change; otherwise
 * Write does not know how far an older, longer list reaches.
 */
#include "editor/shell/recent_files.h"

#include <algorithm>

#include "libs/common/format.h"
#include "platform/cp1252.h"

namespace editor::shell {

namespace {

constexpr const char* kApplication = "QMEditor";
constexpr const char* kSection = "Recent File List";

std::string ValueName(std::size_t index) { return qmcommon::Format("File%d", static_cast<int>(index + 1)); }

}  // namespace

void RecentFileList::Read() {
    entries_.clear();
    for (std::size_t i = 0; i < kSize; ++i) {
        // The call is given 299 of the 300 bytes, so the last one keeps its initial zero and the
        // text stays terminated.
        char value[300] = {};
        if (tagLib_.ReadRegistryString(kApplication, kSection, ValueName(i).c_str(), value, sizeof value - 1) == 0 ||
            value[0] == '\0') {
            break;
        }
        entries_.emplace_back(value);
    }
    stored_ = entries_.size();
}

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const std::string& e) { return win::EqualNoCase(e, path); }),
                   entries_.end());
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > kSize) entries_.resize(kSize);
    Write();
}

void RecentFileList::Remove(std::size_t index) {
    if (index >= entries_.size()) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    Write();
}

void RecentFileList::Write() {
    // A value left over from a longer list is emptied, which ends the list when it is read.
    const std::size_t count = std::max(stored_, entries_.size());
    // With stored_ at 4 and three entries left after a Remove, File1 to File3 are rewritten and
    // File4 becomes empty.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string value = i < entries_.size() ? entries_[i] : std::string();
        tagLib_.WriteRegistryString(kApplication, kSection, ValueName(i).c_str(), value.c_str());
    }
    stored_ = entries_.size();
}

}  // namespace editor::shell
