#pragma once
// The outline viewer: a section file's parts and subparts as a tree of their titles, read
// only, with Expand All.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/ui.h"

class frmOutline : public QDialog, public ui::ModalForm {
public:
    frmOutline();

    // The opener's selected row: its source, section number, title and folder.
    std::string sSource;
    std::string sSection;
    std::string sTitle;
    std::string sFolder;

    QLabel* lblSecNum;
    QTreeWidget* tvOutline;
    QPushButton* btnExpand;
    QPushButton* btnClose;

    std::string FormName() const override { return "frmOutline"; }
    std::string FormTitle() const override;
    int RunModal() override { return exec(); }

    // Form_Load, once the row is set.
    void Form_Load();
    void btnExpand_Click();
    void btnClose_Click();
    // The node of a key, null when there is none.
    QTreeWidgetItem* Node(const std::string& key) const;
};
