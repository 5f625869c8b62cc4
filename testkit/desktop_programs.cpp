/*
 * Builds a small desktop inside a sandbox folder and reads back what a launched program was given.
 * The constructor points the XDG search variables at two folders it creates, and entries and
 * defaults are written as text under the root's data and config folders. AddRecordingDefault ties
 * these together, and RecordedArguments then polls the record file, so it belongs after the launch
 * under test.
 */
#include "testkit/desktop_programs.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "testkit/program_runner.h"

namespace testkit {

namespace {

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as empty text, which SetDefault and RecordedArguments rely
// on.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

DesktopPrograms::DesktopPrograms(const fs::path& root, ScopedEnv& env)
    : root_(root), record_(root / "desktop-program-args.txt"), env_(env) {
    fs::create_directories(root / "share");
    fs::create_directories(root / "xdg");
    env_.Set("XDG_DATA_DIRS", (root / "share").string());
    env_.Set("XDG_CONFIG_DIRS", (root / "xdg").string());
}

fs::path DesktopPrograms::AddEntry(const std::string& id, const std::string& name, const std::string& exec,
                                   const std::vector<std::string>& mimeTypes) const {
    std::string types;
    for (const std::string& type : mimeTypes) types += type + ";";
    const fs::path file = root_ / "data" / "applications" / id;
    Write(file, "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\nMimeType=" + types + "\n");
    return file;
}

void DesktopPrograms::SetDefault(const std::string& mimeType, const std::string& id) const {
    const fs::path list = root_ / "config" / "mimeapps.list";
    std::string text = Read(list);
    // The group header goes in only with the first default; later ones are appended below it.
    if (text.empty()) text = "[Default Applications]\n";
    Write(list, text + mimeType + "=" + id + ";\n");
}

void DesktopPrograms::AddRecordingDefault(const std::string& mimeType, const std::string& id) {
    env_.Set("QM_ECHO_OUT", record_.string());
    // The quotes keep a program path with spaces in one piece.
    AddEntry(id, "Recorder", "\"" + (TestProgramFolder() / "echo_args").string() + "\" --file %f", {mimeType});
    SetDefault(mimeType, id);
}

std::vector<std::string> DesktopPrograms::RecordedArguments(int seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string text;
    // The wait ends at a "line " entry below the first line; at the deadline, whatever was read
    // last is parsed.
    while ((text = Read(record_)).find("\nline ") == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> args;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("arg ", 0) == 0) args.push_back(line.substr(4));
    return args;
}

}  // namespace testkit
