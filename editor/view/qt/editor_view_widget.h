#pragma once
// The window of the editor's view on Qt: a screen-image widget that hosts CQMEditorView,
// forwards paint, keys (as WM_KEYDOWN and WM_CHAR codes, text in Windows-1252), mouse,
// wheel, focus, size and timers to it, and gives it its window services: the client
// device context, invalidation, scroll ranges, a caret drawn with a blink, cursors,
// capture and timers. The frame's panes and the tags bar are reached through callbacks.
#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include "editor/view/qm_editor_view.h"
#include "platform/qt/qt_surface_widget.h"

namespace editor::view {

class EditorViewWidget : public ui::SurfaceWidget, public ViewHost {
public:
    explicit EditorViewWidget(QWidget* parent = nullptr);
    ~EditorViewWidget() override;

    // Shows the document; false when the view could not take it.
    bool Show(CQMEditorDoc& doc, ViewFrameValues* frame = nullptr);
    CQMEditorView& View() { return view_; }

    std::function<void(int pane, const std::string& text)> statusText;
    std::function<void(int command, int state)> tagBarButton;
    std::function<void(int bar, int minimum, int maximum, int position)> scrollBar;
    // The main frame's file prompt; the platform's open dialog when not set.
    std::function<bool(std::string& path, int maximum, const std::string& filter)> fileNamePrompt;

    // ViewHost.
    win::HDC CreateClientDC() override;
    void ReleaseClientDC(win::HDC hdc) override;
    int ClientWidth() const override { return width(); }
    int ClientHeight() const override { return height(); }
    void Invalidate(const win::RECT* rect, bool erase) override;
    void ScrollWindow(int dx, int dy) override;
    void SetScrollRange(int bar, int minimum, int maximum) override;
    void SetScrollPos(int bar, int position) override;
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override;
    void SetCaretPos(int x, int y) override;
    void ShowCaret(bool shown) override;
    bool HasFocus() const override { return hasFocus(); }
    bool KeyHeld(int virtualKey) const override;
    void SetCursor(ViewCursor cursor) override;
    void SetStatusText(int pane, const std::string& text) override;
    void CheckTagBarButton(int command, int state) override;
    void SetCapture(bool captured) override;
    void StartTimer(int id, int milliseconds) override;
    void StopTimer(int id) override;
    bool PromptForFileName(std::string& path, int maximum, const std::string& filter) override;
    void SetToolTip(const std::string& text) override;
    void PostCommand(int command) override;
    win::HWND OwnerWindow() const override;
    win::HWND ClientWindow() const override { return Handle(); }
    void TakeFocus() override { setFocus(); }
    void CommandsChanged() override {
        if (commandsChanged) commandsChanged();
    }
    std::function<void()> commandsChanged;
    // Where the caret stands in the widget (empty while it has none).
    QRect CaretRect() const { return caret_; }
    win::POINT ClientToScreen(win::POINT point) const override;
    // Where posted commands the view does not run itself go (the frame's command table).
    std::function<void(int command)> commandSink;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }
    // A script's "set view caret:<text>" or "select:<text>" arrives as the property
    // "scriptText".
    bool event(QEvent* event) override;

private:
    bool EditCommand(const QKeyEvent& event);

    CQMEditorView view_;
    Qt::KeyboardModifiers modifiers_;
    QRect caret_;
    bool caretShown_ = false;
    bool blinkOn_ = true;
    QTimer blink_;
    std::map<int, QTimer*> timers_;
    int scrollMin_[2] = {0, 0};
    int scrollMax_[2] = {0, 0};
    int scrollPos_[2] = {0, 0};
};

}  // namespace editor::view
