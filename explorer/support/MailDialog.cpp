/*
 * Keeps the choice of recipients as plain fields that the handlers change and ModelChanged shows.
 * Form_Load starts on product support; optQM_Click and optOther_Click switch between support and
 * free recipients, each emptying what the other left. Support's address or a single typed one ends
 * in whoto, several typed or any picked ones in addrss. cmdOk_Click settles this before it sets
 * isOk, which tells the caller whether to use the result.
 */
#include "explorer/support/MailDialog.h"

#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/support/Lib_Mail.h"
#include "explorer/support/MailAccount.h"
#include "explorer/support/SupportContact.h"

using DebugTrace::TraceScope;

namespace Support {

namespace {

constexpr std::int32_t kMailHelpContext = 4900;

// The pieces of a typed list between semicolons, trimmed; empty pieces are dropped.
std::vector<std::string> TypedRecipients(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The <= gives the text after the last semicolon its own turn, even when it is empty: "ann;
    // ;bob;" yields ann and bob.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = Print::MyTrim(text.substr(start, end - start));
        if (!piece.empty()) pieces.push_back(piece);
        start = end + 1;
    }
    return pieces;
}

}  // namespace

void MailForm::Form_Load() {
    TraceScope trace(3, "frmMail:Sub Form_Load()");
    isOk = false;
    optQM_Click();
}

void MailForm::optQM_Click() {
    optQM = true;
    whoto = SupportValue("EMail");
    addrss.clear();
    recipname.clear();
    txtWhoTo.clear();
    txtWhoToEnabled = cmdAdBookEnabled = cmdClearEnabled = false;
    ModelChanged();
}

void MailForm::optOther_Click() {
    optQM = false;
    if (txtWhoTo.empty()) cmdAdBookEnabled = true;
    txtWhoToEnabled = cmdClearEnabled = true;
    whoto.clear();
    ModelChanged();
    FocusRecipients();
}

void MailForm::txtWhoTo_Change() {
    cmdAdBookEnabled = txtWhoTo.empty();
    ModelChanged();
}

void MailForm::cmdAdBook_Click() {
    TraceScope trace(3, "frmMail:Sub cmdAdBook_Click()");
    // The box stays locked after a successful pick, so its text cannot drift from addrss and
    // recipname. Picked names Ann and Bob show as "Ann;Bob;".
    txtWhoToEnabled = false;
    ModelChanged();
    Lib::TextList addresses(addrss), names(recipname);
    Lib::AddressBook(addresses, names);
    addrss = addresses.value_or(std::vector<std::string>{});
    recipname = names.value_or(std::vector<std::string>{});
    if (!addrss.empty()) {
        txtWhoTo.clear();
        for (const std::string& name : recipname) txtWhoTo += name + ";";
    } else {
        ui::ShowMessage("You did not select any names.", Startup::AppTitle(), win::MB_OK);
    }
    if (txtWhoTo.empty()) {
        addrss.clear();
        recipname.clear();
        txtWhoToEnabled = true;
        FocusRecipients();
    }
    txtWhoTo_Change();
}

void MailForm::cmdClear_Click() {
    addrss.clear();
    recipname.clear();
    txtWhoTo.clear();
    txtWhoToEnabled = true;
    optOther_Click();
}

void MailForm::cmdOk_Click() {
    TraceScope trace(3, "frmMail:Sub cmdOk_Click()");
    // Text without picked addresses was typed by hand: "ann" goes to whoto, "ann;bob" to addrss.
    // Picked addresses pass both branches unchanged and are not stored as the last mail.
    if (!optQM && !txtWhoTo.empty() && addrss.empty()) {
        if (txtWhoTo.find(';') == std::string::npos) whoto = Print::MyTrim(txtWhoTo);
        else addrss = TypedRecipients(txtWhoTo);
        Tools::WriteSetting(kLastMail, txtWhoTo);
    } else if (!optQM && addrss.empty()) {
        ui::ShowMessage("Please select a recipient", Startup::AppTitle(), win::MB_OK);
        return;
    }
    isOk = true;
    Hide();
}

void MailForm::cmdCancel_Click() {
    isOk = false;
    Hide();
}

void MailForm::cmdHelp_Click() { QMHelp::DisplayHelp(Window(), kMailHelpContext); }

}  // namespace Support
