#pragma once
// The window of a table grid on Qt: a screen-image widget that paints the grid's cells,
// opens a cell's editor on a click, and holds the in-cell editor, a plain-text edit whose
// text crosses to the grid in Windows-1252 with CR LF line ends. Tab and Shift+Tab go on
// to the next and the previous cell, Up and Down at the editor's first or last line to the
// cell above or below (out of the table past its rows), Escape cancels, leaving the
// editor stores the edit.
#include <QPlainTextEdit>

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

    QPlainTextEdit* Editor() const { return editor_; }

protected:
    // A script's "cell" step sets the property clickCell (column, row): the cell's centre
    // is clicked.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ends the edit and opens the cell `step` cells on in reading order.
    void MoveEdit(int step);
    // Up on the editor's first line or Down on its last goes to the cell above or below,
    // past the first or last row out of the table: true when the key was taken.
    bool MoveEditVertically(bool up);

    QMCugGrid& grid_;
    QPlainTextEdit* editor_;
    bool painting_ = true;
    bool closing_ = false;
};

// Makes the Qt windows of the grids, children of the view's window.
void InstallGridWindowMaker();

}  // namespace editor::table
