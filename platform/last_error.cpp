/*
 * Keeps one last error code per thread and translates errno values to Win32 codes. The translation
 * only returns its result, so a caller must pass it to SetLastError before GetLastError can show
 * it.
 */
#include "platform/last_error.h"

#include <cerrno>

namespace win {

namespace {
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return tLastError; }

void SetLastError(DWORD code) { tLastError = code; }

DWORD ErrorFromErrno(int err) {
    switch (err) {
        case 0:
            return ERROR_SUCCESS;
        // A missing folder within the path also gives ENOENT, so it too becomes file not found.
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
            return ERROR_ACCESS_DENIED;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case ENOSPC:
            return ERROR_DISK_FULL;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case ENAMETOOLONG:
            return ERROR_INVALID_NAME;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        // An unlisted value, such as EIO, still yields an error, so ERROR_SUCCESS comes from 0
        // alone.
        default:
            return ERROR_ACCESS_DENIED;
    }
}

}  // namespace win
