/*
 * Draws the reference processing dialog from its model and hands clicks, page changes and the
 * choice of a list back to it. The constructor builds the tab pages, the reference list and the
 * buttons, and connects them only at the end. After that ModelChanged is the one place that copies
 * the model into the widgets, and it redraws everything each time. While it runs, drawing_ is set,
 * so that signals caused by the redraw do not reach the model as user actions. The model also
 * decides the dialog's height and where the buttons stand, starting from the figures
 * DesignMeasures gives it.
 */
#include "explorer/tailoring/forms/frmRefProc.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include "explorer/common/forms/ExportFormControls.h"
#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace TailoringForms {

namespace {

// The layout in twips. The tabs end at 120 + 3000 = 3120, the list frame runs from 3240 to 6180
// and the buttons start at 6360; a change to one of these figures has to be carried through to the
// others and to DesignMeasures.
constexpr int kWidth = 6600;
constexpr int kListTop = 3240;
constexpr int kListHeight = 2940;
constexpr int kFullHeight = 7260;
constexpr int kOkTop = 6360;

using ExportControls::Named;

// The caption and tool tip of one option button. Its place in the table is the number the model
// knows the option by.
struct OptionText {
    const char* caption;
    const char* tip;
};

constexpr OptionText kAct[] = {
    {"Reconcile References in Reference Articles",
     "Add reference information to Reference Articles for any RIDS used in the Section, but not identified in the "
     "Reference Article"},
    {"Generate New Reference Articles in Sections",
     "Remove References in Refereneces Articles and Regenerate from Master Reference List"},
    {"Remove All References From Reference Articles",
     "Remove all reference information from Section Reference Articles."}};
constexpr OptionText kSAct[] = {
    {"Generate Supplemental Reference List",
     "Create a supplemental reference list, Supp.Ref, either empty of containing the organizations listed in any "
     "Master reference list.  You will need to manually edit this list to supply the RIDS. "},
    {"Edit List", "Edit Supplemental Reference List"},
    {"Print List", "Print Supplemental Reference List"}};
constexpr OptionText kMAct[] = {
    {"Generate List from Section Reference Articles",
     "Generate a Master Reference List from Reference Articles of the Sections within that Master"},
    {"Edit List", "Edit Master Reference List"},
    {"Print List", "Print Master Reference List"}};

// An option group's three buttons on its frame.
std::array<QRadioButton*, 3> Options(QWidget* frame, const char* name, const OptionText (&texts)[3]) {
    // The frame as common parent makes the three buttons exclusive among themselves and
    // independent of the other groups. The names get the index appended, as optAct0 to optAct2,
    // and the tops are 300, 660 and 1020. The parameter type admits only tables of exactly three
    // entries.
    std::array<QRadioButton*, 3> buttons{};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = Named(new QRadioButton(QString::fromLatin1(texts[i].caption), frame),
                           (std::string(name) + std::to_string(i)).c_str(), 240, 300 + i * 360, 5400, 300);
        buttons[i]->setToolTip(QString::fromLatin1(texts[i].tip));
    }
    return buttons;
}

// A sunken label for a path the user can read but not type into; its text is set in ModelChanged.
QLabel* PathLabel(QWidget* parent, const char* name, int top) {
    auto* label = Named(new QLabel(parent), name, 240, top, 5700, 285);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

}  // namespace

frmRefProc::frmRefProc() {
    setObjectName("frmRefProc");
    Twips::FixedDialog(this, QStringLiteral("Reference Processing"), kWidth, kFullHeight);
    tabRefOpt_ = Named(new QTabWidget(this), "tabRefOpt", 120, 120, kWidth - 240, 3000);
    BuildPages();
    frmRefList = Named(new QGroupBox(this), "frmRefList", 120, kListTop, kWidth - 240, kListHeight);
    lvRefList_ = Named(new QTreeWidget(frmRefList), "lvRefList", 120, 240, kWidth - 480, 2160);
    lvRefList_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Title")});
    lvRefList_->setRootIsDecorated(false);
    lvRefList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lblPath_ = PathLabel(frmRefList, "lblPath", 2520);
    lblPath_->setToolTip(QStringLiteral("The reference list that will be used"));
    btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK", 2040, kOkTop, 1335, 375);
    btnOK->setDefault(true);
    btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel", 3540, kOkTop, 1335, 375);
    btnHelp = Named(new QPushButton(QStringLiteral("Help"), this), "btnHelp", 5040, kOkTop, 1335, 375);
    // Connected last on purpose: adding the first tab already changes the current page, and with
    // the handler in place that would call SelectPage while the dialog is still being built.
    Connect();
}

void frmRefProc::BuildPages() {
    const char* pages[] = {"Reconciliation", "Supplemental Reference List", "Master Reference List"};
    const char* frameNames[] = {"Reconciliation_fame", "Supplemental_Reference_List_frame",
                                "Master_Reference_List_frame"};
    for (int i = 0; i < 3; ++i) {
        // Made without a parent because addTab gives the page to the tab widget, which then owns
        // it and the frame on it.
        auto* page = new QWidget;
        frames_[i] = Named(new QGroupBox(page), frameNames[i], 60, 60, kWidth - 480, 2400);
        frames_[i]->setFlat(true);
        // The frame is drawn without a border since it serves only to group a page's controls, so
        // that ModelChanged can enable or disable them together.
        frames_[i]->setStyleSheet(QStringLiteral("QGroupBox { border: 0; }"));
        tabRefOpt_->addTab(page, QString::fromLatin1(pages[i]));
    }
    optAct_ = Options(frames_[0], "optAct", kAct);
    chkRemUnu_ =
        Named(new QCheckBox(QStringLiteral("Remove Unused References"), frames_[0]), "chkRemUnu", 480, 1440, 4800, 300);
    chkRemUnu_->setToolTip(
        QStringLiteral("Select this option to remove unused reference information from Reference Articles during "
                       "Reference Reconciliation"));
    optSAct_ = Options(frames_[1], "optSAct", kSAct);
    Named(new QLabel(QStringLiteral("Supplemental Reference File:"), frames_[1]), "lblSup", 240, 1440, 3000, 255);
    lblSupPath_ = PathLabel(frames_[1], "lblSupPath", 1710);
    cmdFilePath = Named(new QPushButton(QStringLiteral("Change Reference File Path"), frames_[1]), "cmdFilePath", 240,
                        2040, 2600, 330);
    optMAct_ = Options(frames_[2], "optMAct", kMAct);
    Named(new QLabel(QStringLiteral("Master Reference File:"), frames_[2]), "lblMst", 240, 1440, 3000, 255);
    lblMstPath_ = PathLabel(frames_[2], "lblMstPath", 1710);
}

void frmRefProc::Connect() {
    connect(tabRefOpt_, &QTabWidget::currentChanged, this, [this](int page) {
        // The index is -1 when no page is current, and that is not passed on as a page. Page
        // changes caused by a redraw are held back too.
        if (!drawing_ && page >= 0) SelectPage(static_cast<std::int16_t>(page));
    });
    // Connects a group's buttons to one model method, which receives the index of the button
    // clicked, 0 to 2.
    const auto group = [this](std::array<QRadioButton*, 3>& buttons, void (RefProcDialog::*click)(std::int16_t)) {
        for (int i = 0; i < 3; ++i)
            connect(buttons[i], &QRadioButton::clicked, this, [this, click, i] {
                if (!drawing_) (this->*click)(static_cast<std::int16_t>(i));
            });
    };
    group(optAct_, &RefProcDialog::optAct_Click);
    group(optSAct_, &RefProcDialog::optSAct_Click);
    group(optMAct_, &RefProcDialog::optMAct_Click);
    // The clicked signal comes from the user and not from setChecked, so a redraw cannot trigger
    // this handler and no look at drawing_ is needed.
    connect(chkRemUnu_, &QCheckBox::clicked, this, [this](bool on) { chkRemUnu_Click(on); });
    // Only the row number goes to the model. A redraw deletes the tree's items, so the item
    // pointer must not be used once the click has been handed over.
    connect(lvRefList_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvRefList_Click(lvRefList_->indexOfTopLevelItem(item)); });
    connect(cmdFilePath, &QPushButton::clicked, this, [this] { cmdFilePath_Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
}

void frmRefProc::ModelChanged() {
    // A redraw asked for while one is under way is dropped; the outer one goes on to its end.
    if (drawing_) return;
    drawing_ = true;
    setWindowTitle(ui::toQt(Caption));
    for (int i = 0; i < 3; ++i) {
        // Hiding the current tab makes Qt move to another one, so the model's page is set only
        // after this loop.
        tabRefOpt_->setTabVisible(i, tabVisible[i]);
        frames_[i]->setEnabled(frameEnabled[i]);
        const auto show = [i](QRadioButton* button, const Tailoring::OptionGroup& model) {
            button->setEnabled(model.enabled[i]);
            // Qt does not let the checked button of an exclusive group be unchecked directly.
            // Going from option 0 to 1, the call for button 0 changes nothing, and checking button
            // 1 then clears it.
            button->setChecked(model.value == i);
        };
        show(optAct_[i], optAct);
        show(optSAct_[i], optSAct);
        show(optMAct_[i], optMAct);
    }
    tabRefOpt_->setCurrentIndex(tabRefOpt);
    tabRefOpt_->setToolTip(ui::toQt(tabToolTip));
    chkRemUnu_->setEnabled(chkRemUnuEnabled);
    chkRemUnu_->setChecked(chkRemUnu);
    lblSupPath_->setText(ui::toQt(lblSupPath));
    lblMstPath_->setText(ui::toQt(lblMstPath));
    lblPath_->setText(ui::toQt(lblPath));
    cmdFilePath->setEnabled(cmdFilePathEnabled);
    frmRefList->setVisible(frmRefListVisible);
    frmRefList->setTitle(ui::toQt(frmRefListCaption));
    lvRefList_->setToolTip(ui::toQt(lvRefListToolTip));
    // The rows are rebuilt from scratch, which also loses the current row; it is set again from
    // SelectedItem below.
    lvRefList_->clear();
    // The item adds itself to the tree given as its parent, and the tree owns it.
    for (const Tailoring::RefListEntry& entry : lvRefList)
        new QTreeWidgetItem(lvRefList_, {ui::toQt(entry.name), ui::toQt(entry.title)});
    // A SelectedItem outside the rows, such as -1, leaves the list without a current row.
    if (SelectedItem >= 0 && SelectedItem < lvRefList_->topLevelItemCount())
        lvRefList_->setCurrentItem(lvRefList_->topLevelItem(SelectedItem));
    const int listWidth = lvRefList_->width();
    // Multiplied before dividing, as 20 / 100 alone would be 0 in whole numbers. A list 400 pixels
    // wide gets columns of 80 and 260.
    lvRefList_->setColumnWidth(0, listWidth * 20 / 100);
    lvRefList_->setColumnWidth(1, listWidth * 65 / 100);
    btnOK->setEnabled(btnOKEnabled);
    btnCancel->setText(ui::toQt(btnCancelCaption));
    // Only the top changes, so the buttons keep their places from left to right. The model gives
    // both the top and the dialog's height in twips.
    for (QPushButton* button : {btnOK, btnCancel, btnHelp}) button->move(button->x(), Twips::Pixels(ButtonsTop));
    setFixedHeight(Twips::Pixels(Height));
    drawing_ = false;
}

win::HWND frmRefProc::Window() const { return ui::RegisterWindow(const_cast<frmRefProc*>(this)); }

void frmRefProc::FocusList() {
    // Put off until control is back in the event loop, so that the event now being handled cannot
    // take the focus away again. The list as context object cancels the call if it is destroyed
    // first.
    QTimer::singleShot(0, lvRefList_, [list = lvRefList_] { list->setFocus(); });
}

Tailoring::RefProcDialog::Measures frmRefProc::DesignMeasures() const {
    // The spacer is the list's height and the gap of 120 above it, 3060 in all. Buttons moved up
    // by that much stand at 3300, the same 180 below the tabs as they otherwise stand below the
    // list.
    return {.height = kFullHeight, .spacer = kListHeight + 120, .okTop = kOkTop};
}

void frmRefProc::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab goes to the next page and Ctrl+Shift+Tab to the previous one; Qt reports Tab with
    // Shift as Key_Backtab. Other keys must reach QDialog, which turns Esc into reject and so into
    // btnCancel_Click.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) return Lib::GoToNextTab(*tabRefOpt_);
    if (event->key() == Qt::Key_Backtab && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        return Lib::GoToPreviousTab(*tabRefOpt_);
    QDialog::keyPressEvent(event);
}

}  // namespace TailoringForms
