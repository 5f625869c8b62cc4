#pragma once
// The cover-sheet editor: one rich-text document in a text box, with File, Edit and
// Format menus, a file toolbar, a format toolbar with font and size boxes, a find
// dialog, the file and print dialogs of the UI seam, and a prompt before unsaved changes
// are dropped. A file with content the editor cannot keep opens read-only.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <map>

#include "explorer/printing/WordPublishForms.h"
#include "explorer/printing/forms/RtfTextDocument.h"

class frmRTFFind : public QDialog, public ui::ModalForm {
public:
    explicit frmRTFFind(QWidget* owner, const QString& selected);
    std::string FormName() const override { return "frmRTFFind"; }
    std::string FormTitle() const override { return "Find"; }
    int RunModal() override { return exec(); }
    QLineEdit* txtFind;
    QCheckBox* chkCase;
    QCheckBox* chkWhole;
    QPushButton* btnFind;
    QPushButton* btnCancel;
    bool OK = false;
};

// The editor's rich text box, with the pictures of its document. Its own paste (Ctrl+V)
// takes the clipboard's text as plain text, or when there is none, its picture.
class RtfTextBox : public QTextEdit {
public:
    explicit RtfTextBox(QWidget* parent) : QTextEdit(parent) {}
    RtfText::Pictures pictures;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

class frmRTF : public QDialog, public WordPublishing::RtfEditorForm {
public:
    frmRTF();
    int RunModal() override;

    QMenuBar* menuBar;
    std::map<std::string, QAction*> menu;  // by caption: "&New", "Find &Next", ...
    QToolBar* tbRTF1;
    QToolBar* tbRTF2;
    std::map<std::string, QAction*> buttons;  // by key: "Bold", "Center", ...
    QComboBox* cbFont;
    QComboBox* cbSize;
    RtfTextBox* txtRTF;

    void Form_Load();
    void ClearText();
    bool CheckFile();
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void mnuEditCopy_Click();
    void mnuEditCut_Click();
    void mnuEditPaste_Click();
    void mnuEditFind_Click();
    void mnuEditFindNext_Click();
    void mnuFormatFont_Click();
    void Toolbar_Click(const std::string& key);
    bool Changed() const { return changed_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override { close(); }

private:
    QAction* AddItem(QMenu* parent, const char* name, const char* caption, const QKeySequence& shortcut = {});
    QAction* AddButton(QToolBar* bar, const char* key, const char* tip, bool checkable);
    bool Load(const std::string& path, bool atStart);
    bool WriteTo(const std::string& path);
    void SetDocumentPath(const std::string& path);
    void SelectionChanged();
    void Apply(const QTextCharFormat& format);
    void FillFonts();
    std::string DocumentPath() const;

    bool changed_ = false;
    bool readOnly_ = false;
    std::string findText_;
    bool matchCase_ = false;
};
