#pragma once
// Division numbers and titles of section names: MasterFormat divisions 0 to 49, the
// Uniformat groups of names beginning with A to G (50 to 56) and Z (57), -1 for none.
#include <cstdint>
#include <string>

namespace qmprep {

constexpr int32_t kNoDivision = -1;
constexpr uint32_t kMasterFormat2004 = 0x10000000;

// The division of a section name from its first two characters, or -1.
int32_t DivisionNumber(const char* name);

// The title of a division into the buffer (cut to it), with `style` its prefix first and
// all in upper case; "Unknown Division: NN?" for a number no numbering knows.
char* DivisionTitle(int32_t number, char* buffer, int32_t size, uint32_t options, bool style);

// DivisionTitle with the prefix and in upper case, as the tables of contents use it.
std::string DivisionHeading(int32_t number, uint32_t options);

// Whether the MasterFormat 2004 numbering has a title for the division.
bool HasTitle2004(int32_t number);

}  // namespace qmprep
