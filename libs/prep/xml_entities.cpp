/*
 * Converts in place by walking the buffer with strpbrk and moving the tail at a match. Both
 * directions share one table: decoding looks up a row by its text and writes its character, while
 * encoding uses the same lookup to step over entities already there. The row order is part of the
 * interface, since callers pass a row number as start and EncodingOf picks rows by index.
 */
#include "libs/prep/xml_entities.h"

#include <array>
#include <cstring>
#include <string_view>

#include "libs/prep/tag_table.h"
#include "libs/prep/tagged_files.h"

namespace qmprep {
namespace {

struct EntityRow {
    std::string_view text;
    char character;
};

constexpr std::array<EntityRow, 7> kEntities{{
    {"&amp;", '&'},
    {"&lt;", '<'},
    {"&gt;", '>'},
    {"&apos;", '\''},
    {"&quot;", '"'},
    {"<BRK/>", kBreakMarker},
    {"\xA0", ' '},
}};

// The row of the table from `start` whose text begins at `at`, or null.
const EntityRow* EntityAt(const char* at, std::size_t start) {
    for (std::size_t row = start; row < kEntities.size(); ++row)
        if (std::strncmp(at, kEntities[row].text.data(), kEntities[row].text.size()) == 0) return &kEntities[row];
    return nullptr;
}

std::string_view EncodingOf(char c) {
    switch (c) {
        case '&':
            return kEntities[0].text;
        case '<':
            return kEntities[1].text;
        case '>':
            return kEntities[2].text;
        default:
            return kEntities[5].text;
    }
}

}  // namespace

void ConvertXMLEntities(char* text, int32_t start) {
    if (text == nullptr || start < 0 || start >= static_cast<int32_t>(kEntities.size())) return;
    for (char* at = std::strpbrk(text, "&<\xA0"); at != nullptr; at = std::strpbrk(at + 1, "&<\xA0")) {
        // With start 0, "&amp;lt;" becomes "&lt;" and is not decoded again, because the search
        // resumes after the new "&". With start 1 it stays as it is.
        const EntityRow* row = EntityAt(at, static_cast<std::size_t>(start));
        if (row == nullptr) continue;
        *at = row->character;
        const std::size_t length = row->text.size();
        std::memmove(at + 1, at + length, std::strlen(at + length) + 1);
    }
}

int32_t CreateXMLEntities(char* text, int32_t size, bool breaksToTags, bool leaveTags) {
    if (text == nullptr || text[0] == '\0' || size < 1) return 0;
    constexpr const char* kEncoded = "&<>\x14";
    std::size_t length = std::strlen(text);
    for (char* at = std::strpbrk(text, kEncoded); at != nullptr; at = std::strpbrk(at, kEncoded)) {
        if (const EntityRow* row = *at == '>' ? nullptr : EntityAt(at, 0)) {
            at += row->text.size();
            continue;
        }
        if (*at == '<' && leaveTags && TagNumber(at) != 0) {
            // A known tag is skipped whole; if it has no end, the rest of the text stays
            // unencoded.
            at = std::strchr(at, '>');
            if (at == nullptr) return 1;
            ++at;
            continue;
        }
        if (*at == kBreakMarker && !breaksToTags) {
            ++at;
            continue;
        }
        const std::string_view encoded = EncodingOf(*at);
        // The length leaves out the NUL, but one character gives way, so the sum includes it:
        // "a&b" needs 3 + 5 = 8 bytes.
        if (length + encoded.size() > static_cast<std::size_t>(size)) return 0;
        std::memmove(at + encoded.size(), at + 1, std::strlen(at + 1) + 1);
        std::memcpy(at, encoded.data(), encoded.size());
        length += encoded.size() - 1;
        at += encoded.size();
    }
    return 1;
}

}  // namespace qmprep
