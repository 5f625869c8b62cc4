#pragma once
// The main window's look at the first start, when no size or splitter is stored: a size
// that shows the tree's names and the list's columns on the screen it starts on, and a
// tree as wide as its longest name, up to a limit.
#include <QSize>

class QScreen;
class QTreeWidget;

namespace FirstLook {

// The window's size on the screen's free area.
QSize WindowSize(const QScreen& screen);

// The tree's width in pixels for its longest name (open or not), at least `least` and at
// most a third of the window's width.
int TreeWidth(const QTreeWidget& tree, int least, int windowWidth);

}  // namespace FirstLook
