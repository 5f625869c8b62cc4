#pragma once
// The clipboard's text (CF_TEXT) as the editor's Edit commands put and take it.
#include <optional>
#include <string>

namespace editor {

// Empties the clipboard and puts the text on it: false when it could not.
bool PutClipboardText(const std::string& text);
// The clipboard's text; none when it holds none or cannot be opened.
std::optional<std::string> ClipboardText();

}  // namespace editor
