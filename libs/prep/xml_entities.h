#pragma once
// The entity conversions between the SGML and the XML form of tagged text, in place in
// the caller's buffer.
#include <cstdint>

namespace qmprep {

// Decodes, from the next "&", "<" or character 160 on, the first row of the entity table
// from `start` (0 "&amp;", 1 "&lt;", 2 "&gt;", 3 "&apos;", 4 "&quot;", 5 "<BRK/>", 6 the
// no-break space) that matches there; decoding goes on after the decoded character. A
// start outside 0..6 decodes nothing.
void ConvertXMLEntities(char* text, int32_t start);

// Encodes "&", "<" and ">" (and the line-break marker as "<BRK/>" with `breaksToTags`),
// leaving existing entities and, with `leaveTags`, known tags as they are. 1 done; 0 for
// a null or empty text, a size below 1, or when the next replacement would not fit the
// buffer of `size` bytes (the replacements made so far stay).
int32_t CreateXMLEntities(char* text, int32_t size, bool breaksToTags, bool leaveTags);

}  // namespace qmprep
