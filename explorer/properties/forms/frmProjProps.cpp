/*
 * Shows the project properties as a tabbed Qt dialog in which the inherited model holds the state
 * and the widgets only mirror it. The constructor builds the widgets under the model's control
 * names and Wire connects their signals. A user event copies what was entered into the control of
 * the same name, runs the model's handler and usually ends in After, which closes the dialog or
 * redraws it through Sync. While Sync writes to the widgets, syncing_ is true, so the signals it
 * causes are not taken for user input. Load runs the model's own load first and then draws the
 * result.
 */
#include "explorer/properties/forms/frmProjProps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "explorer/common/forms/Twips.h"
#include "explorer/common/forms/frmDirBrowse.h"
#include "explorer/properties/forms/frmCalendar.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

using Properties::Control;
using Properties::ProjProps;
using ui::fromQt;
using ui::toQt;

namespace {

constexpr int kRow = 420;  // twips from one line of controls to the next

QString Q(const std::string& text) { return toQt(text); }

// frmDirBrowse as the cover's file picker: the chosen file's folder and name.
std::optional<std::pair<std::string, std::string>> BrowseCover(QWidget* owner, const Properties::CoverBrowse& browse) {
    frmDirBrowse browser(owner);
    browser.setWindowTitle(Q(browse.caption));
    browser.HelpID = browse.helpId;
    browser.driveErrChk = browse.drive;
    browser.dirErrChk = browse.folder;
    // The starting drive and folder come from the caller, and both paths returned below are read
    // back from the same lists once the modal run is over.
    browser.Drive1->SetDrive(browse.drive);
    browser.Dir1->SetPath(browse.folder);
    browser.File1->setEnabled(true);
    browser.File1->SetPattern(browse.pattern);
    ui::ShowModal(browser);
    // OK without a chosen file counts as no choice, so the caller gets either a folder with a file
    // name or nothing.
    if (!browser.OK || browser.File1->FileName().empty()) return std::nullopt;
    return std::make_pair(browser.Dir1->Path(), browser.File1->FileName());
}

}  // namespace

// The model is a base class and so is already constructed here, which Build relies on: it reads
// captions, page titles and the grid's heading row from it.
frmProjProps::frmProjProps() {
    setObjectName(QStringLiteral("frmProjProps"));
    Twips::FixedDialog(this, QStringLiteral("Project Properties"), 9600, 7800);
    Build();
    hWnd = ui::RegisterWindow(this);
    // The model reaches the two pickers only through these callbacks. They capture this dialog so
    // that each picker opens over it.
    calls.calendar = [this] { return Properties::PickDate(this); };
    calls.browseCover = [this](const Properties::CoverBrowse& browse) { return BrowseCover(this, browse); };
}

// Creates a widget and ties it to the model: the one name serves as object name, as key in
// widgets_ and as the control's name in C(). A name must be used once, since a second Add would
// replace the first widget in widgets_ and leave that one undrawn. The Qt parent owns the widget;
// both maps hold plain pointers.
template <class W>
W* frmProjProps::Add(QWidget* parent, const std::string& name, int left, int top, int width, int height) {
    auto* widget = new W(parent);
    widget->setObjectName(Q(name));
    Twips::Place(widget, left, top, width, height);
    widgets_[name] = widget;
    names_[widget] = name;
    Wire(widget, name);
    return widget;
}

// Places a box with its caption to the left. The label is not entered in the maps, so its text is
// read from the model once, here, and Sync never changes it. With left 120 and labelWidth 1300,
// the label starts at 120 and the box at 1420.
void frmProjProps::AddCaptioned(QWidget* parent, const std::string& name, int left, int top, int labelWidth, int width,
                                bool combo, bool editable) {
    auto* label = new QLabel(Q(C(name).caption), parent);
    label->setObjectName(Q(name + "_label"));
    Twips::Place(label, left, top + 40, labelWidth, 300);
    QWidget* box = nullptr;
    if (combo) {
        auto* list = Add<QComboBox>(parent, name, left + labelWidth, top, width, 315);
        list->setEditable(editable);
        box = list;
    } else {
        box = Add<QLineEdit>(parent, name, left + labelWidth, top, width, 315);
    }
    // With a buddy set, a mnemonic in the label's caption moves the focus to the box.
    label->setBuddy(box);
}

void frmProjProps::Build() {
    tabPropsWidget = new QTabWidget(this);
    tabPropsWidget->setObjectName(QStringLiteral("tabProps"));
    Twips::Place(tabPropsWidget, 120, 120, 9360, 6960);
    static constexpr const char* kFrames[] = {"General_1_frame",  "General_2_frame", "Schedule_frame",
                                              "Specifiers_frame", "Options_frame",   "Comments_frame"};
    // The position in kFrames is the page number used throughout: pageCaption, pageVisible and
    // frameEnabled are indexed by it, and the Build calls below fetch their page by it. Changing
    // the order means changing all of them.
    for (int i = 0; i < Properties::kPageCount; ++i) {
        auto* frame = new QWidget;
        frame->setObjectName(kFrames[i]);
        tabPropsWidget->addTab(frame, Q(pageCaption[static_cast<std::size_t>(i)]));
        widgets_[kFrames[i]] = frame;
    }
    BuildGeneralMaster(tabPropsWidget->widget(0));
    BuildGeneralJob(tabPropsWidget->widget(1));
    BuildSchedule(tabPropsWidget->widget(2));
    BuildSpecifiers(tabPropsWidget->widget(3));
    BuildOptions(tabPropsWidget->widget(4));
    auto* comments = Add<QPlainTextEdit>(tabPropsWidget->widget(5), "txtCmnts", 120, 120, 9000, 6200);
    // Mouse events of a text box arrive at its viewport and not at the box, so the filter is
    // needed there as well; eventFilter leads them back to the box.
    comments->viewport()->installEventFilter(this);
    // The buttons are 1150 wide and start 1260 apart, at 4560, 5820, 7080 and 8340, so the last
    // ends at 9490 within the dialog's 9600.
    int left = 4560;
    for (const char* name : {"btnPrint", "btnOK", "btnCancel", "Command3"}) {
        auto* button = Add<QPushButton>(this, name, left, 7200, 1150, 375);
        button->setText(Q(C(name).caption));
        left += 1260;
    }
    // Connected only after the pages are added, because adding the first tab already changes the
    // current page and would reach the model as a click.
    connect(tabPropsWidget, &QTabWidget::currentChanged, this, [this](int page) {
        if (syncing_) return;
        tabProps_Click(page);
        After();
    });
}

void frmProjProps::BuildGeneralMaster(QWidget* page) {
    AddCaptioned(page, "txtMName", 120, 120, 1300, 2400, false, false);
    auto* date = Add<QLabel>(page, "lblDate(0)", 5400, 160, 2600, 300);
    (void)date;
    AddCaptioned(page, "txtMTitle", 120, 120 + kRow, 1300, 7600, false, false);
    AddCaptioned(page, "cbMSpecs", 120, 120 + 2 * kRow, 1300, 3600, true, true);
    AddCaptioned(page, "txtVersion", 5400, 120 + 2 * kRow, 900, 1500, false, false);
    Add<QLabel>(page, "lblSource", 120, 160 + 3 * kRow, 1300, 300);
    Add<QLineEdit>(page, "txtMDisc", 1420, 120 + 3 * kRow, 2400, 315);
    // Made without Add, so the model has no hold on this label and its text stays fixed.
    auto* path = new QLabel(QStringLiteral("Path:"), page);
    path->setObjectName(QStringLiteral("lblMPath_label"));
    Twips::Place(path, 120, 160 + 4 * kRow, 1300, 300);
    Add<QLabel>(page, "lblMPath", 1420, 160 + 4 * kRow, 5400, 300);
    // Takes the same place as lblMPath, so the two overlap unless the model's visible flags hide
    // one of them.
    Add<QComboBox>(page, "cbMDirs", 1420, 120 + 4 * kRow, 5400, 315);
    Add<QPushButton>(page, "cmdMWorkingDirs", 7000, 120 + 4 * kRow, 2000, 375);
    auto* format = Add<QGroupBox>(page, "framFormat", 120, 120 + 5 * kRow, 9000, 1000);
    for (int i = 0; i < 4; ++i) Add<QRadioButton>(format, Indexed("optMformat", i), 120 + i * 1300, 300, 1200, 300);
    Add<QCheckBox>(format, "chkMUniformat", 5400, 300, 3400, 300);
    // The text set here outlives Sync while the control's caption is empty, because the name does
    // not begin with "lbl"; see SyncWidget.
    Add<QLabel>(page, "txtMComments_label", 120, 160 + 8 * kRow, 1300, 300)->setText(QStringLiteral("Comments:"));
    Add<QPlainTextEdit>(page, "txtMComments", 120, 120 + 9 * kRow, 9000, 2400)->viewport()->installEventFilter(this);
}

void frmProjProps::BuildGeneralJob(QWidget* page) {
    AddCaptioned(page, "txtJName", 120, 120, 1100, 2200, false, false);
    Add<QLabel>(page, "lblDate(1)", 5400, 160, 2600, 300);
    AddCaptioned(page, "txtJTitle", 120, 120 + kRow, 1100, 7800, false, false);
    AddCaptioned(page, "txtContract", 120, 120 + 2 * kRow, 1100, 2200, false, false);
    AddCaptioned(page, "txtLocation", 3600, 120 + 2 * kRow, 1000, 4300, false, false);
    AddCaptioned(page, "cbSpecs", 120, 120 + 3 * kRow, 1100, 3600, true, true);
    Add<QLabel>(page, "lblDisc", 5000, 160 + 3 * kRow, 900, 300);
    Add<QLineEdit>(page, "txtDisc", 5900, 120 + 3 * kRow, 2600, 315);
    AddCaptioned(page, "cbJDirs", 120, 120 + 4 * kRow, 1100, 5400, true, false);
    Add<QPushButton>(page, "cmdJWorkingDirs", 6800, 120 + 4 * kRow, 2000, 375);
    auto* master = Add<QGroupBox>(page, "Frame2", 120, 120 + 5 * kRow, 4400, 900);
    AddCaptioned(master, "cbMaster", 120, 300, 700, 2000, true, false);
    Add<QPushButton>(master, "cmdMasterList", 2900, 280, 1400, 375);
    auto* format = Add<QGroupBox>(page, "fraFormat", 4700, 120 + 5 * kRow, 4400, 1200);
    for (int i = 0; i < 4; ++i) Add<QRadioButton>(format, Indexed("optFormat", i), 120 + i * 1050, 300, 1000, 300);
    Add<QCheckBox>(format, "chkUniformat", 120, 700, 3400, 300);
    auto* cover = Add<QGroupBox>(page, "Frame3", 120, 120 + 8 * kRow, 9000, 1300);
    Add<QCheckBox>(cover, "chkSGMLCover", 120, 300, 2000, 300);
    Add<QCheckBox>(cover, "chkRCover", 2200, 300, 2000, 300);
    // Made with Add and not AddCaptioned, so this label is a control of its own whose caption and
    // state follow the model.
    auto* coverLabel = Add<QLabel>(cover, "Label13", 120, 760, 1100, 300);
    coverLabel->setBuddy(Add<QLineEdit>(cover, "txtCover", 1220, 720, 3800, 315));
    Add<QPushButton>(cover, "btnEdit", 5200, 700, 1600, 375);
    Add<QPushButton>(cover, "btnCopy", 7000, 700, 1700, 375);
}

void frmProjProps::BuildSchedule(QWidget* page) {
    auto* status = Add<QGroupBox>(page, "fraStatus", 120, 120, 9000, 700);
    // The last status, "Amendment", has the longest caption and the frame's free width.
    for (int i = 0; i < 7; ++i)
        Add<QRadioButton>(status, Indexed("optStatus", i), 120 + i * 1000, 300, i == 6 ? 1500 : 980, 300);
    Add<QLabel>(page, "lblAmdLev", 120, 960, 700, 300);
    Add<QLineEdit>(page, "txtAmdLev", 820, 920, 2400, 315);
    AddCaptioned(page, "medDate", 4200, 920, 1500, 1600, false, false);
    Add<QLabel>(page, "grdCycle_label", 120, 1400, 1500, 300)->setText(QStringLiteral("Job Cycle"));
    grdCycleWidget = Add<QTableWidget>(page, "grdCycle", 120, 1700, 9000, 2300);
    // Row 0 of the model's grid is the heading and goes into the table's header, so the table has
    // one row fewer and table row r is model row r + 1.
    grdCycleWidget->setRowCount(Properties::kGridRows - 1);
    grdCycleWidget->setColumnCount(Properties::kGridCols);
    // Cells are never edited in place; their text comes from the model through SyncGrid.
    grdCycleWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCycleWidget->verticalHeader()->setVisible(false);
    static constexpr int kWidths[] = {2820, 540, 1025, 1025, 1025, 900};
    for (int c = 0; c < Properties::kGridCols; ++c) {
        auto* title = new QTableWidgetItem(Q(grid[0][static_cast<std::size_t>(c)]));
        title->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grdCycleWidget->setHorizontalHeaderItem(c, title);
        grdCycleWidget->setColumnWidth(c, Twips::Pixels(kWidths[c]));
        // Every cell gets its item now, since SyncGrid uses item() without a null check. The table
        // owns the items.
        for (int r = 1; r < Properties::kGridRows; ++r) grdCycleWidget->setItem(r - 1, c, new QTableWidgetItem);
    }
    // Wire has no case for a table, so the filter that catches its keys and focus is installed by
    // hand.
    grdCycleWidget->installEventFilter(this);
    connect(grdCycleWidget, &QTableWidget::cellClicked, this, [this](int r, int c) {
        // Turns the table's row back into the model's, which counts the heading as row 0.
        grdCycle_Click(r + 1, c);
        After();
    });
    connect(grdCycleWidget, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        grdCycle_DblClick(r + 1, c);
        After();
    });
    Add<QPushButton>(page, "btnAdd", 120, 4200, 1500, 375);
    Add<QLineEdit>(page, "txtInputDate", 3000, 4200, 2600, 315);
    Add<QPushButton>(page, "cmd1Ok", 5800, 4200, 1000, 375);
    Add<QPushButton>(page, "cmdCanDate", 6900, 4200, 1000, 375);
    Add<QPushButton>(page, "btnCalendar", 7600, 920, 1500, 375);
}

void frmProjProps::BuildSpecifiers(QWidget* page) {
    tabDivSpecsWidget = new QTabWidget(page);
    tabDivSpecsWidget->setObjectName(QStringLiteral("tabDivSpecs"));
    // Entered in widgets_ only, so Widget finds it, but eventFilter, which looks in names_, does
    // not treat it as a control.
    widgets_["tabDivSpecs"] = tabDivSpecsWidget;
    Twips::Place(tabDivSpecsWidget, 120, 120, 9000, 5200);
    // Page p holds the divisions from kFirst[p] up to but not including kFirst[p + 1]; the last
    // entry is just the end. Nine go in the left column and the rest in the right: division 30 is
    // on page 1 in slot 13, so its left is 4500 and its top 120 + 4 * 500 = 2120.
    static constexpr int kFirst[] = {0, 17, 34, 50};
    static constexpr const char* kCaptions[] = {"Divisions 00-16", "Divisions 17-33", "Divisions 34-49"};
    for (int p = 0; p < 3; ++p) {
        auto* divisions = new QWidget;
        tabDivSpecsWidget->addTab(divisions, kCaptions[p]);
        for (int i = kFirst[p]; i < kFirst[p + 1]; ++i) {
            const int slot = i - kFirst[p];
            const int left = slot < 9 ? 120 : 4500;
            const int top = 120 + (slot % 9) * 500;
            Add<QLabel>(divisions, Indexed("lblDiv", i), left, top + 40, 1200, 300);
            Add<QComboBox>(divisions, Indexed("cbSpec", i), left + 1200, top, 3000, 315)->setEditable(true);
        }
    }
    connect(tabDivSpecsWidget, &QTabWidget::currentChanged, this, [this](int p) {
        if (syncing_) return;
        tabDivSpecs_Click(p);
        After();
    });
    auto* frequent = Add<QGroupBox>(page, "frmSpec", 120, 5400, 9000, 800);
    Add<QPushButton>(frequent, "btnSpAdd", 1800, 300, 1800, 375);
    Add<QPushButton>(frequent, "btnMod", 5000, 300, 1800, 375);
}

void frmProjProps::BuildOptions(QWidget* page) {
    Add<QLabel>(page, "Label4", 120, 120, 6000, 400);
    auto* measure = Add<QGroupBox>(page, "frmMeasure", 120, 600, 4300, 1500);
    // The unit buttons are numbered from 1, and the same number gives their height in the frame:
    // 300, 600 and 900.
    for (int i = 1; i <= 3; ++i) Add<QRadioButton>(measure, Indexed("optUnit", i), 240, 300 * i, 2000, 300);
    Add<QCheckBox>(page, "chkViewForPrint", 120, 2200, 5000, 300);
    auto* mf = Add<QGroupBox>(page, "mfFrame", 4700, 600, 4300, 1100);
    Add<QRadioButton>(mf, "optMF95", 240, 300, 3000, 300);
    Add<QRadioButton>(mf, "optMF04", 240, 650, 3000, 300);
    Add<QCheckBox>(page, "chkRevEdit", 4700, 1800, 3000, 300);
    auto* numbering = Add<QGroupBox>(page, "frmFormat", 120, 2700, 8900, 1100);
    Add<QRadioButton>(numbering, "optNumeric", 240, 300, 3000, 300);
    Add<QRadioButton>(numbering, "optAlphaNum", 240, 650, 3000, 300);
}

// Connects a widget by its type. A push button is also a QAbstractButton, so it has to be tested
// first, or it would be handled as an option or check box. Labels and group boxes match no case
// and get no connection.
void frmProjProps::Wire(QWidget* widget, const std::string& name) {
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect(button, &QPushButton::clicked, this, [this, name] { ButtonClicked(name); });
    } else if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
        // With Qt's own exclusivity the checked button of a group refuses to be unchecked, and
        // Sync, which sets the buttons one by one, could not clear it. The model alone decides
        // which option is on.
        if (auto* option = qobject_cast<QRadioButton*>(box)) option->setAutoExclusive(false);
        // Uses clicked, which setChecked does not emit. Qt has already flipped the box by now, but
        // Click gets no new state: the model sets its own, and Sync shows that one.
        connect(box, &QAbstractButton::clicked, this, [this, name] {
            if (syncing_) return;
            Click(name);
            After();
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->installEventFilter(this);
        // textEdited is not emitted by setText, so the text Sync writes does not come back here.
        connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
            C(name).text = fromQt(text);
            Changed(name);
            After();
        });
        // The box's text is copied first, so the rule for leaving the box judges what is shown.
        // Sync can itself take the focus away, for instance by disabling the box, hence the guard.
        connect(edit, &QLineEdit::editingFinished, this, [this, name] {
            if (syncing_) return;
            C(name).text = fromQt(qobject_cast<QLineEdit*>(widgets_[name])->text());
            LostFocus(name);
            After();
        });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        text->installEventFilter(this);
        // textChanged is also emitted by setPlainText, so the guard is needed. The model keeps
        // line ends as CR LF: "a", newline, "b" is stored with two characters between the letters.
        // No redraw follows while typing.
        connect(text, &QPlainTextEdit::textChanged, this, [this, name, text] {
            if (!syncing_)
                C(name).text = fromQt(text->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->installEventFilter(this);
        // An editable combo box is known to the model by its text, a plain list by its index, so a
        // choice is stored in one way or the other.
        connect(combo, &QComboBox::activated, this, [this, name](int index) {
            if (syncing_) return;
            if (qobject_cast<QComboBox*>(widgets_[name])->isEditable()) C(name).text = C(name).items.at(index);
            else Choose(name, index);
            Changed(name);
            After();
        });
        connect(combo, &QComboBox::editTextChanged, this, [this, name](const QString& text) {
            if (syncing_ || !qobject_cast<QComboBox*>(widgets_[name])->isEditable()) return;
            C(name).text = fromQt(text);
            Changed(name);
            After();
        });
    }
}

// Runs the model's handler for a button, found by name. Escape comes here too, as btnCancel, and
// so follows the same path as the click.
void frmProjProps::ButtonClicked(const std::string& name) {
    if (syncing_) return;
    // A box's rule on leaving runs before the click, also when the click took no focus.
    if (!focus.empty() && focus != name && widgets_.count(focus)) LostFocus(focus);
    struct Button {
        const char* name;
        void (ProjProps::*click)();
    };
    // A new button needs an entry here; without one a click only runs After.
    static constexpr Button kButtons[] = {
        {"btnOK", &ProjProps::btnOK_Click},
        {"btnCancel", &ProjProps::btnCancel_Click},
        {"btnPrint", &ProjProps::btnPrint_Click},
        {"Command3", &ProjProps::Command3_Click},
        {"cmdJWorkingDirs", &ProjProps::cmdJWorkingDirs_Click},
        {"cmdMWorkingDirs", &ProjProps::cmdMWorkingDirs_Click},
        {"cmdMasterList", &ProjProps::cmdMasterList_Click},
        {"btnEdit", &ProjProps::btnEdit_Click},
        {"btnCopy", &ProjProps::btnCopy_Click},
        {"btnAdd", &ProjProps::btnAdd_Click},
        {"cmd1Ok", &ProjProps::cmd1Ok_Click},
        {"cmdCanDate", &ProjProps::cmdCanDate_Click},
        {"btnCalendar", &ProjProps::btnCalendar_Click},
        {"btnSpAdd", &ProjProps::btnSpAdd_Click},
        {"btnMod", &ProjProps::btnMod_Click},
    };
    for (const Button& button : kButtons)
        if (name == button.name) (this->*button.click)();
    After();
}

void frmProjProps::Load() {
    Form_Load();
    Sync();
}

// The closing flag is cleared before the dialog closes, so the next event after a new showing does
// not close it again.
void frmProjProps::After() {
    if (hidden) {
        hidden = false;
        visible = false;
        // Whatever made the model hide the dialog, it ends through accept, so the result of exec
        // does not tell OK from Cancel.
        accept();
        return;
    }
    Sync();
    // The focus is set after Sync, because a widget that Sync has just enabled or shown could not
    // take it earlier. Setting it on the widget that has it already does nothing, so this does not
    // start a round of focus events.
    if (!focus.empty() && widgets_.count(focus)) widgets_[focus]->setFocus();
}

// Gives null for a name without a widget, and Sync uses that to pass over model controls that are
// not drawn.
QWidget* frmProjProps::Widget(const std::string& name) const {
    const auto found = widgets_.find(name);
    return found == widgets_.end() ? nullptr : found->second;
}

// Brings one widget in line with its control. Texts and lists are written only when they differ,
// because this runs after nearly every event and a rewrite would move the caret while the user
// types.
void frmProjProps::SyncWidget(const std::string& name, QWidget* widget, const Control& control) {
    widget->setEnabled(control.enabled);
    // Asks about visibility relative to the parent, since isVisible is false for everything on a
    // page that is not in front, whatever its own flag says.
    if (widget->isVisibleTo(widget->parentWidget()) != control.visible) widget->setVisible(control.visible);
    widget->setToolTip(Q(control.toolTip));
    const QString color = control.red ? QStringLiteral("color: red;") : QString();
    if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
        box->setText(Q(control.caption));
        if (box->isCheckable() || qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box))
            box->setChecked(control.checked);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(Q(control.caption));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        // An empty caption blanks a label only if its name begins with "lbl". Others, such as
        // txtMComments_label, keep the text given when they were built.
        if (!control.caption.empty() || name.rfind("lbl", 0) == 0) label->setText(Q(control.caption));
        label->setStyleSheet(color);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (fromQt(edit->text()) != control.text) edit->setText(Q(control.text));
        // A maxLength of 0 sets no limit.
        if (control.maxLength > 0) edit->setMaxLength(control.maxLength);
        edit->setReadOnly(control.locked);
        edit->setStyleSheet(color);
        if (selection.box == name) edit->setSelection(selection.start, selection.length);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        QString shown = Q(control.text);
        // Undoes the CR LF that Wire stores. Without this, any text of several lines would differ
        // from the box's and be written anew at each redraw.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text->toPlainText() != shown) text->setPlainText(shown);
        if (selection.box == name) {
            QTextCursor cursor = text->textCursor();
            // In a text box only the start counts: the caret is placed and nothing is selected.
            cursor.setPosition(selection.start);
            text->setTextCursor(cursor);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (const std::string& item : control.items) items << Q(item);
        QStringList shownItems;
        for (int i = 0; i < combo->count(); ++i) shownItems << combo->itemText(i);
        // Clearing the list also drops the current entry, so it is refilled only on a change, and
        // the text or index is set afterwards.
        if (shownItems != items) {
            combo->clear();
            combo->addItems(items);
        }
        if (combo->isEditable()) {
            if (fromQt(combo->currentText()) != control.text) combo->setEditText(Q(control.text));
        } else {
            combo->setCurrentIndex(control.listIndex);
        }
    }
}

void frmProjProps::SyncGrid() {
    for (int r = 1; r < Properties::kGridRows; ++r)
        for (int c = 0; c < Properties::kGridCols; ++c) {
            // Shifts the model's row by one past the heading, the reverse of what the click
            // handlers do.
            QTableWidgetItem* item = grdCycleWidget->item(r - 1, c);
            item->setText(Q(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            item->setBackground(green[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] ? QColor(0, 255, 0)
                                                                                                : QColor(Qt::white));
        }
    grdCycleWidget->setCurrentCell(gridRow - 1, gridCol);
}

// Redraws everything in one pass with syncing_ set, so the handlers connected in Wire and Build
// ignore the changes it makes.
void frmProjProps::Sync() {
    syncing_ = true;
    setWindowTitle(Q(caption));
    for (int i = 0; i < Properties::kPageCount; ++i) {
        tabPropsWidget->setTabVisible(i, pageVisible[static_cast<std::size_t>(i)]);
        tabPropsWidget->widget(i)->setEnabled(frameEnabled[static_cast<std::size_t>(i)]);
    }
    // The page is chosen after the tabs are shown or hidden, because hiding the current tab makes
    // Qt move to another one.
    tabPropsWidget->setCurrentIndex(tabProps);
    for (int p = 0; p < 3; ++p) tabDivSpecsWidget->setTabEnabled(p, divPageEnabled[static_cast<std::size_t>(p)]);
    tabDivSpecsWidget->setToolTip(Q(C("tabDivSpecs").toolTip));
    // The inner tabs were handled just above and the grid is drawn by SyncGrid, so both are left
    // out of the general loop.
    for (const auto& [name, control] : Controls())
        if (QWidget* widget = Widget(name); widget && name != "tabDivSpecs" && name != "grdCycle")
            SyncWidget(name, widget, control);
    // A selection the model asks for (entering a box, a stamp) is put once; from then on
    // the box's caret is the user's, so keys, clicks and pastes work as in any box.
    selection = {};
    SyncGrid();
    syncing_ = false;
}

// Sees the events of the wired boxes before they do. Returning true keeps an event from the
// widget; everything else goes on to QDialog and the widget's own handling.
bool frmProjProps::eventFilter(QObject* watched, QEvent* event) {
    QObject* target = watched;
    // A viewport is not in names_, so the search goes on with its parent, the text box.
    if (auto* viewport = qobject_cast<QWidget*>(watched); viewport && !names_.count(watched) && viewport->parent())
        target = viewport->parent();
    const auto found = names_.find(target);
    if (found == names_.end() || syncing_) return QDialog::eventFilter(watched, event);
    const std::string name = found->second;
    switch (event->type()) {
        case QEvent::FocusIn:
            GotFocus(name);
            // The prefix has 7 characters, so for "cbSpec(12)" the number is read from "12)" and
            // gives 12.
            if (name.rfind("cbSpec(", 0) == 0) cbSpec_GotFocus(std::atoi(name.c_str() + 7));
            // The redraw waits until Qt has finished its own focus handling, which may select the
            // whole text of a line edit and would otherwise override the selection the model asked
            // for.
            QMetaObject::invokeMethod(
                this, [this] { After(); }, Qt::QueuedConnection);
            break;
        case QEvent::FocusOut:
            // Line edits are left out because their editingFinished already runs LostFocus, and
            // the rule would run twice.
            if (qobject_cast<QPlainTextEdit*>(target) || qobject_cast<QComboBox*>(target)) {
                LostFocus(name);
                After();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (name == "txtCmnts" || name == "txtMComments") {
                CommentsClick(name);
                After();
                // The model has dealt with the click, so the release does not go on to the text
                // box.
                return true;
            }
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Shortcuts such as Ctrl+C are left to the widget, and so, below, are keys that
            // produce no text, such as the arrows.
            if (key->modifiers() & Qt::ControlModifier) break;
            const QString typed = key->text();
            if (typed.isEmpty()) break;
            if (name == "grdCycle") {
                grdCycle_KeyPress();
                return true;
            }
            if (name != "txtJName" && name != "txtMName" && name != "txtCover") break;
            // The cast keeps a byte above 127 from turning negative before it is handed over as a
            // key code.
            const int code = static_cast<unsigned char>(fromQt(typed).front());
            const int taken = KeyPress(name, code);
            if (taken == 0) return true;
            // KeyPress answers with the code to use: 0 drops the key, the same code lets the box
            // handle it, and another code is inserted in its place. If 97 ("a") came back as 65,
            // "A" would be inserted and the typed key dropped.
            if (taken != code) {
                qobject_cast<QLineEdit*>(target)->insert(QString(QChar(taken)));
                C(name).text = fromQt(qobject_cast<QLineEdit*>(target)->text());
                Changed(name);
                After();
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmProjProps::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Qt reports Shift+Tab as Key_Backtab, so that key counts as Tab with Shift held. When the
    // model returns true the key is used up and the usual handling is skipped.
    if (Form_KeyDown(ctrl, event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier), tab)) {
        After();
        return;
    }
    // QDialog would close by itself on Escape; going through the Cancel button lets the model's
    // cancel handler decide instead.
    if (event->key() == Qt::Key_Escape) {
        ButtonClicked("btnCancel");
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reached by presses on the dialog's own surface and by those a child widget does not accept.
void frmProjProps::mousePressEvent(QMouseEvent* event) {
    Form_Click();
    After();
    QDialog::mousePressEvent(event);
}
