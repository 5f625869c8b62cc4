/*
 * Asks whether an incoming item may replace an existing one and keeps the choice as a number. The
 * constructor builds the whole form with initial texts, Fill then puts in the texts of the case at
 * hand, and RunModal blocks until the dialog ends. A button press goes through Answer, which
 * stores that button's value in answer and closes the dialog. Escape and the close box bypass
 * Answer, so answer then keeps the value it had before.
 */
#include "explorer/common/forms/dlgConfirmOverwrite.h"

#include <QStyle>

#include "explorer/common/ConfirmOverwrite.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"

using ui::toQt;

namespace {

// Positions and sizes are in twips. The text column ends at 1080 + 6135 = 7215, which leaves 240
// free on the right of the 7455 wide form, the same as kLeft on the left.
constexpr int kLeft = 240;
constexpr int kTextLeft = 1080;
constexpr int kTextWidth = 6135;
constexpr int kLine = 255;
constexpr int kButtonWidth = 1335;
constexpr int kButtonGap = 120;

// One label of the form, its top in twips.
QLabel* NewLine(QWidget* parent, const char* text, int left, int top, int width) {
    auto* label = new QLabel(toQt(text), parent);
    Twips::Place(label, left, top, width, kLine);
    return label;
}

}  // namespace

dlgConfirmOverwrite::dlgConfirmOverwrite() {
    Twips::FixedDialog(this, QStringLiteral("Confirm Overwrite"), 7455, 4335);
    imgIcon = new QLabel(this);
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Twips::Place(imgIcon, kLeft, 240, 600, 600);
    // A copy of the form's font, since bold set on the form itself would pass on to its other
    // controls.
    QFont bold = font();
    bold.setBold(true);
    lblHeader = NewLine(this, "", kTextLeft, 360, kTextWidth);
    lblHeader->setFont(bold);
    lblQuestion = NewLine(this, "Would you like to replace the existing ", kLeft, 1080, 6975);
    lblOldSource = NewLine(this, "Source:", kTextLeft, 1440, kTextWidth);
    lblOldDate = NewLine(this, "Date:    Unknown", kTextLeft, 1695, kTextWidth);
    lblOldTitle = NewLine(this, "Title:", kTextLeft, 1950, kTextWidth);
    // Fill does not touch this label, so its text is final.
    lblWithThis = NewLine(this, "with this one?", kLeft, 2325, 6975);
    lblNewSource = NewLine(this, "Source:", kTextLeft, 2685, kTextWidth);
    lblNewDate = NewLine(this, "Date:    Unknown", kTextLeft, 2940, kTextWidth);
    lblNewTitle = NewLine(this, "Title:", kTextLeft, 3195, kTextWidth);
    btnYes = new QPushButton(QStringLiteral("&Yes"), this);
    btnYesAll = new QPushButton(QStringLiteral("Yes to &All"), this);
    btnNo = new QPushButton(QStringLiteral("&No"), this);
    btnNoAll = new QPushButton(QStringLiteral("N&o to All"), this);
    FormNames::Name(*this, "dlgConfirmOverwrite",
                    {{imgIcon, "imgIcon"},
                     {lblHeader, "lblHeader"},
                     {lblQuestion, "lblQuestion"},
                     {lblOldSource, "lblOldSource"},
                     {lblOldDate, "lblOldDate"},
                     {lblOldTitle, "lblOldTitle"},
                     {lblWithThis, "lblWithThis"},
                     {lblNewSource, "lblNewSource"},
                     {lblNewDate, "lblNewDate"},
                     {lblNewTitle, "lblNewTitle"},
                     {btnYes, "btnYes"},
                     {btnYesAll, "btnYesAll"},
                     {btnNo, "btnNo"},
                     {btnNoAll, "btnNoAll"}});
    btnYes->setDefault(true);
    const std::pair<QPushButton*, std::int16_t> buttons[] = {{btnYes, ConfirmOverwrite::kYes},
                                                             {btnYesAll, ConfirmOverwrite::kYesToAll},
                                                             {btnNo, ConfirmOverwrite::kNo},
                                                             {btnNoAll, ConfirmOverwrite::kNoToAll}};
    // Each step is 1335 + 120 = 1455, so the buttons start at 840, 2295, 3750 and 5205, and the
    // last one ends at 6540.
    int left = 840;
    for (auto [button, value] : buttons) {
        Twips::Place(button, left, 3720, kButtonWidth, 375);
        left += kButtonWidth + kButtonGap;
        // The lambda keeps its own copy of the value, because the click comes after the loop's
        // variables are gone.
        connect(button, &QPushButton::clicked, this, [this, value = value] { Answer(value); });
    }
}

void dlgConfirmOverwrite::Fill(const CommonForms::ConfirmOverwriteTexts& t) {
    lblHeader->setText(toQt(t.header));
    lblQuestion->setText(toQt(t.question));
    lblOldSource->setText(toQt(t.oldSource));
    lblOldDate->setText(toQt(t.oldDate));
    lblOldTitle->setText(toQt(t.oldTitle));
    lblNewSource->setText(toQt(t.newSource));
    lblNewDate->setText(toQt(t.newDate));
    lblNewTitle->setText(toQt(t.newTitle));
    // Both are set on every call, so filling the form again with allowAll true enables them again.
    btnYesAll->setEnabled(t.allowAll);
    btnNoAll->setEnabled(t.allowAll);
}

std::string dlgConfirmOverwrite::FormTitle() const { return ui::fromQt(windowTitle()); }

int dlgConfirmOverwrite::RunModal() { return exec(); }

void dlgConfirmOverwrite::Answer(std::int16_t value) {
    answer = value;
    // No ends as Accepted too, so RunModal's result only tells a button press from a dismissal.
    done(QDialog::Accepted);
}
