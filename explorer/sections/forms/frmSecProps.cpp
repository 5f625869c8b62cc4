/*
 * Shows the open job or master with the details of one chosen section, and lets the section's
 * title and scope be edited and the section renamed. Form_Load fills the project part and the
 * list, then cbSections_Click loads the chosen section. The fields shown_, title_ and scope_
 * remember which section is in the boxes and its text as loaded or last saved; CheckForChanges and
 * SaveSection compare the boxes with them. They must therefore be updated together with the boxes,
 * and pending edits dealt with before another section is loaded. Changes raise a flag in the main
 * window's settings so that it refreshes afterwards.
 */
#include "explorer/sections/forms/frmSecProps.h"

#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Screen.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Rename.h"
#include "explorer/sections/SectionForms.h"
#include "explorer/sections/SectionProperties.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

using DebugTrace::TraceScope;

namespace {

namespace Q = ExternalPrograms_Quillmark;

constexpr int kSecPropsHelpContext = 4600;

// A caption label beside its value, placed in twips.
QLabel* Caption(QWidget* parent, const char* name, const char* text, int left, int top, int width) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // Most captions have no member of their own and are missing from the FormNames table, so they
    // get their name here.
    label->setObjectName(QString::fromLatin1(name));
    Twips::Place(label, left, top, width, 255);
    return label;
}

std::string Text(const QPlainTextEdit* box) { return ui::fromQt(box->toPlainText()); }

}  // namespace

// Builds and places the controls without reading any project data. Members are built in the order
// the class declares them, so each frame must be declared ahead of the controls inside it. The
// version and source captions are kept as members because Form_Load rewords or hides them.
frmSecProps::frmSecProps()
    : fraProjInfo(new QGroupBox(QStringLiteral("Project Information"), this)),
      lblName(new QLabel(fraProjInfo)),
      lblProjDate(new QLabel(fraProjInfo)),
      txtProjTitle(new QPlainTextEdit(fraProjInfo)),
      Frame1(new QGroupBox(QStringLiteral("Section Information"), this)),
      cbSections(new QComboBox(Frame1)),
      lblDivSpecif(new QLabel(Frame1)),
      txtSecTitle(new QLineEdit(Frame1)),
      txtScope(new QPlainTextEdit(Frame1)),
      lblPath(new QLabel(Frame1)),
      Frame2(new QGroupBox(QStringLiteral("Last Modified:"), Frame1)),
      lblSecDate(new QLabel(Frame2)),
      lblDocDate(new QLabel(Frame2)),
      lblVersionCaption(Caption(Frame1, "lblVersionCaption", "Version:", 120, 3540, 1320)),
      lblVersion(new QLabel(Frame1)),
      lblMaster(new QLabel(Frame1)),
      lblSourceCaption(Caption(Frame1, "lblSourceCaption", "Source", 120, 4140, 1320)),
      lblSource(new QLabel(Frame1)),
      btnRename(new QPushButton(QStringLiteral("&Rename..."), this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      Command3(new QPushButton(QStringLiteral("Help"), this)) {
    Twips::FixedDialog(this, QStringLiteral("Section Properties"), 6600, 7440);
    Twips::Place(fraProjInfo, 120, 60, 6360, 1620);
    Caption(fraProjInfo, "lblNameCaption", "Name:", 120, 270, 1080);
    Twips::Place(lblName, 1260, 270, 4980, 255);
    Caption(fraProjInfo, "lblProjDateCaption", "Date Created:", 120, 540, 1080);
    Twips::Place(lblProjDate, 1260, 540, 4980, 255);
    Caption(fraProjInfo, "lblProjTitleCaption", "Title:", 120, 840, 1080);
    Twips::Place(txtProjTitle, 1260, 840, 4980, 660);
    // Read only rather than disabled, so a long title can still be scrolled and copied; the button
    // colour shows that it takes no input.
    txtProjTitle->setReadOnly(true);
    txtProjTitle->setStyleSheet(QStringLiteral("background-color: palette(button)"));
    Twips::Place(Frame1, 120, 1740, 6360, 5040);
    Caption(Frame1, "lblSectionsCaption", "&Section:", 120, 300, 1320)->setBuddy(cbSections);
    Twips::Place(cbSections, 1440, 270, 4800, 315);
    Caption(Frame1, "lblDivSpecifCaption", "Specifier:", 120, 660, 1320);
    Twips::Place(lblDivSpecif, 1440, 660, 4800, 255);
    Caption(Frame1, "lblSecTitleCaption", "Title:", 120, 960, 1320);
    Twips::Place(txtSecTitle, 1440, 930, 4800, 315);
    Caption(Frame1, "lblScopeCaption", "Scope:", 120, 1320, 1320);
    Twips::Place(txtScope, 1440, 1320, 4800, 900);
    txtScope->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Caption(Frame1, "lblPathCaption", "Path:", 120, 2300, 1320);
    Twips::Place(lblPath, 1440, 2300, 4800, 255);
    Twips::Place(Frame2, 120, 2640, 6120, 840);
    Caption(Frame2, "lblSecDateCaption", "Section File:", 120, 270, 1200);
    Twips::Place(lblSecDate, 1320, 270, 4680, 255);
    Caption(Frame2, "lblDocDateCaption", "Word File:", 120, 540, 1200);
    Twips::Place(lblDocDate, 1320, 540, 4680, 255);
    Twips::Place(lblVersion, 1440, 3540, 4800, 255);
    Caption(Frame1, "lblMasterCaption", "Original Format:", 120, 3840, 1320);
    Twips::Place(lblMaster, 1440, 3840, 4800, 255);
    Twips::Place(lblSource, 1440, 4140, 4800, 255);
    Twips::Place(btnRename, 120, 6900, 1320, 375);
    Twips::Place(btnOK, 2520, 6900, 1200, 375);
    Twips::Place(btnCancel, 3840, 6900, 1200, 375);
    Twips::Place(Command3, 5160, 6900, 1200, 375);
    btnOK->setDefault(true);
    // activated answers the user's choice only. Code that sets the index, as Form_Load and
    // btnRename_Click do, has to call cbSections_Click itself.
    connect(cbSections, &QComboBox::activated, this, [this] { cbSections_Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnRename, &QPushButton::clicked, this, [this] { btnRename_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    FormNames::Name(*this, "frmSecProps",
                    {{fraProjInfo, "fraProjInfo"},   {lblName, "lblName"},         {lblProjDate, "lblProjDate"},
                     {txtProjTitle, "txtProjTitle"}, {Frame1, "Frame1"},           {cbSections, "cbSections"},
                     {lblDivSpecif, "lblDivSpecif"}, {txtSecTitle, "txtSecTitle"}, {txtScope, "txtScope"},
                     {lblPath, "lblPath"},           {Frame2, "Frame2"},           {lblSecDate, "lblSecDate"},
                     {lblDocDate, "lblDocDate"},     {lblVersion, "lblVersion"},   {lblMaster, "lblMaster"},
                     {lblSource, "lblSource"},       {btnRename, "btnRename"},     {btnOK, "btnOK"},
                     {btnCancel, "btnCancel"},       {Command3, "Command3"}});
}

std::string frmSecProps::SectionFile(const std::string& section) const {
    return Lib::GetSectionsDir(Projects::CurProj(), false) + "\\" + section + ".sec";
}

// Relies on names_ and the list having the same order, which FillSections keeps. With nothing
// selected the index is -1 and the result is empty.
std::string frmSecProps::Selected() const {
    const int index = cbSections->currentIndex();
    return index < 0 ? std::string() : names_[static_cast<std::size_t>(index)];
}

// Rebuilds names_ and the list side by side, so that a row number serves for both.
void frmSecProps::FillSections() {
    std::string text;
    LoadData::LoadSections(Projects::CurProj(), nullptr, 0, false, &text, nullptr);
    names_.clear();
    cbSections->clear();
    // The names come as one string, each closed by a NUL, and an empty name or the end of the text
    // stops the loop. For "011000", NUL, "033000", NUL the names start at 0 and 7, and the loop
    // ends at 14.
    for (std::size_t at = 0; at < text.size() && text[at] != '\0';) {
        const std::size_t end = text.find('\0', at);
        names_.push_back(text.substr(at, end - at));
        cbSections->addItem(ui::toQt(names_.back()));
        at = end + 1;
    }
}

// The opener may set DefSection first to choose the section. The project type decides which header
// is read and what the version and source rows mean.
void frmSecProps::Form_Load() {
    TraceScope trace(2, "frmSecProps:Sub Form_Load()");
    // Forgets the section of an earlier load, so that the first cbSections_Click finds nothing to
    // compare and asks no question.
    shown_.clear();
    title_.clear();
    scope_.clear();
    Screen::SetMousePointer(Screen::vbHourglass);
    const ProjRec& proj = Projects::CurProj();
    bool locked = false;
    lblName->setText(ui::toQt(proj.Name));
    lblProjDate->setText(ui::toQt(Lib::MyDateTime(proj.path)));
    if (proj.PType == Projects::kJob) {
        JobInfo info;
        FileIO::GetJobInfo(proj, info);
        fraProjInfo->setTitle(ui::toQt(Lib::ProjType(proj, false) + " Information"));
        txtProjTitle->setPlainText(ui::toQt(proj.Title));
        // For a job the version row shows the source of the chosen section, which ShowSource fills
        // in, while the row below shows the source of the whole job.
        lblVersionCaption->setText(QStringLiteral("Source"));
        lblSourceCaption->setText(QStringLiteral("Job Source:"));
        lblSource->setText(ui::toQt(" " + info.disc));
        // The two ranges are joined into one string, because ShowSpecifier hands DivisionSpecifier
        // a single table for all divisions.
        specifiers_ = info.DivSpecs0to16 + info.DivSpecs17to49;
    } else {
        MasterInfo info{};
        FileIO::GetMasterInfo(proj, info, "");
        // A read-only master hides the source row here and has its title and scope boxes disabled
        // further down.
        locked = Lib::CMasterHasAttribute(proj.Name, ConnectedMaster::kReadOnly);
        lblSourceCaption->setVisible(!locked);
        lblSource->setVisible(!locked);
        if (!locked) {
            lblSourceCaption->setText(QStringLiteral("Master Source:"));
            lblSource->setText(ui::toQt(FieldText(info.disc)));
        }
        fraProjInfo->setTitle(QStringLiteral("Master Information"));
        lblVersion->setText(ui::toQt(" " + FieldText(info.Version)));
        txtProjTitle->setPlainText(ui::toQt(FieldText(info.Title)));
        specifiers_ = FieldBytes(info.DivSpecs0to16) + FieldBytes(info.DivSpecs17to49);
    }
    FillSections();
    // Without a DefSection the first section is taken. A DefSection that is not in the list leaves
    // the index at -1, so nothing is selected and the section fields are not loaded.
    int index = DefSection.empty() && !names_.empty() ? 0 : -1;
    for (std::size_t i = 0; i < names_.size() && !DefSection.empty(); ++i)
        if (names_[i] == DefSection) index = static_cast<int>(i);
    cbSections->setCurrentIndex(index);
    // Setting the index does not raise activated, so the section is loaded by hand.
    if (index >= 0) cbSections_Click();
    for (QWidget* box : std::initializer_list<QWidget*>{txtSecTitle, txtScope}) {
        if (!locked) continue;
        box->setStyleSheet(QStringLiteral("background-color: palette(button)"));
        box->setEnabled(false);
    }
    Screen::SetMousePointer(Screen::vbDefault);
}

// Works for jobs only; a master keeps the version that Form_Load put in the same label.
void frmSecProps::ShowSource(const std::string& section) {
    const ProjRec& proj = Projects::CurProj();
    if (proj.PType != Projects::kJob) return;
    std::vector<JobOtlEntry> rows;
    // Stays when the outline cannot be read or has no row for the section. Otherwise the first
    // matching row gives the source.
    std::string source = " (Unknown) ";
    if (FileIO::ReadJobOutline(Lib::GetSectionsDir(proj, false), rows, nullptr))
        for (const JobOtlEntry& row : rows)
            if (Print::MyTrim(row.Section) == section) {
                source = " " + row.Source;
                break;
            }
    lblVersion->setText(ui::toQt(source));
}

void frmSecProps::ShowSpecifier(const std::string& section) {
    lblDivSpecif->setText(ui::toQt(FileIO::DivisionSpecifier(section, specifiers_)));
}

// Runs when the list has already moved to the new section while the boxes still hold the old one.
void frmSecProps::cbSections_Click() {
    TraceScope trace(3, "frmSecProps:Sub cbSections_Click()");
    // Must come first: the lines below overwrite the boxes, and edits to the previous section
    // would be lost without a question.
    CheckForChanges(false);
    const std::string section = Selected();
    const std::string path = SectionFile(section);
    lblSecDate->setText(ui::toQt(Lib::MyDateTime(path)));
    const std::string word = Lib::WithTrailingBackslash(Lib::QmWQUILLDir(Projects::CurProj())) + section + ".doc";
    // A section need not have a Word file, so its absence is shown in place of a date.
    lblDocDate->setText(ui::toQt(Lib::ExistsFile(word) ? Lib::MyDateTime(word) : " (N/A)"));
    std::string title;
    std::string scope;
    FileIO::GetTaggedText(path, "<STL>", title, "<SCP>", scope);
    txtSecTitle->setText(ui::toQt(title));
    txtScope->setPlainText(ui::toQt(scope));
    // Changed only now that the boxes hold the new text. The remembered copies are trimmed because
    // the later comparisons trim the boxes too.
    shown_ = section;
    title_ = Print::MyTrim(title);
    scope_ = Print::MyTrim(scope);
    lblPath->setText(ui::toQt(path));
    lblMaster->setText(ui::toQt(FileIO::OriginalFormat(path)));
    ShowSource(section);
    ShowSpecifier(section);
}

// Offers to save edits to the section in the boxes and returns true when the user chose to save.
// Without force it asks only if another section has been selected; btnRename_Click forces it
// because there the selection has not moved.
bool frmSecProps::CheckForChanges(bool force) {
    TraceScope trace(3, "frmSecProps:Function CheckForChanges()");
    const std::string title = Print::MyTrim(ui::fromQt(txtSecTitle->text()));
    const std::string scope = Print::MyTrim(Text(txtScope));
    // The trimmed text goes back into the boxes even when nothing is asked or saved.
    txtSecTitle->setText(ui::toQt(title));
    txtScope->setPlainText(ui::toQt(scope));
    // With shown_ at "033000", choosing "033000" again ends here unless forced, while choosing
    // "042000" goes on to the comparison.
    if (shown_.empty() || (shown_ == Selected() && !force)) return false;
    const bool titleChanged = title != title_;
    const bool scopeChanged = scope != scope_;
    if (!titleChanged && !scopeChanged) return false;
    const std::string change = titleChanged && scopeChanged ? "title and scope" : titleChanged ? "title" : "scope";
    if (ui::ShowMessage("Do you wish to save the changes you made to the " + change + " of Section " + shown_ + "?",
                        "Save Changes to Section " + shown_ + "?",
                        win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) {
        // A refusal puts the remembered text back, so the same edits are not asked about again.
        txtSecTitle->setText(ui::toQt(title_));
        txtScope->setPlainText(ui::toQt(scope_));
        return false;
    }
    // Saves under shown_ and not Selected(), because the list may already stand on the next
    // section while the text belongs to the former one.
    SaveSection(shown_);
    txtSecTitle->setText(ui::toQt(win::FoldCase(title)));
    return true;
}

// Writes the text of the boxes to the given section's file, but only if it differs from the
// remembered copies. The caller must pass the section the boxes belong to.
void frmSecProps::SaveSection(const std::string& section) {
    TraceScope trace(3, "frmSecProps:Sub SaveSection()");
    Screen::SetMousePointer(Screen::vbHourglass);
    const std::string title = Print::MyTrim(ui::fromQt(txtSecTitle->text()));
    const std::string scope = Print::MyTrim(Text(txtScope));
    if (title != title_ || scope != scope_) {
        // Raised before the save is tried, so the main window refreshes whatever the result.
        MainWindow::Settings().bRefreshAfterProps = true;
        // Only a changed part is passed on: with a new title and the old scope, the scope goes as
        // nullopt.
        const FileIO::SectionSave saved =
            FileIO::SaveSectionText(SectionFile(section), title != title_ ? std::optional(title) : std::nullopt,
                                    scope != scope_ ? std::optional(scope) : std::nullopt);
        if (saved == FileIO::SectionSave::Saved) {
            // The saved text becomes the new basis, so saving again without further edits writes
            // nothing. After any other result the copies stay as they were.
            title_ = title;
            scope_ = scope;
        } else if (saved == FileIO::SectionSave::WriteFailed) {
            done(QDialog::Rejected);
        }
    }
    Screen::SetMousePointer(Screen::vbDefault);
}

// Saves without asking, unlike a change of section. With no section selected there is nothing to
// save and the dialog simply closes.
void frmSecProps::btnOK_Click() {
    TraceScope trace(3, "frmSecProps:Sub btnOK_Click()");
    if (!Selected().empty()) SaveSection(Selected());
    done(QDialog::Accepted);
}

// Drops what is in the boxes now. Edits saved earlier, when changing section or before a rename,
// stay in the files.
void frmSecProps::btnCancel_Click() {
    TraceScope trace(3, "frmSecProps:Sub btnCancel_Click()");
    done(QDialog::Rejected);
}

void frmSecProps::btnRename_Click() {
    TraceScope trace(3, "frmSecProps:Sub btnRename_Click()");
    // Edits are settled under the old number first, while SectionFile still leads to that file.
    CheckForChanges(true);
    std::unique_ptr<SectionForms::RenameForm> form = SectionForms::NewRename();
    // Load builds its prompt, title and number from sSection, so it has to be set before that
    // call.
    form->sSection = Selected();
    form->Load();
    ui::ShowModal(*form);
    // A cancelled rename leaves the list and the selection untouched.
    if (!form->OK) return;
    const std::string newName = form->sNewSection;
    if (Q::IsValidSectionName_ZZ(newName) == 0) {
        ui::ShowMessage("To rename a section, you must first specify a valid Section.", "Section Not Renamed",
                        win::MB_OK | win::MB_ICONINFORMATION);
        return;
    }
    FileIO::RenameSection(Projects::CurProj(), form->sSection, newName, form->chgHdr, form->chgScn, form->chgTxt,
                          false);
    // Keeps the renamed section as the default until the dialog closes.
    DefSection = newName;
    FillSections();
    // Otherwise cbSections_Click would see the old number in shown_, differing from the new
    // selection, and could offer to save under it.
    shown_.clear();
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == newName) {
            cbSections->setCurrentIndex(static_cast<int>(i));
            cbSections_Click();
        }
    MainWindow::Settings().bRefreshAfterProps = true;
}

void frmSecProps::Command3_Click() {
    TraceScope trace(3, "frmSecProps:Sub Command3_Click()");
    QMHelp::DisplayHelp(ui::HandleOf(this), kSecPropsHelpContext);
}

// Overridden because the buttons, Escape and the close box all end here. Clearing DefSection keeps
// the next opening from starting on this section by accident, and happens before the modal loop
// returns to the opener.
void frmSecProps::done(int result) {
    DefSection.clear();
    QDialog::done(result);
}
