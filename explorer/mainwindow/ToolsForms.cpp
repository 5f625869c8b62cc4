/*
 * Hands out the dialogs and services the menu commands use, drawing most of them from one shared
 * set of makers that RegisterToolsMakers replaces.
 */
#include "explorer/mainwindow/ToolsForms.h"

#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/support/CommentArchive.h"
#include "explorer/support/Lib_Mail.h"

namespace MainWindowForms {

namespace {

// The set is built on the first call, so registration works however early it happens.
ToolsMakers& Registered() {
    static ToolsMakers makers;
    return makers;
}

}  // namespace

// The whole set is replaced, so a maker left empty also drops one registered earlier.
void RegisterToolsMakers(ToolsMakers makers) { Registered() = std::move(makers); }

std::unique_ptr<OptionsForm> NewOptions() { return Support::NewOptions(); }
std::unique_ptr<SWChangeForm> NewSWChange() {
    std::unique_ptr<SWChangeForm> form = Make(Registered().frmSWChange);
    // Form_Load runs here, so the caller gets a form already filled and sets its own values
    // afterwards.
    form->Form_Load();
    return form;
}
std::unique_ptr<CalendarForm> NewCalendar() { return Make(Registered().frmCalendar); }
std::unique_ptr<TemplatesForm> NewTemplates() { return Make(Registered().frmTemplates); }
std::unique_ptr<MailForm> NewMail() {
    std::unique_ptr<MailForm> form = Make(Registered().frmMail);
    form->Form_Load();
    return form;
}

void Send_Mail(const MailMessage& message) {
    if (Registered().sendMail) return Registered().sendMail(message);
    // A named single file wins: the attachments are then passed as no list at all.
    const Lib::TextList files =
        message.singleFile.empty() ? Lib::TextList(message.attachments) : Lib::TextList(std::nullopt);
    const Lib::TextList recipients =
        message.addresses.empty() ? Lib::TextList(std::nullopt) : Lib::TextList(message.addresses);
    Lib::Send_Mail(message.sender, message.recipient, message.subject, message.message, message.folder, files,
                   message.singleFile, recipients);
}

void ExistChgReq(win::HWND owner, bool deleteForms) {
    if (Registered().existChgReq) Registered().existChgReq(deleteForms);
    else Support::ExistChgReq(owner, deleteForms);
}

}  // namespace MainWindowForms
