// Windows paths of any bytes: normalised and looked up, alone and below C:\. A path on
// drive C: never resolves outside the C: folder.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// Nothing in the run makes a link, and the scratch root holds none, so a host path lies
// where its text says once "." and ".." are resolved: the text is compared, without the
// look at each of its parts on the disk that a resolution makes.
bool InDriveC(const qmfuzz::fs::path& host) {
    static const qmfuzz::fs::path drive = qmfuzz::DriveC();
    const qmfuzz::fs::path normal = host.lexically_normal();
    return std::mismatch(drive.begin(), drive.end(), normal.begin(), normal.end()).first == drive.end();
}

void Check(const std::string& path) {
    const std::string full = win::FullWindowsPath(path);
    const qmfuzz::fs::path host = win::HostPath(path);
    if (!full.empty() && full[0] == 'C' && !InDriveC(host))
        qmfuzz::Finding("C: path outside the C: folder", path + " -> " + host.string());
    win::GetFileAttributes(path.c_str());
}

}  // namespace

// Relative paths resolve against a folder on C:; the command line's own paths are made
// absolute first, so corpus folders given relative to the starting folder still work.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qmfuzz::AnchorArguments(argc, argv);
    qmfuzz::fs::current_path(qmfuzz::DriveC() / "WINDOWS");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path(reinterpret_cast<const char*>(data), size);
    path = qmfuzz::UpToNul(path);
    Check(path);
    Check("C:\\" + path);
    Check("C:\\WINDOWS\\" + path);
    return 0;
}
