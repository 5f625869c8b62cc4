// pull.tbl and job.otl of any bytes: read into arrays and into collections, the outline
// brought in step with the pull table, and the sections counted.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/projects/PullTable.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::TrustStampsAtOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const qmfuzz::fs::path folder = qmfuzz::DriveC() / "j";
    qmfuzz::HoldOnly(folder, {{"pull.tbl", bytes}, {"job.otl", bytes}});
    std::vector<PullTblEntry> pull;
    FileIO::ReadPullTable("C:\\j", pull, nullptr);
    std::vector<JobOtlEntry> outline;
    FileIO::ReadJobOutline("C:\\j", outline, nullptr);
    SortCollection pullCol;
    FileIO::ReadPullTable("C:\\j", pull, &pullCol);
    SortCollection outlineCol;
    FileIO::ReadJobOutline("C:\\j", outline, &outlineCol);
    ProjRec proj{.Name = "J", .PType = 1, .path = "C:\\j"};
    Lib::UpdateJobOutlineFromPullTable(proj, outlineCol, pullCol);
    LoadData::GetSecCount("C:\\j");
    return 0;
}
