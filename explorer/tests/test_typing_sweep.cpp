// Every form of the explorer as a person meets it: made through its registered maker,
// opened as its command opens it, each text box clicked and typed into key by key. The
// table of rows (form, box, expected, shown) is kept as a test artefact.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "explorer/mainwindow/forms/ExplorerForms.h"
#include "explorer/projects/tests/demo_workdir_fixture.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/ui.h"
#include "platform/ui_forwarding.h"
#include "testkit/qt_environment.h"
#include "testkit/typing_sweep.h"

namespace {

using testkit::Takes;
using testkit::TypingRow;
using testkit::TypingRule;

::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(
    new testkit::QtApplicationEnvironment([] { MainWindowForms::RegisterExplorerForms(); }));

// The boxes that take keys by a rule of their own, and those that take none.
const std::vector<TypingRule> kRules = {
    {"frmProjProps", "txtJName", Takes::Upper},
    {"frmProjProps (master)", "txtMName", Takes::Upper},
    {"frmBackup", "txtName", Takes::Upper},
    {"frmDuplicate", "txtName", Takes::Upper},
};

// Answers every prompt as nobody at the screen would, noting the message boxes, except
// the first form shown, which runs its own modal loop while the sweep works it and then
// closes it. Forms opened from inside it are not shown.
class SweepingHandler : public ui::ForwardingHandler {
public:
    int MessageBox(const ui::Prompt& prompt) override {
        messages.push_back(form + ": " + prompt.text);
        return ui::ForwardingHandler::MessageBox(prompt);
    }
    int ShowModal(ui::ModalForm& modal) override {
        if (shown) return ui::ForwardingHandler::ShowModal(modal);
        shown = true;
        QTimer::singleShot(0, [this, &modal] { SweepShown(modal); });
        return modal.RunModal();
    }

    std::string form;
    bool shown = false;
    std::vector<TypingRow> rows;
    std::vector<std::string> messages;

private:
    void SweepShown(ui::ModalForm& modal) {
        QPointer<QWidget> window(QApplication::activeModalWidget());
        if (window.isNull()) window = dynamic_cast<QWidget*>(&modal);
        if (window.isNull() || !window->isVisible()) return;
        window->activateWindow();
        testkit::typing_detail::Settle();
        rows = testkit::SweepForm(form, *window, kRules);
        if (window.isNull()) return;
        if (auto* dialog = qobject_cast<QDialog*>(window.data())) dialog->done(QDialog::Rejected);
        else window->close();
    }
};

class TypingSweep : public DemoWorkDirTest {
protected:
    void SetUp() override {
        DemoWorkDirTest::SetUp();
        MakeWorkDir();
        handler = std::make_shared<SweepingHandler>();
        previous_ = ui::SetHandler(handler);
    }
    void TearDown() override {
        ui::SetHandler(previous_);
        DemoWorkDirTest::TearDown();
    }

    // The form opened as its command opens it, swept while it shows.
    std::vector<TypingRow> Sweep(const ui::CatalogedForm& entry) {
        handler->form = entry.name;
        handler->shown = false;
        handler->rows.clear();
        entry.open();
        if (!handler->shown) return {{entry.name, "", "", "", "its opener shows it as no modal form"}};
        if (handler->rows.empty()) return {{entry.name, "", "", "", "it shows no text box"}};
        return handler->rows;
    }

    std::shared_ptr<SweepingHandler> handler;

private:
    std::shared_ptr<ui::Handler> previous_;
};

std::string RowLine(const TypingRow& row) {
    if (!row.reason.empty()) return row.form + "\t" + row.control + "\tleft out: " + row.reason;
    return row.form + "\t" + row.control + "\t\"" + row.expected + "\"\t\"" + row.shown + "\"";
}

TEST_F(TypingSweep, EveryTextBoxOfEveryFormTakesTypingAsTyped) {
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    std::ofstream table(folder / "typing_sweep_explorer.txt");
    int boxes = 0;
    for (const ui::CatalogedForm& entry : ui::FormCatalog()) {
        for (const TypingRow& row : Sweep(entry)) {
            table << RowLine(row) << "\n";
            if (!row.reason.empty()) continue;
            ++boxes;
            EXPECT_EQ(row.expected, row.shown) << row.form << " " << row.control;
        }
    }
    for (const std::string& message : handler->messages) table << "message: " << message << "\n";
    EXPECT_GT(boxes, 0);
}

}  // namespace
