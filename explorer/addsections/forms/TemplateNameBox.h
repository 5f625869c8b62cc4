#pragma once
// What the new-template and copy dialogs share: the name box that refuses the characters a
// template name cannot hold and is trimmed and upper-cased when left, with OK enabled while
// it holds a name; and the working-directory list with the default one chosen.
class QComboBox;
class QLineEdit;
class QPushButton;

namespace TemplateForms {

void WireNameBox(QLineEdit& box, QPushButton& ok);
// The rule run as the box is left (also before OK, when the click took no focus).
void LeaveNameBox(QLineEdit& box);
void FillWorkDirs(QComboBox& box);
// The rule of the title boxes: trimmed and in capitals.
void LeaveTitleBox(QLineEdit& box);

}  // namespace TemplateForms
