/*
 * Drives the export of a job's submittal register from the dialog's OK to the finished files.
 * Loading the form fixes the job and restores the stored choices; OK checks them, and Export then
 * runs a fixed chain: the processing job writes the register data into the print folder, the
 * writer makes the web page and workbook, and the chosen files move to the export folder, where
 * they can be mailed. The steps depend on each other through files in the print folder and through
 * result_, which gathers the summary and the attachments. MakeSubmittalProgram uses the same
 * processing job without the dialog and delivers just the data file.
 */
#include "explorer/reports/SubmittalRegisterDialog.h"

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Reports {

namespace {

constexpr const char* kSettingsSection = "Export Submittal Register";
constexpr std::uint32_t kRegisterOption = 0xA00102;
constexpr std::int32_t kAlphaNumbering = 0x8000;
constexpr std::int32_t kAlphaParagraphs = 0x40000000;
constexpr std::uint32_t kUnifiedSubmittals = 0x100;
constexpr std::int32_t kHelpContext = 7000;
constexpr const char* kExportsError =
    "There was an error creating the Exports folder location in which the export files were to be copied to.";

// The settings in the order they are read and written.
const std::vector<ExportSetting> kSettings = {
    {"Create Excel File", "0"},
    {"Create Web File", "0"},
    {"Create Comma Delimited File", "0"},
    {"Use Color For Excel", "0"},
    {"Use Color For Web", "0"},
    {"Insert Bold Lines Between Sections", "0"},
    {"Do Not Color Rows For Excel", "True"},
    {"Do Not Color Rows For Web", "True"},
    {"Color Rows by Section Number For Excel", "False"},
    {"Color Rows by Section Number For Web", "False"},
    {"Color Every Other Row For Excel", "False"},
    {"Color Every Other Row For Web", "False"},
    {"Output File Name Without Extension", "Bexo4710"},
    {"LastMail", ""},
    {"Number Of rows Per Color For Web", "3"},
    {"Number Of rows Per Color For Excel", "3"},
};

void Tell(const std::string& text, const std::string& title = "Quillmark") { ui::ShowMessage(text, title, win::MB_OK); }

// Only the returned folder is used; path and type merely receive the call's other results. Callers
// append "\\Exports\\" with its own leading backslash, so the folder is taken to come without a
// trailing one.
std::string WorkFolderOf(const ProjRec& proj) {
    std::string path;
    std::int32_t type = 0;
    return Lib::QmWorkDir(proj, path, type, true);
}

// The print format of the register's processing run for the project; the other fields
// keep what they hold.
void FillRegisterFormat(::PrintFormat& format, const ProjRec& proj) {
    format.Option = kRegisterOption;
    format.Type = 1;
    // Option and Type are replaced, while this bit is added to whatever Format already holds.
    format.Format |= kUnifiedSubmittals;
    SetField(format.path, textutil::TrimBlanks(proj.path) + '\0', '\0');
    SetField(format.Name, textutil::TrimBlanks(proj.Name) + '\0', '\0');
    JobInfo info;
    FileIO::GetJobInfo(proj, info);
    // The bit helpers work on a signed value, so Option goes through a signed copy and is written
    // back below. With alpha numbering set in the job's view preferences, 0xA00102 becomes
    // 0x40A00102; without it the value stays as assigned above.
    auto option = static_cast<std::int32_t>(format.Option);
    if (Print::IsBitSet(info.ViewPrefs, kAlphaNumbering)) Print::SetOption(option, kAlphaParagraphs);
    else Print::ClearOption(option, kAlphaParagraphs);
    format.Option = static_cast<std::uint32_t>(option);
}

// Fills the shared print format in place, so its fields keep the register's values after the run.
// A zero from the processing job comes back as false, which Export treats as a cancelled run.
bool RunProcessJob(win::HWND owner, const ProjRec& proj, const std::string& workFolder) {
    FillRegisterFormat(Print::ThePFormat(), proj);
    std::string sections;
    LoadData::LoadSections(proj, nullptr, 0, false, &sections, nullptr);
    return ExternalPrograms_Quillmark::ProcessJob_ZZ(owner, Print::ThePFormat(), workFolder, sections, "") != 0;
}

}  // namespace

// Derives the enabled state from the check boxes and option buttons and changes none of their
// values, so unticking the web file and ticking it again brings back the same colour choices.
void SubmittalRegisterDialog::EnableOrDisableWebFields() {
    enabled.WebUseColor_chk = CreateWebFile_chk != 0;
    enabled.WebChangeRowColoring = CreateWebFile_chk == 1 && WebUseColor_chk == 1;
    enabled.WebNumberOfRowsPerColor_txt = CreateWebFile_chk == 1 && WebEveryOtherRow_rad;
    ModelChanged();
}

// The workbook's counterpart of the web rules, with one more control: the bold lines between
// sections depend on the file's check box alone, not on the use of colour.
void SubmittalRegisterDialog::EnableOrDisableExcelFields() {
    enabled.ExcelUseColor_chk = CreateExcelFile_chk != 0;
    enabled.ExcelChangeRowColoring = CreateExcelFile_chk == 1 && ExcelUseColor_chk == 1;
    enabled.ExcelNumberOfRowsPerColor_txt = CreateExcelFile_chk == 1 && ExcelEveryOtherRow_rad;
    enabled.ExcelBoldLinesBetweenSections_chk = CreateExcelFile_chk != 0;
    ModelChanged();
}

void SubmittalRegisterDialog::Form_Load() {
    DebugTrace::TraceScope trace(5, "frmSubmittalRegister : Form_Load");
    // The job is taken once here; the folder browser and Export work with job_ and do not ask for
    // the current project again.
    job_ = Projects::CurProj();
    if (job_.Name.empty() || job_.PType != Projects::kJob) {
        Tell("You must select a job first to use the Submittal Register Export functionality!");
        DidSubmittalRegisterFormLoadOK_G = false;
        return;
    }
    JobInfo info;
    FileIO::GetJobInfo(job_, info);
    // The stored code is trimmed before the comparison, so a "2" padded with blanks still passes.
    const std::string code = textutil::TrimBlanks(info.SubFmt);
    if (code != "2" && code != "4") {
        Tell(
            "The job you have selected needs to have a RVDM type Submittal Register for this\r\n"
            "functionality to be used.  If you need to export the Submittal Register or have\r\n"
            "it e-mailed to someone, then change the type of submittal within the job properties.");
        DidSubmittalRegisterFormLoadOK_G = false;
        return;
    }
    txtLocation = WorkFolderOf(job_) + "\\Exports\\";
    // MakePath runs only when the folder is missing; an existing folder goes straight on.
    if (!Lib::ExistsFolder(txtLocation) && !Lib::MakePath(txtLocation)) {
        Tell(kExportsError);
        return;
    }
    CreateWebFile_chk = CreateExcelFile_chk = CreateCommaDelimitedFile_chk = 0;
    // The settings must be read before the two calls that follow, because those compute the
    // enabled controls from the values restored here.
    RetrieveUserSettingsFromRegistry();
    EnableOrDisableExcelFields();
    EnableOrDisableWebFields();
    EnableDisableEmailFields();
    // The workbook is written by the program itself, so the Excel frame always shows.
    CreateExcelFile_frameVisible = true;
    DidSubmittalRegisterFormLoadOK_G = true;
    goAhead_ = false;
    ModelChanged();
}

void SubmittalRegisterDialog::RetrieveUserSettingsFromRegistry() {
    // Each index is a row of kSettings: v[6], for instance, is "Do Not Color Rows For Excel",
    // which defaults to "True". A row inserted in the table shifts all later indexes, so the
    // table, this method and SaveUserSettingsToRegistry must change together. Rows that come in
    // pairs name Excel first, except the last two, where the web count (14) precedes the Excel
    // count (15).
    const std::vector<std::string> v = ReadExportSettings(kSettingsSection, kSettings);
    CreateExcelFile_chk = SettingCheck(v[0]);
    CreateWebFile_chk = SettingCheck(v[1]);
    CreateCommaDelimitedFile_chk = SettingCheck(v[2]);
    ExcelUseColor_chk = SettingCheck(v[3]);
    WebUseColor_chk = SettingCheck(v[4]);
    ExcelBoldLinesBetweenSections_chk = SettingCheck(v[5]);
    ExcelDoNotColorRows_rad = SettingFlag(v[6]);
    WebDoNotColorRows_rad = SettingFlag(v[7]);
    ExcelBySelectionNumber_rad = SettingFlag(v[8]);
    WebBySelectionNumber_rad = SettingFlag(v[9]);
    ExcelEveryOtherRow_rad = SettingFlag(v[10]);
    WebEveryOtherRow_rad = SettingFlag(v[11]);
    txtFileName = v[12];
    // The last recipient text is restored, but the mail check box has no row in the table and is
    // not stored.
    txtWhoTo = v[13];
    WebNumberOfRowsPerColor_txt = v[14];
    ExcelNumberOfRowsPerColor_txt = v[15];
}

// The sixteen values must stand in the order of kSettings, since they are matched to their keys by
// position alone. Export calls this after the files are placed; cmdCancel_Click does not, so
// cancelling leaves the stored choices as they were.
void SubmittalRegisterDialog::SaveUserSettingsToRegistry() {
    WriteExportSettings(kSettingsSection, kSettings,
                        {std::to_string(CreateExcelFile_chk), std::to_string(CreateWebFile_chk),
                         std::to_string(CreateCommaDelimitedFile_chk), std::to_string(ExcelUseColor_chk),
                         std::to_string(WebUseColor_chk), std::to_string(ExcelBoldLinesBetweenSections_chk),
                         SettingFlagText(ExcelDoNotColorRows_rad), SettingFlagText(WebDoNotColorRows_rad),
                         SettingFlagText(ExcelBySelectionNumber_rad), SettingFlagText(WebBySelectionNumber_rad),
                         SettingFlagText(ExcelEveryOtherRow_rad), SettingFlagText(WebEveryOtherRow_rad), txtFileName,
                         txtWhoTo, WebNumberOfRowsPerColor_txt, ExcelNumberOfRowsPerColor_txt});
}

void SubmittalRegisterDialog::cmdFolder_Click() {
    const std::optional<std::string> chosen = ChooseExportFolder("Specify Folder for Submittal Register File",
                                                                 txtLocation, WorkFolderOf(job_) + "\\Exports\\");
    // A cancelled browser leaves the location alone. The browser answers in lower case and this
    // comparison minds case, so choosing the default folder again still turns "\Exports\" into
    // "\exports\" in the box.
    if (chosen && *chosen != txtLocation) txtLocation = *chosen;
    ModelChanged();
}

void SubmittalRegisterDialog::cmdHelp_Click() { QMHelp::DisplayHelp(Window(), kHelpContext); }

void SubmittalRegisterDialog::cmdCancel_Click() {
    goAhead_ = false;
    UnloadForm();
}

// The checks of OK before anything is written; false to stay in the dialog.
bool SubmittalRegisterDialog::ChecksBeforeExport() {
    if (CreateWebFile_chk == 0 && CreateExcelFile_chk == 0 && CreateCommaDelimitedFile_chk == 0) {
        Tell("Please select one or more of the formats: Web, Excel, and Comma Delimited");
        return false;
    }
    // Only ticked formats contribute an extension, so an existing .htm raises no overwrite
    // question when just the workbook is exported.
    std::vector<std::string> extensions;
    if (CreateExcelFile_chk != 0) extensions.push_back(".xlsx");
    if (CreateWebFile_chk != 0) extensions.push_back(".htm");
    if (CreateCommaDelimitedFile_chk != 0) extensions.push_back(".txt");
    // Location and file name are passed by reference and come back trimmed, so Export uses the
    // cleaned text. The false refuses an empty name. TargetsFree below is called back from there.
    return TakeExportTargets(txtLocation, txtFileName, false, extensions);
}

bool SubmittalRegisterDialog::TargetsFree(const std::string& location, const std::string& fileName) {
    // Only the workbook is tested for being open. Folder and name are joined as they stand, so the
    // location must end with a backslash. A target that does not exist yet counts as free.
    if (CreateExcelFile_chk == 0 || !IsFileAlreadyOpen(location + fileName + ".xlsx")) return true;
    Tell(fileName + ".xlsx is already open in Excel.  Please close the file or choose another name before proceeding.");
    return false;
}

void SubmittalRegisterDialog::cmdOk_Click() {
    DebugTrace::TraceScope trace(5, "frmSubmittalRegister : cmdOk_Click");
    goAhead_ = true;
    try {
        if (ChecksBeforeExport()) Export();
    } catch (const vb::Error& error) {
        goAhead_ = false;
        // Only vb::Error is handled here; any other exception leaves the handler. The error is put
        // into vb::Err() before MyErr is called, and the result is cleared so that files already
        // noted do not turn up in a later summary.
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to export submittal register data.");
        result_.Clear();
        HideForm();
    }
}

void SubmittalRegisterDialog::Export() {
    const std::string workFolder = WorkFolderOf(job_);
    const std::string printFolder = workFolder + kPrintFolder;
    bool exists = false;
    if (!Lib::ExistsWritableFolder(printFolder, exists)) {
        Tell("Unable to write required files at " + printFolder +
             "\r\nMake sure the program can write to this folder.");
        result_.Clear();
        HideForm();
        return;
    }
    // This must run before the writer and MoveFiles, as it produces the data file they rely on. A
    // false result keeps the dialog open with nothing moved.
    if (!RunProcessJob(Window(), job_, workFolder)) {
        RegisterTrace("The processing was cancelled");
        return;
    }
    if (CreateWebFile_chk != 0 || CreateExcelFile_chk != 0) {
        JobInfo info;
        FileIO::GetJobInfo(job_, info);
        // A new writer for each export makes OnlyTheWorkbookFailed speak of this run and not of an
        // earlier one.
        writer_ = std::make_unique<clsWebExcel>();
        // A workbook that could not be saved was reported; the other files still go out.
        if (!Create_HTM_and_XLS_Files(*writer_, workFolder, *this, {info.Title, info.Location, info.Contract},
                                      Window()) &&
            !writer_->OnlyTheWorkbookFailed())
            return;
    }
    result_.Clear();
    if (!Lib::ExistsFolder(ExportFolder()) && !Lib::MakePath(ExportFolder())) {
        Tell(kExportsError);
        return;
    }
    // Moving comes before the summary and the mail because it fills result_ with the text and the
    // attachments both of them use.
    MoveFiles(printFolder);
    Tell(result_.Summary(ExportFolder()), CreateWebFile_chk != 0 && CreateCommaDelimitedFile_chk != 0
                                              ? "Created Submittal Register Files"
                                              : "Created Submittal Register File");
    // cmdCancel_Click takes goAhead_ back, so a Cancel handled since OK drops the mail, while
    // files already moved stay in the export folder. The attachments are only those files that
    // were copied successfully.
    if (goAhead_ && chkEmail != 0)
        SendExport("QM Submittal Register", "Submittal Register Information", ExportFolder(), result_.Attachments());
    SaveUserSettingsToRegistry();
    result_.Clear();
    UnloadForm();
}

void SubmittalRegisterDialog::MoveFiles(const std::string& printFolder) {
    const std::string& base = txtFileName;
    // The workbook is looked for first because Export goes on when only its saving failed. The
    // other two are not tested, so a missing one is reported by CopyAndThenDelete. With the base
    // name "Bexo4710" the targets are Bexo4710.xlsx, Bexo4710.htm and Bexo4710.txt.
    if (CreateExcelFile_chk != 0 && Lib::ExistsFile(printFolder + kRegisterWorkbookFile))
        result_.CopyAndThenDelete(printFolder, kRegisterWorkbookFile, ExportFolder(), base + ".xlsx", "Excel");
    if (CreateWebFile_chk != 0)
        result_.CopyAndThenDelete(printFolder, kRegisterPageFile, ExportFolder(), base + ".htm", "Web");
    if (CreateCommaDelimitedFile_chk != 0)
        result_.CopyAndThenDelete(printFolder, kRegisterDataFile, ExportFolder(), base + ".txt", "Comma Delimited");
}

// Works only for the current project: the given name must match it, ignoring case, and it must be
// a job; otherwise the answer is false without a message. When standAlone is false the data file
// stays in the print folder and the folder argument is not used.
bool MakeSubmittalProgram(win::HWND owner, const std::string& projectName, const std::string& folder, bool standAlone) {
    DebugTrace::TraceScope trace(5, "Lib : MakeSubmittalProgram");
    ProjRec proj = Projects::CurProj();
    if (!win::EqualNoCase(proj.Name, projectName) || proj.PType != Projects::kJob) return false;
    const std::string workFolder = WorkFolderOf(proj);
    if (!RunProcessJob(owner, proj, workFolder)) return false;
    if (!standAlone) return true;
    const std::string source = workFolder + kPrintFolder + kRegisterDataFile;
    const std::string target = Lib::WithTrailingBackslash(folder) + "BEXO4710.TXT";
    // Source and target may be the same file, and copying a file onto itself would fail; the names
    // are compared without case, as Windows does.
    if (win::EqualNoCase(source, target)) return true;
    // The false lets the copy replace an existing target. Unlike MoveFiles, this leaves the source
    // in the print folder.
    if (win::CopyFile(source.c_str(), target.c_str(), false)) return true;
    Tell("Trouble copying " + source + " TO " + target);
    return false;
}

}  // namespace Reports
