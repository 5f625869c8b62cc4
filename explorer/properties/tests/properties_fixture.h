#pragma once
// A sandbox with one working directory C:\QM (the default) holding the connected master
// RVDMMAIN, and helpers that open the properties dialog's model on a new or existing project.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/tests/workdirs_fixture.h"
#include "explorer/properties/ProjProps.h"
#include "explorer/properties/tests/headless_warning.h"

namespace properties_test {

class PropertiesTest : public workdirs_test::ProjectFolderTest {
protected:
    void SetUp() override {
        ProjectFolderTest::SetUp();
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        MainWindow::Settings() = {};
        MakeFolder("C:\\QM\\Jobs");
        MakeFolder("C:\\QM\\Masters\\RVDMMAIN");
        Projects::gWorkDirs() = {"c:\\qm"};
        SetDefaultDir("c:\\qm");
        Connect("RVDMMAIN", "C:\\QM\\MASTERS\\RVDMMAIN", "C:\\QM\\MASTERS\\RVDMMAIN", ",n,n,n");
        Projects::sDefMaster() = "RVDMMAIN";
        Projects::gJobs().clear();
        Projects::gJobs().emplace_back();
        CommonForms::RegisterMakers({.frmWarning = [] { return std::make_unique<HeadlessWarning>(); }});
    }
    void TearDown() override {
        CommonForms::RegisterMakers({});
        ProjectFolderTest::TearDown();
    }

    // A master of the working directory written through the dialog's own save, made current.
    void MakeMaster(const std::string& name, const std::string& title) {
        auto dialog = Open(0, Projects::kMaster);
        dialog->C("txtMName").text = name;
        dialog->C("txtMTitle").text = title;
        dialog->btnOK_Click();
        ASSERT_TRUE(dialog->OK);
    }

    // Answers the next frmWarning with the button and the check box; the texts it showed
    // go to `shown`.
    void AnswerWarning(HeadlessWarning::Press press, bool ticked, WarningShown& shown) {
        box.Ui().AnswerForm("frmWarning", [press, ticked, &shown](ui::ModalForm& form) {
            auto& warning = dynamic_cast<HeadlessWarning&>(form);
            warning.Answer(press, ticked);
            shown = warning.shown;
            return 0;
        });
    }

    // The dialog opened as its opener opens it: New Job and Properties hold the click guard.
    std::unique_ptr<Properties::ProjProps> Open(std::int16_t mode, std::int32_t type) {
        auto dialog = std::make_unique<Properties::ProjProps>();
        dialog->Mode = mode;
        dialog->PType = type;
        if (mode == 0 && type == Projects::kMaster) {
            dialog->Form_Load();
        } else {
            Print::IgnoreClicks ignore(Print::SharedClicks());
            dialog->Form_Load();
        }
        dialog->visible = true;
        return dialog;
    }

    // A job of the working directory written through the dialog's own save, made current.
    void MakeJob(const std::string& name, const std::string& title) {
        auto dialog = Open(0, Projects::kJob);
        dialog->C("txtJName").text = name;
        dialog->C("txtJTitle").text = title;
        dialog->btnOK_Click();
        ASSERT_TRUE(dialog->OK);
        AddJob(name, Projects::CurProj().path);
    }
};

}  // namespace properties_test
