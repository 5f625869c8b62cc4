#pragma once
// Automatic paragraph numbering: the numbering state advanced at each Part and subpart tag
// of a section, and the two number forms (decimal 2.4.1, alphanumeric 1.03 A.2.). The
// print-preparation and the printing library each keep a state of this layout.
#include <cstddef>
#include <cstdint>

namespace qmprep {

constexpr int32_t kMaxSubpartDepth = 30;
constexpr int32_t kAutoNumberFixed = 1;
constexpr int32_t kAutoNumberDecimal = 2;
constexpr int32_t kAutoNumberAlphanumeric = 12;
constexpr uint32_t kOptionAlphanumericNumbering = 0x40000000;
constexpr std::size_t kNumberSize = 105;
constexpr std::size_t kDisplaySize = 111;
constexpr std::size_t kDisplayRoom = 108;
constexpr std::size_t kOutlineTextSize = 297;

// The meta tags that mark a section's numbering.
constexpr const char* kAutoNumberTrue = "<MTA NAME=\"AUTONUMBER\" CONTENT=\"TRUE\"/>";
constexpr const char* kAutoNumberFalse = "<MTA NAME=\"AUTONUMBER\" CONTENT=\"FALSE\"/>";

struct OutlineNumberState {
    uint32_t enabled;
    int32_t mode;
    int32_t counters[kMaxSubpartDepth + 1];  // 0 the Part, k the subpart at level k
    int32_t depth;  // the subpart nesting; it goes past 30 for deeper subparts, which get no number
    double indent;
    double numberWidth;
    char number[kNumberSize];
    char display[kDisplaySize];
};

// 0 for a null or empty text; 1 (fixed numbering) without the AUTONUMBER TRUE meta tag;
// else 12 with option bit 0x40000000 (alphanumeric), 2 without (decimal).
int32_t GetAutoNumberMode(const char* text, uint32_t option);

// Advances the state at a Part (isPart) or subpart tag, opening or closing: 1 after a
// subpart opening tag, whose number and display text are then ready; else 0, also for a
// null or disabled state.
int32_t NextOutlineNumber(bool isPart, bool isClosing, OutlineNumberState* state);

// Appends the alphanumeric pieces of levels 1 to depth (".03", " C.", "3.", "c.", "3)",
// "c)", then "3." deeper) to the text in a buffer of `room` bytes: 1 done, 0 for a null
// text or a depth of 30 or more.
int32_t FormatOutlineNumber(char* text, std::size_t room, int32_t depth, const int32_t* counters);

// The number as shown before a subpart title, with its trailing blanks (the last piece
// only in the alphanumeric form): 1 when out was filled, else 0 with out empty.
int32_t FormatParagraphNumber(const char* number, char* out, std::size_t room, int32_t mode);

// Clears the destination and copies the source into it; nothing for a null argument.
void CopyOutlineState(OutlineNumberState* destination, const OutlineNumberState* source);

}  // namespace qmprep
