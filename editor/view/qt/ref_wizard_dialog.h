#pragma once
// The Reference Wizard (25224) on Qt: the tree of lists and organizations beside a report
// list of files, organizations or identifiers in a splitter (30 and 60 percent of the
// panes' width), the status line 4010, "Don't Show This Wizard Again" 4012, "Use Empty
// Tags" 4013, OK 1, Cancel 2 and Help 9. The splitter stands where the dialog placed its
// own child frame and static splitter.
#include <QDialog>
#include <functional>

#include "editor/view/ref_wizard.h"
#include "platform/ui.h"

class QCheckBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace editor::view {

class CTRef : public QDialog, public ui::ModalForm {
public:
    CTRef(RefWizard& wizard, std::string& markup, int& flags, QWidget* parent, std::function<void(int)> help);

    std::string FormName() const override { return "CTRef"; }
    std::string FormTitle() const override { return wizard_.Caption(); }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }
    void accept() override;
    void reject() override;

    QTreeWidget* Tree() const { return tree_; }
    QTreeWidget* List() const { return list_; }

private:
    void FillTree();
    void AddOrganizations(QTreeWidgetItem* item, const QmRef& list);
    void OnSelect(QTreeWidgetItem* item);
    void ShowFiles(QTreeWidgetItem* group);
    void ShowOrganizations(QTreeWidgetItem* item);
    void ShowIdentifiers(QTreeWidgetItem* item);
    void OnRowActivated(QTreeWidgetItem* row);
    void SelectInitialItem();
    void ApplyPlacement();
    void SetStatus(const std::string& text);

    RefWizard& wizard_;
    std::string& markup_;
    int& flags_;
    QTreeWidget* tree_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QCheckBox* dontShow_ = nullptr;
    QCheckBox* emptyTags_ = nullptr;
    QTreeWidgetItem* groups_[3] = {};
};

// Installs the window as the wizard's runner.
void RegisterRefWizard(std::function<void(int)> help);

}  // namespace editor::view
