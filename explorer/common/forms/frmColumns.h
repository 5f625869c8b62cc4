#pragma once
// The column chooser: the columns of a list view, each with a check box (shown or not)
// and its width, ordered with Move Item Up and Move Item Down; OK rebuilds the list
// view's columns (the first column, the item's name, always stays).
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <string>

#include "platform/ui.h"

class frmColumns : public QDialog, public ui::ModalForm {
public:
    // Loads the form for the list view of the view (Form_Load).
    frmColumns(QTreeWidget* ctrl, std::string sView, QWidget* parent = nullptr);

    std::string FormName() const override { return "frmColumns"; }
    std::string FormTitle() const override;
    int RunModal() override { return exec(); }

    QTreeWidget* ctrl;
    std::string sView;
    bool OK = false;

    QLabel* lblInstruction;
    QListWidget* lstCols;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

    // An entry's width (0 for a column not shown).
    static int EntryWidth(const QListWidgetItem& entry);

protected:
    void reject() override { btnCancel_Click(); }

private:
    void Form_Load();
    void AddEntry(const std::string& header, int width, bool checked);
    void MoveItem(int direction);
    bool KeepSlowColumn(QListWidgetItem& entry);
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
};
