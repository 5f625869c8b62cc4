/*
 * Gives the template dialogs their shared name, title and working-directory boxes, cleaning the
 * text as it is typed or when the box is left.
 */
#include "explorer/addsections/forms/TemplateNameBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "explorer/addsections/SectionTemplate.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Lists.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"

namespace TemplateForms {

void WireNameBox(QLineEdit& box, QPushButton& ok) {
    box.setMaxLength(8);
    ok.setEnabled(false);
    // The box is also the context object, so the connection ends with it; the OK button is held by
    // reference and must live as long.
    QObject::connect(&box, &QLineEdit::textChanged, &box, [&box, &ok](const QString& text) {
        const std::string typed = ui::fromQt(text);
        const std::string kept = AddSecs::TakeTemplateNameChars(typed);
        // Setting the text runs this handler again; that run finds nothing to remove, so it ends
        // there.
        if (kept != typed) box.setText(ui::toQt(kept));
        // Reads the box instead of the argument, which may still hold the refused characters.
        ok.setEnabled(!box.text().isEmpty());
    });
    QObject::connect(&box, &QLineEdit::editingFinished, &box, [&box] { LeaveNameBox(box); });
}

void LeaveNameBox(QLineEdit& box) {
    const QString left = ui::toQt(AddSecs::LeftTemplateName(ui::fromQt(box.text())));
    if (left != box.text()) box.setText(left);
}

void LeaveTitleBox(QLineEdit& box) {
    const QString left = ui::toQt(win::FoldCase(Print::MyTrim(ui::fromQt(box.text()))));
    if (left != box.text()) box.setText(left);
}

void FillWorkDirs(QComboBox& box) {
    box.clear();
    for (const std::string& dir : LoadData::LoadWorkDirs()) box.addItem(ui::toQt(dir));
    Lib::SetComboItem(box, Lib::GetDefWDir());
}

}  // namespace TemplateForms
