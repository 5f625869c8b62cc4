/*
 * Builds the options dialog page by page and keeps it in step with the inherited model. MakePages
 * has to run first, because the later Make steps put their controls into the frames it stores, and
 * Connect runs last, when the widgets it wires exist. User changes go into the model's fields or
 * to its handlers. ModelChanged writes the model back to the widgets with drawing_ raised, so that
 * the signals this causes are ignored.
 */
#include "explorer/support/forms/frmOptions.h"

#include <QGroupBox>
#include <QKeyEvent>

#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace SupportForms {

namespace {

// Sizes are in twips, 1440 to the inch, so a box height of 285 is about a fifth of an inch.
constexpr int kWidth = 8520;
constexpr int kHeight = 6300;
constexpr int kFrameWidth = 8040;
constexpr int kFrameHeight = 4860;
constexpr int kBoxHeight = 285;

// Returns the control with its own type, so that making, naming and storing it fit in one
// expression. The name is a std::string because some are put together at run time, such as
// "chkWiz(3)".
template <class Control>
Control* OptionsNamed(Control* control, const std::string& name) {
    control->setObjectName(ui::toQt(name));
    return control;
}

// The caption is read as Latin-1, and an & in it marks the shortcut letter.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, int left, int top, int width = 1215) {
    auto* button = OptionsNamed(new QPushButton(QString::fromLatin1(caption), parent), name);
    Twips::Place(button, left, top, width, 375);
    return button;
}

}  // namespace

frmOptions::frmOptions() {
    setObjectName(QStringLiteral("frmOptions"));
    Twips::FixedDialog(this, ui::toQt(FormTitle()), kWidth, kHeight);
    MakePages();
    MakeBoxes();
    MakeSpecifiersPage();
    MakeLocationsPage();
    MakeWizardsPage();
    cmdOK = Button(this, "cmdOK", "OK", 4440, 5700);
    cmdOK->setDefault(true);
    cmdCancel = Button(this, "cmdCancel", "Cancel", 5760, 5700);
    cmdHelp = Button(this, "cmdHelp", "Help", 7080, 5700);
    Connect();
}

// One frame per page; only the General page's keeps its border and caption.
void frmOptions::MakePages() {
    tabOptions = OptionsNamed(new QTabWidget(this), "tabOptions");
    Twips::Place(tabOptions, 120, 120, 8280, 5400);
    // One index serves the page table, frames and the tab control alike. frames has six slots, so
    // the table must not grow past that without it.
    for (std::size_t i = 0; i < Support::kOptionsPages.size(); ++i) {
        // Made without a parent: addTab below hands it to the tab control, which then owns it.
        auto* page = new QWidget;
        QWidget* frame = nullptr;
        if (i == Support::kGeneral) {
            frame = new QGroupBox(QStringLiteral("Selectable Options"), page);
        } else {
            auto* plain = new QFrame(page);
            plain->setFrameShape(QFrame::NoFrame);
            frame = plain;
        }
        frame->setObjectName(QStringLiteral("Frame%1").arg(i));
        Twips::Place(frame, 60, 60, kFrameWidth, kFrameHeight);
        frames[i] = frame;
        tabOptions->addTab(page, QString::fromLatin1(Support::kOptionsPages[i].caption));
        // A hidden tab keeps its index, so the page numbers still match the table and frames.
        tabOptions->setTabVisible(static_cast<int>(i), Support::kOptionsPages[i].shown);
    }
}

// The check boxes of the table: the General page's in a column, the update switches at the
// top of their page, the reset boxes in two columns of their own frame.
void frmOptions::MakeBoxes() {
    auto* resetFrame = OptionsNamed(
        new QGroupBox(QStringLiteral("Return User Settings to Default Values"), frames[Support::kUpdateRestore]),
        "fraReset");
    Twips::Place(resetFrame, 0, 1200, kFrameWidth, 1680);
    // Rows used so far, counted for each page; the reset boxes have their own counter because they
    // sit in a separate frame.
    std::array<int, 6> placed{};
    int resets = 0;
    for (const Support::OptionsBox& entry : Support::OptionsBoxes()) {
        // A nonzero resetBit decides the parent before the page does, so such a box lands in the
        // reset frame whatever page its entry gives.
        QWidget* parent = entry.resetBit != 0 ? resetFrame : frames[static_cast<std::size_t>(entry.page)];
        auto* box = OptionsNamed(new QCheckBox(QString::fromLatin1(entry.caption), parent), entry.name);
        // An empty tool tip means none; the pointer itself must not be null, as it is read here.
        if (*entry.toolTip != '\0') box->setToolTip(QString::fromLatin1(entry.toolTip));
        if (entry.resetBit != 0) {
            // Fills downwards, three to a column. The fifth box has resets = 4, so column 1 and
            // row 1: left 4080, top 750. A seventh would start a third column at 7920, almost at
            // the frame's right edge of 8040.
            Twips::Place(box, 240 + (resets / 3) * 3840, 330 + (resets % 3) * 420, 3600, kBoxHeight);
            ++resets;
        } else if (entry.page == Support::kGeneral) {
            Twips::Place(box, 120, 300 + placed[0]++ * 420, 7800, kBoxHeight);
        } else {
            const int row = placed[static_cast<std::size_t>(entry.page)]++;
            // The third box on a page starts at 780 and ends at 1065, just above the reset frame
            // at 1200. On the specifiers page the label starts at 540, which leaves room for a
            // single box.
            Twips::Place(box, 0, 120 + row * 330, 7800, kBoxHeight);
        }
        // The name is also the key into the model's checked values, so it has to be unique: a
        // second box of the same name would replace the first here and leave it unconnected.
        boxes[entry.name] = box;
    }
}

void frmOptions::MakeSpecifiersPage() {
    QWidget* frame = frames[Support::kSpecifiersPage];
    auto* label =
        OptionsNamed(new QLabel(QStringLiteral("Add the names of the specifiers in your group here.  When preparing "
                                               "projects,  these names can be assigned to Jobs or Masters, or to "
                                               "divisions within projects."),
                                frame),
                     "lblSpecifiers");
    label->setWordWrap(true);
    Twips::Place(label, 0, 540, 7800, 600);
    lstSpecifiers_ = OptionsNamed(new QListWidget(frame), "lstSpecifiers");
    Twips::Place(lstSpecifiers_, 0, 1260, 6000, 3300);
    btnAdd = Button(frame, "btnAdd", "&Add...", 6240, 1260, 1500);
    btnEdit = Button(frame, "btnEdit", "&Edit...", 6240, 1740, 1500);
    btnRemove = Button(frame, "btnRemove", "&Remove", 6240, 2220, 1500);
    btnPrint = Button(frame, "btnPrint", "&Print...", 6240, 2700, 1500);
    btnPrint->hide();
}

void frmOptions::MakeLocationsPage() {
    QWidget* frame = frames[Support::kFileLocations];
    const struct {
        const char* caption;
        const char* box;
        const char* button;
    } rows[] = {{"Supplemental Reference File:", "lblSupPath", "btnChgSupRefPath"},
                {"Quillmark Initialization Files Folder:", "lblIniPath", "btnChgIniPath"},
                {"Orvex Reference Ledger (ORXL) File:", "lblORXLPath", "btnChgORXLPath"}};
    // The row number is cast to OptionsPath for the click and also picks the entry of pathBoxes
    // and paths, so the rows must keep the order of that enumeration. Their tops are 240, 1560 and
    // 2880.
    for (std::size_t i = 0; i < pathBoxes.size(); ++i) {
        const int top = 240 + static_cast<int>(i) * 1320;
        Twips::Place(
            OptionsNamed(new QLabel(QString::fromLatin1(rows[i].caption), frame), std::string(rows[i].box) + "_label"),
            0, top, 7800, 240);
        QLabel* path = OptionsNamed(new QLabel(frame), rows[i].box);
        path->setFrameShape(QFrame::Panel);
        path->setFrameShadow(QFrame::Sunken);
        // Lets the user select and copy a path although a label cannot be edited.
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Twips::Place(path, 0, top + 260, 6240, 315);
        pathBoxes[i] = path;
        QPushButton* change = Button(frame, rows[i].button, "Change...", 6360, top + 230, 1380);
        connect(change, &QPushButton::clicked, this,
                [this, i] { btnChange_Click(static_cast<Support::OptionsPath>(i)); });
    }
}

// The hidden page: whether wizards are used, and for what.
void frmOptions::MakeWizardsPage() {
    QWidget* frame = frames[Support::kWizards];
    optWiz[0] = OptionsNamed(new QRadioButton(QStringLiteral("&Do not use Wizards"), frame), "optWiz(0)");
    optWiz[1] = OptionsNamed(new QRadioButton(QStringLiteral("&Use Wizards for:"), frame), "optWiz(1)");
    // The index is the choice itself: 0 for no wizards, 1 for using them, as ModelChanged also
    // picks them. Sharing a parent makes the two exclude each other.
    for (std::size_t i = 0; i < optWiz.size(); ++i) {
        Twips::Place(optWiz[i], 120, 120 + static_cast<int>(i) * 330, 3600, kBoxHeight);
        connect(optWiz[i], &QRadioButton::clicked, this, [this, i] { optWiz_Click(static_cast<int>(i)); });
    }
    for (std::size_t i = 0; i < chkWiz_.size(); ++i) {
        chkWiz_[i] = OptionsNamed(new QCheckBox(frame), "chkWiz(" + std::to_string(i) + ")");
        Twips::Place(chkWiz_[i], 480, 800 + static_cast<int>(i) * 330, 3600, kBoxHeight);
    }
}

void frmOptions::Connect() {
    for (const auto& [name, box] : boxes) {
        // toggled fires for setChecked as well as for clicks, hence the guard. The name is copied
        // into the handler, which outlives this loop.
        connect(box, &QCheckBox::toggled, this, [this, key = name](bool on) {
            if (!drawing_) checked[key] = on;
        });
    }
    // Emptying and refilling the list moves the current row. Unguarded, that would overwrite
    // listIndex in the middle of a redraw, before ModelChanged has used it to restore the
    // selection.
    connect(lstSpecifiers_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!drawing_) listIndex = row;
    });
    connect(tabOptions, &QTabWidget::currentChanged, this, [this](int page) {
        if (!drawing_) tabOptions_Click(page);
    });
    tabOptions->installEventFilter(this);
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEdit_Click(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemove_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

int frmOptions::RunModal() { return exec(); }

win::HWND frmOptions::Window() const { return ui::RegisterWindow(const_cast<frmOptions*>(this)); }

// Ctrl+Tab and Ctrl+Shift+Tab move round the shown pages only; true when the key did so.
bool frmOptions::PageKey(const QKeyEvent& key) {
    // Qt usually reports Shift+Tab as Key_Backtab rather than as Tab with Shift, so both forms are
    // accepted here and both count as going back below.
    if ((key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) || !(key.modifiers() & Qt::ControlModifier))
        return false;
    if (key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier)) Lib::GoToPreviousTab(*tabOptions);
    else Lib::GoToNextTab(*tabOptions);
    return true;
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
    // Other keys go on to QDialog, which keeps Enter for the default button and Escape for
    // reject(), here the Cancel handler.
    if (!PageKey(*event)) QDialog::keyPressEvent(event);
}

// The tab control's own Ctrl+Tab would stop on the hidden pages: the dialog sees it first.
bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, which is valid for key events alone. Returning true
    // keeps the key from the tab control, so the page moves once.
    if (watched == tabOptions && event->type() == QEvent::KeyPress && PageKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmOptions::ModelChanged() {
    drawing_ = true;
    for (const auto& [name, box] : boxes) box->setChecked(checked[name]);
    // optWizUse picks the button by index, and the other one clears itself.
    optWiz[optWizUse ? 1 : 0]->setChecked(true);
    for (std::size_t i = 0; i < chkWiz_.size(); ++i) {
        chkWiz_[i]->setChecked(chkWiz[i] != 0);
        chkWiz_[i]->setEnabled(chkWizEnabled);
    }
    // The list is rebuilt from the model each time, which loses the selection, so the row is set
    // again afterwards. A listIndex of -1 leaves nothing selected.
    lstSpecifiers_->clear();
    for (const std::string& name : lstSpecifiers) lstSpecifiers_->addItem(ui::toQt(name));
    lstSpecifiers_->setCurrentRow(listIndex);
    for (std::size_t i = 0; i < pathBoxes.size(); ++i) pathBoxes[i]->setText(ui::toQt(paths[i]));
    // Set before the frames are handled, since their enabled state follows the page that shows.
    // The guard keeps this from calling tabOptions_Click.
    tabOptions->setCurrentIndex(currentPage);
    for (std::size_t i = 0; i < frames.size(); ++i)
        Lib::EnableOrDisableTabPageFrame(*tabOptions, static_cast<std::int16_t>(i), *frames[i]);
    drawing_ = false;
}

void RegisterOptionsDialog() {
    // Hands over a maker rather than a form: each call builds a new dialog, owned by the pointer
    // it returns.
    Support::RegisterOptionsForm([] { return std::make_unique<frmOptions>(); });
    // Cataloged as Setup > Options opens it: made, loaded from the settings, then shown.
    ui::CatalogForm("frmOptions", [] {
        auto form = Support::NewOptions();
        ui::OpenMadeForm(*form);
    });
}

}  // namespace SupportForms
