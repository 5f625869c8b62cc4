// Project header files of any length and bytes: wmaster.hdr, wjob.hdr, wjob.drv and
// wjob2.hdr read through the project store and decoded directly. The records read from the
// bytes are written as a properties OK writes them: what that writes reads back as the same
// record and is written the same.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "explorer/projects/ProjectHeaders.h"
#include "fuzz/scratch.h"

namespace {

// The job whose pulldata folder (made at the start) holds no old drive file for the writer.
const ProjRec kNoJob{.Name = "NONE", .PType = 1, .path = "C:\\QM\\JOBS\\NONE"};

std::vector<std::string> JobFilesOf(const JobInfo& info) {
    std::vector<std::string> files;
    for (FileIO::JobFileWrite& file : FileIO::JobFileWrites(kNoJob, info)) files.push_back(std::move(file.bytes));
    return files;
}

JobInfo JobOf(std::string_view hdrBytes, std::string_view drvBytes, std::string_view othBytes) {
    JobHdrInfo hdr{};
    JobDrvInfo drv{};
    JobOthInfo oth;
    HeaderBytes::Decode(hdrBytes, hdr);
    HeaderBytes::Decode(drvBytes, drv);
    HeaderBytes::Decode(othBytes, oth);
    return FileIO::JobInfoOf(hdr, drv, oth);
}

std::string MasterFileOf(std::string_view bytes) {
    MasterInfo info{};
    FileIO::MasterInfoOf(bytes, info);
    return HeaderBytes::Encode(info);
}

void RecordsRoundTrip(std::string_view bytes) {
    const std::vector<std::string> written = JobFilesOf(JobOf(bytes, bytes, bytes));
    if (JobFilesOf(JobOf(written[0], written[1], written[2])) != written)
        qmfuzz::Finding("the job's files written again from what was read of them differ", std::string(bytes));
    const std::string master = MasterFileOf(bytes);
    if (MasterFileOf(master) != master)
        qmfuzz::Finding("the master's header written again from what was read of it differs", std::string(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::EmptyFolder(qmfuzz::DriveC() / "QM" / "JOBS" / "NONE" / "pulldata");
    return 0;
}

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
    RecordsRoundTrip(bytes);
    return 0;
}
