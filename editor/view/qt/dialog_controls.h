#pragma once
// The naming of the editor dialogs' controls: each carries "c" and its identifier as its
// object name, so that scripts find it.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace editor::view {

inline QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

template <class W>
W* Named(W* widget, int id) {
    widget->setObjectName(ControlName(id));
    return widget;
}

// A push button with its caption and identifier.
inline QPushButton* Button(QWidget* parent, const char* text, int id) {
    return Named(new QPushButton(QString::fromLatin1(text), parent), id);
}

// A caption whose "&" marks the mnemonic of the control it labels.
inline QLabel* BuddyLabel(const char* caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setBuddy(buddy);
    return label;
}

// The default button (identifier 1) with its caption, and Cancel (2), which rejects.
inline QPushButton* OkButton(QDialog* dialog, const char* caption) {
    auto* ok = Named(new QPushButton(QString::fromLatin1(caption), dialog), 1);
    ok->setDefault(true);
    return ok;
}

inline QPushButton* CancelButton(QDialog* dialog, const char* caption = "Cancel") {
    auto* cancel = Named(new QPushButton(QString::fromLatin1(caption), dialog), 2);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return cancel;
}

}  // namespace editor::view
