#pragma once
// Tables of contents: the project tables of a job or master (every section of the pull
// table by division) and the table of one section (its Parts and subparts).
#include <cstdint>
#include <cstdio>

#include "libs/prep/reports.h"

namespace qmprep {

// Writes the project table of contents `fileName` into the print folder, titled with
// `titleWord`, from the sections of the pull table in the source folder.
void WriteProjectToc(const char* fileName, const char* titleWord, const char* sourceFolder, const char* printFolder,
                     bool withScope, bool masterLayout, uint32_t format);

// Writes "Not Used" lines for the divisions after `lastConsidered` up to the last of the
// numbering (with Format 0x80); returns the division after the last one considered.
int32_t ListUnusedDivisionsToEnd(std::FILE* stream, int32_t lastConsidered, uint32_t format);

// How the section numbers its subparts, for its table of contents.
struct SectionOutline {
    bool automatic = false;
    int32_t mode = 0;
    IndexView index;
};

// Writes the table of contents of a section's text to the stream: with a section head
// (the section text follows in the same file, after a page break) or a document head.
void WriteSectionToc(std::FILE* stream, char* text, const char* name, bool withScope, bool sectionHead, uint32_t format,
                     const SectionOutline& outline);

// Removes the other system of units' first span (Format 0x2: MET, 0x4: ENG) and strips,
// normalises and trims the title in place.
void CleanTocTitle(char* title, int32_t size, uint32_t format, int32_t xml);

}  // namespace qmprep
