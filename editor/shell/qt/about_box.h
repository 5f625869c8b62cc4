#pragma once
// The About box (dialog 25201): the program's texts, its folder, and the credits that
// scroll up over the dialog after a double click on its icon.
#include <QDialog>
#include <QTimer>

#include "platform/ui.h"

class QLabel;

namespace editor::shell {

class AboutBox : public QDialog, public ui::ModalForm {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent);

    std::string FormName() const override { return "CAboutDlg"; }
    std::string FormTitle() const override { return "About QMEditor"; }
    int RunModal() override { return exec(); }

    // Starts the credits scrolling from the bottom, one pixel every 16 ms.
    void ShowCredits();
    bool ShowingCredits() const { return scroll_.isActive(); }
    QRect IconRect() const { return iconRect_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StopCredits();

    QLabel* icon_ = nullptr;
    QRect iconRect_;
    QTimer scroll_;
    int offset_ = 0;
};

}  // namespace editor::shell
