#pragma once
// A master's reference list: MASTER.REF gathers the reference blocks of all its sections,
// one block per organisation, and MASTER.WKY indexes it with a 39-byte record per
// identifier line (its first 30 characters, the byte positions of its organisation and of
// its line). RefIndex writes such an index for any reference list.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace qmprep {

constexpr std::size_t kIndexRecordSize = 39;

// One index record: the identifier's first 30 characters zero-filled to 31 bytes, then
// both positions as little-endian 32-bit numbers.
std::string IndexRecord(const std::string& identifier, int32_t organizationOffset, int32_t identifierOffset);

// Organisations by name; their identifiers by identifier and title, with the unit kind.
using MasterReferenceTree = std::map<std::string, std::map<std::pair<std::string, std::string>, int>>;

// Adds the reference blocks of a section file's stream to the tree.
void ReadSectionBlocks(std::FILE* stream, MasterReferenceTree& tree);

// MASTER.REF's text and MASTER.WKY's bytes.
struct ReferenceFiles {
    std::string list;
    std::string index;
};

// The list and its index written from the tree; positions count the bytes as written.
ReferenceFiles WriteMasterReferenceList(const MasterReferenceTree& tree);

// Whether the folder takes files (a test file made and removed); else the message (its
// second line `hint`) is shown.
bool FolderTakesFiles(const char* folder, const char* hint);

// Builds MASTER.REF and MASTER.WKY of the master folder from its section files; 0 when
// the folder refuses files, else 1.
int32_t BuildMasterReferenceFiles(const char* masterFolder);

// Release processing, over the first `count` names of the folder list of the master: the
// same files from the loaded section texts (deleted text left out), and REVREF.LST, the
// places where each identifier is cited. Nothing is written after a cancel.
void BuildMasterReferenceList(const char* masterFolder, int32_t count);
void BuildReferenceLocationList(const char* masterFolder, int32_t count);

// Writes SUPP.WKY (`supplemental`) or MASTER.WKY beside the list; the result of closing
// the list, or a message box's when the list or the index cannot be opened.
int32_t IndexReferenceList(const char* listPath, bool supplemental);

// The index records of a reference list read from the stream to its end.
std::string ReferenceListIndex(std::FILE* list);

}  // namespace qmprep
