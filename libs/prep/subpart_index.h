#pragma once
// The subpart index of one section: its Parts and subparts in text order with their
// labels and levels, between the entries "Before Part 1" and "End", and the level-1
// subparts of Part 1 titled REFERENCES and SUBMITTALS with the entries that end them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/prep/section_buffer.h"
#include "libs/prep/shared/outline_number.h"

namespace qmprep {

struct SubpartEntry {
    std::size_t offset;  // of the title's "<TTL>" in the section text
    std::string label;
    int32_t level;  // -1 for the first and last entry, 0 a Part, 1.. a subpart's depth
};

struct SubpartIndex {
    std::vector<SubpartEntry> entries;
    std::size_t referencesEntry = 0;  // 0 when none
    std::size_t referencesEnd = 0;
    std::size_t submittalsEntry = 0;
    std::size_t submittalsEnd = 0;
};

// The library's numbering state and index, of the section being processed.
OutlineNumberState& NumberState();
SubpartIndex& Index();

// Sets the state up for a section: cleared, then its mode and enabled from the text.
void StartNumbering(OutlineNumberState& state, const char* text, uint32_t option);

// Builds the index of the section, advancing the state (already set up for it). A subpart
// without a title gets the placeholder title inserted with automatic numbering; the
// buffer grows for it when needed.
void BuildSubpartIndex(SectionBuffer& section, OutlineNumberState& state, SubpartIndex& index);

// Empties the index.
void FreeSubpartIndex(SubpartIndex& index);

}  // namespace qmprep
