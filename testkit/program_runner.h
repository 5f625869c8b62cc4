#pragma once
// Runs a built program (or test helper) inside the current sandbox, without a shell, and
// gathers what it printed and its exit code. Programs that a test starts, or whose
// program folder the test changes, get a program folder of their own: hard links to the
// built binaries and a copy of the data files.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testkit/scoped_env.h"

namespace testkit {

struct RunResult {
    int exitCode = -1;  // the exit code; 128 + signal when killed
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct RunOptions {
    std::filesystem::path workingDir;        // default: the current folder
    std::map<std::string, std::string> env;  // added to the environment
    std::chrono::milliseconds timeout{30000};
};

// The process's environment with `extra` added or put in place, as "NAME=value" texts.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& extra);

// Starts `program` with `args` (argument vector, no shell) and waits for it.
RunResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const RunOptions& options = {});

// The built program folder ($QM_PROGRAM_DIR).
std::filesystem::path BuiltProgramFolder();

// The folder of the test helper programs (beside the test executables).
std::filesystem::path TestProgramFolder();

// Makes a program folder of its own inside `where`: hard links (else copies) of every
// binary of the built program folder and copies of its data files, with any shipped data
// file (data/) the built folder lacks; returns it. Replace a
// linked binary by removing it first: writing through the link would change the build.
std::filesystem::path MakeProgramFolder(const std::filesystem::path& where);

// A program folder of the test's own (MakeProgramFolder), made the program folder of the
// process ($QM_PROGRAM_DIR) while it lives; the platform's caches are reset both ways so
// that lookups see the folder in force. Make it after the test's Sandbox.
class OwnProgramFolder {
public:
    explicit OwnProgramFolder(const std::filesystem::path& where);
    ~OwnProgramFolder();
    OwnProgramFolder(const OwnProgramFolder&) = delete;
    OwnProgramFolder& operator=(const OwnProgramFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Puts a copy of `source` in the folder as `name`, in place of the build's binary
    // (which is unlinked, never written through).
    void Put(const std::string& name, const std::filesystem::path& source) const;
    // Takes `name` out of the folder (a library or program the test wants missing).
    void Remove(const std::string& name) const;

private:
    std::filesystem::path path_;
    std::optional<ScopedEnv> env_;
};

}  // namespace testkit
