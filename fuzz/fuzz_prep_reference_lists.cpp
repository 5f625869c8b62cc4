// Bytes of any kind read as a master's section file and as a reference list: the master
// reference list built from them, the index of the list written, and every index record
// pointing inside the list it indexes.
#include <cstdint>
#include <string>

#include "fuzz/scratch.h"
#include "libs/prep/export_run.h"
#include "libs/prep/master_reference.h"

namespace {

int32_t Number(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<int32_t>(value);
}

void CheckIndex(const std::string& list, const std::string& index) {
    if (index.size() % qmprep::kIndexRecordSize != 0) qmfuzz::Finding("an index of partial records", index);
    for (std::size_t at = 0; at + qmprep::kIndexRecordSize <= index.size(); at += qmprep::kIndexRecordSize)
        for (const int32_t offset : {Number(index, at + 31), Number(index, at + 35)})
            if (offset < 0 || static_cast<std::size_t>(offset) > list.size())
                qmfuzz::Finding("an index position outside the list", std::to_string(offset));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::DropDriveCapacity();
    qmfuzz::TrustStampsAtOnce();
    qmfuzz::KeepTagLibraryLoaded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const qmfuzz::fs::path master = qmfuzz::DriveC() / "MASTER";
    // The folder stays from one input to the next, its other entries removed, so the
    // platform's listing of it is checked rather than made anew. The list is there from
    // the start (the master's files are its section files only), so that no write from
    // outside comes between the two exports.
    qmfuzz::HoldOnly(master, {{"A1010.SEC", bytes}, {"LIST.REF", bytes}});
    // Each through the library's export, as the explorer calls them.
    qmprep::RunExport(0, [] { return qmprep::BuildMasterReferenceFiles("C:\\MASTER"); });
    CheckIndex(qmfuzz::ReadHost(master / "MASTER.REF"), qmfuzz::ReadHost(master / "MASTER.WKY"));
    qmprep::RunExport(-1, [] { return qmprep::IndexReferenceList("C:\\MASTER\\LIST.REF", true); });
    CheckIndex(bytes, qmfuzz::ReadHost(master / "SUPP.WKY"));
    return 0;
}
