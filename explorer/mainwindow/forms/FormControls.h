#pragma once
// Controls of the main window's dialogs made with the object names of their designs.
#include <QPushButton>

namespace MainWindowForms {

inline QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace MainWindowForms
