/*
 * Reads single tagged fields out of section text and copies section files without their include
 * tag. GetWord does the basic extraction, with optional flattening of line breaks. ReadTaggedField
 * adds the replacement texts and the clean-up, and ReadFileHeadField applies it to the start of a
 * file. Text loaded from a file is held in a global buffer that the loading function frees before
 * it returns.
 */
#include "libs/prep/tag_fields.h"

#include <cstring>
#include <string>
#include <string_view>

#include "libs/common/format.h"
#include "libs/prep/prep_strings.h"
#include "libs/prep/shared/bounded_copy.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/text_checks.h"

namespace qmprep {
namespace {

constexpr int32_t kShortWarningLimit = 75;
constexpr int32_t kHeadBytes = 3000;
constexpr std::size_t kIncludeCut = 11;

// The warning GetWord gives for a field longer than maxLen.
void WriteLengthWarning(char* out, const char* openTag, int32_t maxLen) {
    if (maxLen < 1) return;
    // The full sentence takes 71 characters with a five-character tag and a two-digit limit, so
    // smaller fields get the loaded string instead.
    if (maxLen <= kShortWarningLimit) {
        LoadPrepString(kStringTooManyCharacters, out, maxLen);
        return;
    }
    const std::string warning =
        qmcommon::Format("WARNING: Text in %s tags exceeds the maximum length of %d characters", openTag, maxLen);
    BoundedCopy(out, warning.c_str(), static_cast<std::size_t>(maxLen) + 1);
}

// Removes every `separator` with a blank just before it (not at the start) or just after
// it when `removeBesideBlank`, and turns every other into one blank.
void FlattenSeparator(std::string& text, std::string_view separator, bool removeBesideBlank) {
    // The search resumes at the same offset because the text behind a removed separator moves
    // there. With removal on, two line feeds between words become one blank: the first turns into
    // a blank, and the second then stands beside it and goes.
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at)) {
        const std::size_t end = at + separator.size();
        const bool besideBlank = (at > 0 && text[at - 1] == ' ') || (end < text.size() && text[end] == ' ');
        text.replace(at, separator.size(), removeBesideBlank && besideBlank ? "" : " ");
    }
}

void Flatten(char* out, bool joinLines) {
    std::string text(out);
    // Carriage returns go first, together with a line feed right behind them, so the next step
    // sees only the remaining line feeds.
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.erase(at, at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
    FlattenSeparator(text, "\n", joinLines);
    FlattenSeparator(text, std::string_view(&kBreakMarker, 1), true);
    FlattenSeparator(text, kBreakTag, true);
    // Fits the caller's buffer, since no step makes the text longer.
    std::memcpy(out, text.c_str(), text.size() + 1);
}

// Whether `tag` begins anywhere in [from, before): the search reads only as far past `before`
// as a match starting before it could reach, and never past the end of the text.
bool BeginsBefore(const char* from, const char* before, std::string_view tag) {
    // One character less than the tag keeps a match starting at `before` itself out: for "<PRT>"
    // at most four characters are read beyond it.
    const std::size_t reach = strnlen(before, tag.size() - 1);
    return std::string_view(from, static_cast<std::size_t>(before - from) + reach).find(tag) != std::string_view::npos;
}

}  // namespace

char* GetWord(char* text, char* out, const char* openTag, const char* closeTag, const char* stopTag, int32_t maxLen,
              bool flatten, bool joinLines) {
    if (out == nullptr) return nullptr;
    out[0] = '\0';
    if (text == nullptr || Empty(openTag) || Empty(closeTag)) return nullptr;
    char* open = std::strstr(text, openTag);
    if (open == nullptr) return nullptr;
    // A field that opens only after the stop tag counts as absent.
    if (!Empty(stopTag) && BeginsBefore(text, open, stopTag)) return nullptr;
    char* start = open + std::strlen(openTag);
    char* close = std::strstr(start, closeTag);
    if (close == nullptr) return nullptr;
    // A second opening tag before the closing one means the first was never closed, so nothing is
    // returned.
    if (BeginsBefore(start, close, openTag)) return nullptr;
    char* after = close + std::strlen(closeTag);
    const auto length = static_cast<std::size_t>(close - start);
    // An overlong field still returns the position after it, so a caller can read on; out then
    // holds the warning, or stays empty when maxLen is below 1.
    if (maxLen < 0 || length > static_cast<std::size_t>(maxLen)) {
        WriteLengthWarning(out, openTag, maxLen);
        return after;
    }
    std::memcpy(out, start, length);
    out[length] = '\0';
    if (flatten) Flatten(out, joinLines);
    return after;
}

int32_t ReadTaggedField(uint32_t flags, uint32_t mask, const char* text, char* out, const char* openTag,
                        const char* closeTag, int32_t maxLen, const char* missingText, const char* skippedText) {
    if (Empty(text) || out == nullptr || openTag == nullptr || closeTag == nullptr || missingText == nullptr ||
        skippedText == nullptr || maxLen < 0)
        return 0;
    out[0] = '\0';
    const auto room = static_cast<std::size_t>(maxLen) + 1;
    if ((flags & mask) == 0) {
        BoundedCopy(out, skippedText, room);
        return 0;
    }
    // The cast is sound because GetWord only reads the text. Stopping at "<PRT>" confines the
    // search to what stands before the first Part.
    if (GetWord(const_cast<char*>(text), out, openTag, closeTag, "<PRT>", maxLen, true, true) == nullptr) {
        BoundedCopy(out, missingText, room);
        return 0;
    }
    StripTagsAndNormalize(out, maxLen, -1);
    TrimWS(out);
    // A field of nothing but tags or blanks gives 0 with out empty, not the missing text.
    return out[0] != '\0' ? 1 : 0;
}

int32_t ReadFileHeadField(const char* path, const char* tag, char* buffer, int32_t size) {
    if (Empty(path) || Empty(tag) || buffer == nullptr || size < 1) return 0;
    buffer[0] = '\0';
    int32_t headSize = kHeadBytes;
    char* text = LoadTextFile(nullptr, path, nullptr, &headSize, true);
    if (text == nullptr) return 0;
    // A longer name is cut to three characters, so "TITLE" looks for "<TIT>".
    const std::string name(tag, strnlen(tag, 3));
    const std::string openTag = "<" + name + ">";
    // Equal flag and mask keep the field switched on, and the empty texts leave the buffer empty
    // when it is not found.
    const std::string closeTag = "</" + name + ">";
    const int32_t found = ReadTaggedField(1, 1, text, buffer, openTag.c_str(), closeTag.c_str(), size - 1, "", "");
    FreeGlobalBuffer(text);
    return found;
}

int32_t CopySection(const char* pathFrom, const char* pathTo) {
    if (Empty(pathFrom) || Empty(pathTo)) return -1;
    char* text = LoadTextFile(nullptr, pathFrom, nullptr, nullptr, false);
    if (text == nullptr) return -1;
    char* include = std::strstr(text, "<&INC FILE=");
    // The plain form is tried only when the "&" form is nowhere in the text, and a single tag is
    // removed.
    if (include == nullptr) include = std::strstr(text, "<INC FILE=");
    if (include != nullptr) {
        const char* close = std::strchr(include, '>');
        // Without a ">" the cut is at most eleven characters, the length of "<&INC FILE=", and
        // stops at the end of the text.
        const char* end = close != nullptr ? close + 1 : include + strnlen(include, kIncludeCut);
        // The ranges overlap, which memmove allows; the extra byte carries the terminator along.
        std::memmove(include, end, std::strlen(end) + 1);
    }
    const int32_t saved = SaveTextFile(text, nullptr, pathTo, nullptr, false);
    FreeGlobalBuffer(text);
    return saved != 0 ? 0 : -1;
}

}  // namespace qmprep
