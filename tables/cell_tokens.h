#pragma once
// The tagged text of a table cell read one token at a time: a word with its trailing
// blanks, a run of blanks, a tab, a line break, or a tag that opens or closes an element
// on the format stack.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tagformat/tag_format.h"

namespace tables {

struct CellTokenState {
    tagformat::FormatStack stack;
    // Elements opened past the stack's depth, innermost last: their end tags pop nothing.
    std::vector<const tagformat::TagFormat*> overflow;
    const tagformat::TagFormat* formats = nullptr;
    int count = 0;
    const tagformat::TagFormat* srf = nullptr;
    const tagformat::TagFormat* rid = nullptr;

    // What the last token was.
    std::string token;
    bool lineBreak = false;
    const tagformat::TagFormat* changed = nullptr;  // a tag that can change the drawing, else none
    bool closing = false;                           // that tag was an end tag
    std::string tagText;                            // the last tag, without "<" and ">"

    // Points the state at a table, looking SRF and RID up.
    void UseFormats(const tagformat::TagFormat* table, int tableCount);
};

// Reads the token at `position`: the position after it, or npos at the end. With
// `showTags` every known tag not hidden reads as its text; a non-empty
// `tailoringOptions` skips TAI elements none of whose options it holds. A word or a run
// of blanks that `cutAt` falls inside ends there (a highlight's edge); the rest is the
// next token.
std::size_t NextCellToken(std::string_view text, std::size_t position, CellTokenState& state, bool showTags,
                          std::string_view tailoringOptions = {}, std::size_t cutAt = std::string_view::npos);

}  // namespace tables
