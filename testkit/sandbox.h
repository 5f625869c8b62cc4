#pragma once
// A private world for one test: a temporary root holding HOME, the XDG folders, TMPDIR,
// XDG_RUNTIME_DIR, the drive map (C: inside the root, Z: the host root) and so the
// registry database and the INI folder, and a session bus address where no bus listens.
// Nothing of the real home or desktop session is touched. The platform's caches and the
// modules' program-wide values are reset on entry and on exit, and the scripted UI is
// installed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "testkit/scripted_ui.h"

namespace testkit {

namespace fs = std::filesystem;

// One drive of the sandbox's drive map.
struct DriveSpec {
    std::string type = "fixed";  // fixed, removable, cdrom, network
    std::string label;
    std::uint32_t serial = 0;
    bool readOnly = false;
    std::optional<std::uint64_t> free;  // capacity in bytes
};

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const fs::path& Root() const { return root_; }
    // The host folder behind a drive letter of the map.
    fs::path DriveFolder(char letter) const;
    // The host path of a Windows path below C: etc., without case matching.
    fs::path HostOf(std::string_view winPath) const;

    // Adds (or replaces) a drive whose root is a new folder inside the sandbox, or the
    // given folder; returns its host folder.
    fs::path AddDrive(char letter, const DriveSpec& spec, const fs::path& folder = {});
    // Changes one drive's spec, keeping its folder.
    void SetDrive(char letter, const DriveSpec& spec);

    // Host-side helpers that bypass the platform, for setting up and checking fixtures.
    static void WriteHost(const fs::path& path, std::string_view bytes);
    static std::string ReadHost(const fs::path& path);

    ScriptedUi& Ui() { return *ui_; }

private:
    struct DriveEntry {
        fs::path folder;
        DriveSpec spec;
    };
    void WriteDriveMap() const;

    fs::path root_;
    std::map<char, DriveEntry> drives_;
    std::map<std::string, std::optional<std::string>> savedEnv_;
    std::shared_ptr<ScriptedUi> ui_;
    std::shared_ptr<ui::Handler> previousUi_;
};

}  // namespace testkit
