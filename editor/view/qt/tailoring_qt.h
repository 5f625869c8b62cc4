#pragma once
// The windows of the tailoring dialogs: CAddTailor (25220) and CTailor (25221), each a
// QDialog that is its own modal form, with controls named "c<id>".
#include <QDialog>
#include <functional>

#include "editor/view/tailoring.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editor::view {

class CAddTailorWindow : public QDialog, public ui::ModalForm {
public:
    CAddTailorWindow(CAddTailor& dialog, QWidget* parent, std::function<void(int)> help);
    std::string FormName() const override { return "CAddTailor"; }
    std::string FormTitle() const override { return dialog_.FormTitle(); }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }
    void accept() override;

private:
    void ListChanged();
    void TextChanged(const QString& text);
    void Place(QWidget* parent);

    CAddTailor& dialog_;
    QLineEdit* edit_ = nullptr;
    QListWidget* list_ = nullptr;
    bool settingFromList_ = false;
};

class CTailorWindow : public QDialog, public ui::ModalForm {
public:
    CTailorWindow(CTailor& dialog, QWidget* parent, std::function<void(int)> help);
    std::string FormName() const override { return "CTailor"; }
    std::string FormTitle() const override { return dialog_.FormTitle(); }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Measure();

    CTailor& dialog_;
    QLabel* text_ = nullptr;
    QListWidget* list_ = nullptr;
    QCheckBox* check_ = nullptr;
    QPushButton* buttons_[4] = {};
    TailorLayout layout_;
    bool resizable_ = false;
};

// Installs the windows as the dialogs' runners; Help goes to `help`, "Options..." to
// `options`.
void RegisterTailoringDialogs(std::function<void(int)> help, std::function<void()> options);

}  // namespace editor::view
