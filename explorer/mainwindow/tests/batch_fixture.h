#pragma once
// The working directory of explorer_fixture.h with a program folder of the test's own: the
// stand-in editor (each run appended to a log with the [QMEditor] keys it found) and the
// stand-in print-preparation library; the common forms of the folder's Qt environment
// answer the confirmation and search dialogs.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/common/forms/frmHitSections.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "testkit/program_runner.h"

namespace {

class BatchTest : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        builtProgram_ = testkit::BuiltProgramFolder();
        program_.emplace(box.Root() / "program");
        program_->Put("QMEditor", testkit::TestProgramFolder() / "editor" / "fake_editor");
        program_->Put("libQmPrep32.so", testkit::TestProgramFolder() / "fake_prep" / "libQmPrep32.so");
        Startup::Globals().sProgramFolder = win::WindowsPath(program_->Path());
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        env_.Set("QM_FAKE_EDITOR_RECORD", (box.Root() / "editor-record.txt").string());
        env_.Set("QM_FAKE_EDITOR_LOG", EditorLog().string());
        env_.Set("QM_FAKE_EDITOR_INI", WorkDirSettings::MainIniFile());
        Lib::EditorContext() = {};
        Lib::EditorContext().bPostFiles = false;
        MakeWorkDir();
    }
    void TearDown() override {
        program_.reset();
        ExplorerTest::TearDown();
    }

    // The project node of the key clicked after a refresh.
    void Open(const std::string& key) {
        MainWindow::mnuViewRefresh_Click(state, view);
        MainWindow::TreeNode* node = state.tree.Find(key);
        ASSERT_NE(node, nullptr) << key;
        MainWindow::tvProjects_NodeClick(state, view, *node);
    }
    // Marks the rows of these texts selected, the others not.
    void Choose(const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < state.list.rows.size(); ++i) {
            MainWindow::ListRow& row = state.list.rows[i];
            row.selected = std::find(texts.begin(), texts.end(), row.text) != texts.end();
            if (row.selected) state.list.selectedItem = static_cast<int>(i);
        }
    }

    std::filesystem::path EditorLog() const { return box.Root() / "editor-log.txt"; }
    // Each editor run: its command line and the keys it found, separated by a tab.
    std::vector<std::string> EditorRuns() const {
        std::vector<std::string> runs;
        if (!std::filesystem::exists(EditorLog())) return runs;
        std::istringstream lines(testkit::Sandbox::ReadHost(EditorLog()));
        for (std::string line; std::getline(lines, line);) runs.push_back(line);
        return runs;
    }

    // The confirmation answered: OK after the second option when asked, or Cancel; the
    // listed items noted.
    void AnswerConfirmation(bool ok, bool secondOption = false) {
        box.Ui().AnswerForm("frmHitSections", [this, ok, secondOption](ui::ModalForm& f) {
            auto& form = dynamic_cast<frmHitSections&>(f);
            confirmPrompt = ui::fromQt(form.lblPrompt->text());
            confirmFirstChecked = form.btnRadio1->isChecked();
            confirmHelpId = form.HelpID;
            if (secondOption) form.btnRadio2->click();
            (ok ? form.btnOK : form.btnCancel)->click();
            return 0;
        });
    }

    // The message boxes shown, in order, without the forms.
    std::vector<ui::Prompt> Boxes() {
        std::vector<ui::Prompt> boxes;
        for (const ui::Prompt& prompt : box.Ui().Prompts())
            if (prompt.kind == ui::PromptKind::MessageBox) boxes.push_back(prompt);
        return boxes;
    }

    std::string confirmPrompt;
    bool confirmFirstChecked = false;
    std::int32_t confirmHelpId = 0;
    std::filesystem::path builtProgram_;
    std::optional<testkit::OwnProgramFolder> program_;
};

}  // namespace
