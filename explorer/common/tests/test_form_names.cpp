// Every form the makers register carries its name, and each of its controls the name the
// code knows it by, so that scripted steps reach them; a label with a mnemonic leads to a
// control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer/base/CommonForms.h"
#include "explorer/common/tests/forms_fixture.h"
#include "platform/qt/qt_text.h"

namespace {

// A caption holding "&" before a character other than "&" shows that character underlined.
bool HasMnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return true;
        ++i;
    }
    return false;
}

// The controls of a form: its own and those of its frames.
std::vector<QWidget*> Controls(QWidget& form) {
    std::vector<QWidget*> controls;
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QLabel*>(child) || qobject_cast<QComboBox*>(child) ||
            qobject_cast<QListWidget*>(child) || qobject_cast<QPlainTextEdit*>(child) ||
            qobject_cast<QGroupBox*>(child))
            controls.push_back(child);
        if (qobject_cast<QGroupBox*>(child))
            for (QWidget* inner : Controls(*child)) controls.push_back(inner);
    }
    return controls;
}

void ExpectNamed(const ui::ModalForm& made) {
    auto* form = dynamic_cast<QWidget*>(const_cast<ui::ModalForm*>(&made));
    ASSERT_NE(form, nullptr) << made.FormName();
    EXPECT_EQ(made.FormName(), ui::fromQt(form->objectName()));
    const std::vector<QWidget*> controls = Controls(*form);
    EXPECT_FALSE(controls.empty()) << made.FormName();
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->objectName().isEmpty())
            << made.FormName() << ": a " << control->metaObject()->className() << " without a name";
        if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && HasMnemonic(label->text())) {
            EXPECT_NE(label->buddy(), nullptr) << made.FormName() << ": " << ui::fromQt(label->text());
        }
    }
}

class FormNames : public formstest::FormsTest {};

TEST_F(FormNames, EveryRegisteredFormNamesItsControls) {
    const std::vector<std::function<std::unique_ptr<ui::ModalForm>()>> makers = {
        [] { return CommonForms::NewWarning(); }, [] { return CommonForms::NewOkAll(); },
        [] { return CommonForms::NewInput(); }, [] { return CommonForms::NewConfirmOverwrite(); },
        [] { return CommonForms::NewHitSections(); }};
    for (const auto& make : makers) ExpectNamed(*make());
}

}  // namespace
