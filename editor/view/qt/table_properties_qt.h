#pragma once
// The window of Table Properties (25255): a QDialog that is its own modal form; the number
// boxes and their spins are one spin box each ("c4020" header rows, "c4021" width).
#include <QDialog>
#include <functional>

#include "editor/view/table_properties.h"

class QComboBox;
class QSpinBox;

namespace editor::view {

class COptTablePageWindow : public QDialog, public ui::ModalForm {
public:
    COptTablePageWindow(COptTablePage& dialog, QWidget* parent, std::function<void(int)> help);
    std::string FormName() const override { return "COptTablePage"; }
    std::string FormTitle() const override { return "Table Properties"; }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }
    void accept() override;

private:
    COptTablePage& dialog_;
    QSpinBox* header_ = nullptr;
    QSpinBox* width_ = nullptr;
    QComboBox* borders_ = nullptr;
    QComboBox* style_ = nullptr;
};

void RegisterTablePropertiesDialog(std::function<void(int)> help);

}  // namespace editor::view
