/*
 * Puts three small modal dialogs of Word publishing on screen and registers makers for them and
 * for the cover-sheet editor. Each dialog is both a QDialog and a headless form: widget signals
 * write the user's choices into the form's fields or call its click handlers. A dialog closes when
 * Hide or Unload is called on it, which passes a result to done and so ends the exec started by
 * RunModal. Texts flow the other way, from the form's strings into labels and titles. Positions
 * and sizes are given in twips, 1440 to the inch, and children of a group box are placed relative
 * to that box.
 */
#include "explorer/printing/forms/WordPublishFormsQt.h"

#include <QKeyEvent>

#include "explorer/base/TraceScope.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/printing/forms/frmRTF.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace {

// The parent owns the label. Top alignment is set because a QLabel centres its text vertically by
// default, which would leave a gap above a short text in a tall box.
QLabel* WrappedLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(ui::toQt(text), parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

// The widgets take the dialog as parent, so Qt deletes them with it. They are laid out by hand at
// fixed places, so a longer text needs a taller label and a shift of what stands below it:
// lblText1 runs from 600 to 1920 and lblText2 starts at 2040.
frmWordPublishWarning::frmWordPublishWarning()
    : lblWarning(new QLabel(QStringLiteral("WARNING"), this)),
      lblText1(WrappedLabel("The file combine feature uses every Section file present in the Word Files directory, and "
                            "not just the files that you have chosen to publish to Word. These files are combined into "
                            "one file named NAMEJF.DOC (where NAME represents the Job or Master name).  If the "
                            "NAMEJF.DOC file already exists, it will be overwritten.",
                            this)),
      lblText2(WrappedLabel("If you have any files inside the Word Files directory that you do not want to be combined "
                            "into the NAMEJF.DOC file, then remove them before continuing.  Press the Cancel button to "
                            "do this, or press the OK button to continue.",
                            this)),
      chkDontShow(new QCheckBox(QStringLiteral("Do not show this dialog box again."), this)),
      cmdOKButton(new QPushButton(QStringLiteral("&OK"), this)),
      cmdCancelButton(new QPushButton(QStringLiteral("&Cancel"), this)) {
    Twips::FixedDialog(this, ui::toQt(FormTitle()), 6480, 4200);
    // A copy of the dialog's own font, so the heading keeps the family and differs in size and
    // weight.
    QFont heading = font();
    heading.setPointSize(12);
    heading.setBold(true);
    lblWarning->setFont(heading);
    lblWarning->setStyleSheet(QStringLiteral("color: red"));
    lblWarning->setAlignment(Qt::AlignHCenter);
    Twips::Place(lblWarning, 120, 120, 6240, 360);
    Twips::Place(lblText1, 120, 600, 6240, 1320);
    Twips::Place(lblText2, 120, 2040, 6240, 900);
    Twips::Place(chkDontShow, 120, 3060, 6240, 255);
    Twips::Place(cmdOKButton, 1800, 3480, 1215, 375);
    Twips::Place(cmdCancelButton, 3420, 3480, 1215, 375);
    // The flag follows the box at once, so it is already up to date when a button handler runs.
    connect(chkDontShow, &QCheckBox::toggled, this, [this](bool on) { chkDontShowAgain = on; });
    connect(cmdOKButton, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancelButton, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    FormNames::Name(*this, "frmWordPublishWarning",
                    {{lblWarning, "lblWarning"},
                     {lblText1, "lblText1"},
                     {lblText2, "lblText2"},
                     {chkDontShow, "chkDontShow"},
                     {cmdOKButton, "cmdOKButton"},
                     {cmdCancelButton, "cmdCancelButton"}});
}

// Ends the modal loop with a result taken from GoAhead, so GoAhead has to be set before this is
// called. The dialog is hidden, not deleted, and its fields can still be read afterwards.
void frmWordPublishWarning::Hide() { done(GoAhead ? QDialog::Accepted : QDialog::Rejected); }

// lblText is created inside fraText, so fraText must stay declared before it in the class: members
// are initialized in declaration order, whatever the order of this list.
frmSecurityWarning::frmSecurityWarning()
    : fraText(new QGroupBox(this)),
      lblText(WrappedLabel("Word Publishing may not work correctly under Microsoft Word version 2000 and later unless "
                           "the security level setting is correctly configured at Medium or Low.  Click on help for "
                           "more information.",
                           fraText)),
      chkAskBox(new QCheckBox(QStringLiteral("&Don't show this box again"), this)),
      cmdOk{new QPushButton(QStringLiteral("&Ok"), this), new QPushButton(QStringLiteral("&Cancel"), this)},
      cmdHelpButton(new QPushButton(QStringLiteral("&Help"), this)) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    // Children without a font of their own inherit this one, so it covers the labels and buttons
    // too.
    setFont(font);
    // Replaces the whole set of window flags. It is done before the dialog is shown because
    // changing the flags hides a visible window.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(ui::toQt(FormTitle()));
    resize(Twips::Pixels(5535), Twips::Pixels(2490));
    Twips::Place(fraText, 120, 60, 5295, 1215);
    Twips::Place(lblText, 120, 180, 5055, 915);
    Twips::Place(chkAskBox, 120, 1440, 5295, 255);
    Twips::Place(cmdOk[0], 1260, 1860, 1095, 375);
    Twips::Place(cmdOk[1], 2460, 1860, 1095, 375);
    Twips::Place(cmdHelpButton, 3660, 1860, 1095, 375);
    cmdOk[0]->setDefault(true);
    connect(chkAskBox, &QCheckBox::toggled, this, [this](bool on) { chkAsk = on; });
    // One handler serves both buttons and tells them apart by index, 0 for Ok and 1 for Cancel.
    // The index is captured by value because the loop variable is gone by the time of a click.
    for (int index = 0; index < 2; ++index)
        connect(cmdOk[index], &QPushButton::clicked, this, [this, index] {
            TraceScope trace(3, "frmSecurityWarning:Sub cmdOk_Click");
            // An exception must not travel out of a slot through Qt's event loop, so an error is
            // shown here, the error state is cleared and the dialog closes with the answer it has
            // so far.
            try {
                cmdOk_Click(index);
            } catch (const vb::Error& error) {
                ui::ShowMessage(error.Description(), FormTitle(), win::MB_OK | win::MB_ICONEXCLAMATION);
                vb::Err().Clear();
                Unload();
            }
        });
    connect(cmdHelpButton, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    FormNames::Name(*this, "frmSecurityWarning",
                    {{fraText, "fraText"},
                     {lblText, "lblText"},
                     {chkAskBox, "chkAskBox"},
                     {cmdOk[0], "cmdOk(0)"},
                     {cmdOk[1], "cmdOk(1)"},
                     {cmdHelpButton, "cmdHelpButton"}});
}

// The result follows m_bContinue as it stands at this moment, also after an error in cmdOk_Click.
void frmSecurityWarning::Unload() { done(m_bContinue ? QDialog::Accepted : QDialog::Rejected); }

// Escape is turned into a click so that cmdOk_Click runs with index 1. Left to QDialog it would
// call reject, which closes without running that handler.
void frmSecurityWarning::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) cmdOk[1]->click();
    else QDialog::keyPressEvent(event);
}

// The radio buttons are children of fraUnits, which makes Qt treat them as one exclusive set and
// requires fraUnits to be declared before them.
frmWquillOpts::frmWquillOpts()
    : lblInstructsLabel(new QLabel(this)),
      fraUnits(new QGroupBox(QStringLiteral("Units"), this)),
      optEngButton(new QRadioButton(QStringLiteral("English Only"), fraUnits)),
      optMetButton(new QRadioButton(QStringLiteral("Metric Only"), fraUnits)),
      optBothButton(new QRadioButton(QStringLiteral("Both"), fraUnits)),
      lblNoteLabel(new QLabel(this)),
      cmdOKButton(new QPushButton(QStringLiteral("OK"), this)) {
    Twips::FixedDialog(this, QString(), 5760, 2880);
    // CustomizeWindowHint with no system menu or close button leaves a bare title bar, in keeping
    // with a reject that does nothing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    lblInstructsLabel->setWordWrap(true);
    lblNoteLabel->setWordWrap(true);
    lblNoteLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Twips::Place(lblInstructsLabel, 120, 120, 5520, 495);
    Twips::Place(fraUnits, 120, 720, 1935, 1455);
    Twips::Place(optEngButton, 120, 300, 1695, 255);
    Twips::Place(optMetButton, 120, 660, 1695, 255);
    Twips::Place(optBothButton, 120, 1020, 1695, 255);
    Twips::Place(lblNoteLabel, 2175, 780, 3465, 1395);
    Twips::Place(cmdOKButton, 2280, 2340, 1215, 375);
    cmdOKButton->setDefault(true);
    // Checking a button in code does not emit clicked, so ChooseOption is not called for this
    // starting choice.
    optEngButton->setChecked(true);
    const std::pair<QRadioButton*, int> options[] = {{optEngButton, 0}, {optMetButton, 1}, {optBothButton, 2}};
    // The number is copied into the lambda, so the slot does not depend on the options array,
    // which ends with the constructor.
    for (const auto& [button, index] : options)
        connect(button, &QRadioButton::clicked, this, [this, index = index] { ChooseOption(index); });
    connect(cmdOKButton, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Fills the note before the first show. A virtual call in a constructor reaches this class's
    // own version, which needs lblNoteLabel to exist already.
    ModelChanged();
    FormNames::Name(*this, "frmWquillOpts",
                    {{lblInstructsLabel, "lblInstructsLabel"},
                     {fraUnits, "fraUnits"},
                     {optEngButton, "optEngButton"},
                     {optMetButton, "optMetButton"},
                     {optBothButton, "optBothButton"},
                     {lblNoteLabel, "lblNoteLabel"},
                     {cmdOKButton, "cmdOKButton"}});
}

// The title and the instructions are read at this point and not in the constructor, so a caller
// can set them between making the form and running it.
int frmWquillOpts::RunModal() {
    setWindowTitle(ui::toQt(caption));
    lblInstructsLabel->setText(ui::toQt(lblInstructs));
    return exec();
}

// Has to be called after each change of lblNote, since the label holds its own copy of the text.
void frmWquillOpts::ModelChanged() { lblNoteLabel->setText(ui::toQt(lblNote)); }

// Goes straight to done, because reject is overridden to do nothing and would leave exec running.
void frmWquillOpts::Hide() { done(QDialog::Accepted); }

namespace WordPublishFormsQt {

// Each maker returns a new form owned by the caller, so no state of the widgets carries over from
// one use to the next.
void RegisterWordPublishForms() {
    WordPublishing::RegisterMakers({
        .frmWordPublishWarning =
            ui::Cataloged("frmWordPublishWarning", [] { return std::make_unique<frmWordPublishWarning>(); }),
        .frmSecurityWarning =
            ui::Cataloged("frmSecurityWarning", [] { return std::make_unique<frmSecurityWarning>(); }),
        .frmWquillOpts = ui::Cataloged("frmWquillOpts", [] { return std::make_unique<frmWquillOpts>(); }),
        .frmRTF = ui::Cataloged("frmRTF", [] { return std::make_unique<frmRTF>(); }),
    });
}

}  // namespace WordPublishFormsQt
