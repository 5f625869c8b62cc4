#include "libs/prep/tag_table.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "libs/prep/shared/bounded_copy.h"
#include "libs/prep/shared/ini_path.h"
#include "platform/state.h"
#include "tagformat/tag_definition_file.h"

namespace qmprep {
namespace {

constexpr std::size_t kPathSize = 273;
constexpr int kTagListSize = 410;
constexpr int kSectionDefaults = 21000;

// The number of the table's first name that begins `name`.
int32_t MatchName(const char* name) {
    const TagTable& table = Tags();
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.names[i][0] != name[0] && table.names[i][0] != '\0') continue;
        const std::size_t length = std::strlen(table.names[i]);
        if (std::strncmp(name, table.names[i], length) == 0) return i + 1;
    }
    return 0;
}

// Loaded once, by the first thread that asks; the others wait for it under the lock.
void EnsureLoaded() {
    static std::mutex loading;
    std::lock_guard lock(loading);
    TagTable& table = Tags();
    if (table.count == -1) table.count = LoadTagTable(table.names, table.definitions);
}

}  // namespace

TagTable& Tags() {
    static TagTable table;
    static const win::ModuleState reset([] { table = {}; });
    return table;
}

int32_t LoadTagTable(char (*names)[kTagNameSize], char (*definitions)[kTagDefinitionSize]) {
    if (names == nullptr) return 0;
    char resolved[kPathSize] = {};
    ResolveIniPath(resolved, sizeof resolved, "section.ini");
    const std::string path = resolved;
    std::optional<tagformat::TagDefinitionFile> read(path);
    std::vector<std::string> keys = read->TagNames(kTagListSize);
    if (keys.empty()) {
        tagformat::WriteDefaultTags(path, kSectionDefaults);
        read.emplace(path);
        keys = read->TagNames(kTagListSize);
    }
    int32_t count = 0;
    for (const std::string& key : keys) {
        if (count == kMaxTags) break;
        BoundedCopy(names[count], key.c_str(), kTagNameSize);
        if (definitions != nullptr) {
            const std::string value = read->Value("CODES", names[count], kTagDefinitionSize);
            BoundedCopy(definitions[count], value.c_str(), kTagDefinitionSize);
        }
        ++count;
    }
    return count;
}

int32_t TagNumber(const char* text) {
    if (text == nullptr) return 0;
    EnsureLoaded();
    if (text[0] != '<') return 0;
    return MatchName(text[1] == '/' ? text + 2 : text + 1);
}

int32_t NonEmptyTagNumber(const char* text) {
    const int32_t number = TagNumber(text);
    if (number == 0 || std::strstr(Tags().definitions[number - 1], "EMPTY") != nullptr) return 0;
    return number;
}

int32_t ListTags(char* buffer, int32_t size) {
    if (buffer == nullptr || size < 2) return 0;
    EnsureLoaded();
    buffer[0] = '\0';
    std::size_t length = 0;
    const TagTable& table = Tags();
    for (int32_t i = 0; i < table.count; ++i) {
        const std::string piece = std::string("<") + table.names[i] + ">";
        if (length + piece.size() >= static_cast<std::size_t>(size - 1)) return -i;
        std::memcpy(buffer + length, piece.c_str(), piece.size() + 1);
        length += piece.size();
    }
    return table.count;
}

}  // namespace qmprep
