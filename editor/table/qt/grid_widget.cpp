#include "editor/table/qt/grid_widget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDynamicPropertyChangeEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

#include "platform/gdi/window_dc.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"

namespace editor::table {
namespace {

// The editor's text and the grid's: line ends differ, the characters are one to one.
std::string WithCrLf(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, 1, '\r');
    return text;
}

std::string WithoutCr(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

}  // namespace

QMCugWidget::QMCugWidget(QMCugGrid& grid, QWidget* parent)
    : ui::SurfaceWidget(parent), grid_(grid), editor_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("grid%1").arg(grid.ControlId()));
    editor_->setObjectName(QStringLiteral("cellEdit%1").arg(grid.ControlId()));
    editor_->setFrameShape(QFrame::Box);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setGeometry(10, 10, 90, 90);
    editor_->hide();
    editor_->installEventFilter(this);
    setFocusPolicy(Qt::ClickFocus);
    SetPaintHandler([this](win::HDC hdc, const win::RECT& update) { grid_.DrawCells(hdc, update); });
}

QMCugWidget::~QMCugWidget() { editor_->removeEventFilter(this); }

void QMCugWidget::Move(const win::RECT& rect) {
    const QRect target(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    if (target.isEmpty()) {
        hide();
        return;
    }
    if (geometry() != target) setGeometry(target);
}

void QMCugWidget::SetPainting(bool on) {
    painting_ = on;
    if (on) Invalidate();
}

void QMCugWidget::Invalidate() {
    if (painting_) win::InvalidateRect(Handle(), nullptr, win::TRUE);
}

void QMCugWidget::SetCapture(bool captured) {
    if (captured) {
        grabMouse();
    } else {
        releaseMouse();
    }
}

void QMCugWidget::SetCursor(GridCursor cursor) {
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
    editor_->setGeometry(cell.left, cell.top, std::max(8, static_cast<int>(cell.right - cell.left)),
                         std::max(8, static_cast<int>(cell.bottom - cell.top)));
    editor_->moveCursor(QTextCursor::End);
    editor_->show();
    editor_->setFocus();
}

std::string QMCugWidget::EditorText() const { return WithCrLf(ui::fromQt(editor_->toPlainText())); }

void QMCugWidget::CloseEditor() {
    closing_ = true;
    const bool focused = editor_->hasFocus();
    editor_->hide();
    if (focused) setFocus();
    closing_ = false;
}

void QMCugWidget::mousePressEvent(QMouseEvent* event) {
    int column = 0;
    int row = 0;
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && grid_.CellAtPoint(at.x(), at.y(), column, row)) {
        grid_.EditCell(column, row);
        return;
    }
    ui::SurfaceWidget::mousePressEvent(event);
}

bool QMCugWidget::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "clickCell") {
        const QPoint cell = property("clickCell").toPoint();
        const win::RECT r = grid_.CellRect(cell.x(), cell.y());
        const QPointF centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        QMouseEvent press(QEvent::MouseButtonPress, centre, mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(this, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(this, &release);
        return true;
    }
    return ui::SurfaceWidget::event(event);
}

void QMCugWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void QMCugWidget::MoveEdit(int step) {
    const int columns = grid_.Grid().GetNumberCols();
    const int at = grid_.EditRow() * columns + grid_.EditColumn() + step;
    grid_.FinishEdit(true);
    if (grid_.Editing() || at < 0 || at >= columns * grid_.Grid().GetNumberRows()) return;
    grid_.EditCell(at % columns, at / columns);
}

bool QMCugWidget::MoveEditVertically(bool up) {
    const QTextCursor cursor = editor_->textCursor();
    if (up ? cursor.block() != editor_->document()->firstBlock() : cursor.block() != editor_->document()->lastBlock()) {
        return false;
    }
    const int column = grid_.EditColumn();
    const int row = grid_.EditRow() + (up ? -1 : 1);
    if (row < 0 || row >= grid_.Grid().GetNumberRows()) return grid_.ReturnFocusToView(up);
    grid_.FinishEdit(true);
    if (!grid_.Editing()) grid_.EditCell(column, row);
    return true;
}

bool QMCugWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return ui::SurfaceWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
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
    } else if (event->type() == QEvent::FocusOut && !closing_ && grid_.Editing()) {
        // Leaving the editor ends the edit as the grid's loss of focus does.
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
    ~GridWindowHandle() override { delete widget_.data(); }
    GridWindowHandle(const GridWindowHandle&) = delete;
    GridWindowHandle& operator=(const GridWindowHandle&) = delete;

    void Move(const win::RECT& rect) override {
        if (widget_) widget_->Move(rect);
    }
    void Show(bool shown) override {
        if (widget_) widget_->Show(shown);
    }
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

private:
    QPointer<QMCugWidget> widget_;
};

}  // namespace

void InstallGridWindowMaker() {
    SetGridWindowMaker([](QMCugGrid& grid, win::HWND parent) -> std::unique_ptr<GridWindow> {
        return std::make_unique<GridWindowHandle>(new QMCugWidget(grid, ui::WidgetOf(parent)));
    });
}

}  // namespace editor::table
