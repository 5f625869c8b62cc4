#include "libs/prep/tag_table.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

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

// The first kMaxTags keys of CODES by their first four characters, with their CODES values.
TagTable TableOf(const tagformat::TagDefinitionFile& file) {
    TagTable table;
    table.count = 0;
    for (const std::string& key : file.TagNames(kTagListSize)) {
        if (table.count == kMaxTags) break;
        char* name = table.names[table.count];
        BoundedCopy(name, key.c_str(), kTagNameSize);
        const std::string value = file.Value("CODES", name, kTagDefinitionSize);
        BoundedCopy(table.definitions[table.count], value.c_str(), kTagDefinitionSize);
        ++table.count;
    }
    return table;
}

// The table of a file whose CODES held no entry until the built-in definitions were written
// into it: its CODES then holds those alone, so every such file reads the same table, and it
// is read once per process.
TagTable WrittenDefaultsTable(const std::string& path) {
    static std::mutex reading;
    static std::optional<TagTable> read;
    std::lock_guard lock(reading);
    if (!read) read = TableOf(tagformat::TagDefinitionFile(path));
    return *read;
}

// The table of the file, the built-in definitions written into it first when CODES lists
// no keys.
TagTable ReadTable(const std::string& path) {
    const tagformat::TagDefinitionFile file(path);
    TagTable table = TableOf(file);
    if (table.count > 0) return table;
    const bool bare = !file.HasEntries("CODES");
    if (tagformat::WriteDefaultTags(path, kSectionDefaults) && bare) return WrittenDefaultsTable(path);
    return TableOf(tagformat::TagDefinitionFile(path));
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
    const TagTable table = ReadTable(resolved);
    for (int32_t i = 0; i < table.count; ++i) {
        std::memcpy(names[i], table.names[i], kTagNameSize);
        if (definitions != nullptr) std::memcpy(definitions[i], table.definitions[i], kTagDefinitionSize);
    }
    return table.count;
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
