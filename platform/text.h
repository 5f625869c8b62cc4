#pragma once
// Pieces of texts and Windows paths that every layer cuts the same way: trimming, the
// leaf and the folder of a path, its trailing backslash, and XML's entities.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The text without the leading and trailing characters of `set`.
inline std::string_view TrimChars(std::string_view text, std::string_view set) {
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// The components of a Windows path between its backslashes, empty ones left out, as views
// into the path.
inline std::vector<std::string_view> PathComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The leaf of a Windows path: all after its last backslash, the whole text without one.
inline std::string LeafName(std::string_view path) { return std::string(path.substr(path.find_last_of('\\') + 1)); }

// The folder holding a full path: "C:\a" for "C:\a\b", "C:\" for "C:\a".
inline std::string ParentFolder(std::string_view path) {
    const std::size_t slash = path.find_last_of('\\');
    return std::string(path.substr(0, slash <= 2 ? 3 : slash));
}

// "." and "..", which a host folder listing gives beside its entries.
inline bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

inline bool EndsWithBackslash(std::string_view text) { return !text.empty() && text.back() == '\\'; }

// The folder with one backslash at its end; an empty text stays empty.
inline std::string WithTrailingBackslash(std::string folder) {
    if (!folder.empty() && !EndsWithBackslash(folder)) folder += '\\';
    return folder;
}

// The path without the one backslash at its end, if it has one.
inline std::string NoTrailingBackslash(std::string path) {
    if (EndsWithBackslash(path)) path.pop_back();
    return path;
}

// A name inside a folder: a backslash between them unless the folder ends with one (or
// is empty).
inline std::string JoinPath(std::string_view folder, std::string_view name) {
    return WithTrailingBackslash(std::string(folder)).append(name);
}

// The entity that stands for a character in XML text and attribute values (&, <, > and
// the quotation mark), or an empty view for a character that stands for itself.
constexpr std::string_view XmlEntity(char c) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        default:
            return {};
    }
}

// The text with each of those characters written as its entity.
inline std::string XmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const std::string_view entity = XmlEntity(c);
        if (entity.empty()) out += c;
        else out += entity;
    }
    return out;
}

}  // namespace win
