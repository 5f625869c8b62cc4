/*
 * Runs the Backup and Restore dialog, with one page gathering what to back up and where, and the
 * other reading a chosen backup and how to restore it. The constructor builds and connects the
 * controls, and Form_Load fills them before the first showing. On the restore page, choosing a
 * file fills the information labels, and RunRestore later reads its request back from those
 * labels. btnOK_Click starts the work through the shared session_, whose bCancel carries a Cancel
 * into it. Flags such as bLoading_ and bSettingDelAll_ keep changes made by code from being
 * handled as the user's.
 */
#include "explorer/backup/forms/frmBackup.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include "explorer/backup/BackupDestination.h"
#include "explorer/backup/BackupLabel.h"
#include "explorer/backup/BackupNames.h"
#include "explorer/backup/BackupProject.h"
#include "explorer/backup/BackupSpace.h"
#include "explorer/backup/RestoreInfo.h"
#include "explorer/backup/RestoreOther.h"
#include "explorer/backup/RestoreProject.h"
#include "explorer/base/ExplorerViews.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/MailSetting.h"
#include "explorer/common/Tools_BackupPrompt.h"
#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/common/forms/Lib_ListView.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/cp1252.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/volumes.h"

namespace {

using DebugTrace::TraceScope;
using ui::fromQt;
using ui::toQt;

constexpr const char* kOtherFilesLayout = "Name,100,Title,200,Date Modified,100,Path,200";
constexpr const char* kProjectLayout = "Name,100,Title,200,Date Modified,100,Path,200";
constexpr int kDeleteKey = Qt::Key_Delete;

TraceScope Handler(const char* name) { return TraceScope(3, std::string("frmBackup:Sub ") + name + "()"); }

// The section templates of the working directories: name, title, date, folder.
void LoadSecTemplates(QTreeWidget& list) {
    for (const std::string& workDir : Projects::gWorkDirs()) {
        const std::string folder = Lib::GetSecTemplateDir(workDir);
        // A working directory without a template folder is passed over, and the others are still
        // listed.
        if (folder.empty()) continue;
        for (const win::FolderEntry& entry : win::ListFolder(folder)) {
            const std::string& name = entry.path;
            if (!win::EndsWithNoCase(name, ".tpl")) continue;
            auto* item = new QTreeWidgetItem(&list);
            item->setText(0, toQt(Lib::GetFileFromPath(name, true)));
            item->setText(2, toQt(Lib::MyDateTime(name)));
            // RunBackup reads a template's name from column 0 and its folder from column 3, so
            // these two columns must keep their contents. Column 1, the title, stays empty for
            // templates.
            item->setText(3, toQt(Lib::NoTrailingBackslash(folder)));
        }
    }
}

// The row's text goes to column 0 and its sub-items follow from column 1. The key is stored as
// user data on column 0, where RunBackup later picks it up as the project's path.
void ShowRows(QTreeWidget& list, const MainWindow::ExplorerList& rows) {
    for (const MainWindow::ListRow& row : rows.rows) {
        auto* item = new QTreeWidgetItem(&list);
        item->setText(0, toQt(row.text));
        for (std::size_t i = 0; i < row.subItems.size(); ++i)
            item->setText(static_cast<int>(i) + 1, toQt(row.subItems[i]));
        item->setData(0, Qt::UserRole, toQt(row.key));
    }
}

// Takes just the header of each layout column, so the widths in the layout strings are not applied
// here.
void SetHeaders(QTreeWidget& list, const std::string& layout) {
    QStringList headers;
    for (const Lib::LayoutColumn& column : Lib::ParseColumnLayout(layout)) headers << toQt(column.header);
    list.setColumnCount(headers.size());
    list.setHeaderLabels(headers);
}

}  // namespace

frmBackup::frmBackup(QWidget* parent) : QDialog(parent) {
    Twips::FixedDialog(this, QStringLiteral("Backup and Restore"), 8700, 7200);
    setObjectName(QStringLiteral("frmBackup"));
    tabBackupsTab = new QTabWidget(this);
    Backup_frame = new QWidget;
    Restore_Manage_frame = new QWidget;
    tabBackupsTab->addTab(Backup_frame, QStringLiteral("Backup"));
    tabBackupsTab->addTab(Restore_Manage_frame, QStringLiteral("Restore / Manage"));
    Twips::Place(tabBackupsTab, 120, 120, 8460, 5900);
    lblInfo = new QLabel(this);
    QFont bold = lblInfo->font();
    bold.setBold(true);
    lblInfo->setFont(bold);
    Twips::Place(lblInfo, 120, 6100, 8460, 300);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    Twips::Place(btnOK, 3900, 6600, 1395, 375);
    Twips::Place(btnCancel, 5445, 6600, 1395, 375);
    Twips::Place(btnHelp, 6990, 6600, 1395, 375);
    btnOK->setDefault(true);
    // The pages are built first because NameControls and Connect use the controls they create.
    // With the signals connected last, a value set while building, such as the tick on optOver[0],
    // sets off no handler.
    BuildBackupPage();
    BuildRestorePage();
    NameControls();
    Connect();
    // Status texts of a running backup or restore appear in lblInfo, which btnOK_Click clears when
    // the work ends without an error.
    session_.onStatus = [this](const std::string& text) { lblInfo->setText(toQt(text)); };
}

void frmBackup::BuildBackupPage() {
    QWidget* page = Backup_frame;
    tabProjects = new QTabWidget(page);
    // The tabs hold empty pages and act as a selector: the one list, lvProjects, is refilled by
    // tabProjects_Click. Their order matters, since other methods test the index, with 0 for
    // masters, 1 for jobs and 2 for other files.
    for (const char* caption : {"Masters", "Jobs", "Other Files"})
        tabProjects->addTab(new QWidget, QString::fromLatin1(caption));
    Twips::Place(tabProjects, 120, 120, 4800, 330);
    // Gets no position here, because tabProjects_Click places it differently for projects and for
    // templates.
    lvProjects = new QTreeWidget(page);
    lvProjects->setRootIsDecorated(false);
    Lib::SetFullRowSelect(*lvProjects);
    frmInclude = new QGroupBox(QStringLiteral("Include in Backup:"), page);
    frmInclude->setToolTip(
        QStringLiteral("Section files are always included in the backup.  You may add other files by "
                       "selecting the corresponding options."));
    const char* includes[] = {"Processed Files", "PDF Files", "Word Files"};
    for (int i = 0; i < 3; ++i) {
        chkInclude[i] = new QCheckBox(QString::fromLatin1(includes[i]), frmInclude);
        Twips::Place(chkInclude[i], 90 + i * 1560, 240, 1560, 255);
    }
    Twips::Place(frmInclude, 120, 3420, 4800, 600);
    frmOtherFiles = new QGroupBox(QStringLiteral("Other Files to Backup:"), page);
    optSupRef = new QRadioButton(QStringLiteral("Supplemental Reference File"), frmOtherFiles);
    optSecTpl = new QRadioButton(QStringLiteral("Section Template(s) Selected Below:"), frmOtherFiles);
    Twips::Place(optSupRef, 120, 240, 4700, 255);
    Twips::Place(optSecTpl, 120, 520, 4700, 255);
    Twips::Place(frmOtherFiles, 120, 480, 4800, 720);
    auto* typeFrame = new QGroupBox(QStringLiteral("Backup Type"), page);
    typeFrame->setObjectName(QStringLiteral("fraBackupType"));
    // Index 0 is the normal format and 1 the archive. Form_Load and RunBackup rely on this order.
    optType[0] = new QRadioButton(QStringLiteral("Normal Format"), typeFrame);
    optType[0]->setToolTip(
        QStringLiteral("If created at the root level of a removable disk, will be compatible with all "
                       "prior Quillmark versions in addition to the current version."));
    optType[1] = new QRadioButton(QStringLiteral("Archive (Zip) Format"), typeFrame);
    optType[1]->setToolTip(QStringLiteral("Compatible with Quillmark versions 3.0 and higher"));
    chkDelAll = new QCheckBox(QStringLiteral("Delete Existing Files in Backup Directory"), typeFrame);
    chkDelAll->setToolTip(QStringLiteral("Use this option with great caution."));
    Twips::Place(optType[0], 120, 240, 2800, 255);
    Twips::Place(optType[1], 120, 520, 2800, 255);
    Twips::Place(chkDelAll, 30, 800, 3360, 255);
    Twips::Place(typeFrame, 4970, 120, 3410, 1140);
    auto* destination = new QGroupBox(QStringLiteral("Backup To (Destination)"), page);
    destination->setObjectName(QStringLiteral("fraBackupTo"));
    drvBackup = new DriveListBox(destination);
    dirBackup = new DirListBox(destination);
    txtDir = new QLineEdit(destination);
    Twips::Place(drvBackup, 120, 240, 2800, 330);
    Twips::Place(dirBackup, 120, 640, 2800, 2400);
    Twips::Place(txtDir, 120, 3120, 2800, 330);
    Twips::Place(destination, 5040, 1320, 3300, 3600);
}

void frmBackup::BuildRestorePage() {
    QWidget* page = Restore_Manage_frame;
    auto* from = new QGroupBox(QStringLiteral("Restore From"), page);
    from->setObjectName(QStringLiteral("fraRestoreFrom"));
    drvRestore = new DriveListBox(from);
    dirRestore = new DirListBox(from);
    filRestore = new FileListBox(from);
    // Lists information files and archives together; ChosenIsZip tells them apart later by their
    // extension.
    filRestore->SetPattern("*.qmb;*.zip");
    Twips::Place(drvRestore, 120, 240, 2800, 330);
    Twips::Place(dirRestore, 120, 640, 2800, 2000);
    Twips::Place(filRestore, 120, 2700, 2800, 1900);
    Twips::Place(from, 120, 120, 3060, 4700);
    auto* info = new QGroupBox(QStringLiteral("Backup Information"), page);
    info->setObjectName(QStringLiteral("fraBackupInfo"));
    // The three arrays run in parallel, so a new field needs an entry at the same index in each,
    // and the loop bound and the test for index 8 must follow. Rows are 270 apart: index 0 sits at
    // 240 and index 8 at 2400.
    QLabel** fields[] = {&lblName, &lblType, &lblFormat, &lblTitle, &lblDate, &lblTime, &lblVersion, &lblSize, &lblMF};
    const char* captions[] = {
        "Name:", "Type:", "Format:", "Title:", "Date:", "Time:", "Version:", "Size:", "MasterFormat:"};
    const char* names[] = {"lblName", "lblType",    "lblFormat", "lblTitle", "lblDate",
                           "lblTime", "lblVersion", "lblSize",   "lblMF"};
    for (int i = 0; i < 9; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), info);
        // Each caption is named after its field; the last one's own name is lblMFLab.
        caption->setObjectName(i == 8 ? QStringLiteral("lblMFLab") : QString::fromLatin1(names[i]) + "_label");
        Twips::Place(caption, 120, 240 + i * 270, 1200, 255);
        *fields[i] = new QLabel(info);
        (*fields[i])->setObjectName(QString::fromLatin1(names[i]));
        Twips::Place(*fields[i], 1360, 240 + i * 270, 3500, 255);
        if (i == 8) lblMFLab = caption;
    }
    Twips::Place(info, 3300, 120, 5000, 2700);
    Frame5 = new QGroupBox(QStringLiteral("Action"), page);
    lblNameRest = new QLabel(QStringLiteral("&Name:"), Frame5);
    txtName_ = new QLineEdit(Frame5);
    // Qt applies this limit to text set by code as well, so a longer backup name is cut to 16
    // characters when it is put in the field.
    txtName_->setMaxLength(16);
    lblNameRest->setBuddy(txtName_);
    Twips::Place(lblNameRest, 120, 280, 900, 255);
    Twips::Place(txtName_, 1060, 240, 2000, 330);
    // The order gives the indexes their meaning: 0 overwrites, 1 merges and 2 mails the backup.
    // btnOK_Click, RunRestore and CheckWDirEnable depend on it.
    const char* actions[] = {"Overwrite Existing", "Merge with Existing", "E Mail"};
    for (int i = 0; i < 3; ++i) {
        optOver[i] = new QRadioButton(QString::fromLatin1(actions[i]), Frame5);
        const int lefts[] = {120, 1900, 3800};
        const int widths[] = {1750, 1850, 1100};
        Twips::Place(optOver[i], lefts[i], 660, widths[i], 255);
    }
    optOver[0]->setChecked(true);
    auto* dirCaption = new QLabel(QStringLiteral("Directory:"), Frame5);
    dirCaption->setObjectName(QStringLiteral("cbWDirs_label"));
    Twips::Place(dirCaption, 120, 1020, 900, 255);
    cbWDirs = new QComboBox(Frame5);
    Twips::Place(cbWDirs, 1060, 980, 3700, 330);
    // Takes up the same area as cbWDirs. EnableRestoreOptions shows one of the two, depending on
    // the type of backup.
    lblSuppDir = new QLabel(Frame5);
    Twips::Place(lblSuppDir, 1060, 1020, 3700, 255);
    lblSuppDir->hide();
    Twips::Place(Frame5, 3300, 2900, 5000, 1500);
}

// Every object in the table is dereferenced, so the pages must have been built. Controls that got
// their names while being built, such as the information labels and group boxes, are not repeated
// here.
void frmBackup::NameControls() {
    const std::pair<QObject*, const char*> named[] = {{tabBackupsTab, "tabBackups"},
                                                      {Backup_frame, "Backup_frame"},
                                                      {Restore_Manage_frame, "Restore_Manage_frame"},
                                                      {lblInfo, "lblInfo"},
                                                      {btnOK, "btnOK"},
                                                      {btnCancel, "btnCancel"},
                                                      {btnHelp, "btnHelp"},
                                                      {tabProjects, "tabProjects"},
                                                      {lvProjects, "lvProjects"},
                                                      {frmInclude, "frmInclude"},
                                                      {chkInclude[0], "chkInclude(0)"},
                                                      {chkInclude[1], "chkInclude(1)"},
                                                      {chkInclude[2], "chkInclude(2)"},
                                                      {frmOtherFiles, "frmOtherFiles"},
                                                      {optSupRef, "optSupRef"},
                                                      {optSecTpl, "optSecTpl"},
                                                      {optType[0], "optType(0)"},
                                                      {optType[1], "optType(1)"},
                                                      {chkDelAll, "chkDelAll"},
                                                      {drvBackup, "drvBackup"},
                                                      {dirBackup, "dirBackup"},
                                                      {txtDir, "txtDir"},
                                                      {drvRestore, "drvRestore"},
                                                      {dirRestore, "dirRestore"},
                                                      {filRestore, "filRestore"},
                                                      {lblNameRest, "lblNameRest"},
                                                      {txtName_, "txtName"},
                                                      {optOver[0], "optOver(0)"},
                                                      {optOver[1], "optOver(1)"},
                                                      {optOver[2], "optOver(2)"},
                                                      {cbWDirs, "cbWDirs"},
                                                      {lblSuppDir, "lblSuppDir"},
                                                      {Frame5, "Frame5"}};
    for (const auto& [object, name] : named) object->setObjectName(QString::fromLatin1(name));
}

void frmBackup::Connect() {
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    connect(tabBackupsTab, &QTabWidget::currentChanged, this, [this] { tabBackups_Click(); });
    connect(tabProjects, &QTabWidget::currentChanged, this, [this] { tabProjects_Click(); });
    connect(lvProjects, &QTreeWidget::itemClicked, this, [this] {
        if (lvProjects->topLevelItemCount() == 0) btnOK->setEnabled(false);
    });
    connect(lvProjects->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { Lib::SetLVSortOrder(*lvProjects, column); });
    // A radio button's toggled signal also comes when it is switched off, so this and the next
    // handler act just on being switched on.
    connect(optSecTpl, &QRadioButton::toggled, this, [this](bool on) {
        if (on) lvProjects->setEnabled(true);
    });
    connect(optSupRef, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        // CheckBckEnabled turns the list on when it holds rows, so the list has to be disabled
        // after it, not before.
        CheckBckEnabled();
        lvProjects->setEnabled(false);
    });
    // Switching the format toggles both buttons; the test of on lets the check run once for each
    // switch.
    for (QRadioButton* type : optType)
        connect(type, &QRadioButton::toggled, this, [this](bool on) {
            if (on) CheckDelFilesEnabled();
        });
    connect(chkDelAll, &QCheckBox::toggled, this, [this](bool ticked) {
        // Ticks set by CheckDelFilesEnabled must not raise the warning, hence the flag. The second
        // test also ends the nested call that comes when answering No unticks the box.
        if (bSettingDelAll_ || !ticked) return;
        const std::string path = Lib::NoTrailingBackslash(fromQt(txtDir->text()));
        const std::string where = Backup::AtDriveRoot(path) ? "drive " : "folder ";
        if (ui::ShowMessage("Selecting this option will cause the deletion of ALL files in the " + where + path +
                                ".\r\n\r\n  Are you sure that you want to continue?",
                            "Delete All Files?", win::MB_YESNO | win::MB_ICONEXCLAMATION) == win::IDNO)
            chkDelAll->setChecked(false);
    });
    drvBackup->onChange = [this] { drvBackup_Change(); };
    // Choosing a folder replaces the text in txtDir. RunBackup takes its destination from that
    // field, so a path typed there afterwards is the one that counts.
    dirBackup->onChange = [this] {
        txtDir->setText(toQt(dirBackup->Path()));
        CheckDelFilesEnabled();
    };
    connect(txtDir, &QLineEdit::textChanged, this, [this] { CheckDelFilesEnabled(); });
    drvRestore->onChange = [this] { drvRestore_Change(); };
    dirRestore->onChange = [this] { dirRestore_Change(); };
    connect(filRestore, &QListWidget::itemClicked, this, [this] { filRestore_Click(); });
    filRestore->onDblClick = [this] { filRestore_Click(); };
    filRestore->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(filRestore, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Without a chosen file there is nothing to delete, so no menu opens.
        if (filRestore->FileName().empty()) return;
        QMenu menu(QStringLiteral("File Restore Menu"), this);
        menu.setObjectName(QStringLiteral("mnuRightFil"));
        QAction* remove = menu.addAction(toQt("&Delete " + filRestore->FileName()));
        remove->setObjectName(QStringLiteral("mnuRightFilDel"));
        menu.addAction(QStringLiteral("&Cancel"))->setObjectName(QStringLiteral("mnuRightFilCan"));
        // The menu's result is compared with the delete action, so Cancel and a dismissed menu
        // both do nothing.
        if (menu.exec(filRestore->mapToGlobal(at)) == remove) mnuRightFilDel_Click();
    });
    filRestore->installEventFilter(this);
    // Uses clicked and not toggled, so setChecked calls in the code do not run optOver_Click.
    // Form_Load therefore calls it directly.
    for (int i = 0; i < 3; ++i) connect(optOver[i], &QRadioButton::clicked, this, [this, i] { optOver_Click(i); });
    // This signal also comes when code changes the text, so filling or clearing the name field
    // updates the action buttons and the directory list as typing does.
    connect(txtName_, &QLineEdit::textChanged, this, [this] { CheckWDirEnable(); });
    connect(txtName_, &QLineEdit::editingFinished, this, [this] { txtName_->setText(txtName_->text().trimmed()); });
    txtName_->installEventFilter(this);
}

// Form_Load runs once for each form, so a second showing keeps the earlier choices. The result is
// the value given to done, IDOK or IDCANCEL in the handlers here.
int frmBackup::RunModal() {
    if (!loaded_) Form_Load();
    return exec();
}

void frmBackup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (bClickOK) {
        // The flag is cleared first so that the click happens once. It is queued to run after the
        // show event has returned, because btnOK_Click may open message boxes and hide the dialog.
        bClickOK = false;
        QMetaObject::invokeMethod(
            this, [this] { btnOK_Click(); }, Qt::QueuedConnection);
    }
}

bool frmBackup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filRestore && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete counts only without modifier keys. The event is still passed on to the base class
        // afterwards.
        if (key->key() == kDeleteKey && key->modifiers() == Qt::NoModifier) mnuRightFilDel_Click();
    }
    if (watched == txtName_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Typed letters from a to z are entered as capitals, and the event is swallowed so that
        // the small letter does not follow. Pasted text does not come through here and keeps its
        // case.
        if (text.size() == 1 && text[0] >= QLatin1Char('a') && text[0] <= QLatin1Char('z')) {
            txtName_->insert(text.toUpper());
            return true;
        }
    }
    if (watched == txtName_ && event->type() == QEvent::FocusIn) Lib::SetSel(*txtName_);
    return QDialog::eventFilter(watched, event);
}

void frmBackup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier)
        return Lib::GoToNextTab(*tabBackupsTab);
    // Qt reports Tab with Shift as Backtab, and Shift is then among the modifiers. Control is
    // therefore tested as a bit, where the forward case can compare for equality.
    if (event->key() == Qt::Key_Backtab && (event->modifiers() & Qt::ControlModifier))
        return Lib::GoToPreviousTab(*tabBackupsTab);
    QDialog::keyPressEvent(event);
}

void frmBackup::Form_Load() {
    TraceScope trace = Handler("Form_Load");
    loaded_ = true;
    // While this is set, dirRestore_Change returns at once, so placing the restore folder below
    // neither clears the labels nor tests for an old disk.
    bLoading_ = true;
    char tempPath[win::MAX_PATH] = {};
    // GetTempPath returns the size it needs when the buffer is too small, so only a smaller result
    // is used. A failure returning 0 leaves the zeroed buffer empty, and the next statement then
    // takes the built-in default folder.
    const std::string temp = win::GetTempPath(sizeof tempPath, tempPath) < sizeof tempPath
                                 ? Lib::NoTrailingBackslash(tempPath)
                                 : std::string();
    const Backup::Choices choices = Backup::ReadChoices(temp.empty() ? Backup::kDirSetting.defaultValue : temp);
    const std::string& stored = choices.folder;
    // The stored folder may no longer be there, or its drive may be out of reach. The program
    // folder then takes its place in all three controls.
    try {
        drvBackup->SetDrive(stored);
        dirBackup->SetPath(stored);
        txtDir->setText(toQt(stored));
    } catch (const vb::Error&) {
        const std::string here = Startup::Globals().sProgramFolder;
        drvBackup->SetDrive(here);
        dirBackup->SetPath(here);
        txtDir->setText(toQt(here));
    }
    // The restore page starts at the backup page's folder. An error is passed over, since the user
    // can still pick another folder.
    try {
        drvRestore->SetDrive(drvBackup->Drive());
        dirRestore->SetPath(dirBackup->Path());
    } catch (const vb::Error&) {
    }
    optSecTpl->setChecked(true);
    optSupRef->setEnabled(Lib::ExistsFile(Lib::QMSuppRefPath()));
    optOver[0]->setChecked(true);
    optOver_Click(0);
    // Disabled until a backup has been chosen; CheckWDirEnable then turns on those that apply.
    for (QRadioButton* option : optOver) option->setEnabled(false);
    const bool includes[] = {choices.processed, choices.pdf, choices.word};
    for (int i = 0; i < 3; ++i) chkInclude[i]->setChecked(includes[i]);
    optType[choices.zip ? 1 : 0]->setChecked(true);
    lblSuppDir->setText(toQt(Lib::GetFolderFromPath(Lib::QMSuppRefPath())));
    const ProjRec& current = Projects::CurProj();
    // The type of the open project serves directly as the tab index, so it has to agree with the
    // tab order. Without an open project the stored tab is used; text that is no number gives 0,
    // and a value such as 7 is clamped to 2.
    const int tab = current.Name.empty()
                        ? std::atoi(Tools::QMGetSetting(Tools::kAppName, "Open Project", "Tab", "1").c_str())
                        : static_cast<int>(current.PType);
    // With signals blocked, the index change does not fill the list itself, and the direct call
    // below fills it exactly once, even when the index was already right.
    const QSignalBlocker block(tabProjects);
    tabProjects->setCurrentIndex(std::clamp(tab, 0, 2));
    tabProjects_Click();
    // If the open project is not in the list, the first row is made current, provided there is
    // one.
    if (current.Name.empty() || !Lib::SetListViewItem(*lvProjects, current.Name)) {
        if (lvProjects->topLevelItemCount() > 0) lvProjects->setCurrentItem(lvProjects->topLevelItem(0));
    }
    for (const std::string& workDir : Projects::gWorkDirs()) cbWDirs->addItem(toQt(workDir));
    Lib::SetComboItem(*cbWDirs, Lib::GetDefWDir());
    // Must be cleared before tabBackups_Click, because on the restore page that calls
    // dirRestore_Change, which does nothing while loading.
    bLoading_ = false;
    {
        const QSignalBlocker pages(tabBackupsTab);
        tabBackupsTab->setCurrentIndex(tabBackups == 1 ? 1 : 0);
    }
    tabBackups_Click();
    // Both the folder and the file must be set for a prepared restore. It comes last because it
    // moves the drive, folder and page chosen above.
    if (!sRestoreFolder.empty() && !sRestoreFile.empty()) CannedRestore();
}

void frmBackup::CannedRestore() {
    // A pending skip would make the tabBackups_Click call below pass over the restore page's
    // setup.
    bSkipTabClick_ = false;
    {
        const QSignalBlocker pages(tabBackupsTab);
        tabBackupsTab->setCurrentIndex(1);
    }
    tabBackups_Click();
    // If the drive or folder cannot be opened, the dialog stays on the restore page with nothing
    // chosen by code.
    try {
        drvRestore->SetDrive(sRestoreFolder);
        dirRestore->SetPath(Lib::GetFolderFromPath(sRestoreFolder));
    } catch (const vb::Error&) {
        return;
    }
    dirRestore_Change();
    for (int i = 0; i < filRestore->count(); ++i) {
        // The name must match exactly, including case, once blanks around the listed text are
        // removed. If no file matches, the loop ends and no prompt is shown.
        if (fromQt(filRestore->item(i)->text().trimmed()) != sRestoreFile) continue;
        filRestore->setCurrentRow(i);
        // Setting the current row does not send itemClicked, so the handler that reads the
        // backup's information is called directly.
        filRestore_Click();
        lblInfo->setText(QStringLiteral("Select 'OK' to install and connect the latest RVDM Master >>>"));
        lblInfo->setStyleSheet(QStringLiteral("color: palette(highlight)"));
        return;
    }
}

void frmBackup::btnOK_Click() {
    TraceScope trace = Handler("btnOK_Click");
    // Takes away the highlight that CannedRestore may have put on the prompt.
    lblInfo->setStyleSheet({});
    int action = 0;
    for (int i = 0; i < 3; ++i)
        if (optOver[i]->isChecked()) action = i;
    // Clears a Cancel left from before, which would otherwise stop the new run at its first test.
    session_.bCancel = false;
    // Events are let through while the work runs, so the button is disabled to keep a second click
    // from starting another run inside the first.
    btnOK->setEnabled(false);
    const bool restorePage = tabBackupsTab->currentIndex() == 1;
    bool close = false;
    try {
        if (restorePage) {
            optOver[action]->setChecked(true);
            if (action == 2) {
                close = MailBackup();
                // Mailing is a single action, so the choice goes back to Overwrite for the next
                // use.
                optOver[0]->setChecked(true);
            } else {
                close = RunRestore();
            }
        } else {
            close = RunBackup();
        }
        lblInfo->clear();
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(std::string(" while attempting to ") + (restorePage ? "restore" : "back up") + " files.");
        // After an error has been reported the dialog closes, as it does after success. A result
        // of false, such as a refused restore, keeps it open.
        close = true;
    }
    btnOK->setEnabled(true);
    session_.bCancel = false;
    if (close) {
        // Copies the field's text into the member of similar name before the dialog is hidden.
        // Cancel does the same, so the value is set on both ways out.
        txtName = fromQt(txtName_->text());
        hide();
        done(win::IDOK);
    }
}

void frmBackup::btnCancel_Click() {
    // A running operation sees this flag after its next Pump and can stop. The dialog closes at
    // once either way, and btnOK_Click resets the flag when the operation returns.
    session_.bCancel = true;
    txtName = fromQt(txtName_->text());
    hide();
    done(win::IDCANCEL);
}

void frmBackup::btnHelp_Click() {
    QMHelp::DisplayHelp(
        0, tabBackupsTab->tabText(tabBackupsTab->currentIndex()) == QStringLiteral("Backup") ? 3900 : 3800);
}

bool frmBackup::RunBackup() {
    Backup::Request request;
    request.destination = fromQt(txtDir->text());
    request.normal = optType[0]->isChecked();
    request.deleteAll = chkDelAll->isChecked();
    request.cannedRestore = !sRestoreFolder.empty();
    Backup::Selection& selection = request.selection;
    selection.processed = chkInclude[0]->isChecked();
    selection.pdf = chkInclude[1]->isChecked();
    selection.word = chkInclude[2]->isChecked();
    const int tab = tabProjects->currentIndex();
    if (tab == 2) {
        // The selected templates are gathered below for both kinds, so with SuppRef the list may
        // hold rows as well; the kind says what was asked for.
        selection.kind = optSupRef->isChecked() ? Backup::Selection::Kind::SuppRef : Backup::Selection::Kind::Templates;
        for (int i = 0; i < lvProjects->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lvProjects->topLevelItem(i);
            if (item->isSelected()) selection.templates.push_back({fromQt(item->text(0)), fromQt(item->text(3))});
        }
    } else if (QTreeWidgetItem* item = lvProjects->currentItem(); item != nullptr && item->isSelected()) {
        selection.kind = tab == 1 ? Backup::Selection::Kind::Job : Backup::Selection::Kind::Master;
        selection.project.Name = fromQt(item->text(0));
        selection.project.PType = tab == 1 ? Projects::kJob : Projects::kMaster;
        // The path comes from the key that ShowRows stored with the row, not from a visible
        // column.
        selection.project.path = fromQt(item->data(0, Qt::UserRole).toString());
    }
    const bool done = Backup::BackupAll(session_, request);
    dirBackup->SetPath(dirBackup->Path());
    return done;
}

bool frmBackup::RunRestore() {
    // The type is read back from the label that EnableRestoreOptions filled, so the words from
    // TypeWord must match the ones compared here and below.
    const std::string type = fromQt(lblType->text());
    const std::string format = fromQt(lblFormat->text());
    if (type == "Job" || type == "Master") {
        Backup::RestoreRequest request{.name = fromQt(txtName_->text()),
                                       .backupName = fromQt(lblName->text()),
                                       .kind = type,
                                       .workDir = fromQt(cbWDirs->currentText()),
                                       .folder = dirRestore->Path(),
                                       .file = filRestore->FileName(),
                                       .format = format,
                                       .masterFormat = fromQt(lblMF->text()),
                                       .overwrite = optOver[0]->isChecked(),
                                       .subType = iBackupSubType_};
        const bool restored = Backup::RestoreJobMaster(session_, request, bRefresh);
        // RestoreJobMaster puts the backup's name in an empty request. With an empty field and a
        // backup called ABC, the field shows ABC afterwards, even if the restore was refused.
        txtName_->setText(toQt(request.name));
        return restored;
    }
    const Backup::OtherRestore other{.folder = dirRestore->Path(),
                                     .file = filRestore->FileName(),
                                     .format = format,
                                     .type = type,
                                     .workDir = fromQt(cbWDirs->currentText())};
    if (type == "Template") return Backup::RestoreTemplates(session_, other);
    if (type == "Supplemental Reference") return Backup::RestoreSupRef(session_, other);
    // An empty type, as when no backup has been read, ends here, and the dialog stays open.
    return false;
}

bool frmBackup::MailBackup() {
    if (!MailSetting::Enabled()) {
        ui::ShowMessage("E-mail is not enabled", "E-Mail Disabled", win::MB_OK);
        return false;
    }
    // Calling an empty std::function throws, so the callback is tested first. Its result decides
    // whether the dialog closes.
    return mailBackup && mailBackup(ChosenFilePath());
}

void frmBackup::tabBackups_Click() {
    TraceScope trace = Handler("tabBackups_Click");
    const int page = tabBackupsTab->currentIndex();
    // The flag skips one change of page and then clears itself. The two calls at the end run even
    // then, so the frames still follow the visible page.
    if (bSkipTabClick_) {
        bSkipTabClick_ = false;
    } else if (page == 1) {
        // OK stays off on the restore page until a backup is recognised, either by
        // filRestore_Click or by the old disk test that dirRestore_Change runs.
        btnOK->setEnabled(false);
        dirRestore->SetPath(dirRestore->Path());
        filRestore->SetPath(dirRestore->Path());
        dirRestore_Change();
    } else {
        CheckBckEnabled();
    }
    Lib::EnableOrDisableTabPageFrame(*tabBackupsTab, 0, *Backup_frame);
    Lib::EnableOrDisableTabPageFrame(*tabBackupsTab, 1, *Restore_Manage_frame);
}

void frmBackup::FillProjects(int tab) {
    MainWindow::ExplorerList rows;
    rows.columns = Lib::ParseColumnLayout(kProjectLayout);
    // The view points to the local rows, so the loaders must have filled them before ShowRows
    // reads them.
    const LoadData::ProjectView view{.list = &rows};
    if (tab == 0) {
        LoadData::LoadMasters(view);
        // LoadMasters comes first and its rows lead the list. The remaining masters are added
        // unless the setting limits the list to connected ones.
        if (!MainWindow::Settings().bConnectedMastersOnly) LoadData::LoadProjects(Projects::kMaster, view);
    } else {
        LoadData::LoadProjects(Projects::kJob, view);
    }
    ShowRows(*lvProjects, rows);
}

void frmBackup::tabProjects_Click() {
    TraceScope trace = Handler("tabProjects_Click");
    // Shares its flag with tabBackups_Click, so whichever handler runs first uses up the skip.
    // Here it leaves the list and the frames as they are.
    if (bSkipTabClick_) {
        bSkipTabClick_ = false;
        return;
    }
    lvProjects->clear();
    const int tab = tabProjects->currentIndex();
    const bool other = tab == 2;
    SetHeaders(*lvProjects, other ? kOtherFilesLayout : kProjectLayout);
    if (other) LoadSecTemplates(*lvProjects);
    else FillProjects(tab);
    frmInclude->setVisible(!other);
    frmOtherFiles->setVisible(other);
    // For projects the list runs from 480 to 3135, which leaves room for frmInclude at 3420. For
    // other files it starts at 1200, just below frmOtherFiles, and ends at 4095.
    Twips::Place(lvProjects, 120, other ? 1200 : 480, 4800, other ? 2895 : 2655);
    // Several templates can go into one backup, but just one project, so the selection mode
    // changes with the tab.
    lvProjects->setSelectionMode(other ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    CheckBckEnabled();
}

void frmBackup::CheckBckEnabled() {
    btnOK->setEnabled(true);
    lvProjects->setEnabled(true);
    // Rows in the list are enough to allow OK; whether one of them is selected is not tested here.
    if (lvProjects->topLevelItemCount() > 0) return;
    btnOK->setEnabled(false);
    lvProjects->setEnabled(false);
    if (tabProjects->currentIndex() != 2) return;
    // The supplemental reference file does not depend on the list, so it can be backed up even
    // when there are no templates.
    if (optSupRef->isEnabled() && optSupRef->isChecked()) btnOK->setEnabled(true);
    optSecTpl->setChecked(false);
    optSecTpl->setEnabled(false);
}

void frmBackup::drvBackup_Change() {
    try {
        dirBackup->SetPath(drvBackup->Drive());
        CheckBckEnabled();
    } catch (const vb::Error& error) {
        btnOK->setEnabled(false);
        // Only error 68, answered as an unavailable drive, gets a message and a way back. Any
        // other error just leaves OK disabled.
        if (error.Number() != 68) return;
        ui::ShowMessage("Error. Drive " + drvBackup->Drive() + " is not available.", Startup::AppTitle(), win::MB_OK);
        // Compares drive letters. With the folder on C: and A: chosen, the drive box goes back to
        // C:. If both name the same drive, the folder's own drive has failed, so the program
        // folder is used instead.
        if (!win::EqualNoCase(dirBackup->Path().substr(0, 2), drvBackup->Drive().substr(0, 2))) {
            drvBackup->SetDrive(dirBackup->Path());
        } else {
            drvBackup->SetDrive(Startup::Globals().sProgramFolder);
            dirBackup->SetPath(Startup::Globals().sProgramFolder);
        }
    }
}

void frmBackup::CheckDelFilesEnabled() {
    // Set around the changes so that the toggled handler does not ask the user to confirm a tick
    // placed by the program.
    bSettingDelAll_ = true;
    const Backup::DeleteAllBox box = Backup::CheckDelFilesEnabled(fromQt(txtDir->text()), optType[0]->isChecked(),
                                                                  MainWindow::Settings().bKeep16Current);
    chkDelAll->setChecked(box.ticked);
    chkDelAll->setEnabled(box.enabled);
    bSettingDelAll_ = false;
}

std::string frmBackup::ChosenFilePath() const {
    const std::string file = filRestore->FileName();
    if (file.empty()) return {};
    return Lib::WithTrailingBackslash(dirRestore->Path()) + file;
}

bool frmBackup::ChosenIsZip() const { return win::FoldCase(Lib::GetFileExt(filRestore->FileName())) == ".ZIP"; }

void frmBackup::CheckWDirEnable() {
    const std::string name = fromQt(txtName_->text());
    // Mailing needs a single archive and a name. With an information file chosen the option stays
    // off.
    optOver[2]->setEnabled(ChosenIsZip() && !name.empty());
    std::int32_t type = 0;
    std::string workFolder, path;
    // An empty name is never looked up. Overwrite and Merge are then disabled too, as they apply
    // just to a project that exists.
    const bool inUse = !name.empty() && Lib::ProjNameInUse(name, true, type, workFolder, path) > 0;
    optOver[0]->setEnabled(inUse);
    optOver[1]->setEnabled(inUse);
    // An existing project stays in its own working directory, so the list is locked for a name in
    // use and set to that directory below.
    cbWDirs->setEnabled(!inUse);
    txtName_->setStyleSheet(inUse ? QStringLiteral("color: red") : QString());
    if (!inUse) return;
    const std::string upper = win::FoldCase(workFolder);
    const std::size_t at = upper.find(type == Projects::kJob ? "JOBS" : "MASTERS");
    // For C:\Work\Jobs the word is found at 8, and the first 7 characters give C:\Work without the
    // backslash. The position comes from the folded copy, so folding must keep the length. A
    // position of 0 is excluded because subtracting 1 from it would wrap around.
    const std::string workDir = at == std::string::npos || at == 0 ? workFolder : workFolder.substr(0, at - 1);
    // A directory that the list does not hold is added, so that the lookup for the current index
    // finds it.
    if (cbWDirs->findText(toQt(workDir)) < 0) cbWDirs->addItem(toQt(workDir));
    cbWDirs->setCurrentIndex(cbWDirs->findText(toQt(workDir)));
}

void frmBackup::ClearBackupData() {
    btnOK->setEnabled(false);
    // Clearing a filled name field also runs CheckWDirEnable, which turns all three action buttons
    // off for an empty name.
    txtName_->clear();
    for (QLabel* field : {lblName, lblType, lblFormat, lblDate, lblTime, lblTitle, lblSize, lblVersion}) field->clear();
}

void frmBackup::EnableJMRest(bool enable) {
    lblNameRest->setEnabled(enable);
    txtName_->setEnabled(enable);
    lblMF->setEnabled(enable);
    lblMFLab->setEnabled(enable);
    // Only switching off empties lblMF. ClearBackupData does not touch that label.
    if (!enable) lblMF->clear();
}

void frmBackup::EnableRestoreOptions(const std::string& type, const std::string& name, const std::string& mf2004,
                                     const std::string& mf2010) {
    if (type == "J" || type == "M") {
        EnableJMRest(true);
        // Both marks at Yes give 2010 and the 2004 mark alone gives 2004. Anything else counts as
        // 1995, including a 2010 mark without the 2004 one.
        lblMF->setText(mf2004 == "Yes" && mf2010 == "Yes" ? QStringLiteral("2010")
                       : mf2004 == "Yes"                  ? QStringLiteral("2004")
                                                          : QStringLiteral("1995"));
        lblName->setText(toQt(name));
        // If this changes the text, CheckWDirEnable runs at once and may lock cbWDirs, which is
        // then enabled again below.
        txtName_->setText(toQt(name));
        lblType->setText(toQt(Backup::TypeWord(type)));
        cbWDirs->setEnabled(true);
        cbWDirs->show();
        Frame5->show();
        lblSuppDir->hide();
        return;
    }
    // An unknown type changes nothing, so lblType stays empty after ClearBackupData and RunRestore
    // has nothing to act on.
    if (type != "S" && type != "T") return;
    lblName->setText(type == "S" ? QStringLiteral("Supplemental Reference Data") : QStringLiteral("Section Templates"));
    lblType->setText(toQt(Backup::TypeWord(type)));
    // Templates go into a working directory, so the list is shown for them. The supplemental
    // reference file has one fixed folder, which lblSuppDir shows in its place.
    cbWDirs->setEnabled(type == "T");
    cbWDirs->setVisible(type == "T");
    for (QRadioButton* option : optOver) option->setEnabled(false);
    EnableJMRest(false);
    lblSuppDir->setVisible(type == "S");
}

void frmBackup::dirRestore_Change() {
    if (bLoading_) return;
    filRestore->SetPath(dirRestore->Path());
    Frame5->show();
    EnableJMRest(true);
    cbWDirs->setEnabled(true);
    // Must come before the old disk test, which fills the same labels and enables OK.
    ClearBackupData();
    OldDiskTest();
}

// A removable disk of an older version holds no information file, only its label.
void frmBackup::OldDiskTest() {
    const std::string folder = Lib::WithTrailingBackslash(dirRestore->Path());
    const std::string root = Lib::GetDriveFromPath(folder, true);
    if (win::FoldCase(folder) != win::FoldCase(root) || win::GetDriveType(root.c_str()) != win::DRIVE_REMOVABLE ||
        filRestore->count() > 0)
        return;
    std::string label = Lib::GetVolLabel(root), name, type;
    std::int16_t disk = 0;
    bool more = false;
    // Only the first disk of a set is accepted, and a label that cannot be read as a backup's ends
    // the test silently.
    if (!Backup::QMBLabelInfo(label, name, type, disk, more) || disk != 1) return;
    EnableRestoreOptions(type, name, "No", "No");
    lblFormat->setText(QStringLiteral("Normal"));
    lblTitle->setText(QStringLiteral("Not Available"));
    lblDate->setText(QStringLiteral("N/A"));
    lblTime->setText(QStringLiteral("N/A"));
    lblVersion->setText(QStringLiteral("Prior to 3.0"));
    lblSize->setText(QStringLiteral("Not Available"));
    lblMF->setText(QStringLiteral("1995"));
    iBackupSubType_ = Lib::GetSubType(folder);
    // No file is chosen in this case. The empty file name later tells the restore to identify the
    // disks by their labels.
    btnOK->setEnabled(true);
    ui::ShowMessage("The disk in drive " + win::LowerCase(root.substr(0, 2)) +
                        " appears to contain backup data from an older version of Quillmark.",
                    Startup::AppTitle(), win::MB_OK);
}

void frmBackup::drvRestore_Change() {
    try {
        dirRestore->SetPath(drvRestore->Drive());
        btnOK->setEnabled(true);
    } catch (const vb::Error& error) {
        btnOK->setEnabled(false);
        if (error.Number() != 68) return;
        ui::ShowMessage("Error. Drive " + drvRestore->Drive() + " is not available.", Startup::AppTitle(), win::MB_OK);
        // As on the backup page: go back to the folder's drive if it is a different one, else to
        // the program folder.
        if (!win::EqualNoCase(dirRestore->Path().substr(0, 2), drvRestore->Drive().substr(0, 2))) {
            drvRestore->SetDrive(dirRestore->Path());
        } else {
            drvRestore->SetDrive(Startup::Globals().sProgramFolder);
            dirRestore->SetPath(Startup::Globals().sProgramFolder);
        }
    }
}

void frmBackup::filRestore_Click() {
    TraceScope trace = Handler("filRestore_Click");
    if (filRestore->FileName().empty()) return;
    // Cleared before reading, so that a file which turns out unusable leaves no details of the
    // previous one and OK stays off.
    ClearBackupData();
    const std::string path = win::FoldCase(ChosenFilePath());
    // The file may have gone since the list was filled, so folder and list are set again and no
    // message is shown.
    if (!Lib::ExistsFile(path)) {
        dirRestore->SetPath(dirRestore->Path());
        filRestore->SetPath(dirRestore->Path());
        return;
    }
    try {
        std::string info;
        const std::string name = Backup::GetRestoreData(info, "Name", path, false);
        // The name is fetched first, and a file without one is turned away before any other value
        // is read.
        if (name.empty()) {
            ui::ShowMessage("Could not obtain required Quillmark backup data from the file " + path +
                                ".  This file may not be a Quillmark backup file.",
                            "Backup Data Not Found", win::MB_OK | win::MB_ICONINFORMATION);
            return;
        }
        // A restore begins with the first disk, so the information file must carry the count 1.
        if (Tools::GetMeta(info, "Count", path, false) != "1") {
            ui::ShowMessage(
                "This is not the first disk of this backup.  Please insert the first disk before continuing.",
                "First Disk Not Found", win::MB_OK | win::MB_ICONEXCLAMATION);
            filRestore->SetPath(dirRestore->Path());
            return;
        }
        lblName->setText(toQt(name));
        EnableRestoreOptions(Tools::GetMeta(info, "Type", path, true), name,
                             Tools::GetMeta(info, "MasterFormat 2004", path, false),
                             Tools::GetMeta(info, "MasterFormat 2010", path, false));
        // EnableRestoreOptions has just enabled cbWDirs, so the check runs again to lock it when
        // the name is already in use.
        CheckWDirEnable();
        lblFormat->setText(toQt(Tools::GetMeta(info, "Format", path, true)));
        lblTitle->setText(toQt(Tools::GetMeta(info, "Title", path, false)));
        lblDate->setText(toQt(Tools::GetMeta(info, "Date", path, false)));
        lblTime->setText(toQt(Tools::GetMeta(info, "Time", path, false)));
        lblVersion->setText(toQt(Tools::GetMeta(info, "Version", path, false)));
        lblSize->setText(toQt(Backup::SizeInWords(Tools::GetMeta(info, "Size", path, false))));
        const std::string subType = Tools::GetMeta(info, "SubType", path, true);
        // Accepts minus signs and digits, so -1 passes while an empty text or 1a throws. The
        // handler below then clears everything that was read.
        if (subType.empty() || subType.find_first_not_of("-0123456789") != std::string::npos) throw vb::Error(13);
        iBackupSubType_ = static_cast<std::int16_t>(std::atoi(subType.c_str()));
        // With E Mail chosen, OK needs an archive; for the other two actions either kind of file
        // will do.
        btnOK->setEnabled(!(optOver[2]->isChecked() && !ChosenIsZip()));
    } catch (const vb::Error& error) {
        // An error can come after some labels were filled, so they are emptied and OK is disabled
        // before the report.
        ClearBackupData();
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to read backup information in file " + path);
    }
}

void frmBackup::mnuRightFilDel_Click() {
    const std::string file = filRestore->FileName();
    if (file.empty()) return;
    // An information file is just one part of a normal backup, so the question says that the
    // others will remain. An archive gets no such note.
    const std::string note =
        win::FoldCase(Lib::GetFileExt(file)) == ".QMB"
            ? " (deleting this file will NOT delete other Quillmark files associated with this backup)"
            : "";
    if (ui::ShowMessage("Are you sure you want to delete the file " + file + note + "?", "Delete Backup File?",
                        win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return;
    Tools::DeleteFiles(ChosenFilePath(), 0, "");
    // The list is read again and the labels cleared, whether or not the deletion worked, so the
    // dialog does not offer a file that has gone.
    filRestore->SetPath(dirRestore->Path());
    ClearBackupData();
}

// Turns OK off only when E Mail is chosen without an archive, and on in the other cases.
void frmBackup::optOver_Click(int index) { btnOK->setEnabled(!(index == 2 && !ChosenIsZip())); }

namespace BackupForms {

// The form is returned before Form_Load has run, so values that it reads, such as sRestoreFolder
// and sRestoreFile, can still be set ahead of RunModal. The caller owns the form, and with it the
// callback.
std::unique_ptr<Backup::BackupForm> NewFrmBackup(std::function<bool(const std::string&)> mailBackup) {
    auto form = std::make_unique<frmBackup>();
    form->mailBackup = std::move(mailBackup);
    return form;
}

}  // namespace BackupForms
