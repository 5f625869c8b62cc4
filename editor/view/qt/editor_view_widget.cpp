/*
 * Translates between Qt events and the Windows-style calls of view_, in both directions. Input
 * handlers turn Qt keys, buttons and wheel steps into codes and client coordinates for view_,
 * which calls back through the ViewHost methods to invalidate, scroll, place the caret or start
 * timers. modifiers_ carries the Shift and Ctrl state from key and button-press events to KeyHeld.
 * The caret is not part of the surface image: its methods change caret_, caretShown_ and blinkOn_
 * and ask for a repaint, and paintEvent draws it last.
 */
#include "editor/view/qt/editor_view_widget.h"

#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include "editor/view/qt/view_dialogs_qt.h"
#include "platform/gdi/window_dc.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace editor::view {

namespace {

constexpr int kBlinkMs = 530;

// The virtual-key codes of the keys the view takes as WM_KEYDOWN.
int VirtualKey(int key) {
    // Qt numbers the digit keys consecutively, as ASCII does, so Key_7 gives '0' + 7 = 55, which
    // is also the Windows key code.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        // 0 means no key-down or key-up goes to the view; keyPressEvent then tries the key as a
        // character.
        default:
            return 0;
    }
}

// The WM_CHAR codes of the keys that type a control character.
int CharCode(int key) {
    // Tab gets this far because focusNextPrevChild refuses to move the focus. Both Enter keys give
    // 13.
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        default:
            return 0;
    }
}

}  // namespace

EditorViewWidget::EditorViewWidget(QWidget* parent) : ui::SurfaceWidget(parent) {
    setObjectName(QStringLiteral("view"));
    setProperty("takesScriptText", true);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is down, and OnMouseMove would miss
    // the others.
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    RegisterViewDialogs();
    SetPaintHandler([this](win::HDC, const win::RECT&) { view_.OnDraw(); });
    blink_.setInterval(kBlinkMs);
    // Each tick flips the phase and repaints just the caret's rectangle; paintEvent then draws or
    // omits the caret.
    QObject::connect(&blink_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        update(caret_);
    });
}

EditorViewWidget::~EditorViewWidget() {
    // The timers have no Qt parent, so they are deleted here, while view_, which their timeouts
    // call, still exists.
    for (auto& [id, timer] : timers_) delete timer;
}

bool EditorViewWidget::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "scriptText") {
        // Writing "scriptError" raises another property event, but under a different name, so it
        // goes to the base class and does not recurse. An empty value means success.
        setProperty("scriptError", ui::toQt(PlaceForScript(ui::fromQt(property("scriptText").toString()))));
        return true;
    }
    return ui::SurfaceWidget::event(event);
}

// Finds the text after the prefix and leaves it selected, or for "caret:" leaves only the caret
// there. Returns an empty string on success and otherwise the reason. "caret:abc" searches for
// "abc", since the prefix is 6 characters long; "select:" has 7.
std::string EditorViewWidget::PlaceForScript(const std::string& text) {
    const bool caret = text.rfind("caret:", 0) == 0;
    if (!caret && text.rfind("select:", 0) != 0) return "neither caret: nor select:";
    const std::string wanted = text.substr(caret ? 6 : 7);
    if (view_.FindString(wanted, false, false, true, false, false, false, true) != 1) return "not found";
    if (caret) {
        // The search leaves a selection behind; it is dropped, and the caret is set again at the
        // offset it already has.
        view_.ClearSelection();
        view_.SetCaretOffset(view_.CaretOffset());
    }
    update();
    return {};
}

bool EditorViewWidget::Show(CQMEditorDoc& doc, ViewFrameValues* frame) {
    // The frame values go in first, so that they are in place when OnInitialUpdate takes the
    // document. frame may be null.
    view_.SetFrame(frame);
    return view_.OnInitialUpdate(doc, *this);
}

win::HDC EditorViewWidget::CreateClientDC() { return win::GetDC(Handle()); }

// The commands the view posts to itself.
void EditorViewWidget::PostCommand(int command) {
    // Commands found in this table run on view_ itself; others go to commandSink, or are dropped
    // when no sink is set.
    static constexpr std::pair<int, void (CQMEditorView::*)()> kPosted[] = {
        {kViewTailoringOptions, &CQMEditorView::OnTailoringOptions},
    };
    for (const auto& [id, handler] : kPosted) {
        if (id != command) continue;
        // A zero delay runs the handler from the event loop, after the current call into the view
        // has returned. With this as context, the call is cancelled if the widget is destroyed
        // first.
        QTimer::singleShot(0, this, [this, handler = handler] { (view_.*handler)(); });
        return;
    }
    if (commandSink) QTimer::singleShot(0, this, [this, command] { commandSink(command); });
}

void EditorViewWidget::ReleaseClientDC(win::HDC hdc) { win::ReleaseDC(Handle(), hdc); }

void EditorViewWidget::Invalidate(const win::RECT* rect, bool erase) {
    win::InvalidateRect(Handle(), rect, erase ? win::TRUE : win::FALSE);
}

// The distances are ignored: the whole client area is redrawn instead of moving its pixels.
void EditorViewWidget::ScrollWindow(int, int) { win::InvalidateRect(Handle(), nullptr, win::TRUE); }

// bar indexes arrays of two, so it must be 0 or 1. The callback takes range and position together,
// so each setter stores its part and supplies the other from the last call.
void EditorViewWidget::SetScrollRange(int bar, int minimum, int maximum) {
    scrollMin_[bar] = minimum;
    scrollMax_[bar] = maximum;
    if (scrollBar) scrollBar(bar, minimum, maximum, scrollPos_[bar]);
}

void EditorViewWidget::SetScrollPos(int bar, int position) {
    scrollPos_[bar] = position;
    if (scrollBar) scrollBar(bar, scrollMin_[bar], scrollMax_[bar], position);
}

void EditorViewWidget::CreateCaret(int width, int height) {
    // Repaints the old rectangle before the size changes, or a shrinking caret would leave its
    // remains on screen. The position is kept.
    update(caret_);
    caret_.setSize(QSize(width, height));
}

void EditorViewWidget::DestroyCaret() {
    update(caret_);
    caret_ = QRect();
    caretShown_ = false;
    blink_.stop();
}

void EditorViewWidget::SetCaretPos(int x, int y) {
    // The old place and the new one both need a repaint. Resetting blinkOn_ keeps the caret
    // visible right after a move, even if it was in its dark phase.
    update(caret_);
    caret_.moveTo(x, y + 2);
    blinkOn_ = true;
    update(caret_);
}

void EditorViewWidget::ShowCaret(bool shown) {
    caretShown_ = shown;
    blinkOn_ = true;
    if (shown) {
        blink_.start();
    } else {
        blink_.stop();
    }
    update(caret_);
}

// Answers from the modifiers of the last key event or button press, not from the live keyboard;
// keys other than Shift and Ctrl count as not held.
bool EditorViewWidget::KeyHeld(int virtualKey) const {
    if (virtualKey == VK_SHIFT) return modifiers_.testFlag(Qt::ShiftModifier);
    if (virtualKey == VK_CONTROL) return modifiers_.testFlag(Qt::ControlModifier);
    return false;
}

void EditorViewWidget::SetCursor(ViewCursor cursor) {
    switch (cursor) {
        case ViewCursor::IBeam:
            setCursor(Qt::IBeamCursor);
            break;
        case ViewCursor::Wait:
            setCursor(Qt::WaitCursor);
            break;
        case ViewCursor::Arrow:
            setCursor(Qt::ArrowCursor);
            break;
        case ViewCursor::Note:
            setCursor(Qt::PointingHandCursor);
            break;
    }
}

void EditorViewWidget::SetStatusText(int pane, const std::string& text) {
    if (statusText) statusText(pane, text);
}

void EditorViewWidget::CheckTagBarButton(int command, int state) {
    if (tagBarButton) tagBarButton(command, state);
}

void EditorViewWidget::SetCapture(bool captured) {
    if (captured) {
        grabMouse();
    } else {
        releaseMouse();
    }
}

void EditorViewWidget::StartTimer(int id, int milliseconds) {
    // A new id yields a null entry, filled once and then reused. Starting a running timer again
    // restarts it with the new interval, and it repeats until StopTimer.
    QTimer*& timer = timers_[id];
    if (timer == nullptr) {
        timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, this, [this, id] { view_.OnTimer(id); });
    }
    timer->start(milliseconds);
}

void EditorViewWidget::StopTimer(int id) {
    auto it = timers_.find(id);
    if (it != timers_.end()) it->second->stop();
}

bool EditorViewWidget::PromptForFileName(std::string& path, int maximum, const std::string& filter) {
    // Without a callback the base class's own prompt is used.
    return fileNamePrompt ? fileNamePrompt(path, maximum, filter) : ViewHost::PromptForFileName(path, maximum, filter);
}

void EditorViewWidget::SetToolTip(const std::string& text) {
    if (text.empty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(QCursor::pos(), ui::toQt(text), this);
    }
}

void EditorViewWidget::paintEvent(QPaintEvent* event) {
    // The base class must paint first, since the caret is combined with the pixels already there.
    ui::SurfaceWidget::paintEvent(event);
    if (!caretShown_ || !blinkOn_ || caret_.isEmpty()) return;
    QPainter painter(this);
    // XOR with white inverts each colour channel, so the caret shows on light and dark text
    // grounds: 255 becomes 0 and 0 becomes 255.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(caret_, Qt::white);
}

void EditorViewWidget::resizeEvent(QResizeEvent* event) {
    ui::SurfaceWidget::resizeEvent(event);
    view_.OnSize();
}

// The Edit accelerators of the view: Ctrl+X, C, E, V, D, Z, Y and G.
bool EditorViewWidget::EditCommand(const QKeyEvent& event) {
    // The modifiers must be exactly Ctrl. Ctrl+Shift+Z is therefore no undo; it falls through
    // keyPressEvent, which types nothing while Ctrl is held.
    if (event.modifiers() != Qt::ControlModifier) return false;
    switch (event.key()) {
        case Qt::Key_X:
            view_.OnEditCut();
            return true;
        case Qt::Key_C:
            view_.OnEditCopy();
            return true;
        case Qt::Key_E:
            view_.OnEditCopyWithoutTags();
            return true;
        case Qt::Key_V:
            view_.OnEditPaste();
            return true;
        case Qt::Key_D:
            view_.OnEditDelete();
            return true;
        case Qt::Key_Z:
            view_.OnEditUndo();
            return true;
        case Qt::Key_Y:
            view_.OnEditRedo();
            return true;
        case Qt::Key_G:
            view_.OnEditGoToPage();
            return true;
        default:
            return false;
    }
}

void EditorViewWidget::keyPressEvent(QKeyEvent* event) {
    // Stored before any call into the view, so that KeyHeld answers for this very key press.
    modifiers_ = event->modifiers();
    if (EditCommand(*event)) return;
    if (const int vk = VirtualKey(event->key())) {
        view_.OnKeyDown(vk, 1);
        // Digits go on to be typed as well: 5 sends key-down 53 and then character 53. With Ctrl
        // held, only the key-down is sent. Other mapped keys end here.
        if (!(vk >= '0' && vk <= '9') || modifiers_.testFlag(Qt::ControlModifier)) return;
    }
    if (const int code = CharCode(event->key())) {
        // Ctrl+Backspace arrives as 127 instead of 8, which lets the view tell the two apart.
        view_.OnChar(code == 8 && modifiers_.testFlag(Qt::ControlModifier) ? 127 : code);
        return;
    }
    if (modifiers_.testFlag(Qt::ControlModifier)) return;
    // The cast keeps codes above 127 positive where char is signed: é is byte 0xE9 and must arrive
    // as 233, not -23.
    for (char c : ui::fromQt(event->text())) view_.OnChar(static_cast<unsigned char>(c));
}

void EditorViewWidget::keyReleaseEvent(QKeyEvent* event) {
    modifiers_ = event->modifiers();
    // A held key repeats its key-down messages alone, as on Windows.
    if (event->isAutoRepeat()) return;
    if (const int vk = VirtualKey(event->key())) view_.OnKeyUp(vk);
}

void EditorViewWidget::mousePressEvent(QMouseEvent* event) {
    // Lets KeyHeld see Shift or Ctrl during a click even if the key went down while another window
    // had the focus.
    modifiers_ = event->modifiers();
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) view_.OnLButtonDown(p.x(), p.y());
    if (event->button() == Qt::RightButton) view_.OnRButtonDown(p.x(), p.y());
}

void EditorViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) view_.OnLButtonUp(p.x(), p.y());
    if (event->button() == Qt::RightButton) view_.OnRButtonUp(p.x(), p.y());
}

win::POINT EditorViewWidget::ClientToScreen(win::POINT point) const {
    const QPoint global = mapToGlobal(QPoint(point.x, point.y));
    return {global.x(), global.y()};
}

void EditorViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) view_.OnLButtonDblClk(p.x(), p.y());
}

void EditorViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    view_.OnMouseMove(p.x(), p.y());
}

void EditorViewWidget::wheelEvent(QWheelEvent* event) {
    unsigned keys = 0;
    if (event->modifiers().testFlag(Qt::ShiftModifier)) keys |= kWheelShift;
    if (event->modifiers().testFlag(Qt::ControlModifier)) keys |= kWheelControl;
    // The delta passes through unscaled, since a usual wheel notch is 120 in Qt as in Windows. A
    // wheel event the view declines is ignored, so that Qt offers it to the parent widget.
    if (!view_.OnMouseWheel(keys, event->angleDelta().y())) event->ignore();
}

void EditorViewWidget::focusInEvent(QFocusEvent* event) {
    ui::SurfaceWidget::focusInEvent(event);
    view_.OnSetFocus();
}

void EditorViewWidget::focusOutEvent(QFocusEvent* event) {
    ui::SurfaceWidget::focusOutEvent(event);
    view_.OnKillFocus();
}

// The top-level window, unlike ClientWindow, which gives this widget's own handle.
win::HWND EditorViewWidget::OwnerWindow() const { return ui::HandleOf(window()); }

}  // namespace editor::view
