#pragma once
// A private world for a benchmark: HOME, the XDG folders and TMPDIR in a temporary folder
// (under $TMPDIR, else /tmp), removed at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/state.h"

namespace bench {

class World {
public:
    World() {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qm-bench-XXXXXX";
        root_ = mkdtemp(pattern.data());
        for (const char* dir : {"home", "config", "data", "tmp"}) std::filesystem::create_directories(root_ / dir);
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        win::ResetPlatformState();
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    std::filesystem::path DriveC() const { return root_ / "data" / "Quillmark" / "drive_c"; }

private:
    std::filesystem::path root_;
};

}  // namespace bench
