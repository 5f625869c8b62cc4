/*
 * Carries the logic of the user count dialog and lets a windowed form take the plain one's place.
 * NewUserCount gets the form from the registered maker, or makes the plain class, and loads its
 * text before handing it over. OK and Cancel both end in Unload, which a derived form can
 * override.
 */
#include "explorer/support/UserCountDialog.h"

#include "explorer/base/TraceScope.h"
#include "explorer/support/SupportContact.h"

using DebugTrace::TraceScope;

namespace Support {

namespace {

// A static inside the function is built on first use, so a maker can be registered even while
// other globals are still being set up.
std::function<std::unique_ptr<UserCountForm>()>& UserCountMaker() {
    static std::function<std::unique_ptr<UserCountForm>()> maker;
    return maker;
}

}  // namespace

void UserCountForm::Form_Load() {
    TraceScope trace(3, "frmUserCount:Sub Form_Load()");
    Label2 = "If you do not have internet access, please call our customer support desk at " + SupportValue("Phone") +
             " for further assistance.  You may also e-mail us at " + SupportValue("EMail") + ".";
}

void UserCountForm::OKButton_Click() {
    // The result is not needed here: CountUser has already told the user how it went, and the form
    // closes either way.
    CountUser(answer);
    Unload();
}

void UserCountForm::CancelButton_Click() {
    TraceScope trace(3, "frmUserCount:Sub CancelButton_Click()");
    Unload();
}

void UserCountForm::Command1_Click() {
    ui::ShowMessage(
        "The configuration control board of the Ravendel member agencies has directed the Quillmark development team "
        "to count all current Quillmark users, and to find out how many of them work for the member agencies, as "
        "staff or as contractors on an agency's premises.  This information is used for this purpose alone.\r\n\r\n"
        "You do not need to provide us with any information about yourself, although we request that you help us "
        "by indicating whether you are an employee of one of the Ravendel member agencies or of a contractor located "
        "on an agency's premises.",
        "Quillmark User Counting Information", win::MB_OK | win::MB_ICONINFORMATION);
}

void RegisterUserCountForm(std::function<std::unique_ptr<UserCountForm>()> maker) {
    UserCountMaker() = std::move(maker);
}

std::unique_ptr<UserCountForm> NewUserCount() {
    // An empty std::function tests false, and calling it would throw. A registered maker must
    // return a form, since Form_Load is called on it without a null test.
    std::unique_ptr<UserCountForm> form = UserCountMaker() ? UserCountMaker()() : std::make_unique<UserCountForm>();
    form->Form_Load();
    return form;
}

}  // namespace Support
