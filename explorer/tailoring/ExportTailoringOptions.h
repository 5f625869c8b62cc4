#pragma once
// frmExportTailoringOptions, the export of the tailoring options, as headless code sees it:
// the controls' values and enabled states, the load, the enabling rules, the settings kept
// between uses, and OK: the web page made of the work file, the chosen files moved to the
// export folder under the chosen name, the summary, the mail and the settings stored.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "explorer/reports/ExportDialog.h"
#include "explorer/reports/clsWebExcel.h"
#include "explorer/tailoring/TailorWebPage.h"
#include "platform/ui.h"
#include "platform/win_types.h"

namespace Tailoring {

class ExportTailoringOptionsDialog : public WebPageChoices, public Reports::ExportMailFrame {
public:
    virtual ~ExportTailoringOptionsDialog() = default;

    bool DidExportTailoringOptionsFormLoadOK_G = false;

    // The controls' values (WebPageChoices holds the web frame's).
    std::int16_t CreateCommaDelimitedFile_chk = 0;
    std::string txtFileName = "TailoringOptions";
    std::string txtLocation;
    // The controls the enabling rules switch, the mail frame's among them.
    struct Enabled : MailEnabled {
        bool WebUseColor_chk = false, WebChangeRowColoring = false, WebNumberOfRowsPerColor_txt = false;
    } enabled;

    void Form_Load();
    void cmdFolder_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();
    void cmdOk_Click();
    // The web controls' clicks, after their new values are in the model.
    void EnableOrDisableWebFields();

    // True once the dialog unloaded itself (Cancel or a completed export); a dialog that
    // only hid itself keeps its values for the next export.
    bool Unloaded() const { return unloaded_; }

protected:
    // The form hides (staying loaded) or unloads.
    virtual void HideForm() {}
    virtual void UnloadForm() {}
    virtual win::HWND Window() const { return 0; }
    MailEnabled& MailControls() override { return enabled; }

private:
    void RetrieveUserSettingsFromRegistry();
    void SaveUserSettingsToRegistry();
    bool ChecksBeforeExport();
    void Export();
    void MoveFiles(const std::string& printFolder);
    void Unload();

    bool goAhead_ = false;
    bool unloaded_ = false;
    Reports::ExportResult result_;
    std::unique_ptr<Reports::clsWebExcel> writer_;
};

// The dialog as the tailoring dialog opens it: loaded, shown while the load went well,
// kept while it only hid itself.
class ExportTailoringOptionsForm : public ui::ModalForm, public ExportTailoringOptionsDialog {
public:
    std::string FormName() const override { return "frmExportTailoringOptions"; }
    std::string FormTitle() const override { return "Export Tailoring Options"; }
    int RunModal() override { return 0; }
};

}  // namespace Tailoring
