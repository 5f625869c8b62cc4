#pragma once
// The start-up dialogs of the main window on Qt: frmWorkDirs, frmNoMaster and
// frmConnMasters draw their control models on widgets named as the controls and hand the
// widgets' events to the headless logic.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "explorer/mainwindow/MainWindowForms.h"

namespace MainWindowForms {

// A check-box list drawn from entries; a change of a check mark goes to onCheck.
class CheckList : public QListWidget {
public:
    explicit CheckList(QWidget* parent);
    void Show(const std::vector<CheckedEntry>& entries, int selected);
    std::function<void(int, bool)> onCheck;
    std::function<void(int)> onSelect;

private:
    bool drawing_ = false;
};

class frmWorkDirs : public QDialog, public WorkDirsForm {
public:
    frmWorkDirs();
    int RunModal() override;

    QGroupBox* Frame1;
    CheckList* lstDirs_;
    QLabel* lblDefDir_;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnDefault;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* Command3;

protected:
    void ModelChanged() override;
    void Hide() override { hide(); }
    void showEvent(QShowEvent* event) override;
    void reject() override { btnCancel_Click(); }

private:
    bool activated_ = false;
};

class frmNoMaster : public QDialog, public NoMasterForm {
public:
    frmNoMaster();
    int RunModal() override;

    QLabel* lblPrompt;
    QRadioButton* optDownload;
    QRadioButton* optRestore;
    QRadioButton* optConnect;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

class frmConnMasters : public QDialog, public ConnMastersForm {
public:
    frmConnMasters();
    int RunModal() override;

    CheckList* lstMasters_;
    QLabel* lblSearch;
    QLabel* lblDir_;
    QLabel* lblSearching;
    QLabel* lblSearchDir_;
    QLabel* lblTotal_;
    QLabel* lblDM;
    QComboBox* cbDefMaster_;
    QPushButton* btnScan;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QTimer* Timer1;

protected:
    void ModelChanged() override;
    void Hide() override { hide(); }
    void PumpMessages() override;
    void SearchFoldersChanged() override;
    void showEvent(QShowEvent* event) override;
    void reject() override { btnCancel_Click(); }

private:
    bool drawing_ = false;
};

// Registers the Qt forms as the makers of the start-up dialogs.
void RegisterStartDialogs();

}  // namespace MainWindowForms
