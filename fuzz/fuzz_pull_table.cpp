// pull.tbl and job.otl of any bytes: read into arrays and into collections, the outline
// brought in step with the pull table, and the sections counted. The readers take the
// file's lines as their file readers cut them; the section files the outline's titles are
// looked up in belong to an empty job folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/projects/PullTable.h"
#include "fuzz/scratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::TrustStampsAtOnce();
    qmfuzz::EmptyFolder(qmfuzz::DriveC() / "j");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines =
        FileIO::ListFileLines(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<PullTblEntry> pull;
    FileIO::ReadPullTableLines(lines, pull, nullptr);
    std::vector<JobOtlEntry> outline;
    FileIO::ReadJobOutlineLines(lines, outline, nullptr);
    SortCollection pullCol;
    FileIO::ReadPullTableLines(lines, pull, &pullCol);
    SortCollection outlineCol;
    FileIO::ReadJobOutlineLines(lines, outline, &outlineCol);
    ProjRec proj{.Name = "J", .PType = 1, .path = "C:\\j"};
    Lib::UpdateJobOutlineFromPullTable(proj, outlineCol, pullCol);
    LoadData::CountSectionLines(lines);
    return 0;
}
