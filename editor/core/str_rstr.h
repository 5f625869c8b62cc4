#pragma once
// The reverse substring search of the text buffer, the document and the cell editor.
#include <cstddef>
#include <optional>
#include <string_view>

namespace editor {

// The start of the last occurrence of `text` in `string` that ends at or before the
// index `position` (the last character when none is given or it lies beyond the end), or
// nothing. An empty text gives 0, the string itself; an empty string gives nothing. The
// scan never reads before the string's start.
std::optional<std::size_t> StrRStr(std::string_view string, std::string_view text,
                                   std::optional<std::size_t> position = std::nullopt);

}  // namespace editor
