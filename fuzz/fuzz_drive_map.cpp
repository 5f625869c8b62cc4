// drives.ini of any bytes: the map read, every drive looked up and a path on each turned
// into a host path. Drive C: stays in the scratch root (a last section names it), so the
// folder the map makes for it never lands elsewhere.
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "platform/drive_map.h"
#include "platform/paths.h"
#include "platform/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qmfuzz::fs::path map = qmfuzz::Root() / "config" / "Quillmark" / "drives.ini";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes += "\n[C]\nfolder=" + qmfuzz::DriveC().string() + "\n";
    qmfuzz::WriteHost(map, bytes);
    win::ResetPlatformState();
    for (const win::Drive& drive : win::AllDrives()) {
        if (win::FindDrive(drive.letter) == nullptr) qmfuzz::Finding("listed drive not found", {drive.letter});
        const std::string path = std::string{drive.letter} + ":\\Folder\\file.txt";
        const qmfuzz::fs::path host = win::HostPath(path);
        if (!qmfuzz::Inside(host, drive.folder)) qmfuzz::Finding("path outside its drive", host.string());
        win::DriveOfHostPath(host);
    }
    return 0;
}
