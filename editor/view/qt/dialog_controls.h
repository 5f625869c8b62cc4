#pragma once
// The naming of the editor dialogs' controls: each carries "c" and its identifier as its
// object name, so that scripts find it.
#include <QString>

namespace editor::view {

inline QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

template <class W>
W* Named(W* widget, int id) {
    widget->setObjectName(ControlName(id));
    return widget;
}

}  // namespace editor::view
