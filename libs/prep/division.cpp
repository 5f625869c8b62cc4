/*
 * Turns section names into division numbers and division numbers into titles. DivisionNumber reads
 * a name's first two characters; its result is the number that DivisionTitle, DivisionHeading and
 * HasTitle2004 take. DivisionTitle builds its text in the caller's buffer: an optional prefix,
 * then the title looked up in one constant table by base plus number. The kMasterFormat2004 bit of
 * the options picks the base, so a number can have different titles in the two numberings. Nothing
 * is kept between calls.
 */
#include "libs/prep/division.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "libs/common/cp1252_text.h"
#include "libs/common/format.h"
#include "libs/common/string_resources.h"
#include "libs/prep/shared/bounded_copy.h"

namespace qmprep {
namespace {

// The two id ranges share one table without meeting: the lower one ends at 600 + 57 = 657, below
// 750.
constexpr int32_t kTitles1995 = 600;
constexpr int32_t kTitles2004 = 750;
constexpr int32_t kFirstGroup = 50;
constexpr int32_t kLastGroup = 57;
constexpr int32_t kLast1995 = 19;
constexpr int32_t kLast2004 = 49;
// "Division 03 - " takes 14 characters and its NUL a 15th, so a size above 15 leaves room for at
// least one character of the title.
constexpr int32_t kPrefixRoom = 15;
// "Unknown Division: 58?" is 21 characters, 22 with its NUL.
constexpr int32_t kUnknownRoom = 22;

// The division titles by string number: 600 + number in MasterFormat 1995 and for the
// letter groups, 750 + number in MasterFormat 2004.
constexpr qmcommon::StringResource kTitles[] = {
    {600, "Introductory, Bidding, And Contract Requirements"},
    {601, "General Requirements"},
    {602, "Site Construction"},
    {603, "Concrete"},
    {604, "Masonry"},
    {605, "Metals"},
    {606, "Wood And Plastics"},
    {607, "Thermal And Moisture Protection"},
    {608, "Doors And Windows"},
    {609, "Finishes"},
    {610, "Specialties"},
    {611, "Equipment"},
    {612, "Furnishings"},
    {613, "Special Construction"},
    {614, "Conveying Systems"},
    {615, "Mechanical"},
    {616, "Electrical"},
    {650, "Substructure"},
    {651, "Shell"},
    {652, "Interiors"},
    {653, "Services"},
    {654, "Equipment & Furnishings"},
    {655, "Special Construction & Demolition"},
    {656, "Building Sitework"},
    {657, "Uniformat Element"},
    {750, "Procurement and Contracting Requirements"},
    {751, "General Requirements"},
    {752, "Existing Conditions"},
    {753, "Concrete"},
    {754, "Masonry"},
    {755, "Metals"},
    {756, "Wood, Plastics, and Composites"},
    {757, "Thermal And Moisture Protection"},
    {758, "Openings"},
    {759, "Finishes"},
    {760, "Specialties"},
    {761, "Equipment"},
    {762, "Furnishings"},
    {763, "Special Construction"},
    {764, "Conveying Equipment"},
    {771, "Fire Suppression"},
    {772, "Plumbing"},
    {773, "Heating, Ventilating, and Air Conditioning"},
    {775, "Integrated Automation"},
    {776, "Electrical"},
    {777, "Communications"},
    {778, "Electronic Safety and Security"},
    {781, "Earthwork"},
    {782, "Exterior Improvements"},
    {783, "Utilities"},
    {784, "Transportation"},
    {785, "Waterway and Marine Construction"},
    {790, "Process Integration"},
    {791, "Material Processing and Handling Equipment"},
    {792, "Process Heating, Cooling, and Drying Equipment"},
    {793, "Process Gas and Liquid Handling, Purification, and Storage Equipment"},
    {794, "Pollution and Waste Control Equipment"},
    {795, "Industry-Specific Manufacturing Equipment"},
    {796, "Water and Wastewater Equipment"},
    {798, "Electrical Power Generation"},
};
static_assert(qmcommon::IdsAscending(kTitles), "division titles must be unique and ascending");

// Number 0 reads "Documents 00 - " in the 1995 numbering but "Division 00 - " in the 2004 one.
// Negative numbers also take the "Division" branch; DivisionTitle then overwrites or empties that
// text, because they have no title id.
std::string Prefix(int32_t number, int32_t size, bool use2004) {
    if (number == 0 && !use2004) return "Documents 00 - ";
    if (number < kFirstGroup) return size > kPrefixRoom ? qmcommon::Format("Division %02.2d - ", number) : "";
    if (number <= kLastGroup) return "Project Elements:  ";
    return "";
}

// The string number of the division's title in the numbering chosen, or 0 when neither
// numbering covers the number.
int32_t TitleId(int32_t number, bool use2004) {
    // With use2004, 3 gives 753; without it, 603.
    if (use2004 && number >= 0 && number <= kLast2004) return kTitles2004 + number;
    // The letter groups have one set of titles for both numberings: 52 gives 652 either way.
    // Without use2004, 22 falls through to 0.
    if ((number >= 0 && number <= kLast1995) || (number >= kFirstGroup && number <= kLastGroup))
        return kTitles1995 + number;
    return 0;
}

}  // namespace

int32_t DivisionNumber(const char* name) {
    if (name == nullptr || name[0] == '\0') return kNoDivision;
    // The added NUL bounds the parse to two characters, and a one-character name is read no
    // further than its own NUL.
    const char firstTwo[3] = {name[0], name[1], '\0'};
    int32_t number = static_cast<int32_t>(std::strtol(firstTwo, nullptr, 10));
    // strtol gives 0 for text without a number as well as for a real zero, so the first character
    // tells them apart: "0A" stays division 0, while "B2" goes on to the letter groups.
    if (number == 0 && name[0] != '0') {
        const int letter = std::toupper(static_cast<unsigned char>(name[0]));
        // A letter counts only with a digit behind it: "B2010" gives 51, "BASE" gives kNoDivision.
        if (std::isdigit(static_cast<unsigned char>(name[1])) == 0) return kNoDivision;
        if (letter >= 'A' && letter <= 'G') return kFirstGroup + (letter - 'A');
        return letter == 'Z' ? kLastGroup : kNoDivision;
    }
    // Drops 58 to 99, and negative values such as the one parsed from "-1".
    return number < 0 || number > kLastGroup ? kNoDivision : number;
}

char* DivisionTitle(int32_t number, char* buffer, int32_t size, uint32_t options, bool style) {
    if (buffer == nullptr || size < 1) return buffer;
    const bool use2004 = (options & kMasterFormat2004) != 0;
    const auto room = static_cast<std::size_t>(size);
    buffer[0] = '\0';
    if (style) BoundedCopy(buffer, Prefix(number, size, use2004).c_str(), room);
    // A number inside a numbering's range may still lack a title, such as 15 in the 2004 numbering
    // (id 765). The buffer then keeps just the prefix, or stays empty without style; the "Unknown
    // Division" text is for id 0.
    if (const int32_t id = TitleId(number, use2004); id != 0) {
        if (const char* title = qmcommon::FindString(kTitles, id)) {
            // The title goes over the prefix's NUL, and its bound is what the prefix left of the
            // buffer.
            const std::size_t used = std::strlen(buffer);
            BoundedCopy(buffer + used, title, room - used);
        }
    } else if (size < kUnknownRoom) {
        // Too small for the whole message: the result is empty, dropping a prefix already written.
        buffer[0] = '\0';
    } else {
        BoundedCopy(buffer, qmcommon::Format("Unknown Division: %02d?", number).c_str(), room);
    }
    // Comes last so that prefix, title and the unknown text are all raised: "DIVISION 03 -
    // CONCRETE".
    if (style) qmcommon::CharUpper(buffer);
    return buffer;
}

// 256 bytes hold the longest prefix and title uncut. The returned string copies the text before
// the local buffer goes away.
std::string DivisionHeading(int32_t number, uint32_t options) {
    char buffer[256];
    return DivisionTitle(number, buffer, sizeof buffer, options, true);
}

// The range check matters for negative numbers too: -100 would otherwise reach id 650, a letter
// group's title.
bool HasTitle2004(int32_t number) {
    return number >= 0 && number <= kLast2004 && qmcommon::FindString(kTitles, kTitles2004 + number) != nullptr;
}

}  // namespace qmprep
