#include "explorer/mainwindow/forms/ReportFormsQt.h"

#include <memory>
#include <utility>

#include "explorer/mainwindow/ProcessingCommands.h"
#include "explorer/mainwindow/ToolsForms.h"
#include "explorer/reports/ExportDialog.h"
#include "explorer/reports/forms/frmProgress.h"
#include "explorer/reports/forms/frmSubmittalRegister.h"
#include "explorer/support/Lib_Mail.h"
#include "platform/qt/qt_form_catalog.h"

namespace MainWindowForms {

namespace {

// The main window's view of the export form; the form lives on while shown without waiting
// and deletes itself when it unloads, so only a form that did not load is deleted here.
class SubmittalRegisterOpener : public MainWindow::SubmittalRegisterForm {
public:
    SubmittalRegisterOpener() : form_(new ReportsForms::frmSubmittalRegister) {}
    ~SubmittalRegisterOpener() override { delete form_; }
    void Load() override {
        form_->Form_Load();
        DidSubmittalRegisterFormLoadOK_G = form_->DidSubmittalRegisterFormLoadOK_G;
    }
    void ShowModeless() override {
        ReportsForms::frmSubmittalRegister* form = std::exchange(form_, nullptr);
        form->ShowModeless();
        delete this;
    }

private:
    ReportsForms::frmSubmittalRegister* form_;
};

void SendExportMail(const Reports::ExportMail& mail) {
    MailMessage message;
    message.sender = mail.sender;
    message.recipient = mail.recipient;
    message.subject = mail.subject;
    message.message = mail.message;
    message.folder = mail.folder;
    message.attachments = mail.attachments;
    message.singleFile = mail.singleFile;
    if (mail.addresses) message.addresses = *mail.addresses;
    Send_Mail(message);
}

}  // namespace

void RegisterReportForms() {
    MainWindow::ProcessingForms forms = MainWindow::RegisterProcessingForms({});
    forms.frmSubmittalRegister = [] { return std::make_unique<SubmittalRegisterOpener>(); };
    // Cataloged as the command opens it: loaded, then shown without waiting.
    ui::CatalogForm("frmSubmittalRegister",
                    [] { MainWindow::OpenSubmittalRegister(std::make_unique<SubmittalRegisterOpener>()); });
    forms.MakeSubmittalProgram = Reports::MakeSubmittalProgram;
    MainWindow::RegisterProcessingForms(std::move(forms));
    Reports::ExportServices services = Reports::RegisterExportServices({});
    services.Send_Mail = SendExportMail;
    services.AddressBook = Lib::AddressBook;
    Reports::RegisterExportServices(std::move(services));
    Reports::RegisterProgressForm(ReportsForms::OpenProgressForm);
}

}  // namespace MainWindowForms
