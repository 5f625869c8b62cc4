/*
 * Loads and holds the tables a job works from: the pull list, the submittal definitions and the
 * address blocks. Each loader reads a text file from the source folder, copies out what it needs
 * and frees the file. Submittal and address strings are copied into the job pool, so the pools
 * must exist before loading, and ClearJobTables must run before they are freed. The tables are
 * shared by the whole process, not kept per thread.
 */
#include "libs/prep/job_tables.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "libs/prep/division.h"
#include "libs/prep/folder_list.h"
#include "libs/prep/progress.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/shared/replace_first.h"
#include "libs/prep/submittals.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tag_table.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/text_pool.h"
#include "platform/state.h"

namespace qmprep {
namespace {

constexpr std::size_t kPullNameLength = 14;
constexpr int32_t kSubmittalTextLength = 300;
constexpr int32_t kSubmittalTitleLength = 1024;
constexpr int32_t kOrganizationLength = 512;
constexpr const char* kNoDefinition = "[Could Not Locate Submittal Definition]";

// A name from a table or list that would name a file outside its folder.
bool LeavesFolder(std::string_view name) {
    return name.find_first_of("\\/:") != std::string_view::npos || name.find("..") != std::string_view::npos;
}

// The first of the names that loads from the source folder, with its place in the list;
// null when none does.
char* LoadFirstOf(const char* sourceFolder, std::initializer_list<const char*> names, std::size_t& which) {
    // The index tells the caller which file was found. When none loads it equals the number of
    // names, so it must not be used as an index after a null result. The caller frees the text.
    which = 0;
    for (const char* name : names) {
        if (char* text = LoadTextFile("%s\\%s", sourceFolder, name, nullptr, true)) return text;
        ++which;
    }
    return nullptr;
}

// The title of a submittal definition from the text at `at`: the first of its TXT, LST
// and ITM texts without the rest of its opening tag.
std::string DefinitionTitle(char* at) {
    // The opening tags have no '>' so that tags with attributes match as well. The order here
    // decides, not the order in the text: an ITM is used just when the block has neither TXT nor
    // LST.
    static constexpr std::pair<const char*, const char*> kTitleTags[] = {
        {"<TXT", "</TXT>"}, {"<LST", "</LST>"}, {"<ITM", "</ITM>"}};
    // One character more than the limit leaves room for the NUL; the string is then shortened to
    // the text found.
    std::string title(kSubmittalTitleLength + 1, '\0');
    for (const auto& [open, close] : kTitleTags) {
        if (GetWord(at, title.data(), open, close, "</SBM>", kSubmittalTitleLength, 1, 0) == nullptr) continue;
        title.resize(std::strlen(title.c_str()));
        const std::size_t end = title.find('>');
        // The text starts with what is left of the opening tag, so ">Shop Drawings" becomes "Shop
        // Drawings". If there is no '>' the title is empty, not kNoDefinition.
        return end == std::string::npos ? std::string() : title.substr(end + 1);
    }
    return kNoDefinition;
}

void EnterSubmittal(char* at) {
    char text[kSubmittalTextLength + 1] = {};
    if (GetWord(at, text, "<SUB>", "</SUB>", "</SBM>", kSubmittalTextLength, 1, 0) == nullptr) return;
    StripThisTag(text, 0, "DEL>");
    TrimWS(text);
    const std::string title = DefinitionTitle(at);
    // Index 5 is the place right after a two-digit number: "SD-02, Shop Drawings" becomes "SD-02
    // Shop Drawings". The array starts zeroed, so a shorter text can be tested too.
    if (text[5] == ',') ReplaceFirst(text, sizeof text, ", ", " ");
    const char* sd = std::strstr(text, "SD-");
    if (sd == nullptr) return;
    const long number = std::strtol(sd + 3, nullptr, 10);
    // The number is the index into the table, so "SD-02" fills entry 2. Entry 0 is left unused,
    // and a number that is missing or too large is ignored.
    if (number < 1 || number > kSubmittalNumbers) return;
    SubmittalEntry& entry = SubmittalTable()[static_cast<std::size_t>(number)];
    // A non-null text marks the entry as filled, so the first definition of a number wins over
    // later ones.
    if (entry.text != nullptr) return;
    entry.text = PoolCopyString(Pools().job, text);
    entry.title = PoolCopyString(Pools().job, title.c_str());
    entry.used = 0;
}

}  // namespace

void DeleteOldPrintFiles(const char* printFolder) {
    SetProgressText(kProgressAction, "Deleting Old Print Files");
    DeleteFilesOfTypes(printFolder, {"TOC", "SCP", "RPT", "DAT", "DOC", "PRN", "TXT", "TPL"});
}

std::vector<std::string>& PullTableList() {
    static std::vector<std::string> names;
    static const win::ModuleState reset([] { names = {}; });
    return names;
}

int32_t LoadPullTable(const char* sourceFolder) {
    auto& names = PullTableList();
    names.clear();
    char* text = LoadTextFile("%s\\PULL.TBL", sourceFolder, nullptr, nullptr, false);
    if (text == nullptr) return 0;
    SetProgressText(kProgressAction, "Loading Pull Table");
    std::string_view rest(text);
    // The list ends at a line starting with '*' or at the end of the text; lines are split at CR
    // LF.
    while (!rest.empty() && rest.front() != '*') {
        const std::size_t end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        const std::size_t cut = line.find('^');
        // A caret ends the name and lets it contain spaces: "01 33 00^x" gives "01 33 00". Without
        // one the first space ends it, and a line with neither is kept whole until the length cut.
        line = line.substr(0, cut != std::string_view::npos ? cut : line.find(' '));
        line = line.substr(0, kPullNameLength);
        if (!LeavesFolder(line)) names.emplace_back(line);
    }
    // The views point into this text, so it is freed after the names have been copied into
    // strings.
    FreeGlobalBuffer(text);
    return static_cast<int32_t>(names.size());
}

std::array<SubmittalEntry, kSubmittalNumbers + 1>& SubmittalTable() {
    static std::array<SubmittalEntry, kSubmittalNumbers + 1> table;
    static const win::ModuleState reset([] { table = {}; });
    return table;
}

// Tells whether one of the section files loaded, even if it held no usable definition.
bool& SubmittalSectionFound() {
    static bool found = false;
    static const win::ModuleState reset([] { found = {}; });
    return found;
}

// Tries the file name of the chosen numbering first, then the others. Filled entries are not
// cleared here, so ClearJobTables must have run since the last job.
void LoadSubmittalTable(const char* sourceFolder, uint32_t format) {
    std::size_t which = 0;
    char* text = (format & kMasterFormat2004) != 0
                     ? LoadFirstOf(sourceFolder, {"01 33 00.SEC", "01330.SEC", "01300.SEC"}, which)
                     : LoadFirstOf(sourceFolder, {"01330.SEC", "01 33 00.SEC", "01300.SEC"}, which);
    SubmittalSectionFound() = text != nullptr;
    if (text == nullptr) return;
    SetProgressText(kProgressAction, "Loading Submittal Table");
    for (char* at = std::strstr(text, "<SBM>"); at != nullptr; at = std::strstr(at + 1, "<SBM>")) EnterSubmittal(at);
    FreeGlobalBuffer(text);
}

std::vector<AddressEntry>& AddressTable() {
    static std::vector<AddressEntry> table;
    static const win::ModuleState reset([] { table = {}; });
    return table;
}

// The search stops at </REF>, so a block without an organization gives an empty string rather than
// the next block's name.
std::string BlockOrganization(const char* block) {
    char name[kOrganizationLength + 1] = {};
    if (GetWord(const_cast<char*>(block), name, "<ORG>", "</ORG>", "</REF>", kOrganizationLength, 1, 0) == nullptr)
        return {};
    StripTagsAndNormalize(name, sizeof name, -1);
    TrimWS(name);
    return name;
}

int32_t LoadAddressTable(const char* sourceFolder, uint32_t format) {
    auto& table = AddressTable();
    table.clear();
    std::size_t which = 0;
    // Indexed by the place in the name list, so the rows follow the two search orders. A file has
    // the same kind in both: "01420.SEC" is 2 whether it is tried first or second.
    static constexpr int32_t kKinds2004[] = {3, 2, 1};
    static constexpr int32_t kKinds1995[] = {2, 1, 3};
    const bool use2004 = (format & kMasterFormat2004) != 0;
    char* text = use2004 ? LoadFirstOf(sourceFolder, {"01 42 00.SEC", "01420.SEC", "01090.SEC"}, which)
                         : LoadFirstOf(sourceFolder, {"01420.SEC", "01090.SEC", "01 42 00.SEC"}, which);
    if (text == nullptr) return kNoAddressFile;
    SetProgressText(kProgressAction, "Loading Address Table");
    for (char* at = std::strstr(text, "<REF>"); at != nullptr && table.size() < kAddressLimit;
         at = std::strstr(at + 1, "<REF>")) {
        const std::string name = BlockOrganization(at);
        // Blocks without a name take no place in the table and do not count towards kAddressLimit.
        if (name.empty()) continue;
        // The block is kept as an offset, since the text it lies in is freed below.
        table.push_back({static_cast<int32_t>(at - text), PoolCopyString(Pools().job, name.c_str()), 0});
    }
    FreeGlobalBuffer(text);
    return use2004 ? kKinds2004[which] : kKinds1995[which];
}

// Gives the table's entries their blocks' offsets in another text, matching by organization name.
// A block is taken once, so two entries of the same name get the first and second such block in
// order. An entry without a match keeps its old offset.
void RelocateAddressBlocks(const char* text) {
    if (text == nullptr) return;
    struct Block {
        std::string name;
        int32_t offset;
        bool taken;
    };
    std::vector<Block> blocks;
    for (const char* at = std::strstr(text, "<REF>"); at != nullptr; at = std::strstr(at + 1, "<REF>"))
        blocks.push_back({BlockOrganization(at), static_cast<int32_t>(at - text), false});
    for (AddressEntry& entry : AddressTable()) {
        for (Block& block : blocks) {
            // The null test has to come before the comparison, because a std::string must not be
            // compared with a null pointer.
            if (block.taken || entry.name == nullptr || block.name != entry.name) continue;
            block.taken = true;
            entry.offset = block.offset;
            break;
        }
    }
}

// Drops the pointers to pool strings without freeing them; the pool owns those, so this goes
// before FreeJobPools.
void ClearJobTables() {
    PullTableList().clear();
    SubmittalTable() = {};
    SubmittalSectionFound() = false;
    AddressTable().clear();
    ClearSubmittals();
}

}  // namespace qmprep
