/*
 * Puts the margins dialog on screen and passes what the user does to a CFmtMarg, which holds the
 * values. Handlers for the units, the tag, centring and the defaults follow one path: they tell
 * the dialog object, then ShowValues reads the texts back into the controls. Margin boxes are
 * handed over through Leave when editing ends, and OK calls OnOK before the window closes. The
 * constructor sets the starting states before it connects the signals, so building the window
 * reports no change.
 */
#include "editor/view/qt/margins_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editor/view/qt/dialog_controls.h"
#include "platform/qt/qt_text.h"

namespace editor::view {

// One call fills two grid columns, the label in `column` and the box in the next: Top at column 0
// takes 0 and 1, so Bottom starts at 2. The id names the box and also tells OnLeaveMargin which
// margin is meant.
QLineEdit* CFmtMargWindow::MarginBox(int id, const char* label, QGridLayout* grid, int row, int column) {
    auto* text = new QLabel(QString::fromLatin1(label), this);
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    box->setMaxLength(6);
    // The buddy makes the label's ampersand shortcut move the focus into the box.
    text->setBuddy(box);
    grid->addWidget(text, row, column);
    grid->addWidget(box, row, column + 1);
    connect(box, &QLineEdit::editingFinished, this, [this, id, box] { Leave(id, box); });
    return box;
}

CFmtMargWindow::CFmtMargWindow(CFmtMarg& dialog, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("CFmtMarg"));
    setWindowTitle(QStringLiteral("Margins"));
    auto* layout = new QVBoxLayout(this);
    auto* units = new QHBoxLayout;
    inches_ = new QRadioButton(QStringLiteral("Inches"), this);
    inches_->setObjectName(QStringLiteral("c4027"));
    millimetres_ = new QRadioButton(QStringLiteral("Millimeters"), this);
    millimetres_->setObjectName(QStringLiteral("c4028"));
    (dialog.Millimetres() ? millimetres_ : inches_)->setChecked(true);
    units->addWidget(inches_);
    units->addWidget(millimetres_);
    layout->addLayout(units);
    auto* page = new QGroupBox(QStringLiteral("Page"), this);
    auto* pageGrid = new QGridLayout(page);
    top_ = MarginBox(CFmtMarg::kTop, "T&op:", pageGrid, 0, 0);
    bottom_ = MarginBox(CFmtMarg::kBottom, "&Bottom:", pageGrid, 0, 2);
    layout->addWidget(page);
    auto* tag = new QGroupBox(QStringLiteral("Tag"), this);
    auto* tagGrid = new QGridLayout(tag);
    tags_ = new QComboBox(tag);
    tags_->setObjectName(QStringLiteral("c70"));
    // Entries are added in the order of Tags(), which lets the combo index go to OnSelectTag
    // unchanged.
    for (const CFmtMarg::TagMargins& t : dialog.Tags()) tags_->addItem(ui::toQt(t.def->Description()));
    // A combo box picks its first entry by itself when filled; -1 undoes that, so the window opens
    // with no tag chosen.
    tags_->setCurrentIndex(-1);
    tagGrid->addWidget(tags_, 0, 0, 1, 3);
    name_ = new QLabel(tag);
    name_->setObjectName(QStringLiteral("c64"));
    tagGrid->addWidget(name_, 0, 3);
    left_ = MarginBox(CFmtMarg::kLeft, "&Left:", tagGrid, 1, 0);
    right_ = MarginBox(CFmtMarg::kRight, "&Right:", tagGrid, 1, 2);
    centre_ = new QCheckBox(QStringLiteral("&Center Text"), tag);
    centre_->setObjectName(QStringLiteral("c60"));
    tagGrid->addWidget(centre_, 2, 0, 1, 2);
    default_ = Button(tag, "&Default", 1566);
    tagGrid->addWidget(default_, 2, 2);
    QPushButton* defaultAll = Button(tag, "Default All", 1565);
    tagGrid->addWidget(defaultAll, 2, 3);
    layout->addWidget(tag);
    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(new QLabel(QStringLiteral("Tabs are"), this));
    tabs_ = new QLineEdit(this);
    tabs_->setObjectName(QStringLiteral("c4020"));
    tabs_->setMaxLength(3);
    spin_ = new QSpinBox(this);
    spin_->setObjectName(QStringLiteral("c4019"));
    // Should the range exclude the spin box's initial 0, setRange changes the value and emits
    // valueChanged. Nothing is connected yet, so the tab text stays untouched.
    spin_->setRange(CFmtMarg::kTabLow, CFmtMarg::kTabHigh);
    tabRow->addWidget(tabs_);
    tabRow->addWidget(spin_);
    tabRow->addWidget(new QLabel(QStringLiteral("spaces"), this));
    layout->addLayout(tabRow);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = Button(this, "OK", 1);
    ok->setDefault(true);
    cancel_ = Button(this, "Cancel", 2);
    cancel_->installEventFilter(this);
    QPushButton* helpButton = Button(this, "Help", 1696);
    for (QPushButton* b : {ok, cancel_, helpButton}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CFmtMargWindow::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [help] {
        // An empty std::function throws when called, hence the test.
        if (help) help(CFmtMarg::kHelpContext);
    });
    // One connection serves both units: the radio buttons share a parent and exclude each other,
    // so choosing inches arrives here as `on` false.
    connect(millimetres_, &QRadioButton::toggled, this, [this](bool on) {
        dialog_.SetMillimetres(on);
        ShowValues();
    });
    connect(tags_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        dialog_.OnSelectTag(index);
        ShowValues();
    });
    // Uses clicked, not toggled, because ShowValues calls setChecked and that must not come back
    // here as a user's choice.
    connect(centre_, &QCheckBox::clicked, this, [this](bool on) {
        dialog_.OnCenter(on);
        ShowValues();
    });
    connect(default_, &QPushButton::clicked, this, [this] {
        dialog_.OnDefault();
        ShowValues();
    });
    connect(defaultAll, &QPushButton::clicked, this, [this] {
        dialog_.OnDefaultAll();
        ShowValues();
    });
    connect(tabs_, &QLineEdit::editingFinished, this, [this] { dialog_.OnLeaveTabs(ui::fromQt(tabs_->text())); });
    connect(spin_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        // The number goes through the text box, so spinning to 8 passes "8" to OnLeaveTabs just as
        // typing it would.
        tabs_->setText(QString::number(value));
        dialog_.OnLeaveTabs(ui::fromQt(tabs_->text()));
    });
    ShowValues();
    tags_->setFocus();
}

// Setting text from code does not emit editingFinished, so this refresh never starts a margin
// check.
void CFmtMargWindow::ShowValues() {
    top_->setText(ui::toQt(dialog_.TopText()));
    bottom_->setText(ui::toQt(dialog_.BottomText()));
    tabs_->setText(ui::toQt(dialog_.TabText()));
    const bool chosen = dialog_.TagChosen();
    for (QWidget* w : std::initializer_list<QWidget*>{left_, right_, centre_, default_}) w->setEnabled(chosen);
    // Without a chosen tag there may be no valid index; a Selected() of -1 would turn into a huge
    // subscript below.
    if (!chosen) return;
    const CFmtMarg::TagMargins& tag = dialog_.Tags()[static_cast<std::size_t>(dialog_.Selected())];
    name_->setText(ui::toQt(tag.def->Name()));
    left_->setText(ui::toQt(dialog_.LeftText()));
    right_->setText(ui::toQt(dialog_.RightText()));
    centre_->setChecked(tag.centred);
    // Narrows the enabling done above: a centred tag keeps its check box and Default button but
    // locks the left and right margins.
    left_->setEnabled(!tag.centred);
    right_->setEnabled(!tag.centred);
}

void CFmtMargWindow::Leave(int id, QLineEdit* box) {
    // Taking the focus back can make another box emit editingFinished while this check still runs.
    // The flag drops that nested call, so two boxes cannot fight over the focus.
    if (checking_) return;
    checking_ = true;
    if (!dialog_.OnLeaveMargin(id, ui::fromQt(box->text()))) {
        box->selectAll();
        box->setFocus();
    }
    checking_ = false;
}

bool CFmtMargWindow::eventFilter(QObject* watched, QEvent* event) {
    // The press comes before the clicked signal that leads to reject, so the check is disarmed
    // first. The event is still passed on, and the button works as usual.
    if (watched == cancel_ && event->type() == QEvent::MouseButtonPress) dialog_.DisarmRangeCheck();
    return QDialog::eventFilter(watched, event);
}

void CFmtMargWindow::accept() {
    dialog_.OnOK();
    QDialog::accept();
}

void RegisterMarginsDialog(std::function<void(int)> help) {
    SetMarginsDialogRunner([help](CFmtMarg& dialog) {
        // The window lives for one run and works on the caller's dialog object; `help` is copied
        // into the runner because it is needed long after registration.
        CFmtMargWindow window(dialog, QApplication::activeWindow(), help);
        return ui::ShowModal(window);
    });
}

}  // namespace editor::view
