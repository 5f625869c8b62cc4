/*
 * Computes where the parts of the warning box go, without touching a window. It starts from a
 * fixed design with everything visible, then adjusts the rows, the icon column and the buttons in
 * turn on the same layout. Distances are taken from the current positions, so changes to the
 * design carry through.
 */
#include "explorer/common/WarningLayout.h"

#include <algorithm>

namespace WarningLayout {

namespace {

void MoveDown(Rect& r, int by) { r.top += by; }
void MoveRight(Rect& r, int by) { r.left += by; }

// The vertical places: taller messages push the rows below down, hidden rows close up.
void ArrangeRows(const Input& in, Layout& l) {
    int extra = std::max(0, in.messageHeight - kMessageLineHeight);
    // The sum may turn negative and pull the rows up. With a one-line message and no check box it
    // is 960 - 1440 = -480; without the subtitle a further 600 - 240 = 360 comes off, moving the
    // buttons from 1440 to 600.
    if (!in.checkVisible) extra -= l.btnOK.top - l.chkDontShowAgain.top;
    const int shift = in.subTitleVisible ? 0 : l.Message.top - l.lblSubTitle.top;
    for (Rect* r : {&l.chkDontShowAgain, &l.btnOK, &l.btnNo, &l.btnCancel}) MoveDown(*r, extra - shift);
    MoveDown(l.Message, -shift);
    l.outerHeight = l.btnOK.top + kHeightBelowButtons;
}

// Without an icon the texts take the icon column and the window narrows.
void CloseIconColumn(Layout& l) {
    // This must be measured before the texts move: (1200 - 240) / 2 = 480. The buttons go left by
    // 480 and the width shrinks by 960, which keeps them centred.
    const int halfGap = (l.Message.left - l.icon.left) / 2;
    for (Rect* r : {&l.lblSubTitle, &l.Message, &l.chkDontShowAgain}) r->left = l.icon.left;
    for (Rect* r : {&l.btnOK, &l.btnNo, &l.btnCancel}) MoveRight(*r, -halfGap);
    l.clientWidth -= 2 * halfGap;
}

// The buttons shown stand centred.
void ArrangeButtons(const Input& in, Layout& l) {
    const int gap = l.btnNo.left - l.btnOK.left;
    if (in.noVisible) {
        l.okCaption = "Yes";
        if (!in.cancelVisible) {
            // With the icon shown, Yes and No go 630 either side of 3360, to 2730 and 3990. When
            // all three buttons show, the design places stay.
            const int edge = l.btnNo.left;
            l.btnOK.left = edge - gap / 2;
            l.btnNo.left = edge + gap / 2;
        }
    } else if (in.cancelVisible) {
        // OK and Cancel take the same two places: (2100 + 3360) / 2 = 2730, and 1260 further on,
        // 3990.
        l.btnOK.left = (l.btnOK.left + l.btnNo.left) / 2;
        l.btnCancel.left = l.btnOK.left + gap;
    } else {
        // OK alone takes the middle place, that of the hidden No button.
        l.btnOK.left = l.btnNo.left;
    }
}

}  // namespace

Layout Design(int messageHeight, int subTitleHeight) {
    Layout l;
    l.lblSubTitle = {1200, 240, 0, subTitleHeight};
    l.Message = {1200, 600, kMessageWidth, messageHeight};
    l.chkDontShowAgain = {1200, 960, 6375, 255};
    l.btnOK = {2100, 1440, 1095, 375};
    l.btnNo = {3360, 1440, 1095, 375};
    l.btnCancel = {4620, 1440, 1095, 375};
    l.icon = {240, 240, 660, 570};
    return l;
}

Layout Arrange(const Input& input) {
    Layout l = Design(input.messageHeight, input.subTitleHeight);
    ArrangeRows(input, l);
    if (!input.iconVisible) CloseIconColumn(l);
    ArrangeButtons(input, l);
    return l;
}

}  // namespace WarningLayout
