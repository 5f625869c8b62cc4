// Stands in for the editor in the tests: writes its command line, its working folder (as a
// Windows path) and its exit code to the file named by QM_FAKE_EDITOR_RECORD, one a line,
// after waiting QM_FAKE_EDITOR_DELAY_MS milliseconds, and exits with QM_FAKE_EDITOR_EXIT.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/paths.h"
#include "platform/processes.h"

namespace {

int EnvNumber(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* record = std::getenv("QM_FAKE_EDITOR_RECORD");
    if (record == nullptr) return 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(EnvNumber("QM_FAKE_EDITOR_DELAY_MS")));
    const int exitCode = EnvNumber("QM_FAKE_EDITOR_EXIT");
    // Written aside and renamed, so a reader sees the record whole or not at all.
    const std::filesystem::path partial = std::string(record) + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out << win::JoinedCommandLine(argc, argv) << "\n"
            << win::WindowsPath(std::filesystem::current_path()) << "\n"
            << exitCode << "\n";
    }
    std::filesystem::rename(partial, record);
    return exitCode;
}
