/*
 * Turns the opening and closing tags of Parts and nested subparts into running paragraph numbers.
 * NextOutlineNumber drives the work: a subpart opening goes through OpenSubpart, which moves depth
 * and counters and composes the number, and FormatParagraphNumber then derives the display text
 * from it. The caller's state carries everything between calls, so tags must arrive in document
 * order. The bits of the mode choose between the decimal and alphanumeric forms and decide whether
 * indents are set.
 */
#include "libs/prep/shared/outline_number.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "libs/prep/shared/bounded_copy.h"

namespace qmprep {
namespace {

// Both bits must be set for the alphanumeric form: mode 12 passes, while 4 or 8 alone does not.
constexpr int32_t kModeAlphanumericBits = 0x4 | 0x8;
constexpr int32_t kModeIndentBit = 0x4;
constexpr int32_t kModeDecimalBit = 0x2;
// Levels beyond this add no further indent, so it stops growing at 0.52 + 9 * 0.44 = 4.48.
constexpr int32_t kIndentLevels = 11;
constexpr const char* kTooDeep = " Subparts nested too deeply here.";

bool Alphanumeric(int32_t mode) { return (mode & kModeAlphanumericBits) == kModeAlphanumericBits; }

bool LetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The letters of a counter: A..Z, then AA.., going on past "ZZ" with more letters.
std::string Letters(int32_t value, char first) {
    if (value < 1) return std::string();
    const int32_t above = (value - 1) / 26;
    // The higher letters come from the recursion, which ends with an empty string below 1. For 28,
    // above is 1, giving "A", and 27 % 26 = 1 adds "B": "AB".
    return Letters(above, first) + static_cast<char>(first + (value - 1) % 26);
}

std::string OutlinePiece(int32_t level, int32_t value) {
    switch (level) {
        case 1: {
            std::string digits = std::to_string(value);
            // One digit is padded to two, so 3 gives ".03" and 12 gives ".12".
            return "." + (digits.size() < 2 && value >= 0 ? "0" + digits : digits);
        }
        case 2:
            return " " + Letters(value, 'A') + ".";
        case 4:
            return Letters(value, 'a') + ".";
        case 5:
            return std::to_string(value) + ")";
        case 6:
            return Letters(value, 'a') + ")";
        default:
            return std::to_string(value) + ".";
    }
}

void SetIndents(OutlineNumberState& state) {
    double indent = 0;
    for (int32_t level = 2; level <= std::min(state.depth, kIndentLevels); ++level) indent += level == 2 ? 0.52 : 0.44;
    state.indent = indent;
    state.numberWidth = state.depth > 1 ? 0.28 : 0.36;
}

// The work text of a subpart opening tag, the state advanced.
std::string OpenSubpart(OutlineNumberState& state) {
    if (state.depth >= kMaxSubpartDepth) {
        // The depth still grows, so that the matching closing tag brings it back. The counters
        // stay as they are, because index 30 is their last entry.
        ++state.depth;
        return kTooDeep;
    }
    ++state.depth;
    ++state.counters[state.depth];
    char text[kOutlineTextSize] = {};
    BoundedCopy(text, std::to_string(state.counters[0]).c_str(), sizeof text);
    if (Alphanumeric(state.mode)) {
        FormatOutlineNumber(text, sizeof text, state.depth, state.counters);
        return text;
    }
    std::string work = text;
    for (int32_t level = 1; level <= state.depth; ++level) work += "." + std::to_string(state.counters[level]);
    return work;
}

}  // namespace

int32_t GetAutoNumberMode(const char* text, uint32_t option) {
    if (text == nullptr || text[0] == '\0') return 0;
    if (std::strstr(text, kAutoNumberTrue) == nullptr) return kAutoNumberFixed;
    return (option & kOptionAlphanumericNumbering) != 0 ? kAutoNumberAlphanumeric : kAutoNumberDecimal;
}

int32_t NextOutlineNumber(bool isPart, bool isClosing, OutlineNumberState* state) {
    if (state == nullptr || state->enabled == 0) return 0;
    OutlineNumberState& s = *state;
    s.indent = 0;
    s.numberWidth = 0;
    std::string work;
    if (isPart) {
        s.depth = 0;
        if (!isClosing) {
            ++s.counters[0];
            std::fill(s.counters + 1, s.counters + kMaxSubpartDepth + 1, 0);
            work = std::to_string(s.counters[0]);
        }
    } else if (isClosing) {
        // The level below the closed subpart restarts, while the closed level keeps its count:
        // after 1.1.1 closes, the next opening gives 1.1.2. The guard keeps the index inside the
        // array.
        if (s.depth < kMaxSubpartDepth) s.counters[s.depth + 1] = 0;
        if (s.depth > 0) --s.depth;
    } else {
        work = OpenSubpart(s);
    }
    // This runs before the return for closing tags, so after one the indent is that of the
    // enclosing level.
    if (!isPart && (s.mode & kModeIndentBit) != 0) SetIndents(s);
    if (isClosing) return 0;
    BoundedCopy(s.number, work.c_str(), sizeof s.number);
    if (isPart) return 0;
    // The number holds at most 104 characters; with three blanks and the terminator that makes
    // 108, the room given here.
    FormatParagraphNumber(s.number, s.display, kDisplayRoom, s.mode);
    return 1;
}

int32_t FormatOutlineNumber(char* text, std::size_t room, int32_t depth, const int32_t* counters) {
    if (text == nullptr || counters == nullptr || depth >= kMaxSubpartDepth) return 0;
    std::size_t length = strnlen(text, room);
    for (int32_t level = 1; level <= depth; ++level) {
        const std::size_t limit = static_cast<std::size_t>(292 - 3 * level);
        const std::string piece = OutlinePiece(level, counters[level]).substr(0, limit);
        // A full buffer ends the loop early, and the result is still 1.
        if (length + 1 >= room) break;
        BoundedCopy(text + length, piece.c_str(), room - length);
        length = strnlen(text, room);
    }
    return 1;
}

int32_t FormatParagraphNumber(const char* number, char* out, std::size_t room, int32_t mode) {
    if (out == nullptr || room == 0) return 0;
    out[0] = '\0';
    if (number == nullptr || number[0] == '\0') return 0;
    const std::size_t length = std::strlen(number);
    const char* piece = number;
    if (Alphanumeric(mode) && length > 5) {
        // Steps back from the final punctuation over letters and digits: "1.03 A.2." gives "2.".
        std::size_t at = length - 1;
        while (at > 0 && LetterOrDigit(number[at - 1])) --at;
        piece = number + at;
    }
    if ((mode & kModeIndentBit) == 0 && (mode & kModeDecimalBit) == 0) return 0;
    std::size_t blanks = 3;
    // Two blanks follow a short whole number such as "1.03" or a piece of three or more characters
    // such as "AB."; "A." gets three.
    if ((mode & kModeIndentBit) != 0) blanks = length < 6 || std::strlen(piece) >= 3 ? 2 : 3;
    const std::string shown = std::string(piece) + std::string(blanks, ' ');
    BoundedCopy(out, shown.c_str(), room);
    return 1;
}

void CopyOutlineState(OutlineNumberState* destination, const OutlineNumberState* source) {
    if (destination == nullptr || source == nullptr) return;
    // The local copy lets source and destination be the same state, which the memset would
    // otherwise wipe before it is read.
    const OutlineNumberState copy = *source;
    std::memset(destination, 0, sizeof *destination);
    destination->enabled = copy.enabled;
    destination->mode = copy.mode;
    std::copy(copy.counters, copy.counters + kMaxSubpartDepth + 1, destination->counters);
    destination->depth = copy.depth;
    destination->indent = copy.indent;
    destination->numberWidth = copy.numberWidth;
    if (copy.number[0] != '\0') BoundedCopy(destination->number, copy.number, sizeof destination->number);
    if (copy.display[0] != '\0') BoundedCopy(destination->display, copy.display, sizeof destination->display);
}

}  // namespace qmprep
