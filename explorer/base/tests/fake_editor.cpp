// Stands in for the editor in the tests: writes its command line, its working folder (as a
// Windows path) and its exit code to the file named by QM_FAKE_EDITOR_RECORD, one a line,
// after waiting QM_FAKE_EDITOR_DELAY_MS milliseconds, and exits with QM_FAKE_EDITOR_EXIT.
// With QM_FAKE_EDITOR_INI (the Windows path of the main settings file) it also notes the
// three [QMEditor] keys it found there; with QM_FAKE_EDITOR_LOG it appends the command line
// and those keys as one line to that file on every run. Asked to save (/s), it writes the
// file again, unless the file's name holds the text of QM_FAKE_EDITOR_FAIL.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/profile.h"

namespace {

int EnvNumber(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : 0;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "KEY=value" for each key, "KEY absent" for one the file lacks, separated by "; ".
std::string EditorKeys(const std::string& ini) {
    constexpr const char* kKeys[] = {"USEXMLFORMAT", "CONVERTHEX14FORXML", "CONVERTBLSPACES"};
    constexpr const char* kAbsent = "\x01";
    std::string text;
    for (const char* key : kKeys) {
        char value[64] = {};
        win::GetPrivateProfileString("QMEditor", key, kAbsent, value, sizeof value, ini.c_str());
        if (!text.empty()) text += "; ";
        text += std::string(value) == kAbsent ? std::string(key) + " absent" : std::string(key) + "=" + value;
    }
    return text;
}

// The file named on the command line: the words before the first switch.
std::string FileOf(const std::string& commandLine) { return commandLine.substr(0, commandLine.find(" /")); }

void SaveAgain(const std::string& file) {
    const std::string fail = Env("QM_FAKE_EDITOR_FAIL");
    if (!fail.empty() && file.find(fail) != std::string::npos) return;
    const std::optional<std::string> bytes = win::ReadFileBytes(file);
    if (bytes) win::ReplaceFileBytes(file, *bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const char* record = std::getenv("QM_FAKE_EDITOR_RECORD");
    if (record == nullptr) return 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(EnvNumber("QM_FAKE_EDITOR_DELAY_MS")));
    const int exitCode = EnvNumber("QM_FAKE_EDITOR_EXIT");
    const std::string ini = Env("QM_FAKE_EDITOR_INI");
    const std::string keys = ini.empty() ? "" : EditorKeys(ini);
    const std::string commandLine = win::JoinedCommandLine(argc, argv);
    const std::string switches = commandLine.substr(std::min(commandLine.size(), FileOf(commandLine).size()));
    if (switches.find("/s") != std::string::npos) SaveAgain(FileOf(commandLine));
    if (const std::string log = Env("QM_FAKE_EDITOR_LOG"); !log.empty()) {
        std::ofstream out(log, std::ios::binary | std::ios::app);
        out << commandLine << "\t" << keys << "\n";
    }
    // Written aside and renamed, so a reader sees the record whole or not at all.
    const std::filesystem::path partial = std::string(record) + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out << commandLine << "\n" << win::WindowsPath(std::filesystem::current_path()) << "\n" << exitCode << "\n";
        if (!ini.empty()) out << keys << "\n";
    }
    std::filesystem::rename(partial, record);
    return exitCode;
}
