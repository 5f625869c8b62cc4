// Print configuration files of any bytes read for a master and a job, in every merge
// mode; the record's texts come back terminated within their fields.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/scratch.h"
#include "libs/abi/QmTagLib.h"

namespace {

// N is deduced from the array itself, so the search covers the field's declared size and a plain
// pointer does not compile here.
template <std::size_t N>
void CheckTerminated(const char (&field)[N], const char* name) {
    // The search stops at N bytes, so a field with no NUL is reported without reading into the
    // next one.
    if (std::memchr(field, '\0', N) == nullptr) qmfuzz::Finding("text field not terminated", name);
}

void CheckRecord(const PrintFormat& record) {
    CheckTerminated(record.Version, "Version");
    CheckTerminated(record.ShortName, "ShortName");
    CheckTerminated(record.Title, "Title");
    CheckTerminated(record.Contract, "Contract");
    CheckTerminated(record.DVXDisc, "DVXDisc");
    CheckTerminated(record.path, "path");
    CheckTerminated(record.Header1, "Header1");
    CheckTerminated(record.Header2, "Header2");
    CheckTerminated(record.Footer1, "Footer1");
    CheckTerminated(record.Footer2, "Footer2");
    CheckTerminated(record.Status, "Status");
    CheckTerminated(record.Name, "Name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no choice to read, and size - 1 below would wrap round.
    if (size == 0) return 0;
    const int16_t type = data[0] & 1;
    constexpr int16_t kModes[] = {1, 3, 4, 5};
    // Bits 1 and 2 index the modes: a first byte of 5 gives type 1 and index 2, so mode 4.
    const int16_t optFlag = kModes[(data[0] >> 1) & 3];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const qmfuzz::fs::path work = qmfuzz::DriveC() / "w";
    qmfuzz::EmptyFolder(work);
    qmfuzz::WriteHost(work / (type == 1 ? "pulldata/wjob.dft" : "prntdata/wmaster.dft"), bytes);
    // Zeroed, every text starts out terminated, so one that fails the check was filled to its last
    // byte by the read.
    PrintFormat record{};
    PrinterInfo info{};
    JobHdrInfo job{};
    ReadPrntCnfg(type, optFlag, "NAME", "C:\\p", "C:\\w", &record, &info, &job, nullptr, "Issued");
    CheckRecord(record);
    return 0;
}
