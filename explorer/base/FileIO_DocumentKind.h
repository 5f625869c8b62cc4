#pragma once
// Whether a file is one of the system's tagged documents, told by its head: the SGML
// DOCTYPE, or the XML declaration with the system's schema named near its start.
#include <string>

namespace FileIO {

// 1 when the text (the head argument, else the file's first 512 bytes, handed back in the
// head) begins with sgmlHead; 2 when it begins with xmlHead and names schemaWord at a place
// where schemaEnd (when given) starts after the word's first character and less than 20
// characters after it; 0 otherwise, and for a file that does not exist.
int HasOurDOCTYPE(const std::string& path, const std::string& sgmlHead, const std::string& xmlHead,
                  const std::string& schemaWord, const std::string& schemaEnd, std::string& head);

// The head HasOurDOCTYPE reads from a file, taken from the file's text already read: its
// first 512 bytes, blank-filled when the text is shorter.
std::string HeadOf(const std::string& text);

// Any of the system's tagged documents: 1 SGML, 2 XML, 0 neither.
int IsQMSGMLAny(const std::string& path, std::string& head);

}  // namespace FileIO
