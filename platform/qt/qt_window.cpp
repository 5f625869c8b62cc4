/*
 * Lets Qt widgets stand as the platform layer's window objects and runs that layer's posted calls,
 * timers and key queries on the Qt event loop. A QtWindow holds a widget weakly and turns each
 * window call into a Qt call; what Qt has no place for is kept in dynamic properties of the
 * widget, some of them set from outside through SetControlKind and SetWindowClass. WidgetOf goes
 * the other way, from a handle back to the widget. InstallQtEventLoop makes one QtEventLoop, which
 * is both the layer's event loop and an event filter on the application, so that its key state
 * follows the key events passing through. It needs an existing application object.
 */
#include "platform/qt/qt_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <map>
#include <mutex>
#include <set>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/toggle_keys.h"

namespace ui {

namespace {

// The marks are dynamic properties on the widget itself, so they can be set before or after its
// QtWindow is made, and they go when the widget goes.
constexpr char kKindProperty[] = "qmControlKind";
constexpr char kClassProperty[] = "qmWindowClass";
constexpr char kExtentProperty[] = "qmHorizontalExtent";
constexpr char kReservedProperty[] = "qmReservedItems";
constexpr char kStyleProperty[] = "qmExtendedStyle";
constexpr char kCommandProperty[] = "qmCommand";
constexpr win::DWORD kFullRowSelect = 0x20;
// Negative widths given to SetColumnWidth are requests, not pixels.
constexpr int kAutoSize = -1;
constexpr int kAutoSizeUseHeader = -2;

// A mark set by SetControlKind wins over the widget's class; without one, a widget of no class
// tested here counts as a plain window.
win::ControlKind KindOf(const QWidget* w) {
    QVariant marked = w->property(kKindProperty);
    if (marked.isValid()) return static_cast<win::ControlKind>(marked.toInt());
    if (qobject_cast<const QListWidget*>(w)) return win::ControlKind::ListBox;
    if (qobject_cast<const QTreeWidget*>(w)) return win::ControlKind::ListView;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w))
        return win::ControlKind::Edit;
    if (qobject_cast<const QToolBar*>(w)) return win::ControlKind::ToolBar;
    return win::ControlKind::Window;
}

// The edit commands of a line or text edit; clearing the selection differs between them.
template <class E, class Clear>
bool RunEdit(E* edit, win::UINT message, Clear clear) {
    // True means the message is an edit command, even if it changed nothing, as with a cut while
    // nothing is selected; false leaves the message to the caller.
    switch (message) {
        case win::WM_CUT:
            edit->cut();
            return true;
        case win::WM_COPY:
            edit->copy();
            return true;
        case win::WM_PASTE:
            edit->paste();
            return true;
        case win::WM_CLEAR:
            clear();
            return true;
        case win::EM_UNDO:
            edit->undo();
            return true;
        default:
            return false;
    }
}

template <class E>
bool RunTextEdit(E* edit, win::UINT message) {
    // textCursor() returns a copy, but removing text through the copy edits the document itself,
    // so it need not be set back.
    return RunEdit(edit, message, [edit] { edit->textCursor().removeSelectedText(); });
}

// Does not own its widget. The QPointer turns null when the widget is destroyed, so a window
// object that outlives it answers with empty values and ignores commands; each method therefore
// tests the pointer or a cast of it first.
class QtWindow : public win::WindowObject {
public:
    explicit QtWindow(QWidget* w) : widget_(w) {}

    win::ControlKind Kind() const override { return widget_ ? KindOf(widget_) : win::ControlKind::Window; }
    std::string ClassName() const override {
        if (!widget_) return {};
        // Without a mark the name is the Qt class name, such as QDialog.
        QVariant marked = widget_->property(kClassProperty);
        return marked.isValid() ? fromQt(marked.toString()) : widget_->metaObject()->className();
    }
    std::string Title() const override { return widget_ ? fromQt(widget_->windowTitle()) : std::string(); }
    bool TopLevel() const override { return !widget_ || widget_->isWindow(); }
    win::HWND Parent() const override {
        // Ancestors without a handle are passed over, so the answer is the nearest registered one,
        // not always the direct parent.
        for (QWidget* up = widget_ ? widget_->parentWidget() : nullptr; up; up = up->parentWidget())
            if (win::HWND h = HandleOf(up)) return h;
        return 0;
    }
    bool Active() const override { return widget_ && widget_->isActiveWindow(); }
    bool Minimised() const override { return widget_ && widget_->isMinimized(); }
    void Restore() override {
        if (widget_) widget_->showNormal();
    }
    void BringToFront() override {
        if (!widget_) return;
        // Raising changes only the stacking order; activating is what asks for the keyboard focus.
        widget_->raise();
        widget_->activateWindow();
    }
    void Flash() override {
        if (widget_) QApplication::alert(widget_);
    }
    void Close() override {
        // A child widget is left alone; only a top-level window is closed.
        if (widget_ && widget_->isWindow()) widget_->close();
    }

    int ItemCount() const override {
        auto* list = qobject_cast<QListWidget*>(widget_.data());
        return list ? list->count() : 0;
    }
    int InsertItem(int index, const std::string& text) override {
        auto* list = qobject_cast<QListWidget*>(widget_.data());
        // With three items, -1 and 3 both append at place 3, 0 to 2 insert before that item, and 4
        // or -2 gives LB_ERR. The place returned is the resolved one, never -1.
        if (!list || index < -1 || index > list->count()) return static_cast<int>(win::LB_ERR);
        const int place = index == -1 ? list->count() : index;
        list->insertItem(place, toQt(text));
        return place;
    }
    void SetHorizontalExtent(int pixels) override { Keep(kExtentProperty, pixels); }
    void ReserveItems(int count) override { Keep(kReservedProperty, count); }
    int ColumnWidth(int column) const override {
        auto* view = qobject_cast<QTreeWidget*>(widget_.data());
        return view && column >= 0 && column < view->columnCount() ? view->columnWidth(column) : 0;
    }
    bool SetColumnWidth(int column, int pixels) override {
        auto* view = qobject_cast<QTreeWidget*>(widget_.data());
        if (!view || column < 0 || column >= view->columnCount()) return false;
        // Both requests come to the same call, since Qt's fit to contents takes a visible header
        // into account too.
        if (pixels == kAutoSize || pixels == kAutoSizeUseHeader) view->resizeColumnToContents(column);
        else view->setColumnWidth(column, pixels);
        return true;
    }
    win::DWORD ExtendedStyle() const override { return widget_ ? widget_->property(kStyleProperty).toUInt() : 0; }
    void SetExtendedStyle(win::DWORD style) override {
        // The whole style word is kept for ExtendedStyle to return, though only the full-row bit
        // changes the view: 0x21 selects rows, 0x01 single items.
        Keep(kStyleProperty, style);
        if (auto* view = qobject_cast<QAbstractItemView*>(widget_.data()))
            view->setSelectionBehavior((style & kFullRowSelect) != 0 ? QAbstractItemView::SelectRows
                                                                     : QAbstractItemView::SelectItems);
    }
    bool CheckButton(int command, bool checked) override {
        if (!widget_) return false;
        for (QAction* action : widget_->actions()) {
            if (action->property(kCommandProperty).toInt() != command) continue;
            // Qt lets only checkable actions be checked, so this comes before setChecked.
            action->setCheckable(true);
            action->setChecked(checked);
            return true;
        }
        return false;
    }
    bool EditCommand(win::UINT message) override;
    QWidget* Widget() const { return widget_.data(); }

private:
    void Keep(const char* name, QVariant value) {
        if (widget_) widget_->setProperty(name, value);
    }
    QPointer<QWidget> widget_;
};

bool QtWindow::EditCommand(win::UINT message) {
    // A line edit's del() removes the selection when there is one, otherwise the character right
    // of the cursor.
    if (auto* line = qobject_cast<QLineEdit*>(widget_.data())) return RunEdit(line, message, [line] { line->del(); });
    if (auto* text = qobject_cast<QTextEdit*>(widget_.data())) return RunTextEdit(text, message);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_.data())) return RunTextEdit(plain, message);
    return false;
}

// The Windows virtual-key codes of the Qt keys that have one.
int VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    // Qt numbers these keys in sequence, as the virtual keys are, so an offset is enough: Key_F5
    // gives VK_F1 + 4. Letters and digits below work the same way.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return win::VK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Shift:
            return win::VK_SHIFT;
        case Qt::Key_Control:
            return win::VK_CONTROL;
        case Qt::Key_Alt:
            return win::VK_MENU;
        case Qt::Key_CapsLock:
            return win::VK_CAPITAL;
        case Qt::Key_NumLock:
            return win::VK_NUMLOCK;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return win::VK_RETURN;
        case Qt::Key_Escape:
            return win::VK_ESCAPE;
        default:
            // 0 marks a key without a code here; Track ignores it.
            return 0;
    }
}

// Posted calls and timers on the Qt event loop; the key state from the key events the
// application sees, the modifiers from Qt itself.
class QtEventLoop : public QObject, public win::EventLoop {
public:
    using QObject::QObject;

    void Post(std::function<void()> call) override {
        // Queued even when posted from the loop's own thread, so the call runs later from the
        // event loop and never inside Post. Calls still waiting when this object is destroyed are
        // dropped by Qt.
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    }
    void StartTimer(std::uint64_t key, win::UINT milliseconds, std::function<void()> tick) override {
        std::lock_guard lock(mutex_);
        // A key not seen before gets a null slot; the reference lets the new timer take the slot
        // of the old one.
        QTimer*& timer = timers_[key];
        // A tick may restart its own timer: the old one goes once the tick has returned.
        if (timer != nullptr) {
            timer->stop();
            timer->deleteLater();
        }
        // A child of this object, so Qt needs the call to come on this object's thread. The lock
        // is not held while a tick runs, so a tick may start or stop timers.
        timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, std::move(tick));
        // Repeats until stopped. Intervals below 10 are raised to 10, so 0 does not fire on every
        // pass of the loop, while 250 stays 250.
        timer->start(static_cast<int>(std::max<win::UINT>(milliseconds, 10)));
    }
    bool StopTimer(std::uint64_t key) override {
        std::lock_guard lock(mutex_);
        auto it = timers_.find(key);
        if (it == timers_.end()) return false;
        it->second->stop();
        // Deleted later because a tick may stop the very timer that is calling it.
        it->second->deleteLater();
        timers_.erase(it);
        return true;
    }
    bool KeyDown(int virtualKey) const override {
        // Asks for the modifiers held at this moment, so the answer does not depend on key events
        // that went to another program.
        const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        if (virtualKey == win::VK_SHIFT) return mods.testFlag(Qt::ShiftModifier);
        if (virtualKey == win::VK_CONTROL) return mods.testFlag(Qt::ControlModifier);
        if (virtualKey == win::VK_MENU) return mods.testFlag(Qt::AltModifier);
        std::lock_guard lock(mutex_);
        return down_.count(virtualKey) != 0;
    }
    bool KeyToggled(int virtualKey) const override {
        std::lock_guard lock(mutex_);
        return toggled_.count(virtualKey) != 0;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            Track(*static_cast<QKeyEvent*>(event));
        // The base class returns false, so the key is only observed and still reaches its
        // receiver.
        return QObject::eventFilter(watched, event);
    }

private:
    void Track(const QKeyEvent& event) {
        const int vk = VirtualKeyOf(event);
        // Repeats of a held key are dropped: they would flip toggled_ over and over, and a
        // repeated release would take the key out of down_ while it is still held.
        if (vk == 0 || event.isAutoRepeat()) return;
        std::lock_guard lock(mutex_);
        if (event.type() == QEvent::KeyRelease) {
            down_.erase(vk);
            return;
        }
        down_.insert(vk);
        if (!toggled_.insert(vk).second) toggled_.erase(vk);
    }

    // Guards the three containers below; mutable so that the const key queries can lock it.
    mutable std::mutex mutex_;
    std::map<std::uint64_t, QTimer*> timers_;
    std::set<int> down_;
    std::set<int> toggled_;
};

constexpr char kLoopName[] = "qmEventLoop";

}  // namespace

void SetControlKind(QWidget* widget, win::ControlKind kind) {
    widget->setProperty(kKindProperty, static_cast<int>(kind));
}

void SetWindowClass(QWidget* widget, std::string_view className) {
    widget->setProperty(kClassProperty, toQt(className));
}

std::shared_ptr<win::WindowObject> MakeQtWindow(QWidget* widget) { return std::make_shared<QtWindow>(widget); }

QWidget* WidgetOf(win::HWND hwnd) {
    // The cast gives null for a handle of another kind of window object, and Widget() gives null
    // once the widget is destroyed.
    auto window = std::dynamic_pointer_cast<QtWindow>(win::FindWindowObject(hwnd));
    return window ? window->Widget() : nullptr;
}

void InstallQtEventLoop() {
    QCoreApplication* app = QCoreApplication::instance();
    // The named child marks the loop as installed, so a second call changes nothing.
    if (app->findChild<QObject*>(kLoopName, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* loop = new QtEventLoop(app);
    loop->setObjectName(kLoopName);
    app->installEventFilter(loop);
    // The loop object belongs to the application; the layer holds it without owning it and
    // goes back to the in-memory loop when the application ends.
    win::SetEventLoop(std::shared_ptr<win::EventLoop>(loop, [](win::EventLoop*) {}));
    // Qt emits destroyed from the QObject destructor, when the QtEventLoop members are already
    // gone, so the handler must not use the loop.
    QObject::connect(loop, &QObject::destroyed, [] { win::SetEventLoop(nullptr); });
}

}  // namespace ui
