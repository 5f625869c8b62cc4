/*
 * Draws the submittal register export dialog and passes the user's input to the logic it inherits
 * from SubmittalRegisterDialog. The constructor builds the controls and then connects them;
 * changed check boxes, radio buttons and edited texts are written to the model's fields, and some
 * of them run a rule of the model. In the other direction ModelChanged copies the model's values
 * and enabled flags to the controls, with drawing_ set so that this does not come back as user
 * input. Unloading, whether started by the logic or by closing the window, runs Form_Unload once,
 * guarded by unloading_.
 */
#include "explorer/reports/forms/frmSubmittalRegister.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "explorer/common/forms/ExportFormControls.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_form_steps.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui_modeless.h"

namespace ReportsForms {

using namespace ExportControls;

namespace {

constexpr const char* kColorTip = "Use color for both the header and data rows";

}  // namespace

frmSubmittalRegister::frmSubmittalRegister() {
    setObjectName(QStringLiteral("frmSubmittalRegister"));
    Twips::FixedDialog(this, QStringLiteral("Submittal Register"), 9960, 6600);
    // The upper frames stand side by side with gaps of 120: web from 120 to 2640, comma delimited
    // from 2760 to 5400, Excel from 5520 to 8400, then the buttons at 8520. Widening one means
    // moving what is to its right.
    BuildWebFrame();
    CreateCommaDelimitedFile_frame =
        Frame(this, "CreateCommaDelimitedFile_frame", "Comma Delimited Format", 2760, 120, 2640, 2760);
    // The trailing underscore marks the control; the same name without it is the model's value,
    // inherited from SubmittalRegisterDialog. Controls with no such value, like the frames, have
    // no underscore.
    CreateCommaDelimitedFile_chk_ =
        Plain(Named(new QCheckBox(QStringLiteral("Create Comma Delimited File"), CreateCommaDelimitedFile_frame),
                    "CreateCommaDelimitedFile_chk", 60, 300, 2560, 300),
              font());
    BuildExcelFrame();
    BuildFileFrame();
    BuildEmailFrame();
    cmdOk = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOk", 8520, 240, 1215, 375);
    cmdOk->setDefault(true);
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", 8520, 720, 1215, 375);
    cmdHelp = Named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp", 8520, 1200, 1215, 375);
    // Has to come last: it uses the control pointers, which hold nothing valid until the builders
    // above have set them.
    Connect();
}

void frmSubmittalRegister::BuildWebFrame() {
    // The qualified name is needed, since this method hides the shared helper of the same name.
    // The helper makes the controls; the members keep pointers to them for Connect and
    // ModelChanged.
    const WebFrame w = ExportControls::BuildWebFrame(this, 120, 120, 2520);
    CreateWebFile_frame = w.frame;
    CreateWebFile_chk_ = w.CreateWebFile_chk;
    WebUseColor_chk_ = w.WebUseColor_chk;
    WebChangeRowColoring_lbl = w.WebChangeRowColoring_lbl;
    WebDoNotColorRows_rad_ = w.WebDoNotColorRows_rad;
    WebBySelectionNumber_rad_ = w.WebBySelectionNumber_rad;
    WebEveryOtherRow_rad_ = w.WebEveryOtherRow_rad;
    WebNumberOfRowsPerColor_txt_ = w.WebNumberOfRowsPerColor_txt;
}

void frmSubmittalRegister::BuildExcelFrame() {
    QGroupBox* f = CreateExcelFile_frame = Frame(this, "CreateExcelFile_frame", "Excel Format", 5520, 120, 2880, 2760);
    CreateExcelFile_chk_ =
        Plain(Named(new QCheckBox(QStringLiteral("Create Excel File"), f), "CreateExcelFile_chk", 120, 300, 2600, 300),
              font());
    ExcelUseColor_chk_ =
        Plain(Named(new QCheckBox(QStringLiteral("Use Color"), f), "ExcelUseColor_chk", 120, 660, 2600, 300), font());
    ExcelUseColor_chk_->setToolTip(QString::fromLatin1(kColorTip));
    ExcelChangeRowColoring_lbl = BoldLabel(f, "ExcelChangeRowColoring_lbl", "Change Row Coloring:", 120, 1020, font());
    // Radio buttons with the same parent exclude each other in Qt, so these three, children of the
    // Excel frame, form a choice of their own.
    ExcelDoNotColorRows_rad_ = Plain(Named(new QRadioButton(QStringLiteral("Do Not Color Rows"), f),
                                           "ExcelDoNotColorRows_rad", 240, 1290, 2500, 300),
                                     font());
    ExcelBySelectionNumber_rad_ = Plain(Named(new QRadioButton(QStringLiteral("By Section Number"), f),
                                              "ExcelBySelectionNumber_rad", 240, 1620, 2500, 300),
                                        font());
    // The run of blanks in the caption leaves room for the number box, placed on the same line at
    // 1110. The box is created after this button so that it lies on top and takes the clicks
    // there.
    ExcelEveryOtherRow_rad_ = Plain(Named(new QRadioButton(QStringLiteral("Every           Row(s)"), f),
                                          "ExcelEveryOtherRow_rad", 240, 1950, 2500, 300),
                                    font());
    ExcelNumberOfRowsPerColor_txt_ =
        Plain(Named(new QLineEdit(f), "ExcelNumberOfRowsPerColor_txt", 1110, 1950, 360, 285), font());
    ExcelNumberOfRowsPerColor_txt_->setMaxLength(2);
    ExcelBoldLinesBetweenSections_chk_ = Plain(Named(new QCheckBox(QStringLiteral("Bold Lines Between Sections"), f),
                                                     "ExcelBoldLinesBetweenSections_chk", 120, 2340, 2700, 300),
                                               font());
    ExcelBoldLinesBetweenSections_chk_->setToolTip(
        QStringLiteral("Alternates row colors for web/spreadsheet files, but increases the file sizes"));
}

void frmSubmittalRegister::BuildFileFrame() {
    const FileFrame f = ExportControls::BuildFileFrame(this, 120, 3000, 8280);
    FileNameOptions_frame = f.frame;
    FileName_lbl = f.FileName_lbl;
    Folder_lbl = f.Folder_lbl;
    txtFileName_ = f.txtFileName;
    txtLocation_ = f.txtLocation;
    cmdFolder = f.cmdFolder;
}

void frmSubmittalRegister::BuildEmailFrame() {
    const MailFrame m = BuildMailFrame(this, 120, 4320, 8280);
    EmailOptions_frame = m.frame;
    chkEmail_ = m.chkEmail;
    cmdAdBook = m.cmdAdBook;
    cmdClear = m.cmdClear;
    txtWhoTo_ = m.txtWhoTo;
}

void frmSubmittalRegister::Connect() {
    // Ties a check box to the model field that holds its 0 or 1 and to the rule to run after a
    // change; the rule is null when storing the value is enough.
    struct CheckBinding {
        QCheckBox* box;
        std::int16_t* value;
        void (Reports::SubmittalRegisterDialog::*rule)();
    };
    const CheckBinding checks[] = {
        {CreateWebFile_chk_, &CreateWebFile_chk, &SubmittalRegisterDialog::EnableOrDisableWebFields},
        {WebUseColor_chk_, &WebUseColor_chk, &SubmittalRegisterDialog::EnableOrDisableWebFields},
        {CreateExcelFile_chk_, &CreateExcelFile_chk, &SubmittalRegisterDialog::EnableOrDisableExcelFields},
        {ExcelUseColor_chk_, &ExcelUseColor_chk, &SubmittalRegisterDialog::EnableOrDisableExcelFields},
        {ExcelBoldLinesBetweenSections_chk_, &ExcelBoldLinesBetweenSections_chk, nullptr},
        {CreateCommaDelimitedFile_chk_, &CreateCommaDelimitedFile_chk, nullptr},
        {chkEmail_, &chkEmail, &SubmittalRegisterDialog::chkEmail_Click},
    };
    // The binding is captured by copy, because the table is local and gone by the time a box is
    // clicked.
    for (const CheckBinding& b : checks)
        connect(b.box, &QCheckBox::toggled, this, [this, b](bool on) {
            if (drawing_) return;
            *b.value = on ? 1 : 0;
            if (b.rule != nullptr) (this->*b.rule)();
        });
    struct RadioBinding {
        QRadioButton* button;
        bool* value;
        bool web;
    };
    const RadioBinding radios[] = {
        {WebDoNotColorRows_rad_, &WebDoNotColorRows_rad, true},
        {WebBySelectionNumber_rad_, &WebBySelectionNumber_rad, true},
        {WebEveryOtherRow_rad_, &WebEveryOtherRow_rad, true},
        {ExcelDoNotColorRows_rad_, &ExcelDoNotColorRows_rad, false},
        {ExcelBySelectionNumber_rad_, &ExcelBySelectionNumber_rad, false},
        {ExcelEveryOtherRow_rad_, &ExcelEveryOtherRow_rad, false},
    };
    for (const RadioBinding& r : radios)
        connect(r.button, &QRadioButton::toggled, this, [this, r](bool on) {
            if (drawing_) return;
            *r.value = on;
            // A new choice fires toggled twice, off for the old button and on for the new one.
            // Both store their value, but the rule runs just for the one that comes on. Going from
            // Do Not Color Rows to Every Row(s), the first field becomes false, the second true,
            // and the enabling is worked out once.
            if (!on) return;
            if (r.web) EnableOrDisableWebFields();
            else EnableOrDisableExcelFields();
        });
    // Copies each edit to the model without running a rule. The inner lambda outlives this one, so
    // it holds the pointer by value.
    const auto text = [this](QLineEdit* box, std::string* value) {
        connect(box, &QLineEdit::textChanged, this, [this, value](const QString& t) {
            if (!drawing_) *value = ui::fromQt(t);
        });
    };
    text(WebNumberOfRowsPerColor_txt_, &WebNumberOfRowsPerColor_txt);
    text(ExcelNumberOfRowsPerColor_txt_, &ExcelNumberOfRowsPerColor_txt);
    text(txtFileName_, &txtFileName);
    // This signal carries no text, unlike the one of QLineEdit, so the text is read back from the
    // control.
    connect(txtWhoTo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!drawing_) txtWhoTo = ui::fromQt(txtWhoTo_->toPlainText());
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdFolder, &QPushButton::clicked, this, [this] { cmdFolder_Click(); });
    connect(cmdAdBook, &QPushButton::clicked, this, [this] { cmdAdBook_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

void frmSubmittalRegister::ModelChanged() {
    if (unloading_) return;
    // Without the flag, a setChecked or setText that changes a control would reach the handlers
    // made in Connect, which would write to the model and run its rules in the middle of the
    // drawing.
    drawing_ = true;
    CreateWebFile_chk_->setChecked(CreateWebFile_chk != 0);
    WebUseColor_chk_->setChecked(WebUseColor_chk != 0);
    // Qt ignores setChecked(false) on the checked button of an exclusive group; that button goes
    // off when another one is checked. So once the button whose field is true has been set, the
    // group shows the model's choice, whatever the order of the calls.
    WebDoNotColorRows_rad_->setChecked(WebDoNotColorRows_rad);
    WebBySelectionNumber_rad_->setChecked(WebBySelectionNumber_rad);
    WebEveryOtherRow_rad_->setChecked(WebEveryOtherRow_rad);
    CreateExcelFile_chk_->setChecked(CreateExcelFile_chk != 0);
    ExcelUseColor_chk_->setChecked(ExcelUseColor_chk != 0);
    ExcelDoNotColorRows_rad_->setChecked(ExcelDoNotColorRows_rad);
    ExcelBySelectionNumber_rad_->setChecked(ExcelBySelectionNumber_rad);
    ExcelEveryOtherRow_rad_->setChecked(ExcelEveryOtherRow_rad);
    ExcelBoldLinesBetweenSections_chk_->setChecked(ExcelBoldLinesBetweenSections_chk != 0);
    CreateCommaDelimitedFile_chk_->setChecked(CreateCommaDelimitedFile_chk != 0);
    chkEmail_->setChecked(chkEmail != 0);
    const auto setText = [](QLineEdit* box, const std::string& value) {
        // Setting a text moves the cursor and drops the selection and undo history, so a box that
        // already shows the value is left alone.
        if (box->text() != ui::toQt(value)) box->setText(ui::toQt(value));
    };
    setText(WebNumberOfRowsPerColor_txt_, WebNumberOfRowsPerColor_txt);
    setText(ExcelNumberOfRowsPerColor_txt_, ExcelNumberOfRowsPerColor_txt);
    setText(txtFileName_, txtFileName);
    setText(txtLocation_, txtLocation);
    if (txtWhoTo_->toPlainText() != ui::toQt(txtWhoTo)) txtWhoTo_->setPlainText(ui::toQt(txtWhoTo));
    WebUseColor_chk_->setEnabled(enabled.WebUseColor_chk);
    for (QWidget* w : {static_cast<QWidget*>(WebChangeRowColoring_lbl), static_cast<QWidget*>(WebDoNotColorRows_rad_),
                       static_cast<QWidget*>(WebBySelectionNumber_rad_), static_cast<QWidget*>(WebEveryOtherRow_rad_)})
        w->setEnabled(enabled.WebChangeRowColoring);
    WebNumberOfRowsPerColor_txt_->setEnabled(enabled.WebNumberOfRowsPerColor_txt);
    ExcelUseColor_chk_->setEnabled(enabled.ExcelUseColor_chk);
    for (QWidget* w :
         {static_cast<QWidget*>(ExcelChangeRowColoring_lbl), static_cast<QWidget*>(ExcelDoNotColorRows_rad_),
          static_cast<QWidget*>(ExcelBySelectionNumber_rad_), static_cast<QWidget*>(ExcelEveryOtherRow_rad_)})
        w->setEnabled(enabled.ExcelChangeRowColoring);
    ExcelNumberOfRowsPerColor_txt_->setEnabled(enabled.ExcelNumberOfRowsPerColor_txt);
    ExcelBoldLinesBetweenSections_chk_->setEnabled(enabled.ExcelBoldLinesBetweenSections_chk);
    cmdAdBook->setEnabled(enabled.cmdAdBook);
    txtWhoTo_->setEnabled(enabled.txtWhoTo);
    cmdClear->setEnabled(enabled.cmdClear);
    CreateExcelFile_frame->setVisible(CreateExcelFile_frameVisible);
    drawing_ = false;
}

void frmSubmittalRegister::ShowModeless() {
    // Qt deletes the form once it has closed, so it must have been created with new, and a pointer
    // kept to it is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    show();
    if (std::optional<std::string> steps = ui::TakeModelessFormSteps("frmSubmittalRegister", "Submittal Register"))
        ui::RunWindowSteps(this, *steps, [] {});
}

void frmSubmittalRegister::UnloadForm() {
    // Set before close(), so that closeEvent does not run Form_Unload a second time. Qt puts the
    // deletion off to the event loop, which lets the click handler that led here finish first.
    unloading_ = true;
    Form_Unload();
    close();
}

void frmSubmittalRegister::closeEvent(QCloseEvent* event) {
    // Still false when the window itself is closed without UnloadForm. The base handler is not
    // called, since QDialog's own would go through reject(), which here means cmdCancel_Click.
    if (!unloading_) {
        unloading_ = true;
        Form_Unload();
    }
    event->accept();
}

win::HWND frmSubmittalRegister::Window() const { return ui::RegisterWindow(const_cast<frmSubmittalRegister*>(this)); }

}  // namespace ReportsForms
