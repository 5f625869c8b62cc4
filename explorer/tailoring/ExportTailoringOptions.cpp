/*
 * Carries out the export of the tailoring options as a web page, a comma delimited file or both.
 * Loading the form prepares the target folder and restores the stored choices; OK checks the
 * input, builds the web page in the print folder, moves the chosen files to the user's folder,
 * reports the outcome and mails them if asked. The choices are stored only after the files have
 * been moved, so a cancelled or failed export leaves the earlier ones in place. Errors raised as
 * vb::Error during the export end in the OK handler, which hides the form.
 */
#include "explorer/tailoring/ExportTailoringOptions.h"

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/tailoring/TailorReport.h"
#include "explorer/tailoring/TailoringFolders.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/vb_error.h"

namespace Tailoring {

namespace {

using Reports::ExportSetting;

constexpr const char* kSection = "Export Tailoring Options";
constexpr std::int32_t kHelpContext = 7000;
constexpr const char* kExportsError =
    "There was an error creating the Exports folder location in which the export files were to be copied to.";

// The settings in the order they are read and written.
const std::vector<ExportSetting> kSettings = {
    {"Create Web File", "0"},
    {"Create Comma Delimited File", "0"},
    {"Use Color For Web", "0"},
    {"Do Not Color Rows For Web", "-1"},
    {"Color Rows by Section Number For Web", "0"},
    {"Color Every Other Row For Web", "0"},
    {"Output File Name Without Extension", "TailoringOptionData"},
    {"LastMail", ""},
    {"Number Of rows Per Color For Web", "3"},
};

// The default title is evaluated at each call, so it follows the application title of that moment.
void Tell(const std::string& text, const std::string& title = Startup::AppTitle()) {
    ui::ShowMessage(text, title, win::MB_OK);
}

// Ends in a backslash, unlike the work folder it is built from.
std::string DefaultExportFolder() { return WorkFolder() + "\\Exports\\"; }

}  // namespace

// Without a web file all three controls are off. Row colouring also needs the colour box, and the
// number of rows also needs the choice of every other row. It has to run again whenever one of
// these values changes.
void ExportTailoringOptionsDialog::EnableOrDisableWebFields() {
    enabled.WebUseColor_chk = CreateWebFile_chk != 0;
    enabled.WebChangeRowColoring = CreateWebFile_chk != 0 && WebUseColor_chk != 0;
    enabled.WebNumberOfRowsPerColor_txt = CreateWebFile_chk != 0 && WebEveryOtherRow_rad;
    ModelChanged();
}

void ExportTailoringOptionsDialog::Form_Load() {
    DebugTrace::TraceScope trace(5, "frmExportTailoringOptions : Form_Load");
    txtLocation = DefaultExportFolder();
    if (!Lib::ExistsFolder(txtLocation) && !Lib::MakePath(txtLocation)) {
        Tell(kExportsError);
        // Returning here leaves DidExportTailoringOptionsFormLoadOK_G unset, since it is set only
        // once loading has gone through.
        return;
    }
    CreateWebFile_chk = CreateCommaDelimitedFile_chk = 0;
    RetrieveUserSettingsFromRegistry();
    // What is enabled depends on the values just restored, so this must follow the reading of the
    // settings.
    EnableOrDisableWebFields();
    EnableDisableEmailFields();
    DidExportTailoringOptionsFormLoadOK_G = true;
    goAhead_ = false;
    ModelChanged();
}

void ExportTailoringOptionsDialog::RetrieveUserSettingsFromRegistry() {
    // The values come back in the order of kSettings and are picked by position. A setting
    // inserted in the middle of that list shifts every later index here and in
    // SaveUserSettingsToRegistry. With nothing stored the defaults apply, for instance "-1", a
    // Visual Basic True, for leaving the rows uncoloured.
    const std::vector<std::string> v = Reports::ReadExportSettings(kSection, kSettings);
    CreateWebFile_chk = Reports::SettingCheck(v[0]);
    CreateCommaDelimitedFile_chk = Reports::SettingCheck(v[1]);
    WebUseColor_chk = Reports::SettingCheck(v[2]);
    WebDoNotColorRows_rad = Reports::SettingFlag(v[3]);
    WebBySelectionNumber_rad = Reports::SettingFlag(v[4]);
    WebEveryOtherRow_rad = Reports::SettingFlag(v[5]);
    txtFileName = v[6];
    txtWhoTo = v[7];
    WebNumberOfRowsPerColor_txt = v[8];
}

void ExportTailoringOptionsDialog::SaveUserSettingsToRegistry() {
    // The values must stand in the order of kSettings, as they carry no names of their own.
    Reports::WriteExportSettings(
        kSection, kSettings,
        {std::to_string(CreateWebFile_chk), std::to_string(CreateCommaDelimitedFile_chk),
         std::to_string(WebUseColor_chk), Reports::SettingFlagText(WebDoNotColorRows_rad),
         Reports::SettingFlagText(WebBySelectionNumber_rad), Reports::SettingFlagText(WebEveryOtherRow_rad),
         txtFileName, txtWhoTo, WebNumberOfRowsPerColor_txt});
}

void ExportTailoringOptionsDialog::Unload() {
    // Set before Form_Unload, so that code running during the unload can already see it.
    unloaded_ = true;
    Form_Unload();
    UnloadForm();
}

void ExportTailoringOptionsDialog::cmdFolder_Click() {
    const std::optional<std::string> chosen = Reports::ChooseExportFolder(
        "Specify Folder for the Tailoring Options File(s)", txtLocation, DefaultExportFolder());
    // No value means that the choice was cancelled. A folder that differs only in case leaves the
    // text as the user had it.
    if (chosen && !win::EqualNoCase(*chosen, txtLocation)) txtLocation = *chosen;
    ModelChanged();
}

void ExportTailoringOptionsDialog::cmdHelp_Click() { QMHelp::DisplayHelp(Window(), kHelpContext); }

void ExportTailoringOptionsDialog::cmdCancel_Click() {
    goAhead_ = false;
    Unload();
}

// The checks of OK before anything is written; false to stay in the dialog.
bool ExportTailoringOptionsDialog::ChecksBeforeExport() {
    if (CreateWebFile_chk == 0 && CreateCommaDelimitedFile_chk == 0) {
        Tell("Please select one or more of the formats: Web, Comma Delimited");
        return false;
    }
    // Holds one entry for each chosen format, so that the target check covers just the files this
    // export will produce.
    std::vector<std::string> extensions;
    if (CreateWebFile_chk != 0) extensions.push_back(".htm");
    if (CreateCommaDelimitedFile_chk != 0) extensions.push_back(".txt");
    // An empty name stays allowed: the outputs are then ".htm" and ".txt".
    return TakeExportTargets(txtLocation, txtFileName, true, extensions);
}

void ExportTailoringOptionsDialog::cmdOk_Click() {
    DebugTrace::TraceScope trace(5, "frmExportTailoringOptions : cmdOk_Click");
    // Set before the checks; when they fail, nothing is exported and the dialog stays open for
    // another try.
    goAhead_ = true;
    try {
        if (ChecksBeforeExport()) Export();
    } catch (const vb::Error& error) {
        goAhead_ = false;
        // The error is put into the shared error object before Lib::MyErr is called to report it.
        vb::Err().SetFrom(error);
        Lib::MyErr(error.Description() + " error while attempting to export Tailoring Options data.");
        result_.Clear();
        HideForm();
    }
}

void ExportTailoringOptionsDialog::Export() {
    const std::string workFolder = WorkFolder();
    const std::string printFolder = workFolder + kPrintFolder;
    bool exists = false;
    // The web page is built in this folder and the files are moved out of it, so an export cannot
    // go on without write access.
    if (!Lib::ExistsWritableFolder(printFolder, exists)) {
        Tell("Unable to write required files at " + printFolder +
             "\r\nMake sure the program can write to this folder.");
        result_.Clear();
        HideForm();
        return;
    }
    if (CreateWebFile_chk != 0) {
        // A page left by an earlier export must not be moved out as this one's.
        const std::string stale = printFolder + kOptionPageFile;
        // DeleteFile refuses a read-only file, so the attribute is cleared first. Neither result
        // is checked, because having no earlier page is the normal case.
        win::SetFileAttributes(stale.c_str(), win::FILE_ATTRIBUTE_NORMAL);
        win::DeleteFile(stale.c_str());
        JobInfo info;
        FileIO::GetJobInfo(Projects::CurProj(), info);
        // The writer is held in a member, so it lives on after this call returns.
        writer_ = std::make_unique<Reports::clsWebExcel>();
        if (!Create_HTM_Files(*writer_, workFolder, *this, {info.Title, info.Location, info.Contract}, Window())) {
            TraceExport("The web page was not written");
            // Nothing has been moved or stored yet, and the dialog stays open.
            return;
        }
    }
    // Results of an earlier attempt are dropped, so that the summary and the attachments name only
    // the files of this one.
    result_.Clear();
    // The folder was checked on loading, but the user may have chosen or typed another since then.
    if (!Lib::ExistsFolder(txtLocation) && !Lib::MakePath(txtLocation)) {
        Tell(kExportsError);
        return;
    }
    MoveFiles(printFolder);
    Tell(result_.Summary(txtLocation), CreateWebFile_chk != 0 && CreateCommaDelimitedFile_chk != 0
                                           ? "Created Tailoring Options Files"
                                           : "Created Tailoring Options File");
    // The mail is sent after the move because it attaches the files from their final place.
    if (chkEmail != 0 && goAhead_)
        SendExport("QM Tailoring Options", "Tailoring Options Information", txtLocation, result_.Attachments());
    SaveUserSettingsToRegistry();
    // The results are cleared only now, as the summary and the mail both needed them.
    result_.Clear();
    Unload();
}

// The files have fixed names in the print folder and take the user's name on the way out: with
// "Plan" they become "Plan.htm" and "Plan.txt". Export builds only the web page, so the comma
// delimited data must already lie in the print folder.
void ExportTailoringOptionsDialog::MoveFiles(const std::string& printFolder) {
    if (CreateWebFile_chk != 0)
        result_.CopyAndThenDelete(printFolder, "TailoringOptionData.htm", txtLocation, txtFileName + ".htm", "Web");
    if (CreateCommaDelimitedFile_chk != 0)
        result_.CopyAndThenDelete(printFolder, kOptionDataFile, txtLocation, txtFileName + ".txt", "Comma Delimited");
}

}  // namespace Tailoring
