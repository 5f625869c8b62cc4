#pragma once
// The texts of the reference checks and edits (the editor's string table), formatted.
#include <string>

namespace editor::view {

// The templates inserted into a Reference Article or a reference list.
enum class RefTemplate {
    Identifier,  // string 124: a RID and its RTL
    Reference,   // string 121: a whole REF
    Subpart,     // string 127: a REFERENCES subpart holding the REF
};

std::string RefTemplateText(RefTemplate kind, const std::string& organization, const std::string& key,
                            const std::string& title);
// "This Reference is not in %s%s%s" (string 202).
std::string RefString202(const std::string& a, const std::string& b, const std::string& c);
// "Could not %s Reference information %s this %s.  Please check %s for correct tagging."
std::string RefString205(const char* action, const char* where, const char* what, const char* whose);
// "%s\n\nPlease review these changes ... erroneous entries.%s" (string 206).
std::string RefString206(const char* what, const char* more);
// "The file %s cannot be updated.%s%s" (string 213).
std::string RefString213(const std::string& path, const char* why, const char* shown);

}  // namespace editor::view
