#pragma once
// The search text prompt (frmInput) and the cleaning of texts for other programs.
#include <cstdint>
#include <string>

namespace Tools {

// Asks for a search text (and optionally a replacement) in frmInput; the search text when
// the user accepted, else empty. replacement is set only when the user chose to replace.
std::string QmInput(const std::string& prompt, const std::string& caption, const std::string& initialText,
                    std::int32_t helpId, std::string& replacement, bool& matchCase, bool& reserved,
                    bool& withReplacement, bool& wholeWord, bool& markRevisions);

// The text with only the characters from 32 to 126 kept, cut at its first NUL.
std::string CleanupString(const std::string& text);

}  // namespace Tools
