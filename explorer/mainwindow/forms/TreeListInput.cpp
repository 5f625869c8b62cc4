/*
 * Filters the events of the project tree, the file list and their viewports, and turns them into
 * calls of the headless handlers on the shared ExplorerState. Keys are taken from the widgets,
 * while mouse and drag events are taken from the viewports. Mouse remembers where the left button
 * went down and starts a drag from there; Drag judges what hovers and hands a drop's work to
 * Later. After a handler has run, changed_ lets the window show the new state.
 */
#include "explorer/mainwindow/forms/TreeListInput.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

#include "explorer/mainwindow/DragDropPaste.h"
#include "explorer/mainwindow/ListInteraction.h"
#include "platform/paths.h"

namespace MainWindowQt {
namespace {

constexpr std::int16_t kCtrlV = 22;
constexpr std::int16_t kDelete = 46;

// Packs the held keys into bits: Shift 1, Ctrl 2, Alt 4. Ctrl and Shift together give 3.
std::int16_t ShiftState(Qt::KeyboardModifiers held) {
    return static_cast<std::int16_t>(((held & Qt::ShiftModifier) ? 1 : 0) | ((held & Qt::ControlModifier) ? 2 : 0) |
                                     ((held & Qt::AltModifier) ? 4 : 0));
}

// The key code of Delete and the navigation keys (Page Up 33 to Down 40); 0 for the others.
std::int16_t KeyCode(int key) {
    switch (key) {
        case Qt::Key_Delete:
            return kDelete;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        default:
            return 0;
    }
}

// QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so one cast serves enter, move
// and drop. QDragLeaveEvent does not, and must not be passed here.
QPoint EventPos(QEvent* event) { return static_cast<QDropEvent*>(event)->position().toPoint(); }

}  // namespace

// Links that are not local files are left out, so a drag of web addresses alone gives an empty
// list.
std::vector<std::string> DroppedFiles(const QMimeData& data) {
    std::vector<std::string> files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) files.push_back(win::WindowsPath(url.toLocalFile().toStdString()));
    return files;
}

// The tree becomes the QObject parent and deletes this object with itself. The state and the view
// are held by reference and must outlive it.
TreeListInput::TreeListInput(QTreeWidget* tree, QTreeWidget* list, MainWindow::ExplorerState& state,
                             MainWindow::MainWindowView& view, NodeAt nodeAt, std::function<void()> changed)
    : QObject(tree),
      tree_(tree),
      list_(list),
      state_(state),
      view_(view),
      nodeAt_(std::move(nodeAt)),
      changed_(std::move(changed)) {
    setObjectName(QString::fromLatin1(kObjectName));
    for (QWidget* widget :
         {static_cast<QWidget*>(tree), static_cast<QWidget*>(list), tree->viewport(), list->viewport()})
        widget->installEventFilter(this);
    for (QWidget* widget :
         {static_cast<QWidget*>(tree), static_cast<QWidget*>(list), tree->viewport(), list->viewport()})
        widget->setAcceptDrops(true);
}

bool TreeListInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return Key(watched, event);
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return Mouse(watched, event);
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            return Drag(watched, event);
        default:
            return false;
    }
}

bool TreeListInput::Key(QObject* watched, QEvent* event) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool onTree = watched == tree_;
    if (event->type() == QEvent::KeyPress) {
        // The modifiers must be Ctrl exactly: Ctrl+Shift+V goes on to the widget. A press taken
        // here returns true, so the widget does not handle it as well.
        if (key->key() != Qt::Key_V || key->modifiers() != Qt::ControlModifier) return false;
        if (onTree) MainWindow::tvProjects_KeyPress(state_, view_, kCtrlV);
        else MainWindow::lvDetails_KeyPress(state_, view_, kCtrlV);
        changed_();
        return true;
    }
    const std::int16_t code = KeyCode(key->key());
    // A held key sends repeated releases, which are skipped so that the handler runs once, at the
    // real release. The tree hands on Delete alone; the list hands on the navigation keys too.
    if (code == 0 || key->isAutoRepeat() || (onTree && code != kDelete)) return false;
    if (onTree) MainWindow::tvProjects_KeyUp(state_, view_, code, ShiftState(key->modifiers()));
    else MainWindow::lvDetails_KeyUp(state_, view_, code, ShiftState(key->modifiers()));
    changed_();
    return false;
}

// A drag begins once the left button moved far enough from where it was pressed: from the
// list with its chosen sections, from the tree with the project node pressed on.
bool TreeListInput::Mouse(QObject* watched, QEvent* event) {
    const bool onTree = watched == tree_->viewport();
    if (!onTree && watched != list_->viewport()) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() != QEvent::MouseMove) {
        // A left press arms the drag; a release or a press of another button disarms it.
        armed_ = event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
        pressedAt_ = mouse->position().toPoint();
        return false;
    }
    // The distance is the sum of both directions: with a start distance of 10, moving 6 right and
    // 4 down begins a drag.
    if (!armed_ || !(mouse->buttons() & Qt::LeftButton) ||
        (mouse->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return false;
    // Disarmed before the drag runs, because exec keeps handling events until the drop and a
    // further move must not start a second drag.
    armed_ = false;
    // The node is looked up where the button went down, not where the mouse is now, which may
    // already be over a neighbour.
    const MainWindow::TreeNode* pressed = onTree ? nodeAt_(pressedAt_) : nullptr;
    const bool ready = onTree ? pressed != nullptr && MainWindow::GetNodeLevel(*pressed) == 1
                              : MainWindow::lvDetails_DragReady(state_);
    if (!ready) return false;
    auto* drag = new QDrag(onTree ? static_cast<QWidget*>(tree_) : list_);
    auto* data = new QMimeData;
    data->setData(kDragSourceMime, QByteArray(onTree ? MainWindow::kTreeDragSource : MainWindow::kListDragSource));
    // The drag takes ownership of the mime data.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    return true;
}

bool TreeListInput::Drag(QObject* watched, QEvent* event) {
    const bool onTree = watched == tree_->viewport();
    if (!onTree && watched != list_->viewport()) return false;
    if (event->type() == QEvent::DragLeave) {
        if (onTree) state_.tree.dropHighlight = nullptr;
        // Returning true keeps the widgets' own drag and drop handling out of it.
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    // A drag begun inside the window counts as such over the tree only; over the list it is judged
    // by the files it carries.
    const bool inside = onTree && data->hasFormat(kDragSourceMime);
    const std::vector<std::string> files = DroppedFiles(*data);
    if (onTree) state_.tree.dropHighlight = nodeAt_(EventPos(event));
    if (event->type() != QEvent::Drop) {
        // An inside drag needs a node under the mouse. Files from outside need
        // ValidateDroppedFiles to return 1 and, over the list, a state that accepts drops.
        const bool copy = inside ? state_.tree.dropHighlight != nullptr
                                 : (onTree || state_.acceptsDrops) && MainWindow::ValidateDroppedFiles(files) == 1;
        drop->setDropAction(Qt::CopyAction);
        drop->setAccepted(copy);
        return true;
    }
    drop->acceptProposedAction();
    if (inside) {
        // The source is copied into the queued step, as the files are, because the event's mime
        // data need not live until it runs.
        const std::string source = data->data(kDragSourceMime).toStdString();
        Later([this, source] { MainWindow::tvProjects_DragDrop(state_, view_, source); });
    } else {
        // The drop target stays in the state, where a rebuilt tree clears it.
        Later([this, files] { MainWindow::AcceptOleDropFiles(state_, view_, files, nullptr); });
    }
    return true;
}

// A drop's work runs once the drag has ended, so that its questions are not asked inside it.
void TreeListInput::Later(std::function<void()> step) {
    // With this object as the context, Qt drops the queued call if the object is deleted first.
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            step();
            changed_();
        },
        Qt::QueuedConnection);
}

}  // namespace MainWindowQt
