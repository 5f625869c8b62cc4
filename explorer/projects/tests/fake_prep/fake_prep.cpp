// A stand-in for the print-preparation library with the exports the project store, the
// section operations and the numbering commands call: GenPullTable writes a real pull
// table of the folder's section files, GetDivision gives a few division titles of both
// editions, ProcRenumSec and ConvertToAutoNumbering count the listed sections found; the
// tag utilities are in fake_tags.cpp.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "libs/abi/QmPrep32.h"
#include "libs/abi/qmapi.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/find.h"

namespace {

constexpr std::int32_t kNoTable = 0x8000000;
constexpr std::int32_t kMasterFormat2004 = 0x10000000;

std::vector<std::string> SectionNames(const std::string& folder) {
    std::vector<std::string> names;
    win::WIN32_FIND_DATA data{};
    const win::HANDLE search = win::FindFirstFile((folder + "\\*.sec").c_str(), &data);
    if (search == win::INVALID_HANDLE_VALUE) return names;
    do {
        const std::string file = data.cFileName;
        names.push_back(file.substr(0, file.size() - 4));
    } while (win::FindNextFile(search, &data));
    win::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// The text of the first STL element in the file's first 5000 bytes, tags removed.
std::string TitleOf(const std::string& path) {
    const std::optional<std::string> bytes = win::ReadFileBytes(path);
    if (!bytes) return {};
    const std::string head = bytes->substr(0, 5000);
    const std::size_t open = head.find("<STL>");
    const std::size_t close = head.find("</STL>", open);
    if (open == std::string::npos || close == std::string::npos) return "** ERROR: No Title Found";
    std::string title;
    bool inTag = false;
    for (char c : head.substr(open + 5, close - open - 5)) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag && c != '\r' && c != '\n') title += c;
    }
    return title;
}

struct DivisionTitle {
    std::int32_t number;
    const char* mf1995;
    const char* mf2004;
};

constexpr DivisionTitle kTitles[] = {
    {0, "Introductory, Bidding, And Contract Requirements", "Procurement and Contracting Requirements"},
    {1, "General Requirements", "General Requirements"},
    {2, "Site Construction", "Existing Conditions"},
    {8, "Doors And Windows", "Openings"},
    {16, "Electrical", nullptr},
    {26, nullptr, "Electrical"},
    {50, "Substructure", "Substructure"},
    {57, "Uniformat Element", "Uniformat Element"},
};

// The title of the number; known marks a number the edition has a place for.
const char* TitleOfDivision(std::int32_t num, bool mf2004, bool& known) {
    known = (mf2004 && num >= 0 && num <= 49) || (num >= 0 && num <= 19) || (num >= 50 && num <= 57);
    for (const DivisionTitle& row : kTitles)
        if (row.number == num) return mf2004 && num <= 49 ? row.mf2004 : row.mf1995;
    return nullptr;
}

}  // namespace

QM_EXPORT void GenPullTable(const char* SrcDir, const char* DstDir, std::int32_t, std::int32_t isMaster,
                            std::int32_t lOpt) {
    if ((lOpt & kNoTable) != 0) return;
    std::string table;
    for (const std::string& name : SectionNames(SrcDir)) {
        const std::string title = isMaster != 0 ? TitleOf(std::string(SrcDir) + "\\" + name + ".sec") : "";
        table += name + "^ " + title + "\r\n";
    }
    table += "*****\r\n";
    std::FILE* file = win::OpenFile(std::string(DstDir) + "\\PULL.TBL", "wb");
    if (file == nullptr) return;
    std::fwrite(table.data(), 1, table.size(), file);
    std::fclose(file);
}

// The buffer's address, as the library gives it back. The explorer asks without the
// division prefix, so iStyle is not looked at.
QM_EXPORT char* GetDivision(std::int32_t num, char* Buffer, std::int32_t iSiz, std::int32_t lOpt, std::int32_t) {
    if (Buffer == nullptr || iSiz < 1) return Buffer;
    bool known = false;
    const char* title = TitleOfDivision(num, (lOpt & kMasterFormat2004) != 0, known);
    if (known) std::snprintf(Buffer, static_cast<std::size_t>(iSiz), "%s", title != nullptr ? title : "");
    else std::snprintf(Buffer, static_cast<std::size_t>(iSiz), "Unknown Division: %02d?", num);
    return Buffer;
}

namespace {

// The names of a list of names each ended by a NUL, at most count of them.
std::vector<std::string> ListedNames(const char* list, std::int32_t count) {
    std::vector<std::string> names;
    for (const char* at = list; at != nullptr && *at != '\0' && static_cast<std::int32_t>(names.size()) < count;
         at += names.back().size() + 1)
        names.emplace_back(at);
    return names;
}

// Renumbering and conversion as the stand-in does them: a listed section succeeds when its
// file exists in the folder. The log in errPath names the folder and every listed section,
// "done" or "missing"; -1 when the log cannot be written.
std::int32_t RewriteListed(const char* logName, const char* errPath, const char* mstPath, const char* seclist,
                           std::int32_t numToDo) {
    const std::string logFolder = errPath != nullptr ? errPath : "";
    const win::DWORD attributes = win::GetFileAttributes(logFolder.c_str());
    if (attributes == win::INVALID_FILE_ATTRIBUTES || (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0) return -1;
    std::string log = std::string("Folder: ") + mstPath + "\r\n";
    std::int32_t done = 0;
    for (const std::string& name : ListedNames(seclist, numToDo)) {
        const bool found = win::ReadFileBytes(std::string(mstPath) + "\\" + name + ".sec").has_value();
        done += found ? 1 : 0;
        log += name + (found ? " done\r\n" : " missing\r\n");
    }
    if (!win::ReplaceFileBytes(logFolder + "\\" + logName, log)) return -1;
    return done;
}

}  // namespace

QM_EXPORT std::int32_t ProcRenumSec(std::uint32_t, const char* errPath, const char* mstPath, const char* Seclist,
                                    std::int32_t numToDo) {
    return RewriteListed("renum.log", errPath, mstPath, Seclist, numToDo);
}

QM_EXPORT std::int32_t ConvertToAutoNumbering(std::uint32_t, const char* errPath, const char* mstPath,
                                              const char* Seclist, std::int32_t numToDo) {
    return RewriteListed("QMAutoConvert.log", errPath, mstPath, Seclist, numToDo);
}
