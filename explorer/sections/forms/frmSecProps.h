#pragma once
// The section properties dialog: the current project's sections one at a time, with their
// dates, specifier, source and original format; the title and scope edited and saved into
// the section file; the rename dialog for the section shown.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

#include "explorer/sections/SectionForms.h"

class frmSecProps : public QDialog, public SectionForms::SecPropsForm {
public:
    frmSecProps();

    // DefSection is cleared when the dialog closes, set to the new name by a rename.

    QGroupBox* fraProjInfo;
    QLabel* lblName;
    QLabel* lblProjDate;
    QPlainTextEdit* txtProjTitle;
    QGroupBox* Frame1;
    QComboBox* cbSections;
    QLabel* lblDivSpecif;
    QLineEdit* txtSecTitle;
    QPlainTextEdit* txtScope;
    QLabel* lblPath;
    QGroupBox* Frame2;
    QLabel* lblSecDate;
    QLabel* lblDocDate;
    QLabel* lblVersionCaption;
    QLabel* lblVersion;
    QLabel* lblMaster;
    QLabel* lblSourceCaption;
    QLabel* lblSource;
    QPushButton* btnRename;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* Command3;

    std::string FormName() const override { return "frmSecProps"; }
    std::string FormTitle() const override { return "Section Properties"; }
    int RunModal() override { return exec(); }

    void Form_Load();
    void cbSections_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void btnRename_Click();
    void Command3_Click();
    // Asks about edits of the section shown; true when they were saved.
    bool CheckForChanges(bool force);
    void SaveSection(const std::string& section);

protected:
    void done(int result) override;

private:
    std::string SectionFile(const std::string& section) const;
    std::string Selected() const;
    void FillSections();
    void ShowSource(const std::string& section);
    void ShowSpecifier(const std::string& section);
    std::string shown_;
    std::string title_;
    std::string scope_;
    std::string specifiers_;
    std::vector<std::string> names_;
};
