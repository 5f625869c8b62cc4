#pragma once
// Column layouts of the explorer's list views: the columns of a view as one text of
// header and width pairs ("Name,130,Title,250"), kept in the settings section "Columns"
// under the view's name, the built-in layout of each view and the columns its chooser
// offers beyond the ones shown.
#include <cstdint>
#include <string>
#include <vector>

namespace Lib {

struct LayoutColumn {
    std::string header;
    std::int32_t width = 0;  // pixels
    bool operator==(const LayoutColumn&) const = default;
};
using ColumnLayout = std::vector<LayoutColumn>;

// The columns of a layout text: each header trimmed of blanks, each width read as VB's
// Val reads it and rounded; a trailing header without a width adds no column.
ColumnLayout ParseColumnLayout(std::string text);

// The layout text of the columns: header, comma, width in decimal, pairs joined by commas.
std::string JoinColumnLayout(const ColumnLayout& columns);

// The built-in layout of a view; empty for a view it does not know.
std::string BuiltInLayout(const std::string& view);

// The columns the chooser offers for a view beyond the ones shown, in order.
std::vector<std::string> OfferedColumns(const std::string& view);

// The stored layout of the view; when none (or an empty one) is stored, the built-in
// layout, which is stored at once.
std::string StoredLayout(const std::string& view);

// Stores the layout text as the view's layout.
void StoreLayout(const std::string& view, const std::string& layout);

}  // namespace Lib
