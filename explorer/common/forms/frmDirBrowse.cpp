/*
 * Runs a dialog for picking a folder, or a file when the file list is enabled. The constructor
 * wires the controls and calls Form_Load; the start values a caller sets after that are applied by
 * Form_Activate at the first show. Choosing a drive moves the folder list, and a change of folder
 * passes its path on to the file list and the name box. OK takes the text of the name box, after
 * offering to create a missing folder, while a double-click on a file adds that file's name. Each
 * way out sets OK and hides the form, which ends exec.
 */
#include "explorer/common/forms/frmDirBrowse.h"

#include <QKeyEvent>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/common/forms/Twips.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/vb_error.h"

namespace {

using DebugTrace::TraceScope;

constexpr int kMaxPathChars = 128;
constexpr int kFirstTyped = 32;  // below: control characters such as Backspace (8)
constexpr int kDelete = 127;
constexpr int kPaste = 22;  // Ctrl+V
constexpr const char* kCreateTip = "To create a new folder, type the path into the Folder Name box, and select 'OK'";

TraceScope Handler(const char* name, std::int16_t level = 3) {
    return TraceScope(level, std::string("frmDirBrowse:Sub ") + name + "()");
}

// Reduces a path or a drive entry to its drive, so that "C:\Docs" and "c: [LABEL]" compare equal.
// Shorter text is returned whole, and empty text gives an empty result.
std::string FirstTwo(const std::string& text) { return win::FoldCase(text.substr(0, 2)); }

// Where a name goes among the sub-folders listed from offset on: after the last one
// that sorts before it; -1 when one of them has that name.
int PlaceOf(const DirListBox& list, int offset, const std::string& name) {
    const std::string folded = win::FoldCase(name);
    // Relies on the entries from offset on being in folded name order. With "alpha" at row 2 and
    // "delta" at row 3, "beta" passes "delta", stops at "alpha" and gets 3; a name before "alpha"
    // gets the offset, 2.
    for (int i = list.count() - 1; i >= offset; --i) {
        const std::string listed = win::FoldCase(list.EntryText(i));
        if (listed == folded) return -1;
        if (listed < folded) return i + 1;
    }
    return offset;
}

bool IsHiddenFolder(const win::WIN32_FIND_DATA& data, bool includeSystem) {
    constexpr win::DWORD kWanted = win::FILE_ATTRIBUTE_DIRECTORY | win::FILE_ATTRIBUTE_HIDDEN;
    // Both bits must be set, so a hidden file or a visible folder fails here.
    if ((data.dwFileAttributes & kWanted) != kWanted) return false;
    return includeSystem || (data.dwFileAttributes & win::FILE_ATTRIBUTE_SYSTEM) == 0;
}

}  // namespace

frmDirBrowse::frmDirBrowse(QWidget* parent) : QDialog(parent) {
    Twips::FixedDialog(this, QStringLiteral("Browse for Directory"), 5475, 4650);
    lblDrive = new QLabel("Dri&ve:", this);
    Drive1 = new DriveListBox(this);
    lblDir = new QLabel("&Directories", this);
    Dir1 = new DirListBox(this);
    File1 = new FileListBox(this);
    lblPath = new QLabel("Directory &Name:", this);
    txtPath = new QLineEdit(this);
    btnOK = new QPushButton("OK", this);
    btnCancel = new QPushButton("Cancel", this);
    btnHelp = new QPushButton("Help", this);
    setObjectName(QStringLiteral("frmDirBrowse"));
    const std::pair<QWidget*, const char*> named[] = {
        {lblDrive, "lblDrive"},   {Drive1, "Drive1"},   {lblDir, "lblDir"},   {Dir1, "Dir1"},
        {File1, "File1"},         {lblPath, "lblPath"}, {txtPath, "txtPath"}, {btnOK, "btnOK"},
        {btnCancel, "btnCancel"}, {btnHelp, "btnHelp"}};
    for (const auto& [widget, name] : named) widget->setObjectName(QString::fromLatin1(name));
    lblDrive->setBuddy(Drive1);
    lblDir->setBuddy(Dir1);
    lblPath->setBuddy(txtPath);
    Twips::Place(lblDrive, 120, 120, 3000, 255);
    Twips::Place(Drive1, 120, 390, 5175, 330);
    Twips::Place(lblDir, 120, 840, 3000, 255);
    Twips::Place(Dir1, 120, 1110, 2550, 2100);
    Twips::Place(File1, 2745, 1110, 2550, 2100);
    Twips::Place(lblPath, 120, 3330, 3000, 255);
    Twips::Place(txtPath, 120, 3600, 5175, 330);
    Twips::Place(btnOK, 900, 4080, 1125, 375);
    Twips::Place(btnCancel, 2145, 4080, 1125, 375);
    Twips::Place(btnHelp, 3390, 4080, 1125, 375);
    btnOK->setDefault(true);
    // The file list's enabled state is also the dialog's mode: disabled means a folder is wanted,
    // and btnOK_Click then checks that it exists. A caller that wants a file enables the list.
    File1->setEnabled(false);
    Drive1->onChange = [this] { Drive1_Change(); };
    Dir1->onChange = [this] { Dir1_Change(); };
    File1->onDblClick = [this] { File1_DblClick(); };
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    // Routes the box's focus and key events through eventFilter, so that no line edit subclass is
    // needed.
    txtPath->installEventFilter(this);
    Form_Load();
}

std::string frmDirBrowse::FormTitle() const { return ui::fromQt(windowTitle()); }

void frmDirBrowse::Form_Load() {
    TraceScope trace = Handler("Form_Load", 2);
    // Reset during construction, so a caller has to switch it on afterwards.
    ShowHiddenFolders_b_G = false;
    txtPath->setText(ui::toQt(Dir1->Path()));
    const QString tip = File1->isEnabled() ? QString() : QString(kCreateTip);
    lblPath->setToolTip(tip);
    txtPath->setToolTip(tip);
    activated_ = false;
}

void frmDirBrowse::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

// The folder-name box's focus and key events.
bool frmDirBrowse::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPath && event->type() == QEvent::FocusIn) txtPath_GotFocus();
    if (watched == txtPath && event->type() == QEvent::FocusOut) txtPath_LostFocus();
    if (watched == txtPath && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key before the box sees it. Keys without text, such as the
        // arrows, skip this check.
        if (!key->text().isEmpty()) return txtPath_KeyPress(key->text().at(0).unicode());
    }
    return QDialog::eventFilter(watched, event);
}

void frmDirBrowse::Form_Activate() {
    TraceScope trace = Handler("Form_Activate");
    // Showing the form again must not move the user back to the start folder.
    if (activated_) return;
    activated_ = true;
    try {
        // The drive goes first: changing it moves the folder list, which would undo a folder set
        // before it. Each has its own try block, so a drive that cannot be chosen does not keep
        // the folder from being tried.
        if (!driveErrChk.empty()) Drive1->SetDrive(driveErrChk);
    } catch (const vb::Error&) {
    }
    try {
        if (!dirErrChk.empty()) Dir1->SetPath(dirErrChk);
    } catch (const vb::Error&) {
    }
    // Comes last, because a change of folder rewrites the name box. A forced path on another drive
    // than the one now chosen is left out, so the box and the lists agree on the drive.
    if (!sForcePath.empty() && FirstTwo(Lib::GetDriveFromPath(sForcePath, false)) == FirstTwo(Drive1->Drive()))
        txtPath->setText(ui::toQt(sForcePath));
}

void frmDirBrowse::Drive1_Change() {
    TraceScope trace = Handler("Drive1_Change");
    try {
        Dir1->SetPath(Drive1->Drive());
    } catch (const vb::Error& error) {
        // Only a drive that is not ready is reported; after another error number the handler just
        // ends.
        if (error.Number() != 68) return;
        ui::ShowMessage("Error. Drive " + Drive1->Drive() + " is not available.", Startup::AppTitle(), win::MB_OK);
        try {
            // With e: chosen and the folder list on "C:\Docs", the drives differ and the drive
            // list goes back to c:. If both name the failed drive there is nothing to go back to,
            // so both lists move to the program folder. A VB error on this way back is dropped.
            if (FirstTwo(Drive1->Drive()) != FirstTwo(Dir1->Path())) {
                Drive1->SetDrive(Dir1->Path());
            } else {
                const std::string program = Startup::Globals().sProgramFolder;
                Drive1->SetDrive(program);
                Dir1->SetPath(program);
            }
        } catch (const vb::Error&) {
        }
    }
}

void frmDirBrowse::Dir1_Change() {
    TraceScope trace = Handler("Dir1_Change");
    // A fresh listing leaves hidden folders out, so they have to be added again after every change
    // of folder.
    if (ShowHiddenFolders_b_G) AddHiddenFolders(*Dir1, true);
    File1->SetPath(Dir1->Path());
    txtPath->setText(ui::toQt(Dir1->Path()));
}

void frmDirBrowse::File1_DblClick() {
    TraceScope trace = Handler("File1_DblClick");
    path = ui::fromQt(txtPath->text()) + "\\" + File1->FileName();
    OK = true;
    hide();
}

void frmDirBrowse::btnOK_Click() {
    TraceScope trace = Handler("btnOK_Click");
    const std::string folder = ui::fromQt(txtPath->text());
    // With bDoNotCreate set, a folder that does not exist is accepted as typed, so the caller must
    // be ready for a path that is not there.
    if (File1->isEnabled() || Lib::ExistsFolder(folder) || bDoNotCreate) return Accept();
    if (ui::ShowMessage("The specified folder does not exist.  Do you want to create it?", "Create Directory",
                        win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return;
    // Stays false when MkAllDirs throws, so an error and a plain refusal lead to the same message.
    bool made = false;
    try {
        made = FileIO::MkAllDirs(folder);
    } catch (const vb::Error&) {
    }
    if (made) return Accept();
    ui::ShowMessage("Unable to create new folder: " + folder + ".  You may not have sufficient privileges to do this.",
                    "Cannot Create Folder", win::MB_OK | win::MB_ICONEXCLAMATION);
    // The dialog stays open, with the name selected so that typing replaces it.
    txtPath->setFocus();
    Lib::SetSel(*txtPath);
}

void frmDirBrowse::Accept() {
    path = ui::fromQt(txtPath->text());
    OK = true;
    sForcePath.clear();
    hide();
}

void frmDirBrowse::btnCancel_Click() {
    TraceScope trace = Handler("btnCancel_Click");
    OK = false;
    sForcePath.clear();
    hide();
}

void frmDirBrowse::btnHelp_Click() {
    TraceScope trace = Handler("btnHelp_Click");
    QMHelp::DisplayHelp(ui::HandleOf(this), HelpID);
}

void frmDirBrowse::txtPath_GotFocus() {
    TraceScope trace = Handler("txtPath_GotFocus");
    Lib::SetSel(*txtPath);
}

void frmDirBrowse::txtPath_LostFocus() {
    TraceScope trace = Handler("txtPath_LostFocus");
    txtPath->setText(ui::toQt(textutil::TrimBlanks(ui::fromQt(txtPath->text()))));
}

// True when the key is refused: a character typed or pasted (Ctrl+V) into a full box.
// Keys that add nothing (Backspace, Delete, Tab, Enter for the default button, Escape)
// still work.
bool frmDirBrowse::txtPath_KeyPress(int key) {
    // Paste is named because its code, 22, lies below 32 although it adds text; Delete, 127, lies
    // above although it adds none. In a box of 128 characters "a" (97) is refused and Backspace
    // (8) passes.
    const bool adds = (key >= kFirstTyped && key != kDelete) || key == kPaste;
    return txtPath->text().size() >= kMaxPathChars && adds;
}

std::string frmDirBrowse::TruncateAtChar(const std::string& text, int code) {
    // find gives npos when the character is missing, and substr then returns everything.
    return text.substr(0, text.find(static_cast<char>(code)));
}

void frmDirBrowse::AddHiddenFolders(DirListBox& list, bool includeSystem) {
    namespace W = ExternalPrograms_Windows;
    std::string folder = list.Path();
    // A root already ends in a backslash: "C:\" is searched as "C:\*" and "C:\Docs" as
    // "C:\Docs\*".
    if (!folder.ends_with('\\')) folder += '\\';
    int count = 0;
    {
        TraceScope send(3, "ExternalPrograms_Windows : SendMessageAny_ZZZ (User32)");
        count = list.count();
    }
    // The entries above the sub-folders are the levels from the root down. For "C:\Docs" with 5
    // sub-folders the list holds 7 entries, so the offset is 2. It is worked out before the first
    // insertion, because count grows with each one.
    const int offset = count - list.ListCount();
    win::WIN32_FIND_DATA data{};
    const W::Long search = W::FindFirstFile_ZZ(folder + "*", data);
    // No search is open in this case, so there is nothing to close.
    if (static_cast<win::HANDLE>(search) == win::INVALID_HANDLE_VALUE) return;
    // The first match is already in data, so it is handled before FindNextFile_ZZ is called.
    do {
        // The string is built from the whole fixed-size buffer and then cut at the terminating
        // zero, which drops the leftover bytes behind it.
        const std::string name = TruncateAtChar(std::string(data.cFileName, sizeof data.cFileName), 0);
        // In a do-while loop continue jumps to the condition, so the search still moves on to the
        // next match.
        if (!IsHiddenFolder(data, includeSystem) || name == "." || name == "..") continue;
        const int place = PlaceOf(list, offset, name);
        // A place of -1 means the name is already listed, so running this twice on one listing
        // adds nothing twice.
        if (place >= 0) list.InsertEntry(place, name);
    } while (W::FindNextFile_ZZ(search, data) != 0);
    W::FindClose_ZZ(search);
}
