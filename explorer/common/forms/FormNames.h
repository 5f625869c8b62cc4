#pragma once
// The names a form and its controls are known by, given as their object names, so that
// scripted steps and tests find each control as the code names it.
#include <QObject>
#include <QString>

#include <initializer_list>
#include <string>
#include <utility>

namespace FormNames {

inline void Name(QObject& form, const std::string& formName,
                 std::initializer_list<std::pair<QObject*, const char*>> controls) {
    form.setObjectName(QString::fromStdString(formName));
    for (const auto& [control, name] : controls) control->setObjectName(QString::fromLatin1(name));
}

// The widget, given the object name it is known by.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace FormNames
