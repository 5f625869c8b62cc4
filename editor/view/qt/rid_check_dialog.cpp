/*
 * Shows one candidate from a RidCheckState beside the section's own entry and lets the user choose
 * which parts to update. The state holds the texts, the position and the decisions; the widgets
 * only mirror it. The constructor builds the controls once, ShowCandidate refreshes what depends
 * on the candidate, and OnScroll moves the state first and then refreshes again. Yes hands the two
 * box values to the state before the dialog closes, while No just rejects. The state is held by
 * reference, so it has to outlive the dialog.
 */
#include "editor/view/qt/rid_check_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace editor::view {

namespace {

// The label fills its own background, because a plain QLabel lets its parent show through and the
// colour set by Mark would not be seen.
QLabel* Text(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The differing texts stand out on the system's tool-tip colour.
void Mark(QLabel* label, bool differs) {
    // Starts from the label's own palette so that only the Window role changes. The matching case
    // writes the application's normal colour back, which clears the mark left by the previous
    // candidate.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, differs ? QApplication::palette().color(QPalette::ToolTipBase)
                                               : QApplication::palette().color(QPalette::Window));
    label->setPalette(palette);
}

// A part that matches gets a box that is both cleared and disabled, so Yes cannot ask to update
// it. The tick is reset on each call, so a choice made by hand does not survive a scroll to
// another candidate.
void SetBox(QCheckBox* box, bool differs) {
    box->setEnabled(differs);
    box->setChecked(differs);
}

// Qt's slider actions as the dialog's scroll bar codes.
int ScrollCode(int action) {
    // Any other action gives -1, which OnScroll takes as nothing to do.
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return 0;
        case QAbstractSlider::SliderSingleStepAdd:
            return 1;
        case QAbstractSlider::SliderPageStepSub:
            return 2;
        case QAbstractSlider::SliderPageStepAdd:
            return 3;
        case QAbstractSlider::SliderMove:
            return 4;
        case QAbstractSlider::SliderToMinimum:
            return 6;
        case QAbstractSlider::SliderToMaximum:
            return 7;
        default:
            return -1;
    }
}

}  // namespace

CRidCheck::CRidCheck(RidCheckState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName("CRidCheck");
    setWindowTitle(ui::toQt(state_.Caption()));
    masterGroup_ = new QGroupBox(this);
    masterGroup_->setObjectName("c4006");
    masterOrganization_ = Text("c4036", masterGroup_);
    masterTitle_ = Text("c4037", masterGroup_);
    scroll_ = new QScrollBar(Qt::Vertical, masterGroup_);
    scroll_->setObjectName("c4047");
    auto* master = new QGridLayout(masterGroup_);
    master->addWidget(masterOrganization_, 0, 0);
    master->addWidget(masterTitle_, 1, 0);
    master->addWidget(scroll_, 0, 1, 2, 1);
    auto* sectionGroup = new QGroupBox(ui::toQt(state_.SectionGroup()), this);
    sectionGroup->setObjectName("c4007");
    sectionOrganization_ = Text("c4038", sectionGroup);
    sectionTitle_ = Text("c4039", sectionGroup);
    // The section's texts are set once here, since scrolling changes only the candidate;
    // ShowCandidate touches no more than their colour.
    sectionOrganization_->setText(ui::toQt(state_.SectionOrganization()));
    sectionTitle_->setText(ui::toQt(state_.SectionTitle()));
    auto* section = new QVBoxLayout(sectionGroup);
    section->addWidget(sectionOrganization_);
    section->addWidget(sectionTitle_);
    explanation_ = Text("c4040", this);
    updateOrganization_ = new QCheckBox("Update Organization", this);
    updateOrganization_->setObjectName("c4013");
    updateTitle_ = new QCheckBox("Update Reference Title", this);
    updateTitle_->setObjectName("c4012");
    yes_ = new QPushButton("&Yes", this);
    yes_->setObjectName("c1");
    yes_->setDefault(true);
    auto* no = new QPushButton("&No", this);
    no->setObjectName("c2");
    connect(yes_, &QPushButton::clicked, this, [this] {
        // OnYes takes the title choice first and the organization second, the reverse of the
        // boxes' order on screen.
        state_.OnYes(updateTitle_->isChecked(), updateOrganization_->isChecked());
        accept();
    });
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // The scroll bar shows only over several candidates; the master texts take its room.
    scroll_->setVisible(state_.ScrollShown());
    // With 3 candidates the range is 0 to 2. With none, the max keeps it at 0 to 0 instead of
    // ending at -1.
    scroll_->setRange(0, std::max(0, state_.Count() - 1));
    scroll_->setValue(state_.Shown());
    // Qt emits actionTriggered after moving the slider position but before taking it over as the
    // value, so the slot can still correct the position.
    connect(scroll_, &QScrollBar::actionTriggered, this, &CRidCheck::OnScroll);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(updateOrganization_);
    buttons->addWidget(updateTitle_);
    buttons->addStretch();
    buttons->addWidget(yes_);
    buttons->addWidget(no);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(masterGroup_);
    layout->addWidget(sectionGroup);
    layout->addWidget(explanation_);
    layout->addLayout(buttons);
    resize(480, sizeHint().height());
    ShowCandidate();
}

void CRidCheck::ShowCandidate() {
    setWindowTitle(ui::toQt(state_.Caption()));
    masterGroup_->setTitle(ui::toQt(state_.MasterGroup()));
    masterOrganization_->setText(ui::toQt(state_.MasterOrganization()));
    masterTitle_->setText(ui::toQt(state_.MasterTitle()));
    // The same two flags drive the boxes and the colours on both sides, so a marked text and its
    // box cannot disagree.
    const bool title = state_.TitleDiffers();
    const bool organization = state_.OrganizationDiffers();
    SetBox(updateTitle_, title);
    SetBox(updateOrganization_, organization);
    Mark(masterTitle_, title);
    Mark(sectionTitle_, title);
    Mark(masterOrganization_, organization);
    Mark(sectionOrganization_, organization);
    explanation_->setText(ui::toQt(state_.Explanation()));
    yes_->setEnabled(state_.YesEnabled());
}

void CRidCheck::OnScroll(int action) {
    const int code = ScrollCode(action);
    if (code < 0) return;
    // The position is passed rather than value(), which still holds the old candidate at this
    // moment. The state decides where to go, and its answer is written back so that bar and texts
    // show the same candidate.
    state_.OnScroll(code, scroll_->sliderPosition());
    scroll_->setSliderPosition(state_.Shown());
    ShowCandidate();
}

void RegisterRidCheck() {
    // The static's initializer runs once, so later calls install nothing. The comma expression
    // calls the setter for its effect and yields true for the flag.
    static const bool registered = (SetRidCheckRunner([](RidCheckState& state) {
                                        CRidCheck dialog(state, QApplication::activeWindow());
                                        return ui::ShowModal(dialog);
                                    }),
                                    true);
    (void)registered;
}

}  // namespace editor::view
