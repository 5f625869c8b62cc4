/*
 * Runs the dialog that gathers sections or QM documents for the current project. The Masters and
 * Jobs pages step from projects through divisions to items (documents skip the divisions), while
 * the other two pages add from a template or from files of a folder. The lists show vectors of
 * records, and ReadSelection copies the selection back into these before they are used. Transfers
 * change the pending rows in contents, ShowOutline draws them again, and btnAdd_Click has CarryOut
 * perform them. Form_Load must run after construction, as it settles the mode, reads the project
 * and opens the first page.
 */
#include "explorer/addsections/forms/frmAdd.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <cstring>

#include "explorer/addsections/AddExecute.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/common/forms/Lib_ListView.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/common/forms/VbFileLists.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/forms/SectionNumberEdit.h"
#include "explorer/sections/forms/frmOutline.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;
using FormNames::Named;

namespace {

constexpr const char* kSettingsSection = "Add Sections";
constexpr const char* kDefaultTab = "Default Tab";
constexpr int kRole = Qt::UserRole;

// Lists allow several selected rows unless the caller changes it, as is done for lvOutline and
// lvTemplates.
QTreeWidget* ListView(QWidget* parent, const char* name, const QStringList& headers) {
    auto* lv = new QTreeWidget(parent);
    lv->setObjectName(QString::fromLatin1(name));
    lv->setRootIsDecorated(false);
    lv->setHeaderLabels(headers);
    lv->header()->setSectionsClickable(true);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lib::SetFullRowSelect(*lv);
    return lv;
}

// Creating the item with its tree as parent matters: setSelected has no effect on an item that is
// in no tree. The index ties the row to its record, so the record is still found after the tree
// has been sorted.
QTreeWidgetItem* Row(QTreeWidget* lv, const std::vector<std::string>& texts, int index, bool selected) {
    QStringList columns;
    for (const std::string& text : texts) columns << ui::toQt(text);
    auto* item = new QTreeWidgetItem(lv, columns);
    item->setData(0, kRole, index);
    item->setSelected(selected);
    return item;
}

// The item must not be null; callers test the current item first or rely on a caller that did.
int IndexOf(const QTreeWidgetItem* item) { return item->data(0, kRole).toInt(); }

bool Asked(const std::string& question) {
    return ui::ShowMessage(question, Startup::AppTitle(), win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

}  // namespace

// Members are initialised in the order the class declares them, so a parent such as frameAdd must
// be declared before the widgets created inside it, and mnuRight_lvOutline before its action.
frmAdd::frmAdd()
    : frameAdd(Named(new QGroupBox(QStringLiteral("Add From..."), this), "frameAdd")),
      tabAdd(Named(new QTabWidget(frameAdd), "tabAdd")),
      btnBack(Named(new QPushButton(QStringLiteral("< Back"), frameAdd), "btnBack")),
      btnSelect(Named(new QPushButton(QStringLiteral("Select All"), frameAdd), "btnSelect")),
      btnNext(Named(new QPushButton(QStringLiteral("Next >"), frameAdd), "btnNext")),
      frameContents(Named(new QGroupBox(QStringLiteral("Project Contents"), this), "frameContents")),
      lvOutline(ListView(frameContents, "lvOutline", {"Action", "Source", "Section", "Title"})),
      btnAdd(Named(new QPushButton(QStringLiteral("OK"), this), "btnAdd")),
      btnCancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel")),
      btnHelp(Named(new QPushButton(QStringLiteral("Help"), this), "btnHelp")),
      mnuRight_lvAdd(Named(new QMenu(this), "mnuRight_lvAdd")),
      mnuRight_lvOutline(Named(new QMenu(this), "mnuRight_lvOutline")),
      mnuUndoOutlineAction(mnuRight_lvOutline->addAction(QStringLiteral("&Undo Action"))) {
    setObjectName(QStringLiteral("frmAdd"));
    Twips::FixedDialog(this, QStringLiteral("Add Sections"), 12540, 6900);
    Twips::Place(frameAdd, 120, 60, 6000, 6060);
    Twips::Place(tabAdd, 120, 240, 5760, 1140);
    Twips::Place(btnBack, 120, 5520, 1500, 375);
    Twips::Place(btnSelect, 2250, 5520, 1500, 375);
    Twips::Place(btnNext, 4380, 5520, 1500, 375);
    Twips::Place(frameContents, 6240, 60, 6180, 6060);
    Twips::Place(lvOutline, 120, 240, 5940, 5700);
    Twips::Place(btnAdd, 8040, 6300, 1320, 375);
    Twips::Place(btnCancel, 9540, 6300, 1320, 375);
    Twips::Place(btnHelp, 11040, 6300, 1320, 375);
    // Undo works on one row, so the several-row selection set by ListView is taken back here.
    lvOutline->setSelectionMode(QAbstractItemView::SingleSelection);
    mnuUndoOutlineAction->setObjectName(QStringLiteral("mnuUndoOutlineAction"));
    mnuRight_lvOutline->addAction(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("mnuRight_lvOutline_Cancel"));
    // The third list's column headed with a blank holds the marker of items that are already in
    // the project.
    const QStringList headers[3] = {
        {"Name", "Title", "Path"}, {"Project", "Division", "Title"}, {"Project", "Section", " ", "Title"}};
    const char* names[3] = {"lvAdd(0)", "lvAdd(1)", "lvAdd(2)"};
    // The three lists lie on the same rectangle; ShowList shows one of them at a time.
    for (int i = 0; i < 3; ++i) {
        lvAdd[static_cast<std::size_t>(i)] = ListView(frameAdd, names[i], headers[i]);
        Twips::Place(lvAdd[static_cast<std::size_t>(i)], 120, 1440, 5760, 3615);
        connect(lvAdd[static_cast<std::size_t>(i)], &QTreeWidget::itemClicked, this,
                [this, i] { EnableNextFromList(i); });
        connect(lvAdd[static_cast<std::size_t>(i)], &QTreeWidget::itemDoubleClicked, this, [this] { btnNext_Click(); });
    }
    // Lists 1 and 2 sort on a header click. The project list stays in the order it was loaded.
    for (int i = 1; i < 3; ++i)
        connect(lvAdd[static_cast<std::size_t>(i)]->header(), &QHeaderView::sectionClicked, this,
                [this, i](int column) { Lib::SetLVSortOrder(*lvAdd[static_cast<std::size_t>(i)], column); });
    BuildItemListMenu();
    BuildPages();
    lvOutline->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvOutline, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The caption depends on the selected row, so the selection must be in contents before it
        // is asked for. An empty caption means there is nothing to undo, and no menu opens.
        ReadSelection();
        const std::string caption = contents.UndoCaption();
        if (caption.empty()) return;
        mnuUndoOutlineAction->setText(ui::toQt(caption));
        mnuRight_lvOutline->popup(lvOutline->viewport()->mapToGlobal(at));
    });
    connect(mnuUndoOutlineAction, &QAction::triggered, this, [this] { mnuUndoOutlineAction_Click(); });
    connect(lvOutline->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvOutline_ColumnClick(c); });
    // Connected after BuildPages, because adding the first tab already changes the current page
    // and would run the handler on a half-built dialog.
    connect(tabAdd, &QTabWidget::currentChanged, this, [this] { tabAdd_Click(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNext_Click(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBack_Click(); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelect_Click(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    btnAdd->setEnabled(false);
}

void frmAdd::BuildItemListMenu() {
    const auto entry = [this](const char* name, const char* caption, void (frmAdd::*click)()) {
        QAction* action = mnuRight_lvAdd->addAction(QString::fromLatin1(caption), this, [this, click] {
            // The one test for a focused row: mnuViewScope_Click and FocusedItemFile use the
            // current item without checking it again.
            if (lvAdd[2]->currentItem() != nullptr) (this->*click)();
        });
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mnuViewScope = entry("mnuViewScope", "View Section S&cope...", &frmAdd::mnuViewScope_Click);
    mnuViewOutline = entry("mnuViewOutline", "View &Table of Contents...", &frmAdd::mnuViewOutline_Click);
    mnuViewSection = entry("mnuViewSection", "View Complete &Section...", &frmAdd::mnuViewSection_Click);
    mnuRight_lvAdd->addAction(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("mnuRight_lvAdd_Cancel"));
    lvAdd[2]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvAdd[2], &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Set each time the menu opens, since the mode is settled in Form_Load, after the menu has
        // been built. Scope and table of contents are offered for sections alone.
        mnuViewScope->setVisible(SectionsMode());
        mnuViewOutline->setVisible(SectionsMode());
        mnuViewSection->setText(SectionsMode() ? QStringLiteral("View Complete &Section...")
                                               : QStringLiteral("View Document"));
        mnuRight_lvAdd->popup(lvAdd[2]->viewport()->mapToGlobal(at));
    });
}

void frmAdd::BuildPages() {
    static const char* const kCaptions[4] = {"Masters", "Jobs", "Templates", "Browse"};
    static const char* const kFrames[4] = {"Masters_frame", "Jobs_frame", "Templates_frame", "frameBrowse"};
    // The order of the pages fixes the tab index, which is compared with kMasters, kJobs,
    // kTemplates and kBrowse, picks the entry of frames, and is stored as the default tab.
    for (std::size_t i = 0; i < 4; ++i) {
        auto* page = new QWidget;
        frames[i] = Named(new QFrame(page), kFrames[i]);
        // The frame fills just the strip under the tabs. The large lists belong to frameAdd and
        // not to a page, so a change of tab does not hide them; SetUpPage does.
        Twips::Place(frames[i], 0, 0, 5700, 780);
        tabAdd->addTab(page, QString::fromLatin1(kCaptions[i]));
    }
    btnConnect = Named(new QPushButton(QStringLiteral("Find more Masters..."), frames[0]), "btnConnect");
    btnWDirs = Named(new QPushButton(QStringLiteral("Find more Jobs..."), frames[1]), "btnWDirs");
    lblMTInstrc = Named(new QLabel(frames[0]), "lblMTInstrc");
    lblJTInstrc = Named(new QLabel(frames[1]), "lblJTInstrc");
    lblAstrikInfo[0] = Named(new QLabel(frames[0]), "lblAstrikInfo(0)");
    lblAstrikInfo[1] = Named(new QLabel(frames[1]), "lblAstrikInfo(1)");
    for (std::size_t i = 0; i < 2; ++i) {
        Twips::Place(i == 0 ? btnConnect : btnWDirs, 3900, 60, 1740, 330);
        Twips::Place(i == 0 ? lblMTInstrc : lblJTInstrc, 60, 120, 3700, 255);
        Twips::Place(lblAstrikInfo[i], 60, 420, 3700, 255);
        // The legend stays hidden until a row in the list carries a marker.
        lblAstrikInfo[i]->setVisible(false);
    }
    connect(btnConnect, &QPushButton::clicked, this, [this] { btnConnect_Click(); });
    connect(btnWDirs, &QPushButton::clicked, this, [this] { btnWDirs_Click(); });
    BuildTemplatesPage(frames[2]);
    BuildBrowsePage(frames[3]);
}

void frmAdd::BuildTemplatesPage(QWidget* page) {
    lblTTInstrc = Named(new QLabel(QStringLiteral("Enter New Section Number:"), page), "lblTTInstrc");
    txtSection = Named(new SectionNumberEdit(page), "txtSection");
    lblMF = Named(new QLabel(QStringLiteral("CSI MasterFormat:"), page), "lblMF");
    optMF95 = Named(new QRadioButton(QStringLiteral("1995"), page), "optMF95");
    optMF04 = Named(new QRadioButton(QStringLiteral("2010"), page), "optMF04");
    cbMF2004Lev = Named(new QComboBox(page), "cbMF2004Lev");
    btnTemps = Named(new QPushButton(QStringLiteral("Modify &Templates..."), page), "btnTemps");
    lblChsTemplate = Named(new QLabel(QStringLiteral("Choose Section Template:"), frameAdd), "lblChsTemplate");
    lvTemplates = ListView(frameAdd, "lvTemplates", {"Name", "Title", "Path"});
    lvTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    Twips::Place(lblTTInstrc, 60, 90, 2300, 255);
    Twips::Place(txtSection, 2400, 60, 1500, 315);
    Twips::Place(lblMF, 60, 430, 1400, 255);
    Twips::Place(optMF95, 1460, 430, 760, 255);
    Twips::Place(optMF04, 2220, 430, 760, 255);
    // The levels list takes the row's end for "Three Levels"; the template button stands
    // beside the number entry above it.
    Twips::Place(cbMF2004Lev, 2980, 400, 1440, 315);
    Twips::Place(btnTemps, 4140, 60, 1500, 330);
    Twips::Place(lblChsTemplate, 120, 1440, 3000, 255);
    Twips::Place(lvTemplates, 120, 1720, 5760, 3335);
    optMF04->setToolTip(QStringLiteral("Example: 03 30 10"));
    // Setting the button from code does not emit clicked, so no conversion or mask is applied yet;
    // OpenNumberEntry calls the handler itself.
    optMF95->setChecked(true);
    connect(txtSection, &QLineEdit::textChanged, this, [this] { txtSection_Change(); });
    connect(txtSection, &QLineEdit::editingFinished, this, [this] { txtSection_LostFocus(); });
    connect(lvTemplates, &QTreeWidget::itemClicked, this, [this] {
        // For a document the clicked template's name is offered as the new name, ready to be
        // changed. A section number has to be typed.
        if (!SectionsMode() && lvTemplates->currentItem() != nullptr)
            txtSection->setText(lvTemplates->currentItem()->text(0));
        ChekTPLEnable();
    });
    connect(lvTemplates, &QTreeWidget::itemDoubleClicked, this, [this] {
        // Goes on under the same condition as the button: a valid number or name and a chosen
        // template.
        if (btnNext->isEnabled()) btnNext_Click();
    });
    connect(lvTemplates->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { lvTemplates_ColumnClick(column); });
    connect(optMF95, &QRadioButton::clicked, this, [this] { optMF95_Click(); });
    connect(optMF04, &QRadioButton::clicked, this, [this] { optMF04_Click(); });
    connect(cbMF2004Lev, &QComboBox::activated, this, [this] { cbMF2004Lev_Click(); });
    connect(btnTemps, &QPushButton::clicked, this, [this] { btnTemps_Click(); });
}

// The number box's opening: the levels listed and the numbering of the project chosen, or
// in documents mode the numbering disabled.
void frmAdd::OpenNumberEntry() {
    cbMF2004Lev->clear();
    txtSection->SetMask("");
    txtSection->SetText("");
    if (!SectionsMode()) {
        for (QWidget* w : std::initializer_list<QWidget*>{optMF95, optMF04, cbMF2004Lev, lblMF}) w->setEnabled(false);
        // In documents mode the numbering handlers are left out and the box keeps an empty mask,
        // since it takes a name.
        numberReady_ = true;
        return;
    }
    for (const char* level : {"Three Levels", "Four Levels", "Five Levels"})
        cbMF2004Lev->addItem(QString::fromLatin1(level));
    cbMF2004Lev->setCurrentIndex(0);
    // Must be set before the choice below: cbMF2004Lev_Click returns at once while it is false,
    // and the 2010 branch reaches it through optMF04_Click.
    numberReady_ = true;
    // The project's numbering is one bit of its view preferences, which Form_Load must have read
    // before this runs.
    if (proj_.ViewPrefs & Lib::kMasterFormat2010) {
        optMF04->setChecked(true);
        optMF04_Click();
    } else {
        optMF95->setChecked(true);
        optMF95_Click();
    }
}

void frmAdd::optMF95_Click() {
    cbMF2004Lev->setEnabled(false);
    // The number is read while the old mask still stands; the mask is then lifted so that the
    // converted number is not held to the old form.
    const std::string typed = txtSection->Text();
    txtSection->SetMask("");
    txtSection->SetText(Lib::cvtSecMF95(typed, 0, ""));
    // Six characters is the longer of the two unspaced forms that the Browse page's file pattern
    // accepts.
    txtSection->SetMaxLength(6);
    Lib::SetSelMask(*txtSection);
}

void frmAdd::optMF04_Click() {
    cbMF2004Lev->setEnabled(true);
    // The 2010 numbering has no form of its own: the chosen level decides it, so the level handler
    // does the work.
    cbMF2004Lev_Click();
}

void frmAdd::cbMF2004Lev_Click() {
    if (!numberReady_) return;
    Lib::MF2004LevelProc(SectionLevelCombo(*cbMF2004Lev), *txtSection, 0, "");
}

// A document's name takes no blank or illegal file-name character: the character goes
// again after the message.
void frmAdd::txtSection_Change() {
    // Runs for both modes and before the check of characters, so the Next button follows each
    // change of the text.
    ChekTPLEnable();
    if (SectionsMode()) return;
    const std::string typed = ui::fromQt(txtSection->text());
    std::string kept;
    for (char c : typed)
        if (Lib::ValidQMFileNameChar(c, false)) kept += c;
    // The corrected text set at the end brings the handler back here, where nothing is left to
    // remove, so the message comes once for each change.
    if (kept == typed) return;
    ui::CurrentHandler().Beep();
    ui::ShowMessage("Names for QM Documents must not contain spaces\r\nor the following characters: " +
                        Startup::Globals().sIllegalNameChars,
                    Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
    txtSection->setText(ui::toQt(kept));
}

void frmAdd::txtSection_LostFocus() {
    if (SectionsMode()) return;
    // Tests the trimmed and capitalised text, so blanks at the ends or small letters do not let a
    // section number through as a document name.
    if (!AddSecs::IsSectionNumber(win::FoldCase(Print::MyTrim(ui::fromQt(txtSection->text()))))) return;
    ui::ShowMessage("Names for QM Documents cannot be valid Section Numbers.", Startup::AppTitle(),
                    win::MB_OK | win::MB_ICONEXCLAMATION);
    lblChsTemplate->setEnabled(false);
    lvTemplates->setEnabled(false);
    txtSection->setFocus();
}

void frmAdd::BuildBrowsePage(QWidget* page) {
    driveBrowse = Named(new DriveListBox(page), "driveBrowse");
    dirBrowse = Named(new DirListBox(frameAdd), "dirBrowse");
    fileBrowse = Named(new FileListBox(frameAdd), "fileBrowse");
    lblBTSections = Named(new QLabel(QStringLiteral("Sections"), frameAdd), "lblBTSections");
    // The two lists' labels carry their letters: Alt with it takes the list.
    lblBTDrive = Named(new QLabel(QStringLiteral("&Drive:"), page), "lblBTDrive");
    lblBTDrive->setBuddy(driveBrowse);
    lblBTDirectories = Named(new QLabel(QStringLiteral("D&irectories"), frameAdd), "lblBTDirectories");
    lblBTDirectories->setBuddy(dirBrowse);
    Twips::Place(lblBTDrive, 60, 90, 600, 255);
    Twips::Place(driveBrowse, 720, 60, 2700, 315);
    Twips::Place(lblBTDirectories, 120, 1440, 2760, 255);
    Twips::Place(dirBrowse, 120, 1720, 2760, 3335);
    Twips::Place(lblBTSections, 3000, 1440, 2760, 255);
    Twips::Place(fileBrowse, 3000, 1720, 2880, 3335);
    fileBrowse->setSelectionMode(QAbstractItemView::ExtendedSelection);
    driveBrowse->onChange = [this] { driveBrowse_Change(); };
    // A new folder has no chosen file yet, so Next goes off whenever the folder changes. SetUpPage
    // also calls this by hand to bring the page into its first state.
    dirBrowse->onChange = [this] {
        fileBrowse->SetPath(dirBrowse->Path());
        btnNext->setEnabled(false);
        // Files in the project's own section folder cannot be added to it from there, so the list
        // is shown but disabled. The comparison ignores case and a trailing backslash.
        const bool own =
            win::EqualNoCase(win::NoTrailingBackslash(dirBrowse->Path()), Lib::GetSectionsDir(proj_, false));
        fileBrowse->setEnabled(!own);
        // With one file or none there is nothing to gain from selecting all, so the button is
        // hidden.
        btnSelect->setVisible(!own && fileBrowse->count() > 1);
        btnSelect->setText(QStringLiteral("Select All"));
    };
    connect(fileBrowse, &QListWidget::itemSelectionChanged, this, [this] {
        if (fileBrowse->count() > 0 && fileBrowse->currentItem() != nullptr && fileBrowse->currentItem()->isSelected())
            btnNext->setEnabled(true);
    });
}

// The folder list follows the chosen drive; a drive that cannot be read is said and the
// list goes back to the last drive that could.
void frmAdd::driveBrowse_Change() {
    constexpr std::int32_t kDeviceUnavailable = 68;
    // Each OK in the "not ready" box tries the same drive again; Cancel or any other error leaves
    // the loop.
    for (;;) {
        try {
            dirBrowse->SetPath(driveBrowse->Drive());
            // Reached after the folder list has accepted the drive, so lastDrive_ holds a drive
            // that could be read, fit to go back to.
            lastDrive_ = driveBrowse->Drive();
            return;
        } catch (const vb::Error& error) {
            if (error.Number() != kDeviceUnavailable) {
                ui::ShowMessage("This device is not available.\r\n\r\n" + std::to_string(error.Number()) + "  " +
                                    error.Description(),
                                Startup::AppTitle(), win::MB_OK | win::MB_ICONSTOP);
                break;
            }
            if (ui::ShowMessage("Drive not ready.\r\n\r\nPut a floppy disk in the drive and close the door.",
                                Startup::AppTitle(), win::MB_OKCANCEL | win::MB_ICONEXCLAMATION) != win::IDOK)
                break;
        }
    }
    // The list's signals are held while the old drive is put back, since this is no choice of the
    // user.
    const QSignalBlocker block(driveBrowse);
    driveBrowse->SetDrive(lastDrive_);
}

void frmAdd::Form_Load() {
    TraceScope trace(2, "frmAdd:Sub Form_Load");
    // Equal flags, both set or both clear, are taken as sections mode, so that exactly one of them
    // holds from here on.
    if (AddingSections == AddingOthDocs) {
        AddingSections = true;
        AddingOthDocs = false;
    }
    proj_ = Projects::CurProj();
    const std::string kind = proj_.PType == Projects::kJob ? "Job: " : "Master: ";
    setWindowTitle(
        ui::toQt("Add " + std::string(SectionsMode() ? "Sections" : "QM Documents") + " to " + kind + proj_.Name));
    frameContents->setTitle(ui::toQt("Contents of " + kind + proj_.Name));
    tabAdd->setTabVisible(kMasters, SectionsMode());
    if (proj_.PType == Projects::kJob) {
        JobDrvInfo drv{};
        FileIO::GetJobDrvInfo(proj_, drv);
        // The master's name is a field of fixed size that may fill all its bytes without a closing
        // null, so the length is limited to the field.
        primaryMaster_ = Print::MyTrim(std::string(drv.DefMaster, strnlen(drv.DefMaster, sizeof drv.DefMaster)));
        JobOthInfo oth;
        FileIO::GetJobOthInfo(proj_, oth, "");
        subType_ = oth.SubType;
        proj_.ViewPrefs = oth.ViewPrefs;
    } else {
        proj_.ViewPrefs = FileIO::GetProjectViewPrefs(proj_, "");
    }
    btnTemps->setVisible(proj_.PType == Projects::kMaster);
    if (SectionsMode()) {
        // Must follow the reading of the job's information above: the contents are loaded with the
        // primary master, sub-type and view preferences as they stand now.
        contents.LoadSecContents({proj_, primaryMaster_, subType_});
    } else {
        lvOutline->headerItem()->setText(2, QStringLiteral("Name"));
        contents.LoadOthDocContents(proj_, ".tpl");
        lblBTSections->setText(QStringLiteral("QM Documents"));
    }
    ShowOutline();
    OpenNumberEntry();
    // Until this is set tabAdd_Click enables frames but sets up no page, because the project and
    // its contents are not loaded yet.
    pageReady_ = true;
    const std::string& dropped = Projects::gDropSourceName();
    // A dropped project opens its own page with nothing preselected but itself; otherwise a
    // stored page outside 0 to 3 opens the first page of the mode.
    preselect_ = dropped.empty();
    int page = dropped.empty()
                   ? std::atoi(Tools::QMGetSetting(Tools::kAppName, kSettingsSection, kDefaultTab, "0").c_str())
                   : (Projects::gDropSourceType() == Projects::kJob ? kJobs : kMasters);
    if (page < 0 || page > 3) page = 0;
    if (!SectionsMode() && page == kMasters) page = kJobs;
    {
        // setCurrentIndex signals just when the index really changes. The signal is blocked and
        // the handler called once by hand, so the page is set up exactly once even when it is
        // already the current one.
        const QSignalBlocker block(tabAdd);
        tabAdd->setCurrentIndex(page);
    }
    tabAdd_Click();
    // Needs the project list that tabAdd_Click has just filled.
    if (!dropped.empty()) SelectDropSource(dropped);
}

void frmAdd::SelectDropSource(const std::string& name) {
    // The project may be missing from the list, for example when its folder is not reachable; then
    // the message is shown and nothing is selected.
    if (!Lib::SetListViewItem(*lvAdd[0], name)) {
        ui::ShowMessage(
            "The project you are attempting to pull sections from, " + name + ", is not currently available.",
            Startup::AppTitle(), win::MB_OK);
        return;
    }
    lvAdd[0]->currentItem()->setSelected(true);
    EnableNextFromList(0);
}

void frmAdd::tabAdd_Click() {
    const int page = tabAdd->currentIndex();
    // Disabling the other frames keeps their Alt letters and tab stops from acting on a page that
    // is not shown.
    for (std::size_t i = 0; i < 4; ++i) frames[i]->setEnabled(static_cast<int>(i) == page);
    if (!pageReady_) return;
    SetUpPage(page);
    // A dropped project holds back the preselection for the first page alone; pages opened later
    // preselect as usual.
    preselect_ = true;
}

void frmAdd::SetUpPage(int page) {
    const bool lists = page == kMasters || page == kJobs;
    // Rows carry indexes into these vectors, so lists and vectors are emptied together.
    // ReadSelection would otherwise index past the end of a cleared vector.
    for (QTreeWidget* lv : lvAdd) lv->clear();
    projects.clear();
    divisions.clear();
    items.clear();
    state = kProjects;
    btnBack->setText(QStringLiteral("< Back"));
    btnBack->setEnabled(false);
    btnSelect->setText(QStringLiteral("Select All"));
    // On the Browse page the folder handler decides later whether the button shows; on the
    // Templates page it stays hidden.
    btnSelect->setVisible(lists);
    lvTemplates->setVisible(page == kTemplates);
    lblChsTemplate->setVisible(page == kTemplates);
    dirBrowse->setVisible(page == kBrowse);
    fileBrowse->setVisible(page == kBrowse);
    lblBTSections->setVisible(page == kBrowse);
    lblBTDirectories->setVisible(page == kBrowse);
    if (lists) {
        const std::string next = SectionsMode() ? "&Divisions >>>" : "&QM Docs >>>";
        btnNext->setText(ui::toQt(next));
        (page == kMasters ? lblMTInstrc : lblJTInstrc)
            ->setText(page == kMasters ? QStringLiteral("Choose Master(s) from list")
                                       : QStringLiteral("Choose Job(s) from list"));
        // The page doubles as the index of the legend, which works because this branch is reached
        // for pages 0 and 1 alone.
        lblAstrikInfo[page]->setText(
            ui::toQt(std::string("*") + (SectionsMode() ? "  Section is in Project" : "  Document is in Project")));
        (page == kMasters ? btnConnect : btnWDirs)->setEnabled(true);
        FillProjects();
        ShowList(0);
        return;
    }
    // -1 matches none of the lists, so all three are hidden.
    ShowList(-1);
    if (page == kTemplates) {
        btnNext->setText(QStringLiteral("Add &Template >"));
        btnNext->setEnabled(false);
        lblTTInstrc->setText(SectionsMode() ? QStringLiteral("Enter New Section Number:")
                                            : QStringLiteral("Enter New Name:"));
        lblChsTemplate->setText(SectionsMode() ? QStringLiteral("Choose Section Template:")
                                               : QStringLiteral("Choose QM Document Template"));
        // The longest number, in the form "00 00 00.00 00", has 14 characters. A document name has
        // at most 8, the same limit as the name box of the template dialogs.
        txtSection->setMaxLength(SectionsMode() ? 14 : 8);
        templates = AddSecs::LoadTemplates(SectionsMode() ? 1 : 2);
        lvTemplates->clear();
        for (std::size_t i = 0; i < templates.size(); ++i)
            Row(lvTemplates, {templates[i].name, templates[i].title, templates[i].folder}, static_cast<int>(i), false);
        txtSection->setFocus();
        return;
    }
    btnNext->setText(SectionsMode() ? QStringLiteral("Add &Sections >") : QStringLiteral("Add &QM Docs >"));
    btnNext->setEnabled(false);
    // Gives driveBrowse_Change a drive to return to if the first choice on this page cannot be
    // read.
    lastDrive_ = driveBrowse->Drive();
    // The first two patterns take numbers of five or six characters, the others the three, four
    // and five level forms, such as "03 30 10.sec" for three levels.
    fileBrowse->SetPattern(SectionsMode() ? "?????.sec;??????.sec;?? ?? ??.sec;?? ?? ??.??.sec;?? ?? ??.?? ??.sec"
                                          : "*.tpl");
    // Called by hand because the folder may be unchanged since the last visit, and the file list
    // and buttons must still be set.
    dirBrowse->onChange();
}

void frmAdd::ShowList(int index) {
    for (int i = 0; i < 3; ++i) lvAdd[static_cast<std::size_t>(i)]->setVisible(i == index);
    // During Form_Load the dialog is not on screen yet, so the focus is left alone then.
    if (index >= 0 && isVisible()) lvAdd[static_cast<std::size_t>(index)]->setFocus();
}

// Asks for visibility relative to frameAdd, which gives the right answer even while the dialog
// itself is not shown. If neither of the deeper lists is visible, the project list is taken.
int frmAdd::Visible() const {
    for (int i = 2; i > 0; --i)
        if (lvAdd[static_cast<std::size_t>(i)]->isVisibleTo(frameAdd)) return i;
    return 0;
}

void frmAdd::FillProjects() {
    const bool masters = tabAdd->currentIndex() == kMasters;
    // The project's own path is passed so that it is not offered as a source for itself.
    projects = AddSecs::LoadSourceProjects(masters ? Projects::kMaster : Projects::kJob, true, proj_.path);
    ShowProjects();
    if (masters && preselect_ && proj_.PType == Projects::kJob) {
        PreselectJobsMasters();
    } else if (masters && preselect_ && Projects::sDefMaster() != proj_.Name) {
        Lib::SetListViewItem(*lvAdd[0], Projects::sDefMaster());
    } else if (!masters && preselect_ && lvAdd[0]->topLevelItemCount() > 0) {
        lvAdd[0]->setCurrentItem(lvAdd[0]->topLevelItem(0));
    }
    // Makes sure the current row is also a selected one, as the selection and not the current row
    // is what Next goes by.
    if (lvAdd[0]->currentItem() != nullptr) lvAdd[0]->currentItem()->setSelected(true);
    btnNext->setEnabled(lvAdd[0]->currentItem() != nullptr && lvAdd[0]->currentItem()->isSelected());
}

// A job's masters page: its primary master chosen, else the system's default master; each
// one missing is said.
void frmAdd::PreselectJobsMasters() {
    const auto missing = [](const std::string& which, const std::string& name) {
        ui::ShowMessage("The " + which + " \"" + name + "\", is not currently available.", Startup::AppTitle(),
                        win::MB_OK | win::MB_ICONINFORMATION);
    };
    if (!primaryMaster_.empty() && !Lib::SetListViewItem(*lvAdd[0], primaryMaster_))
        missing("Primary Master for this job,", primaryMaster_);
    // A primary master that was found and selected ends the search. Otherwise, whether it was
    // missing or the job names none, the system's default is tried.
    const QTreeWidgetItem* focused = lvAdd[0]->currentItem();
    if (focused != nullptr && focused->isSelected()) return;
    if (lvAdd[0]->topLevelItemCount() == 0 || !Lib::SetListViewItem(*lvAdd[0], Projects::sDefMaster()))
        missing("Default Master for Quillmark,", Projects::sDefMaster());
}

// Must run before code that reads the selected flags, such as FillDivisions, FillItems and the
// transfers. The rows of the three source lists are matched through their stored index, because a
// header click may have sorted them.
void frmAdd::ReadSelection() {
    for (QTreeWidgetItem* item : lvAdd[0]->findItems("*", Qt::MatchWildcard))
        projects[static_cast<std::size_t>(IndexOf(item))].selected = item->isSelected();
    for (QTreeWidgetItem* item : lvAdd[1]->findItems("*", Qt::MatchWildcard))
        divisions[static_cast<std::size_t>(IndexOf(item))].selected = item->isSelected();
    for (QTreeWidgetItem* item : lvAdd[2]->findItems("*", Qt::MatchWildcard))
        items[static_cast<std::size_t>(IndexOf(item))].selected = item->isSelected();
    // The outline can go by position: its widget is not sorted itself but drawn again by
    // ShowOutline in the order of contents.rows.
    for (int i = 0; i < lvOutline->topLevelItemCount(); ++i)
        contents.rows[static_cast<std::size_t>(i)].selected = lvOutline->topLevelItem(i)->isSelected();
}

void frmAdd::FillDivisions() {
    divisions.clear();
    const bool masters = tabAdd->currentIndex() == kMasters;
    for (const AddSecs::ProjectRow& row : projects) {
        // The flags come from ReadSelection, which btnNext_Click runs before it moves on.
        if (!row.selected) continue;
        AddDivisionRows(divisions, masters ? AddSecs::MasterSource(row.name, row.key, row.ReadOnly())
                                           : AddSecs::JobSource(row.name, row.key));
    }
    lvAdd[1]->clear();
    for (std::size_t i = 0; i < divisions.size(); ++i)
        Row(lvAdd[1], {divisions[i].project, divisions[i].divNumber, divisions[i].title}, static_cast<int>(i), false);
}

void frmAdd::FillItems() {
    items.clear();
    bool marked = false;
    if (SectionsMode()) {
        // The call stands before the ||, so that each chosen division adds its rows. The other way
        // round, the first marked division would stop the calls for those after it.
        for (const AddSecs::DivisionRow& row : divisions)
            if (row.selected) marked = AddSecs::AddSectionRows(items, row, contents) || marked;
    } else {
        // Documents have no divisions, so they are gathered straight from the chosen projects,
        // each from its PULLDATA folder.
        for (const AddSecs::ProjectRow& row : projects)
            if (row.selected)
                marked = AddSecs::AddDocumentRows(items, row.name, row.key + "\\PULLDATA", contents) || marked;
        lvAdd[2]->headerItem()->setText(1, QStringLiteral("Name"));
    }
    // Switched on here but not off; btnBack_Click hides the legend when the list is left.
    if (marked) lblAstrikInfo[static_cast<std::size_t>(tabAdd->currentIndex())]->setVisible(true);
    lvAdd[2]->clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        Row(lvAdd[2], {items[i].project, items[i].name, items[i].marker, items[i].title}, static_cast<int>(i),
            items[i].selected);
}

void frmAdd::EnableNextFromList(int index) {
    QTreeWidget* lv = lvAdd[static_cast<std::size_t>(index)];
    // An empty list has no row to choose, so the button keeps the state it has.
    if (lv->topLevelItemCount() == 0) return;
    btnNext->setEnabled(!lv->selectedItems().isEmpty());
}

void frmAdd::btnNext_Click() {
    TraceScope trace(2, "frmAdd:Sub btnNext_Click");
    btnSelect->setText(QStringLiteral("Select All"));
    // Comes before any page's work, since the transfers and the filling of the next list go by the
    // flags in the records and not by the widgets.
    ReadSelection();
    const int page = tabAdd->currentIndex();
    if (page == kTemplates) {
        const QTreeWidgetItem* chosen = lvTemplates->currentItem();
        if (chosen == nullptr) return;
        // The template list may have been sorted, so the record is found by the row's stored index
        // and not by its position.
        const AddSecs::TemplateRow& row = templates[static_cast<std::size_t>(IndexOf(chosen))];
        // The extension is not given here and stays at the default ".tpl" of TemplateChoice.
        const AddSecs::TemplateChoice choice{row.name, row.title, row.folder};
        const std::string typed = ui::fromQt(txtSection->text());
        const bool ok = SectionsMode() ? AddSecs::TransferSecTemplate(contents, choice, typed, Target())
                                       : AddSecs::TransferOthDocTemplate(contents, choice, typed, Target());
        // After a success the box is emptied for the next number. After a refusal the text stays
        // and is selected, so typing replaces it.
        if (ok) {
            txtSection->clear();
            btnNext->setEnabled(false);
        } else {
            txtSection->setFocus();
            txtSection->selectAll();
        }
    } else if (page == kBrowse) {
        std::vector<std::string> files;
        for (int i = 0; i < fileBrowse->count(); ++i)
            if (fileBrowse->item(i)->isSelected()) files.push_back(ui::fromQt(fileBrowse->item(i)->text()));
        (SectionsMode() ? AddSecs::TransferFileSections : AddSecs::TransferFileOthDocs)(
            contents, dirBrowse->Path(), files, driveBrowse->Drive(), Target());
    } else {
        // This path draws the outline itself when items were transferred; the steps between the
        // lists do not change it.
        NextFromLists();
        return;
    }
    ShowOutline();
}

// One press moves one step: projects to divisions to items, or projects straight to items for
// documents. In the items state a press transfers the chosen rows and stays there. The "Find more"
// button is disabled below the projects, since a reload would replace the projects from which the
// deeper lists were filled.
void frmAdd::NextFromLists() {
    const int page = tabAdd->currentIndex();
    QLabel* instruction = page == kMasters ? lblMTInstrc : lblJTInstrc;
    if (state == kItems) {
        const bool marked = SectionsMode() ? AddSecs::TransferSelectedSections(contents, items, Target())
                                           : AddSecs::TransferSelectedOthDocs(contents, items, Target());
        if (marked) lblAstrikInfo[static_cast<std::size_t>(page)]->setVisible(true);
        for (std::size_t i = 0; i < items.size(); ++i)
            lvAdd[2]->topLevelItem(static_cast<int>(i))->setText(2, ui::toQt(items[i].marker));
        // The transferred rows stay in the list, so Next waits for another click before they can
        // be sent again.
        btnNext->setEnabled(false);
        ShowOutline();
        return;
    }
    (page == kMasters ? btnConnect : btnWDirs)->setEnabled(false);
    if (state == kProjects && SectionsMode()) {
        // Filled from the selected projects before the list is shown; items chosen on an earlier
        // visit are not kept and are gathered anew in the next step.
        FillDivisions();
        state = kDivisions;
        instruction->setText(QStringLiteral("Choose Division(s) from list"));
        btnBack->setText(page == kMasters ? QStringLiteral("<<< &Masters") : QStringLiteral("<<< &Jobs"));
        btnNext->setText(QStringLiteral("&Sections >>>"));
        ShowList(1);
    } else {
        FillItems();
        state = kItems;
        instruction->setText(SectionsMode() ? QStringLiteral("Choose Section(s) from list")
                                            : QStringLiteral("Choose QM Documents from list"));
        btnBack->setText(SectionsMode() ? QStringLiteral("<<< &Divisions") : QStringLiteral("<<< &Jobs"));
        btnNext->setText(SectionsMode() ? QStringLiteral("Add &Sections >") : QStringLiteral("Add &QM Docs >"));
        ShowList(2);
    }
    btnBack->setEnabled(true);
    // A freshly filled list needs a choice first.
    btnNext->setEnabled(false);
}

// Steps back by changing the state, the captions and the visible list, without filling anything
// again. The earlier rows and their selection are still there, which is why Next is enabled at
// once and the select button offers "Select None".
void frmAdd::btnBack_Click() {
    if (state == kProjects) return;
    btnSelect->setText(QStringLiteral("Select None"));
    const int page = tabAdd->currentIndex();
    QLabel* instruction = page == kMasters ? lblMTInstrc : lblJTInstrc;
    lblAstrikInfo[static_cast<std::size_t>(page)]->setVisible(false);
    // For sections the step before the items is the divisions; in all other cases Back leads to
    // the projects.
    if (state == kItems && SectionsMode()) {
        state = kDivisions;
        instruction->setText(QStringLiteral("Choose Division(s) from list"));
        btnBack->setText(page == kMasters ? QStringLiteral("<<< &Masters") : QStringLiteral("<<< &Jobs"));
        btnNext->setText(QStringLiteral("&Sections >>>"));
        btnNext->setEnabled(true);
        ShowList(1);
        return;
    }
    state = kProjects;
    instruction->setText(page == kMasters ? QStringLiteral("Choose Masters(s) from list")
                                          : QStringLiteral("Choose Job(s) from list"));
    (page == kMasters ? btnConnect : btnWDirs)->setEnabled(true);
    btnNext->setText(SectionsMode() ? QStringLiteral("&Divisions >>>") : QStringLiteral("&QM Docs >>>"));
    btnNext->setEnabled(true);
    btnBack->setText(QStringLiteral("< Back"));
    btnBack->setEnabled(false);
    ShowList(0);
}

void frmAdd::btnSelect_Click() {
    // The caption is the button's state: its text decides what the click does. Code that fills or
    // changes a list therefore has to set the caption too.
    const bool all = btnSelect->text() == QStringLiteral("Select All");
    const int page = tabAdd->currentIndex();
    if (page == kMasters || page == kJobs) {
        // On these pages three lists share the place, so the click applies to the one that is
        // showing.
        QTreeWidget* lv = lvAdd[static_cast<std::size_t>(Visible())];
        for (int i = 0; i < lv->topLevelItemCount(); ++i) lv->topLevelItem(i)->setSelected(all);
        btnNext->setEnabled(all && lv->topLevelItemCount() > 0);
    } else if (page == kBrowse && fileBrowse->isEnabled()) {
        for (int i = 0; i < fileBrowse->count(); ++i) fileBrowse->item(i)->setSelected(all);
        btnNext->setEnabled(all && fileBrowse->count() > 0);
    }
    btnSelect->setText(all ? QStringLiteral("Select None") : QStringLiteral("Select All"));
}

void frmAdd::ChekTPLEnable() {
    const std::string typed = Print::MyTrim(ui::fromQt(txtSection->text()));
    // A section needs a valid number, a document a name that is not empty and has no refused
    // character. In both modes a template must be selected as well.
    const bool name = SectionsMode() ? AddSecs::IsSectionNumber(typed) : !typed.empty() && Lib::ValidQMFileName(typed);
    btnNext->setEnabled(name && !lvTemplates->selectedItems().isEmpty());
}

// Draws all rows again in the order of contents.rows, which ReadSelection relies on, and then lets
// OK follow the pending actions. Each change of contents has to end here.
void frmAdd::ShowOutline() {
    lvOutline->clear();
    for (std::size_t i = 0; i < contents.rows.size(); ++i) {
        const AddSecs::OutlineRow& row = contents.rows[i];
        Row(lvOutline, {row.Action, row.Source, row.Section, row.Title}, static_cast<int>(i), row.selected);
    }
    CheckEnableOK();
}

void frmAdd::CheckEnableOK() { btnAdd->setEnabled(contents.HasPending()); }

void frmAdd::lvOutline_ColumnClick(int column) {
    // The selection is stored in the rows first, so it moves with them through the sort and is
    // drawn again on the right ones.
    ReadSelection();
    // The cast requires OutlineColumn to list its values in the order of the headers: Action,
    // Source, Section, Title.
    contents.ColumnClick(static_cast<AddSecs::OutlineColumn>(column));
    ShowOutline();
}

// Every header click turns the order round, whichever column was clicked before.
void frmAdd::lvTemplates_ColumnClick(int column) {
    templatesDescending_ = !templatesDescending_;
    // Sorts the widget alone. The templates vector keeps its order, and the index stored in each
    // row still leads to the right record.
    lvTemplates->sortItems(column, templatesDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmAdd::mnuUndoOutlineAction_Click() {
    ReadSelection();
    if (contents.SelectedIndex() < 0) return;
    if (Asked(contents.UndoQuestion())) {
        // Undo returns the numbers that are no longer pending additions. Items with these names
        // lose their marker, so the source list does not go on showing them as part of the
        // project.
        const std::vector<std::string> unmarked = contents.Undo();
        for (AddSecs::ItemRow& item : items)
            for (const std::string& number : unmarked)
                if (item.name == number) item.marker = " ";
        if (lvAdd[2]->isVisibleTo(frameAdd))
            for (std::size_t i = 0; i < items.size(); ++i)
                lvAdd[2]->topLevelItem(static_cast<int>(i))->setText(2, ui::toQt(items[i].marker));
    }
    ShowOutline();
}

void frmAdd::mnuViewOutline_Click() {
    const QTreeWidgetItem* focused = lvAdd[2]->currentItem();
    if (focused == nullptr) return;
    const AddSecs::ItemRow& row = items[static_cast<std::size_t>(IndexOf(focused))];
    frmOutline viewer;
    // The viewer's fields are filled before its Form_Load is called by hand, so that the load
    // finds them set.
    viewer.sSource = row.project;
    viewer.sSection = row.name;
    viewer.sTitle = row.title;
    viewer.sFolder = row.folder;
    viewer.Form_Load();
    ui::ShowModal(viewer);
}

// The focused row's section file: its folder, "\\", its number and ".sec"; a QM document's
// row holds the document's own path.
std::string frmAdd::FocusedItemFile() const {
    // Needs a focused row; the menu entry checks for one before the click gets here.
    const AddSecs::ItemRow& row = items[static_cast<std::size_t>(IndexOf(lvAdd[2]->currentItem()))];
    return SectionsMode() ? row.folder + "\\" + row.name + ".sec" : row.folder;
}

void frmAdd::mnuViewScope_Click() {
    const AddSecs::ItemRow& row = items[static_cast<std::size_t>(IndexOf(lvAdd[2]->currentItem()))];
    ui::SetPointer(ui::Pointer::Wait);
    std::string scope;
    // A failed read and an empty scope give the same sentence, so the message is never blank.
    if (!FileIO::GetContentInTag("SCP", scope, FocusedItemFile(), true, true) || scope.empty())
        scope = "No Scope information found.";
    // The pointer goes back before the message, so that the wait cursor does not stand over an
    // open box.
    ui::SetPointer(ui::Pointer::Default);
    ui::ShowMessage(row.project + " " + row.name + " covers:\r\n\r\n" + scope, Startup::AppTitle(), win::MB_OK);
}

void frmAdd::mnuViewSection_Click() { Lib::RunEditor(FocusedItemFile(), 0, 0, 0, 0, 0); }

// Built anew for each transfer from the project and sub-type that Form_Load read, so it must not
// be asked for before that.
AddSecs::TransferTarget frmAdd::Target() const { return {proj_, subType_, Lib::GetSectionsDir(proj_, false)}; }

// Stored after OK as well as after a confirmed Cancel; Form_Load reads it back and replaces a
// value that does not fit.
void frmAdd::SaveDefaultTab() {
    Tools::QMSaveSetting(Tools::kAppName, kSettingsSection, kDefaultTab, std::to_string(tabAdd->currentIndex()));
}

void frmAdd::btnAdd_Click() {
    // On false the dialog stays open and the outline is drawn again from contents, so that it
    // shows whatever rows stand after the attempt.
    if (!AddSecs::CarryOut(contents, {proj_, SectionsMode(), primaryMaster_})) {
        ShowOutline();
        return;
    }
    SaveDefaultTab();
    OK = true;
    accept();
}

void frmAdd::btnCancel_Click() {
    // An enabled OK button means that actions are pending, because CheckEnableOK sets it from
    // contents. Without any, the dialog closes without a question.
    if (btnAdd->isEnabled() && !Asked("Actions are pending.\r\n\r\nAre you sure you want to exit?")) return;
    SaveDefaultTab();
    OK = false;
    reject();
}

std::int32_t frmAdd::HelpContext() const {
    // One topic for each page in tab order, used for sections; documents share a single topic.
    static const std::int32_t kContexts[4] = {2050, 2100, 2150, 2200};
    return SectionsMode() ? kContexts[tabAdd->currentIndex()] : 2400;
}

void frmAdd::btnHelp_Click() { QMHelp::DisplayHelp(0, HelpContext()); }

// After "Find more...": the list loaded again, without extras, preselection or the removal
// of the current project's row.
void frmAdd::ReloadProjects(std::int32_t pType) {
    projects = AddSecs::LoadSourceProjects(pType, false, "");
    ShowProjects();
    EnableNextFromList(0);
}

void frmAdd::ShowProjects() {
    // The rows are added in the order of the vector with their indexes, so projects must be
    // replaced before this is called.
    lvAdd[0]->clear();
    for (std::size_t i = 0; i < projects.size(); ++i)
        Row(lvAdd[0], {projects[i].name, projects[i].title, projects[i].path}, static_cast<int>(i), false);
}

void frmAdd::btnConnect_Click() {
    // The hook may be unset, so it is tested before it is called. The list is loaded again when it
    // returns true, and otherwise stays as it was with its selection.
    if (calls.connMasters && calls.connMasters()) ReloadProjects(Projects::kMaster);
}

void frmAdd::btnWDirs_Click() {
    if (calls.workDirs && calls.workDirs()) ReloadProjects(Projects::kJob);
}

void frmAdd::btnTemps_Click() {
    // 1 and 2 are the values of kSectionTemplate and kDocumentTemplate.
    if (calls.templates) calls.templates(SectionsMode() ? 1 : 2);
    // The page is set up again in any case, because templates may have been added or deleted
    // meanwhile and the rows would point to old records.
    SetUpPage(kTemplates);
}

// Escape is Cancel; Ctrl+Tab and Ctrl+Shift+Tab go to the next or previous visible page.
void frmAdd::keyPressEvent(QKeyEvent* event) {
    // Handled here because QDialog would reject at once on Escape, without the question about
    // pending actions and without storing the tab.
    if (event->key() == Qt::Key_Escape) {
        btnCancel_Click();
        return;
    }
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    // Qt reports Shift+Tab as Key_Backtab, so both keys are tested, and either that key or the
    // Shift flag means backwards.
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        if (shift || event->key() == Qt::Key_Backtab) Lib::GoToPreviousTab(*tabAdd);
        else Lib::GoToNextTab(*tabAdd);
        return;
    }
    QDialog::keyPressEvent(event);
}
