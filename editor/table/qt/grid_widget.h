#pragma once
// The window of a table grid on Qt: a screen-image widget that paints the grid's cells,
// hands the mouse to the grid (a click opens a cell, a drag selects cells or resizes a row
// or column, a drag along the top heading moves a column, tips tell links), and holds the
// in-cell editor, a plain-text edit whose
// text crosses to the grid in Windows-1252 with CR LF line ends. Tab and Shift+Tab go on
// to the next and the previous cell, Up and Down at the editor's first or last line to the
// cell above or below (out of the table past its rows), Escape cancels, leaving the
// editor stores the edit. Typing, Backspace, Delete, Enter, the arrows, clicks, undo and
// the clipboard keys go through the cell editor's rules (revision marks, the caret kept
// out of tags), as do the commands of the editor's own context menu; the keys of the
// frame's commands go on to the frame, which hands them to the cell through the view.
#include <QPlainTextEdit>

#include "editor/table/cell_editor.h"
#include "editor/table/grid_window.h"
#include "editor/table/qm_cug_grid.h"
#include "platform/qt/qt_surface_widget.h"

namespace editor::table {

class QMCugWidget : public ui::SurfaceWidget, public GridWindow {
public:
    QMCugWidget(QMCugGrid& grid, QWidget* parent);
    ~QMCugWidget() override;

    void Move(const win::RECT& rect) override;
    void Show(bool shown) override { setVisible(shown); }
    bool IsShown() const override { return isVisible(); }
    void SetPainting(bool on) override;
    void Invalidate() override;
    void Focus() override { setFocus(); }
    bool HasFocus() const override { return hasFocus() || editor_->hasFocus(); }
    void SetCapture(bool captured) override;
    void SetCursor(GridCursor cursor) override;
    void ShowTip(const std::string& text) override;
    void OpenEditor(const win::RECT& cell, const std::string& text) override;
    std::string EditorText() const override;
    void CloseEditor() override;
    bool EditorOpen() const override { return editor_->isVisible(); }
    void EditorSelection(std::size_t& start, std::size_t& end) const override;
    void SetEditorText(const std::string& text, std::size_t start, std::size_t end) override;
    void FocusEditor() override { editor_->setFocus(); }

    QPlainTextEdit* Editor() const { return editor_; }

protected:
    // A script's "cell" step sets the property clickCell (column, row): the cell's centre
    // is clicked.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A right click shows the grid's menu of the cell (or of the top heading) and runs
    // the command chosen.
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ends the edit and opens the cell `step` cells on in reading order.
    void MoveEdit(int step);
    // Up on the editor's first line or Down on its last goes to the cell above or below,
    // past the first or last row out of the table: true when the key was taken.
    bool MoveEditVertically(bool up);
    // A key of the editor carried out by the cell editor's rules on its text and
    // selection: true when the key was taken.
    bool EditKey(const QKeyEvent& key);
    // A key with Ctrl: undo and the clipboard by the cell editor's rules, the caret moves
    // left to the edit control, any other change of the text refused.
    bool ControlKey(const QKeyEvent& key);
    // The editor's context menu at a point of the editor, its command carried out.
    void ShowEditorMenu(const QPoint& at);
    // The cell under a point, (-1, -1) off the cells; whether the point is on the top
    // heading, where a press picks a column up to move it.
    QPoint CellAt(const QPoint& at) const;
    bool OnTopHeading(const QPoint& at) const;

    QMCugGrid& grid_;
    QPlainTextEdit* editor_;
    bool painting_ = true;
    bool closing_ = false;
    int movingColumn_ = -1;
};

// Makes the Qt windows of the grids, children of the view's window.
void InstallGridWindowMaker();

}  // namespace editor::table
