#pragma once
// The window a table grid shows in: placed over its table's lines by the view, painted
// from the grid, with the in-cell editor as its child. The Qt widget implements it; tests
// use a bare one.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/win_types.h"

namespace editor::table {

class QMCugGrid;

enum class GridCursor { Arrow, SizeColumn, SizeRow, MoveColumn };

// Whether two rectangles share a pixel.
inline bool Intersects(const win::RECT& a, const win::RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class GridWindow {
public:
    virtual ~GridWindow() = default;
    // Moves the window to the rectangle of its parent (an empty one hides it).
    virtual void Move(const win::RECT& rect) = 0;
    virtual void Show(bool shown) = 0;
    virtual bool IsShown() const = 0;
    // While painting is off the window keeps what it showed.
    virtual void SetPainting(bool on) = 0;
    virtual void Invalidate() = 0;
    virtual void Focus() = 0;
    virtual bool HasFocus() const = 0;
    virtual void SetCapture(bool captured) = 0;
    virtual void SetCursor(GridCursor cursor) = 0;
    virtual void ShowTip(const std::string& text) = 0;
    // The in-cell editor over a cell's rectangle (window coordinates) with the cell's
    // editing text (Windows-1252); its text as it stands; closed.
    virtual void OpenEditor(const win::RECT& cell, const std::string& text) = 0;
    virtual std::string EditorText() const = 0;
    virtual void CloseEditor() = 0;
    virtual bool EditorOpen() const = 0;
    // The editor's selection in its text (a line end counting as CR LF, start <= end); its
    // text and selection set after a change; the focus given to it.
    virtual void EditorSelection(std::size_t& start, std::size_t& end) const = 0;
    virtual void SetEditorText(const std::string& text, std::size_t start, std::size_t end) = 0;
    virtual void FocusEditor() = 0;
};

// Makes the window of a grid as a child of the parent window (0: none); installed by the
// program, so a grid without a maker shows in no window.
using GridWindowMaker = std::function<std::unique_ptr<GridWindow>(QMCugGrid& grid, win::HWND parent)>;
void SetGridWindowMaker(GridWindowMaker maker);
const GridWindowMaker& CurrentGridWindowMaker();

}  // namespace editor::table
