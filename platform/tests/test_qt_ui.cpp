#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace win;
using testkit::Sandbox;
using ui::Prompt;
using ui::PromptKind;

// One QApplication for the whole run, created inside a sandbox so that Qt and fontconfig
// see the sandbox's home and XDG folders.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        sandbox_ = std::make_unique<Sandbox>();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        app_.reset();
        sandbox_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "test_qt_ui";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<Sandbox> sandbox_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class QtUiTest : public ::testing::Test {
protected:
    Sandbox sandbox;
};

// Runs `answer` on the modal dialog once its loop has started.
template <class Dialog>
void WhenModal(std::function<void(Dialog&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog of the kind expected";
            QCoreApplication::exit();  // ends the modal loop that waits
            return;
        }
        answer(*dialog);
    });
}

QPushButton* ButtonLabelled(QMessageBox& box, const QString& label) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == label) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

// The labels of the box's buttons from left to right, as laid out on screen.
std::vector<std::string> LabelsLeftToRight(QMessageBox& box) {
    box.show();
    QApplication::processEvents();
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : box.buttons()) buttons.push_back(b);
    auto x = [&](QAbstractButton* b) { return b->mapTo(&box, QPoint(0, 0)).x(); };
    std::sort(buttons.begin(), buttons.end(), [&](auto* a, auto* b) { return x(a) < x(b); });
    std::vector<std::string> labels;
    for (QAbstractButton* b : buttons) labels.push_back(b->text().toStdString());
    return labels;
}

// --- The box built for each type ---

struct BoxCase {
    const char* name;
    UINT type;
    std::vector<std::pair<std::string, int>> buttons;  // label and ID, left to right
    QMessageBox::Icon icon;
    std::string defaultLabel;
    int escapeAnswer;  // 0: Escape and the close box do nothing
};

class QtMessageBoxTest : public ::testing::TestWithParam<BoxCase> {
protected:
    std::unique_ptr<QMessageBox> Build() const {
        return ui::BuildMessageBox(Prompt{.kind = PromptKind::MessageBox,
                                          .title = "Quillmark",
                                          .text = "Line one\r\nLine two\rthree",
                                          .type = GetParam().type});
    }
    Sandbox sandbox;
};

TEST_P(QtMessageBoxTest, HasTitleTextIconButtonsAndDefault) {
    const BoxCase& c = GetParam();
    std::unique_ptr<QMessageBox> box = Build();
    EXPECT_EQ(box->windowTitle().toStdString(), "Quillmark");
    EXPECT_EQ(box->text().toStdString(), "Line one\nLine two\nthree");
    EXPECT_EQ(box->icon(), c.icon);
    std::vector<std::string> labels;
    for (const auto& [label, id] : c.buttons) labels.push_back(label);
    EXPECT_EQ(LabelsLeftToRight(*box), labels);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text().toStdString(), c.defaultLabel);
}

TEST_P(QtMessageBoxTest, EachButtonAnswersItsId) {
    for (const auto& [label, id] : GetParam().buttons) {
        std::unique_ptr<QMessageBox> box = Build();
        QPushButton* button = ButtonLabelled(*box, QString::fromStdString(label));
        ASSERT_NE(button, nullptr) << label;
        button->click();
        EXPECT_EQ(ui::AnswerOf(*box), id) << label;
    }
}

TEST_P(QtMessageBoxTest, EscapeAndCloseBoxGiveTheEscapeAnswer) {
    const std::map<std::string, std::function<void(QMessageBox&)>> dismissals{
        {"Escape",
         [](QMessageBox& box) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&box, &escape);
         }},
        {"CloseBox", [](QMessageBox& box) { box.close(); }}};
    for (const auto& [how, dismiss] : dismissals) {
        std::unique_ptr<QMessageBox> box = Build();
        box->show();
        dismiss(*box);
        int answer = box->clickedButton() != nullptr ? ui::AnswerOf(*box) : 0;
        EXPECT_EQ(answer, GetParam().escapeAnswer) << how;
        EXPECT_EQ(box->isVisible(), GetParam().escapeAnswer == 0) << how;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, QtMessageBoxTest,
    ::testing::Values(BoxCase{"Ok", MB_OK, {{"OK", IDOK}}, QMessageBox::NoIcon, "OK", IDOK},
                      BoxCase{"OkCancelHand",
                              MB_OKCANCEL | MB_ICONHAND,
                              {{"OK", IDOK}, {"Cancel", IDCANCEL}},
                              QMessageBox::Critical,
                              "OK",
                              IDCANCEL},
                      BoxCase{"AbortRetryIgnoreQuestionDefault2",
                              MB_ABORTRETRYIGNORE | MB_ICONQUESTION | MB_DEFBUTTON2,
                              {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}},
                              QMessageBox::Question,
                              "&Retry",
                              0},
                      BoxCase{"YesNoCancelExclamationDefault3",
                              MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3,
                              {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}},
                              QMessageBox::Warning,
                              "Cancel",
                              IDCANCEL},
                      BoxCase{"YesNoAsteriskDefault2",
                              MB_YESNO | MB_ICONASTERISK | MB_DEFBUTTON2,
                              {{"&Yes", IDYES}, {"&No", IDNO}},
                              QMessageBox::Information,
                              "&No",
                              0},
                      BoxCase{"RetryCancel",
                              MB_RETRYCANCEL,
                              {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}},
                              QMessageBox::NoIcon,
                              "&Retry",
                              IDCANCEL}),
    testkit::RowName());

// --- The handler ---

TEST_F(QtUiTest, MessageBoxRunsOverItsOwnerAndAnswersTheButtonClicked) {
    QWidget owner;
    owner.show();
    Prompt prompt{.kind = PromptKind::MessageBox,
                  .title = "Quillmark",
                  .text = "Overwrite?",
                  .type = MB_YESNO | MB_ICONQUESTION,
                  .owner = ui::RegisterWindow(&owner)};
    QWidget* parent = nullptr;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        parent = box.parentWidget();
        ButtonLabelled(box, "&No")->click();
    });
    EXPECT_EQ(ui::QtUiHandler().MessageBox(prompt), IDNO);
    EXPECT_EQ(parent, &owner);
}

TEST_F(QtUiTest, InputBoxShowsPromptAndDefaultAndAnswersTheText) {
    Prompt prompt{.kind = PromptKind::InputBox,
                  .title = "New job",
                  .text = "Job name:",
                  .defaultText = "HOSPITAL"};
    std::string label, shownDefault;
    WhenModal<QInputDialog>([&](QInputDialog& dialog) {
        label = ui::fromQt(dialog.labelText());
        shownDefault = ui::fromQt(dialog.textValue());
        dialog.setTextValue(QString::fromUtf8("Caf\xC3\xA9"));
        dialog.accept();
    });
    EXPECT_EQ(ui::QtUiHandler().InputBox(prompt), std::optional<std::string>("Caf\xE9"));
    EXPECT_EQ(label, "Job name:");
    EXPECT_EQ(shownDefault, "HOSPITAL");
}

TEST_F(QtUiTest, CancelledInputBoxAnswersNothing) {
    std::unique_ptr<QInputDialog> dialog = ui::BuildInputBox(
        Prompt{.kind = PromptKind::InputBox, .text = "Job name:", .defaultText = "x"});
    dialog->reject();
    EXPECT_EQ(ui::AnswerOf(*dialog), std::nullopt);
}

TEST_F(QtUiTest, ShowModalRunsTheFormsOwnLoop) {
    struct Form : ui::ModalForm {
        std::string FormName() const override { return "frmOkAll"; }
        std::string FormTitle() const override { return "Submittal Format Conflict"; }
        int RunModal() override { return ++runs; }
        int runs = 0;
    } form;
    EXPECT_EQ(ui::QtUiHandler().ShowModal(form), 1);
    EXPECT_EQ(form.runs, 1);
}

TEST_F(QtUiTest, InstallQtUiTakesTheScriptWhenOneIsSet) {
    ui::InstallQtUi();
    EXPECT_NE(dynamic_cast<ui::QtUiHandler*>(&ui::CurrentHandler()), nullptr);
    const std::string script = (sandbox.Root() / "answers.txt").string();
    Sandbox::WriteHost(script, "No\n");
    ::setenv("QM_UI_SCRIPT", script.c_str(), 1);
    ui::InstallQtUi();
    EXPECT_EQ(dynamic_cast<ui::QtUiHandler*>(&ui::CurrentHandler()), nullptr);
    EXPECT_EQ(ui::ShowMessage("Delete?", "Quillmark", MB_YESNO), IDNO);
}

// --- Window handles ---

TEST_F(QtUiTest, RegisteredWindowKeepsItsHandleUntilDestroyed) {
    auto window = std::make_unique<QWidget>();
    EXPECT_EQ(ui::HandleOf(window.get()), 0u);
    HWND hwnd = ui::RegisterWindow(window.get());
    EXPECT_NE(hwnd, 0u);
    EXPECT_EQ(ui::RegisterWindow(window.get()), hwnd);
    EXPECT_EQ(ui::HandleOf(window.get()), hwnd);
    EXPECT_EQ(ui::WindowOf(hwnd), window.get());
    window.reset();
    EXPECT_EQ(ui::WindowOf(hwnd), nullptr);
    EXPECT_EQ(ui::WindowOf(0), nullptr);
}

TEST_F(QtUiTest, ShownTopLevelWindowsGetHandlesOnceInstalled) {
    ui::InstallQtUi();
    QWidget window;
    QWidget child(&window);
    window.show();
    HWND hwnd = ui::HandleOf(&window);
    EXPECT_NE(hwnd, 0u);
    EXPECT_EQ(ui::WindowOf(hwnd), &window);
    EXPECT_EQ(ui::HandleOf(&child), 0u);
}

// --- Text crossing ---

TEST(QtText, Cp1252RoundTripsThroughQString) {
    const std::string text = "Caf\xE9 co\xFBts \x80 5";
    QString shown = ui::toQt(text);
    EXPECT_EQ(shown, QString::fromUtf8("Caf\xC3\xA9 co\xC3\xBBts \xE2\x82\xAC 5"));
    EXPECT_EQ(ui::fromQt(shown), text);
}

TEST(QtText, CharacterOutside1252BecomesQuestionMark) {
    EXPECT_EQ(ui::fromQt(QString::fromUtf8("\xCE\xA9 ok")), "? ok");
}

}  // namespace
