/*
 * Runs the dialog that names a copy of the source project and starts the copying. The constructor
 * only lays out the controls; Form_Load, called separately, fills the folder list and fits the
 * wording to the project's type. The OK button builds the shared target record, Refused checks it,
 * a question confirms it, and Duplicate copies and closes. A refusal or a No leaves the dialog
 * open for another try. The source and target records are shared state, so the target keeps its
 * values after the dialog ends.
 */
#include "explorer/sections/forms/frmDuplicate.h"

#include <QKeyEvent>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Screen.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

using DebugTrace::TraceScope;

namespace {

constexpr int kHelpContext = 3700;
constexpr int kMaxName = 16;

std::string TypeWord() { return Lib::ProjType(Projects::SourceProj(), false); }

void Inform(const std::string& text) {
    ui::ShowMessage(text, Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
}

bool Asked(const std::string& question) {
    return ui::ShowMessage(question, Startup::AppTitle(), win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

}  // namespace

frmDuplicate::frmDuplicate()
    : frameEnter(new QGroupBox(QStringLiteral("Enter New Project Information"), this)),
      lblNPName(new QLabel(QStringLiteral("New Project &Name:"), frameEnter)),
      txtName(new QLineEdit(frameEnter)),
      lblNPDirectory(new QLabel(QStringLiteral("Working &Directory:"), frameEnter)),
      cmbWDirs(new QComboBox(frameEnter)),
      ckbConnect(new QCheckBox(QStringLiteral("Connect Master"), frameEnter)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      btnHelp(new QPushButton(QStringLiteral("Help"), this)) {
    Twips::FixedDialog(this, QStringLiteral("Duplicate Project: Name"), 5280, 2760);
    Twips::Place(frameEnter, 120, 60, 5040, 1980);
    Twips::Place(lblNPName, 120, 300, 1800, 255);
    Twips::Place(txtName, 1920, 270, 2940, 315);
    Twips::Place(lblNPDirectory, 120, 720, 1800, 255);
    Twips::Place(cmbWDirs, 1920, 690, 2940, 315);
    Twips::Place(ckbConnect, 1920, 1140, 2940, 255);
    Twips::Place(btnOK, 1320, 2220, 1140, 375);
    Twips::Place(btnCancel, 2640, 2220, 1140, 375);
    Twips::Place(btnHelp, 3960, 2220, 1140, 375);
    lblNPName->setBuddy(txtName);
    lblNPDirectory->setBuddy(cmbWDirs);
    txtName->setMaxLength(kMaxName);
    // Lets eventFilter see the name box's keys and focus changes before the box handles them.
    txtName->installEventFilter(this);
    ckbConnect->setVisible(false);
    btnOK->setDefault(true);
    // Matches the empty name box; txtName_Change enables the button once there is text.
    btnOK->setEnabled(false);
    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    FormNames::Name(*this, "frmDuplicate",
                    {{frameEnter, "frameEnter"},
                     {lblNPName, "lblNPName"},
                     {txtName, "txtName"},
                     {lblNPDirectory, "lblNPDirectory"},
                     {cmbWDirs, "cmbWDirs"},
                     {ckbConnect, "ckbConnect"},
                     {btnOK, "btnOK"},
                     {btnCancel, "btnCancel"},
                     {btnHelp, "btnHelp"}});
}

std::string frmDuplicate::FormTitle() const { return ui::fromQt(windowTitle()); }

void frmDuplicate::Form_Load() {
    TraceScope trace(2, "frmDuplicate:Sub Form_Load()");
    OK = false;
    const ProjRec& source = Projects::SourceProj();
    setWindowTitle(ui::toQt("Duplicate " + TypeWord() + ": " + source.Name));
    frameEnter->setTitle(ui::toQt("Enter New " + TypeWord() + " Information"));
    lblNPName->setText(ui::toQt("New " + Lib::ProjType(source, true) + "Name:"));
    // Only a master can be connected, so for other types the box stays hidden and unchecked as the
    // constructor left it.
    if (source.PType == Projects::kMaster) {
        ckbConnect->setVisible(true);
        ckbConnect->setChecked(true);
    }
    cmbWDirs->clear();
    for (const std::string& folder : Projects::gWorkDirs()) cmbWDirs->addItem(ui::toQt(folder));
    std::string path;
    std::int32_t pType = 0;
    // Starts the list on the source's own working directory; path and pType are only there for the
    // call and are not read afterwards.
    Lib::SetComboItem(*cmbWDirs, Lib::TrimProjPathToWDir(Lib::QmWorkDir(source, path, pType, true)));
}

void frmDuplicate::txtName_Change() {
    TraceScope trace(3, "frmDuplicate:Sub txtName_Change()");
    btnOK->setEnabled(!txtName->text().isEmpty());
}

int frmDuplicate::txtName_KeyPress(int keyAscii) {
    TraceScope trace(3, "frmDuplicate:Sub txtName_KeyPress()");
    const int taken = Lib::ValidProjNameCharacter(static_cast<std::int16_t>(keyAscii));
    if (taken == 0) Inform("Project Names may only contain letters and numbers and can not contain spaces.");
    return taken;
}

void frmDuplicate::txtName_LostFocus() {
    TraceScope trace(3, "frmDuplicate:Sub txtName_LostFocus()");
    // Setting a text that differs fires txtName_Change, so a name trimmed to nothing disables OK
    // again.
    txtName->setText(ui::toQt(Print::MyTrim(ui::fromQt(txtName->text()))));
}

// Typed characters go through the key filter; focus selects the text, leaving trims it.
bool frmDuplicate::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtName) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) Lib::SetSel(*txtName);
    if (event->type() == QEvent::FocusOut) txtName_LostFocus();
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Keys without text, such as the arrows, and control characters below 32, such as Backspace
    // (8), go to the box as usual. Ctrl+V arrives as 22 and passes too, so pasted text is first
    // checked when Refused looks at the whole name.
    if (typed.isEmpty() || typed.at(0).unicode() < 32) return QDialog::eventFilter(watched, event);
    const int taken = txtName_KeyPress(typed.at(0).unicode());
    // Inserts what the filter answered, which need not be the key typed. Returning true then keeps
    // the box from handling the key itself and entering it twice.
    if (taken != 0) txtName->insert(QString(QChar(taken)));
    return true;
}

// Says why the name cannot be taken; false when it can.
bool frmDuplicate::Refused(const std::string& name) {
    // Relies on btnOK_Click having filled the target's path and type for this same name.
    const ProjRec& target = Projects::TargetProj();
    const std::string workDir = ui::fromQt(cmbWDirs->currentText());
    std::string message;
    std::int32_t pType = 0;
    std::string workFolder;
    std::string projPath;
    // The first check that fails supplies the message. An existing folder refuses a job outright,
    // but another type only when the folder holds pull.tbl; without that file the name passes here
    // and btnOK_Click asks about overwriting.
    if (!Lib::ValidProjName(name)) {
        message = name + " is not a valid " + TypeWord() +
                  " name.\r\n\r\nPlease enter a new name. Click Help for rules on valid names.";
    } else if (Lib::ProjNameInUse(name, true, pType, workFolder, projPath) != 0) {
        message = name + " is already being used.\r\n\r\nPlease enter a new " + TypeWord() + " name.";
    } else if (Lib::ExistsFolder(target.path) &&
               (target.PType == Projects::kJob || Lib::ExistsFile(target.path + "\\pull.tbl"))) {
        message = TypeWord() + " " + name +
                  (target.PType == Projects::kJob ? " already exists in " : " already exists in working directory ") +
                  win::FoldCase(workDir) + ".\r\n\r\nPlease choose a new Project Name or Working Directory.";
    }
    if (message.empty()) return false;
    Inform(message);
    txtName->setFocus();
    return true;
}

void frmDuplicate::Duplicate(bool overwriting) {
    // Set before the copying starts, so it tells that the user agreed, not that the copy
    // succeeded.
    OK = true;
    Screen::SetMousePointer(Screen::vbHourglass);
    ProjRec& target = Projects::TargetProj();
    // Must come before the copying, or it would delete the new files as well.
    if (overwriting) Tools::DeleteFiles(target.path, 0, "");
    FileIO::DuplicateProject(Projects::SourceProj(), target);
    if (target.PType == Projects::kMaster && ckbConnect->isChecked()) {
        // The path is put in lower case before it is saved and added to the connected masters, so
        // both get the same spelling; when overwriting, it stays as btnOK_Click built it.
        if (!overwriting) target.path = win::LowerCase(target.path);
        FileIO::SaveMasterInfo(target.path);
        Projects::gCnMasters()->Add(target.path, target.path, win::FoldCase(Print::MyTrim(target.Name)));
    }
    Screen::SetMousePointer(Screen::vbDefault);
    done(QDialog::Accepted);
}

void frmDuplicate::btnOK_Click() {
    TraceScope trace(3, "frmDuplicate:Sub btnOK_Click()");
    const ProjRec& source = Projects::SourceProj();
    const std::string name = ui::fromQt(txtName->text());
    ProjRec& target = Projects::TargetProj();
    // Clears what an earlier refused or declined try left behind. The record has to be filled
    // before Refused runs, since the checks read it.
    target = {};
    target.Name = name;
    target.PType = source.PType;
    target.Title = source.Title;
    target.SecCount = source.SecCount;
    // For the working directory "C:\Work" and the name "ABC", a job gets "C:\Work\Jobs\ABC" and
    // any other type "C:\Work\Masters\ABC".
    target.path =
        ui::fromQt(cmbWDirs->currentText()) + (source.PType == Projects::kJob ? "\\Jobs\\" : "\\Masters\\") + name;
    if (Refused(name)) return;
    const std::string sourceName = win::FoldCase(source.Name);
    // Refused has already turned down a job whose folder exists, so this is the case of another
    // type's folder without pull.tbl. A No ends the click here, without the plain question below.
    if (Lib::ExistsFolder(target.path)) {
        if (Asked("Folder " + target.path +
                  " already exists.  Any existing files will be deleted. Do you still want "
                  "to duplicate " +
                  sourceName + " as " + name + " in this folder?"))
            Duplicate(true);
        return;
    }
    if (Asked("Duplicate " + sourceName + " as " + name + "?")) Duplicate(false);
}

void frmDuplicate::btnCancel_Click() {
    TraceScope trace(3, "frmDuplicate:Sub btnCancel_Click()");
    // Closing with Escape does not pass through here; OK is then still false from Form_Load.
    OK = false;
    done(QDialog::Rejected);
}

void frmDuplicate::btnHelp_Click() {
    TraceScope trace(3, "frmDuplicate:Sub btnHelp_Click()");
    QMHelp::DisplayHelp(ui::HandleOf(this), kHelpContext);
}
