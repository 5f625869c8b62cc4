/*
 * Finds tags and their texts in a stream read line by line, including texts that run on over later
 * lines. The readers note or work out a stream position before reading ahead, so that a failed
 * search can put the stream back. GetTagTextFromStream merely looks ahead and restores the
 * position on success too, while FindInStream and ReadTagTextAcrossLines leave the stream after
 * what they found. The small helpers join lines and cut texts at break marks.
 */
#include "libs/prep/stream_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "libs/prep/shared/bounded_copy.h"
#include "libs/prep/shared/sgml_line.h"
#include "libs/prep/tagged_files.h"

namespace qmprep {
namespace {

constexpr std::size_t kWorkLineLimit = 1023;
constexpr std::size_t kLongText = 512;

// A null or empty part counts as not held, so a caller can pass no stop tag and the search never
// stops for one.
bool Holds(const std::string& text, const char* part) {
    return part != nullptr && *part != '\0' && text.find(part) != std::string::npos;
}

// At the end of the stream the line keeps its old content.
bool NextLine(std::FILE* stream, std::string& line) {
    char buffer[kRunOnLineSize] = {};
    if (ReadSgmlLine(buffer, sizeof buffer, stream) == nullptr) return false;
    line = buffer;
    return true;
}

// A line's closing line feed as a blank, or dropped after a blank or ">" or alone.
std::string JoinedLine(std::string line) {
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
        if (!line.empty() && line.back() != ' ' && line.back() != '>') line += ' ';
    }
    return line;
}

// Cuts the text at its last occurrence of `part`.
void CutAtLast(std::string& text, std::string_view part) {
    if (const std::size_t at = text.rfind(part); at != std::string::npos) text.resize(at);
}

void CutAtFirst(std::string& text, std::string_view part) {
    if (const std::size_t at = text.find(part); at != std::string::npos) text.resize(at);
}

std::string WithoutLeadingBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The first line feed of a short text: dropped after a blank, else a blank.
void JoinFirstLineFeed(std::string& text) {
    const std::size_t at = text.find('\n');
    if (at == std::string::npos) return;
    // Both "a\nb" and "a \nb" become "a b".
    if (at > 0 && text[at - 1] == ' ') text.erase(at, 1);
    else text[at] = ' ';
}

}  // namespace

char* FindInStream(std::FILE* stream, char* line, int size, const char* search, const char* stop) {
    if (stream == nullptr || line == nullptr || search == nullptr || *search == '\0') return nullptr;
    const long start = std::ftell(stream);
    while (ReadSgmlLine(line, size, stream) != nullptr) {
        char* found = std::strstr(line, search);
        const char* stopAt = stop != nullptr && *stop != '\0' ? std::strstr(line, stop) : nullptr;
        // When both occur in one line, the earlier one decides: a stop after the search text is
        // ignored.
        if (stopAt != nullptr && (found == nullptr || stopAt < found)) break;
        if (found != nullptr) return found;
    }
    std::clearerr(stream);
    std::fseek(stream, start, SEEK_SET);
    return nullptr;
}

const char* GetTagTextFromStream(std::FILE* stream, const char* line, const char* openTag, const char* closeTag,
                                 char* out, std::size_t outSize) {
    if (out == nullptr || outSize == 0) return nullptr;
    *out = '\0';
    if (stream == nullptr || line == nullptr || openTag == nullptr || *openTag == '\0' || closeTag == nullptr ||
        *closeTag == '\0')
        return nullptr;
    const char* open = std::strstr(line, openTag);
    if (open == nullptr) return nullptr;
    const char* start = open + std::strlen(openTag);
    std::string text;
    const char* result = nullptr;
    if (const char* close = std::strstr(start, closeTag)) {
        text.assign(start, close);
        result = close + std::strlen(closeTag);
    } else {
        const long noted = std::ftell(stream);
        std::string next;
        std::string more;
        // The second line is read just when the first lacks the closing tag.
        if (NextLine(stream, next) && !Holds(next, closeTag) && NextLine(stream, more)) next = JoinedLine(next) + more;
        std::clearerr(stream);
        std::fseek(stream, noted, SEEK_SET);
        const std::size_t closeAt = next.find(closeTag);
        const std::size_t reopen = next.find(openTag);
        // A missing second opening tag gives npos, the largest value, so the comparison rejects
        // the text just when the tag opens again before it closes.
        if (closeAt == std::string::npos || reopen < closeAt) return nullptr;
        // "ab\n" followed by "  cd" gives "ab cd": the line feed becomes one blank and the leading
        // blanks go.
        text = JoinedLine(start) + WithoutLeadingBlanks(next.substr(0, closeAt));
        result = line + std::strlen(line);
    }
    CutAtLast(text, std::string_view(&kBreakMarker, 1));
    CutAtLast(text, kBreakTag);
    BoundedCopy(out, text.c_str(), outSize);
    return result;
}

int ReadTagTextAcrossLines(std::FILE* stream, char* line, std::size_t lineSize, const char* openTag,
                           const char* closeTag, const char* stopTag, std::size_t maxLength, bool skipBlanks) {
    if (stream == nullptr || line == nullptr || lineSize < kRunOnLineSize || openTag == nullptr || *openTag == '\0' ||
        closeTag == nullptr || *closeTag == '\0')
        return 0;
    // Reckons the start of the line from its length, so the stream must stand directly after the
    // line that the caller passes.
    const long lineStart = std::max(0L, std::ftell(stream) - static_cast<long>(std::strlen(line)));
    std::string work(line, std::min(std::strlen(line), kWorkLineLimit));
    bool found = false;
    std::string text;
    while (!Holds(work, openTag)) {
        // If the stream ends here, work still holds a line without the opening tag, so the check
        // below fails and the stream is put back.
        if (!NextLine(stream, work) || Holds(work, stopTag)) break;
    }
    if (Holds(work, openTag)) {
        text = work.substr(work.find(openTag) + std::strlen(openTag));
        // One byte of the line is kept for the terminator, so an accepted text fits without being
        // cut.
        const std::size_t limit = std::min(maxLength, lineSize - 1);
        std::string next;
        while (!Holds(text, closeTag) && !Holds(text, stopTag) && text.size() <= limit && NextLine(stream, next))
            text += skipBlanks ? WithoutLeadingBlanks(next) : next;
        const std::size_t close = text.find(closeTag);
        found = close != std::string::npos && close <= limit && !Holds(text.substr(0, close), stopTag);
        if (found) {
            const std::size_t after = close + std::strlen(closeTag);
            // Steps back over what was read behind the closing tag: for "abc</T>xy" the tag ends
            // at 7 of 9 characters, so the stream moves back 2.
            std::fseek(stream, -static_cast<long>(text.size() - after), SEEK_CUR);
            text.resize(close);
        }
    }
    if (!found) {
        std::clearerr(stream);
        std::fseek(stream, lineStart, SEEK_SET);
        char again[kRunOnLineSize] = {};
        // If nothing can be read, the null source makes BoundedCopy leave the line empty.
        BoundedCopy(line, ReadSgmlLine(again, sizeof again, stream), lineSize);
        return 0;
    }
    // Texts with a larger limit keep their break marks and line feeds.
    if (maxLength < kLongText) {
        CutAtFirst(text, std::string_view(&kBreakMarker, 1));
        CutAtFirst(text, kBreakTag);
        JoinFirstLineFeed(text);
    }
    BoundedCopy(line, text.c_str(), lineSize);
    return 1;
}

}  // namespace qmprep
