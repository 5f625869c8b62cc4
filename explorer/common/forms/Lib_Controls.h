#pragma once
// Control helpers of the Lib module: the whole text of a text box or masked edit box
// selected on focus, a combo entry chosen by its text, and the pages of a tabbed dialog
// (Ctrl+Tab and Ctrl+Shift+Tab, only the visible page's frame enabled).
#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace Lib {

// Selects the box's whole text.
void SetSel(QLineEdit& box);

// Gives the box the focus and selects from the start: its text, or with an input mask
// the mask's whole length.
void SetSelMask(QLineEdit& box);

// Selects the first entry equal to the text without regard to case; false for an empty
// text or no match (the selection then stays).
bool SetComboItem(QComboBox& box, const std::string& text);

// The frame is enabled when its page is the current one.
void EnableOrDisableTabPageFrame(QTabWidget& tab, std::int16_t page, QWidget& frame);

// The next (previous) visible page, wrapping round, within 21 steps; else the page stays.
void GoToNextTab(QTabWidget& tab);
void GoToPreviousTab(QTabWidget& tab);

}  // namespace Lib
