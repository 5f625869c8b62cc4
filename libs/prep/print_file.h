#pragma once
// A file of the print folder written as a text stream under a temporary name beside it
// (one the folder listings leave out) and renamed to its own name when whole, so that a
// cancel or a failure never leaves part of a file under the final name. Each run rebuilds
// the folder, so nothing is synced.
#include <cstdio>
#include <string>

namespace qmprep {

class PrintFile {
public:
    PrintFile() = default;
    ~PrintFile();
    PrintFile(const PrintFile&) = delete;
    PrintFile& operator=(const PrintFile&) = delete;

    // Starts the file at that Windows path afresh, a text stream unless `binary`; false
    // when it cannot be made.
    bool Open(const std::string& path, bool binary = false);
    bool IsOpen() const { return stream_ != nullptr; }
    std::FILE* Stream() { return stream_; }
    // The temporary file's Windows path while the file is open.
    const std::string& TemporaryPath() const { return temporary_; }
    // Closes the stream, keeping the temporary file for writes by path.
    void CloseStream();
    // Puts the file in place under its name; false (and nothing under the name) when it
    // cannot be.
    bool Commit();
    // Drops what was written.
    void Discard();

private:
    std::FILE* stream_ = nullptr;
    std::string target_;
    std::string temporary_;
};

}  // namespace qmprep
