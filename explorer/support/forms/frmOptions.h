#pragma once
// The options dialog on Qt: the six pages of the tab control (two hidden), each page's
// controls in one frame that is enabled only while its page shows, drawn from the headless
// model; clicks, the list's selection and the page changes go back to its logic.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <array>
#include <map>
#include <string>

#include "explorer/support/OptionsDialog.h"

namespace SupportForms {

class frmOptions : public QDialog, public Support::OptionsForm {
public:
    frmOptions();
    int RunModal() override;

    QTabWidget* tabOptions;
    std::array<QWidget*, 6> frames{};
    std::map<std::string, QCheckBox*> boxes;
    std::array<QRadioButton*, 2> optWiz{};
    std::array<QCheckBox*, 8> chkWiz_{};
    QListWidget* lstSpecifiers_;
    std::array<QLabel*, 3> pathBoxes{};
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnRemove;
    QPushButton* btnPrint;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

protected:
    void ModelChanged() override;
    void Hide() override { hide(); }
    win::HWND Window() const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override { cmdCancel_Click(); }

private:
    void MakePages();
    void MakeBoxes();
    void MakeSpecifiersPage();
    void MakeLocationsPage();
    void MakeWizardsPage();
    void Connect();
    bool PageKey(const QKeyEvent& key);
    bool drawing_ = false;
};

// Registers the Qt form as the maker of frmOptions.
void RegisterOptionsDialog();

}  // namespace SupportForms
