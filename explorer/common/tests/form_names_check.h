#pragma once
// The check that a form carries its name and each of its controls the name the code knows
// it by, so that scripted steps reach them, and that a label with a mnemonic leads to a
// control. Shared by the form tests of every layer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/qt/qt_text.h"
#include "platform/ui.h"

namespace formstest {

// A caption holding "&" before a character other than "&" shows that character underlined.
inline bool HasMnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return true;
        ++i;
    }
    return false;
}

inline bool IsControl(QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QGroupBox*>(w) ||
           qobject_cast<QTabWidget*>(w);
}

// A widget that only holds controls: a bare widget or frame (a tab page, a panel).
inline bool IsPanel(QWidget* w) {
    return w->metaObject() == &QWidget::staticMetaObject || w->metaObject() == &QFrame::staticMetaObject;
}

// The controls of a container: its own, those of its frames, panels and tab pages.
inline std::vector<QWidget*> Controls(QWidget& container) {
    std::vector<QWidget*> controls;
    const auto inside = [&controls](QWidget& inner) {
        for (QWidget* control : Controls(inner)) controls.push_back(control);
    };
    for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (IsControl(child)) controls.push_back(child);
        if (qobject_cast<QGroupBox*>(child) || IsPanel(child)) inside(*child);
        if (auto* tabs = qobject_cast<QTabWidget*>(child))
            for (int i = 0; i < tabs->count(); ++i) inside(*tabs->widget(i));
    }
    return controls;
}

inline void ExpectNamed(QWidget& form, const std::string& formName) {
    EXPECT_EQ(formName, ui::fromQt(form.objectName()));
    const std::vector<QWidget*> controls = Controls(form);
    EXPECT_FALSE(controls.empty()) << formName;
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->objectName().isEmpty())
            << formName << ": a " << control->metaObject()->className() << " without a name";
        if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && HasMnemonic(label->text())) {
            EXPECT_NE(label->buddy(), nullptr) << formName << ": " << ui::fromQt(label->text());
        }
    }
}

inline void ExpectNamed(const ui::ModalForm& made) {
    auto* form = dynamic_cast<QWidget*>(const_cast<ui::ModalForm*>(&made));
    ASSERT_NE(form, nullptr) << made.FormName();
    ExpectNamed(*form, made.FormName());
}

}  // namespace formstest
