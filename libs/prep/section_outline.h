#pragma once
// The numbering of the section being processed, as the pipeline, its checks and its
// table of contents use it: the numbering mode and the subpart index.
#include <cstdint>

#include "libs/prep/reports.h"

namespace qmprep {

struct SectionNumbering {
    int32_t mode = 0;
    bool automatic = false;
};

// Clears the numbering state and sets its mode from the text and the Option word.
SectionNumbering BeginSectionNumbering(const char* text, uint32_t option);

// Renumbers the paragraphs of a section with fixed numbering in place (buffer of `size`).
void RenumberParagraphs(char* text, int32_t size);

// Builds the subpart index of the text (numbering the subparts in automatic numbering)
// and frees it.
void BuildIndex(char* text, int32_t size);
void FreeIndex();

// The entries of the index built last.
IndexView CurrentIndex();

}  // namespace qmprep
