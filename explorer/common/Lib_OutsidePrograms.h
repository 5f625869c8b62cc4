#pragma once
// Outside programs: the program registered for a file type, the desktop's program for Word
// documents that stands where Word stood, programs' registrations and versions, whether a
// program runs, and the desktop's search on a folder.
#include <cstdint>
#include <string>

namespace Lib {

// The Word state that the main window fills once at its start from WordExists; kept here
// until the main window holds it.
struct WordState {
    bool bWordExists = false;
    std::string sWordPath;
    std::int16_t iWordVersion = 0;
};
WordState& TheWordState();

// The full path of the program that files of the extension (".rtf") open with, or empty.
std::string fGetAppPath(const std::string& ext);

// A new file of the extension in the temporary folder, holding the contents; its path, or
// empty when none could be made.
std::string NewTempFile(const std::string& ext, const std::string& contents);

// True when the text is an http or https address (the scheme in any letter case), the only
// addresses the explorer hands to the desktop's opener.
bool IsWebAddress(const std::string& address);

// Whether a program stands where Word stood: the desktop's default program for Word
// documents. Its program's Windows path, and version 0 (it has no Word macros to warn of).
bool WordExists(std::string& path, std::int16_t& version);

// Opens the Word document (a Windows path) in the desktop's program for Word documents, left
// running for the user; false when there is none or it did not start.
bool OpenInWord(const std::string& path);

// The folder's "winword.exe" path when that file exists, else empty; the folder is cleaned
// in place (one quote stripped from each end, a trailing backslash added).
std::string CheckWordPath(std::string& folder);

// 1 when a program of that file name runs, 0 when none does, -1 when it cannot be told; an
// empty name stands for Word's program file while Word exists (the name is filled in).
std::int32_t AppIsRunning(std::string& name);

// The program's path from its App Paths registration, or empty.
std::string QMGetExePath(const std::string& sExeFile);

// The major version of the file's version text, -1 when it has none or cannot be had.
std::int16_t GetMajorFileVersion(const std::string& sFilePath);

// The address when it begins with "http://" or "https://" (any case), else empty: the only
// addresses the system hands to the shell's "open" from a setting.
std::string WebAddressOrEmpty(const std::string& address);

// Opens the desktop's search on the folder; a failure goes to the standard error report.
void ShowFindDialog(const std::string& folder);

}  // namespace Lib
