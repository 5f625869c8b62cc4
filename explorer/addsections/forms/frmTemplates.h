#pragma once
// The template manager: one kind's templates of every working directory, with New, Edit
// (in the editor), Copy and Delete.
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <array>

#include "explorer/addsections/TemplateManager.h"

class frmTemplates : public QDialog {
public:
    frmTemplates();

    QTreeWidget* lvTemplate;
    QPushButton* btnClose;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnCopy;
    QPushButton* btnDelete;
    QPushButton* btnHelp;

    AddSecs::TemplateList list;

    // Sets the window up for the kind, fills the list and shows it modally.
    int Manager(int TempType);
    // The set-up and filling alone.
    void SetUpKind(int TempType);
    void btnNew_Click();
    void btnEdit_Click();
    void btnCopy_Click();
    void btnDelete_Click();
    void btnHelp_Click();
    void lvTemplate_ColumnClick(int column);
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void lvTemplate_Click();
};
