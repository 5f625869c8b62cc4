/*
 * Collects the name, directory and contents of a new template and has WriteNewTemplate write the
 * file. The caller sets mgTempType and HelpID, calls Form_Load to fill the lists and fix the file
 * format, and for a document template calls ReduceToDocument before showing the dialog. Leaving a
 * box tidies its text; btnOK_Click repeats that for the text boxes through LeaveBoxes and then
 * gathers them with Spec. The caller reads OK afterwards to learn whether a file was written.
 */
#include "explorer/addsections/forms/frmTemplateNew.h"

#include <QEvent>

#include <array>

#include "explorer/addsections/forms/TemplateNameBox.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"

using DebugTrace::TraceScope;
using FormNames::Named;

namespace {

// The limit for the template title and for each Part title, enforced by the line edits themselves.
constexpr int kTitleLength = 256;
// Counted on the text in the box, where a line break is one character. WithCrLf runs later, so a
// scope of 2048 characters with 10 line breaks grows by 10 in the spec.
constexpr int kScopeLength = 2048;
// Starting titles, by zero-based index: entry 0 belongs to the box labelled Part 1.
constexpr const char* kPartTitles[3] = {"GENERAL", "PRODUCTS", "EXECUTION"};

// A typed line break is CR LF in the file.
std::string WithCrLf(const std::string& text) {
    std::string out;
    // Carriage returns already present are dropped and one is put before each newline, so "a\nb"
    // and "a\r\nb" both become "a\r\nb" and no break is doubled.
    for (char c : text) {
        if (c == '\n') out += '\r';
        if (c != '\r') out += c;
    }
    return out;
}

}  // namespace

frmTemplateNew::frmTemplateNew()
    : lblTemplateName(new QLabel(QStringLiteral("Template Name:"), this)),
      txtTemplateName(Named(new QLineEdit(this), "txtTemplateName")),
      lblWDirs(new QLabel(QStringLiteral("Working Directory:"), this)),
      cbWDirs(Named(new QComboBox(this), "cbWDirs")),
      frameOptional(Named(new QGroupBox(QStringLiteral("Optional"), this), "frameOptional")),
      lblHeader(new QLabel(QStringLiteral("&Header Style:"), frameOptional)),
      cbHeader(Named(new QComboBox(frameOptional), "cbHeader")),
      lblTitle(new QLabel(QStringLiteral("&Title:"), frameOptional)),
      txtTitle(Named(new QLineEdit(frameOptional), "txtTitle")),
      lblScope(new QLabel(QStringLiteral("&Scope:"), frameOptional)),
      txtScope(Named(new QPlainTextEdit(frameOptional), "txtScope")),
      frameParts(Named(new QGroupBox(QStringLiteral("Parts"), frameOptional), "frameParts")),
      lblPTitle(new QLabel(QStringLiteral("Title"), frameParts)),
      btnOK(Named(new QPushButton(QStringLiteral("OK"), this), "btnOK")),
      btnCancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel")),
      btnHelp(Named(new QPushButton(QStringLiteral("Help"), this), "btnHelp")) {
    Twips::FixedDialog(this, QStringLiteral("Create New Section Template"), 6060, 6240);
    Twips::Place(lblTemplateName, 120, 150, 1500, 255);
    Twips::Place(txtTemplateName, 1700, 120, 1500, 315);
    Twips::Place(lblWDirs, 120, 570, 1500, 255);
    Twips::Place(cbWDirs, 1700, 540, 4200, 315);
    Twips::Place(frameOptional, 120, 1020, 5820, 4500);
    Twips::Place(lblHeader, 120, 330, 1200, 255);
    Twips::Place(cbHeader, 1400, 300, 1800, 315);
    Twips::Place(lblTitle, 120, 750, 1200, 255);
    Twips::Place(txtTitle, 1400, 720, 4260, 315);
    Twips::Place(lblScope, 120, 1170, 1200, 255);
    Twips::Place(txtScope, 1400, 1140, 4260, 1000);
    Twips::Place(frameParts, 120, 2280, 5580, 2040);
    Twips::Place(lblPTitle, 1400, 240, 1000, 255);
    lblHeader->setBuddy(cbHeader);
    lblTitle->setBuddy(txtTitle);
    lblScope->setBuddy(txtScope);
    // The item index stands for the style: Form_Load selects by the HeaderStyle value and Spec
    // converts back with HeaderStyleAt, so the order of kHeaderStyles has to agree with both.
    for (const char* style : AddSecs::kHeaderStyles) cbHeader->addItem(QString::fromLatin1(style));
    txtTitle->setMaxLength(kTitleLength);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string index = "(" + std::to_string(k) + ")";
        chkPart[k] = new QCheckBox(ui::toQt("Part " + std::to_string(k + 1)), frameParts);
        chkPart[k]->setObjectName(ui::toQt("chkPart" + index));
        // All three start checked and enabled, which already satisfies the leading-run rule that
        // chkPart_Click keeps.
        chkPart[k]->setChecked(true);
        txtPTitle[k] = new QLineEdit(QString::fromLatin1(kPartTitles[k]), frameParts);
        txtPTitle[k]->setObjectName(ui::toQt("txtPTitle" + index));
        txtPTitle[k]->setMaxLength(kTitleLength);
        Twips::Place(chkPart[k], 120, 570 + static_cast<int>(k) * 420, 1200, 255);
        Twips::Place(txtPTitle[k], 1400, 540 + static_cast<int>(k) * 420, 4020, 315);
        // The clicked signal comes from the user's action and not from setChecked, so the
        // unchecking done inside chkPart_Click does not call it again.
        connect(chkPart[k], &QCheckBox::clicked, this, [this, k] { chkPart_Click(static_cast<int>(k)); });
        connect(txtPTitle[k], &QLineEdit::editingFinished, this,
                [this, k] { TemplateForms::LeaveTitleBox(*txtPTitle[k]); });
    }
    for (std::size_t i = 0; i < 3; ++i) {
        QPushButton* button = std::array{btnOK, btnCancel, btnHelp}[i];
        Twips::Place(button, 1920 + static_cast<int>(i) * 1380, 5700, 1260, 375);
    }
    btnOK->setDefault(true);
    TemplateForms::WireNameBox(*txtTemplateName, *btnOK);
    connect(txtTitle, &QLineEdit::editingFinished, this, [this] { TemplateForms::LeaveTitleBox(*txtTitle); });
    connect(txtScope, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtScope->toPlainText();
        // A plain text edit has no length limit of its own, so the excess is cut after the change.
        // setPlainText raises textChanged once more, but the text is then 2048 long, the test
        // fails and the recursion ends.
        if (text.size() > kScopeLength) txtScope->setPlainText(text.left(kScopeLength));
    });
    // QPlainTextEdit has no editingFinished signal, so the loss of focus is caught in eventFilter.
    txtScope->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
}

std::string frmTemplateNew::FormTitle() const { return ui::fromQt(windowTitle()); }

void frmTemplateNew::Form_Load() {
    TraceScope trace(2, "frmTemplateNew:Sub Form_Load");
    TemplateForms::FillWorkDirs(*cbWDirs);
    cbHeader->setCurrentIndex(static_cast<int>(AddSecs::HeaderStyle::Rvdm));
    // Read once on loading: a later change of the setting does not affect the template this dialog
    // writes.
    xml_ = MainWindow::Settings().bUseXMLFormat;
}

// Frame, buttons and window all move by the same 3420 twips: the frame shrinks from 4500 to 1080,
// the buttons rise from 5700 to 2280 and the window goes from 6240 to 2820, so the margins stay as
// they were. The hidden controls keep their values and Spec still reads them, so a document's spec
// also carries a header style and the Part titles.
void frmTemplateNew::ReduceToDocument() {
    for (QWidget* w : std::initializer_list<QWidget*>{lblHeader, cbHeader, lblScope, txtScope, frameParts})
        w->setVisible(false);
    Twips::Place(lblTitle, 120, 330, 1200, 255);
    Twips::Place(txtTitle, 120, 600, 5580, 315);
    Twips::Place(frameOptional, 120, 1020, 5820, 1080);
    for (std::size_t i = 0; i < 3; ++i) {
        QPushButton* button = std::array{btnOK, btnCancel, btnHelp}[i];
        Twips::Place(button, 1920 + static_cast<int>(i) * 1380, 2280, 1260, 375);
    }
    setFixedSize(Twips::Pixels(6060), Twips::Pixels(2820));
}

// The checked Parts stay a leading run: unchecking one unchecks and disables those after it.
void frmTemplateNew::chkPart_Click(int k) {
    const auto at = static_cast<std::size_t>(k);
    const bool checked = chkPart[at]->isChecked();
    txtPTitle[at]->setEnabled(checked);
    if (!checked) {
        for (std::size_t j = at + 1; j < 3; ++j) {
            chkPart[j]->setChecked(false);
            chkPart[j]->setEnabled(false);
            txtPTitle[j]->setEnabled(false);
        }
    } else if (at + 1 < 3) {
        // Checking a Part frees just the next one. After Part 1 is unchecked and checked again,
        // Part 2 can be ticked but is still unchecked, so its title stays disabled, and Part 3
        // waits until Part 2 is checked.
        chkPart[at + 1]->setEnabled(true);
        txtPTitle[at + 1]->setEnabled(chkPart[at + 1]->isChecked());
    }
}

AddSecs::TemplateSpec frmTemplateNew::Spec() const {
    AddSecs::TemplateSpec spec;
    spec.kind = mgTempType;
    spec.header = AddSecs::HeaderStyleAt(cbHeader->currentIndex());
    spec.title = ui::fromQt(txtTitle->text());
    spec.scope = WithCrLf(ui::fromQt(txtScope->toPlainText()));
    // Stops at the first unchecked Part, so the number of titles is the number of leading Parts:
    // with Parts 1 and 2 checked, two titles are stored. An empty title still counts as a Part.
    for (std::size_t k = 0; k < 3 && chkPart[k]->isChecked(); ++k)
        spec.parts.push_back(ui::fromQt(txtPTitle[k]->text()));
    spec.xml = xml_;
    return spec;
}

// Applies the leaving step of the text boxes whether or not they ever had the focus. It has to run
// before Spec, which takes the texts as they stand.
void frmTemplateNew::LeaveBoxes() {
    TemplateForms::LeaveNameBox(*txtTemplateName);
    TemplateForms::LeaveTitleBox(*txtTitle);
    for (QLineEdit* box : txtPTitle) TemplateForms::LeaveTitleBox(*box);
    txtScope_LostFocus();
}

void frmTemplateNew::txtScope_LostFocus() {
    const std::string text = ui::fromQt(txtScope->toPlainText());
    const std::string trimmed = Print::MyTrim(text);
    // The text is replaced only when trimming changed it, because setPlainText discards the cursor
    // position and the undo history.
    if (trimmed != text) txtScope->setPlainText(ui::toQt(trimmed));
}

bool frmTemplateNew::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtScope && event->type() == QEvent::FocusOut) txtScope_LostFocus();
    // The event is passed on after the trimming, so the edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void frmTemplateNew::btnOK_Click() {
    LeaveBoxes();
    const std::string name = ui::fromQt(txtTemplateName->text());
    const AddSecs::TemplateWrite result = AddSecs::WriteNewTemplate(ui::fromQt(cbWDirs->currentText()), name, Spec());
    // On a refusal the dialog stays open with its entries kept and the focus on the name;
    // otherwise it closes, and OK is true only for Written.
    if (result == AddSecs::TemplateWrite::Refused) {
        txtTemplateName->setFocus();
        return;
    }
    OK = result == AddSecs::TemplateWrite::Written;
    if (OK) accept();
    else reject();
}

void frmTemplateNew::btnCancel_Click() {
    OK = false;
    reject();
}

void frmTemplateNew::btnHelp_Click() { QMHelp::DisplayHelp(0, HelpID); }
