#pragma once
// The desktop's installed applications, found the freedesktop way: desktop entries in
// $XDG_DATA_HOME/applications, then in the applications folder of each of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share), and started from their Exec line as an argument
// vector, never through a shell.
#include <string>
#include <vector>

namespace win {

// The system information program: the first desktop entry of a short list of known ones
// (org.kde.kinfocenter, hardinfo2, hardinfo, lshw-gtk), else the first entry, by file name,
// of the categories System and Monitor together. Hidden entries and those with NoDisplay
// or without an Exec line do not count. The entry's Windows path; empty for none.
std::string SystemInformationEntry();

// The program and arguments of a desktop entry's Exec line: quoted arguments joined, field
// codes (%f %F %u %U %i %c %k) dropped and "%%" as "%"; empty when the entry has none.
std::vector<std::string> DesktopEntryCommand(const std::string& winEntryPath);

// Starts the desktop entry's command, its program looked up along $PATH unless it is a
// path; false when it cannot start.
bool StartDesktopEntry(const std::string& winEntryPath);

}  // namespace win
