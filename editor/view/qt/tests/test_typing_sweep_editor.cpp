// Every cataloged dialog of the editor as a person meets it, with no document open: opened
// as its command opens it, each text box clicked and typed into key by key, each caption
// measured against its control; what is typed into the search boxes shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "editor/core/tests/editor_fixture.h"
#include "editor/view/qt/search_dialogs_qt.h"
#include "editor/view/qt/table_properties_qt.h"
#include "editor/view/qt/tests/editor_dialog_sweep.h"

namespace {

class EditorFormSweep : public editor_test::EditorDocumentTest {
protected:
    void SetUp() override {
        EditorDocumentTest::SetUp();
        editor::view::RegisterSearchDialogs(nullptr);
        editor::view::RegisterTablePropertiesDialog(nullptr);
    }
};

TEST_F(EditorFormSweep, EveryTextBoxTakesTypingAsTypedAndEveryCaptionFits) {
    EXPECT_GT(editor_test::SweepEditorDialogs("editor"), 0);
}

// Every underlined letter of every dialog, pressed with Alt on the dialog as its command
// shows it, does what its control does; Escape closes each and Enter presses the button it
// falls to.
TEST_F(EditorFormSweep, EveryLetterOfEveryDialogDoesWhatItsControlDoes) {
    EXPECT_GT(editor_test::SweepDialogLetters("editor", ui::FormCatalog()), 0);
}

// A phrase typed into the search and replacement boxes of an empty history shows whole.
TEST_F(EditorFormSweep, FindAndReplaceBoxesShowAPhraseTypedIntoThem) {
    const QString phrase = QStringLiteral("Larkfield Community Library");
    testkit::SweepScope sweep;
    int measured = 0;
    for (const ui::CatalogedForm& entry : ui::FormCatalog()) {
        if (entry.name != "CFind" && entry.name != "CReplace") continue;
        std::vector<testkit::CaptionRow> shown;
        ASSERT_TRUE(sweep.handler->Open(entry, [&](QWidget& window) {
            for (const char* name : {"c70", "c71"}) {
                auto* box = window.findChild<QComboBox*>(QString::fromLatin1(name));
                if (box == nullptr) continue;
                QTest::mouseClick(box->lineEdit(), Qt::LeftButton, {}, box->lineEdit()->rect().center());
                QTest::keyClicks(box->lineEdit(), phrase);
            }
            shown = testkit::OpeningTextsOf(entry.name, window);
        }));
        for (const testkit::CaptionRow& row : shown) {
            ++measured;
            EXPECT_EQ(phrase.toStdString(), row.caption) << row.form << " " << row.control;
            EXPECT_LE(row.needed, row.width) << row.form << " " << row.control;
        }
    }
    EXPECT_EQ(3, measured);
}

}  // namespace
