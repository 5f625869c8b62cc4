#pragma once
// The table of the known tags of section files: the keys of section CODES of section.ini
// in file order, written with the built-in defaults when the file lists none. Loaded once
// on first use and kept while the library stays loaded.
#include <cstddef>
#include <cstdint>

namespace qmprep {

constexpr int32_t kMaxTags = 80;
constexpr std::size_t kTagNameSize = 5;
constexpr std::size_t kTagDefinitionSize = 65;

struct TagTable {
    int32_t count = -1;  // -1 until loaded
    char names[kMaxTags][kTagNameSize] = {};
    char definitions[kMaxTags][kTagDefinitionSize] = {};
};

// The library's table.
TagTable& Tags();

// Reads the keys of CODES of section.ini in the INI folder (writing the defaults first when
// there are none) into the name buffer, first four characters each, and their values (at
// most 64 characters) into the definition buffer when one is given; the number stored.
int32_t LoadTagTable(char (*names)[kTagNameSize], char (*definitions)[kTagDefinitionSize]);

// The tag number (1-based) of the known tag whose name begins the text after "<" or "</",
// compared over each name's length in table order; 0 when none does or the text does not
// begin with "<". Loads the table first when needed.
int32_t TagNumber(const char* text);

// As TagNumber, but 0 for a tag whose definition holds "EMPTY".
int32_t NonEmptyTagNumber(const char* text);

// Every tag as "<NAME>" in table order into the buffer, while the text stays shorter than
// size - 1: the count, or the negated number written when one did not fit; 0 for a null
// buffer or a size below 2.
int32_t ListTags(char* buffer, int32_t size);

}  // namespace qmprep
