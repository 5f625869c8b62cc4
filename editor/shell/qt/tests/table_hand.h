#pragma once
// A person's hand on the tables of the editor's active view: a click into a cell, which
// opens its editor, and a word found with the Find dialog, typed into it key by key, which
// leaves the hit as the grid's highlight.
#include <string>

namespace editor::view {
class EditorViewWidget;
}

namespace editor_sweep {

// The words just before the table of the demonstration's section 09900.
inline constexpr const char* kBeforeTable = "Apply these systems";

// While it lives, the tables' grids get windows of their own, as the program makes them.
struct GridWindows {
    GridWindows();
    ~GridWindows();
    GridWindows(const GridWindows&) = delete;
    GridWindows& operator=(const GridWindows&) = delete;
};

// Clicks the centre of the cell of the view's first table, scrolled into sight by the
// caret first put before `before`: true once the cell's editor is open and has the focus.
bool ClickIntoCell(editor::view::EditorViewWidget& widget, const std::string& before, int column, int row);
// Ctrl+F on the view, the text typed into the Find dialog shown on the screen, Enter: true
// when a grid holds the highlight afterwards. The dialog is the program's own, shown by the
// Qt prompt handler for this while; the handler in place before comes back.
bool FindIntoGrid(editor::view::EditorViewWidget& widget, const std::string& text);

}  // namespace editor_sweep
