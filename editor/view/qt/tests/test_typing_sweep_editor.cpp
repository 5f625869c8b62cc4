// Every cataloged dialog of the editor as a person meets it: opened as its command opens
// it, each text box clicked and typed into key by key, each caption measured against its
// control. The tables are kept as test artefacts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "editor/core/tests/editor_fixture.h"
#include "editor/view/qt/search_dialogs_qt.h"
#include "editor/view/qt/table_properties_qt.h"
#include "platform/qt/qt_form_catalog.h"
#include "testkit/caption_fit.h"
#include "testkit/form_sweep.h"
#include "testkit/typing_sweep.h"

namespace {

// The boxes that take keys by a rule of their own: the table's sizes take digits only.
const std::vector<testkit::TypingRule> kRules = {
    {"CTable", "c4020", testkit::Takes::Digits},
    {"CTable", "c4021", testkit::Takes::Digits},
    {"CTable", "c4032", testkit::Takes::Digits},
};

class EditorFormSweep : public editor_test::EditorDocumentTest {
protected:
    void SetUp() override {
        EditorDocumentTest::SetUp();
        editor::view::RegisterSearchDialogs(nullptr);
        editor::view::RegisterTablePropertiesDialog(nullptr);
        std::filesystem::create_directories(QM_SCREENSHOT_DIR);
    }

    testkit::SweepScope sweep;
};

TEST_F(EditorFormSweep, EveryTextBoxTakesTypingAsTypedAndEveryCaptionFits) {
    std::ofstream typing(std::filesystem::path(QM_SCREENSHOT_DIR) / "typing_sweep_editor.txt");
    std::ofstream captions(std::filesystem::path(QM_SCREENSHOT_DIR) / "caption_fit_editor.txt");
    int boxes = 0;
    for (const ui::CatalogedForm& entry : ui::FormCatalog()) {
        std::vector<testkit::TypingRow> rows;
        std::vector<testkit::CaptionRow> fits;
        const bool shown = sweep.handler->Open(entry, [&](QWidget& window) {
            fits = testkit::CaptionsOf(entry.name, window);
            rows = testkit::SweepForm(entry.name, window, kRules);
        });
        if (!shown) rows = {{entry.name, "", "", "", "its opener shows it as no modal form"}};
        else if (rows.empty()) rows = {{entry.name, "", "", "", "it shows no text box"}};
        for (const testkit::TypingRow& row : rows) {
            typing << testkit::RowLine(row) << "\n";
            if (!row.reason.empty()) continue;
            ++boxes;
            EXPECT_EQ(row.expected, row.shown) << row.form << " " << row.control;
        }
        for (const testkit::CaptionRow& row : fits) {
            captions << row.form << "\t" << row.control << "\t" << row.caption << "\t" << row.needed << "\t"
                     << row.width << "\n";
            EXPECT_LE(row.needed, row.width) << row.form << " " << row.control << " \"" << row.caption << "\"";
        }
    }
    EXPECT_GT(boxes, 0);
}

}  // namespace
