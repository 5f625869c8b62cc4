#pragma once
// The files of the desktop's application rules, read one way: desktop entries (.desktop)
// and mimeapps.list, both "[Group]" and "key=value" lines; and an entry's Exec line as an
// argument vector.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

using DesktopGroups = std::map<std::string, std::map<std::string, std::string>>;

// The groups of a desktop file: comment lines ("#") left out, blanks around "=" dropped,
// the first value of a key in a group holding; none for a file that cannot be read.
DesktopGroups ReadDesktopFile(const std::filesystem::path& file);

// The items of a ";"-separated list value, empty ones left out.
std::vector<std::string> SplitDesktopList(const std::string& list);

// The "applications" folders of $XDG_DATA_HOME and of each folder of $XDG_DATA_DIRS.
std::vector<std::filesystem::path> ApplicationFolders();

// An Exec value's arguments: the string escapes ("\s", "\n", "\t", "\r", "\\") undone, then
// blanks separate, double quotes group and a backslash in quotes takes the next character
// literally. Field codes are kept.
std::vector<std::string> SplitExec(const std::string& exec);

// The command of Exec arguments: %f, %F, %u and %U stand for the file (left out without
// one), "%%" for "%", the other field codes left out; an argument that was only codes left
// out goes too.
std::vector<std::string> ExpandExec(const std::vector<std::string>& exec, std::optional<std::string_view> file);

}  // namespace win
