/*
 * Reads and writes whole files as single strings and turns failed writes into VB errors.
 * PutFileBuf hands the complete new content to win::ReplaceFileBytes; on failure ReportWriteError
 * has PendWriteError translate the platform's last error and then lets Lib::MyErr show it. That
 * last error must still be the one of the failed write, so no other platform call may come in
 * between.
 */
#include "explorer/base/FileIO.h"

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "platform/file_io.h"
#include "platform/last_error.h"
#include "platform/vb_error.h"

namespace FileIO {

namespace Q = ExternalPrograms_Quillmark;

bool MkAllDirs(const std::string& path) {
    DebugTrace::TraceScope trace(3, "FileIO:Function MkAllDirs");
    return Lib::MakePath(path);
}

std::string GetFileBuf(const std::string& path, bool trim) {
    DebugTrace::TraceScope trace(3, "FileIO:Function GetFileBuf");
    const std::int32_t length = Q::QMFileLength_ZZ(path);
    if (length <= 0) return {};
    std::string buffer(static_cast<std::size_t>(length), ' ');
    const std::int32_t read = Q::QMGetFile_ZZ(path, buffer, length, trim ? 1 : 0);
    if (read < 0) return {};
    // The buffer was sized to the whole file, so a trimming read that returns fewer characters
    // leaves surplus at its end.
    if (trim && read < length) return Print::MyTrim(buffer);
    return buffer;
}

bool PutFileBuf(const std::string& path, const std::string& text, bool deleteFirst) {
    DebugTrace::TraceScope trace(3, "FileIO:Function PutFileBuf");
    std::string bytes = text;
    if (!deleteFirst) {
        // Writing from the first byte on keeps whatever lies beyond the new text.
        const std::optional<std::string> old = win::ReadFileBytes(path);
        // An old content of 10 bytes and a new text of 4 give the new 4 followed by the old bytes
        // 5 to 10.
        if (old && old->size() > bytes.size()) bytes += old->substr(bytes.size());
    }
    if (win::ReplaceFileBytes(path, bytes)) return true;
    ReportWriteError(path);
    return false;
}

void ReportWriteError(const std::string& path) {
    // Must come first, because MyErr takes number and description from vb::Err().
    PendWriteError();
    Lib::MyErr(" while attempting to write to file " + path);
}

void PendWriteError() {
    // Stays in force for every code without a case below.
    std::int32_t number = 75;
    switch (win::GetLastError()) {
        case win::ERROR_PATH_NOT_FOUND:
            number = 76;
            break;
        case win::ERROR_ACCESS_DENIED:
        case win::ERROR_WRITE_PROTECT:
            number = 70;
            break;
        case win::ERROR_DISK_FULL:
            number = 61;
            break;
        default:
            break;
    }
    vb::Err().SetFrom(vb::Error(number));
}

}  // namespace FileIO
