// Section files of any bytes renumbered, asked for their submittal format mark, and the
// section-name checks on the head of the input. The first byte picks the numbers, the
// flags and the length worked on.
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "libs/abi/QmTagLib.h"

namespace {

struct Numbers {
    const char* oldNum;
    const char* newNum;
};
constexpr Numbers kNumbers[] = {
    {"01330", "01300"},
    {"01330", "013300"},
    {"01 33 00", "01 33 1"},
    {"01 33 00", "01 33 00.01"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const std::uint8_t pick = input->pick;
    const std::string& text = input->rest;
    const Numbers& numbers = kNumbers[pick % 4];
    const qmfuzz::fs::path folder = qmfuzz::DriveC() / "s";
    qmfuzz::EmptyFolder(folder);
    qmfuzz::WriteHost(folder / (std::string(numbers.oldNum) + ".sec"), text);
    qmfuzz::WriteHost(folder / "pull.tbl", text);
    const int32_t bufLen = (pick >> 4) * 97;
    RenameInSec("%s\\%s.sec", "C:\\s", numbers.oldNum, numbers.newNum, bufLen, (pick >> 2) & 1, (pick >> 3) & 1);
    SecNewSubmittal(("C:\\s\\" + std::string(numbers.oldNum) + ".sec").c_str());
    char secUsed[15] = "";
    ChekSubFmtAnySec("P", "C:\\s", secUsed);
    const std::string name = qmfuzz::UpToNul(text).substr(0, 40);
    IsValidSectionName(name.c_str());
    IsValid2004SectionName(name.c_str());
    IsSubSec(name.c_str());
    IsAddSec(name.c_str());
    return 0;
}
