// Test helper started by the process tests. Writes its working folder, each argument, its
// joined command line and the show command it was started with to the file named by QM_ECHO_OUT; then, while the file
// named by QM_ECHO_HOLD is missing, waits (a minute at most); exits with the code in QM_ECHO_EXIT.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/processes.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (const char* out = std::getenv("QM_ECHO_OUT")) {
        std::ofstream file(out, std::ios::binary);
        file << "cwd " << fs::current_path().string() << '\n';
        for (int i = 1; i < argc; ++i) file << "arg " << argv[i] << '\n';
        file << "line " << win::JoinedCommandLine(argc, argv) << '\n';
        file << "show " << win::StartupShowCommand() << '\n';
    }
    if (const char* hold = std::getenv("QM_ECHO_HOLD"))
        for (int i = 0; i < 6000 && !fs::exists(hold); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const char* code = std::getenv("QM_ECHO_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
