/*
 * Edits a section text in place and moves it to a larger block when the result no longer fits.
 * Growth comes before any byte is edited, so a failed allocation leaves text and pointer as they
 * were. After a successful growth the old block is gone, and raw pointers into it with it.
 */
#include "libs/prep/section_buffer.h"

#include <algorithm>
#include <cstring>

#include "libs/prep/shared/global_buffer.h"

namespace qmprep {
namespace {

constexpr std::size_t kGrowthSlack = 12000;

bool Grow(SectionBuffer& buffer, std::size_t need) {
    // Doubling keeps repeated small edits from copying each time: size 50000 and need 50010 give
    // max(62010, 100000) = 100000.
    const std::size_t size = std::max(need + kGrowthSlack, static_cast<std::size_t>(buffer.size) * 2);
    if (size >= INT32_MAX) return false;
    char* grown = AllocGlobalBuffer(size + 1);
    if (grown == nullptr) return false;
    std::memcpy(grown, buffer.text, std::strlen(buffer.text) + 1);
    FreeGlobalBuffer(buffer.text);
    buffer.text = grown;
    buffer.size = static_cast<int32_t>(size);
    return true;
}

}  // namespace

bool ReplaceInSection(SectionBuffer& buffer, std::size_t at, std::size_t length, std::string_view replacement) {
    if (buffer.text == nullptr) return false;
    const std::size_t textLength = std::strlen(buffer.text);
    if (at > textLength) return false;
    length = std::min(length, textLength - at);
    const std::size_t newLength = textLength - length + replacement.size();
    if (newLength > static_cast<std::size_t>(std::max(buffer.size, 0)) && !Grow(buffer, newLength)) return false;
    char* place = buffer.text + at;
    // The tail moves first, terminator included, since a longer replacement would overwrite its
    // start.
    std::memmove(place + replacement.size(), place + length, textLength - at - length + 1);
    std::memcpy(place, replacement.data(), replacement.size());
    return true;
}

}  // namespace qmprep
