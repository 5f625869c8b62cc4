/*
 * Lays out the mail dialog once in the constructor and ties its widgets to the model fields and
 * handlers inherited from Support::MailForm. What the user types is copied into the model field
 * first, and for the recipients the change handler then runs. In the other direction ModelChanged
 * redraws the options, the recipients and the enabled states, with drawing_ raised so that its own
 * writes are not taken for typing. Subject and message travel one way, from box to model.
 */
#include "explorer/support/forms/frmMail.h"

#include <QStyle>

#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace SupportForms {

using FormNames::Named;

frmMail::frmMail() {
    setObjectName(QStringLiteral("frmMail"));
    Twips::FixedDialog(this, ui::toQt(FormTitle()), 6480, 4560);
    Frame1 = Named(new QGroupBox(this), "Frame1");
    Twips::Place(Frame1, 120, 60, 6240, 1020);
    optQM_ = Named(new QRadioButton(QStringLiteral("Quillmark"), Frame1), "optQM");
    Twips::Place(optQM_, 120, 210, 1500, 285);
    optOther = Named(new QRadioButton(QStringLiteral("Other"), Frame1), "optOther");
    Twips::Place(optOther, 120, 600, 900, 285);
    txtWhoTo_ = Named(new QLineEdit(Frame1), "txtWhoTo");
    txtWhoTo_->setToolTip(QStringLiteral("Multiple recipients must be separated by a semicolon"));
    Twips::Place(txtWhoTo_, 1080, 570, 3300, 315);
    cmdAdBook = Named(new QPushButton(Frame1), "cmdAdBook");
    cmdAdBook->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Twips::Place(cmdAdBook, 4440, 540, 420, 375);
    cmdClear = Named(new QPushButton(QStringLiteral("&Clear Names"), Frame1), "cmdClear");
    Twips::Place(cmdClear, 4920, 540, 1200, 375);
    lblSub = Named(new QLabel(QStringLiteral("Subject:"), this), "lblSub");
    Twips::Place(lblSub, 120, 1200, 1200, 240);
    txtSub_ = Named(new QLineEdit(this), "txtSub");
    Twips::Place(txtSub_, 120, 1440, 6240, 315);
    lblMess = Named(new QLabel(QStringLiteral("Message:"), this), "lblMess");
    Twips::Place(lblMess, 120, 1860, 1200, 240);
    txtMess_ = Named(new QPlainTextEdit(this), "txtMess");
    txtMess_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::Place(txtMess_, 120, 2100, 6240, 1740);
    cmdOk = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOk");
    cmdOk->setDefault(true);
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdHelp = Named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp");
    Twips::Place(cmdOk, 2280, 4020, 1215, 375);
    Twips::Place(cmdCancel, 3660, 4020, 1215, 375);
    Twips::Place(cmdHelp, 5040, 4020, 1215, 375);
    // The clicked signal comes from the user and not from setChecked, so ModelChanged can set the
    // options without the drawing_ guard.
    connect(optQM_, &QRadioButton::clicked, this, [this] { optQM_Click(); });
    connect(optOther, &QRadioButton::clicked, this, [this] { optOther_Click(); });
    // textChanged fires for setText too. Without the guard a redraw would run the change handler
    // as if the user had typed.
    connect(txtWhoTo_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (drawing_) return;
        txtWhoTo = ui::fromQt(text);
        txtWhoTo_Change();
    });
    connect(txtSub_, &QLineEdit::textChanged, this, [this](const QString& text) { txtSub = ui::fromQt(text); });
    connect(txtMess_, &QPlainTextEdit::textChanged, this, [this] { txtMess = ui::fromQt(txtMess_->toPlainText()); });
    connect(cmdAdBook, &QPushButton::clicked, this, [this] { cmdAdBook_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // Must stay last: it touches widgets made above and gives them the model's first state.
    ModelChanged();
}

// exec() runs its own event loop until the dialog is hidden, which is how Hide() ends a modal run.
int frmMail::RunModal() { return exec(); }

win::HWND frmMail::Window() const { return ui::RegisterWindow(const_cast<frmMail*>(this)); }

void frmMail::FocusRecipients() {
    txtWhoTo_->setFocus();
    txtWhoTo_->selectAll();
}

void frmMail::ModelChanged() {
    // Checking one option clears the other, since radio buttons under the same parent exclude each
    // other.
    drawing_ = true;
    (optQM ? optQM_ : optOther)->setChecked(true);
    // Written only when different: setText moves the cursor to the end, which would disturb
    // someone typing in the middle of the list when the change handler leads back here.
    if (ui::fromQt(txtWhoTo_->text()) != txtWhoTo) txtWhoTo_->setText(ui::toQt(txtWhoTo));
    txtWhoTo_->setEnabled(txtWhoToEnabled);
    cmdAdBook->setEnabled(cmdAdBookEnabled);
    cmdClear->setEnabled(cmdClearEnabled);
    drawing_ = false;
}

}  // namespace SupportForms
