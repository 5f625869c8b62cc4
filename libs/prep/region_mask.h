#pragma once
// Hiding the text of regions (deletions, notes, one system of units) from the tag and
// bracket searches for the time of a section's analysis: inside a region every "[" and
// "]" and the first character after "<" of every known tag get bit 7 set, and unmasking
// clears them again. Regions nest; the region's own tags stay readable. Each masking
// remembers which characters it set, so that unmasking restores the text exactly (a
// "Û", "Ý" or "<é" of the text itself stays as it was).
namespace qmprep {

// Masks the regions between `openTag` (such as "<DEL>") and its closing tag.
void MaskRegion(char* text, const char* openTag, const char* closeTag);

// Unmasks the regions the last masking with this opening tag masked.
void UnmaskRegion(char* text, const char* openTag, const char* closeTag);

// Forgets every masking (at the start of a section).
void ClearRegionMasks();

}  // namespace qmprep
