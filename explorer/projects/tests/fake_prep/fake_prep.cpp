// A stand-in for the print-preparation library with the exports the project store and the
// section operations call: GenPullTable writes a real pull table of the folder's section
// files, GetDivision gives a few division titles of both editions; the tag utilities are
// in fake_tags.cpp.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "libs/abi/qmapi.h"
#include "platform/file_io.h"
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

QM_EXPORT void GenPullTable(char* SrcDir, char* DstDir, std::int32_t, std::int32_t isMaster,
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
QM_EXPORT char* GetDivision(std::int32_t num, char* Buffer, std::int32_t iSiz, std::int32_t lOpt,
                            std::int32_t) {
    if (Buffer == nullptr || iSiz < 1) return Buffer;
    bool known = false;
    const char* title = TitleOfDivision(num, (lOpt & kMasterFormat2004) != 0, known);
    if (known) std::snprintf(Buffer, static_cast<std::size_t>(iSiz), "%s", title != nullptr ? title : "");
    else std::snprintf(Buffer, static_cast<std::size_t>(iSiz), "Unknown Division: %02d?", num);
    return Buffer;
}
