// The printing and publishing dialogs carry their names and those of their controls and
// menu items, so that scripted steps reach them; a label with a mnemonic leads to its
// control.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "explorer/common/tests/form_names_check.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/printing/forms/WordPublishFormsQt.h"
#include "explorer/printing/forms/frmPrint.h"
#include "explorer/printing/forms/frmRTF.h"

namespace {

using formstest::ExpectNamed;

class PrintingFormNames : public formstest::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        WordPublishFormsQt::RegisterWordPublishForms();
    }
    void TearDown() override {
        WordPublishing::RegisterMakers({});
        FormsTest::TearDown();
    }
};

TEST_F(PrintingFormNames, EveryPrintingFormNamesItsControls) {
    ExpectNamed(*WordPublishing::NewCombineWarning());
    ExpectNamed(*WordPublishing::NewSecurityWarning());
    ExpectNamed(*WordPublishing::NewUnits());
    ExpectNamed(*WordPublishing::NewRtfEditor());
    frmRTFFind find(nullptr, QString());
    ExpectNamed(find);
    frmPrint print;
    ExpectNamed(print);
}

// Scripts click the editor's menu items by name.
TEST_F(PrintingFormNames, TheEditorsMenuItemsCarryTheirNames) {
    frmRTF editor;
    for (QMenu* menu : editor.menuBar->findChildren<QMenu*>()) {
        EXPECT_FALSE(menu->objectName().isEmpty()) << ui::fromQt(menu->title());
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator()) {
                EXPECT_FALSE(item->objectName().isEmpty()) << ui::fromQt(item->text());
            }
        }
    }
    EXPECT_NE(nullptr, editor.findChild<QAction*>(QStringLiteral("mnuEditFindNext")));
}

}  // namespace
