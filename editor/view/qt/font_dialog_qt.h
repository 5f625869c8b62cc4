#pragma once
// The window of Format Font (25230): a QDialog that is its own modal form, controls named
// "c<id>"; the sample shows "AaBbCc123" in the tag's font and colours.
#include <QDialog>
#include <functional>

#include "editor/view/font_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;

namespace editor::view {

class CFmtFontWindow : public QDialog, public ui::ModalForm {
public:
    CFmtFontWindow(CFmtFont& dialog, QWidget* parent, std::function<void(int)> help);
    std::string FormName() const override { return "CFmtFont"; }
    std::string FormTitle() const override { return "Fonts"; }
    int RunModal() override;
    void accept() override;
    void reject() override;

private:
    QCheckBox* StyleBox(int id, const char* text, CFmtFont::Style style);
    // The parts of the window, top to bottom, each with the handlers of its controls.
    QLayout* TagRow();
    QLayout* FontRow();
    QLayout* ColourRows();
    QWidget* Preview();
    QLayout* ButtonRow(std::function<void(int)> help);
    void Apply();
    void ShowValues();
    void DrawSample();

    CFmtFont& dialog_;
    QComboBox* tags_ = nullptr;
    QLabel* name_ = nullptr;
    QListWidget* faces_ = nullptr;
    QListWidget* sizes_ = nullptr;
    QComboBox* foreground_ = nullptr;
    QComboBox* background_ = nullptr;
    std::vector<std::pair<QCheckBox*, CFmtFont::Style>> styles_;
    QCheckBox* persistent_ = nullptr;
    QLabel* sample_ = nullptr;
    QPushButton* default_ = nullptr;
    bool showing_ = false;
    int result_ = win::IDCANCEL;
};

void RegisterFontDialog(std::function<void(int)> help);

}  // namespace editor::view
