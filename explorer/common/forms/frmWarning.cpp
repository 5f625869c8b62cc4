/*
 * Shows a configurable warning with an optional subtitle, icon, check box, and No and Cancel
 * buttons. The constructor creates every part and gives it a design position; a caller then sets
 * texts and visibility. Form_Activate measures the result, has WarningLayout arrange it and
 * applies the positions, so it must run after those settings. The buttons record their answer and
 * close the dialog, while Escape and the close box follow separate rules.
 */
#include "explorer/common/forms/frmWarning.h"

#include <QCloseEvent>

#include "explorer/base/TraceScope.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

using DebugTrace::TraceScope;
using ui::fromQt;
using ui::toQt;

namespace {

void Apply(QWidget* w, const WarningLayout::Rect& r) { Twips::Place(w, r.left, r.top, r.width, r.height); }

}  // namespace

frmWarning::frmWarning() {
    Twips::FixedDialog(this, QStringLiteral("Form1"), WarningLayout::kFormWidth, WarningLayout::kFormHeight);
    lblSubTitle = new QLabel(QStringLiteral("WARNING"), this);
    QFont subFont(QStringLiteral("Arial"));
    subFont.setPointSizeF(9.75);
    subFont.setBold(true);
    lblSubTitle->setFont(subFont);
    lblSubTitle->setStyleSheet(QStringLiteral("color: red"));
    Message = new QLabel(QStringLiteral("Text"), this);
    Message->setWordWrap(true);
    Message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkDontShowAgain = new QCheckBox(QStringLiteral("Do not show this dialog box again."), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnNo = new QPushButton(QStringLiteral("No"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    imgQuest = NewIcon(QStyle::SP_MessageBoxQuestion);
    imgCrit = NewIcon(QStyle::SP_MessageBoxCritical);
    imgExclam = NewIcon(QStyle::SP_MessageBoxWarning);
    imgInfo = NewIcon(QStyle::SP_MessageBoxInformation);
    btnNo->hide();
    btnCancel->hide();
    // Provisional places for a one-line message; Form_Activate replaces them once the real content
    // is known.
    Place(WarningLayout::Design(WarningLayout::kMessageLineHeight, 240));
    FormNames::Name(*this, "frmWarning",
                    {{lblSubTitle, "lblSubTitle"},
                     {Message, "Message"},
                     {chkDontShowAgain, "chkDontShowAgain"},
                     {btnOK, "btnOK"},
                     {btnNo, "btnNo"},
                     {btnCancel, "btnCancel"},
                     {imgQuest, "imgQuest"},
                     {imgCrit, "imgCrit"},
                     {imgExclam, "imgExclam"},
                     {imgInfo, "imgInfo"}});
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnNo, &QPushButton::clicked, this, [this] { btnNo_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
}

void frmWarning::Place(const WarningLayout::Layout& l) {
    // The width comes from the text itself and not from the layout, so a longer subtitle is not
    // cut off.
    const int subTitleWidth = Twips::FromPixels(lblSubTitle->sizeHint().width());
    Apply(lblSubTitle, {l.lblSubTitle.left, l.lblSubTitle.top, subTitleWidth, l.lblSubTitle.height});
    Apply(Message, l.Message);
    Apply(chkDontShowAgain, l.chkDontShowAgain);
    Apply(btnOK, l.btnOK);
    Apply(btnNo, l.btnNo);
    Apply(btnCancel, l.btnCancel);
    for (QLabel* icon : {imgQuest, imgCrit, imgExclam, imgInfo}) Apply(icon, l.icon);
}

// All four icons start hidden and share one place, so ShowIcon must leave no more than one
// visible.
QLabel* frmWarning::NewIcon(QStyle::StandardPixmap pixmap) {
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->hide();
    return icon;
}

void frmWarning::SetCaption(const std::string& caption) { setWindowTitle(toQt(caption)); }
// A CR LF in the message breaks the line, as it does in a label.
void frmWarning::SetMessage(const std::string& text) {
    Message->setText(toQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
void frmWarning::SetSubTitle(const std::string& text) { lblSubTitle->setText(toQt(text)); }
void frmWarning::SetSubTitleVisible(bool visible) { lblSubTitle->setVisible(visible); }
void frmWarning::SetCheckCaption(const std::string& text) { chkDontShowAgain->setText(toQt(text)); }
void frmWarning::SetCheckVisible(bool visible) { chkDontShowAgain->setVisible(visible); }
void frmWarning::SetNoVisible(bool visible) { btnNo->setVisible(visible); }
void frmWarning::SetCancelVisible(bool visible) { btnCancel->setVisible(visible); }

void frmWarning::ShowIcon(CommonForms::WarningIcon icon) {
    using CommonForms::WarningIcon;
    imgQuest->setVisible(icon == WarningIcon::Question);
    imgCrit->setVisible(icon == WarningIcon::Critical);
    imgExclam->setVisible(icon == WarningIcon::Exclamation);
    imgInfo->setVisible(icon == WarningIcon::Information);
}

std::string frmWarning::FormTitle() const { return fromQt(windowTitle()); }

int frmWarning::RunModal() {
    // The flags are passed along because setParent without them would turn the dialog into an
    // embedded child of the owner instead of a window of its own.
    if (QWidget* owner = ui::WindowOf(Owner())) setParent(owner, windowFlags());
    return exec();
}

// Counts the wrapped lines and converts them to the layout's line height. With a line spacing of
// 15 pixels and a measured height of 43, (43 + 7) / 15 gives 3 lines; adding half a line rounds to
// the nearest count. Both lower limits of 1 matter: one prevents a division by zero, the other
// keeps room for an empty message.
int frmWarning::MessageHeight() const {
    const int width = Twips::Pixels(WarningLayout::kMessageWidth);
    const int line = std::max(1, Message->fontMetrics().lineSpacing());
    const int measured = Message->heightForWidth(width);
    const int lines = std::max(1, (measured + line / 2) / line);
    // Never less than the text needs, whatever the font's line height.
    return std::max(lines * WarningLayout::kMessageLineHeight, Twips::FromPixels(measured));
}

void frmWarning::Form_Activate() {
    TraceScope trace(3, "frmWarning:Sub Form_Activate()");
    WarningLayout::Input in;
    in.messageHeight = MessageHeight();
    // isHidden tells whether the part itself was switched off. isVisible would also be false for
    // every part while the dialog is not yet on screen.
    in.subTitleVisible = !lblSubTitle->isHidden();
    in.checkVisible = !chkDontShowAgain->isHidden();
    in.iconVisible = !imgQuest->isHidden() || !imgCrit->isHidden() || !imgExclam->isHidden() || !imgInfo->isHidden();
    in.noVisible = !btnNo->isHidden();
    in.cancelVisible = !btnCancel->isHidden();
    in.subTitleHeight = Twips::FromPixels(lblSubTitle->sizeHint().height());
    const WarningLayout::Layout l = WarningLayout::Arrange(in);
    Place(l);
    btnOK->setText(toQt(l.okCaption));
    // The layout's height includes the window frame but Qt's size does not, so the frame is taken
    // off.
    setFixedSize(Twips::Pixels(l.clientWidth), Twips::Pixels(l.outerHeight - WarningLayout::kFrameHeight));
    // Clears the answers of an earlier showing before the user can press a button.
    ResetAnswers();
}

void frmWarning::btnOK_Click() {
    TraceScope trace(3, "frmWarning:Sub btnOK_Click()");
    bOKPressed = true;
    // Must come before done(), so that the check box is dealt with by the time RunModal returns.
    ProcessCase(chkDontShowAgain->isChecked());
    done(QDialog::Accepted);
}

// Sets neither bOKPressed nor bCancelPressed, which is how No differs from the other two. The
// check box still counts here, as it does for OK.
void frmWarning::btnNo_Click() {
    TraceScope trace(3, "frmWarning:Sub btnNo_Click()");
    ProcessCase(chkDontShowAgain->isChecked());
    done(QDialog::Rejected);
}

// The check box is not processed: cancelling discards a tick made in it.
void frmWarning::btnCancel_Click() {
    TraceScope trace(3, "frmWarning:Sub btnCancel_Click()");
    bCancelPressed = true;
    done(QDialog::Rejected);
}

// Escape acts as Cancel only if that button is offered; otherwise it does nothing and the dialog
// stays open until it is answered or closed.
void frmWarning::reject() {
    if (!btnCancel->isHidden()) btnCancel_Click();
}

// QDialog's own handler would go through reject() and so refuse to close without a Cancel button.
// This one closes in either case and sets no answer flag.
void frmWarning::closeEvent(QCloseEvent* event) {
    event->accept();
    done(QDialog::Rejected);
}
