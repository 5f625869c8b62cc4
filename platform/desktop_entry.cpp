/*
 * Turns the text of desktop files into groups, lists and argument vectors, keeping no state
 * between calls. An Exec value takes two passes: SplitExec undoes the string escapes and cuts the
 * value into arguments, then ExpandExec puts the file in. The split has to come first, so that a
 * file path with blanks stays inside the argument whose field code it replaces.
 */
#include "platform/desktop_entry.h"

#include <fstream>
#include <sstream>

#include "platform/desktop_types.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// The string rule's escapes of a value: "\s", "\n", "\t", "\r" and "\\".
std::string Unescaped(const std::string& value) {
    // A backslash before a character outside the list is dropped and the character kept, which is
    // also how a doubled backslash becomes one. A lone backslash at the very end stays.
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return out;
}

bool IsFileCode(char code) { return code == 'f' || code == 'F' || code == 'u' || code == 'U'; }

}  // namespace

DesktopGroups ReadDesktopFile(const fs::path& file) {
    DesktopGroups groups;
    std::ifstream in(file);
    std::string group;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // A group header that comes twice continues the same group, and lines before the first
        // header land under the empty name.
        groups[group].emplace(key, value);
    }
    return groups;
}

std::vector<std::string> SplitDesktopList(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ';');)
        if (!item.empty()) items.push_back(item);
    return items;
}

std::vector<fs::path> ApplicationFolders() {
    std::vector<fs::path> folders;
    for (const fs::path& data : XdgDataFolders()) folders.push_back(data / "applications");
    return folders;
}

std::vector<std::string> SplitExec(const std::string& exec) {
    const std::string text = Unescaped(exec);
    std::vector<std::string> args;
    std::string current;
    // any records that the argument had a quote, so "" gives an empty argument while a run of
    // blanks gives none.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted && c == '\\' && i + 1 < text.size()) {
            current += text[++i];
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any || !current.empty()) args.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.empty()) args.push_back(current);
    return args;
}

std::vector<std::string> ExpandExec(const std::vector<std::string>& exec, std::optional<std::string_view> file) {
    std::vector<std::string> command;
    for (const std::string& arg : exec) {
        std::string out;
        bool dropped = false;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] != '%' || i + 1 == arg.size()) {
                out += arg[i];
                continue;
            }
            const char code = arg[++i];
            if (code == '%') out += '%';
            else if (IsFileCode(code) && file) out += *file;
            else dropped = true;
        }
        // Without a file "%f" vanishes, but "--open=%f" stays as "--open=". An argument that was
        // empty from the start is kept, since no code was dropped from it.
        if (!out.empty() || !dropped) command.push_back(out);
    }
    return command;
}

}  // namespace win
