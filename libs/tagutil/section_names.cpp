// Section numbers: whether a file base name is a section number of the older five-character
// numbering or of the 2004 numbering of three pairs of digits, and where the submittal and
// the references sections of a folder are.
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "libs/abi/QmTagLib.h"
#include "libs/common/export_guard.h"
#include "libs/prep/shared/bounded_copy.h"
#include "platform/files.h"

namespace {

enum NameCode : int32_t {
    kNotSection = 0,
    kOlderNumeric = 1,
    kOlderLettered = 2,
    k2004Numeric = 3,
    k2004Lettered = 4,
};

// The numbers of one special section, in the order a folder is searched for its file.
using SpecialNumbers = std::array<const char*, 3>;
constexpr SpecialNumbers kSubmittalNumbers = {"01330", "01 33 00", "01300"};
constexpr SpecialNumbers kReferencesNumbers = {"01420", "01 42 00", "01090"};

constexpr std::size_t kFolderBuffer = 260;
constexpr std::size_t kNumberBuffer = 9;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDivisionLetter(char c) { return (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g') || c == 'Z' || c == 'z'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The name without a ".sec" extension (any case) after its last dot. The caller's text is
// only read, so it stays as it was.
std::string_view WithoutSecExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos && SameNoCase(name.substr(dot + 1), "sec")) return name.substr(0, dot);
    return name;
}

bool DigitsAt(std::string_view name, std::initializer_list<std::size_t> positions) {
    for (auto p : positions)
        if (p >= name.size() || !IsDigit(name[p])) return false;
    return true;
}

bool BlanksAt(std::string_view name, std::initializer_list<std::size_t> positions) {
    for (auto p : positions)
        if (p >= name.size() || name[p] != ' ') return false;
    return true;
}

// A 2004 number may carry a suffix: ".NN" (11 characters) or ".NN NN" (14).
bool Valid2004Length(std::string_view name) {
    if (name.size() == 8) return true;
    const bool dotted = name.size() >= 11 && name[8] == '.' && DigitsAt(name, {9, 10});
    if (name.size() == 11) return dotted;
    if (name.size() == 14) return dotted && BlanksAt(name, {11}) && DigitsAt(name, {12, 13});
    return false;
}

bool IsOneOf(const char* number, const SpecialNumbers& numbers) {
    if (number == nullptr) return false;
    for (const char* candidate : numbers)
        if (SameNoCase(number, candidate)) return true;
    return false;
}

// 1 with the number in secNam when the folder holds the file of one of the numbers.
int32_t FindSpecialSection(const char* folder, char* secNam, const SpecialNumbers& numbers) noexcept {
    return qmcommon::ExportGuard(0, [&] {
        if (folder == nullptr || *folder == '\0') return 0;
        char folderCopy[kFolderBuffer];
        qmprep::BoundedCopy(folderCopy, folder, sizeof folderCopy);
        for (const char* number : numbers) {
            const std::string path = std::string(folderCopy) + "\\" + number + ".sec";
            const auto attributes = win::GetFileAttributes(path.c_str());
            if (attributes == win::INVALID_FILE_ATTRIBUTES || (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0)
                continue;
            if (secNam != nullptr) qmprep::BoundedCopy(secNam, number, kNumberBuffer);
            return 1;
        }
        return 0;
    });
}

}  // namespace

QM_EXPORT int32_t QMAPI IsValidSectionName(const char* secStr) {
    if (secStr == nullptr || *secStr == '\0') return kNotSection;
    if (std::strchr(secStr, ' ') != nullptr) return IsValid2004SectionName(secStr);
    const std::string_view name = WithoutSecExtension(secStr);
    const bool lengthOk = name.size() == 5 || (name.size() == 6 && IsLetter(name[5]));
    if (!lengthOk || !DigitsAt(name, {1, 2, 3, 4})) return kNotSection;
    if (name[0] == '0') return kOlderNumeric;
    if (name[0] == '1') return name[1] < '7' ? kOlderNumeric : kNotSection;
    return IsDivisionLetter(name[0]) ? kOlderLettered : kNotSection;
}

QM_EXPORT int32_t QMAPI IsValid2004SectionName(const char* secStr) {
    if (secStr == nullptr || std::strlen(secStr) <= 7) return kNotSection;
    const std::string_view full = secStr;
    if (!DigitsAt(full, {1, 3, 4, 6, 7}) || !BlanksAt(full, {2, 5})) return kNotSection;
    int32_t code = kNotSection;
    if (IsDivisionLetter(full[0])) code = k2004Lettered;
    else if (full[0] >= '0' && full[0] <= '4') code = k2004Numeric;
    else return kNotSection;
    return Valid2004Length(WithoutSecExtension(full)) ? code : kNotSection;
}

QM_EXPORT int32_t QMAPI IsSubSec(const char* SEC) { return IsOneOf(SEC, kSubmittalNumbers) ? 1 : 0; }

QM_EXPORT int32_t QMAPI IsAddSec(const char* SEC) { return IsOneOf(SEC, kReferencesNumbers) ? 1 : 0; }

QM_EXPORT int32_t QMAPI HasSubSec(const char* /*notUsed*/, const char* SectionsDir, char* secNam) {
    return FindSpecialSection(SectionsDir, secNam, kSubmittalNumbers);
}

QM_EXPORT int32_t QMAPI HasAddSec(const char* /*notUsed*/, const char* SectionsDir, char* secNam) {
    return FindSpecialSection(SectionsDir, secNam, kReferencesNumbers);
}
