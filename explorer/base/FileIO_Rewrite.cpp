/*
 * Copies the old file to the recycle bin before PutFileBuf replaces it, and gives up without
 * writing when that copy fails.
 */
#include "explorer/base/FileIO_Rewrite.h"

#include "explorer/base/FileIO.h"
#include "platform/last_error.h"
#include "platform/shell_desktop.h"

namespace FileIO {

bool RewriteToRecycleBin(const std::string& path, const std::string& text) {
    const win::DWORD trashed = win::CopyToRecycleBin(path);
    // A missing file has no old text to keep, so the write goes ahead.
    if (trashed != win::ERROR_SUCCESS && trashed != win::ERROR_FILE_NOT_FOUND) {
        // ReportWriteError reads the last error, not this result code.
        win::SetLastError(trashed);
        ReportWriteError(path);
        return false;
    }
    return PutFileBuf(path, text, true);
}

}  // namespace FileIO
