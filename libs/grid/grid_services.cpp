/*
 * Splits a file of tagged text into its tables and hands each one to a save function given by the
 * caller. SaveTables checks the names, reads the whole file and walks it from one "<TAB" to the
 * next "</WBK>"; for each table it fills a fresh state record from the attributes of the start
 * tag, by way of GetIntAttribute. How a table is written is left to the save function, so nothing
 * here depends on the grid itself.
 */
#include "libs/grid/grid_services.h"

#include <cstdlib>

#include "platform/file_io.h"

namespace qmgrid {

// Reads up to the first ">" only, so text after the start tag cannot match. From <TAB BORDERS="2">
// the name BORDERS gives 2. An absent name, a value such as "2pt" or one outside minimum to
// maximum gives the fallback; values are not clamped.
int GetIntAttribute(std::string_view tag, std::string_view name, int fallback, int minimum, int maximum) {
    tag = tag.substr(0, tag.find('>'));
    std::string key(name.substr(0, 80));
    if (key.empty() || key.back() != '=') key += '=';
    std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return fallback;
    at += key.size();
    while (at < tag.size() && (tag[at] == ' ' || tag[at] == '"' || tag[at] == '\'')) ++at;
    const std::size_t end = tag.find_first_of(" \"'/", at);
    const std::string value(tag.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (value.empty() || value.find_first_not_of("+-0123456789") != std::string::npos) return fallback;
    const long number = std::strtol(value.c_str(), nullptr, 10);
    return number < minimum || number > maximum ? fallback : static_cast<int>(number);
}

// Refuses separators, a drive colon and "..", because the name is later joined to a folder and
// must not lead out of it. A name such as "a..b" is refused too.
bool IsBareFileName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

int32_t SaveTables(const char* fileOnly, const char* path, const char* folder, const SaveTable& save) {
    if (fileOnly == nullptr || path == nullptr || folder == nullptr || *path == '\0' || *folder == '\0' ||
        !IsBareFileName(fileOnly))
        return 0;
    const auto bytes = win::ReadFileBytes(path);
    if (!bytes) return 0;
    const std::string& text = *bytes;
    int32_t count = 0;
    std::size_t at = 0;
    while (count < kMaxTables) {
        const std::size_t start = text.find("<TAB", at);
        if (start == std::string::npos) break;
        ++count;
        const std::size_t end = text.find("</WBK>", start);
        if (end == std::string::npos) break;
        // The 6 is the length of "</WBK>", so the end tag belongs to the table.
        const std::string table = text.substr(start, end + 6 - start);
        GridTableState state{};
        // Any border value from 1 to 3 becomes 3, and only an explicit 0 turns borders off; an
        // absent or out-of-range value falls back to 3.
        state.borders = GetIntAttribute(table, "BORDERS", 3, 0, 3) >= 1 ? 3 : 0;
        state.borderStyle = GetIntAttribute(table, "BSTYLE", 0, 0, 2);
        if (const std::size_t block = table.find("<WBK"); block != std::string::npos)
            save(count, state, table.substr(block), fileOnly, folder);
        at = end + 6;
    }
    return count;
}

}  // namespace qmgrid
