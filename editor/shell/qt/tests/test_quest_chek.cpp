// The question whether to download a newer reference list: its check box state reaches
// the caller after Yes and after No.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <filesystem>

#include "editor/shell/qt/quest_chek.h"

namespace {

using editor::shell::CQuestChek;

// The executable's one QApplication comes from the main frame's tests beside these.

TEST(EditorQuestChek, NoStillGivesTheCheckedState) {
    CQuestChek question(nullptr);
    question.show();
    question.findChild<QCheckBox*>(QStringLiteral("c4012"))->click();
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(
        question.grab().toImage().save(QString::fromStdString((folder / "editor-CQuestChek.png").string()), "PNG"));
    question.findChild<QPushButton*>(QStringLiteral("c4050"))->click();
    EXPECT_EQ(QDialog::Rejected, question.result());
    EXPECT_EQ(1, question.CheckState());
}

TEST(EditorQuestChek, YesWithoutTheBoxGivesZero) {
    CQuestChek question(nullptr);
    question.show();
    question.findChild<QPushButton*>(QStringLiteral("c1"))->click();
    EXPECT_EQ(QDialog::Accepted, question.result());
    EXPECT_EQ(0, question.CheckState());
}

}  // namespace
