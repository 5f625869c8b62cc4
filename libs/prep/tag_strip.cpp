/*
 * Edits tagged text in the caller's buffer: a removal closes its gap by moving the rest of the
 * text down, so pointers past the removed part no longer mark the same characters.
 * StripTagsAndNormalize runs the whole chain, with StripTags dropping the deletion spans and the
 * known tags before the entities are converted, so a bracket that comes out of an entity is not
 * taken for a tag. The settings for that last step are read on demand and shared through one cache
 * guarded by its mutex.
 */
#include "libs/prep/tag_strip.h"

#include <cstring>
#include <functional>

#include "libs/prep/prep_settings.h"
#include "libs/prep/tag_table.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/xml_entities.h"
#include "platform/state.h"

namespace qmprep {
namespace {

// The ranges overlap, hence memmove; the extra byte carries the terminator along.
void RemoveRange(char* from, const char* to) { std::memmove(from, to, std::strlen(to) + 1); }

// From the start: at each ">", the last "<" before it (after the scan position) opens a
// tag; a tag the test accepts goes and the scan goes on at its place, else the scan goes
// on after the ">".
void RemoveTagsWhere(char* text, const std::function<bool(const char*)>& remove) {
    char* at = text;
    for (char* close = std::strchr(at, '>'); close != nullptr; close = std::strchr(at, '>')) {
        char* open = nullptr;
        for (char* p = at; p < close; ++p)
            if (*p == '<') open = p;
        if (open != nullptr && remove(open)) {
            RemoveRange(open, close + 1);
            // A "<" left of the removed tag now lies behind the scan: in "a<<B>c>", with "<B>"
            // accepted, the first "<" cannot pair with the last ">".
            at = open;
        } else {
            at = close + 1;
        }
    }
}

bool IsWhite(char c) { return c == kBreakMarker || c == '\n' || c == ' ' || c == '\t'; }

}  // namespace

int32_t StripThisTag(char* text, int32_t state, const char* tail) {
    if (text == nullptr || tail == nullptr || tail[0] == '\0') return state;
    const std::size_t tailLength = std::strlen(tail);
    char* removal = nullptr;
    for (char* at = std::strstr(text, tail); at != nullptr; at = std::strstr(at, tail)) {
        const bool closing = at > text && at[-1] == '/';
        if (!closing) {
            // Only the first opening tag is kept as the start: "a<DEL>b<DEL>c</DEL>d" is cut from
            // index 1 through the first closing tag and leaves "ad".
            if (removal == nullptr) removal = at > text ? at - 1 : at;
            state = 1;
            at += tailLength;
            continue;
        }
        char* start = removal != nullptr ? removal : (at - 1 > text ? at - 2 : text);
        RemoveRange(start, at + tailLength);
        removal = nullptr;
        state = 0;
        at = start;
    }
    if (removal != nullptr) *removal = '\0';
    return state;
}

void StripTags(char* text) {
    if (text == nullptr) return;
    // The spans go first: if the pass below took the DEL tags, the deleted text could no longer be
    // told from the kept text.
    StripThisTag(text, 1, "DEL>");
    RemoveTagsWhere(text, [](const char* tag) { return TagNumber(tag) != 0; });
}

void RemoveTagLeaveText(char* text, const char* name) {
    if (text == nullptr || text[0] == '\0' || name == nullptr || name[0] == '\0') return;
    const std::size_t length = std::strlen(name);
    RemoveTagsWhere(text, [name, length](const char* tag) {
        // The name is compared as a prefix, so "B" also takes "<BRK/>".
        const char* tagName = tag[1] == '/' ? tag + 2 : tag + 1;
        return std::strncmp(tagName, name, length) == 0;
    });
}

NormalizeCache& NormalizeSettings() {
    static NormalizeCache cache;
    static const win::ModuleState reset([] {
        std::lock_guard lock(cache.mutex);
        cache.convertBreaks = -1;
        cache.xmlFormRead = false;
    });
    return cache;
}

int32_t StripTagsAndNormalize(char* text, int32_t size, int32_t xml) {
    NormalizeCache& cache = NormalizeSettings();
    bool convertBreaks = false;
    {
        std::lock_guard lock(cache.mutex);
        if (cache.convertBreaks == -1) cache.convertBreaks = ReadSetting(Setting::ConvertBreaks, 0);
        convertBreaks = cache.convertBreaks != 0;
        if (xml == -1) {
            // Later calls take the flag as it stands, so a value set elsewhere after the first
            // read is kept.
            if (!cache.xmlFormRead) Flags().xmlForm = ReadSetting(Setting::UseXmlFormat);
            cache.xmlFormRead = true;
            xml = Flags().xmlForm;
        }
    }
    if (text == nullptr || size < 1) return 0;
    StripTags(text);
    if (xml == 0) {
        ConvertXMLEntities(text, 0);
        return 1;
    }
    ConvertXMLEntities(text, 3);
    return CreateXMLEntities(text, size, convertBreaks, false);
}

int32_t HasTextOrDigits(const char* text) {
    if (text == nullptr) return 0;
    for (; *text != '\0'; ++text) {
        const char c = *text;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return 1;
    }
    return 0;
}

void TrimWS(char* text) {
    if (text == nullptr || text[0] == '\0') return;
    std::size_t length = std::strlen(text);
    while (length > 0 && IsWhite(text[length - 1])) text[--length] = '\0';
    // An all-white text is already empty here, and the terminator stops this scan.
    const char* start = text;
    while (IsWhite(*start)) ++start;
    RemoveRange(text, start);
}

}  // namespace qmprep
