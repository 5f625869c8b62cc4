#pragma once
// The job-wide tables of a processing run: the pull table of the source folder, the
// submittal definitions of the submittal procedures section and the organisations of the
// reference sources section. Texts of the last two live in the job pool.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qmprep {

// Deletes the print files of an earlier run: TOC, SCP, RPT, DAT, DOC, PRN, TXT and TPL.
void DeleteOldPrintFiles(const char* printFolder);

// The names of the source folder's PULL.TBL, in file order.
std::vector<std::string>& PullTableList();

// Loads PULL.TBL of the source folder into the list; the number of names (0 when it does
// not load). A name that could leave its folder ("\", "/", ":", "..") is skipped.
int32_t LoadPullTable(const char* sourceFolder);

constexpr int32_t kSubmittalNumbers = 26;

struct SubmittalEntry {
    const char* text = nullptr;   // "SD-01 Preconstruction Submittals"; null without definition
    const char* title = nullptr;  // the definition's text or the placeholder
    int32_t used = 0;
};

// Entries 1 to 26 by submittal number (entry 0 unused).
std::array<SubmittalEntry, kSubmittalNumbers + 1>& SubmittalTable();
bool& SubmittalSectionFound();

// Fills the submittal table from the submittal procedures section of the source folder.
void LoadSubmittalTable(const char* sourceFolder, uint32_t format);

constexpr std::size_t kAddressLimit = 600;

struct AddressEntry {
    int32_t offset = 0;
    const char* name = nullptr;
    int32_t used = 0;
};

std::vector<AddressEntry>& AddressTable();

// Address file kinds: which reference sources section was loaded.
constexpr int32_t kNoAddressFile = 0;

// Fills the address table from the reference sources section; its kind (3 "01 42 00",
// 2 "01420", 1 "01090", 0 none).
int32_t LoadAddressTable(const char* sourceFolder, uint32_t format);

// Gives each entry the position of the "<REF>" block that names its organisation in the
// text; an entry whose organisation is no longer there keeps its position.
void RelocateAddressBlocks(const char* text);

// The organisation name of a "<REF>" block as the address table keeps it (tags stripped,
// normalised, trimmed); empty when the block names none.
std::string BlockOrganization(const char* block);

// Empties every job-wide table, the list of submittal headings too.
void ClearJobTables();

}  // namespace qmprep
