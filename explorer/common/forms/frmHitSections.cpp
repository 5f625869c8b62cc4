/*
 * Shows a list of section texts, all selected at first, and cuts the caller's list down to those
 * still selected on OK. The constructor only builds the controls; Form_Load fills them from the
 * members the caller has set, so it must run after those are set and before RunModal. The entries
 * come from Seclist or soSecList, as WorksOnTexts decides, and btnOK_Click writes them back to the
 * same one. OK and the dialog result both tell whether a selection was confirmed.
 */
#include "explorer/common/forms/frmHitSections.h"

#include <QCloseEvent>
#include <QShowEvent>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_ConfirmHits.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

using DebugTrace::TraceScope;
using ui::fromQt;
using ui::toQt;

namespace {

constexpr int kFormWidth = 6015;
constexpr int kFormHeight = 5025;
// The distance from here to the buttons, 4440 - 3600 = 840 twips, is the strip that ArrangeOptions
// removes when there are no options.
constexpr int kFrameTop = 3600;
constexpr int kButtonsTop = 4440;

// Every step of the load goes on when one fails.
template <class Step>
void Tolerant(Step step) {
    // What a step did before it threw stays in place; only the rest of that step is skipped.
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

frmHitSections::frmHitSections() {
    Twips::FixedDialog(this, QString(), kFormWidth, kFormHeight);
    lblPrompt = new QLabel(this);
    lblPrompt->setWordWrap(true);
    lblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lstSections = new QListWidget(this);
    lstSections->setSelectionMode(QAbstractItemView::MultiSelection);
    lblNote = new QLabel(this);
    lblNote->setWordWrap(true);
    lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fraOptions = new QGroupBox(this);
    // Both radio buttons are children of the frame: their positions count from its corner, they
    // hide with it, and checking one clears the other.
    btnRadio1 = new QRadioButton(fraOptions);
    btnRadio2 = new QRadioButton(fraOptions);
    btnRadio1->setToolTip(toQt(HitSections::kRadio1Tip));
    btnRadio2->setToolTip(toQt(HitSections::kRadio2Tip));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnOK->setDefault(true);
    Twips::Place(lblPrompt, 120, 120, 5775, 735);
    Twips::Place(lstSections, 120, 960, 3855, 2520);
    Twips::Place(lblNote, 4095, 960, 1800, 2520);
    Twips::Place(fraOptions, 120, kFrameTop, 5775, 720);
    Twips::Place(btnRadio1, 240, 300, 2640, 285);
    Twips::Place(btnRadio2, 3000, 300, 2640, 285);
    Twips::Place(btnOK, 1200, kButtonsTop, 1095, 375);
    Twips::Place(btnCancel, 2460, kButtonsTop, 1095, 375);
    Twips::Place(btnHelp, 3720, kButtonsTop, 1095, 375);
    FormNames::Name(*this, "frmHitSections",
                    {{lblPrompt, "lblPrompt"},
                     {lstSections, "lstSections"},
                     {lblNote, "lblNote"},
                     {fraOptions, "fraOptions"},
                     {btnRadio1, "btnRadio1"},
                     {btnRadio2, "btnRadio2"},
                     {btnOK, "btnOK"},
                     {btnCancel, "btnCancel"},
                     {btnHelp, "btnHelp"}});
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
}

// Gives false when no options were offered, since neither button is checked then.
bool frmHitSections::FirstOptionSelected() const { return btnRadio1->isChecked(); }

std::string frmHitSections::FormTitle() const { return fromQt(windowTitle()); }

int frmHitSections::RunModal() {
    // The window flags are passed on because setParent without them would turn the dialog into a
    // plain child widget inside its owner. Without an owner window the dialog runs unparented.
    if (QWidget* owner = ui::WindowOf(Owner())) setParent(owner, windowFlags());
    return exec();
}

void frmHitSections::Form_Load() {
    TraceScope trace(2, "frmHitSections:Sub Form_Load()");
    Tolerant([&] { setWindowTitle(toQt(HitSections::Caption(sOp))); });
    Tolerant([&] { lblPrompt->setText(toQt(sPrompt)); });
    Tolerant([&] { lblNote->setText(toQt(HitSections::Note(sNote, sType))); });
    // Must come before the help topic is chosen, which depends on the number of entries.
    Tolerant([&] { FillList(); });
    Tolerant([&] { ArrangeOptions(); });
    Tolerant([&] {
        // A topic set by the caller wins; 0 means none was set.
        if (HelpID == 0) HelpID = HitSections::HelpIdFor(sOp, lstSections->count());
    });
    // Runs last, because it overrides the caption, the selection and the button places that
    // earlier steps set.
    Tolerant([&] { ApplyCallerSetup(); });
}

void frmHitSections::ApplyCallerSetup() {
    if (!sCaption.empty()) setWindowTitle(toQt(sCaption));
    if (bNoneSelected) lstSections->clearSelection();
    btnHelp->setVisible(!bHelpHidden);
    // Only the horizontal place changes, so a move up made by ArrangeOptions is kept. Zero or less
    // leaves the button where it is.
    if (iOKLeft > 0) btnOK->move(Twips::Pixels(iOKLeft), btnOK->y());
    if (iCancelLeft > 0) btnCancel->move(Twips::Pixels(iCancelLeft), btnCancel->y());
}

void frmHitSections::FillList() {
    lstSections->clear();
    if (WorksOnTexts()) {
        for (const std::string& item : *Seclist) lstSections->addItem(toQt(item));
    } else if (soSecList) {
        for (const SortObjectRef& record : *soSecList) lstSections->addItem(toQt(record->SValue()));
    }
    lstSections->selectAll();
    // NoUpdate makes the first row current without touching the selection just made. An empty list
    // has no row to choose.
    if (lstSections->count() > 0) lstSections->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void frmHitSections::ArrangeOptions() {
    // The first option's text decides whether there are options at all. An iWhich of 1 checks the
    // first button, any other value the second.
    if (!sRadio1.empty()) {
        fraOptions->setTitle(toQt(sFrameCap));
        btnRadio1->setText(toQt(sRadio1));
        btnRadio2->setText(toQt(sRadio2));
        (iWhich == 1 ? btnRadio1 : btnRadio2)->setChecked(true);
        fraOptions->show();
        return;
    }
    fraOptions->hide();
    const int up = Twips::Pixels(kButtonsTop - kFrameTop);
    // The buttons move relative to where they are, so a second run on the same form would lift
    // them again; Form_Load is meant to run once per form.
    for (QPushButton* button : {btnOK, btnCancel, btnHelp}) button->move(button->x(), button->y() - up);
    setFixedSize(width(), height() - up);
}

void frmHitSections::Form_Activate() { TraceScope trace(3, "frmHitSections:Sub Form_Activate()"); }

void frmHitSections::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmHitSections::btnOK_Click() {
    TraceScope trace(3, "frmHitSections:Sub btnOK_Click()");
    // Holds copies of the texts in list order, so the caller's list can be cleared before it is
    // refilled.
    std::vector<std::string> kept;
    for (int row = 0; row < lstSections->count(); ++row)
        if (lstSections->item(row)->isSelected()) kept.push_back(fromQt(lstSections->item(row)->text()));
    if (WorksOnTexts()) {
        *Seclist = kept;
    } else if (soSecList) {
        soSecList->Clear();
        // The records are made anew from the text alone; nothing else of the old ones is carried
        // over.
        for (const std::string& text : kept) soSecList->Add(text, 0, "");
    }
    // With nothing selected the caller's list is left empty and the dialog still closes, as
    // rejected, after the message.
    OK = !kept.empty();
    if (!OK) ui::ShowMessage(HitSections::NothingSelected(sType, sOp), Startup::AppTitle(), win::MB_ICONEXCLAMATION);
    done(OK ? QDialog::Accepted : QDialog::Rejected);
}

void frmHitSections::btnCancel_Click() {
    TraceScope trace(3, "frmHitSections:Sub btnCancel_Click()");
    OK = false;
    done(QDialog::Rejected);
}

// Escape reaches the dialog through reject, so it counts as Cancel.
void frmHitSections::reject() { btnCancel_Click(); }

// Ends the dialog without passing through btnCancel_Click, so OK keeps the value it had.
void frmHitSections::closeEvent(QCloseEvent* event) {
    event->accept();
    done(QDialog::Rejected);
}

void frmHitSections::btnHelp_Click() {
    TraceScope trace(3, "frmHitSections:Sub btnHelp_Click()");
    QMHelp::DisplayHelp(ui::HandleOf(this), HelpID);
}
