#pragma once
// The fields of a line of the submittal register's data file, numbered from 1 as the
// register report's input fields are. The prep library writes the lines in this order and
// the explorer's register report reads each field by its number.
#include <cstddef>
#include <cstdint>

namespace submittal_register {

enum class Field : std::int16_t {
    Section = 1,     // the section number
    Activity,        // the activity number, left empty
    Transmittal,     // the transmittal number, left empty
    Unused4,         // not used
    Paragraph,       // the paragraph number
    Items,           // the items submitted, quoted
    SdNumber,        // the SD number
    Classification,  // the classification column, part 1
    Unused9,         // not used
    Approver,        // the classification column, part 2
};

inline constexpr std::size_t kFieldCount = 10;
static_assert(static_cast<std::size_t>(Field::Approver) == kFieldCount);

constexpr std::int16_t Number(Field field) { return static_cast<std::int16_t>(field); }

}  // namespace submittal_register
