/*
 * Builds a temporary folder tree, points the process's environment at it, and undoes both when the
 * object dies. The constructor saves the old variables, sets the new ones and writes the drive map
 * before it writes to the registry, which lives inside the tree. The drive methods change one
 * in-memory map, rewrite drives.ini from it and reset the platform's state. Environment and UI
 * handler belong to the whole process, so overlapping sandboxes must end in the reverse order of
 * their making.
 */
#include "testkit/sandbox.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/fault.h"
#include "platform/registry_batch.h"
#include "platform/state.h"
#include "testkit/user_count.h"

namespace testkit {

namespace {

// Every variable the sandbox replaces, and restores when it ends.
const char* const kManagedEnv[] = {"HOME",
                                   "XDG_CONFIG_HOME",
                                   "XDG_DATA_HOME",
                                   "XDG_CACHE_HOME",
                                   "XDG_RUNTIME_DIR",
                                   "TMPDIR",
                                   "QM_UI_SCRIPT",
                                   "QM_FAULT",
                                   "TZ",
                                   "LC_ALL",
                                   "QM_UPDATE_GOLDEN",
                                   "QM_WEB_HOST",
                                   "DBUS_SESSION_BUS_ADDRESS"};

// The maker's web host of every test: a closed loopback port, so no test leaves the machine.
constexpr const char* kClosedWebHost = "https://127.0.0.1:1";

// An unset or empty TMPDIR falls back to /tmp. Inside another sandbox TMPDIR is that one's tmp
// folder, so the new root nests there. mkdtemp fills in the X characters in place.
fs::path MakeRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/qm-sandbox-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make sandbox");
    // Symbolic links are resolved so that paths built from the root compare equal to resolved
    // ones.
    return fs::canonical(pattern);
}

void SetEnv(const char* name, const fs::path& value) { ::setenv(name, value.c_str(), 1); }

}  // namespace

Sandbox::Sandbox() : root_(MakeRoot()), ui_(std::make_shared<ScriptedUi>()) {
    // Must run before the first setenv below. An empty optional records that the variable was
    // unset, which differs from set but empty.
    for (const char* name : kManagedEnv) {
        const char* v = std::getenv(name);
        savedEnv_[name] = v != nullptr ? std::optional<std::string>(v) : std::nullopt;
    }
    for (const char* sub : {"home", "config", "data", "cache", "run", "tmp", "drive_c/WINDOWS"})
        fs::create_directories(root_ / sub);
    // The XDG rules want the runtime folder open to its owner only, mode 0700.
    fs::permissions(root_ / "run", fs::perms::owner_all);
    SetEnv("HOME", root_ / "home");
    SetEnv("XDG_CONFIG_HOME", root_ / "config");
    SetEnv("XDG_DATA_HOME", root_ / "data");
    SetEnv("XDG_CACHE_HOME", root_ / "cache");
    SetEnv("XDG_RUNTIME_DIR", root_ / "run");
    SetEnv("TMPDIR", root_ / "tmp");
    ::setenv("TZ", "UTC", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("QM_UI_SCRIPT");
    ::unsetenv("QM_FAULT");
    ::unsetenv("QM_UPDATE_GOLDEN");
    ::setenv("QM_WEB_HOST", kClosedWebHost, 1);
    // A session bus that is not there: no test reaches the desktop's keyring or services.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root_ / "run" / "no-session-bus").string()).c_str(), 1);
    drives_['C'] = DriveEntry{root_ / "drive_c", DriveSpec{}};
    drives_['Z'] = DriveEntry{"/", DriveSpec{}};
    WriteDriveMap();
    win::ResetModuleState();
    win::fault::Clear();
    SetUserCounted(true);
    previousUi_ = ui::SetHandler(ui_);
}

Sandbox::~Sandbox() {
    ui::SetHandler(previousUi_);
    win::fault::Clear();
    for (const auto& [name, value] : savedEnv_) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    // The resets follow the restored variables, so that later lookups start from the outer
    // environment and not from the sandbox's folders.
    win::ResetModuleState();
    win::ResetPlatformState();
    // TMPDIR is the outer one again here, so the process leaves the tree before it is deleted. The
    // error codes keep these calls from throwing in a destructor; a folder that cannot be removed
    // stays behind.
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(ec), ec);
    fs::remove_all(root_, ec);
}

fs::path Sandbox::DriveFolder(char letter) const {
    auto it = drives_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    return it == drives_.end() ? fs::path{} : it->second.folder;
}

// The first two characters are the letter and the colon; the rest is split at backslashes and
// empty parts are dropped, so C:\WINDOWS\WIN.INI gives drive_c/WINDOWS/WIN.INI under the root. An
// empty path means the folder of C:.
fs::path Sandbox::HostOf(std::string_view winPath) const {
    fs::path host = DriveFolder(winPath.empty() ? 'C' : winPath[0]);
    std::string rest(winPath.size() > 2 ? winPath.substr(2) : std::string_view{});
    std::stringstream parts(rest);
    std::string part;
    while (std::getline(parts, part, '\\'))
        if (!part.empty()) host /= part;
    return host;
}

fs::path Sandbox::AddDrive(char letter, const DriveSpec& spec, const fs::path& folder) {
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    fs::path where = folder.empty() ? root_ / (std::string("drive_") + static_cast<char>(std::tolower(l))) : folder;
    fs::create_directories(where);
    drives_[l] = DriveEntry{where, spec};
    WriteDriveMap();
    return where;
}

void Sandbox::SetDrive(char letter, const DriveSpec& spec) {
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // at() throws std::out_of_range for a letter that is not mapped, before anything is written.
    drives_.at(l).spec = spec;
    WriteDriveMap();
}

void SetUserCounted(bool counted) {
    // The explorer's settings section "Immutable".
    constexpr const char* kImmutable = "Software\\Quillmark\\FrontEnd\\Immutable";
    const std::optional<std::string> value =
        counted ? std::optional<std::string>("counted in the sandbox") : std::nullopt;
    win::RegWriteBatch(win::HKEY_CURRENT_USER, {{kImmutable, counted ? "Quillmark Counter" : "", value}});
}

void Sandbox::WriteDriveMap() const {
    fs::create_directories(root_ / "config" / "Quillmark");
    std::ofstream out(root_ / "config" / "Quillmark" / "drives.ini", std::ios::binary);
    for (const auto& [letter, d] : drives_) {
        out << '[' << letter << "]\n"
            << "folder=" << d.folder.string() << '\n'
            << "type=" << d.spec.type << '\n'
            << "label=" << d.spec.label << '\n'
            << "serial=" << d.spec.serial << '\n'
            << "readonly=" << (d.spec.readOnly ? 1 : 0) << '\n';
        if (d.spec.free) out << "free=" << *d.spec.free << '\n';
    }
    // Closing flushes the stream, so the text is handed over before the reset lets the platform
    // read the file again.
    out.close();
    win::ResetPlatformState();
}

void Sandbox::WriteHost(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened yields an empty string, just like an empty file.
std::string Sandbox::ReadHost(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

}  // namespace testkit
