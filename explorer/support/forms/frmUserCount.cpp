/*
 * Builds the user count dialog from Qt widgets placed in twips and connects its buttons to the
 * handlers of the headless form it inherits. The handlers work from the form's answer and not from
 * the widgets, so OK first copies the input across and then runs its handler. The second text
 * comes from the headless form and is drawn when the dialog shows. Registration hands over a
 * factory, which makes a new dialog when it is called.
 */
#include "explorer/support/forms/frmUserCount.h"

#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"

namespace SupportForms {

namespace {

// Texts and options start at 120, so they end at 120 + 7200 = 7320, 60 twips short of the button
// column at 7380.
constexpr int kTextWidth = 7200;

QLabel* Text(QWidget* parent, const char* name, const QString& text, int top, int height) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Twips::Place(label, 120, top, kTextWidth, height);
    return label;
}

QPushButton* UserCountButton(QWidget* parent, const char* name, const char* caption, int top) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    Twips::Place(button, 7380, top, 1425, 375);
    return button;
}

}  // namespace

frmUserCount::frmUserCount() {
    setObjectName(QStringLiteral("frmUserCount"));
    Twips::FixedDialog(this, ui::toQt(FormTitle()), 8880, 3084);
    Label1 = Text(this, "Label1",
                  QStringLiteral("Quillmark needs to count you as a user, and can do so automatically if you have "
                                 "internet access.  You may optionally select the appropriate option(s) below that "
                                 "apply to you, and then please press 'OK' to proceed."),
                  120, 600);
    // Starts empty; showEvent fills it from the headless form's own Label2, which is why the
    // widget's name has the underscore.
    Label2_ = Text(this, "Label2", QString(), 780, 600);
    // The access code's box: no border, the window's colour, over the lower edge of Label2.
    txtInput = new QLineEdit(this);
    // Label2_ covers 780 to 1380 and the box starts at 1200, so they share 180 twips. The box is
    // created later and therefore lies on top and takes the clicks there.
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setFrame(false);
    // The text colour is transparent as well, so typed characters stay invisible while text()
    // still returns them.
    txtInput->setStyleSheet(QStringLiteral("background: transparent; color: transparent"));
    // Both option buttons have the dialog as parent, so Qt lets only one be checked at a time.
    // Neither is checked at the start, so both can reach the answer as false.
    Twips::Place(txtInput, 120, 1200, 1200, 240);
    // Qt's option buttons do not wrap: the long caption breaks where the design's did.
    optGov = new QRadioButton(QStringLiteral("I am an employee of one of the Ravendel member agencies, or of a "
                                             "contractor working\non the premises of one of those agencies"),
                              this);
    optGov->setObjectName(QStringLiteral("optGov"));
    Twips::Place(optGov, 120, 1500, kTextWidth, 450);
    optCom =
        new QRadioButton(QStringLiteral("I do not work for a Ravendel member agency or for a contractor of one"), this);
    optCom->setObjectName(QStringLiteral("optCom"));
    Twips::Place(optCom, 120, 2010, kTextWidth, 285);
    chkPrior = new QCheckBox(
        QStringLiteral("I have previously allowed Quillmark to count me (on another computer, for example)."), this);
    chkPrior->setObjectName(QStringLiteral("chkPrior"));
    Twips::Place(chkPrior, 120, 2370, kTextWidth, 285);
    OKButton = UserCountButton(this, "OKButton", "OK", 120);
    // The default button: Enter in the box or an option runs OK.
    OKButton->setDefault(true);
    CancelButton = UserCountButton(this, "CancelButton", "Cancel", 600);
    Command1 = UserCountButton(this, "Command1", "What Is This For?", 1080);
    // TakeAnswer must come first: OKButton_Click would otherwise see the answer from before the
    // user's input.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        TakeAnswer();
        OKButton_Click();
    });
    // Escape ends in the same handler, through reject().
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

int frmUserCount::RunModal() { return exec(); }

void frmUserCount::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The text is read at each show, so a Label2 set after construction still appears; a change
    // made while the dialog is open waits for the next show.
    Label2_->setText(ui::toQt(Label2));
}

void frmUserCount::TakeAnswer() {
    answer.txtInput = ui::fromQt(txtInput->text());
    answer.optGov = optGov->isChecked();
    answer.optCom = optCom->isChecked();
    answer.chkPrior = chkPrior->isChecked();
}

void RegisterUserCountDialog() {
    Support::RegisterUserCountForm(ui::Cataloged("frmUserCount", [] { return std::make_unique<frmUserCount>(); }));
}

}  // namespace SupportForms
