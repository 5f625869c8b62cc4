/*
 * Runs the modal dialog that copies one template file under a new name into a chosen working
 * directory. The caller sets mgTempType and HelpID and calls Form_Load before showing it, because
 * Form_Load stores the source row and fills the directory list. btnOK_Click passes the stored
 * row's file and the two boxes to CopyTemplate, and the caller reads OK once the dialog has closed
 * to learn whether a copy was written.
 */
#include "explorer/addsections/forms/frmTemplateCopy.h"

#include <array>

#include "explorer/addsections/SectionTemplate.h"
#include "explorer/addsections/forms/TemplateNameBox.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"

using DebugTrace::TraceScope;
using FormNames::Named;

frmTemplateCopy::frmTemplateCopy()
    : lblInstruction(new QLabel(QStringLiteral("Enter a new Template Name and choose the Working Directory where the "
                                               "new Template will be saved."),
                                this)),
      lblNewTemplateName(new QLabel(QStringLiteral("Template &Name:"), this)),
      txtNewTemplateName(Named(new QLineEdit(this), "txtNewTemplateName")),
      lblWDirs(new QLabel(QStringLiteral("Working &Directory:"), this)),
      cbWDirs(Named(new QComboBox(this), "cbWDirs")),
      btnOK(Named(new QPushButton(QStringLiteral("OK"), this), "btnOK")),
      btnCancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel")),
      btnHelp(Named(new QPushButton(QStringLiteral("Help"), this), "btnHelp")) {
    Twips::FixedDialog(this, QStringLiteral("Copy Template"), 5400, 2580);
    lblInstruction->setWordWrap(true);
    Twips::Place(lblInstruction, 120, 120, 5160, 435);
    Twips::Place(lblNewTemplateName, 120, 750, 1560, 255);
    Twips::Place(txtNewTemplateName, 1740, 720, 1500, 315);
    Twips::Place(lblWDirs, 120, 1230, 1560, 255);
    Twips::Place(cbWDirs, 1740, 1200, 3540, 315);
    // The buddy makes the label's mnemonic work: Alt+N moves the focus to the name box, Alt+D to
    // the directory list.
    lblNewTemplateName->setBuddy(txtNewTemplateName);
    lblWDirs->setBuddy(cbWDirs);
    for (std::size_t i = 0; i < 3; ++i) {
        // Left edges fall at 1260, 2640 and 4020 twips; the last button ends at 5280, which leaves
        // a margin of 120 in the 5400 wide dialog.
        QPushButton* button = std::array{btnOK, btnCancel, btnHelp}[i];
        Twips::Place(button, 1260 + static_cast<int>(i) * 1380, 1980, 1260, 375);
    }
    btnOK->setDefault(true);
    TemplateForms::WireNameBox(*txtNewTemplateName, *btnOK);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
}

std::string frmTemplateCopy::FormTitle() const { return ui::fromQt(windowTitle()); }

void frmTemplateCopy::Form_Load(const AddSecs::TemplateRow& source) {
    TraceScope trace(2, "frmTemplateCopy:Sub Form_Load");
    // Kept as a copy, so the dialog does not depend on the caller's row after this call.
    source_ = source;
    setWindowTitle(ui::toQt("Copy Template: " + source.name));
    TemplateForms::FillWorkDirs(*cbWDirs);
}

void frmTemplateCopy::btnOK_Click() {
    // Enter presses the default button while the focus is still in the name box, so the leaving
    // step is run by hand before the text is read.
    TemplateForms::LeaveNameBox(*txtNewTemplateName);
    const AddSecs::TemplateWrite result = AddSecs::CopyTemplate(source_.File(), ui::fromQt(cbWDirs->currentText()),
                                                                ui::fromQt(txtNewTemplateName->text()), mgTempType);
    // A refusal keeps the dialog open for another name and leaves OK false. Any result other than
    // Refused closes it.
    if (result == AddSecs::TemplateWrite::Refused) {
        txtNewTemplateName->setFocus();
        return;
    }
    OK = result == AddSecs::TemplateWrite::Written;
    if (OK) accept();
    else reject();
}

void frmTemplateCopy::btnCancel_Click() {
    OK = false;
    reject();
}

void frmTemplateCopy::btnHelp_Click() { QMHelp::DisplayHelp(0, HelpID); }
