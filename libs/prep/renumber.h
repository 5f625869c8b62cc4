#pragma once
// Renumbering the subpart titles of a section with fixed numbering from their nesting,
// and converting a section to automatic numbering.
#include <cstdint>

#include "libs/prep/section_buffer.h"
#include "libs/prep/shared/outline_number.h"

namespace qmprep {

// Gives each subpart the number of its nesting (1.3, 1.3.2; below the sixth level the
// sixth level's number and ".#"), as the title's number or in a new title; nothing for a
// section whose state has automatic numbering. Shows "Renumbering Section" in the
// progress window's Report field.
void RenumberSection(SectionBuffer& section, const OutlineNumberState& state);

// Marks the section with the AUTONUMBER TRUE meta tag (dropping a FALSE one) and takes the
// numbers out of its subpart titles: 1 when a title lost its number (also for a null or
// empty text), 0 when none did or the meta tag had no place.
int32_t ConvertSectionToAutoNumbering(SectionBuffer& section);

}  // namespace qmprep
