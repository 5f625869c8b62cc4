/*
 * Hands the whole text to an atomic writer and lets only Commit touch the target, pending the
 * error at whichever stage fails first.
 */
#include "explorer/projects/FileIO_WholeWrite.h"

#include "explorer/base/FileIO.h"
#include "platform/file_io.h"

namespace FileIO {

WriteResult WriteWhole(const std::string& path, const std::string& text) {
    win::AtomicWriter writer(path);
    if (!writer.IsOpen() || !writer.Write(text)) {
        PendWriteError();
        return WriteResult::WriteFailed;
    }
    if (!writer.Commit()) {
        PendWriteError();
        return WriteResult::RenameFailed;
    }
    return WriteResult::Written;
}

}  // namespace FileIO
