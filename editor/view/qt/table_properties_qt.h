#pragma once
// The windows of the table dialogs, each a QDialog that is its own modal form, a number
// box and its spin one spin box. Table Properties (25255): "c4020" header rows, "c4021"
// width.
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

// The window of Insert Table (220): "c4020" columns, "c4021" rows, "c4032" header rows,
// "c4022" borders, "c4030" border style.
class CTableWindow : public QDialog, public ui::ModalForm {
public:
    CTableWindow(CTable& dialog, QWidget* parent, std::function<void(int)> help);
    std::string FormName() const override { return "CTable"; }
    std::string FormTitle() const override { return "Insert Table"; }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }
    void accept() override;

private:
    CTable& dialog_;
    QSpinBox* columns_ = nullptr;
    QSpinBox* rows_ = nullptr;
    QSpinBox* header_ = nullptr;
    QComboBox* borders_ = nullptr;
    QComboBox* style_ = nullptr;
};

// Installs both dialogs' windows.
void RegisterTablePropertiesDialog(std::function<void(int)> help);

}  // namespace editor::view
