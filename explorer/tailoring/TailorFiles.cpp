/*
 * Replaces a whole file in two steps: a probe that opens an existing file for writing and closes
 * it again, then the replacement itself, with a refusal at either step raised as a VB error.
 */
#include "explorer/tailoring/TailorFiles.h"

#include "explorer/base/FileIO.h"
#include "explorer/base/Lib_Paths.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/vb_error.h"

namespace Tailoring {

namespace {

// Whether an existing file may be opened for writing beside the other handles on it.
bool SharedForWriting(const std::string& path) {
    if (!Lib::ExistsFile(path)) return true;
    const win::HANDLE handle =
        win::CreateFile(path.c_str(), win::GENERIC_WRITE, win::FILE_SHARE_READ | win::FILE_SHARE_WRITE, nullptr,
                        win::OPEN_EXISTING, 0, 0);
    // Only a sharing violation counts as held. Any other refusal passes the probe, so that the
    // replacement meets it and raises its own error.
    if (handle == win::INVALID_HANDLE_VALUE) return win::GetLastError() != win::ERROR_SHARING_VIOLATION;
    win::CloseHandle(handle);
    return true;
}

}  // namespace

void ReplaceOrRaise(const std::string& path, const std::string& text) {
    if (!SharedForWriting(path)) throw vb::Error(kPermissionDenied);
    if (win::ReplaceFileBytes(path, text)) return;
    FileIO::PendWriteError();
    throw vb::Error(vb::Err().Number, vb::Err().Description);
}

}  // namespace Tailoring
