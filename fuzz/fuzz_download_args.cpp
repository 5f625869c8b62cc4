// Download helper command lines of any bytes: every file the helper would delete or write
// lies in the download folder itself.
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "helpers/download_args.h"

namespace {

const std::string kFolder = "C:\\dl\\";

void CheckName(const std::string& line, const std::string& name) {
    const auto path = helpers::FileInFolder(kFolder, name);
    if (!path) return;
    const std::string leaf = path->substr(kFolder.size());
    if (path->compare(0, kFolder.size(), kFolder) != 0 || leaf.find_first_of("\\/:") != std::string::npos ||
        leaf == "." || leaf == ".." || leaf.empty())
        qmfuzz::Finding("a file outside the download folder", line + " -> " + *path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const auto request = helpers::ParseDownloadArgs(line);
    if (!request) return 0;
    CheckName(line, request->targetName);
    if (request->logName) CheckName(line, *request->logName);
    return 0;
}
