/*
 * Carries a table grid's window on Qt: mouse events are turned into a column and row and handed to
 * the grid, painting is handed back to it, and the keys of the in-cell edit are routed to the cell
 * editor. The event filter on the edit and its viewport sees events before the edit does, and
 * returning true keeps them from it. Text and caret positions are converted between LF and CR LF
 * as they cross to the grid and back. A press on the top heading and its release are tied together
 * by movingColumn_, while closing_ keeps the hiding of the edit from being taken for a loss of
 * focus. The grid itself holds only a handle, produced by the maker installed at the end.
 */
#include "editor/table/qt/grid_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDynamicPropertyChangeEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <iterator>

#include "platform/gdi/window_dc.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "platform/ui_menu.h"

namespace editor::table {
namespace {

// The editor's text and the grid's: line ends differ, the characters are one to one.
std::string WithCrLf(std::string text) {
    // After the insert the LF stands at at + 1, so the search goes on at at + 2; starting any
    // earlier would find the same LF again. "a\nb" finds 1, becomes "a\r\nb" and goes on from 3.
    // The text must come in with bare LF, as a CR already there would be doubled.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, 1, '\r');
    return text;
}

std::string WithoutCr(std::string text) {
    // Every CR goes, not only one before an LF.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// Positions in the editor's text and in the cell editor's, where each line end is two.
std::size_t ToCellPosition(const QString& text, int position) {
    // Adds one for each LF before the position: in "ab\ncd" position 3 (the c) has one before it
    // and becomes 4, its index in "ab\r\ncd".
    return static_cast<std::size_t>(position + text.left(position).count(QLatin1Char('\n')));
}

// The way back takes the text with its CRs still in: in "ab\r\ncd" position 4 has one CR before it
// and becomes 3. Position 3, between CR and LF, becomes 2, the same place as position 2 before the
// CR.
int ToEditorPosition(const std::string& text, std::size_t position) {
    // The clamp keeps the end of the counted range inside the text.
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(position, text.size()));
    return static_cast<int>(position) - static_cast<int>(std::count(text.begin(), end, '\r'));
}

constexpr int kCaretKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                              Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
// Listed by key code because the test for printable text in ClaimsKey can miss them: Return, for
// one, gives CR, which is below 32.
constexpr int kEditingKeys[] = {Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Return, Qt::Key_Enter,
                                Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Escape, Qt::Key_Insert};

template <std::size_t N>
bool IsOneOf(int key, const int (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// The keys the editor carries out itself, so that no command of the frame takes them:
// typing and the editing and caret keys without Ctrl or Alt.
bool ClaimsKey(const QKeyEvent& key) {
    // Shift is let through because capitals need it, and the keypad flag because it only tells
    // where the key sits.
    if ((key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier) return false;
    if (IsOneOf(key.key(), kCaretKeys) || IsOneOf(key.key(), kEditingKeys)) return true;
    // Control characters are below 32, so Space, at 32, is the first character claimed as typing.
    return !key.text().isEmpty() && key.text().at(0).unicode() >= 32;
}

// Keys with Ctrl that only move the caret or select.
bool MovesOnly(int key) { return IsOneOf(key, kCaretKeys) || key == Qt::Key_A; }

}  // namespace

QMCugWidget::QMCugWidget(QMCugGrid& grid, QWidget* parent)
    : ui::SurfaceWidget(parent), grid_(grid), editor_(new QPlainTextEdit(this)) {
    // The control's id in the name lets findChild pick out one grid's window among several under
    // the same view.
    setObjectName(QStringLiteral("grid%1").arg(grid.ControlId()));
    editor_->setObjectName(QStringLiteral("cellEdit%1").arg(grid.ControlId()));
    editor_->setFrameShape(QFrame::Box);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setGeometry(10, 10, 90, 90);
    editor_->hide();
    // Undo and dropped text would change the cell outside its rules.
    editor_->setUndoRedoEnabled(false);
    editor_->setAcceptDrops(false);
    // Both need the filter: keys and focus changes arrive at the edit itself, mouse and context
    // menu events at its viewport.
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking Qt reports moves only while a button is held, and the grid is to hear of
    // plain hovering too.
    setMouseTracking(true);
    // Made while the text is laid out, before its table is reached: the window shows only
    // once a paint places it over its table's lines.
    hide();
    SetPaintHandler([this](win::HDC hdc, const win::RECT& update) { grid_.DrawCells(hdc, update); });
}

QMCugWidget::~QMCugWidget() {
    // The edit is a child and is deleted by the base class destructor, after this class's part is
    // gone. Taking the filters off first keeps its last events from coming here.
    editor_->viewport()->removeEventFilter(this);
    editor_->removeEventFilter(this);
}

void QMCugWidget::Move(const win::RECT& rect) {
    const QRect target(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // An empty rectangle hides the window, but a later one with an area only places it; showing it
    // again is left to Show.
    if (target.isEmpty()) {
        hide();
        return;
    }
    if (geometry() != target) setGeometry(target);
}

void QMCugWidget::SetPainting(bool on) {
    painting_ = on;
    // The flag has to be set first, since Invalidate tests it. Requests made while painting was
    // off were dropped, not queued, so the whole window is marked for repainting.
    if (on) Invalidate();
}

void QMCugWidget::Invalidate() {
    if (painting_) win::InvalidateRect(Handle(), nullptr, win::TRUE);
}

void QMCugWidget::SetCapture(bool captured) {
    if (captured) {
        // While grabbed, the mouse reports here even outside the window, so a drag can run past
        // its edge. Each grab needs its release, or other widgets get no mouse.
        grabMouse();
    } else {
        releaseMouse();
    }
}

void QMCugWidget::SetCursor(GridCursor cursor) {
    // Indexed by the value of GridCursor, so the order must follow that enum, and a cursor added
    // there needs a shape here.
    static constexpr Qt::CursorShape kShapes[] = {Qt::ArrowCursor, Qt::SplitHCursor, Qt::SplitVCursor,
                                                  Qt::DragMoveCursor};
    setCursor(kShapes[static_cast<int>(cursor)]);
}

void QMCugWidget::ShowTip(const std::string& text) {
    if (text.empty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(QCursor::pos(), ui::toQt(text), this);
    }
}

void QMCugWidget::OpenEditor(const win::RECT& cell, const std::string& text) {
    editor_->setPlainText(ui::toQt(WithoutCr(text)));
    // A cell narrower or lower than 8 pixels still gets an edit of 8, so a width of 3 becomes 8.
    editor_->setGeometry(cell.left, cell.top, std::max(8, static_cast<int>(cell.right - cell.left)),
                         std::max(8, static_cast<int>(cell.bottom - cell.top)));
    // setPlainText leaves the caret at the start, so it is moved only after the text is in.
    editor_->moveCursor(QTextCursor::End);
    editor_->show();
    editor_->setFocus();
}

// toPlainText separates lines with bare LF, which is what WithCrLf requires.
std::string QMCugWidget::EditorText() const { return WithCrLf(ui::fromQt(editor_->toPlainText())); }

void QMCugWidget::EditorSelection(std::size_t& start, std::size_t& end) const {
    const QString text = editor_->toPlainText();
    const QTextCursor cursor = editor_->textCursor();
    // selectionStart is never after selectionEnd, whichever way the selection was made; with
    // nothing selected both are the caret.
    start = ToCellPosition(text, cursor.selectionStart());
    end = ToCellPosition(text, cursor.selectionEnd());
}

void QMCugWidget::SetEditorText(const std::string& text, std::size_t start, std::size_t end) {
    const QString shown = ui::toQt(WithoutCr(text));
    // Setting the text again would throw away the caret and scroll position, so equal text is left
    // alone.
    if (shown != editor_->toPlainText()) editor_->setPlainText(shown);
    QTextCursor cursor = editor_->textCursor();
    // The positions count CRs, so they are converted against the text as given and not against the
    // shown one. The first call drops the anchor at start, the second carries the caret to end;
    // equal values leave a bare caret.
    cursor.setPosition(ToEditorPosition(text, start));
    cursor.setPosition(ToEditorPosition(text, end), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
}

// Hiding a focused edit sends it a FocusOut at once. With closing_ set the filter ignores that
// event; otherwise it would call FinishEdit from inside the closing.
void QMCugWidget::CloseEditor() {
    closing_ = true;
    // Read before hiding, because a hidden edit no longer has the focus.
    const bool focused = editor_->hasFocus();
    editor_->hide();
    if (focused) setFocus();
    closing_ = false;
}

// The result's x is the column and its y the row, not pixels.
QPoint QMCugWidget::CellAt(const QPoint& at) const {
    int column = 0;
    int row = 0;
    if (!grid_.CellAtPoint(at.x(), at.y(), column, row)) return QPoint(-1, -1);
    return QPoint(column, row);
}

bool QMCugWidget::OnTopHeading(const QPoint& at) const {
    const int heading = grid_.Grid().GetTH_Height();
    // A heading less than 2 high counts as none. With a height of 20, y from 0 to 19 is heading
    // and 20 is already below it.
    return heading >= 2 && at.y() >= 0 && at.y() < heading;
}

void QMCugWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        ui::SurfaceWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    // A drag the grid has armed goes before picking up a column, so such a press falls through to
    // the grid.
    if (OnTopHeading(at) && !grid_.Drag().armed) {
        // The column is looked up on the first line below the heading: a press at y 5 under a
        // heading of 20 is looked up at y 20. Off the columns this gives -1, which means no move
        // is under way.
        movingColumn_ = CellAt(QPoint(at.x(), grid_.Grid().GetTH_Height())).x();
        if (movingColumn_ >= 0) SetCursor(GridCursor::MoveColumn);
        return;
    }
    // A shift-click leaves the open cell as the anchor of the block it selects.
    if (grid_.Editing()) {
        grid_.OnKillFocus(shift, true);
        grid_.FinishEdit(true);
    }
    const QPoint cell = CellAt(at);
    // A press off the cells is passed on as well, as column and row -1 together with the raw
    // point.
    grid_.OnLClicked(cell.x(), cell.y(), true, at.x(), at.y(), shift);
}

void QMCugWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // For a move event button() is NoButton, so the held buttons tell a drag from hovering.
    grid_.OnMouseMove(at.x(), at.y(), (event->buttons() & Qt::LeftButton) != 0);
}

void QMCugWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        ui::SurfaceWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // The press that picked the column up was not given to OnLClicked, so its release is not
    // either. Only x counts for the target: picked up at column 0 and let go over 2 calls
    // SwapColumns(0, 2), while column 0 again or a point off the columns changes nothing.
    if (movingColumn_ >= 0) {
        const int from = movingColumn_;
        movingColumn_ = -1;
        SetCursor(GridCursor::Arrow);
        const int to = CellAt(QPoint(at.x(), grid_.Grid().GetTH_Height())).x();
        if (to >= 0 && to != from) grid_.SwapColumns(from, to);
        return;
    }
    const QPoint cell = CellAt(at);
    grid_.OnLClicked(cell.x(), cell.y(), false, at.x(), at.y(), (event->modifiers() & Qt::ShiftModifier) != 0);
}

void QMCugWidget::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->pos();
    grid_.OnRClicked(at.x(), at.y());
    const bool heading = OnTopHeading(at);
    // On the heading the cell comes from the line below it, as in mousePressEvent, so the column
    // is right and the section tells the grid that the heading was meant.
    const QPoint cell = CellAt(heading ? QPoint(at.x(), grid_.Grid().GetTH_Height()) : at);
    if (cell.x() < 0) return;
    const int section = heading ? 2 : 1;
    const std::vector<ui::MenuItem> items = grid_.OnMenuStart(cell.x(), cell.y(), section);
    if (items.empty()) return;
    const QPoint screen = event->globalPos();
    const int command = ui::TrackPopupMenu(items, win::POINT{screen.x(), screen.y()});
    // Zero means the menu was closed without a choice. The command goes back with the cell and
    // section its menu was built for.
    if (command != 0) grid_.OnMenuCommand(cell.x(), cell.y(), section, command);
}

void QMCugWidget::keyReleaseEvent(QKeyEvent* event) {
    grid_.OnKeyUp();
    ui::SurfaceWidget::keyReleaseEvent(event);
}

bool QMCugWidget::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "clickCell") {
        // The property's x is the column and its y the row. Both events are sent, not posted, so
        // the click has been handled by the time the setProperty call returns.
        const QPoint cell = property("clickCell").toPoint();
        const win::RECT r = grid_.CellRect(cell.x(), cell.y());
        const QPointF centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        QMouseEvent press(QEvent::MouseButtonPress, centre, mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(this, &press);
        // The held buttons are the state after the event, hence LeftButton for the press and
        // NoButton for the release.
        QMouseEvent release(QEvent::MouseButtonRelease, centre, mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(this, &release);
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        // The grid takes in the point as a move without a button before it is asked for the hint.
        // An empty hint then hides the tip on show.
        grid_.OnMouseMove(at.x(), at.y(), false);
        const QPoint cell = CellAt(at);
        ShowTip(grid_.OnHint(cell.x(), cell.y()));
        return true;
    }
    return ui::SurfaceWidget::event(event);
}

// A double click opens the cell as a click does.
void QMCugWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint cell = CellAt(event->position().toPoint());
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so the
    // cell is opened directly.
    if (event->button() == Qt::LeftButton && cell.x() >= 0) grid_.EditCell(cell.x(), cell.y());
}

void QMCugWidget::MoveEdit(int step) {
    const int columns = grid_.Grid().GetNumberCols();
    // Cells are numbered row by row: with 3 columns, row 1, column 2 and step 1 give 1 * 3 + 2 + 1
    // = 6, which is column 0 of row 2. It is worked out first because the place belongs to the
    // edit about to end.
    const int at = grid_.EditRow() * columns + grid_.EditColumn() + step;
    grid_.FinishEdit(true);
    // An edit still open after FinishEdit keeps its cell. Before the first cell or past the last
    // the edit just ends, and with no columns the range test returns ahead of the division.
    if (grid_.Editing() || at < 0 || at >= columns * grid_.Grid().GetNumberRows()) return;
    grid_.EditCell(at % columns, at / columns);
}

bool QMCugWidget::MoveEditVertically(bool up) {
    const QTextCursor cursor = editor_->textCursor();
    // A block is a whole line up to its line end, so a wrapped line counts as one. False hands the
    // key to the edit, which moves its own caret.
    if (up ? cursor.block() != editor_->document()->firstBlock() : cursor.block() != editor_->document()->lastBlock()) {
        return false;
    }
    const int column = grid_.EditColumn();
    const int row = grid_.EditRow() + (up ? -1 : 1);
    // Up from row 0 gives -1 and Down from the last row gives the row count; the view then decides
    // whether the key is taken.
    if (row < 0 || row >= grid_.Grid().GetNumberRows()) return grid_.ReturnFocusToView(up);
    grid_.FinishEdit(true);
    if (!grid_.Editing()) grid_.EditCell(column, row);
    return true;
}

bool QMCugWidget::ControlKey(const QKeyEvent& key) {
    GridCellEditor& cell = grid_.CellEdit();
    if (key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo)) {
        cell.Undo();
    } else if (key.matches(QKeySequence::Copy)) {
        cell.Copy(false);
    } else if (key.matches(QKeySequence::Cut)) {
        cell.OnCommand(kCellCut);
    } else if (key.matches(QKeySequence::Paste)) {
        cell.Paste();
    } else if ((key.modifiers() & Qt::ControlModifier) != 0 && MovesOnly(key.key())) {
        return false;
    }
    // A combination matched by nothing above, such as Ctrl+Backspace, is reported as taken, so the
    // filter stops it before the edit can change the text by its own bindings.
    return true;
}

bool QMCugWidget::EditKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // The cell's Delete key is its own with Shift held too, so Shift+Delete is no Cut here.
    const bool deleteKey = key.key() == Qt::Key_Delete && mods == Qt::NoModifier;
    // Some standard clipboard keys have no Ctrl, such as Shift+Insert for Paste, so the modifiers
    // alone would miss them.
    const bool clipboard = !deleteKey && (key.matches(QKeySequence::Cut) || key.matches(QKeySequence::Paste) ||
                                          key.matches(QKeySequence::Copy));
    if (mods != Qt::NoModifier || clipboard) return ControlKey(key);
    const bool shift = (key.modifiers() & Qt::ShiftModifier) != 0;
    const QTextCursor cursor = editor_->textCursor();
    GridCellEditor& cell = grid_.CellEdit();
    switch (key.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const bool left = key.key() == Qt::Key_Left;
            // Past either end of the text the edit goes on in the neighbouring cell.
            if (!shift && !cursor.hasSelection() &&
                (left ? cursor.atStart() : cursor.position() == editor_->document()->characterCount() - 1)) {
                MoveEdit(left ? -1 : 1);
            } else if (left) {
                // With Shift, a selection or text still ahead, the move stays in this cell.
                cell.OnLeft(shift);
            } else {
                cell.OnRight(shift);
            }
            return true;
        }
        case Qt::Key_Delete:
            cell.OnDelete();
            return true;
        case Qt::Key_Backspace:
            cell.OnChar(QMCUGEdit::kBackspace);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Both Enter keys go in as CR, whatever text the key event carries.
            cell.OnChar('\r');
            return true;
        default: {
            const std::string typed = ui::fromQt(key.text());
            // Keys without printable text, such as Home or Shift+Up, are left to the edit. The
            // cast matters for accented letters: 0xE9 is 233 unsigned but can be negative as a
            // plain char, and would then pass for a control character.
            if (typed.empty() || static_cast<unsigned char>(typed[0]) < 32) return false;
            for (char c : typed) cell.OnChar(c);
            return true;
        }
    }
}

void QMCugWidget::ShowEditorMenu(const QPoint& at) {
    GridCellEditor& cell = grid_.CellEdit();
    // The point comes from an event of the viewport, so it is mapped from there and not from the
    // edit's frame.
    const QPoint screen = editor_->viewport()->mapToGlobal(at);
    const int command = ui::TrackPopupMenu(cell.ContextMenu(), win::POINT{screen.x(), screen.y()});
    // The edit may have ended while the menu was open, so it is checked again before the command
    // runs.
    if (command != 0 && grid_.Editing()) cell.OnCommand(command);
}

bool QMCugWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_->viewport()) {
        if (event->type() == QEvent::ContextMenu) {
            ShowEditorMenu(static_cast<QContextMenuEvent*>(event)->pos());
            return true;
        }
        // A click puts the caret by the edit control's rules first, then out of a tag.
        if (event->type() == QEvent::MouseButtonRelease) {
            // The filter runs before the edit handles the release, so the call is put off until
            // control is back in the event loop. The edit may have closed by then, hence the
            // check, and with this as context the call is dropped if the widget is gone.
            QTimer::singleShot(0, this, [this] {
                if (grid_.Editing()) grid_.CellEdit().OnClicked();
            });
        }
        return false;
    }
    if (watched != editor_) return ui::SurfaceWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The frame's command keys go on to the frame, which hands them to the cell.
        if (ClaimsKey(*static_cast<QKeyEvent*>(event))) event->accept();
        // True even when not accepted: the edit would otherwise claim keys such as Ctrl+C for
        // itself.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Shift+Tab may arrive as Backtab or as Tab with Shift, and both step back.
            MoveEdit(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? -1 : 1);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            grid_.FinishEdit(false);
            return true;
        }
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier) {
            return MoveEditVertically(key->key() == Qt::Key_Up);
        }
        return EditKey(*key);
    } else if (event->type() == QEvent::FocusOut && !closing_ && grid_.Editing() &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving the editor ends the edit as the grid's loss of focus does; a shift-click
        // on the grid keeps the cell as the anchor of a block. A menu opening leaves the
        // focus where it is, so the menu's command works on the edit.
        const bool shift = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
        // The second argument tells whether the focus went to the grid's own window. The order is
        // the one mousePressEvent keeps: the grid hears of the lost focus while the edit is still
        // open.
        grid_.OnKillFocus(shift, QApplication::focusWidget() == this);
        grid_.FinishEdit(true);
    }
    return false;
}

namespace {

// The grid holds its window through this handle: the view's window deletes the widget
// with its other children when it goes first; otherwise the handle deletes it.
class GridWindowHandle : public GridWindow {
public:
    explicit GridWindowHandle(QMCugWidget* widget) : widget_(widget) {}
    // The pointer is null once the view's window has deleted the widget, and deleting null does
    // nothing.
    ~GridWindowHandle() override { delete widget_.data(); }
    GridWindowHandle(const GridWindowHandle&) = delete;
    GridWindowHandle& operator=(const GridWindowHandle&) = delete;

    void Move(const win::RECT& rect) override {
        if (widget_) widget_->Move(rect);
    }
    void Show(bool shown) override {
        if (widget_) widget_->Show(shown);
    }
    // With the widget gone the questions answer false or empty and the other calls do nothing, so
    // the grid may outlive its window.
    bool IsShown() const override { return widget_ && widget_->IsShown(); }
    void SetPainting(bool on) override {
        if (widget_) widget_->SetPainting(on);
    }
    void Invalidate() override {
        if (widget_) widget_->Invalidate();
    }
    void Focus() override {
        if (widget_) widget_->Focus();
    }
    bool HasFocus() const override { return widget_ && widget_->HasFocus(); }
    void SetCapture(bool captured) override {
        if (widget_) widget_->SetCapture(captured);
    }
    void SetCursor(GridCursor cursor) override {
        if (widget_) widget_->SetCursor(cursor);
    }
    void ShowTip(const std::string& text) override {
        if (widget_) widget_->ShowTip(text);
    }
    void OpenEditor(const win::RECT& cell, const std::string& text) override {
        if (widget_) widget_->OpenEditor(cell, text);
    }
    std::string EditorText() const override { return widget_ ? widget_->EditorText() : std::string(); }
    void CloseEditor() override {
        if (widget_) widget_->CloseEditor();
    }
    bool EditorOpen() const override { return widget_ && widget_->EditorOpen(); }
    void EditorSelection(std::size_t& start, std::size_t& end) const override {
        // Set first, so the caller gets an empty selection at 0 even without a widget.
        start = end = 0;
        if (widget_) widget_->EditorSelection(start, end);
    }
    void SetEditorText(const std::string& text, std::size_t start, std::size_t end) override {
        if (widget_) widget_->SetEditorText(text, start, end);
    }
    void FocusEditor() override {
        if (widget_) widget_->FocusEditor();
    }

private:
    QPointer<QMCugWidget> widget_;
};

}  // namespace

void InstallGridWindowMaker() {
    // The maker captures nothing, so one installation serves many grids. The widget becomes a
    // child of the view's widget, and the rectangles given to Move are in that parent's
    // coordinates.
    SetGridWindowMaker([](QMCugGrid& grid, win::HWND parent) -> std::unique_ptr<GridWindow> {
        return std::make_unique<GridWindowHandle>(new QMCugWidget(grid, ui::WidgetOf(parent)));
    });
}

}  // namespace editor::table
