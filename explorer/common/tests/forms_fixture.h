#pragma once
// A test of the common forms: one QApplication for the run (made inside a sandbox so Qt
// sees no real home), the Qt forms registered behind the makers, and a sandbox per test
// whose scripted UI answers the forms through their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "explorer/common/Screen.h"
#include "explorer/common/forms/CommonFormsQt.h"
#include "explorer/projects/ProjRec.h"
#include "platform/qt/qt_clipboard.h"
#include "testkit/sandbox.h"

namespace formstest {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        sandbox_ = std::make_unique<testkit::Sandbox>();
        app_ = std::make_unique<QApplication>(argc_, argv_);
        CommonFormsQt::RegisterCommonForms();
        ui::InstallQtClipboard();
    }
    void TearDown() override {
        app_.reset();
        sandbox_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "common_forms";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<testkit::Sandbox> sandbox_;
    std::unique_ptr<QApplication> app_;
};

// Registered once for the test executable, however many of its sources use the forms.
inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Projects::ResetProjects();
        Screen::SetMousePointer(Screen::vbDefault);
    }
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }

    testkit::Sandbox box;
};

}  // namespace formstest
