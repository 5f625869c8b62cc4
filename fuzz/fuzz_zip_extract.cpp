// Archives of any bytes extracted into a scratch folder: whatever the members name,
// nothing lands outside the destination and no temporary file stays behind.
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "platform/zip.h"

namespace {

namespace fs = qmfuzz::fs;

// Every entry of drive C: lies in the destination, or is the archive or the Windows folder.
void CheckDrive(const fs::path& destination) {
    const fs::path c = qmfuzz::DriveC();
    std::error_code ec;
    for (fs::recursive_directory_iterator it(c, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p == c / "in" || p == c / "in" / "fuzz.zip" || p == c / "WINDOWS" || p == c / "out") continue;
        if (!qmfuzz::Inside(p, destination)) qmfuzz::Finding("entry outside the destination", p.string());
        if (p.filename().string().find(".qmtmp") != std::string::npos)
            qmfuzz::Finding("temporary file left", p.string());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path c = qmfuzz::DriveC();
    qmfuzz::EmptyFolder(c / "out");
    qmfuzz::WriteHost(c / "in" / "fuzz.zip", std::string_view(reinterpret_cast<const char*>(data), size));
    for (bool flat : {false, true}) {
        win::zip::UnzipControl unzip;
        unzip.Put(win::zip::UnzipControl::ZIPFile, "C:\\in\\fuzz.zip");
        unzip.Put(win::zip::UnzipControl::Destination, "C:\\out\\t");
        unzip.Put(win::zip::UnzipControl::OverwriteFlag, true);
        unzip.Put(win::zip::UnzipControl::NoDirectoryNamesFlag, flat);
        unzip.Put(win::zip::UnzipControl::ActionDZ, win::zip::UnzipControl::kExtract);
        CheckDrive(c / "out" / "t");
    }
    return 0;
}
