// Project header files of any length and bytes: wmaster.hdr, wjob.hdr, wjob.drv and
// wjob2.hdr read through the project store and decoded directly.
#include <cstdint>
#include <string>
#include <string_view>

#include "explorer/projects/ProjectHeaders.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qmfuzz::fs::path folder = qmfuzz::DriveC() / "p";
    qmfuzz::HoldOnly(folder, {{"wmaster.hdr", bytes},
                              {"pulldata/wjob.hdr", bytes},
                              {"pulldata/wjob.drv", bytes},
                              {"pulldata/Wjob2.hdr", bytes}});
    ProjRec proj{.Name = "P", .PType = 1, .path = "C:\\p"};
    MasterInfo master{};
    FileIO::GetMasterInfo(proj, master, "");
    JobHdrInfo header{};
    FileIO::GetJobHdrInfo(proj, header);
    JobDrvInfo drive{};
    FileIO::GetJobDrvInfo(proj, drive);
    JobOthInfo other{};
    FileIO::GetJobOthInfo(proj, other, "");
    HeaderBytes::Decode(bytes, master);
    HeaderBytes::Decode(bytes, header);
    HeaderBytes::Decode(bytes, drive);
    HeaderBytes::Decode(bytes, other);
    return 0;
}
