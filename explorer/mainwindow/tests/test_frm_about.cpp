// The About box offscreen: its texts from the start-up values, OK, the update check that
// may close it, the system information program looked up in the registry; and the Qt forms
// registered behind the project commands' makers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "explorer/base/StartupGlobals.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/mainwindow/MainDownloads.h"
#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/forms/ProjectFormsQt.h"
#include "explorer/mainwindow/forms/frmAbout.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/sections/forms/frmDuplicate.h"
#include "platform/desktop_apps.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/registry.h"
#include "testkit/program_runner.h"
#include "testkit/scoped_env.h"

namespace {

// Runs the About box on fixed start-up values inside the sandbox. SetUp keeps copies of the
// process-wide globals and download calls, which the tests then change freely, and TearDown puts
// them back. The helpers write registry values and desktop entries for the system information
// lookup, and read back what a started program recorded.
class AboutBox : public formstest::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        // Copied before the assignments below, so that TearDown restores the values from before
        // the test.
        saved_ = Startup::Globals();
        savedCalls_ = MainWindow::Downloads();
        Startup::Globals().sVersion = "4.5.0.887";
        Startup::Globals().sProgramFolder = "C:\\Program Files\\Quillmark";
        Startup::Globals().iCopyrightYear = 2009;
        // Only the sandbox's desktop entries count, never the machine's.
        env_.Set("XDG_DATA_DIRS", (box.Root() / "share").string());
    }
    void TearDown() override {
        Startup::Globals() = saved_;
        // This also drops a replaced call that refers to local variables of a finished test.
        MainWindow::Downloads() = savedCalls_;
        FormsTest::TearDown();
    }
    static std::string Text(const QLabel* label) { return ui::fromQt(label->text()); }
    // A desktop entry whose program records what it was started with.
    void Entry(const std::filesystem::path& folder, const std::string& id, const std::string& keys) const {
        // The given keys land in the [Desktop Entry] group. The second group names the System and
        // Monitor categories on purpose: a reader that ignored group headings would accept every
        // entry written here. The quoted path, the id and %U give the Exec line something to
        // unquote, to pass on and to leave out.
        testkit::Sandbox::WriteHost(folder / "applications" / (id + ".desktop"),
                                    "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=\"" +
                                        (testkit::TestProgramFolder() / "echo_args").string() + "\" " + id + " %U\n" +
                                        keys + "\n[Other Group]\nCategories=System;Monitor;\n");
    }
    // The user's data folder, searched before the machine-wide one that Share gives.
    std::filesystem::path Data() const { return box.Root() / "data"; }
    std::filesystem::path Share() const { return box.Root() / "share"; }
    // What the started program recorded, once it has written all of it.
    std::string Started() const {
        const auto recorded = [this] {
            // Empty until the program has created its file, which keeps the wait below going.
            return std::filesystem::exists(echo_) ? testkit::Sandbox::ReadHost(echo_) : std::string();
        };
        // Waits up to 500 times 10 ms, about 5 seconds, for the "line" entry that follows the
        // arguments. qWait keeps Qt's events running meanwhile. After that the text is returned as
        // it is, and the caller's check fails with it.
        for (int i = 0; i < 500 && recorded().find("\nline ") == std::string::npos; ++i) QTest::qWait(10);
        return recorded();
    }

    ScopedEnv env_;
    // A test must set this, and QM_ECHO_OUT to the same path, before it calls Started.
    std::filesystem::path echo_;
    static void MachineValue(const char* key, const char* name, const std::string& value) {
        win::HKEY created = 0;
        ASSERT_EQ(win::RegCreateKey(win::HKEY_LOCAL_MACHINE, key, &created), 0);
        // The size counts the closing NUL, which belongs to the data of a REG_SZ value.
        ASSERT_EQ(win::RegSetValueEx(created, name, 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(value.c_str()),
                                     static_cast<win::DWORD>(value.size() + 1)),
                  0);
        win::RegCloseKey(created);
    }

private:
    StartupGlobals saved_;
    MainWindow::DownloadCalls savedCalls_;
};

TEST_F(AboutBox, ShowsTheTitleVersionInstallPathAndCopyright) {
    frmAbout about;
    EXPECT_EQ(about.FormName(), "frmAbout");
    EXPECT_EQ(ui::fromQt(about.windowTitle()), "About Quillmark");
    EXPECT_EQ(about.size(), QSize(374, 255));
    EXPECT_EQ(Text(about.lblTitle), "Quillmark");
    EXPECT_TRUE(about.lblTitle->font().bold());
    EXPECT_EQ(about.lblTitle->font().pointSizeF(), 13.5);
    EXPECT_EQ(Text(about.lblDescription), "The next-generation specification writing and production software system.");
    EXPECT_EQ(Text(about.lblVersion), "Version 4.5.0.887");
    EXPECT_EQ(Text(about.Label2), "Install Path:");
    EXPECT_EQ(Text(about.lblFileDesc), "C:\\Program Files\\Quillmark");
    // The sign is the single byte A9, as in the Windows code page, and the blank after it ends the
    // hex escape. The second year comes from iCopyrightYear, set to 2009 in SetUp.
    EXPECT_EQ(Text(about.lblCopyRight), "Copyright \xA9 1996-2009 Quillmark Software");
    EXPECT_FALSE(Text(about.lblDisclaimer).empty());
    EXPECT_EQ(ui::fromQt(about.btnChkVer->text()), "Check QM Version...");
    EXPECT_EQ(ui::fromQt(about.cmdOK->text()), "OK");
    EXPECT_EQ(ui::fromQt(about.cmdSysInfo->text()), "&System Info...");
    EXPECT_TRUE(about.cmdOK->isDefault());
}

TEST_F(AboutBox, OkAndEscapeClose) {
    frmAbout about;
    about.show();
    about.cmdOK->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
    about.show();
    // Stands for the Escape key, which QDialog answers by calling reject.
    about.reject();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutBox, TheVersionCheckAlwaysShowsItsAnswerAndAPendingDownloadCloses) {
    std::vector<std::string> calls;
    bool pending = false;
    MainWindow::Downloads().CheckSoftwareVersion = [&](win::HWND, bool alwaysShow, bool unattended, bool progress) {
        // Turns the flags into a word for each call. A plain "always" means that alwaysShow was
        // true and the other two false.
        calls.push_back(std::string(alwaysShow ? "always" : "asked") + (unattended ? " masters" : "") +
                        (progress ? " progress" : ""));
        return pending;
    };
    frmAbout about;
    about.show();
    about.btnChkVer->click();
    EXPECT_TRUE(about.isVisible());
    // The lambda holds pending by reference, so the same button now gets true: the first click
    // left the box open, this one closes it.
    pending = true;
    about.btnChkVer->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(calls, (std::vector<std::string>{"always", "always"}));
}

TEST_F(AboutBox, NoSystemInformationProgramIsSaid) {
    // The value names a folder that holds no MSINFO32.EXE, so the lookup gives an empty string.
    MachineValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", "C:\\Tools");
    EXPECT_EQ(frmAbout::SysInfoProgram(), "");
    // The answer has to be queued before the click, because the message appears while the click is
    // being handled.
    box.Ui().AnswerMessage(win::IDOK, "System Information Is Unavailable At This Time");
    frmAbout about;
    about.cmdSysInfo->click();
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "Quillmark");
}

TEST_F(AboutBox, TheProgramIsFoundByEitherRegistryValue) {
    std::filesystem::create_directories(box.HostOf("C:\\Tools"));
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Tools\\MSINFO32.EXE"), "");
    MachineValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", "C:\\Tools");
    // This value is a folder: the program's name is added to it, and the file must exist.
    EXPECT_EQ(frmAbout::SysInfoProgram(), "C:\\Tools\\MSINFO32.EXE");
    MachineValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", "C:\\Missing\\msinfo32.exe");
    // The PATH value is a complete file name and wins over the folder, which is still set. It is
    // returned although the test creates no such file, so the failure shows up when the program is
    // started.
    EXPECT_EQ(frmAbout::SysInfoProgram(), "C:\\Missing\\msinfo32.exe");
    box.Ui().AnswerMessage(win::IDOK, "System Information Is Unavailable At This Time");
    frmAbout::StartSysInfo();
}

// Without a registry value: a known program's entry before one of the category, the
// machine-wide folders after the user's, hidden entries never; the entry's Exec line started
// without its field codes.
TEST_F(AboutBox, TheDesktopsSystemInformationProgramIsStartedFromItsEntry) {
    echo_ = box.Root() / "echo.txt";
    env_.Set("QM_ECHO_OUT", echo_.string());
    // With no known program present, the entry is chosen by its categories, System and Monitor.
    Entry(Data(), "aaa-monitor", "Categories=System;Monitor;");
    EXPECT_EQ(win::SystemInformationEntry(), win::WindowsPath(Data() / "applications" / "aaa-monitor.desktop"));
    // The user's hardinfo is hidden and is passed over, so the machine-wide one is found. It also
    // beats aaa-monitor, which matches by category alone, and lshw-gtk beside it.
    Entry(Data(), "hardinfo", "Categories=System;\nNoDisplay=true");
    Entry(Share(), "hardinfo", "Categories=System;");
    Entry(Share(), "lshw-gtk", "Categories=System;");
    EXPECT_EQ(win::SystemInformationEntry(), win::WindowsPath(Share() / "applications" / "hardinfo.desktop"));
    frmAbout about;
    about.show();
    QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
    const std::string started = Started();
    // The id is the sole argument recorded, so %U was removed and not passed on as text.
    EXPECT_NE(started.find("arg hardinfo\nline hardinfo\n"), std::string::npos) << started;
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(AboutBox, AnEntryOfOtherCategoriesIsNoSystemInformationProgram) {
    // System without Monitor is not enough, and the second entry has both categories but is
    // hidden. Neither counts, so the message appears.
    Entry(Data(), "viewer", "Categories=System;Viewer;");
    Entry(Data(), "hidden-monitor", "Categories=System;Monitor;\nHidden=true");
    EXPECT_EQ(win::SystemInformationEntry(), "");
    box.Ui().AnswerMessage(win::IDOK, "System Information Is Unavailable At This Time");
    frmAbout about;
    about.show();
    QTest::mouseClick(about.cmdSysInfo, Qt::LeftButton);
}

TEST_F(AboutBox, TheRegisteredMakersGiveTheQtFormsAndTheDuplicateDialogLoadsItsSource) {
    ProjectFormsQt::RegisterProjectForms();
    EXPECT_NE(dynamic_cast<frmAbout*>(ProjectForms::NewAbout().get()), nullptr);
    // Set before the dialog is made, because its title is built from this project's type and name.
    Projects::SourceProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\JOBS\\HOSPITAL"};
    std::string title;
    // Queued before RunModal, which does not return until the dialog closes. The timer fires in
    // the dialog's own event loop, reads the title and presses Cancel.
    QTimer::singleShot(0, [&title] {
        auto* dialog = dynamic_cast<frmDuplicate*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = ui::fromQt(dialog->windowTitle());
        dialog->btnCancel->click();
    });
    const std::unique_ptr<ProjectForms::DuplicateForm> duplicate = ProjectForms::NewDuplicate();
    EXPECT_EQ(duplicate->RunModal(), QDialog::Rejected);
    EXPECT_FALSE(duplicate->OK);
    EXPECT_EQ(title, "Duplicate Job: HOSPITAL");
    // Takes the Qt makers out again, since the registration would otherwise outlast this test.
    ProjectForms::RegisterMakers({});
}

}  // namespace
