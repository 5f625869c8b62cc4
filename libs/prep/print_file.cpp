/*
 * Writes to a temporary file and moves it over the target on Commit, replacing a file already
 * there. `temporary_` carries the state: it is set from a successful Open until Commit or Discard
 * and outlasts CloseStream. The destructor discards, so whatever was not committed is deleted.
 */
#include "libs/prep/print_file.h"

#include "libs/common/crt_files.h"
#include "libs/common/format.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace qmprep {
namespace {

// ".<name>.qmtmp-<process id>-prepwr" beside the target, the form of the platform's
// work files.
std::string TemporaryFor(const std::string& path) {
    // With process id 42, "C:\P\A.PRN" becomes "C:\P\.A.PRN.qmtmp-42-prepwr"; staying in the same
    // folder lets Commit simply rename it.
    const std::size_t slash = path.rfind('\\');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return qmcommon::Format("%s.%s.qmtmp-%u-prepwr", folder, name, win::GetCurrentProcessId());
}

}  // namespace

PrintFile::~PrintFile() { Discard(); }

bool PrintFile::Open(const std::string& path, bool binary) {
    Discard();
    target_ = path;
    temporary_ = TemporaryFor(path);
    stream_ = qmcommon::FOpen(temporary_.c_str(), binary ? "wb" : "w");
    if (stream_ == nullptr) temporary_.clear();
    return stream_ != nullptr;
}

void PrintFile::CloseStream() {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
}

bool PrintFile::Commit() {
    if (temporary_.empty()) return false;
    // Closing writes out the last buffered text, so a failed close counts as a failed file. A
    // stream already closed by CloseStream counts as closed.
    const bool closed = stream_ == nullptr || std::fclose(stream_) == 0;
    stream_ = nullptr;
    const bool placed =
        closed && win::MoveFileEx(temporary_.c_str(), target_.c_str(), win::MOVEFILE_REPLACE_EXISTING) != 0;
    if (!placed) win::DeleteFile(temporary_.c_str());
    temporary_.clear();
    return placed;
}

void PrintFile::Discard() {
    CloseStream();
    if (!temporary_.empty()) win::DeleteFile(temporary_.c_str());
    temporary_.clear();
}

}  // namespace qmprep
