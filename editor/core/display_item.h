#pragma once
// The record the draft printer reads the text through, one display item at a time.
#include <cstdint>
#include <string>

namespace editor {

class StackEntry;

struct DisplayItem {
    std::string text;               // at most 209 characters
    std::string tabText;            // what a tab mark prints as; the printer keeps it
    int headStart = -1;             // a THD inside a TBL: the start of its content
    int headEnd = -1;               // and the offset of its end marker
    StackEntry* element = nullptr;  // the element that changes formatting, or none
    std::int32_t lineBreak = 0;
    std::int32_t pageBreak = 0;    // PGE
    std::int32_t need = 0;         // NED
    std::int32_t inTable = 0;      // inside an unformatted table (TBL)
    std::int32_t inReference = 0;  // inside SRF or RID text
};

}  // namespace editor
