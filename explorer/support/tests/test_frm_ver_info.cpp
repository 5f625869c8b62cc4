// The version dialog offscreen, driven through its controls: the boxes preset from the
// check's flags and the start-up setting, the two web pages excluding each other, OK and
// Cancel, a master download refused for a read-only RVDM master (a box once shown, silent
// while presetting), and the spare message lines taken out of the layout.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

#include "explorer/common/forms/Twips.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/sections/tests/screenshot.h"
#include "explorer/support/forms/frmVerInfo.h"
#include "explorer/support/tests/qt_forms.h"
#include "explorer/support/tests/support_fixture.h"
#include "platform/qt/qt_text.h"

namespace {

using SupportForms::frmVerInfo;

// Two lines joined by a carriage return and line feed. The label must show them unchanged.
constexpr const char* kMessage =
    "Your Quillmark software (version 4.1.0.610) is older than the current web release (version 4.2.0.1).\r\n"
    "You are not currently using a RVDM Master.";

// Fixture that opens the version dialog with chosen flags and reads its five boxes back as one
// short text, so that a single comparison covers both ticks and greying.
class SupportFrmVerInfo : public fileops_test::FileTest {
protected:
    void TearDown() override {
        form.reset();
        FileTest::TearDown();
    }
    // The order is Form_Load, then the caller's flags, then show, and the boxes are preset from
    // those flags. Each call destroys the form made before, so a reference from an earlier call
    // must not be used afterwards.
    frmVerInfo& Shown(bool readme, bool web, bool getRvdm, std::int16_t lines = 0) {
        form = std::make_unique<frmVerInfo>();
        form->Form_Load();
        form->sVerStr = kMessage;
        form->bReadme = readme;
        form->bWeb = web;
        form->bGetRVDM = getRvdm;
        form->iAdjustLines = lines;
        form->show();
        return *form;
    }
    // One mark for each box in the order release, web, KELDOR, RVDM, check for newer: x for
    // ticked, - for clear, with a g added when greyed. "x x - x x " means that only KELDOR is
    // clear and none is greyed.
    static std::string States(const frmVerInfo& f) {
        std::string text;
        for (const QCheckBox* box : {f.chkRel_, f.chkWeb_, f.chkKELDOR_, f.chkRVDM_, f.chkCheckNewer_})
            text += std::string(box->isChecked() ? "x" : "-") + (box->isEnabled() ? "" : "g") + " ";
        return text;
    }
    static std::string Setting() {
        return Tools::QMGetSetting(Tools::kAppName, "Settings", "Check For New Software", "unset");
    }
    // The connected RVDM master on a read-only drive.
    void ConnectReadOnlyMaster() {
        // The master's folder needs the drive, and ReadMasters comes last because it takes in the
        // setting just stored.
        box.AddDrive('E', {.readOnly = true});
        MakeFolder("E:\\RVDM");
        Tools::QMSaveSetting(Tools::kAppName, "Masters", "RVDM", "E:\\RVDM,n,n,n");
        LoadData::ReadMasters();
    }

    std::unique_ptr<frmVerInfo> form;
};

TEST_F(SupportFrmVerInfo, TheBoxesArePresetAndOkHandsThemBack) {
    // The stored 0 clears the last box. With no setting stored, as in the Cancel test, that box
    // starts ticked.
    Tools::QMSaveSetting(Tools::kAppName, "Settings", "Check For New Software", "0");
    frmVerInfo& f = Shown(true, true, false);
    EXPECT_EQ(kMessage, ui::fromQt(f.lblInfo_->text()));
    EXPECT_EQ("x x - - - ", States(f));
    // Ticking either web page clears the other: KELDOR takes the tick from Web, and the next click
    // gives it back.
    f.chkKELDOR_->click();
    EXPECT_EQ("x - x - - ", States(f));
    f.chkWeb_->click();
    EXPECT_EQ("x x - - - ", States(f));
    f.chkRel_->click();
    f.chkRVDM_->click();
    f.chkCheckNewer_->click();
    f.OKButton->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.bReadme);
    EXPECT_TRUE(f.bWeb);
    EXPECT_FALSE(f.bKELDOR);
    EXPECT_TRUE(f.bGetRVDM);
    EXPECT_EQ("1", Setting());
    // No read-only master is connected here, so ticking the RVDM box brings up no message.
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(SupportFrmVerInfo, CancelClearsTheFlagsAndKeepsTheSetting) {
    frmVerInfo& f = Shown(true, true, true);
    EXPECT_EQ("x x - x x ", States(f));
    // The box is changed before Cancel, so the setting still being unset shows that the change was
    // dropped.
    f.chkCheckNewer_->click();
    f.CancelButton->click();
    EXPECT_FALSE(f.isVisible());
    // Flags that came in as true are cleared as well, so the caller sees no action to take.
    EXPECT_FALSE(f.bReadme || f.bWeb || f.bKELDOR || f.bGetRVDM);
    EXPECT_EQ("unset", Setting());
}

TEST_F(SupportFrmVerInfo, AReadOnlyMasterRefusesTheDownload) {
    ConnectReadOnlyMaster();
    frmVerInfo& f = Shown(false, false, true);
    // The flag asked for the download, but the read-only master keeps the box clear, and
    // presetting it brings up no message.
    EXPECT_EQ("- - - - x ", States(f));
    EXPECT_TRUE(box.Ui().Prompts().empty());
    box.Ui().AnswerMessage(win::IDOK, "located in the folder E:\\RVDM.  If you want");
    f.chkRVDM_->click();
    // A click by the user is refused too, this time with one box, and the tick does not stay.
    EXPECT_EQ("- - - - x ", States(f));
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("Updating RVDM", box.Ui().Prompts()[0].title);
    EXPECT_EQ(0u, box.Ui().Prompts()[0].text.find("Quillmark cannot install the latest RVDM Master because you "
                                                  "cannot write over your current RVDM Master."));
}

TEST_F(SupportFrmVerInfo, SpareLinesComeOutOfTheLayout) {
    frmVerInfo& full = Shown(true, true, false, 0);
    // The measures are copied now because the second call to Shown destroys this form.
    const QRect frame = Twips::TwipsOf(full.frmAction);
    const int height = Twips::FromPixels(full.height());
    const int okTop = Twips::TwipsOf(full.OKButton).y();
    EXPECT_TRUE(sections_test::SaveScreenshot(full, "frmVerInfo"));
    frmVerInfo& shrunk = Shown(true, true, false, 3);
    // Three spare lines of 240 twips make 720. The window loses that height, the frame and the OK
    // button move up by as much, and the label keeps one line of 240.
    EXPECT_EQ(height - 720, Twips::FromPixels(shrunk.height()));
    EXPECT_EQ(frame.y() - 720, Twips::TwipsOf(shrunk.frmAction).y());
    EXPECT_EQ(okTop - 720, Twips::TwipsOf(shrunk.OKButton).y());
    EXPECT_EQ(240, Twips::TwipsOf(shrunk.lblInfo_).height());
    EXPECT_TRUE(sections_test::SaveScreenshot(shrunk, "frmVerInfo_3"));
}

}  // namespace
