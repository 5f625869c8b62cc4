/*
 * Works out the main window's first size from the free screen area and the tree's first width from
 * its item names.
 */
#include "explorer/mainwindow/forms/FirstLook.h"

#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace FirstLook {

namespace {

// Room for the tree's frame, the scroll bar and a little air.
constexpr int kTreeMargin = 28;
constexpr int kWindowLargest = 1200;
constexpr int kWindowHighest = 800;

int Depth(const QTreeWidgetItem* item) {
    int depth = 0;
    for (const QTreeWidgetItem* at = item->parent(); at != nullptr; at = at->parent()) ++depth;
    return depth;
}

}  // namespace

QSize WindowSize(const QScreen& screen) {
    const QRect free = screen.availableGeometry();
    // Multiplying before dividing keeps the whole-number result close: a free area of 1366 by 728
    // gives 1229 and 618, and so a window of 1200 by 618.
    return {std::min(kWindowLargest, free.width() * 9 / 10), std::min(kWindowHighest, free.height() * 85 / 100)};
}

int TreeWidth(const QTreeWidget& tree, int least, int windowWidth) {
    int widest = 0;
    const int indent = tree.indentation();
    const int icon = tree.iconSize().isValid() ? tree.iconSize().width() : 16;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        const QTreeWidgetItem* item = *it;
        const int text = tree.fontMetrics().horizontalAdvance(item->text(0));
        widest = std::max(widest, indent * (Depth(item) + 1) + icon + 6 + text);
    }
    // The upper limit is never below least, as std::clamp requires: with least 200 and a window of
    // 540 the third is 180, and the width becomes 200.
    return std::clamp(widest + kTreeMargin, least, std::max(least, windowWidth / 3));
}

}  // namespace FirstLook
