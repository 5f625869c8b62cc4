#pragma once
// The editor's cataloged dialogs as a person meets them: each opened as its command opens
// it, each text box clicked and typed into key by key, each caption measured against its
// control, each text a box opens with measured against the box. The tables are kept as
// test artefacts, named for the sweep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_form_catalog.h"
#include "testkit/caption_fit.h"
#include "testkit/form_sweep.h"
#include "testkit/letter_sweep.h"
#include "testkit/typing_sweep.h"

namespace editor_test {

// The boxes that take keys by a rule of their own: the table's sizes, the tab width and the
// options' numbers take digits only.
inline const std::vector<testkit::TypingRule>& DialogTypingRules() {
    static const std::vector<testkit::TypingRule> rules = {
        {"CTable", "c4020", testkit::Takes::Digits},
        {"CTable", "c4021", testkit::Takes::Digits},
        {"CTable", "c4032", testkit::Takes::Digits},
        // Table Properties' header rows and width.
        {"COptTablePage", "c4020", testkit::Takes::Digits},
        {"COptTablePage", "c4021", testkit::Takes::Digits},
        // The tab width's up-down box, 1 to 19.
        {"CFmtMarg", "c4019", testkit::Takes::Digits},
        // The options sheet's backup interval and slowing factor, 1 to 100.
        {"COptionsSheet", "c4020", testkit::Takes::Digits},
    };
    return rules;
}

inline void WriteFits(std::ofstream& table, const std::vector<testkit::CaptionRow>& rows) {
    for (const testkit::CaptionRow& row : rows) {
        table << row.form << "\t" << row.control << "\t" << row.caption << "\t" << row.needed << "\t" << row.width
              << "\n";
        EXPECT_LE(row.needed, row.width) << row.form << " " << row.control << " \"" << row.caption << "\"";
    }
}

// Sweeps the dialogs, each opened by its opener, `ready` putting the document as the dialogs
// find it before each one opens (a cancelled dialog may have moved the selection), the
// prompts answered by the handler; the number of boxes typed into.
inline int SweepDialogs(
    const std::string& sweepName, const std::vector<ui::CatalogedForm>& dialogs,
    const std::function<void()>& ready = {},
    std::shared_ptr<testkit::SweepingHandler> handler = std::make_shared<testkit::SweepingHandler>()) {
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    std::ofstream typing(folder / ("typing_sweep_" + sweepName + ".txt"));
    std::ofstream captions(folder / ("caption_fit_" + sweepName + ".txt"));
    std::ofstream texts(folder / ("opening_texts_" + sweepName + ".txt"));
    testkit::SweepScope sweep(std::move(handler));
    int boxes = 0;
    for (const ui::CatalogedForm& entry : dialogs) {
        std::vector<testkit::TypingRow> rows;
        std::vector<testkit::CaptionRow> fits;
        std::vector<testkit::CaptionRow> opening;
        if (ready) ready();
        const bool shown = sweep.handler->Open(entry, [&](QWidget& window) {
            fits = testkit::CaptionsOf(entry.name, window);
            opening = testkit::OpeningTextsOf(entry.name, window);
            rows = testkit::SweepForm(entry.name, window, DialogTypingRules());
        });
        if (!shown) rows = {{entry.name, "", "", "", "its opener shows it as no modal form"}};
        else if (rows.empty()) rows = {{entry.name, "", "", "", "it shows no text box"}};
        for (const testkit::TypingRow& row : rows) {
            typing << testkit::RowLine(row) << "\n";
            if (!row.reason.empty()) continue;
            ++boxes;
            EXPECT_EQ(row.expected, row.shown) << row.form << " " << row.control;
        }
        WriteFits(captions, fits);
        WriteFits(texts, opening);
    }
    for (const std::string& message : sweep.handler->messages) typing << "message: " << message << "\n";
    return boxes;
}

// Presses every underlined letter of every dialog with Alt, then Escape and Enter, each on the
// dialog opened afresh as its command opens it, `ready` putting the document as the dialogs
// find it before each opening; the table is kept as a test artefact. The number of keys pressed.
inline int SweepDialogLetters(
    const std::string& sweepName, const std::vector<ui::CatalogedForm>& dialogs,
    const std::function<void()>& ready = {}, const testkit::KeyExceptions& escapeStays = {},
    const testkit::KeyExceptions& enterOther = {},
    std::shared_ptr<testkit::SweepingHandler> handler = std::make_shared<testkit::SweepingHandler>()) {
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    std::ofstream table(folder / ("letter_sweep_" + sweepName + ".txt"));
    testkit::SweepScope sweep(std::move(handler));
    int pressed = 0;
    for (const ui::CatalogedForm& entry : dialogs) {
        const auto open = [&](std::function<void(QWidget&)> work) {
            if (ready) ready();
            return sweep.handler->Open(entry, work);
        };
        for (const testkit::LetterRow& row : testkit::KeyRows(entry.name, open, escapeStays, enterOther)) {
            ++pressed;
            table << row.form << "\t" << row.key << "\t" << row.expected << "\t" << row.shown << "\n";
            EXPECT_EQ(row.expected, row.shown) << row.form << " " << row.key;
        }
    }
    for (const std::string& message : sweep.handler->messages) table << "message: " << message << "\n";
    return pressed;
}

// Sweeps every cataloged dialog, as above.
inline int SweepEditorDialogs(const std::string& sweepName, const std::function<void()>& ready = {}) {
    return SweepDialogs(sweepName, ui::FormCatalog(), ready);
}

}  // namespace editor_test
