#pragma once
// The desktop's programs inside a sandbox: XDG_DATA_DIRS and XDG_CONFIG_DIRS point into
// the sandbox (so the machine's own entries and defaults are out of sight), desktop entries
// are written to $XDG_DATA_HOME/applications and defaults to $XDG_CONFIG_HOME/mimeapps.list.
// A recording program stands for any program: an entry whose Exec runs the echo_args
// helper, which writes the arguments it got to a file the test reads.
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/scoped_env.h"

namespace testkit {

namespace fs = std::filesystem;

class DesktopPrograms {
public:
    // root: the sandbox's root; env: the test's environment, restored after it.
    DesktopPrograms(const fs::path& root, ScopedEnv& env);

    // Writes the desktop entry <id> with its Name, Exec and MimeType lines; its path.
    fs::path AddEntry(const std::string& id, const std::string& name, const std::string& exec,
                      const std::vector<std::string>& mimeTypes) const;
    // Makes the entry the default program of the type in the user's mimeapps.list.
    void SetDefault(const std::string& mimeType, const std::string& id) const;

    // An entry whose program records its arguments (echo_args of the test program folder)
    // in RecordFile(), made the type's default.
    void AddRecordingDefault(const std::string& mimeType, const std::string& id = "recorder.desktop");
    const fs::path& RecordFile() const { return record_; }
    // The arguments the recording program got, one a line, once it wrote them (waiting up to
    // the seconds given); empty when it was not started.
    std::vector<std::string> RecordedArguments(int seconds = 20) const;

private:
    fs::path root_;
    fs::path record_;
    ScopedEnv& env_;
};

}  // namespace testkit
