// Files and folders: sizes in 512-byte units, folder counts and creation, path splitting,
// in-place edits of a file's head, whole-file loads and saves, free space, and the
// library's own opening of files with an error message.
#include "libs/tagutil/file_functions.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "libs/abi/QmTagLib.h"
#include "libs/common/crt_files.h"
#include "libs/common/export_guard.h"
#include "libs/common/format.h"
#include "libs/prep/shared/bounded_copy.h"
#include "libs/tagutil/string_table.h"
#include "libs/tagutil/text_checks.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/last_error.h"
#include "platform/memory.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/volumes.h"

namespace tagutil {

namespace {

// File sizes are rounded up to whole units of this many bytes.
constexpr int32_t kUnit = 512;
constexpr std::size_t kMaxPath = 260;

using win::JoinPath;

// True for a file and a folder alike.
bool Exists(const std::string& path) { return win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES; }

// Caps large values instead of letting them wrap: 3,000,000,000 becomes 2,147,483,647. Small
// values are not limited, so callers keep their own -1 for failures apart.
int32_t ClampToInt32(int64_t value) { return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)); }

// Rounds up to a multiple of kUnit: 0 stays 0, 1 and 512 give 512, and 513 gives 1024.
int64_t RoundedSize(uint64_t bytes) { return static_cast<int64_t>((bytes + kUnit - 1) / kUnit * kUnit); }

// Calls `visit` with each entry of the folder (its find record); false when the folder
// cannot be listed.
template <class Visit>
bool ListFolder(std::string_view folder, Visit visit) {
    std::string pattern = JoinPath(folder.substr(0, kMaxPath), "*.*");
    win::WIN32_FIND_DATA data{};
    win::HANDLE search = win::FindFirstFile(pattern.c_str(), &data);
    if (search == win::INVALID_HANDLE_VALUE) return false;
    // The first call has already filled `data`, so it is visited before the next entry is asked
    // for.
    do visit(data);
    while (win::FindNextFile(search, &data));
    win::FindClose(search);
    return true;
}

bool IsFolderEntry(const win::WIN32_FIND_DATA& data) {
    return (data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// These two entries name the folder itself and its parent; DirSize would recurse without end if it
// followed them.
bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The find record holds the size in two halves: a high part of 1 and a low part of 0 mean
// 4,294,967,296 bytes.
uint64_t FindSize(const win::WIN32_FIND_DATA& data) {
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Each file is rounded on its own before it is added, so files of 100 and 600 bytes count 512 +
// 1024 = 1536. Folders add nothing for themselves, and one that cannot be listed counts as 0,
// since the result of ListFolder is not used.
int64_t DirSize(const std::string& folder, bool withSubDirs) {
    int64_t total = 0;
    ListFolder(folder, [&](const win::WIN32_FIND_DATA& data) {
        if (!IsFolderEntry(data)) total += RoundedSize(FindSize(data));
        else if (withSubDirs && !IsDotEntry(data.cFileName)) total += DirSize(JoinPath(folder, data.cFileName), true);
    });
    return total;
}

// ---- Header files -----------------------------------------------------------------

// Up to `count` bytes from the start of the file, or nothing when it cannot be opened.
std::optional<std::string> ReadHead(const std::string& path, std::size_t count) {
    std::FILE* file = win::OpenFile(path, "rb");
    if (file == nullptr) return std::nullopt;
    std::string bytes(count, '\0');
    // Cut to what was read: a short file gives a short string, so callers must check the size
    // before they use an offset.
    bytes.resize(std::fread(bytes.data(), 1, count, file));
    std::fclose(file);
    return bytes;
}

// Starts at the highest byte and shifts the lower ones in: 01 02 00 00 gives 513. The cast to
// unsigned char keeps bytes above 127 from spreading their sign. The caller must make sure that
// four bytes exist at `offset`.
int32_t LittleEndian32(const std::string& bytes, std::size_t offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<int32_t>(value);
}

// Where a header file keeps its view preferences. Sizes and offsets come from the structs
// themselves, so a change to JobOthHead or MasterInfo also changes what is read from existing
// files.
struct HeaderLayout {
    const char* fileName;
    std::size_t readBytes;
    std::size_t viewPrefsOffset;
};
constexpr HeaderLayout kJobHeader{"wjob2.hdr", sizeof(JobOthHead), offsetof(JobOthHead, ViewPrefs)};
constexpr HeaderLayout kMasterHeader{"wmaster.hdr", sizeof(MasterInfo), offsetof(MasterInfo, ViewPrefs)};

// ---- Free space -------------------------------------------------------------------

std::optional<int64_t> ExtendedFreeSpace(const char* root) {
    // The function is looked up at run time; where it is not found, the empty result sends
    // FreeSpaceOfRoot on to the classic query.
    win::HMODULE kernel = win::LoadLibrary("kernel32.dll");
    auto query =
        reinterpret_cast<decltype(&win::GetDiskFreeSpaceEx)>(win::GetProcAddress(kernel, "GetDiskFreeSpaceExA"));
    uint64_t free = 0;
    const bool done = query != nullptr && query(root, &free, nullptr, nullptr);
    if (kernel != 0) win::FreeLibrary(kernel);
    // A count too large for a signed 64-bit value is treated as no answer.
    if (!done || static_cast<int64_t>(free) < 0) return std::nullopt;
    return static_cast<int64_t>(free);
}

std::optional<int64_t> ClassicFreeSpace(const char* root) {
    win::DWORD sectors = 0, bytes = 0, clusters = 0, total = 0;
    if (!win::GetDiskFreeSpace(root, &sectors, &bytes, &clusters, &total)) return std::nullopt;
    // The cast makes the whole product 64 bits wide: 64 sectors of 512 bytes in 1,000,000 free
    // clusters are 32,768,000,000 bytes, far beyond 32 bits.
    return static_cast<int64_t>(sectors) * bytes * clusters;
}

// Tries the extended query, then the classic one, then the classic one with a backslash added to a
// short root such as "C:". A null root skips that last try, as it has no text to extend. -1 means
// that no query answered.
int32_t FreeSpaceOfRoot(const char* root) {
    if (auto free = ExtendedFreeSpace(root)) return ClampToInt32(*free);
    if (auto free = ClassicFreeSpace(root)) return ClampToInt32(*free);
    if (root != nullptr && std::strlen(root) < 3) {
        std::string withSlash = std::string(root) + '\\';
        if (auto free = ClassicFreeSpace(withSlash.c_str())) return ClampToInt32(*free);
    }
    return -1;
}

// ---- Whole-file rewrite -----------------------------------------------------------

// The file's new content for SaveFile: the text over the start of the old bytes, the
// old tail kept unless the file is to end after the text.
std::string Overlay(std::string old, std::string_view text, bool truncate) {
    // With old bytes "ABCDEF" and text "xy" the result is "xyCDEF", or just "xy" when truncating.
    // A text at least as long as the old bytes replaces them all.
    if (truncate || old.size() <= text.size()) return std::string(text);
    old.replace(0, text.size(), text);
    return old;
}

// Opened through FOpenWithMessage, so a path that cannot be created also shows the user a message.
bool CreateWithLineEnd(const char* path) {
    std::FILE* file = FOpenWithMessage(path, "w", 56);
    if (file == nullptr) return false;
    const bool written = std::fputs("\n", file) != EOF;
    // The result of the close counts too, because buffered output may first fail there.
    return std::fclose(file) == 0 && written;
}

// A missing file is created with a line end first, so there are old bytes to read in either case.
// An empty text saved to a new file without `truncate` therefore leaves that line end as its
// content.
bool WriteOverStart(const char* path, std::string_view text, bool truncate) {
    if (!Exists(path) && !CreateWithLineEnd(path)) return false;
    auto old = win::ReadFileBytes(path);
    if (!old) return false;
    // Opened after the old bytes have been read from the same path. Success needs the open, the
    // write and the commit, in that order.
    win::AtomicWriter writer(path);
    return writer.IsOpen() && writer.Write(Overlay(std::move(*old), text, truncate)) && writer.Commit();
}

// ---- FileSwapFirst --------------------------------------------------------------

bool WriteHeadInPlace(const char* path, const char* bytes, win::DWORD count) {
    // OPEN_EXISTING neither creates nor shortens the file, so the bytes after the first `count`
    // stay as they are.
    win::HANDLE file =
        win::CreateFile(path, win::GENERIC_WRITE, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING, 0, 0);
    if (file == win::INVALID_HANDLE_VALUE) return false;
    win::DWORD written = 0;
    // A write of fewer bytes than asked for counts as a failure.
    const bool done = win::WriteFile(file, bytes, count, &written, nullptr) && written == count;
    win::CloseHandle(file);
    return done;
}

}  // namespace

void ShowOpenFailure(int err, int32_t messageId) {
    const char* own = err == EINVAL                    ? "Invalid Access Code"
                      : err == EMFILE || err == ENFILE ? "Too Many Open Files. Increase the FILES= Option."
                                                       : nullptr;
    std::string text;
    if (own != nullptr) {
        text = std::string(own) + "\nCall Customer Support For Assistance";
    } else {
        if (messageId == 0) return;
        char buffer[60];
        LoadLibString(messageId, buffer, sizeof buffer);
        text = buffer;
    }
    win::MessageBox(0, text.c_str(), "ERROR", win::MB_OK | win::MB_ICONERROR);
}

int32_t OpenWithMessage(const char* path, int32_t flags, int32_t permission, int32_t messageId) {
    const int32_t fd = qmcommon::Open(path, flags, permission);
    // errno is passed on at once, before another call can change it.
    if (fd < 0) ShowOpenFailure(errno, messageId);
    return fd;
}

std::FILE* FOpenWithMessage(const char* path, const char* mode, int32_t messageId) {
    std::FILE* file = qmcommon::FOpen(path, mode);
    if (file == nullptr) ShowOpenFailure(errno, messageId);
    return file;
}

// The index is not checked here; 0 to 25 give the letters A to Z, so 2 asks about "C:\".
uint32_t DriveTypeOfIndex(int32_t index) {
    char root[] = {static_cast<char>('A' + index), ':', '\\', '\0'};
    return win::GetDriveType(root);
}

}  // namespace tagutil

using tagutil::ClampToInt32;
using tagutil::Empty;
using tagutil::Exists;
using tagutil::JoinPath;

// Returns 0 for a null path and also for a folder that is empty or cannot be listed.
QM_EXPORT int32_t QMAPI QMDirSize(const char* dirPath, int32_t chkSubDirs) {
    return qmcommon::ExportGuard(0, [&] {
        if (dirPath == nullptr) return 0;
        return ClampToInt32(tagutil::DirSize(dirPath, chkSubDirs != 0));
    });
}

// The size is rounded up to whole units, unlike that of QMFileLength; -1 marks a failure, as 0 is
// the size of an empty file.
QM_EXPORT int32_t QMAPI QMFileSize(const char* filePath) {
    return qmcommon::ExportGuard(-1, [&] {
        win::WIN32_FILE_ATTRIBUTE_DATA data{};
        if (Empty(filePath) || !win::GetFileAttributesEx(filePath, win::GetFileExInfoStandard, &data)) return -1;
        uint64_t bytes = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        return ClampToInt32(tagutil::RoundedSize(bytes));
    });
}

// Returns the number of direct subfolders, not just yes or no, and -1 for a missing or too long
// path. Names starting with a dot are left out, which covers "." and ".." but also a folder such
// as ".cache".
QM_EXPORT int32_t QMAPI HasSubDir(const char* dirPath) {
    return qmcommon::ExportGuard(-1, [&] {
        if (Empty(dirPath) || std::strlen(dirPath) > tagutil::kMaxPath || !Exists(dirPath)) return -1;
        int32_t count = 0;
        tagutil::ListFolder(dirPath, [&](const win::WIN32_FIND_DATA& data) {
            if (tagutil::IsFolderEntry(data) && data.cFileName[0] != '.') ++count;
        });
        return count;
    });
}

// Cuts the path from the left: "C:\a\b.txt" gives "C:", "\a\", "b" and ".txt". Any output may be
// null; the others need room for 3 bytes (drive) or 256 bytes (the rest).
QM_EXPORT int32_t QMAPI SplitPath(const char* path, char* drive, char* dir, char* fName, char* ext) {
    return qmcommon::ExportGuard(0, [&] {
        if (path == nullptr) return 0;
        std::string_view rest(path);
        std::string_view drivePart, dirPart, namePart, extPart;
        if (rest.size() >= 2 && rest[1] == ':') {
            drivePart = rest.substr(0, 2);
            rest.remove_prefix(2);
        }
        const auto slash = rest.find_last_of("\\/");
        if (slash != std::string_view::npos) {
            dirPart = rest.substr(0, slash + 1);
            rest.remove_prefix(slash + 1);
        }
        // Only the part after the last slash is searched, so a dot in a folder name starts no
        // extension. Without a dot the whole rest is the name; ".profile" gives an empty name and
        // the extension ".profile".
        const auto dot = rest.rfind('.');
        namePart = rest.substr(0, dot);
        if (dot != std::string_view::npos) extPart = rest.substr(dot);
        auto put = [](char* out, std::string_view part, std::size_t size) {
            if (out == nullptr) return;
            // A view into the path has no null at its own end, so the part is copied to a string
            // first.
            std::string text(part);
            qmprep::BoundedCopy(out, text.c_str(), size);
        };
        put(drive, drivePart, 3);
        put(dir, dirPart, 256);
        put(fName, namePart, 256);
        put(ext, extPart, 256);
        const bool any = !(drivePart.empty() && dirPart.empty() && namePart.empty() && extPart.empty());
        return any ? 1 : 0;
    });
}

// Creates the folder and its missing parents. Returns 1 when the path exists already, and 0 when a
// folder cannot be created; parents made before that stay.
QM_EXPORT int32_t QMAPI QMMakePath(const char* path) {
    return qmcommon::ExportGuard(0, [&] {
        if (Empty(path)) return 0;
        const std::string full(path);
        if (Exists(full)) return 1;
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(full[0])));
        const char root[] = {letter, ':', '\\', '\0'};
        const win::UINT type = win::GetDriveType(root);
        // For a drive of these types the answer is 1 with nothing created.
        if (type == win::DRIVE_UNKNOWN || type == win::DRIVE_NO_ROOT_DIR) return 1;
        // Visits each parent in turn: for "C:\a\b" these are "C:", skipped as a bare drive, and
        // "C:\a". The search starts at 1 so that a leading backslash gives no empty part.
        for (std::size_t at = full.find('\\', 1); at != std::string::npos; at = full.find('\\', at + 1)) {
            const std::string part = full.substr(0, at);
            const bool bareDrive = part.size() == 2 && part[1] == ':';
            if (bareDrive || Exists(part)) continue;
            if (!win::CreateDirectory(part.c_str(), nullptr)) return 0;
        }
        // A path that ends in a backslash was already made by the loop, hence the check before
        // creating.
        return Exists(full) || win::CreateDirectory(full.c_str(), nullptr) ? 1 : 0;
    });
}

// Copies the text at bytes 6 to 14 of wjob.drv, up to its first null. The buffer needs 10 bytes,
// for nine characters and the null. Once both arguments are known to be non-null, a failure leaves
// an empty string.
QM_EXPORT char* QMAPI QMJobDefaultMaster(char* buffer, const char* folder) {
    return qmcommon::ExportGuard(buffer, [&] {
        if (buffer == nullptr || folder == nullptr) return buffer;
        buffer[0] = '\0';
        constexpr std::size_t kRecord = 17, kField = 6, kFieldWidth = 9;
        if (std::strlen(folder) >= 252) return buffer;
        auto bytes = tagutil::ReadHead(JoinPath(folder, "wjob.drv"), kRecord);
        if (!bytes || bytes->size() < kRecord) return buffer;
        std::string field = bytes->substr(kField, kFieldWidth);
        field.resize(std::strlen(field.c_str()));
        std::memcpy(buffer, field.c_str(), field.size() + 1);
        return buffer;
    });
}

// Writes the first `count` bytes of lpcNew over the start of the file if it begins with those of
// lpcOld. Without a positive iOptLen the count is the length of lpcOld.
QM_EXPORT int32_t QMAPI FileSwapFirst(const char* lpcPath, const char* lpcOld, const char* lpcNew, int32_t iOptLen) {
    return qmcommon::ExportGuard(0, [&] {
        if (Empty(lpcPath) || Empty(lpcOld) || Empty(lpcNew)) return 0;
        std::size_t count = iOptLen > 0 ? static_cast<std::size_t>(iOptLen) : std::strlen(lpcOld);
        auto head = tagutil::ReadHead(lpcPath, count);
        if (!head) return 0;
        // A file shorter than the count is compared over its own length: a file "AB" matches the
        // old text "ABCD" and takes the first two characters of the new one. This also keeps the
        // write from making the file longer.
        count = head->size();
        // Both texts must hold `count` characters: nothing is read past their ends.
        if (strnlen(lpcOld, count) < count || strnlen(lpcNew, count) < count) return 0;
        if (head->compare(0, count, lpcOld, count) != 0) return 0;
        // An empty file has nothing to compare or write and counts as done.
        if (count == 0) return 1;
        return tagutil::WriteHeadInPlace(lpcPath, lpcNew, static_cast<win::DWORD>(count)) ? 1 : 0;
    });
}

// Takes ownership of `text`, which must be a LocalFree-able block and must not be used after the
// call. Returns 0 on success and -1 on failure, unlike the exports here that return 1 for success.
QM_EXPORT int32_t QMAPI SaveFile(char* text, const char* pathFormat, const char* arg1, const char* arg2,
                                 int32_t truncate) {
    const bool saved = qmcommon::ExportGuard(false, [&] {
        // The path is formed in 264 bytes, as callers size it.
        const auto path = qmcommon::FormatTexts(pathFormat, {arg1, arg2});
        return text != nullptr && path && !path->empty() && path->size() < 264 &&
               tagutil::WriteOverStart(path->c_str(), text, truncate != 0);
    });
    // Stands outside the guarded block, so the text is released whichever check in there failed.
    win::LocalFree(text);
    return saved ? 0 : -1;
}

// "D:\jobs" is reduced to "D:"; a path without a drive passes null on instead.
QM_EXPORT int32_t QMAPI QMGetFreeSpaceAsLong(const char* path) {
    return qmcommon::ExportGuard(-1, [&] {
        char drive[3] = {};
        const bool hasDrive = !Empty(path) && SplitPath(path, drive, nullptr, nullptr, nullptr) && drive[0] != '\0';
        return tagutil::FreeSpaceOfRoot(hasDrive ? drive : nullptr);
    });
}

// The return value is 0 in every case; the answer, or -1 for a failure, is in `*result`. Drives
// count from 1, so 3 is "C:", and a number outside 1 to 26 asks with no drive given.
QM_EXPORT int32_t QMAPI QMGetDiskFreeSpace(int32_t drive, int32_t* result) {
    if (result == nullptr) return 0;
    *result = 0;
    if (drive < 1 || drive > 26) {
        *result = QMGetFreeSpaceAsLong(nullptr);
    } else {
        const char root[] = {static_cast<char>('A' + drive - 1), ':', '\0'};
        *result = QMGetFreeSpaceAsLong(root);
    }
    return 0;
}

// Returns 0 for a failure, which a stored value of 0 looks the same as.
QM_EXPORT int32_t QMAPI GetProjectViewPrefs(const char* folder, int32_t isJob) {
    return qmcommon::ExportGuard(0, [&] {
        if (Empty(folder)) return 0;
        const tagutil::HeaderLayout& layout = isJob ? tagutil::kJobHeader : tagutil::kMasterHeader;
        std::string path = JoinPath(std::string_view(folder).substr(0, 259), layout.fileName);
        auto bytes = tagutil::ReadHead(path, layout.readBytes);
        // The file may be shorter than the full record as long as it reaches the end of this
        // four-byte field.
        if (!bytes || bytes->size() < layout.viewPrefsOffset + 4) return 0;
        return tagutil::LittleEndian32(*bytes, layout.viewPrefsOffset);
    });
}

// Takes the first character of newdrivePath as the drive letter and asks for strictly more free
// space than the old file's length. Both numbers are capped at 2,147,483,647, so a file of that
// length or more gives 0 however much is free.
QM_EXPORT int32_t QMAPI Check4Space(const char* newdrivePath, const char* oldPath) {
    return qmcommon::ExportGuard(0, [&] {
        if (Empty(newdrivePath)) return 0;
        const int32_t length = QMFileLength(oldPath);
        if (length < 0) return 0;
        const char root[] = {newdrivePath[0], ':', '\0'};
        const int32_t free = QMGetFreeSpaceAsLong(root);
        return free >= 0 && free > length ? 1 : 0;
    });
}

QM_EXPORT int32_t QMAPI MakeReadWrite(const char* path) {
    return qmcommon::ExportGuard(0, [&] {
        if (Empty(path)) return 0;
        const win::DWORD attributes = win::GetFileAttributes(path);
        if (attributes == win::INVALID_FILE_ATTRIBUTES) return 0;
        // Clears the read-only bit alone and writes the other attributes back as they were.
        return win::SetFileAttributes(path, attributes & ~win::FILE_ATTRIBUTE_READONLY) ? 1 : 0;
    });
}

// The exact length in bytes, not rounded to units, capped at 2,147,483,647.
QM_EXPORT int32_t QMAPI QMFileLength(const char* filePath) {
    return qmcommon::ExportGuard(-1, [&] {
        if (filePath == nullptr) return -1;
        std::FILE* file = win::OpenFile(filePath, "rb");
        if (file == nullptr) return -1;
        const bool sought = fseeko(file, 0, SEEK_END) == 0;
        const off_t length = sought ? ftello(file) : -1;
        std::fclose(file);
        return length < 0 ? -1 : ClampToInt32(length);
    });
}

// Reads at most lBufLen bytes and returns how many it stored. Without bRemoveCR no null is added,
// so callers must go by the count. The limit applies to the bytes read, before any are removed.
QM_EXPORT int32_t QMAPI QMGetFile(const char* filePath, char* sBuf, int32_t lBufLen, int32_t bRemoveCR) {
    return qmcommon::ExportGuard(-1, [&] {
        if (filePath == nullptr || sBuf == nullptr || lBufLen < 0) return -1;
        std::FILE* file = win::OpenFile(filePath, "rb");
        if (file == nullptr) return -1;
        std::string bytes(static_cast<std::size_t>(lBufLen), '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
        if (!bRemoveCR) {
            std::memcpy(sBuf, bytes.data(), bytes.size());
            return static_cast<int32_t>(bytes.size());
        }
        std::string kept;
        std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept),
                     [](char c) { return c != '\r' && c != '\n'; });
        std::memcpy(sBuf, kept.data(), kept.size());
        // With nothing removed the text may fill the whole buffer, leaving no room for a null.
        // After a removal there is room: "a\r\nb" becomes "ab", a null follows it and 2 is
        // returned.
        if (kept.size() == bytes.size()) return static_cast<int32_t>(bytes.size());
        sBuf[kept.size()] = '\0';
        return static_cast<int32_t>(kept.size());
    });
}
