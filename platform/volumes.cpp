#include "platform/volumes.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/fault.h"
#include "platform/file_io.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/state.h"

namespace win {

namespace fs = std::filesystem;

namespace {

constexpr DWORD kMaxComponentLength = 255;
constexpr std::uint64_t kBytesPerSector = 512;
constexpr std::uint64_t kSectorsPerCluster = 8;
constexpr std::uint64_t kClassicCap = 0x7FFFFFFF;

struct KindInfo {
    DriveKind kind;
    UINT driveType;
    const char* mapName;  // the "type" of drives.ini
};

constexpr KindInfo kKinds[] = {
    {DriveKind::Removable, DRIVE_REMOVABLE, "removable"},
    {DriveKind::Fixed, DRIVE_FIXED, "fixed"},
    {DriveKind::Network, DRIVE_REMOTE, "network"},
    {DriveKind::CdRom, DRIVE_CDROM, "cdrom"},
};

const KindInfo& InfoOf(DriveKind kind) {
    return *std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindInfo& k) { return k.kind == kind; });
}

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

char CurrentDriveLetter() { return DriveLetterOf(FullWindowsPath(".")); }

// The drive a root argument names ("C:\", "C:", or null for the current folder's
// drive), or null when it is no root or the map has no such drive.
const Drive* DriveOfRoot(const char* root) {
    if (root == nullptr) return FindDrive(CurrentDriveLetter());
    std::string_view path(root);
    char letter = DriveLetterOf(path);
    std::string_view rest = letter != 0 ? path.substr(2) : path;
    if (letter == 0 || !(rest.empty() || rest == "\\" || rest == "/")) return nullptr;
    return FindDrive(letter);
}

bool Mounted(const Drive& drive) {
    std::error_code ec;
    return fs::is_directory(drive.folder, ec);
}

// Why a drive's folder cannot be read: ERROR_NOT_READY when it is not there (no disk in
// the drive), ERROR_IO_DEVICE when the device fails as it is read; 0 when it can be read.
DWORD VolumeError(const Drive& drive) {
    if (fault::Fire("volume.read")) return ERROR_IO_DEVICE;
    std::error_code ec;
    if (fs::is_directory(drive.folder, ec)) return 0;
    const bool absent = !ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
    return absent ? ERROR_NOT_READY : ERROR_IO_DEVICE;
}

struct Space {
    std::uint64_t freeToCaller;
    std::uint64_t total;
    std::uint64_t totalFree;
};

// A CD-ROM is full; a drive with a capacity has what its folder does not yet hold;
// any other drive the space of the host file system under its folder.
std::optional<Space> SpaceOf(const Drive& drive, const fs::path& host) {
    if (drive.kind == DriveKind::CdRom) return Space{0, drive.capacity ? *drive.capacity : DriveUsedBytes(drive), 0};
    if (auto free = DriveFreeBytes(drive)) return Space{*free, *drive.capacity, *free};
    struct statvfs vfs {};
    if (::statvfs(host.c_str(), &vfs) != 0) return std::nullopt;
    std::uint64_t unit = vfs.f_frsize;
    return Space{vfs.f_bavail * unit, vfs.f_blocks * unit, vfs.f_bfree * unit};
}

DWORD FolderRefusal(const Drive* drive, const fs::path& host) {
    std::error_code ec;
    if (drive == nullptr) return ERROR_PATH_NOT_FOUND;
    if (!Mounted(*drive)) return ERROR_NOT_READY;
    // The drive's own folder was just found a folder.
    if (host != drive->folder && !fs::is_directory(host, ec)) return ERROR_PATH_NOT_FOUND;
    return ERROR_SUCCESS;
}

// The space of the drive that holds a folder, or nothing with the last error set.
std::optional<Space> SpaceOfFolder(const char* folder) {
    std::string full = FullWindowsPath(folder != nullptr ? folder : ".");
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    fs::path host = drive != nullptr ? HostPath(full) : fs::path{};
    if (DWORD refusal = FolderRefusal(drive, host); refusal != ERROR_SUCCESS) {
        SetLastError(refusal);
        return std::nullopt;
    }
    auto space = SpaceOf(*drive, host);
    if (!space) SetLastError(ErrorFromErrno(errno));
    return space;
}

// Copies a name into an optional caller buffer; false when it does not fit.
bool PutName(std::string_view text, char* buffer, DWORD size) {
    return buffer == nullptr || CopyOut(text, buffer, size) == text.size();
}

// The section of drives.ini that the map reads a letter from (the last that names it),
// or empty when the file has none.
std::string MapSectionOf(char letter, const std::string& mapFile) {
    std::vector<char> names(4096, '\0');
    GetPrivateProfileSectionNames(names.data(), static_cast<DWORD>(names.size()), mapFile.c_str());
    std::string found;
    for (const char* name = names.data(); *name != '\0'; name += std::char_traits<char>::length(name) + 1)
        if (FoldChar(name[0]) == letter) found = name;
    return found;
}

// The keys a section for the drive needs: the label alone in a section the file has,
// the drive's whole record in a new one, so nothing of the drive changes but its label.
std::vector<std::pair<const char*, std::string>> LabelKeys(const Drive& drive, const std::string& label, bool listed) {
    std::vector<std::pair<const char*, std::string>> keys{{"label", Cp1252ToUtf8(label)}};
    if (listed) return keys;
    keys.emplace_back("folder", drive.folder.string());
    keys.emplace_back("type", InfoOf(drive.kind).mapName);
    keys.emplace_back("serial", std::to_string(drive.serial));
    keys.emplace_back("readonly", drive.readOnly ? "1" : "0");
    if (drive.capacity) keys.emplace_back("free", std::to_string(*drive.capacity));
    return keys;
}

// The drive map keeps the labels: the label is written into drives.ini and the map is
// read anew.
BOOL WriteDriveLabel(const Drive& drive, const std::string& label) {
    fs::path mapHost = ConfigHome() / "Quillmark" / "drives.ini";
    std::error_code ec;
    fs::create_directories(mapHost.parent_path(), ec);
    std::string mapFile = WindowsPath(mapHost);
    if (mapFile.empty()) return Fail(ERROR_PATH_NOT_FOUND);
    std::string section = MapSectionOf(drive.letter, mapFile);
    bool listed = !section.empty();
    if (!listed) section = std::string(1, drive.letter);
    for (const auto& [key, value] : LabelKeys(drive, label, listed))
        if (!WritePrivateProfileString(section.c_str(), key, value.c_str(), mapFile.c_str())) return FALSE;
    // The map is one of the layer's cached states; dropping them all reloads it.
    ResetPlatformState();
    return TRUE;
}

}  // namespace

UINT GetDriveType(const char* root) {
    const Drive* drive = DriveOfRoot(root);
    return drive == nullptr ? DRIVE_NO_ROOT_DIR : InfoOf(drive->kind).driveType;
}

BOOL GetVolumeInformation(const char* root, char* volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                          DWORD* maxComponentLength, DWORD* fileSystemFlags, char* fileSystemName,
                          DWORD fileSystemNameSize) {
    const Drive* drive = DriveOfRoot(root);
    if (drive == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    if (const DWORD error = VolumeError(*drive)) return Fail(error);
    bool cd = drive->kind == DriveKind::CdRom;
    if (!PutName(drive->label, volumeName, volumeNameSize) ||
        !PutName(cd ? "CDFS" : "NTFS", fileSystemName, fileSystemNameSize))
        return Fail(ERROR_BAD_LENGTH);
    if (serialNumber != nullptr) *serialNumber = drive->serial;
    if (maxComponentLength != nullptr) *maxComponentLength = kMaxComponentLength;
    if (fileSystemFlags != nullptr)
        *fileSystemFlags =
            FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK | (cd || drive->readOnly ? FILE_READ_ONLY_VOLUME : 0);
    return TRUE;
}

BOOL SetVolumeLabel(const char* root, const char* label) {
    const Drive* drive = DriveOfRoot(root);
    if (drive == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    if (!Mounted(*drive)) return Fail(ERROR_NOT_READY);
    if (!MayWrite(std::string{drive->letter, ':', '\\'})) return FALSE;
    Drive copy = *drive;  // the map is read anew while the label is written
    return WriteDriveLabel(copy, label != nullptr ? label : "");
}

BOOL GetDiskFreeSpaceEx(const char* folder, std::uint64_t* freeToCaller, std::uint64_t* totalBytes,
                        std::uint64_t* totalFree) {
    auto space = SpaceOfFolder(folder);
    if (!space) return FALSE;
    if (freeToCaller != nullptr) *freeToCaller = space->freeToCaller;
    if (totalBytes != nullptr) *totalBytes = space->total;
    if (totalFree != nullptr) *totalFree = space->totalFree;
    return TRUE;
}

BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                      DWORD* totalClusters) {
    auto space = SpaceOfFolder(root);
    if (!space) return FALSE;
    auto clusters = [](std::uint64_t bytes) {
        return static_cast<DWORD>(std::min(bytes, kClassicCap) / (kBytesPerSector * kSectorsPerCluster));
    };
    if (sectorsPerCluster != nullptr) *sectorsPerCluster = kSectorsPerCluster;
    if (bytesPerSector != nullptr) *bytesPerSector = kBytesPerSector;
    if (freeClusters != nullptr) *freeClusters = clusters(space->freeToCaller);
    if (totalClusters != nullptr) *totalClusters = clusters(space->total);
    return TRUE;
}

DWORD GetLogicalDrives() {
    DWORD mask = 0;
    for (const Drive& drive : AllDrives())
        if (drive.letter >= 'A' && drive.letter <= 'Z') mask |= 1u << (drive.letter - 'A');
    return mask;
}

DWORD GetLogicalDriveStrings(DWORD size, char* buffer) {
    std::string list;
    for (const Drive& drive : AllDrives()) list += std::string{drive.letter, ':', '\\', '\0'};
    if (buffer == nullptr || list.size() + 1 > size) return static_cast<DWORD>(list.size() + 1);
    std::copy(list.begin(), list.end(), buffer);
    buffer[list.size()] = '\0';
    return static_cast<DWORD>(list.size());
}

}  // namespace win
