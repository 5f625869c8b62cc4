#include "platform/help_engines.h"

#include <string>

#include "platform/files.h"
#include "platform/shell.h"

namespace win {

namespace {

// The file part of a help target: up to a ">" window name or a "::" topic.
std::string HelpFilePart(const char* target) {
    std::string file = target != nullptr ? target : "";
    file = file.substr(0, file.find('>'));
    return file.substr(0, file.find("::"));
}

bool HandToOpener(const char* target) {
    const std::string file = HelpFilePart(target);
    if (file.empty() || GetFileAttributes(file.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    return ShellExecute(0, "open", file.c_str(), nullptr, nullptr, 1) > 32;
}

}  // namespace

BOOL WinHelp(HWND, const char* helpFile, UINT command, std::uintptr_t) {
    if (command == HELP_QUIT) return FALSE;
    return HandToOpener(helpFile) ? TRUE : FALSE;
}

HWND HtmlHelp(HWND, const char* file, UINT, std::uintptr_t) {
    HandToOpener(file);
    return 0;
}

}  // namespace win
