/*
 * Shows one message and records which of two buttons answered it. The constructor builds the
 * dialog and resets choice to 0; SetMessage fills in the text before RunModal. OK then stores 1
 * and OK to All stores 2, each before the dialog closes.
 */
#include "explorer/common/forms/frmOkAll.h"

#include "explorer/base/TraceScope.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"

using DebugTrace::TraceScope;

frmOkAll::frmOkAll() {
    Twips::FixedDialog(this, QStringLiteral("Submittal Format Conflict"), 5895, 1815);
    lblMessage = new QLabel(this);
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOkAll = new QPushButton(QStringLiteral("OK to All"), this);
    Twips::Place(lblMessage, 240, 240, 5295, 615);
    Twips::Place(btnOk, 1560, 1200, 855, 375);
    Twips::Place(btnOkAll, 3120, 1200, 855, 375);
    FormNames::Name(*this, "frmOkAll", {{lblMessage, "lblMessage"}, {btnOk, "btnOk"}, {btnOkAll, "btnOkAll"}});
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnOkAll, &QPushButton::clicked, this, [this] { btnOkAll_Click(); });
    Form_Load();
}

void frmOkAll::Form_Load() {
    TraceScope trace(2, "frmOkAll:Sub Form_Load()");
    // Stays 0 if the dialog is closed without either button, by Escape for example.
    choice = 0;
}

void frmOkAll::SetMessage(const std::string& text) { lblMessage->setText(ui::toQt(text)); }

std::string frmOkAll::FormTitle() const { return ui::fromQt(windowTitle()); }

// Centred on the screen, as a dialog without an owner is.
int frmOkAll::RunModal() { return exec(); }

void frmOkAll::btnOK_Click() {
    TraceScope trace(3, "frmOkAll:Sub btnOK_Click()");
    choice = 1;
    done(QDialog::Accepted);
}

void frmOkAll::btnOkAll_Click() {
    TraceScope trace(3, "frmOkAll:Sub btnOkAll_Click()");
    // Both buttons close with Accepted, so the result of RunModal cannot tell them apart; a caller
    // has to read choice.
    choice = 2;
    done(QDialog::Accepted);
}
