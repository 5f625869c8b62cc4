#pragma once
// frmSubmittalRegister, the submittal register export, as headless code sees it: the
// controls' values and enabled states, the load checks, the enabling rules, the settings
// kept between uses, and OK: the job's register data prepared under the export's print
// format, the register report written, the chosen files moved to the export folder under
// the chosen name, the summary, the mail and the settings stored. The form keeps the job it
// was loaded with.
#include <cstdint>
#include <memory>
#include <string>

#include "explorer/projects/ProjRec.h"
#include "explorer/reports/ExportDialog.h"
#include "explorer/reports/SubmittalRegisterReport.h"
#include "platform/win_types.h"

namespace Reports {

class SubmittalRegisterDialog : public RegisterChoices, public ExportMailFrame {
public:
    virtual ~SubmittalRegisterDialog() = default;

    bool DidSubmittalRegisterFormLoadOK_G = false;

    // The controls' values (RegisterChoices holds the format frames').
    std::int16_t CreateCommaDelimitedFile_chk = 0;
    std::string txtFileName;
    std::string txtLocation;
    // The controls the enabling rules switch (the mail frame's among them), and the Excel frame.
    struct Enabled : MailEnabled {
        bool WebUseColor_chk = false, WebChangeRowColoring = false, WebNumberOfRowsPerColor_txt = false;
        bool ExcelUseColor_chk = false, ExcelChangeRowColoring = false, ExcelNumberOfRowsPerColor_txt = false;
        bool ExcelBoldLinesBetweenSections_chk = false;
    } enabled;
    bool CreateExcelFile_frameVisible = true;

    void Form_Load();
    void cmdFolder_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();
    void cmdOk_Click();
    // The web and the Excel controls' clicks, after their new values are in the model.
    void EnableOrDisableWebFields();
    void EnableOrDisableExcelFields();

    // The job the form was loaded with.
    const ProjRec& Job() const { return job_; }

protected:
    // The form hides (staying loaded) or unloads.
    virtual void HideForm() {}
    virtual void UnloadForm() {}
    virtual win::HWND Window() const { return 0; }
    MailEnabled& MailControls() override { return enabled; }
    bool TargetsFree(const std::string& location, const std::string& fileName) override;

private:
    void RetrieveUserSettingsFromRegistry();
    void SaveUserSettingsToRegistry();
    bool ChecksBeforeExport();
    void Export();
    void FillPrintFormat();
    void MoveFiles(const std::string& printFolder);
    std::string ExportFolder() const { return txtLocation; }

    ProjRec job_;
    bool goAhead_ = false;
    ExportResult result_;
    std::unique_ptr<clsWebExcel> writer_;
};

// Lib.MakeSubmittalProgram: processes the job's register data under the export's print
// format; with the flag, copies the register data file into the folder. False when the
// processing did not run to its end or the copy failed.
bool MakeSubmittalProgram(win::HWND owner, const std::string& projectName, const std::string& folder, bool standAlone);

}  // namespace Reports
