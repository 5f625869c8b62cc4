#include "tagformat/tag_definition_file.h"

#include <cstring>
#include <map>
#include <mutex>

#include "libs/common/tag_defaults.h"
#include "platform/profile.h"

namespace tagformat {
namespace {

constexpr std::size_t kDefinitionRead = 254;
constexpr std::size_t kRulesRead = 79;

// The sections of a built-in definition's fields after its CODES value, in field order;
// RULES comes from a string of its own.
constexpr const char* kFieldSections[] = {"MARGINS", "FONTS", "COLORS", "ATTRIBUTES", "ENTITIES"};
constexpr const char* kDetailSections[] = {"RULES", "MARGINS", "FONTS", "COLORS", "ATTRIBUTES", "ENTITIES"};

using Entries = std::vector<win::ProfileEntry>;

void AddValue(Entries& out, const char* section, const std::string& tag, std::string_view value) {
    if (!value.empty()) out.push_back({section, tag, std::string(value)});
}

// The "|"-separated fields of a definition after its name: the CODES value, then one per
// field section; the entity text is everything after the fifth "|", not split further.
std::vector<std::string_view> DefinitionFields(std::string_view rest) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t bar = fields.size() == std::size(kFieldSections) ? std::string_view::npos : rest.find('|');
        fields.push_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) return fields;
        rest.remove_prefix(bar + 1);
    }
}

// The keys one built-in definition sets (and, when it alone is written, clears) in the file.
void AddDefinition(Entries& out, std::string_view definition, const std::string& rules, const char* onlyTag) {
    const std::size_t equals = definition.find('=');
    const std::string tag(definition.substr(0, equals));
    if (onlyTag != nullptr && tag != onlyTag) return;
    const std::string_view rest = equals == std::string_view::npos ? std::string_view() : definition.substr(equals + 1);
    const std::vector<std::string_view> fields = DefinitionFields(rest);
    out.push_back({"CODES", tag, std::string(fields[0])});
    if (onlyTag != nullptr)
        for (const char* section : kDetailSections) out.push_back({section, tag, std::nullopt});
    AddValue(out, "RULES", tag, rules);
    for (std::size_t i = 1; i < fields.size(); ++i) AddValue(out, kFieldSections[i - 1], tag, fields[i]);
}

}  // namespace

TagDefinitionFile::TagDefinitionFile(const std::string& path) : reader_(path.c_str()) {}

std::vector<std::string> TagDefinitionFile::TagNames(int size) const {
    std::vector<char> buffer(std::size_t(size) + 2, '\0');
    reader_.GetString("CODES", nullptr, "", buffer.data(), win::DWORD(size));
    std::vector<std::string> names;
    for (const char* p = buffer.data(); *p != '\0'; p += std::strlen(p) + 1) names.emplace_back(p);
    return names;
}

bool TagDefinitionFile::HasEntries(const char* section) const {
    // Room for the shortest entry, "=": a list that does not fit still fills the buffer.
    char first[3] = {};
    return reader_.GetSection(section, first, sizeof first) > 0;
}

std::string TagDefinitionFile::Value(const char* section, std::string_view tag, int size) const {
    return Key(section, std::string(tag).c_str(), "", size);
}

std::string TagDefinitionFile::Key(const char* section, const char* key, const char* fallback, int size) const {
    return reader_.Value(section, key, fallback, size > 0 ? win::DWORD(size) : 0);
}

TagValues TagDefinitionFile::Values(std::string_view tag, const TagReadSizes& sizes) const {
    const auto read = [&](const char* section, int size) {
        return size > 0 ? Value(section, tag, size) : std::string();
    };
    return TagValues{std::string(tag),
                     read("CODES", sizes.codes),
                     read("ENTITIES", sizes.entities),
                     read("FONTS", sizes.fonts),
                     read("COLORS", sizes.colors),
                     read("MARGINS", sizes.margins),
                     read("ATTRIBUTES", sizes.attributes),
                     read("RULES", sizes.rules)};
}

int TagDefinitionFile::TabBlanks(int fallback) const {
    return static_cast<int>(reader_.GetInt("DESKTOP", "TABS", fallback));
}

std::vector<std::string> ReadTagNames(const std::string& path, int size) {
    return TagDefinitionFile(path).TagNames(size);
}

std::string ReadTagValue(const std::string& path, const char* section, std::string_view tag, int size) {
    return TagDefinitionFile(path).Value(section, tag, size);
}

std::string ReadTagFileKey(const std::string& path, const char* section, const char* key, const char* fallback,
                           int size) {
    return TagDefinitionFile(path).Key(section, key, fallback, size);
}

TagValues ReadTagValues(const std::string& path, std::string_view tag, const TagReadSizes& sizes) {
    return TagDefinitionFile(path).Values(tag, sizes);
}

int ReadTabBlanks(const std::string& path, int fallback) { return TagDefinitionFile(path).TabBlanks(fallback); }

namespace {

// The keys the built-in definitions of a base set (only `onlyTag`'s when given).
Entries DefaultEntries(int base, const char* onlyTag) {
    Entries entries;
    for (int i = 1; i <= qmcommon::DefaultTagCount(); ++i) {
        const std::string definition = qmcommon::DefaultTagDefinition(base, i).substr(0, kDefinitionRead);
        AddDefinition(entries, definition, qmcommon::DefaultTagRules(base, i).substr(0, kRulesRead), onlyTag);
    }
    return entries;
}

// Every tag's keys of a base, made once: the built-in table does not change while the process runs.
const Entries& AllDefaultEntries(int base) {
    static std::mutex making;
    static std::map<int, Entries> made;
    std::lock_guard lock(making);
    auto found = made.find(base);
    if (found == made.end()) found = made.emplace(base, DefaultEntries(base, nullptr)).first;
    return found->second;
}

}  // namespace

bool WriteDefaultTags(const std::string& path, int base, const char* onlyTag, bool reset) {
    if (reset)
        for (const char* section : kDetailSections) win::WritePrivateProfileSection(section, nullptr, path.c_str());
    const win::BOOL written = onlyTag != nullptr
                                  ? win::WritePrivateProfileEntries(DefaultEntries(base, onlyTag), path.c_str())
                                  : win::WritePrivateProfileEntries(AllDefaultEntries(base), path.c_str());
    return written != win::FALSE;
}

}  // namespace tagformat
