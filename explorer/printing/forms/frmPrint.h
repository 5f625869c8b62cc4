#pragma once
// The print processing dialog on Qt: seven tab pages of widgets named as the option model's
// controls, drawn from the model after every event and handing every click, text and key to
// the model and the session.
#include <QDialog>

#include <map>
#include <memory>
#include <string>

#include "explorer/printing/PrintDialogSession.h"
#include "platform/ui.h"

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
class QTreeWidget;

class frmPrint : public QDialog, public Printing::PrintDialog, public ui::ModalForm {
public:
    frmPrint();
    ~frmPrint() override;

    // Loads the dialog for the current project and shows it modally.
    void Show() override;
    std::string FormName() const override { return "frmPrint"; }
    std::string FormTitle() const override;
    int RunModal() override { return exec(); }

    // Form_Load without showing the window (the tests' entry as well).
    void Load();
    Print::PrintDialogSession& Session() { return session_; }
    // Draws every widget from the model.
    void Sync();
    // The Validate event of a number box: true when the value is refused.
    bool Validate(const std::string& box);

    QAbstractButton* Button(const std::string& name) const;
    QLineEdit* Edit(const std::string& name) const;
    QTabWidget* tabPrint = nullptr;
    QComboBox* cbPrinter = nullptr;
    QComboBox* cbTableBorders = nullptr;
    QSlider* sldTableFontInc = nullptr;
    QListWidget* lbDivSec = nullptr;
    QListWidget* lbHdrFtrVars = nullptr;
    QListWidget* lbPRNView = nullptr;
    QTreeWidget* lvPrtTpl = nullptr;
    QLabel* lbCurLin = nullptr;
    QLabel* lbCurVar = nullptr;
    QGroupBox* frPTOC = nullptr;
    QGroupBox* frmPDF = nullptr;
    QGroupBox* frPrinterSelection = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void BuildSectionsPage();
    void BuildReportsPage();
    void BuildDocumentsPage();
    void BuildOptionsPage();
    void BuildHeaderFooterPage();
    void BuildPdfPage();
    void BuildWordPage();
    void BuildPrinterAndButtons();
    QWidget* Page(int index, const char* frameName);
    QAbstractButton* AddBox(QWidget* parent, const char* name, bool radio, int left, int top, int width);
    QLineEdit* AddEdit(QWidget* parent, const char* name, int left, int top, int width, int maxLength);
    QPushButton* AddButton(QWidget* parent, const char* name, const char* caption, int left, int top, int width);
    void BoxClicked(const std::string& name, bool radio);
    void TabChanged(int index);
    void HelpClick();
    void ButtonClick(const std::string& name);
    void FillLists();
    // lbPRNView: the processed files, unchecked until published.
    void ShowFileRows();

    Print::ExplorerPrintHost host_;
    Print::PrintDialogSession session_;
    std::map<std::string, QAbstractButton*> boxes_;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QPushButton*> buttons_;
    QWidget* frames_[Print::kPageCount] = {};
    std::map<std::string, int> carets_;
    bool drawing_ = false;
};

namespace PrintFormsQt {
// Makes frmPrint the dialog of the "Process and Print/Publish" command.
void RegisterPrintDialog();
}  // namespace PrintFormsQt
