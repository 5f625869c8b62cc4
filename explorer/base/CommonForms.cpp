/*
 * Hands out the common dialogs through a table of maker functions, so callers get a form without
 * knowing the class behind it. RegisterMakers has to run before a New call that needs one of its
 * makers. The Show methods and the WarningForm helpers add the steps that do not depend on how a
 * form is drawn.
 */
#include "explorer/base/CommonForms.h"

#include <utility>

#include "explorer/base/Lib.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "platform/vb_error.h"

namespace CommonForms {

namespace {

Makers& Registered() {
    static Makers makers;
    return makers;
}

template <class Form>
std::unique_ptr<Form> Make(const std::function<std::unique_ptr<Form>()>& maker) {
    // Calling an empty std::function would throw std::bad_function_call, which a handler for
    // vb::Error does not catch.
    if (!maker) throw vb::Error(429);
    return maker();
}

}  // namespace

void WarningForm::Show(win::HWND owner) {
    // The owner is stored first, so that Form_Activate can already ask for Owner().
    owner_ = owner;
    Form_Activate();
    ui::ShowModal(*this);
}

void WarningForm::ResetAnswers() {
    bOKPressed = false;
    bCancelPressed = false;
    if (RegSection.empty()) RegSection = "Settings";
}

void WarningForm::ProcessCase(bool ticked) {
    DebugTrace::TraceScope trace(3, "frmWarning:Sub ProcessCase()");
    if (RegKey.empty()) return;
    // bCheckIsTrue false: the key says the box is still wanted, so a tick stores "False".
    const bool stored = bCheckIsTrue ? ticked : !ticked;
    try {
        Tools::QMSaveSetting(Tools::kAppName, RegSection, RegKey, stored);
    } catch (const vb::Error& e) {
        // Reported here: an error left out of a button's click would end the program.
        vb::Err().SetFrom(e);
        Lib::MyErr(" while saving the setting " + RegKey);
    }
}

void HitSectionsForm::Show(win::HWND owner) {
    owner_ = owner;
    Form_Load();
    ui::ShowModal(*this);
}

// The whole table is swapped: a maker left empty in the new one is gone, even if the old table had
// it.
Makers RegisterMakers(Makers makers) { return std::exchange(Registered(), std::move(makers)); }

std::unique_ptr<WarningForm> NewWarning() { return Make(Registered().frmWarning); }
std::unique_ptr<OkAllForm> NewOkAll() { return Make(Registered().frmOkAll); }
std::unique_ptr<InputForm> NewInput() { return Make(Registered().frmInput); }
std::unique_ptr<ConfirmOverwriteForm> NewConfirmOverwrite() { return Make(Registered().dlgConfirmOverwrite); }
std::unique_ptr<HitSectionsForm> NewHitSections() { return Make(Registered().frmHitSections); }

}  // namespace CommonForms
