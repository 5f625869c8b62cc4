/*
 * Finds a display name by scanning the os-release files in order for a PRETTY_NAME line; a missing
 * file or an empty value moves on to the next one.
 */
#include "platform/os_release.h"

#include <sstream>

#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace win {

namespace {

// The value of PRETTY_NAME in an os-release text, without its quotes; empty when missing.
std::string PrettyName(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string value = line.substr(12);
        // Quotes go only as a matching pair. The size test keeps a value that is one lone quote
        // from counting as its own pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

}  // namespace

std::string SystemDisplayName() {
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        const std::optional<std::string> text = ReadHostFileBytes(file, 64 * 1024);
        if (!text) continue;
        const std::string name = PrettyName(*text);
        if (!name.empty()) return Utf8ToCp1252(name);
    }
    return "Linux";
}

}  // namespace win
