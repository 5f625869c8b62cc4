// The options dialog offscreen: its four shown pages (each pictured), only the current page's
// frame enabled, Ctrl+Tab round the shown pages, and clicks reaching the logic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/sections/tests/screenshot.h"
#include "explorer/support/forms/frmOptions.h"
#include "explorer/support/tests/qt_forms.h"
#include "explorer/support/tests/support_fixture.h"
#include "platform/qt/qt_text.h"

namespace {

using SupportForms::frmOptions;

// Fixture that opens the options dialog the way the program does, through the registered factory
// and NewOptions, on settings stored beforehand. The tests then compare the controls with the
// logic's own state and with what OK stores.
class SupportFrmOptions : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        Startup::Globals().sIniFolder = "C:\\INI";
        MakeFolder("C:\\INI");
        // The settings have to be stored before NewOptions, since the loaded form already shows
        // the path and both specifiers.
        Set("Settings", "Supp Ref Path", "C:\\REF\\supp.ref");
        Set("Specifiers", "Specifier0", "Ada Brook");
        Set("Specifiers", "Specifier1", "Cy Dunmore");
        // These settings are shared by the whole process, so each test starts them from their
        // default values.
        MainWindow::Settings() = {};
        Support::RegisterOptionsForm([] { return std::make_unique<frmOptions>(); });
        auto loaded = Support::NewOptions();
        // The cast holds only because the factory registered above makes a frmOptions. Ownership
        // passes from the loaded pointer to the fixture.
        form.reset(static_cast<frmOptions*>(loaded.release()));
        form->show();
    }
    void TearDown() override {
        form.reset();
        // The factory is process-wide too, so it is taken out again and does not reach the next
        // test.
        Support::RegisterOptionsForm(nullptr);
        SupportTest::TearDown();
    }
    std::unique_ptr<frmOptions> form;
};

TEST_F(SupportFrmOptions, ShowsFourPagesEachWithOnlyItsFrameEnabled) {
    // Indexed by page number. Only shown pages may reach it, as index 3 holds no name and index 5
    // lies past the end; the continue in the loop sees to that.
    const char* const shots[] = {"frmOptions-general", "frmOptions-update", "frmOptions-specifiers", nullptr,
                                 "frmOptions-locations"};
    for (int page = 0; page < 6; ++page) {
        EXPECT_EQ(form->tabOptions->isTabVisible(page), Support::kOptionsPages[page].shown) << page;
        if (!Support::kOptionsPages[page].shown) continue;
        form->tabOptions->setCurrentIndex(page);
        EXPECT_EQ(form->currentPage, page);
        // All six frames are checked on each shown page, so a frame left enabled by the page
        // before would be caught.
        for (int other = 0; other < 6; ++other) EXPECT_EQ(form->frames[other]->isEnabled(), other == page) << other;
        EXPECT_TRUE(sections_test::SaveScreenshot(*form, shots[page]));
    }
    EXPECT_EQ(form->lstSpecifiers_->count(), 2);
    // The path was stored as C:\REF\supp.ref and is shown in lower case.
    EXPECT_EQ(ui::fromQt(form->pathBoxes[Support::kSupRefPath]->text()), "c:\\ref\\supp.ref");
    EXPECT_FALSE(form->btnPrint->isVisible());
    EXPECT_EQ(ui::fromQt(form->boxes.at("Check2")->toolTip()),
              "Access the Windows Document menu from the Start button");
}

// Forward from the locations page wraps to the general page, and backward wraps to locations
// again. The second step back skips the hidden page in between and lands on the specifiers. Qt
// reports Shift+Tab as Backtab, hence the other key.
TEST_F(SupportFrmOptions, CtrlTabGoesRoundTheShownPages) {
    form->tabOptions->setCurrentIndex(Support::kFileLocations);
    QTest::keyClick(form.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->currentPage, Support::kGeneral);
    QTest::keyClick(form.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->currentPage, Support::kFileLocations);
    QTest::keyClick(form.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->currentPage, Support::kSpecifiersPage);
}

TEST_F(SupportFrmOptions, ClicksReachTheLogicAndOkStores) {
    form->boxes.at("Check3")->click();
    // The box starts ticked, so one click clears it. The map read here is the logic's copy, which
    // OK stores as "False".
    EXPECT_FALSE(form->checked.at("Check3"));
    form->tabOptions->setCurrentIndex(Support::kSpecifiersPage);
    // Remove works on the current row, so a row has to be chosen first.
    form->lstSpecifiers_->setCurrentRow(0);
    form->btnRemove->click();
    EXPECT_EQ(form->lstSpecifiers_->count(), 1);
    EXPECT_EQ(ui::fromQt(form->lstSpecifiers_->item(0)->text()), "Cy Dunmore");
    form->cmdOK->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Settings", "Allow Drag", ""), "False");
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Specifiers", "Specifier0", ""), "Cy Dunmore");
    // The specifier that is left moves up to number 0, and the old number 1 must be gone. The
    // default "<unset>" tells a removed value from an empty one.
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Specifiers", "Specifier1", "<unset>"), "<unset>");
}

}  // namespace
