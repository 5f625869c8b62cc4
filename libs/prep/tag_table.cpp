#include "libs/prep/tag_table.h"

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "libs/common/tag_defaults.h"
#include "libs/prep/shared/bounded_copy.h"
#include "libs/prep/shared/ini_path.h"
#include "platform/profile.h"

namespace qmprep {
namespace {

constexpr std::size_t kPathSize = 273;
constexpr std::size_t kKeyListSize = 410;
constexpr std::size_t kDefinitionRead = 254;
constexpr std::size_t kRulesRead = 79;
constexpr int kSectionDefaults = 21000;

// The sections the fields of a default definition go to, after its CODES value.
constexpr const char* kFieldSections[] = {"MARGINS", "FONTS", "COLORS", "ATTRIBUTES"};

void WriteValue(const char* section, const std::string& key, std::string_view value, const char* path) {
    if (!value.empty()) win::WritePrivateProfileString(section, key.c_str(), std::string(value).c_str(), path);
}

// Writes one default definition ("NAME=codes|margins|fonts|colors|attributes|entities",
// the entry ending at its first missing "|") and its rules.
void WriteDefault(std::string_view definition, const std::string& rules, const char* path) {
    const std::size_t equals = definition.find('=');
    const std::string name(definition.substr(0, equals));
    std::string_view rest = equals == std::string_view::npos ? std::string_view() : definition.substr(equals + 1);
    std::size_t bar = rest.find('|');
    win::WritePrivateProfileString("CODES", name.c_str(), std::string(rest.substr(0, bar)).c_str(), path);
    WriteValue("RULES", name, rules, path);
    for (const char* section : kFieldSections) {
        if (bar == std::string_view::npos) return;
        rest.remove_prefix(bar + 1);
        bar = rest.find('|');
        WriteValue(section, name, rest.substr(0, bar), path);
    }
    if (bar != std::string_view::npos) WriteValue("ENTITIES", name, rest.substr(bar + 1), path);
}

void WriteDefaults(const char* path) {
    for (int i = 1; i <= qmcommon::DefaultTagCount(); ++i) {
        const std::string definition = qmcommon::DefaultTagDefinition(kSectionDefaults, i).substr(0, kDefinitionRead);
        WriteDefault(definition, qmcommon::DefaultTagRules(kSectionDefaults, i).substr(0, kRulesRead), path);
    }
}

void ReadKeys(char* keys, const char* path) {
    win::GetPrivateProfileString("CODES", nullptr, "", keys, kKeyListSize, path);
}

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
    return table;
}

int32_t LoadTagTable(char (*names)[kTagNameSize], char (*definitions)[kTagDefinitionSize]) {
    if (names == nullptr) return 0;
    char path[kPathSize] = {};
    ResolveIniPath(path, sizeof path, "section.ini");
    char keys[kKeyListSize] = {};
    ReadKeys(keys, path);
    if (keys[0] == '\0') {
        WriteDefaults(path);
        ReadKeys(keys, path);
    }
    int32_t count = 0;
    for (const char* key = keys; *key != '\0' && count < kMaxTags; key += std::strlen(key) + 1, ++count) {
        BoundedCopy(names[count], key, kTagNameSize);
        if (definitions != nullptr)
            win::GetPrivateProfileString("CODES", names[count], "", definitions[count], kTagDefinitionSize, path);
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
