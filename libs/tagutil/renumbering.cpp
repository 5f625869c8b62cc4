// Renumbering a section inside its own file, and the submittal format mark of a section
// or of the submittal section of a project.
#include <array>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "libs/abi/QmTagLib.h"
#include "libs/common/export_guard.h"
#include "libs/common/format.h"
#include "libs/prep/shared/bounded_copy.h"
#include "libs/tagutil/file_functions.h"
#include "libs/tagutil/section_text.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace {

constexpr char kHeaderEnd[] = "</HDR>";
constexpr char kScnStart[] = "<SCN>";
constexpr char kScnEnd[] = "</SCN>";
// After one of these words the header names the section it supersedes: left alone.
constexpr std::array<const char*, 2> kSupersedingWords = {"superseding", "superceding"};

struct FormatMark {
    const char* text;
    int32_t answer;  // 1 new submittal format, 0 old
};
constexpr std::array<FormatMark, 5> kFormatMarks = {{
    {"<MTA NAME=SUBFORMAT CONTENT=NEW>", 1},
    {"<MTA NAME=\"SUBFORMAT\" CONTENT=\"NEW\"/>", 1},
    {"<MTA NAME=SUBFORMAT CONTENT=OLD>", 0},
    {"<MTA NAME=\"SUBFORMAT\" CONTENT=\"OLD\"/>", 0},
    {"<PRT>", 0},
}};

constexpr int kSectionPiece = 250;    // pieces of at most 249 characters
constexpr int kPullTablePiece = 251;  // pieces of at most 250 characters
constexpr int32_t kPullTableMessage = 57;
constexpr std::size_t kSecUsedSize = 15;
constexpr std::size_t kSectionNumberSize = 9;
constexpr std::size_t kShortPullName = 5;

constexpr std::size_t npos = std::string::npos;

// Moves a position by a signed amount (never before the start).
void Shift(std::size_t& position, std::ptrdiff_t delta) {
    const auto moved = static_cast<std::ptrdiff_t>(position) + delta;
    position = moved < 0 ? 0 : static_cast<std::size_t>(moved);
}

std::size_t FindNoCase(const std::string& text, const char* pattern, std::size_t from) {
    if (from >= text.size()) return npos;
    const int32_t at = tagutil::FindTextNoCase(text.c_str() + from, pattern);
    return at < 0 ? npos : from + static_cast<std::size_t>(at);
}

std::size_t FindSupersedingWord(const std::string& text) {
    for (const char* word : kSupersedingWords)
        if (const auto at = FindNoCase(text, word, 0); at != npos) return at;
    return npos;
}

struct Renumbering {
    std::string text;
    std::size_t end;  // the walk stops at the first occurrence at or beyond it
    const char* oldNum;
    const char* newNum;
    bool changeHeader;
    bool changeScn;
};

// Writes the new number over the occurrence at pos, moving the text behind it (and the
// end of the walk and the superseding word) when the numbers differ in length.
void Replace(Renumbering& r, std::size_t& pos, std::size_t& superseding, bool inHeader) {
    const std::size_t oldLen = std::strlen(r.oldNum);
    const std::size_t newLen = std::strlen(r.newNum);
    if (inHeader && oldLen != newLen) {
        const std::size_t before = pos;
        tagutil::AdjustLeadingBlanks(r.text, pos, r.end, oldLen, newLen);
        if (superseding != npos)
            Shift(superseding, static_cast<std::ptrdiff_t>(pos) - static_cast<std::ptrdiff_t>(before));
    }
    r.text.replace(pos, oldLen, r.newNum);
    const auto grown = static_cast<std::ptrdiff_t>(newLen) - static_cast<std::ptrdiff_t>(oldLen);
    Shift(r.end, grown);
    if (superseding != npos && superseding > pos) Shift(superseding, grown);
}

// Walks the occurrences of the old number up to the end of the walk: header occurrences
// (an "</HDR>" follows) change with changeHeader unless they come after the superseding
// word; body occurrences change with changeScn, else the walk ends at the first one.
void Renumber(Renumbering& r) {
    std::size_t superseding = FindSupersedingWord(r.text);
    std::size_t from = 0;
    for (;;) {
        std::size_t pos = FindNoCase(r.text, r.oldNum, from);
        if (pos == npos || pos >= r.end) return;
        const bool inHeader = r.text.find(kHeaderEnd, pos) != npos;
        if (!inHeader && !r.changeScn) return;
        const bool keep = inHeader && (!r.changeHeader || (superseding != npos && superseding < pos));
        if (keep) {
            from = pos + 1;
            continue;
        }
        Replace(r, pos, superseding, inHeader);
        // Go on behind the new number, so a new number that holds the old one is not
        // found again and again.
        from = pos + std::strlen(r.newNum);
    }
}

// Puts the renumbered text in place of the first `replacedLength` bytes of the file,
// through a temporary file renamed over it; false leaves the file as it was.
bool WriteBack(const std::string& path, const std::string& text, std::size_t replacedLength) {
    const auto original = win::ReadFileBytes(path);
    if (!original) return false;
    const std::size_t keptFrom = std::min(replacedLength, original->size());
    return win::ReplaceFileBytes(path, text + original->substr(keptFrom));
}

int32_t RenameSection(const char* fmt, const char* dirPath, const char* oldNum, const char* newNum, int32_t bufLen,
                      bool changeHeader, bool changeScn) {
    if (oldNum == nullptr || newNum == nullptr) return -1;
    const auto path = qmcommon::FormatTexts(fmt, {dirPath, oldNum});
    if (!path) return -1;
    const bool sameLength = std::strlen(oldNum) == std::strlen(newNum);
    char* copy = tagutil::LoadFileByFormat(fmt, dirPath, oldNum, sameLength ? bufLen : 0);
    if (copy == nullptr) return -1;
    Renumbering r{copy, 0, oldNum, newNum, changeHeader, changeScn};
    win::LocalFree(copy);
    r.end = r.text.find(changeScn ? kScnEnd : kScnStart);
    if (r.end == npos) r.end = r.text.size();
    if (sameLength) r.text.resize(r.end);
    const std::string before = r.text;
    Renumber(r);
    if (r.text == before) return 0;
    return WriteBack(*path, r.text, before.size()) ? 0 : -1;
}

// The answer of the first mark in the piece (the earliest when it holds several).
std::optional<int32_t> FormatMarkIn(const char* piece) {
    const char* first = nullptr;
    int32_t answer = 0;
    for (const auto& mark : kFormatMarks) {
        const char* at = std::strstr(piece, mark.text);
        if (at != nullptr && (first == nullptr || at < first)) {
            first = at;
            answer = mark.answer;
        }
    }
    if (first == nullptr) return std::nullopt;
    return answer;
}

bool IsFolder(const std::string& path) {
    const auto attributes = win::GetFileAttributes(path.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::string& path) {
    const auto attributes = win::GetFileAttributes(path.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string SectionFile(const std::string& folder, const std::string& name) { return folder + "\\" + name + ".sec"; }

// The section name of a pull table line: before the first "^", else before the first
// blank, else its first five characters (six when the sixth is a letter or digit).
std::string PullTableName(const char* line) {
    if (const char* caret = std::strchr(line, '^')) return std::string(line, caret);
    if (const char* blank = std::strchr(line, ' ')) return std::string(line, blank);
    std::size_t length = strnlen(line, kShortPullName);
    if (length == kShortPullName && std::isalnum(static_cast<unsigned char>(line[length]))) ++length;
    return std::string(line, length);
}

// The first section of the pull table whose file exists, or nothing.
std::optional<std::string> FirstPulledSection(const std::string& folder, std::FILE* table) {
    char line[kPullTablePiece];
    while (tagutil::ReadListLine(line, sizeof line, table, true) != nullptr && line[0] != '*') {
        const std::string name = PullTableName(line);
        if (!name.empty() && IsFile(SectionFile(folder, name))) return name;
    }
    return std::nullopt;
}

// The section whose submittal format tells the project's: the submittal section, else
// the first existing section of the pull table. Nothing when there is none to ask.
std::optional<std::string> SectionToAsk(const char* projname, const std::string& folder) {
    char submittal[kSectionNumberSize] = {};
    if (HasSubSec(projname, folder.c_str(), submittal) == 1) return std::string(submittal);
    const std::string tablePath = folder + "\\pull.tbl";
    if (!IsFile(tablePath)) return std::nullopt;
    std::FILE* table = tagutil::FOpenWithMessage(tablePath.c_str(), "r", kPullTableMessage);
    if (table == nullptr) return std::nullopt;
    auto name = FirstPulledSection(folder, table);
    std::fclose(table);
    return name;
}

// 1 when a new-format mark comes before any old-format mark or "<PRT>", else 0.
int32_t SubmittalFormatOf(const char* path) {
    std::FILE* stream = tagutil::FOpenWithMessage(path, "r", 0);
    if (stream == nullptr) return 0;
    char piece[kSectionPiece];
    int32_t answer = 0;
    while (tagutil::ReadSectionLine(piece, sizeof piece, stream, true) != nullptr) {
        if (const auto mark = FormatMarkIn(piece)) {
            answer = *mark;
            break;
        }
    }
    std::fclose(stream);
    return answer;
}

}  // namespace

QM_EXPORT int32_t QMAPI RenameInSec(const char* fmt, const char* dirPath, const char* oldNum, const char* newNum,
                                    int32_t bufLen, int32_t bChgHdr, int32_t bChgScn) {
    if (bChgHdr == 0 && bChgScn == 0) return 0;
    return qmcommon::ExportGuard(
        -1, [&] { return RenameSection(fmt, dirPath, oldNum, newNum, bufLen, bChgHdr != 0, bChgScn != 0); });
}

QM_EXPORT int32_t QMAPI SecNewSubmittal(const char* path) {
    if (path == nullptr || *path == '\0') return 0;
    return qmcommon::ExportGuard(0, [&] { return SubmittalFormatOf(path); });
}

QM_EXPORT int16_t QMAPI ChekSubFmtAnySec(const char* projname, const char* secPath, char* secUsed) {
    if (secPath == nullptr || *secPath == '\0') return -1;
    return qmcommon::ExportGuard(int16_t{-1}, [&]() -> int16_t {
        const std::string folder = secPath;
        if (!IsFolder(folder)) return -1;
        const auto name = SectionToAsk(projname, folder);
        if (!name) return -1;
        const int16_t answer = SecNewSubmittal(SectionFile(folder, *name).c_str()) == 1 ? 1 : 0;
        if (secUsed != nullptr) qmprep::BoundedCopy(secUsed, name->c_str(), kSecUsedSize);
        return answer;
    });
}
