#pragma once
// The built-in tag definitions that rebuild an empty tag definition file, as the string
// table holds them: a count, and per tag a definition string and a rules string.
#include <string>
#include <string_view>

namespace qmcommon {

// The count of built-in definitions (string 21000).
int DefaultTagCount();

// The string-table base of a tag definition file name: 22000 for DOCUMENT.INI, 23000
// for OTHER.INI, 21000 for any other (the whole name, without case).
int DefaultTagBase(std::string_view fileName);

// Definition string i (1 to the count) of a base: the tag, "=", the CODES value, then
// "|"-separated MARGINS, FONTS, COLORS, ATTRIBUTES and ENTITIES values, trailing empty
// parts left out.
std::string DefaultTagDefinition(int base, int i);

// The RULES value of definition i of a base; empty when none.
std::string DefaultTagRules(int base, int i);

}  // namespace qmcommon
