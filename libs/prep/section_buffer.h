#pragma once
// A section text in a global buffer that grows when an edit needs more room than the
// loader's slack left, so an edit never writes past the buffer. Positions into the text
// are kept as offsets, which survive the growth.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qmprep {

struct SectionBuffer {
    char* text = nullptr;  // a block of AllocGlobalBuffer, zero-terminated
    int32_t size = 0;      // the bytes the text may fill (the block holds one more)
};

// Replaces `length` bytes at `at` by the replacement, moving a longer text into a larger
// block first; false (the text unchanged) when the larger block cannot be had.
bool ReplaceInSection(SectionBuffer& buffer, std::size_t at, std::size_t length, std::string_view replacement);

// Inserts the text at `at`.
inline bool InsertInSection(SectionBuffer& buffer, std::size_t at, std::string_view insertion) {
    return ReplaceInSection(buffer, at, 0, insertion);
}

}  // namespace qmprep
