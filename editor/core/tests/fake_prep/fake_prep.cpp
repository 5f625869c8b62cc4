// A stand-in for the print-preparation library with three text exports: StripTags drops
// everything from "<" to ">", StripTagsAndNormalize also turns "&amp;" into "&", and
// ConvertXMLEntities decodes "&amp;", "&lt;", "&gt;", "&apos;" and "&quot;" in place.
#include <cstring>
#include <string>

#include "libs/abi/QmPrep32.h"

namespace {

void Decode(char* text) {
    static const char* const kFrom[] = {"&amp;", "&lt;", "&gt;", "&apos;", "&quot;"};
    static const char kTo[] = {'&', '<', '>', '\'', '"'};
    std::string out;
    for (const char* p = text; *p != '\0';) {
        bool done = false;
        for (int i = 0; i < 5 && !done; ++i) {
            std::size_t n = std::strlen(kFrom[i]);
            if (std::strncmp(p, kFrom[i], n) == 0) {
                out += kTo[i];
                p += n;
                done = true;
            }
        }
        if (!done) out += *p++;
    }
    std::memcpy(text, out.c_str(), out.size() + 1);
}

}  // namespace

QM_EXPORT int32_t QMAPI StripTags(char* buffer) {
    std::string out;
    bool inTag = false;
    for (const char* p = buffer; *p != '\0'; ++p) {
        if (*p == '<') inTag = true;
        else if (*p == '>') inTag = false;
        else if (!inTag) out += *p;
    }
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return 1;
}

QM_EXPORT int32_t QMAPI StripTagsAndNormalize(char* buffer, int32_t, int32_t) {
    StripTags(buffer);
    Decode(buffer);
    return 1;
}

QM_EXPORT void QMAPI ConvertXMLEntities(char* buffer, int32_t) { Decode(buffer); }
