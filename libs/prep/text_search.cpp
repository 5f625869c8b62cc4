/*
 * Plain scans over zero-terminated text that keep no state between calls. The searches return
 * pointers into the caller's text, good only until that text is edited or freed. FindLast is
 * FindLastBefore with the end of the text as its position. The edits close gaps in place, so a
 * text can only get shorter and needs no extra room.
 */
#include "libs/prep/text_search.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "libs/prep/text_checks.h"

namespace qmprep {
namespace {

std::string Alphanumerics(const char* text) {
    std::string out;
    for (; *text != '\0'; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (std::isalnum(c) != 0) out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// Removes every occurrence of `tag` from the text in place.
void RemoveAll(char* text, const char* tag) {
    const std::size_t length = std::strlen(tag);
    // The search resumes at the gap itself, since the text moved there may begin with the next
    // tag. The tag must not be empty: strstr would then match at the same place for ever.
    for (char* at = std::strstr(text, tag); at != nullptr; at = std::strstr(at, tag))
        std::memmove(at, at + length, std::strlen(at + length) + 1);
}

}  // namespace

const char* SkipChars(const char* text, char c) {
    if (text == nullptr) return nullptr;
    while (*text == c && *text != '\0') ++text;
    return text;
}

const char* FindLast(const char* text, const char* search) {
    return Empty(text) ? nullptr : FindLastBefore(text, search, text + std::strlen(text));
}

const char* FindLastBefore(const char* text, const char* search, const char* position) {
    if (Empty(text) || position == nullptr || position < text) return nullptr;
    // Settled here because rfind would place an empty search text at the end, not at the start.
    if (Empty(search)) return text;
    // The view stops at `position`, so a match must end by there: in "abcabc" with position 5 the
    // view is "abcab", and "abc" is found at 0, not at 3.
    const std::string_view before(text, static_cast<std::size_t>(position - text));
    const std::size_t at = before.rfind(search);
    return at == std::string_view::npos ? nullptr : text + at;
}

int CompareAlphanumeric(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b ? 0 : -1;
    // "03 30-00" and "033000" both reduce to "033000" and so compare equal.
    return Alphanumerics(a) == Alphanumerics(b) ? 0 : -1;
}

bool IsBareFileName(const char* name) {
    if (Empty(name)) return false;
    const std::string_view text(name);
    return text.find_first_of("\\/:") == std::string_view::npos && text.find("..") == std::string_view::npos;
}

void RemoveDelAndAddTags(char* text) {
    if (text == nullptr) return;
    for (char* del = std::strstr(text, "<DEL>"); del != nullptr; del = std::strstr(del, "<DEL>")) {
        const char* end = std::strstr(del, "</DEL>");
        if (end == nullptr) {
            *del = '\0';
            break;
        }
        end += std::strlen("</DEL>");
        std::memmove(del, end, std::strlen(end) + 1);
    }
    RemoveAll(text, "<ADD>");
    RemoveAll(text, "</ADD>");
}

const char* FindTagText(const char* text, char* out, const char* openTag, const char* closeTag, const char* stopTag,
                        std::size_t maxLength, bool dropCr) {
    if (out == nullptr) return nullptr;
    *out = '\0';
    if (text == nullptr || Empty(openTag) || Empty(closeTag)) return nullptr;
    const char* open = std::strstr(text, openTag);
    if (open == nullptr) return nullptr;
    if (!Empty(stopTag)) {
        const char* stop = std::strstr(text, stopTag);
        if (stop != nullptr && stop < open) return nullptr;
    }
    const char* start = open + std::strlen(openTag);
    const char* close = std::strstr(start, closeTag);
    if (close == nullptr) return nullptr;
    // A second opening tag before the close means the first was left open: "<A>x<A>y</A>" gives
    // null, not "x<A>y".
    const char* nextOpen = std::strstr(start, openTag);
    if (nextOpen != nullptr && nextOpen < close) return nullptr;
    const auto length = static_cast<std::size_t>(close - start);
    // An equal length is refused too, which leaves room for the NUL. Carriage returns count here
    // even when they are dropped below.
    if (length >= maxLength) return nullptr;
    char* to = out;
    for (const char* from = start; from < close; ++from)
        if (!(dropCr && *from == '\r')) *to++ = *from;
    *to = '\0';
    return open;
}

}  // namespace qmprep
