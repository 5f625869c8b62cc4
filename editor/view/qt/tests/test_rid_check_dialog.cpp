// Check Reference's difference dialog offscreen: its controls by their numbers, the
// differing texts marked and their boxes ticked, scrolling over the candidates, Yes
// handing back the boxes as ticked, and a screenshot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>

#include "editor/view/qt/rid_check_dialog.h"
#include "platform/qt/qt_text.h"

namespace {

using namespace editor::view;

// The QApplication comes from the view widget tests of the same executable.
class EditorViewRidCheckDialog : public ::testing::Test {
protected:
    // The first candidate agrees with the article in number and title, while the second shares
    // only the number "AB 1". Which organization differs depends on the record each test pairs
    // with them.
    EditorViewRidCheckDialog() {
        alpha.name = "Alpha Board (AB)";
        beta.name = "Beta Guild";
        first = editor::KEYRECORD("AB 1", "Walls");
        second = editor::KEYRECORD("AB 1", "Walls Revised");
        article = editor::KEYRECORD("AB 1", "Walls");
    }
    template <class T>
    T* Control(QDialog& dialog, const char* name) {
        // The check is an EXPECT because ASSERT returns without a value and cannot stand in a
        // function that returns a pointer.
        T* control = dialog.findChild<T*>(name);
        EXPECT_NE(nullptr, control) << name;
        return control;
    }
    editor::ORGRECORD alpha, beta;
    editor::KEYRECORD first, second, article;
};

TEST_F(EditorViewRidCheckDialog, ShowsTheCandidateScrollsAndHandsBackTheTickedBoxes) {
    // The article stands under Beta Guild, so candidate 0 differs from it only in organization and
    // candidate 1 only in title ("Walls Revised" against "Walls").
    RidCheckState state({{&first, &alpha}, {&second, &beta}}, 0, &article, &beta, "QM Master", kSourceChecking);
    CRidCheck dialog(state, nullptr);
    EXPECT_EQ("CRidCheck", dialog.objectName().toStdString());
    EXPECT_EQ("AB 1 (2 Occurences in Master)", ui::fromQt(dialog.windowTitle()));
    EXPECT_EQ("Alpha Board (AB)", ui::fromQt(Control<QLabel>(dialog, "c4036")->text()));
    EXPECT_EQ("Reference in QM Master Master Reference List:",
              ui::fromQt(Control<QGroupBox>(dialog, "c4006")->title()));
    EXPECT_EQ("Reference in this Section:", ui::fromQt(Control<QGroupBox>(dialog, "c4007")->title()));
    QCheckBox* organization = Control<QCheckBox>(dialog, "c4013");
    QCheckBox* title = Control<QCheckBox>(dialog, "c4012");
    // A box can be ticked only where the texts differ: Alpha Board against Beta Guild ticks this
    // one, while "Walls" on both sides disables the title box.
    EXPECT_TRUE(organization->isChecked());
    EXPECT_FALSE(title->isEnabled());
    const QColor tip = QApplication::palette().color(QPalette::ToolTipBase);
    // The marking is compared with the application's own tooltip colour, so the check holds under
    // any palette.
    EXPECT_EQ(tip, Control<QLabel>(dialog, "c4038")->palette().color(QPalette::Window));
    QScrollBar* scroll = Control<QScrollBar>(dialog, "c4047");
    // The dialog is not shown yet, so isVisible would be false for every child; isHidden tells
    // only whether the control itself was hidden.
    EXPECT_FALSE(scroll->isHidden());
    // One step moves to candidate 1 in the shared state, and the two boxes swap roles: title
    // ticked, organization disabled.
    scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(1, state.Shown());
    EXPECT_EQ("Walls Revised", ui::fromQt(Control<QLabel>(dialog, "c4037")->text()));
    EXPECT_TRUE(title->isChecked());
    EXPECT_FALSE(organization->isEnabled());
    dialog.show();
    const QImage shot = dialog.grab().toImage();
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(shot.save(QString::fromStdString((folder / "editor-CRidCheck.png").string()), "PNG"));
    Control<QPushButton>(dialog, "c1")->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    // The flags follow the candidate on show when Yes is pressed, so the organization box ticked
    // for candidate 0 leaves nothing behind.
    EXPECT_EQ(RidCheckState::kUpdateTitle, state.Flags());
}

TEST_F(EditorViewRidCheckDialog, ASingleCandidateShowsNoScrollBarAndNothingToUpdate) {
    // Candidate and article agree in number, title and organization, so there is nothing to update
    // and the Yes button is disabled. With kSourceChosen the group's caption does not carry the
    // list name passed here.
    RidCheckState state({{&first, &alpha}}, 0, &article, &alpha, "Orvex Reference Ledger", kSourceChosen);
    CRidCheck dialog(state, nullptr);
    EXPECT_TRUE(Control<QScrollBar>(dialog, "c4047")->isHidden());
    EXPECT_FALSE(Control<QPushButton>(dialog, "c1")->isEnabled());
    EXPECT_EQ("Reference in Selected Reference List:", ui::fromQt(Control<QGroupBox>(dialog, "c4006")->title()));
    Control<QPushButton>(dialog, "c2")->click();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
}

}  // namespace
