#include "explorer/printing/WordPublishForms.h"

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/printing/WordPublisher.h"
#include "explorer/printing/WrdQuill.h"
#include "platform/vb_error.h"

namespace WordPublishing {

namespace {

constexpr std::int32_t kSecurityHelpId = 1850;

// The registry is built at its first use, so makers can be registered even while other static
// objects are being initialised.
Makers& Registered() {
    static Makers makers;
    return makers;
}

PublisherFactory& Publisher() {
    static PublisherFactory factory;
    return factory;
}

// A form whose Qt form is not registered: its own modal loop says so and cancels.
template <class Form>
class StandIn : public Form {
public:
    int RunModal() override {
        ui::ShowMessage("The dialog \"" + this->FormTitle() + "\" is not available yet.", Startup::AppTitle(),
                        win::MB_OK | win::MB_ICONINFORMATION);
        return win::IDCANCEL;
    }
};

template <class Form>
std::unique_ptr<Form> Make(const std::function<std::unique_ptr<Form>()>& maker) {
    if (maker) return maker();
    return std::make_unique<StandIn<Form>>();
}

}  // namespace

void CombineWarningForm::cmdOK_Click() {
    GoAhead = true;
    Hide();
}

void CombineWarningForm::cmdCancel_Click() {
    GoAhead = false;
    Hide();
}

bool SecurityWarningForm::CanShowDialog() {
    DebugTrace::TraceScope scope(3, "frmSecurityWarning:Function CanShowDialog");
    std::string value;
    // A setting that cannot be read counts as not stored, so the warning is shown.
    return !WrdQuill::ReadValue(WrdQuill::kShowDialog, 512, value) || value != "1";
}

void SecurityWarningForm::SaveCheckValue() {
    DebugTrace::TraceScope scope(3, "frmSecurityWarning:Sub SaveCheckValue");
    if (!WrdQuill::WriteValue(WrdQuill::kShowDialog, chkAsk ? "1" : "0"))
        vb::Err().Raise(WrdQuill::kRegistryWriteError, "frmSecurityWarning.SaveCheckValue",
                        "Could not save Registry Setting");
}

void SecurityWarningForm::cmdOk_Click(int index) {
    // The answer is set before the check box is stored, so it stands even if storing raises an
    // error. Cancelling stores the check box too.
    m_bContinue = index == 0;
    SaveCheckValue();
    Unload();
}

void SecurityWarningForm::cmdHelp_Click() { QMHelp::DisplayHelp(0, kSecurityHelpId); }

std::string UnitsForm::EnglishNote() { return "Removes the English tags and all Metric information"; }

void UnitsForm::Note() {
    if (optEng) lblNote = EnglishNote();
    else if (optMet) lblNote = "\r\rRemoves the Metric tags and all English information";
    else if (optBoth)
        lblNote =
            "Removes all English and Metric tags. English information is dispayed in parentheses and Metric "
            "has no markup, example:        1 meter (39 in)";
    ModelChanged();
}

void UnitsForm::ChooseOption(int index) {
    // An index outside 0 to 2 clears all three options; the note then keeps its old text, and OK
    // leaves oOK false.
    optEng = index == 0;
    optMet = index == 1;
    optBoth = index == 2;
    Note();
}

void UnitsForm::cmdOK_Click() {
    oOK = optEng || optMet || optBoth;
    Hide();
}

void RegisterMakers(Makers makers) { Registered() = std::move(makers); }

std::unique_ptr<CombineWarningForm> NewCombineWarning() { return Make(Registered().frmWordPublishWarning); }
std::unique_ptr<SecurityWarningForm> NewSecurityWarning() { return Make(Registered().frmSecurityWarning); }
std::unique_ptr<UnitsForm> NewUnits() { return Make(Registered().frmWquillOpts); }
std::unique_ptr<RtfEditorForm> NewRtfEditor() { return Make(Registered().frmRTF); }

// Hands back the factory it replaces, so a caller can install one for a while and then restore the
// earlier one. An empty factory removes the publisher.
PublisherFactory SetPublisher(PublisherFactory factory) {
    PublisherFactory previous = std::move(Publisher());
    Publisher() = std::move(factory);
    return previous;
}

bool PublisherExists() { return static_cast<bool>(Publisher()); }

// Null when no factory is installed, so the result must be checked before use.
std::unique_ptr<Application> CreateApplication() { return Publisher() ? Publisher()() : nullptr; }

}  // namespace WordPublishing
