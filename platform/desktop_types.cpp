/*
 * Writes shared-mime-info packages and desktop entries under the user's data folder, and looks
 * extensions up in the glob lists. RegisterDesktopType writes a package named after the extension,
 * merges the type into the entry named after the program, then runs the database tool.
 * DesktopTypeOfExtension goes by the same package name, so it finds a registration whether or not
 * the tool has run. What is registered lives in these files alone, with no copy in memory.
 */
#include "platform/desktop_types.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/text.h"

namespace win {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTypePrefix = "application/x-quillmark-";
constexpr DWORD kUpdateWaitMs = 10000;

// "SEC", "sec" and ".sec" all give "sec", so the file names, types and globs built from it agree
// however the caller writes the extension.
std::string Stem(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    return LowerCase(extension);
}

fs::path MimeFolder() { return DataHome() / "mime"; }

fs::path PackageFile(std::string_view extension) {
    return MimeFolder() / "packages" / ("quillmark-" + Stem(extension) + ".xml");
}

// The program's file name without ".exe".
std::string ProgramName(std::string_view winProgram) {
    // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // the leaf.
    std::string leaf(winProgram.substr(winProgram.find_last_of('\\') + 1));
    if (leaf.size() > 4 && EqualNoCase(std::string_view(leaf).substr(leaf.size() - 4), ".exe"))
        leaf.resize(leaf.size() - 4);
    return Cp1252ToUtf8(leaf);
}

fs::path EntryFile(std::string_view winProgram) {
    return DataHome() / "applications" / ("quillmark-" + LowerCase(ProgramName(winProgram)) + ".desktop");
}

// A file that cannot be read counts as empty, so WriteEntry then starts from no types.
std::string ReadHost(const fs::path& file) { return ReadFileBytes(WindowsPath(file)).value_or(std::string()); }

bool WriteHost(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    // The error is not looked at here: it is the result of the write below that counts.
    fs::create_directories(file.parent_path(), ec);
    std::string winPath = WindowsPath(file);
    return !winPath.empty() && ReplaceFileBytes(winPath, bytes);
}

std::string XmlText(std::string_view text) { return XmlEscaped(Cp1252ToUtf8(text)); }

std::string PackageXml(std::string_view extension, std::string_view description, bool takeOver) {
    // A glob without a weight counts as 50 in the shared-mime-info rules, so 80 goes before it.
    std::string weight = takeOver ? " weight=\"80\"" : "";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mime-info xmlns=\"";
    xml += "http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + DesktopMimeType(extension) + "\">\n";
    xml += "    <comment>" + XmlText(description) + "</comment>\n";
    xml += "    <glob pattern=\"*." + Stem(extension) + "\"" + weight + "/>\n";
    return xml + "  </mime-type>\n</mime-info>\n";
}

// A program path as one quoted argument of an Exec line: the quoting rule's escapes, then
// the string rule's doubled backslash, and "%" doubled.
std::string ExecArgument(const std::string& hostPath) {
    // The reader undoes two layers. "$" is written as two backslashes and "$": the string rule
    // leaves one backslash, and the quoting rule then leaves "$" alone. A backslash is written as
    // four, which become two and then one. "%" becomes "%%" so that it is not taken for the start
    // of a field code.
    std::string out = "\"";
    for (char c : hostPath) {
        if (c == '"' || c == '`' || c == '$') out += "\\\\";
        if (c == '\\') out += "\\\\\\";
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

// The types of an entry's "MimeType=" line.
std::vector<std::string> EntryTypes(const std::string& entry) {
    std::vector<std::string> types;
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("MimeType=", 0) != 0) continue;
        std::istringstream list(line.substr(9));
        for (std::string type; std::getline(list, type, ';');)
            if (!type.empty()) types.push_back(type);
    }
    return types;
}

std::string EntryText(const std::string& name, const std::string& hostProgram, const std::vector<std::string>& types) {
    std::string list;
    for (const std::string& type : types) list += type + ";";
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + ExecArgument(hostProgram) + " " +
           std::string(kHostPathArgument) + " %f\nMimeType=" + list + "\nNoDisplay=true\n";
}

bool WriteEntry(std::string_view extension, std::string_view winProgram) {
    fs::path file = EntryFile(winProgram);
    // The entry is named after the program, so all its extensions share one file. The types
    // already listed are read back first, or the rewrite below would drop them; a type that is
    // there already is not added twice.
    std::vector<std::string> types = EntryTypes(ReadHost(file));
    std::string type = DesktopMimeType(extension);
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    fs::path program = ProgramFileHostPath(winProgram);
    // For a program without a host path nothing is written, and an older entry stays as it was.
    if (program.empty()) return false;
    return WriteHost(file, EntryText(ProgramName(winProgram), program.string(), types));
}

// The type of "*.ext" in a globs2 file (lines "weight:type:glob[:flags]").
std::string GlobType(const fs::path& globs, const std::string& pattern) {
    std::ifstream in(globs);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // "50:text/plain:*.txt" has its colons at 2 and 13, so the type is the 10 characters from
        // 3 on. The glob is what follows the second colon, cut at the next one to lose the flags.
        // The first line that matches wins.
        std::size_t first = line.find(':');
        std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        std::string glob = line.substr(second + 1);
        glob = glob.substr(0, glob.find(':'));
        if (EqualNoCase(glob, pattern)) return line.substr(first + 1, second - first - 1);
    }
    return {};
}

void RefreshDatabase() {
    fs::path tool = FindHostProgram("update-mime-database");
    if (tool.empty()) return;
    HANDLE process = StartHostProgram(tool, {MimeFolder().string()});
    if (process == 0) return;
    // The handle is closed after ten seconds at the latest, whether or not the tool has ended; its
    // exit code is not asked for.
    WaitForSingleObject(process, kUpdateWaitMs);
    CloseProcessHandle(process);
}

}  // namespace

std::vector<fs::path> XdgDataFolders() {
    std::vector<fs::path> folders{DataHome()};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // A variable set to nothing counts as unset. The user's own folder stands first in the result,
    // so its glob list answers before the system's.
    std::istringstream list(dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share");
    for (std::string folder; std::getline(list, folder, ':');)
        if (!folder.empty()) folders.emplace_back(folder);
    return folders;
}

std::string DesktopMimeType(std::string_view extension) { return std::string(kTypePrefix) + Stem(extension); }

std::string DesktopTypeOfExtension(std::string_view extension) {
    std::error_code ec;
    if (fs::exists(PackageFile(extension), ec)) return DesktopMimeType(extension);
    std::string pattern = "*." + Stem(extension);
    for (const fs::path& folder : XdgDataFolders())
        if (std::string type = GlobType(folder / "mime" / "globs2", pattern); !type.empty()) return type;
    return {};
}

bool RegisterDesktopType(std::string_view extension, std::string_view description, std::string_view winProgram,
                         bool takeOver) {
    // An extension of "." alone has an empty stem and is refused too.
    if (Stem(extension).empty() || winProgram.empty()) return false;
    if (!WriteHost(PackageFile(extension), PackageXml(extension, description, takeOver))) return false;
    // When the entry fails the database is still refreshed, as the package is already on disk. A
    // failed package ends the call before either step.
    bool written = WriteEntry(extension, winProgram);
    RefreshDatabase();
    return written;
}

}  // namespace win
