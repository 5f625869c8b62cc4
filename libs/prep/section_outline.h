#pragma once
// The numbering of the section being processed as the pipeline, its checks and its
// table of contents read it: the numbering mode and the subpart index, whose entries
// point into the section text as it stands.
#include <cstdint>

#include "libs/prep/reports.h"
#include "libs/prep/section_buffer.h"

namespace qmprep {

struct SectionNumbering {
    int32_t mode = 0;
    bool automatic = false;
};

// Clears the library's numbering state and sets its mode from the text and Option word.
SectionNumbering BeginSectionNumbering(const char* text, uint32_t option);

// Renumbers the subparts of a section with fixed numbering.
void RenumberParagraphs(SectionBuffer& section);

// Builds the subpart index of the section (numbering its subparts in automatic
// numbering), and frees it.
void BuildIndex(SectionBuffer& section);
void FreeIndex();

// The entries of the index built last.
IndexView CurrentIndex();

}  // namespace qmprep
