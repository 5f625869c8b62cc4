/*
 * Draws the About box at fixed positions in twips, fills it from the start-up globals and connects
 * its buttons. The constructor creates, places and connects the controls and calls Form_Load last,
 * when the labels it fills exist. StartSysInfo tries the program named by the registry, then the
 * desktop's entry, and shows a message when neither starts. It needs no open box, being static.
 */
#include "explorer/mainwindow/forms/frmAbout.h"

#include <QApplication>
#include <QStyle>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/mainwindow/MainDownloads.h"
#include "platform/desktop_apps.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui.h"

namespace {

constexpr const char* kFirstYear = "1996";

// The parent owns the label and deletes it. Word wrap lets the long description and disclaimer run
// over several lines within the size given by Twips::Place.
QLabel* Label(QWidget* parent, const char* name, const char* caption = "") {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A white line over a grey inset line, as the form's separators are drawn.
QFrame* Separator(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    line->setMidLineWidth(0);
    return line;
}

}  // namespace

// QDialog is built before the members, so the controls can take this dialog as their parent in the
// initializer list.
frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent),
      picIcon(Label(this, "picIcon")),
      lblTitle(Label(this, "lblTitle")),
      lblDescription(
          Label(this, "lblDescription", "The next-generation specification writing and production software system.")),
      lblVersion(Label(this, "lblVersion")),
      Line1(Separator(this, "Line1")),
      Line2(Separator(this, "Line2")),
      Label2(Label(this, "Label2", "Install Path:")),
      lblFileDesc(Label(this, "lblFileDesc")),
      lblCopyRight(Label(this, "lblCopyRight")),
      lblDisclaimer(Label(this, "lblDisclaimer",
                          "This program is protected by copyright law and international treaties. Copying or "
                          "distributing it, or any part of it, without permission is not allowed.")),
      btnChkVer(Button(this, "btnChkVer", "Check QM Version...")),
      cmdOK(Button(this, "cmdOK", "OK")),
      cmdSysInfo(Button(this, "cmdSysInfo", "&System Info...")) {
    setObjectName(QStringLiteral("frmAbout"));
    Twips::FixedDialog(this, QStringLiteral("About Quillmark"), 5610, 3825);
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32));
    QFont title = font();
    title.setPointSizeF(13.5);
    title.setBold(true);
    lblTitle->setFont(title);
    // The numbers are left, top, width and height in twips. Label2 starts at 255 and is 1000 wide,
    // so it ends at 1255, just before the path at 1260.
    Twips::Place(picIcon, 240, 240, 540, 540);
    Twips::Place(lblTitle, 1050, 240, 4200, 480);
    Twips::Place(lblDescription, 1050, 780, 4200, 420);
    Twips::Place(lblVersion, 1050, 1260, 4200, 225);
    Twips::Place(Line1, 105, 1560, 5310, 30);
    Twips::Place(Label2, 255, 1680, 1000, 225);
    Twips::Place(lblFileDesc, 1260, 1680, 4200, 225);
    Twips::Place(lblCopyRight, 255, 1980, 5100, 225);
    Twips::Place(Line2, 105, 2280, 5310, 30);
    Twips::Place(lblDisclaimer, 255, 2400, 3600, 1200);
    Twips::Place(btnChkVer, 3780, 2400, 1680, 345);
    Twips::Place(cmdOK, 3960, 2820, 1500, 345);
    Twips::Place(cmdSysInfo, 3960, 3240, 1500, 345);
    // Enter presses the default button, so it closes the box.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, [] { StartSysInfo(); });
    connect(btnChkVer, &QPushButton::clicked, this, [this] { btnChkVer_Click(); });
    Form_Load();
}

void frmAbout::Form_Load() {
    const StartupGlobals& g = Startup::Globals();
    lblTitle->setText(ui::toQt(Startup::AppTitle()));
    lblVersion->setText(ui::toQt("Version " + g.sVersion));
    lblFileDesc->setText(ui::toQt(g.sProgramFolder));
    lblCopyRight->setText(ui::toQt(std::string("Copyright \xA9 ") + kFirstYear + "-" +
                                   std::to_string(g.iCopyrightYear) + " Quillmark Software"));
}

void frmAbout::btnChkVer_Click() {
    DebugTrace::TraceScope trace(3, "frmAbout:Sub btnChkVer_Click");
    // A master download pending or finished: the About box has done its part.
    if (MainWindow::Downloads().CheckSoftwareVersion(ui::HandleOf(this), true, false, false)) accept();
}

std::string frmAbout::SysInfoProgram() {
    std::string program;
    // This value names the program itself and is returned without looking for the file.
    if (Tools::GetKeyValue(static_cast<std::int32_t>(win::HKEY_LOCAL_MACHINE),
                           "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", program))
        return program;
    std::string folder;
    // This value names a folder, so the program's name is added and the file must exist: C:\Info
    // gives C:\Info\MSINFO32.EXE.
    if (Tools::GetKeyValue(static_cast<std::int32_t>(win::HKEY_LOCAL_MACHINE),
                           "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", folder) &&
        Lib::ExistsFile(folder + "\\MSINFO32.EXE"))
        return folder + "\\MSINFO32.EXE";
    return {};
}

void frmAbout::StartSysInfo() {
    DebugTrace::TraceScope trace(3, "frmAbout:Sub StartSysInfo");
    // The registry's program goes first; one that is named but does not start still leads on to
    // the desktop's entry.
    if (StartRegisteredSysInfo()) return;
    // Where the registry names none, the desktop's own system information program.
    const std::string entry = win::SystemInformationEntry();
    if (!entry.empty() && win::StartDesktopEntry(entry)) return;
    ui::ShowMessage("System Information Is Unavailable At This Time", Startup::AppTitle(), win::MB_OK);
}

bool frmAbout::StartRegisteredSysInfo() {
    const std::string program = SysInfoProgram();
    // An empty name is not started at all and counts as a failure, like a start that gives no
    // handle.
    const win::HANDLE process = program.empty() ? 0 : win::StartProgram(program, {});
    // Nobody waits for the program, so its handle is closed at once to avoid a leak; the program
    // runs on. The return below compares the handle's value and does not use the handle.
    if (process != 0) win::CloseHandle(process);
    return process != 0;
}
