#pragma once
// The dialogs and services of later parts of the system that the Tools, Help, Setup and
// e-mail commands call, as headless code sees them: each form's public members and one
// maker per form, each service a function. Until a part registers its own, a form is a
// stand-in shown under its name, which the running program answers with one box and
// Cancel; a service registered in place of the support layer's serves tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer/support/MailDialog.h"
#include "explorer/support/OptionsDialog.h"
#include "explorer/support/SWChangeDialog.h"
#include "platform/ui.h"

namespace MainWindowForms {

// frmOptions, the user's options; optResetting holds the reset groups chosen.
using OptionsForm = Support::OptionsForm;

// frmSWChange, the software change request form (the support layer's).
using SWChangeForm = Support::SWChangeForm;

// frmCalendar, a calendar control set to a date (as VB writes a date).
class CalendarForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmCalendar"; }
    std::string FormTitle() const override { return "Calendar"; }
    std::string Value;
};

// frmTemplates in its manager mode: 1 section templates, 2 QM document templates.
class TemplatesForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmTemplates"; }
    std::string FormTitle() const override { return "Templates"; }
    std::int16_t TempType = 0;
};

// frmMail, "Send To": the recipients and texts of one message; isOk after OK.
using MailForm = Support::MailForm;

// One message for Lib.Send_Mail: each attachment is folder + "\" + name (".sec" added to
// a name without an extension), or the single file when one is named.
struct MailMessage {
    std::string sender;
    std::string recipient;
    std::string subject;
    std::string message;
    std::string folder;
    std::vector<std::string> attachments;
    std::string singleFile;
    std::vector<std::string> addresses;
};

struct ToolsMakers {
    std::function<std::unique_ptr<SWChangeForm>()> frmSWChange;
    std::function<std::unique_ptr<CalendarForm>()> frmCalendar;
    std::function<std::unique_ptr<TemplatesForm>()> frmTemplates;
    std::function<std::unique_ptr<MailForm>()> frmMail;
    // Lib.Send_Mail in place of the support layer's (tests record the message with it).
    std::function<void(const MailMessage&)> sendMail;
    // FileIO.ExistChgReq in place of the support layer's (tests record the call with it).
    std::function<void(bool deleteForms)> existChgReq;
};

// Installs the makers and services; one left empty gives the stand-in (for sendMail, the
// support layer's Lib.Send_Mail).
void RegisterToolsMakers(ToolsMakers makers);

// The options dialog, loaded (the support layer's form).
std::unique_ptr<OptionsForm> NewOptions();
// The change request form, loaded.
std::unique_ptr<SWChangeForm> NewSWChange();
std::unique_ptr<CalendarForm> NewCalendar();
std::unique_ptr<TemplatesForm> NewTemplates();
std::unique_ptr<MailForm> NewMail();
void Send_Mail(const MailMessage& message);
// Picks saved change requests over the owner and deletes (true) or prints them.
void ExistChgReq(win::HWND owner, bool deleteForms);

}  // namespace MainWindowForms
