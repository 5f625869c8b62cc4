#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/files.h"
#include "platform/gdi/printer_service.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/shell.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// What ShellExecute and FindExecutable answer on success, as current Windows does.
constexpr HINSTANCE kDone = 42;
constexpr HINSTANCE kBadFormat = 11;  // ERROR_BAD_FORMAT

// The file types the editor opens.
constexpr std::string_view kEditorTypes[] = {".sec", ".prn", ".tpl", ".rpt", ".toc", ".scp", ".ref"};
constexpr std::string_view kAddressSchemes[] = {"http:", "https:", "mailto:"};

struct StartFailure {
    DWORD error;
    HINSTANCE result;
};
constexpr StartFailure kStartFailures[] = {
    {ERROR_FILE_NOT_FOUND, SE_ERR_FNF}, {ERROR_PATH_NOT_FOUND, SE_ERR_PNF},    {ERROR_DIRECTORY, SE_ERR_PNF},
    {ERROR_BAD_EXE_FORMAT, kBadFormat}, {ERROR_NOT_ENOUGH_MEMORY, SE_ERR_OOM},
};

bool IsAddress(std::string_view file) {
    for (std::string_view scheme : kAddressSchemes)
        if (file.size() > scheme.size() && EqualNoCase(file.substr(0, scheme.size()), scheme)) return true;
    return false;
}

// The extension of a path's last name, in lower case with its dot; empty when none.
std::string Extension(std::string_view path) {
    std::string_view leaf = path.substr(path.find_last_of("\\/:") + 1);
    std::size_t dot = leaf.rfind('.');
    return dot == std::string_view::npos ? std::string() : LowerCase(leaf.substr(dot));
}

bool IsProgram(std::string_view path) { return Extension(path) == ".exe"; }

bool IsEditorType(std::string_view path) {
    std::string extension = Extension(path);
    for (std::string_view type : kEditorTypes)
        if (extension == type) return true;
    return false;
}

std::string EditorProgram() { return ProgramFolder() + "\\QMEditor.exe"; }

// The host program that opens other files and addresses: $QM_OPENER, else xdg-open
// along $PATH; empty when there is none.
fs::path Opener() {
    if (const char* named = std::getenv("QM_OPENER"); named != nullptr && *named != '\0') return named;
    return FindHostProgram("xdg-open");
}

// The full path of a file, a relative one taken in the folder given.
std::string DocumentPath(const char* file, const char* directory) {
    std::string name = file;
    bool relative = DriveLetterOf(name) == 0 && name[0] != '\\' && name[0] != '/';
    if (relative && directory != nullptr && *directory != '\0') name = std::string(directory) + "\\" + name;
    return FullWindowsPath(name);
}

// SE_ERR_FNF or SE_ERR_PNF for a file that is not there, else 0.
HINSTANCE Missing(const std::string& path) {
    if (path.empty()) return SE_ERR_PNF;
    if (GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES) return 0;
    return GetLastError() == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF;
}

// The answer for a program started (its handle closed, the program running on) or not.
HINSTANCE Started(HANDLE process) {
    if (process == 0) {
        DWORD error = GetLastError();
        for (const StartFailure& f : kStartFailures)
            if (f.error == error) return f.result;
        return SE_ERR_ACCESSDENIED;
    }
    CloseProcessHandle(process);
    return kDone;
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

HINSTANCE OpenWithOpener(const std::string& hostArgument, const char* directory) {
    fs::path opener = Opener();
    if (opener.empty()) return SE_ERR_NOASSOC;
    fs::path workingDir = Text(directory).empty() ? fs::path() : HostPath(directory);
    return Started(StartHostProgram(opener, {hostArgument}, workingDir));
}

HINSTANCE OpenDocument(const std::string& path, const char* directory) {
    if (HINSTANCE missing = Missing(path)) return missing;
    if (IsEditorType(path)) return Started(StartProgram(EditorProgram(), {path}, Text(directory)));
    return OpenWithOpener(HostPath(path).string(), directory);
}

// "find" on a folder: the desktop has no search window of the shell's own, so the folder
// opens in the file manager, whose search starts there.
HINSTANCE FindInFolder(const std::string& path, const char* directory) {
    if (HINSTANCE missing = Missing(path)) return missing;
    if ((GetFileAttributes(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) == 0) return SE_ERR_NOASSOC;
    return OpenWithOpener(HostPath(path).string(), directory);
}

// The program "open" starts for a file that is there, empty when there is none.
std::string ProgramFor(const std::string& path) {
    if (IsProgram(path)) return path;
    if (IsEditorType(path)) return EditorProgram();
    fs::path opener = Opener();
    return opener.empty() ? std::string() : WindowsPath(opener);
}

// "print": a PDF goes to the current printer's queue; no other type has a print verb.
HINSTANCE PrintDocument(const std::string& path) {
    if (HINSTANCE missing = Missing(path)) return missing;
    if (!EqualNoCase(fs::path(path).extension().string(), ".pdf")) return SE_ERR_NOASSOC;
    return PrintPdfToCurrentQueue(path) ? kDone : SE_ERR_ACCESSDENIED;
}

}  // namespace

HINSTANCE ShellExecute(HWND, const char* verb, const char* file, const char* parameters, const char* directory, int) {
    if (file == nullptr || *file == '\0') return SE_ERR_FNF;
    if (EqualNoCase(Text(verb), "find")) return FindInFolder(DocumentPath(file, directory), directory);
    if (EqualNoCase(Text(verb), "print")) return PrintDocument(DocumentPath(file, directory));
    if (!Text(verb).empty() && !EqualNoCase(verb, "open")) return SE_ERR_NOASSOC;
    if (IsAddress(file)) return OpenWithOpener(Cp1252ToUtf8(file), directory);
    if (!IsProgram(file)) return OpenDocument(DocumentPath(file, directory), directory);
    std::vector<std::string> args;
    if (!Text(parameters).empty()) args.push_back(parameters);
    return Started(StartProgram(file, args, Text(directory)));
}

HINSTANCE OpenWithOtherApplication(const char* file) {
    if (file == nullptr || *file == '\0') return SE_ERR_FNF;
    const std::string path = DocumentPath(file, nullptr);
    if (HINSTANCE missing = Missing(path)) return missing;
    std::error_code error;
    const fs::perms perms = fs::status(HostPath(path), error).permissions();
    const bool executable =
        !error && (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none;
    if (IsProgram(path) || Extension(path) == ".desktop" || executable) return SE_ERR_ACCESSDENIED;
    return OpenWithOpener(HostPath(path).string(), nullptr);
}

HINSTANCE FindExecutable(const char* file, const char* directory, char* result) {
    if (result != nullptr) result[0] = '\0';
    if (file == nullptr || *file == '\0') return SE_ERR_FNF;
    std::string path = DocumentPath(file, directory);
    if (HINSTANCE missing = Missing(path)) return missing;
    std::string program = ProgramFor(path);
    if (program.empty()) return SE_ERR_NOASSOC;
    if (result != nullptr) CopyOut(program, result, MAX_PATH);
    return kDone;
}

}  // namespace win
