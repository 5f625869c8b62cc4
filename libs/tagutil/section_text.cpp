/*
 * Finds numbers in section text, loads section files into memory, shifts blanks around a number
 * about to be replaced, and reads lines from open streams. Both line readers run through one loop
 * that differs only in the function fetching the raw piece, so end-of-text and layout handling
 * stay the same for both. AdjustLeadingBlanks changes only blanks and positions; the caller writes
 * the new number afterwards, at the updated pos. Nothing is kept between calls except the stream's
 * own position.
 */
#include "libs/tagutil/section_text.h"

#include <algorithm>
#include <cstring>

#include "libs/common/format.h"
#include "libs/prep/shared/sgml_line.h"
#include "platform/file_io.h"
#include "platform/memory.h"

namespace tagutil {

namespace {

constexpr char kEndOfText = '\x1A';
constexpr char kLayoutLine[] = "..LAYOUT";
constexpr std::size_t kLoadRoom = 200;
// AdjustLeadingBlanks leaves the first characters of the text alone and looks back no
// further than this; a shrinking number gets at most kMaxInserted blanks.
constexpr std::size_t kProtectedStart = 20;
constexpr std::size_t kMaxLookBack = 150;
constexpr std::size_t kMaxInserted = 20;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Printable and not a blank, in ASCII.
bool IsWordChar(char c) { return c > ' ' && c < '\x7F'; }

bool StartsWithNoCaseAt(const char* text, const char* pattern) {
    for (; *pattern != '\0'; ++text, ++pattern)
        if (*text == '\0' || Lower(*text) != Lower(*pattern)) return false;
    return true;
}

using LineReader = char* (*)(char*, int, std::FILE*);

char* ReadFgetsLine(char* buffer, int size, std::FILE* stream) { return std::fgets(buffer, size, stream); }

char* ReadLineWith(LineReader reader, char* buffer, int size, std::FILE* stream, bool skipLayout) {
    // A size of 1 leaves room for the terminator only, so no read could ever advance.
    if (buffer == nullptr || stream == nullptr || size < 2) return nullptr;
    for (;;) {
        if (reader(buffer, size, stream) == nullptr) return nullptr;
        if (buffer[0] == '\0' || buffer[0] == kEndOfText) return nullptr;
        if (char* end = std::strchr(buffer, kEndOfText)) {
            // With the mark pushed back, the next call reads a piece beginning with it and returns
            // null, so the text before the mark is still delivered first.
            std::ungetc(static_cast<unsigned char>(kEndOfText), stream);
            *end = '\0';
        }
        if (!skipLayout || std::strncmp(buffer, kLayoutLine, sizeof kLayoutLine - 1) != 0) return buffer;
    }
}

// The length of the file, or -1; the stream is left at its start.
long StreamLength(std::FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(stream);
    std::rewind(stream);
    return length;
}

}  // namespace

const char* FindTextNoCasePtr(const char* text, const char* pattern) {
    // An empty pattern would otherwise match at the first character, because the comparison loop
    // would never run.
    if (text == nullptr || pattern == nullptr || *pattern == '\0') return nullptr;
    for (const char* p = text; *p != '\0'; ++p)
        if (StartsWithNoCaseAt(p, pattern)) return p;
    return nullptr;
}

int32_t FindTextNoCase(const char* text, const char* pattern) {
    const char* found = FindTextNoCasePtr(text, pattern);
    return found == nullptr ? -1 : static_cast<int32_t>(found - text);
}

char* LoadFileByFormat(const char* fmt, const char* first, const char* second, int32_t count) {
    const auto path = qmcommon::FormatTexts(fmt, {first, second});
    if (!path) return nullptr;
    std::FILE* stream = win::OpenFile(*path, "rb");
    if (stream == nullptr) return nullptr;
    std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::size_t room = 0;
    if (count <= 0) {
        const long length = StreamLength(stream);
        if (length < 0) {
            std::fclose(stream);
            return nullptr;
        }
        wanted = static_cast<std::size_t>(length);
        room = kLoadRoom;
    }
    // LPTR zeroes the block and the extra byte is never read into, so the copy is terminated even
    // after a short read. A 1000-byte file with count 0 gets 1201 bytes.
    auto* copy = static_cast<char*>(win::LocalAlloc(win::LPTR, wanted + room + 1));
    if (copy != nullptr) std::fread(copy, 1, wanted, stream);
    std::fclose(stream);
    return copy;
}

void AdjustLeadingBlanks(std::string& text, std::size_t& pos, std::size_t& end, std::size_t oldLen,
                         std::size_t newLen) {
    if (pos <= kProtectedStart || pos >= text.size() || oldLen == newLen) return;
    // The limit is never below 20, so the unsigned index can step down to limit - 1 without
    // wrapping.
    const std::size_t limit = pos > kProtectedStart + kMaxLookBack ? pos - kMaxLookBack : kProtectedStart;
    // Back over the word that holds the occurrence, then over the blanks in front of it.
    std::size_t i = pos;
    while (i >= limit && IsWordChar(text[i])) --i;
    std::size_t blanks = 0;
    while (i >= limit && text[i] == ' ') {
        ++blanks;
        --i;
    }
    const bool stoppedOnWord = i >= limit && IsWordChar(text[i]);
    // A lone blank after a word gives 0 and the text stays unchanged, even for a shrinking number.
    // Blanks that follow a line feed separate no words, so all of them count.
    const std::size_t removable = stoppedOnWord && blanks > 0 ? blanks - 1 : blanks;
    if (removable == 0) return;
    const std::size_t runStart = i + 1;
    if (newLen < oldLen) {
        const std::size_t inserted = std::min(oldLen - newLen, kMaxInserted);
        text.insert(runStart, inserted, ' ');
        pos += inserted;
        end += inserted;
    } else {
        // Going from 5 to 8 characters with four blanks after a word: 3 are removable, 3 go, and
        // pos and end drop by 3. The longer number then ends in its old column.
        const std::size_t removed = std::min(newLen - oldLen, removable);
        text.erase(runStart, removed);
        pos -= removed;
        end -= removed;
    }
}

char* ReadListLine(char* buffer, int size, std::FILE* stream, bool skipLayout) {
    return ReadLineWith(ReadFgetsLine, buffer, size, stream, skipLayout);
}

char* ReadSectionLine(char* buffer, int size, std::FILE* stream, bool skipLayout) {
    return ReadLineWith(qmprep::ReadSgmlLine, buffer, size, stream, skipLayout);
}

}  // namespace tagutil
