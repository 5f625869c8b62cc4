// The editor tools' windows offscreen, worked through their controls against the files
// and the document, each with its screenshot screenshots/editor-<Form>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "editor/view/qt/margins_qt.h"
#include "editor/view/qt/spell_dialog_qt.h"
#include "editor/view/qt/tailoring_qt.h"
#include "platform/paths.h"

namespace {

using namespace editor::view;

// The executable's one QApplication comes from the view widget's tests beside these.

constexpr const char* kPath = "C:\\Jobs\\TOOLS.SEC";

class ToolWindowsTest : public editor_test::EditorDocumentTest {
protected:
    void SetUp() override {
        EditorDocumentTest::SetUp();
        char old[win::MAX_PATH + 1] = {};
        win::GetCurrentDirectory(sizeof old, old);
        oldFolder = old;
        win::SetCurrentDirectory("C:\\Jobs");
    }
    void TearDown() override {
        win::SetCurrentDirectory(oldFolder.c_str());
        doc.reset();
        EditorDocumentTest::TearDown();
    }
    void Open(const std::string& body) {
        testkit::Sandbox::WriteHost(box.HostOf(kPath), "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">" + body);
        doc = std::make_unique<editor::CQMEditorDoc>();
        ASSERT_EQ(1, doc->OpenFile(kPath));
    }
    // Shows the window and saves what it shows.
    void Screenshot(QWidget& window, const std::string& form) {
        window.show();
        QApplication::processEvents();
        const std::filesystem::path folder = QM_SCREENSHOT_DIR;
        std::filesystem::create_directories(folder);
        const QImage image = window.grab().toImage();
        EXPECT_GT(image.width(), 100);
        ASSERT_TRUE(image.save(QString::fromStdString((folder / ("editor-" + form + ".png")).string()), "PNG"));
    }
    template <class T>
    T* Child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(nullptr, found) << name;
        return found;
    }
    std::string Key(const char* section, const char* key) {
        return editor::CQMEditorApp::GetProfileString(section, key, "(none)", 64, "SECTION.INI");
    }
    std::unique_ptr<editor::CQMEditorDoc> doc;
    std::string oldFolder;
};

TEST_F(ToolWindowsTest, AddTailorTakesTheListsNamesAndWritesTheKnownNames) {
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\tailor.tag"), "ALPHA\nGAMMA\n");
    Open("<SEC><PRT><TAI OPT=\"DELTA\">Part one</TAI></PRT></SEC>");
    std::string names;
    CAddTailor dialog(*doc, names, 40, 40, nullptr, CAddTailor::kAdd, nullptr);
    dialog.OnInitDialog();
    CAddTailorWindow window(dialog, nullptr, nullptr);
    auto* list = Child<QListWidget>(window, "c4001");
    ASSERT_EQ(3, list->count());
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    EXPECT_EQ(QStringLiteral("ALPHA,GAMMA"), Child<QLineEdit>(window, "c73")->text());
    Screenshot(window, "CAddTailor");
    Child<QLineEdit>(window, "c73")->setText(QStringLiteral("beta,alpha"));
    Child<QPushButton>(window, "c1")->click();
    EXPECT_EQ(QDialog::Accepted, window.result());
    EXPECT_EQ("BETA,ALPHA", names);
    EXPECT_EQ("ALPHA\nBETA\nGAMMA\n", testkit::Sandbox::ReadHost(box.HostOf("C:\\Jobs\\tailor.tag")));
}

TEST_F(ToolWindowsTest, TailorShowsTheOptionsAndTakesTheSelection) {
    Open("<SEC><PRT><TAI OPT=\"ALT\">Part</TAI> <TAI OPT=\"BASE\">one</TAI></PRT></SEC>");
    CTailor dialog(*doc, 1);
    dialog.OnInitDialog();
    CTailorWindow window(dialog, nullptr, nullptr);
    auto* list = Child<QListWidget>(window, "c4001");
    ASSERT_EQ(2, list->count());
    EXPECT_TRUE(list->item(1)->isSelected());
    list->item(1)->setSelected(false);
    Child<QCheckBox>(window, "c4012")->click();
    Screenshot(window, "CTailor");
    window.resize(600, 450);
    QApplication::processEvents();
    EXPECT_GT(list->width(), 500);
    Child<QPushButton>(window, "c1")->click();
    EXPECT_EQ(0, doc->TailoringOptions()[1].selected);
    EXPECT_EQ(1, doc->TailoringOptions()[0].selected);
    EXPECT_EQ(0, dialog.ShowOnEdit());
}

TEST_F(ToolWindowsTest, SpellRangeDialogFollowsTheSelection) {
    int range = 0;
    CSpell dialog(range, true, false);
    dialog.OnInitDialog();
    CSpellWindow window(dialog, nullptr, nullptr);
    EXPECT_FALSE(Child<QRadioButton>(window, "c54")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(window, "c55")->isChecked());
    Screenshot(window, "CSpell");
    Child<QRadioButton>(window, "c57")->click();
    EXPECT_EQ(kRangeEntire, range);
}

TEST_F(ToolWindowsTest, MarginsWindowChecksOnLeavingAndStoresOnOk) {
    Open("<SEC><PRT>Part one</PRT></SEC>");
    double top = 1.0, bottom = 1.0;
    int tabs = 3;
    CFmtMarg dialog(*doc, top, bottom, tabs, 1);
    dialog.OnInitDialog();
    CFmtMargWindow window(dialog, nullptr, nullptr);
    auto* topBox = Child<QLineEdit>(window, "c4021");
    EXPECT_EQ(QStringLiteral(" 1.00"), topBox->text());
    EXPECT_FALSE(Child<QLineEdit>(window, "c4033")->isEnabled());
    Child<QRadioButton>(window, "c4028")->click();
    EXPECT_EQ(QStringLiteral("25.40"), topBox->text());
    box.Ui().AnswerMessage(win::IDOK, "Margin value of 101.70 is out of the acceptable range ( 0.00 to 101.60).");
    topBox->setText(QStringLiteral("101.70"));
    emit topBox->editingFinished();
    Child<QRadioButton>(window, "c4027")->click();
    topBox->setText(QStringLiteral("1.01"));
    emit topBox->editingFinished();
    Child<QComboBox>(window, "c70")->setCurrentIndex(1);
    EXPECT_TRUE(Child<QLineEdit>(window, "c4033")->isEnabled());
    Screenshot(window, "CFmtMarg");
    Child<QPushButton>(window, "c1")->click();
    EXPECT_EQ("1.01", Key("MARGINS", "TOP"));
    EXPECT_DOUBLE_EQ(1.01, top);
}

}  // namespace
