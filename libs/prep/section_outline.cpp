#include "libs/prep/section_outline.h"

#include <cstring>
#include <vector>

namespace qmprep {
namespace {

std::vector<IndexEntryView>& Entries() {
    static std::vector<IndexEntryView> entries;
    return entries;
}

}  // namespace

SectionNumbering BeginSectionNumbering(const char* text, uint32_t option) {
    SectionNumbering numbering;
    if (text == nullptr || *text == '\0') return numbering;
    numbering.mode = std::strstr(text, "<MTA NAME=\"AUTONUMBER\" CONTENT=\"TRUE\"/>") == nullptr ? 1
                     : (option & 0x40000000) != 0                                            ? 12
                                                                                             : 2;
    numbering.automatic = numbering.mode > 1;
    return numbering;
}

void RenumberParagraphs(char*, int32_t) {}

void BuildIndex(char* text, int32_t) {
    Entries().clear();
    if (text == nullptr) return;
    const std::size_t length = std::strlen(text);
    Entries().push_back({text, "Before Part 1", -1});
    Entries().push_back({text + (length > 0 ? length - 1 : 0), "End", -1});
}

void FreeIndex() {
    Entries().clear();
}

IndexView CurrentIndex() {
    return Entries();
}

}  // namespace qmprep
