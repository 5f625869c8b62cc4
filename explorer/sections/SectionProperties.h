#pragma once
// What the section properties dialog reads and writes of a section: its division's
// specifier, the agency whose format it was written in, and a new title or scope saved into
// its file.
#include <optional>
#include <string>

namespace FileIO {

// The specifier of the section's division (its first two digits) in the list of entries
// each ended by "|"; " (No Division Specifier Named)" for none.
std::string DivisionSpecifier(const std::string& section, const std::string& specifiers);

// The first agency word found in the file's first 1024 characters, with a blank before it;
// " (Unknown)" for none.
std::string OriginalFormat(const std::string& path);

// Outcomes of a save.
enum class SectionSave { Saved, TagsMissing, WriteFailed };

// Puts the title (in upper case) and the scope, where given, between their tags in the
// section file, escaped for a file of the XML form, and ends it with a line end. Each
// refusal is said by its box.
SectionSave SaveSectionText(const std::string& path, const std::optional<std::string>& title,
                            const std::optional<std::string>& scope);

}  // namespace FileIO
