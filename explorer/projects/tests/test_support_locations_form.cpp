// The folder browser behind the choice of a support-file place: frmDirBrowse loaded as
// the request says and its answer handed back.
#include <gtest/gtest.h>

#include <string>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/forms/frmDirBrowse.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/forms/SupportLocationsBrowser.h"
#include "platform/cp1252.h"
#include "platform/state.h"
#include "testkit/program_runner.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Runs the path change through the real frmDirBrowse instead of a stub, with a scripted handler in
// the user's place.
class BrowserForm : public formstest::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        env_.Set("QM_PROGRAM_DIR", testkit::BuiltProgramFolder().string());
        win::ResetPlatformState();
        Startup::Globals() = StartupGlobals{};
        Startup::Globals().sWindowsFolder = "C:\\WINDOWS";
        fs::create_directories(box.HostOf("C:\\WINDOWS"));
        // This folder has to exist; otherwise the request would fall back to the Windows folder
        // and the form would open there.
        fs::create_directories(box.HostOf("C:\\REFS"));
        Tools::QMSaveSetting("Quillmark", "Settings", "Supp Ref Path", "C:\\Refs\\supp.ref");
        // Registers the form-based browser with Lib, which is how ChangeSuppRefPath reaches the
        // form. TearDown removes it again so that it does not carry over into other tests.
        ProjectsForms::InstallDirBrowser();
    }
    void TearDown() override {
        Lib::SetDirBrowser(nullptr);
        FormsTest::TearDown();
    }
    ScopedEnv env_;
};

TEST_F(BrowserForm, OpensOnTheCurrentPlaceWithTheFileListDisabled) {
    // The handler runs when the form is shown: it first checks what the request put into the form,
    // then fills in the answer.
    box.Ui().AnswerForm("frmDirBrowse", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmDirBrowse&>(f);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Specify New Supplemental Reference File Folder"));
        EXPECT_TRUE(form.ShowHiddenFolders_b_G);
        EXPECT_EQ(form.dirErrChk, "C:\\REFS");
        EXPECT_EQ(form.driveErrChk, "c:\\");
        EXPECT_EQ(form.sForcePath, "");
        EXPECT_FALSE(form.File1->isEnabled());
        EXPECT_EQ(form.File1->Pattern(), ".");
        EXPECT_TRUE(win::EqualNoCase(form.Dir1->Path(), "C:\\REFS"));
        // OK and path carry the choice back to the caller, which upper-cases the folder and
        // appends the current file name.
        form.OK = true;
        form.path = "c:\\new\\";
        return 1;
    });
    EXPECT_EQ(Lib::ChangeSuppRefPath(false), "C:\\NEW\\SUPP.REF");
}

TEST_F(BrowserForm, CancelChoosesNothing) {
    box.Ui().AnswerForm("frmDirBrowse", [](ui::ModalForm& f) {
        // With OK false the browser reports no choice, so the caller gets an empty path.
        dynamic_cast<frmDirBrowse&>(f).OK = false;
        return 0;
    });
    EXPECT_EQ(Lib::ChangeSuppRefPath(false), "");
}

}  // namespace
