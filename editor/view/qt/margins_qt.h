/*
 * Declares a modal window that keeps no margin values of its own: it edits a CFmtMarg held by
 * reference, through pointers to controls that Qt's parent ownership deletes.
 */
#pragma once
// The window of Format Margins (25235): a QDialog that is its own modal form, controls
// named "c<id>"; a margin box is checked as it is left.
#include <QDialog>
#include <functional>

#include "editor/view/margins.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace editor::view {

class CFmtMargWindow : public QDialog, public ui::ModalForm {
public:
    CFmtMargWindow(CFmtMarg& dialog, QWidget* parent, std::function<void(int)> help);
    std::string FormName() const override { return "CFmtMarg"; }
    std::string FormTitle() const override { return "Margins"; }
    // Closing by any way other than accept counts as Cancel.
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }
    void accept() override;

protected:
    // Watches the Cancel button alone, for the mouse press that precedes its click.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* MarginBox(int id, const char* label, QGridLayout* grid, int row, int column);
    void Leave(int id, QLineEdit* box);
    void ShowValues();

    // Not owned; it must outlive the window, since the handlers use it.
    CFmtMarg& dialog_;
    QRadioButton* inches_ = nullptr;
    QRadioButton* millimetres_ = nullptr;
    QLineEdit* top_ = nullptr;
    QLineEdit* bottom_ = nullptr;
    QComboBox* tags_ = nullptr;
    QLabel* name_ = nullptr;
    QLineEdit* left_ = nullptr;
    QLineEdit* right_ = nullptr;
    QCheckBox* centre_ = nullptr;
    QPushButton* default_ = nullptr;
    QLineEdit* tabs_ = nullptr;
    QSpinBox* spin_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // True while Leave is checking a box, so that focus changes caused by the check are ignored.
    bool checking_ = false;
};

void RegisterMarginsDialog(std::function<void(int)> help);

}  // namespace editor::view
