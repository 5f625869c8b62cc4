#pragma once
// The project tree's and the file list's keys, drags and drops on Qt: Ctrl+V, Delete and the
// navigation keys handed to the headless handlers, a drag of the list's chosen sections or
// of a project node carrying its source, and files dropped from outside the program
// (text/uri-list).
#include <QMimeData>
#include <QObject>
#include <QPoint>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindowQt {

// The mime type that names where a drag inside the window began.
inline constexpr const char* kDragSourceMime = "application/x-quillmark-drag-source";

// The local files a drag carries, as Windows paths in their order.
std::vector<std::string> DroppedFiles(const QMimeData& data);

class TreeListInput : public QObject {
public:
    using NodeAt = std::function<MainWindow::TreeNode*(const QPoint& viewportPos)>;
    // Watches the tree and the list (and their viewports); nodeAt finds the tree's node at a
    // point; changed runs after a handler may have changed the menus or views.
    TreeListInput(QTreeWidget* tree, QTreeWidget* list, MainWindow::ExplorerState& state,
                  MainWindow::MainWindowView& view, NodeAt nodeAt, std::function<void()> changed);

    // Named so that form tests find it; they hand it drops, which Qt delivers only during
    // a drag of its own.
    static constexpr const char* kObjectName = "treeListInput";
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(QObject* watched, QEvent* event);
    bool Mouse(QObject* watched, QEvent* event);
    bool Drag(QObject* watched, QEvent* event);
    void Later(std::function<void()> step);

    QTreeWidget* tree_;
    QTreeWidget* list_;
    MainWindow::ExplorerState& state_;
    MainWindow::MainWindowView& view_;
    NodeAt nodeAt_;
    std::function<void()> changed_;
    QPoint pressedAt_;
    bool armed_ = false;
};

}  // namespace MainWindowQt
