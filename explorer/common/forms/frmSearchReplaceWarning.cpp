/*
 * Asks for confirmation before text is replaced with nothing and writes the answer straight into a
 * bool owned by the caller. Construction sets that bool to false and starts the reminder timer;
 * only the go-ahead button turns it to true. Each showing centres the window, and ticking the
 * check box stores the wish not to be warned again at once.
 */
#include "explorer/common/forms/frmSearchReplaceWarning.h"

#include <QGuiApplication>
#include <QScreen>

#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"

using DebugTrace::TraceScope;

namespace {

const char* const kWarning =
    "There could be instances where commas, parenthesis, spaces, etc. could cause \r\n"
    "formatting problems.  Please check your document upon completion. (Ex: If you \r\n"
    "want to substitute a word, it is advisable that you enter the word preceded by \r\n"
    "a blank space to avoid a two-space gap left behind.";

}  // namespace

// goAhead is kept as a reference, so the caller's variable must outlive this dialog. sb1 and
// Timer1 are initialised before reminder_, which is built from them.
frmSearchReplaceWarning::frmSearchReplaceWarning(bool& goAhead)
    : Label1(new QLabel(QStringLiteral("Warning:"), this)),
      lblWarning(new QLabel(this)),
      cmdOK(new QPushButton(QStringLiteral("Go ahead with the replace"), this)),
      cmdCancel(new QPushButton(QStringLiteral("Cancel and go back"), this)),
      chkAgain(new QCheckBox(QStringLiteral("Do not show this warning again."), this)),
      sb1(new QStatusBar(this)),
      Timer1(new QTimer(this)),
      goAhead_(goAhead),
      reminder_(sb1, Timer1) {
    Twips::FixedDialog(this, QStringLiteral("   You have selected to replace text with nothing!"), 6150, 3345);
    // Changing window flags hides a visible window, so this is done before the first show.
    setWindowFlag(Qt::Tool);
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setStyleSheet(QStringLiteral("color: red"));
    lblWarning->setWordWrap(true);
    Twips::Place(Label1, 120, 120, 1500, 255);
    Twips::Place(lblWarning, 120, 420, 5895, 1215);
    Twips::Place(chkAgain, 120, 1740, 5895, 255);
    Twips::Place(cmdOK, 120, 2160, 2820, 375);
    Twips::Place(cmdCancel, 3195, 2160, 2820, 375);
    Twips::Place(sb1, 0, 2685, 6150, 300);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(chkAgain, &QCheckBox::clicked, this, [this] { chkAgain_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
}

std::string frmSearchReplaceWarning::FormTitle() const { return ui::fromQt(windowTitle()); }

int frmSearchReplaceWarning::RunModal() { return exec(); }

void frmSearchReplaceWarning::Form_Load() {
    TraceScope trace(2, "frmSearchReplaceWarning:Sub Form_Load()");
    // The answer of an earlier warning does not count for this one.
    goAhead_ = false;
    // Runs after the answer is reset, so events handled here already find it false.
    ui::PumpEvents();
    lblWarning->setText(ui::toQt(kWarning));
    Timer1->start();
}

void frmSearchReplaceWarning::Form_Activate() {
    TraceScope trace(3, "frmSearchReplaceWarning:Sub Form_Activate()");
    // Subtracting half the window's size from the screen's centre gives the top left corner: on a
    // 1920 by 1080 screen at the origin, a 410 by 223 window goes to (959 - 204, 539 - 111) =
    // (755, 428).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void frmSearchReplaceWarning::chkAgain_Click() {
    TraceScope trace(3, "frmSearchReplaceWarning:Sub chkAgain_Click()");
    // Written at the click and not on closing, so it holds even if the user then cancels. From
    // then on the search dialog accepts an empty replacement without asking.
    if (chkAgain->isChecked()) Tools::WriteSwitch(kNoMoreWarnings, true);
}

void frmSearchReplaceWarning::cmdOK_Click() {
    TraceScope trace(3, "frmSearchReplaceWarning:Sub cmdOK_Click()");
    goAhead_ = true;
    done(QDialog::Accepted);
}

// Also reached through reject(), so Escape and the close box leave the same answer as the button.
void frmSearchReplaceWarning::cmdCancel_Click() {
    TraceScope trace(3, "frmSearchReplaceWarning:Sub cmdCancel_Click()");
    goAhead_ = false;
    done(QDialog::Rejected);
}

void frmSearchReplaceWarning::Timer1_Timer() {
    TraceScope trace(3, "frmSearchReplaceWarning:Sub Timer1_Timer()");
    reminder_.Tick();
}

void frmSearchReplaceWarning::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

// The close box and Escape go back, as Cancel does.
void frmSearchReplaceWarning::reject() { cmdCancel_Click(); }
