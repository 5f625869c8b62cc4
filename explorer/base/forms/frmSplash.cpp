/*
 * Builds a borderless splash window that closes and deletes itself. The constructor sets up the
 * labels, a first size and the timer, runs Form_Load to fill in and place everything, then starts
 * the timer, whose one tick stops it, closes the window and restores the cursor. Sizes arrive in
 * twips and become pixels before Qt gets them.
 */
#include "explorer/base/forms/frmSplash.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Sw_Splash.h"
#include "explorer/base/TraceScope.h"
#include "platform/qt/qt_text.h"
#include "platform/vb_error.h"

namespace {

// At 96 dots an inch, 1440 twips make 96 pixels, hence 15 to one. The integer division drops a
// remainder: 1000 twips give 66 pixels.
constexpr int kTwipsPerPixel = 15;

int Pixels(int twips) { return twips / kTwipsPerPixel; }

QLabel* MakeLabel(QWidget* parent, const char* name, double points) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font("Verdana");
    font.setPointSizeF(points);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

}  // namespace

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      Image1(new QLabel(this)),
      lblTitle(MakeLabel(this, "lblTitle", 26.25)),
      lblCopyRight(MakeLabel(this, "lblCopyRight", 9)),
      Timer1(new QTimer(this)) {
    setObjectName("frmSplash");
    // close() also deletes the window, so it must be created with new, not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(3, 153, 205));
    setPalette(colours);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    lblTitle->setText("Quillmark");
    // Set before Form_Load, so the window has a size even when an error there skips the layout.
    resize(Pixels(Sw::kSplashWidth), Pixels(Sw::kSplashHeight));
    Timer1->setInterval(Sw::kSplashMilliseconds);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Form_Load();
    Timer1->start();
}

void frmSplash::Form_Load() {
    DebugTrace::TraceMsg(2, "frmSplash:Sub Form_Load()", DebugTrace::BEG);
    try {
        lblCopyRight->setText(ui::toQt(Sw::CopyrightNotice(Startup::Globals().iCopyrightYear)));
        const Sw::SplashLayout layout = Sw::SplashLayoutFor(Sw::kSplashHeight);
        resize(Pixels(layout.width), Pixels(layout.height));
        Image1->setGeometry(0, 0, width(), height());
        lblTitle->setGeometry(0, Pixels(layout.titleTop), width(), lblTitle->sizeHint().height());
        lblCopyRight->setGeometry(0, Pixels(layout.copyrightTop), width(), lblCopyRight->sizeHint().height());
        if (QScreen* screen = QApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    } catch (const vb::Error&) {
        // The rest of the load is skipped without a message.
    }
    DebugTrace::TraceMsg(2, "frmSplash:Sub Form_Load()", DebugTrace::END);
}

void frmSplash::Timer1_Timer() {
    DebugTrace::TraceScope scope(3, "frmSplash:Sub Timer1_Timer()");
    // A QTimer repeats by default; stopping it first keeps a second tick from reaching a closing
    // window.
    Timer1->stop();
    close();
    QApplication::restoreOverrideCursor();
}
