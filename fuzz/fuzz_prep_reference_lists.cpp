// Bytes of any kind read as a master's section file and as a reference list: the master
// reference list built from them, the index of the list made, and every index record
// pointing inside the list it indexes. The readers take the bytes as a stream in memory,
// as the exports take the files' streams.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/scratch.h"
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

// The bytes as a file opened for reading ("rb"), from its start to its end.
std::FILE* StreamOf(std::string& bytes) { return fmemopen(bytes.data(), bytes.size(), "rb"); }

std::string IndexOf(std::string& list) {
    std::FILE* stream = StreamOf(list);
    if (stream == nullptr) return {};
    std::string index = qmprep::ReferenceListIndex(stream);
    std::fclose(stream);
    return index;
}

qmprep::ReferenceFiles MasterFilesOf(std::string& section) {
    qmprep::MasterReferenceTree tree;
    if (std::FILE* stream = StreamOf(section)) {
        qmprep::ReadSectionBlocks(stream, tree);
        std::fclose(stream);
    }
    return qmprep::WriteMasterReferenceList(tree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const qmprep::ReferenceFiles master = MasterFilesOf(bytes);
    CheckIndex(master.list, master.index);
    CheckIndex(bytes, IndexOf(bytes));
    return 0;
}
