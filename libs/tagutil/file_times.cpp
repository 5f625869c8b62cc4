// File time stamps: comparing them, copying them from one file to another, reading them.
#include "libs/abi/QmTagLib.h"
#include "libs/common/export_guard.h"
#include "libs/tagutil/text_checks.h"
#include "platform/clock.h"
#include "platform/files.h"

using tagutil::Empty;

namespace {

// The order of the members matters: ReadTimes fills them by position.
struct FileTimes {
    win::FILETIME created, accessed, written;
};

// The three time stamps of a file or folder, or false when they cannot be read.
bool ReadTimes(const char* path, FileTimes& times) {
    win::WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!win::GetFileAttributesEx(path, win::GetFileExInfoStandard, &data)) return false;
    times = {data.ftCreationTime, data.ftLastAccessTime, data.ftLastWriteTime};
    return true;
}

// `kind` is used as an index without a check, so the caller must have limited it to 0 (created), 1
// (accessed) or 2 (written). The result refers into `times`, which must outlive it.
const win::FILETIME& TimeOfKind(const FileTimes& times, int32_t kind) {
    static constexpr win::FILETIME FileTimes::*kKinds[] = {&FileTimes::created, &FileTimes::accessed,
                                                           &FileTimes::written};
    return times.*kKinds[kind];
}

}  // namespace

// Tells which file has the later stamp of the chosen kind: 1 for the first, 2 for the second, 0
// when they are equal, and -1 when the arguments are unusable or a stamp cannot be read.
QM_EXPORT int32_t QMAPI FileLateDateCheck(const char* first, const char* second, int32_t kind) {
    return qmcommon::ExportGuard(-1, [&] {
        FileTimes a{}, b{};
        if (kind < 0 || kind > 2 || Empty(first) || Empty(second) || !ReadTimes(first, a) || !ReadTimes(second, b))
            return -1;
        // CompareFileTime gives -1 when its first time is the earlier one, so that case means the
        // second file is later.
        switch (win::CompareFileTime(&TimeOfKind(a, kind), &TimeOfKind(b, kind))) {
            case -1:
                return 2;
            case 1:
                return 1;
            default:
                return 0;
        }
    });
}

// The stamps of filUseDate are read before filChange is opened, so a source that cannot be read
// leaves the target untouched.
QM_EXPORT int32_t QMAPI QMSetSameFileTime(const char* filChange, const char* filUseDate) {
    return qmcommon::ExportGuard(0, [&] {
        FileTimes times{};
        if (Empty(filChange) || Empty(filUseDate) || !ReadTimes(filUseDate, times)) return 0;
        win::HANDLE file =
            win::CreateFile(filChange, win::GENERIC_WRITE, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING, 0, 0);
        if (file == win::INVALID_HANDLE_VALUE) return 0;
        // Sets all three stamps, the creation time included.
        const win::BOOL done = win::SetFileTime(file, &times.created, &times.accessed, &times.written);
        win::CloseHandle(file);
        return done ? 1 : 0;
    });
}

QM_EXPORT int32_t QMAPI QMGetFileTime(const char* filePath, win::FILETIME* dCreated, win::FILETIME* dAccessed,
                                      win::FILETIME* dModified) {
    return qmcommon::ExportGuard(0, [&] {
        if (Empty(filePath)) return 0;
        // Sharing for writing as well lets the stamps be read while another program has the file
        // open for writing.
        win::HANDLE file = win::CreateFile(filePath, win::GENERIC_READ, win::FILE_SHARE_READ | win::FILE_SHARE_WRITE,
                                           nullptr, win::OPEN_EXISTING, 0, 0);
        if (file == win::INVALID_HANDLE_VALUE) return 0;
        const win::BOOL done = win::GetFileTime(file, dCreated, dAccessed, dModified);
        win::CloseHandle(file);
        return done ? 1 : 0;
    });
}
