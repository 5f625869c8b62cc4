// Publishing's tailoring through the installed dialog: print files holding tailoring tags
// go to the shown dialog, whose OK rewrites them and whose Cancel stops the publishing;
// a silent run leaves them as they are and shows nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/ProcessingCommands.h"
#include "explorer/mainwindow/forms/TailorFormsQt.h"
#include "explorer/printing/WrdQuill.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/tailoring/forms/frmTailorProject.h"
#include "explorer/tailoring/tests/tailoring_fixture.h"

namespace {

using tailoring_test::Section;

class PublishingTailoring : public tailoring_test::TailoringTest {
protected:
    void SetUp() override {
        TailoringTest::SetUp();
        // Registering returns the set that was in place, so swapping in an empty set and putting
        // the old one back is the way to read it. The saved sets go back in TearDown, and the real
        // tailoring forms registered next do not leak into other tests.
        makers_ = MainWindowForms::RegisterMakers({});
        MainWindowForms::RegisterMakers(makers_);
        processing_ = MainWindow::RegisterProcessingForms({});
        MainWindow::RegisterProcessingForms(processing_);
        MainWindowForms::RegisterTailorForms();
        WrdQuill::PublishingToWord() = true;
        print_ = Lib::QmPrintDir(master_, true);
        Put(print_ + "01010.prn", Section("<PRT>a</PRT>"));
        Put(print_ + "02200.prn", kTailored);
        // One full path and one bare name: the bare one has to be found in the print folder passed
        // along with the list. The list comes back exactly as given, mixed forms included.
        files_ = {print_ + "01010.prn", "02200.prn"};
    }
    void TearDown() override {
        WrdQuill::PublishingToWord() = false;
        WrdQuill::SetTailorPrintFiles({});
        MainWindowForms::RegisterMakers(makers_);
        MainWindow::RegisterProcessingForms(processing_);
        TailoringTest::TearDown();
    }
    // The shown dialog answered: option "A" unchecked, then OK or Cancel.
    void AnswerDialog(bool ok) {
        sandbox_.Ui().AnswerForm("frmTailorProject", [ok](ui::ModalForm& shown) {
            // The cast to a reference throws if another form is shown, so a wrong dialog cannot
            // pass unnoticed.
            auto& form = dynamic_cast<TailoringForms::frmTailorProject&>(shown);
            form.lbxOptions_->setCurrentRow(1);
            form.lbxOptions_->item(1)->setCheckState(Qt::Unchecked);
            (ok ? form.btnOK : form.btnCancel)->click();
            return 0;
        });
    }
    // A member initialiser, so the text is ready before SetUp writes it to the second print file.
    const std::string kTailored = Section("<PRT><TAI OPT=\"A\">x</TAI> y</PRT>");
    MainWindowForms::Makers makers_;
    MainWindow::ProcessingForms processing_;
    std::string print_;
    std::vector<std::string> files_;
};

TEST_F(PublishingTailoring, TheShownDialogRewritesThePrintFilesOnOk) {
    AnswerDialog(true);
    Answer(win::IDOK, "One Section Tailored");
    EXPECT_EQ(WrdQuill::SelectTAIOPTsForConvt(files_, print_, false), files_);
    // Unchecking "A" removes the tags together with the x they enclose. The blank before y stood
    // outside them and stays.
    EXPECT_EQ(Get(print_ + "02200.prn"), Section("<PRT> y</PRT>"));
    EXPECT_EQ(Get(print_ + "01010.prn"), Section("<PRT>a</PRT>"));
}

TEST_F(PublishingTailoring, CancelInTheShownDialogStopsThePublishing) {
    AnswerDialog(false);
    // An empty list is the sign to stop publishing, and the tagged file has to be untouched.
    EXPECT_TRUE(WrdQuill::SelectTAIOPTsForConvt(files_, print_, false).empty());
    EXPECT_EQ(Get(print_ + "02200.prn"), kTailored);
}

TEST_F(PublishingTailoring, ASilentRunPublishesTheTagsAsTheyAre) {
    EXPECT_EQ(WrdQuill::SelectTAIOPTsForConvt(files_, print_, true), files_);
    EXPECT_EQ(Get(print_ + "02200.prn"), kTailored);
    // No dialog answer was queued; the empty list of prompts shows that the silent run asked
    // nothing.
    EXPECT_TRUE(sandbox_.Ui().Prompts().empty());
}

}  // namespace
