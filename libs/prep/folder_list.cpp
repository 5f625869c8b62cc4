/*
 * Lists a folder's files into one shared, sorted list and serves the names by index.
 * ListSectionFiles refills the list and SectionFileAt reads from it, so a new listing replaces the
 * one a caller may still be walking and ends the life of the pointers handed out.
 * DeleteFilesOfTypes makes such a listing itself.
 */
#include "libs/prep/folder_list.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "libs/common/format.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/state.h"

namespace qmprep {
namespace {

// The list grows with the folder: a folder of more than 2,000 names is listed whole.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    static const win::ModuleState reset([] { names = {}; });
    return names;
}

bool StartsWithDigit(const std::string& name) {
    return !name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) != 0;
}

void InsertSorted(std::string name) {
    auto& names = Names();
    // std::move is just a cast here, so upper_bound still reads the intact name whichever argument
    // is evaluated first.
    names.insert(std::upper_bound(names.begin(), names.end(), name), std::move(name));
}

// Rotating keeps both groups sorted: 01100.SEC, 02200.SEC, A1.SEC becomes A1.SEC, 01100.SEC,
// 02200.SEC. With digits alone nothing changes.
void MoveDigitsLast() {
    auto& names = Names();
    if (names.empty() || !StartsWithDigit(names.front())) return;
    const auto firstOther = std::find_if_not(names.begin(), names.end(), StartsWithDigit);
    std::rotate(names.begin(), firstOther, names.end());
}

}  // namespace

int32_t ListSectionFiles(const char* folder, const char* extension, bool digitsFirst) {
    // Cleared before the checks, so a call that fails leaves an empty list, not the previous
    // folder's names.
    Names().clear();
    if (folder == nullptr || extension == nullptr) return 0;
    const std::string pattern = qmcommon::Format("%s\\*.%s", folder, extension);
    win::WIN32_FIND_DATA data{};
    win::HANDLE search = win::FindFirstFile(pattern.c_str(), &data);
    if (search == win::INVALID_HANDLE_VALUE) return 0;
    do {
        const std::string name(data.cFileName);
        if ((data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0 && name.size() < kListedNameLimit)
            InsertSorted(name);
    } while (win::FindNextFile(search, &data) != 0);
    win::FindClose(search);
    if (digitsFirst) MoveDigitsLast();
    return static_cast<int32_t>(Names().size());
}

const char* SectionFileAt(int32_t index, int32_t count) {
    // The check against the real size guards against a count kept from an earlier, longer listing.
    if (index < 0 || index >= count || static_cast<std::size_t>(index) >= Names().size()) return nullptr;
    return Names()[static_cast<std::size_t>(index)].c_str();
}

void DeleteFilesOfTypes(const char* folder, std::initializer_list<const char*> extensions) {
    // The listing is complete before the first deletion, so deleting does not disturb the search.
    const int32_t count = ListSectionFiles(folder, "*", false);
    for (int32_t i = 0; i < count; ++i) {
        const char* name = SectionFileAt(i, count);
        if (std::any_of(extensions.begin(), extensions.end(), [&](const char* extension) {
                return win::MatchesPattern(qmcommon::Format("*.%s", extension), name);
            }))
            win::DeleteFile(qmcommon::Format("%s\\%s", folder, name).c_str());
    }
}

}  // namespace qmprep
