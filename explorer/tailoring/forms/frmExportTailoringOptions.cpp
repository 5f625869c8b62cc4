/*
 * Shows the export dialog's model in Qt widgets and carries the user's changes back into it. Each
 * handler first stores the new value in the inherited model field and then, where there is one,
 * calls the model's rule; ModelChanged goes the other way and copies the whole model into the
 * widgets. The two directions share the drawing_ flag, which keeps a redraw from being taken for
 * user input. The constructor builds the controls and then connects them, and RunModal shows the
 * result.
 */
#include "explorer/tailoring/forms/frmExportTailoringOptions.h"

#include <QGuiApplication>
#include <QScreen>

#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace TailoringForms {

using namespace ExportControls;

// Positions and sizes are in twips. Widgets and model values often share a name:
// web.CreateWebFile_chk is the check box, plain CreateWebFile_chk the inherited value. A widget
// that is a direct member under a model field's name takes a trailing underscore, or it would hide
// that field.
frmExportTailoringOptions::frmExportTailoringOptions() {
    setObjectName(QStringLiteral("frmExportTailoringOptions"));
    Twips::FixedDialog(this, QStringLiteral("Export Tailoring Options"), 7680, 6600);
    web = BuildWebFrame(this, 120, 120, 2760);
    file = BuildFileFrame(this, 120, 3000, 5880);
    mail = BuildMailFrame(this, 120, 4320, 5880);
    CommaDelimitedFormat_frame =
        Frame(this, "CommaDelimitedFormat_frame", "Comma Delimited Format", 3000, 120, 3000, 2760);
    CreateCommaDelimitedFile_chk_ =
        Plain(Named(new QCheckBox(QStringLiteral("Create Comma Delimited File"), CommaDelimitedFormat_frame),
                    "CreateCommaDelimitedFile_chk", 120, 300, 2760, 300),
              font());
    cmdOk = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOk", 6240, 240, 1215, 375);
    cmdOk->setDefault(true);
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel", 6240, 720, 1215, 375);
    cmdHelp = Named(new QPushButton(QStringLiteral("Help"), this), "cmdHelp", 6240, 1200, 1215, 375);
    Connect();
}

void frmExportTailoringOptions::Connect() {
    // Ties a check box to its model value and to the rule to run after a change; a null rule means
    // that no other control depends on the box.
    struct CheckBinding {
        QCheckBox* box;
        std::int16_t* value;
        void (Tailoring::ExportTailoringOptionsDialog::*rule)();
    };
    const CheckBinding checks[] = {
        {web.CreateWebFile_chk, &CreateWebFile_chk, &ExportTailoringOptionsDialog::EnableOrDisableWebFields},
        {web.WebUseColor_chk, &WebUseColor_chk, &ExportTailoringOptionsDialog::EnableOrDisableWebFields},
        {CreateCommaDelimitedFile_chk_, &CreateCommaDelimitedFile_chk, nullptr},
        {mail.chkEmail, &chkEmail, &ExportTailoringOptionsDialog::chkEmail_Click},
    };
    // The binding is captured by copy because the table ends with this function, while the
    // pointers in it lead to members that live as long as the dialog.
    for (const CheckBinding& b : checks)
        connect(b.box, &QCheckBox::toggled, this, [this, b](bool on) {
            if (drawing_) return;
            *b.value = on ? 1 : 0;
            // The rule takes no arguments and can see the click only through the model, so the
            // value has to be stored before this call.
            if (b.rule != nullptr) (this->*b.rule)();
        });
    const std::pair<QRadioButton*, bool*> radios[] = {
        {web.WebDoNotColorRows_rad, &WebDoNotColorRows_rad},
        {web.WebBySelectionNumber_rad, &WebBySelectionNumber_rad},
        {web.WebEveryOtherRow_rad, &WebEveryOtherRow_rad},
    };
    for (const auto& [button, value] : radios)
        connect(button, &QRadioButton::toggled, this, [this, value = value](bool on) {
            if (drawing_) return;
            *value = on;
            // Choosing another button toggles two of them, one off and one on. Both store their
            // state, but the rule runs only for the one switched on.
            if (on) EnableOrDisableWebFields();
        });
    const auto text = [this](QLineEdit* box, std::string* value) {
        connect(box, &QLineEdit::textChanged, this, [this, value](const QString& t) {
            if (!drawing_) *value = ui::fromQt(t);
        });
    };
    text(web.WebNumberOfRowsPerColor_txt, &WebNumberOfRowsPerColor_txt);
    text(file.txtFileName, &txtFileName);
    // This signal of QPlainTextEdit carries no text, unlike that of QLineEdit, so the handler
    // reads the box itself.
    connect(mail.txtWhoTo, &QPlainTextEdit::textChanged, this, [this] {
        if (!drawing_) txtWhoTo = ui::fromQt(mail.txtWhoTo->toPlainText());
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(file.cmdFolder, &QPushButton::clicked, this, [this] { cmdFolder_Click(); });
    connect(mail.cmdAdBook, &QPushButton::clicked, this, [this] { cmdAdBook_Click(); });
    connect(mail.cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

void frmExportTailoringOptions::ModelChanged() {
    // Setting checks and texts below fires the same signals as the user does. Without the flag the
    // handlers would write half-drawn state back into the model and run its rules in the middle of
    // the redraw.
    drawing_ = true;
    web.CreateWebFile_chk->setChecked(CreateWebFile_chk != 0);
    web.WebUseColor_chk->setChecked(WebUseColor_chk != 0);
    web.WebDoNotColorRows_rad->setChecked(WebDoNotColorRows_rad);
    web.WebBySelectionNumber_rad->setChecked(WebBySelectionNumber_rad);
    web.WebEveryOtherRow_rad->setChecked(WebEveryOtherRow_rad);
    CreateCommaDelimitedFile_chk_->setChecked(CreateCommaDelimitedFile_chk != 0);
    mail.chkEmail->setChecked(chkEmail != 0);
    const auto setText = [](QLineEdit* box, const std::string& value) {
        // An unchanged text is left alone, because setText moves the cursor to the end and would
        // disturb someone typing in the middle. The recipients' box below is compared for the same
        // reason.
        if (box->text() != ui::toQt(value)) box->setText(ui::toQt(value));
    };
    setText(web.WebNumberOfRowsPerColor_txt, WebNumberOfRowsPerColor_txt);
    setText(file.txtFileName, txtFileName);
    setText(file.txtLocation, txtLocation);
    if (mail.txtWhoTo->toPlainText() != ui::toQt(txtWhoTo)) mail.txtWhoTo->setPlainText(ui::toQt(txtWhoTo));
    web.WebUseColor_chk->setEnabled(enabled.WebUseColor_chk);
    for (QWidget* w :
         {static_cast<QWidget*>(web.WebChangeRowColoring_lbl), static_cast<QWidget*>(web.WebDoNotColorRows_rad),
          static_cast<QWidget*>(web.WebBySelectionNumber_rad), static_cast<QWidget*>(web.WebEveryOtherRow_rad)})
        w->setEnabled(enabled.WebChangeRowColoring);
    web.WebNumberOfRowsPerColor_txt->setEnabled(enabled.WebNumberOfRowsPerColor_txt);
    mail.cmdAdBook->setEnabled(enabled.cmdAdBook);
    mail.txtWhoTo->setEnabled(enabled.txtWhoTo);
    mail.cmdClear->setEnabled(enabled.cmdClear);
    drawing_ = false;
}

int frmExportTailoringOptions::RunModal() {
    // Centres the dialog on the primary screen: on 1920 by 1080 a dialog of 512 by 440 moves to
    // 959 - 255 = 704 and 539 - 219 = 320. Without a screen the placing is left to Qt.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    return exec();
}

win::HWND frmExportTailoringOptions::Window() const {
    return ui::RegisterWindow(const_cast<frmExportTailoringOptions*>(this));
}

}  // namespace TailoringForms
