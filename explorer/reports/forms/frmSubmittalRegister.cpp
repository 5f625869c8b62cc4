#include "explorer/reports/forms/frmSubmittalRegister.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_form_steps.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui_modeless.h"

namespace ReportsForms {

namespace {

constexpr const char* kColorTip = "Use color for both the header and data rows";

template <class W>
W* Named(W* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    Twips::Place(widget, left, top, width, height);
    return widget;
}

QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height) {
    auto* frame = Named(new QGroupBox(QString::fromLatin1(caption), parent), name, left, top, width, height);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    return frame;
}

// Controls inside a bold frame keep the form's own font, not bold.
template <class W>
W* Plain(W* widget, QFont font) {
    font.setBold(false);
    widget->setFont(font);
    return widget;
}

QLabel* BoldLabel(QWidget* parent, const char* name, const char* caption, int left, int top, const QFont& font) {
    auto* label = Named(new QLabel(QString::fromLatin1(caption), parent), name, left, top, 2400, 255);
    QFont bold = font;
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

frmSubmittalRegister::frmSubmittalRegister() {
    setObjectName(QStringLiteral("frmSubmittalRegister"));
    Twips::FixedDialog(this, QStringLiteral("Submittal Register"), 9960, 6600);
    BuildWebFrame();
    CreateCommaDelimitedFile_frame =
        Frame(this, "CreateCommaDelimitedFile_frame", "Comma Delimited Format", 2760, 120, 2640, 2760);
    CreateCommaDelimitedFile_chk_ =
        Plain(Named(new QCheckBox(QStringLiteral("Create Comma Delimited File"), CreateCommaDelimitedFile_frame),
                    "CreateCommaDelimitedFile_chk", 120, 300, 2460, 300),
              font());
    BuildExcelFrame();
    BuildFileFrame();
    BuildEmailFrame();
    cmdOk = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOk", 8520, 240, 1215, 375);
    cmdOk->setDefault(true);
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", 8520, 720, 1215, 375);
    cmdHelp = Named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp", 8520, 1200, 1215, 375);
    Connect();
}

void frmSubmittalRegister::BuildWebFrame() {
    QGroupBox* f = CreateWebFile_frame = Frame(this, "CreateWebFile_frame", "Web Format", 120, 120, 2520, 2760);
    CreateWebFile_chk_ = Plain(
        Named(new QCheckBox(QStringLiteral("Create Web File"), f), "CreateWebFile_chk", 120, 300, 2300, 300), font());
    WebUseColor_chk_ =
        Plain(Named(new QCheckBox(QStringLiteral("Use Color"), f), "WebUseColor_chk", 120, 660, 2300, 300), font());
    WebUseColor_chk_->setToolTip(QString::fromLatin1(kColorTip));
    WebChangeRowColoring_lbl = BoldLabel(f, "WebChangeRowColoring_lbl", "Change Row Coloring:", 120, 1080, font());
    WebDoNotColorRows_rad_ = Plain(
        Named(new QRadioButton(QStringLiteral("Do Not Color Rows"), f), "WebDoNotColorRows_rad", 240, 1380, 2300, 300),
        font());
    WebBySelectionNumber_rad_ = Plain(Named(new QRadioButton(QStringLiteral("By Section Number"), f),
                                            "WebBySelectionNumber_rad", 240, 1740, 2300, 300),
                                      font());
    WebEveryOtherRow_rad_ = Plain(Named(new QRadioButton(QStringLiteral("Every           Row(s)"), f),
                                        "WebEveryOtherRow_rad", 240, 2100, 2300, 300),
                                  font());
    WebNumberOfRowsPerColor_txt_ =
        Plain(Named(new QLineEdit(f), "WebNumberOfRowsPerColor_txt", 1110, 2100, 360, 285), font());
    WebNumberOfRowsPerColor_txt_->setMaxLength(2);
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
    ExcelDoNotColorRows_rad_ = Plain(Named(new QRadioButton(QStringLiteral("Do Not Color Rows"), f),
                                           "ExcelDoNotColorRows_rad", 240, 1290, 2500, 300),
                                     font());
    ExcelBySelectionNumber_rad_ = Plain(Named(new QRadioButton(QStringLiteral("By Section Number"), f),
                                              "ExcelBySelectionNumber_rad", 240, 1620, 2500, 300),
                                        font());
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
    QGroupBox* f = FileNameOptions_frame =
        Frame(this, "FileNameOptions_frame", "File Name Options", 120, 3000, 8280, 1200);
    FileName_lbl = Plain(
        Named(new QLabel(QStringLiteral("File Name (no extension):"), f), "FileName_lbl", 120, 330, 2160, 255), font());
    txtFileName_ = Plain(Named(new QLineEdit(f), "txtFileName", 2280, 300, 3600, 300), font());
    txtFileName_->setMaxLength(100);
    Folder_lbl = Plain(Named(new QLabel(QStringLiteral("Folder:"), f), "Folder_lbl", 120, 750, 1900, 255), font());
    txtLocation_ = Plain(Named(new QLineEdit(f), "txtLocation", 2280, 720, 4680, 300), font());
    txtLocation_->setReadOnly(true);
    txtLocation_->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    cmdFolder =
        Plain(Named(new QPushButton(QStringLiteral("Change..."), f), "cmdFolder", 7080, 705, 1080, 330), font());
}

void frmSubmittalRegister::BuildEmailFrame() {
    QGroupBox* f = EmailOptions_frame = Frame(this, "EmailOptions_frame", "Email Options ", 120, 4320, 8280, 2160);
    chkEmail_ = Plain(Named(new QCheckBox(QStringLiteral("Email the File(s) to the Following Recipients"), f),
                            "chkEmail", 120, 300, 4800, 300),
                      font());
    cmdAdBook = Named(new QPushButton(f), "cmdAdBook", 120, 720, 480, 480);
    cmdAdBook->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdClear =
        Plain(Named(new QPushButton(QStringLiteral("&Clear Names"), f), "cmdClear", 120, 1320, 1200, 375), font());
    txtWhoTo_ = Plain(Named(new QPlainTextEdit(f), "txtWhoTo", 1440, 720, 6720, 1320), font());
    txtWhoTo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtWhoTo_->setToolTip(QStringLiteral("Multiple recipients must be separated by a semicolon"));
}

void frmSubmittalRegister::Connect() {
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
            if (!on) return;
            if (r.web) EnableOrDisableWebFields();
            else EnableOrDisableExcelFields();
        });
    const auto text = [this](QLineEdit* box, std::string* value) {
        connect(box, &QLineEdit::textChanged, this, [this, value](const QString& t) {
            if (!drawing_) *value = ui::fromQt(t);
        });
    };
    text(WebNumberOfRowsPerColor_txt_, &WebNumberOfRowsPerColor_txt);
    text(ExcelNumberOfRowsPerColor_txt_, &ExcelNumberOfRowsPerColor_txt);
    text(txtFileName_, &txtFileName);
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
    drawing_ = true;
    CreateWebFile_chk_->setChecked(CreateWebFile_chk != 0);
    WebUseColor_chk_->setChecked(WebUseColor_chk != 0);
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
    setAttribute(Qt::WA_DeleteOnClose);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    show();
    if (std::optional<std::string> steps = ui::TakeModelessFormSteps("frmSubmittalRegister", "Submittal Register"))
        ui::RunWindowSteps(this, *steps, [] {});
}

void frmSubmittalRegister::UnloadForm() {
    unloading_ = true;
    Form_Unload();
    close();
}

void frmSubmittalRegister::closeEvent(QCloseEvent* event) {
    if (!unloading_) {
        unloading_ = true;
        Form_Unload();
    }
    event->accept();
}

win::HWND frmSubmittalRegister::Window() const { return ui::RegisterWindow(const_cast<frmSubmittalRegister*>(this)); }

}  // namespace ReportsForms
