#pragma once
// Where frmWarning puts its controls when it is activated, worked out in twips from what
// the caller left visible and how tall the message came out.
#include <string>

namespace WarningLayout {

// A control's place in twips.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The design of frmWarning.
constexpr int kFormWidth = 7815;
constexpr int kFormHeight = 2010;
constexpr int kMessageWidth = 6495;
constexpr int kMessageLineHeight = 210;
// The outer height is the buttons' top plus this.
constexpr int kHeightBelowButtons = 1095;
// Caption and borders: the designed outer height (buttons' top plus 1095) minus the
// designed inner height.
constexpr int kFrameHeight = 1440 + kHeightBelowButtons - kFormHeight;

// What the caller left and what the message measured.
struct Input {
    int messageHeight = kMessageLineHeight;
    bool subTitleVisible = true;
    bool checkVisible = true;
    bool iconVisible = false;
    bool noVisible = false;
    bool cancelVisible = false;
    int subTitleHeight = 240;  // the auto-sized sub-title
};

struct Layout {
    int clientWidth = kFormWidth;
    int outerHeight = kFormHeight + kFrameHeight;
    Rect lblSubTitle, Message, chkDontShowAgain, btnOK, btnNo, btnCancel, icon;
    std::string okCaption = "OK";
};

// The design places of every control (icons share one place).
Layout Design(int messageHeight, int subTitleHeight);

// The layout Form_Activate gives the box for what the caller left visible.
Layout Arrange(const Input& input);

}  // namespace WarningLayout
