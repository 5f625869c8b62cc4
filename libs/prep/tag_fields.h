#pragma once
// Reading the text of a tagged field from a text or from the head of a file, and the copy
// of a section file without its include tag.
#include <cstdint>

namespace qmprep {

// Copies the text between the first `openTag` and the `closeTag` after it into `out`
// (room for maxLen + 1 characters) and returns the position just after the closing tag.
// Null (out empty) when the opening tag is missing or comes after `stopTag`, the closing
// tag is missing, or the opening tag occurs again before it. A text longer than maxLen
// gives a warning in `out` instead, and still the position. With `flatten` the line ends,
// line-break markers and "<BRK/>" tags become single blanks (or go beside a blank; line
// feeds also go with `joinLines`).
char* GetWord(char* text, char* out, const char* openTag, const char* closeTag, const char* stopTag, int32_t maxLen,
              bool flatten, bool joinLines);

// The normalised, trimmed text of a field when `flags` and `mask` share a bit (1 when not
// empty); the missing text when the field is not found, the skipped text when they share
// none (0 both), each at most maxLen characters.
int32_t ReadTaggedField(uint32_t flags, uint32_t mask, const char* text, char* out, const char* openTag,
                        const char* closeTag, int32_t maxLen, const char* missingText, const char* skippedText);

// The text of the field of the tag (its first three characters) in the first 3000 bytes
// of the file, into the buffer of `size` bytes: 1 when found and not empty.
int32_t ReadFileHeadField(const char* path, const char* tag, char* buffer, int32_t size);

// Copies the section file without its first include tag ("<&INC FILE=", else "<INC
// FILE=", through its ">"): 0 copied, -1 when it cannot be read or written.
int32_t CopySection(const char* pathFrom, const char* pathTo);

}  // namespace qmprep
