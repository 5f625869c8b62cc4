#pragma once
// A test of the common forms: one QApplication for the run (made inside a sandbox so Qt
// sees no real home), the Qt forms registered behind the makers, and a sandbox per test
// whose scripted UI answers the forms through their controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "explorer/base/Screen.h"
#include "explorer/common/forms/CommonFormsQt.h"
#include "explorer/projects/ProjRec.h"
#include "platform/qt/qt_clipboard.h"
#include "testkit/qt_environment.h"
#include "testkit/sandbox.h"

namespace formstest {

// Registered once for the test executable, however many of its sources use the forms.
inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] {
        CommonFormsQt::RegisterCommonForms();
        ui::InstallQtClipboard();
    }));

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
