// OK and Cancel: the checks of a new project, the records of a job or master, the
// frequently used specifiers, the source check and the division boxes a MasterFormat
// edition does not use.
#include "explorer/base/BlankTrim.h"
#include "explorer/base/CommonForms.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Lists.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/properties/ProjProps.h"
#include "platform/cp1252.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Properties {

namespace {

// Shorter text comes back whole, and empty text is fine as well, since substr from position 0 does
// not throw.
std::string Cut(const std::string& text, std::size_t width) { return text.substr(0, width); }

void Box(const std::string& text, win::UINT type) { ui::ShowMessage(text, Startup::AppTitle(), type); }

bool EndsWithNoCase(const std::string& text, const char* end) {
    const std::string tail = end;
    // The size test comes first because the subtraction would wrap round for text shorter than the
    // ending.
    return text.size() >= tail.size() && win::FoldCase(text.substr(text.size() - tail.size())) == win::FoldCase(tail);
}

}  // namespace

// An empty result means that the edition does not use the division. The lookup signals this by a
// title starting with "unknown division", 16 characters, compared without regard to case and
// whatever follows it.
std::string UsedDivisionTitle(int division, std::int32_t edition) {
    const std::string title = Lib::GetDivTitle(static_cast<std::int16_t>(division), edition);
    if (title.size() > 15 && win::LowerCase(title.substr(0, 16)) == "unknown division") return {};
    return title;
}

void ProjProps::btnCancel_Click() {
    // Nothing is written on Cancel, but if the directory or master connections were changed from
    // this form, the caller still gets OK.
    OK = bOverrideOK;
    hidden = true;
}

// Tells of default settings if they were used, checks a new project and saves. The form closes
// only when the save path sets `hidden`; a refused check returns before that, so the user can
// correct the entry.
void ProjProps::btnOK_Click() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub btnOK_Click");
    // Raised by LoadProjectViewPrefs when the editor defaults stood in for the project's own word.
    if (Mode != 0 && bDefaultViewPrefs) {
        const std::string type = TypeWord(PType);
        const std::string units = Checked("optUnit(1)") ? "English" : Checked("optUnit(2)") ? "Metric" : "both";
        auto note = CommonForms::NewWarning();
        note->SetCaption("Default Settings for Units of Measure and Use of Revisions");
        note->SetSubTitle("NOTE:");
        note->SetCheckVisible(false);
        note->SetCancelVisible(false);
        note->SetNoVisible(false);
        note->SetMessage("Quillmark has just configured this " + type + " to use " + units + " units of measure and" +
                         (Checked("chkRevEdit") ? " " : " no ") +
                         "Revisions when editing Sections.  You can change these settings on the new 'Options' tab "
                         "of this " +
                         type + " Properties dialog box.");
        note->Show(hWnd);
    }
    if (Mode == 0 && !CheckNewProject()) return;
    if (PType == Projects::kJob) SaveJob();
    else SaveMaster();
}

// Looks only at what was entered, stopping at the first gap and moving the focus there. Whether
// name and folder are free is tested later, in SaveJob and SaveMaster.
bool ProjProps::CheckNewProject() {
    auto refuse = [&](const char* text, const char* box) {
        Box(text, win::MB_OK);
        focus = box;
        return false;
    };
    if (PType == Projects::kJob) {
        if (C("txtJName").text.empty())
            return refuse("Please enter a Name for the new Job before clicking 'OK'.", "txtJName");
        if (C("txtJTitle").text.empty())
            return refuse("Please enter a Title for the new Job before clicking 'OK'.", "txtJTitle");
    } else if (C("txtMName").text.empty()) {
        return refuse("Please enter a Name for the new Master before clicking 'OK'.", "txtMName");
    }
    if (!VeriSource()) {
        focus = "txtDisc";
        return false;
    }
    // Only a warning here; the result is ignored and the save goes on.
    VeriSubFmt(1);
    return true;
}

// Asks whether a connected job or master already has the name, 0 meaning it is free. If it is
// taken, the name turns red, OK is disabled and NameRecheck is raised, so the name has to change
// before the user can go on.
bool ProjProps::NameFree(const std::string& name, const char* wording) {
    std::int32_t type = 0;
    std::string workFolder, projPath;
    if (Lib::ProjNameInUse(name, true, type, workFolder, projPath) == 0) return true;
    const bool job = PType == Projects::kJob;
    Box(name +
            (job ? " is already in use as a Connected Job or Master Name."
                 : " is already in use as a Connected Job or Master Name. ") +
            "\r\nTo alleviate confusion please select a unique name for this " + wording,
        win::MB_OK | win::MB_ICONINFORMATION);
    C(job ? "txtJName" : "txtMName").red = true;
    C("btnOK").enabled = false;
    NameRecheck = true;
    return false;
}

bool ProjProps::FolderFree(const ProjRec& proj, const char* dirs, const char* nameBox) {
    // An existing folder of that name belongs to someone else: it is refused.
    if (!Lib::ExistsFolder(proj.path)) return true;
    Box(proj.Name + " already exists in " + C(dirs).text + ".  Please select a different name or Working Directory.",
        win::MB_OK | win::MB_ICONEXCLAMATION);
    focus = nameBox;
    return false;
}

// Compares the edition chosen on the form with the primary master's and asks only when they
// differ. Without a master there is nothing to compare, and the answer is yes.
bool ProjProps::ConfirmMasterFormat() {
    const std::string master = textutil::TrimBlanks(C("cbMaster").text);
    if (master.empty()) return true;
    const std::int32_t word = FileIO::GetMasterJobViewPrefs(master);
    const bool mf95 = Checked("optMF95");
    std::string text;
    if (mf95 && (word & ViewPrefs::MF2010))
        text = "You have selected MasterFormat 1995 for this Job, but the primary Master, " + master +
               ", uses MasterFormat 2010.";
    else if (!mf95 && !(word & ViewPrefs::MF2010))
        text = "You have selected MasterFormat 2010 for this Job, but the primary Master, " + master +
               ", uses MasterFormat 1995.";
    if (text.empty()) return true;
    if (ui::ShowMessage(text + "  Are you sure that you want to continue?",
                        "MasterFormat Conflicts With Primary Master",
                        win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES)
        return true;
    // On No the user is taken to tab 4, with the focus on the edition now chosen.
    tabProps_Click(4);
    focus = mf95 ? "optMF95" : "optMF04";
    return false;
}

// Runs the checks first, then moves the form into curJobInfo, writes it to disk and lets
// AfterWrite update the project in memory. A check that fails returns before anything is written.
void ProjProps::SaveJob() {
    ProjRec proj = Projects::CurProj();
    const std::string name = C("txtJName").text;
    if (Mode == 0) {
        // Replaces the copy of the current project, so nothing of that project leaks into the new
        // job.
        proj = ProjRec{.Name = name, .PType = Projects::kJob, .path = C("cbJDirs").text + "\\Jobs\\" + name};
        if (!NameFree(name, "project")) return;
        C("btnOK").enabled = C("btnPrint").enabled = true;
        if (!ConfirmMasterFormat()) return;
        if (!FolderFree(proj, "cbJDirs", "txtJName")) return;
    }
    // A new job builds its word from zero; an existing one starts from the stored word, so bits
    // without a control are kept.
    std::int32_t word = Mode == 0 ? 0 : curJobInfo.ViewPrefs;
    printWord_ = 0;
    // Comes before FillJobInfo, so that a refusal for missing units leaves curJobInfo and the
    // saved specifier list as they were.
    if (!SetProjectViewPrefs(word, printWord_, 'J')) return;
    FillJobInfo();
    curJobInfo.ViewPrefs = word;
    // SaveJobFiles also stages the print configuration and uses printWord_ for it, so that word
    // must be set by now. This is why AfterWrite is told not to store it again for an existing
    // job.
    const bool written = Mode == 0 ? CreateNewJob(proj) : SaveJobFiles(proj);
    if (!written) {
        Box("An error ocurred while attempting to write the Job properties to disk.  Some or all of the "
            "information was not saved.",
            win::MB_OK | win::MB_ICONEXCLAMATION);
        OK = false;
        hidden = true;
        return;
    }
    // For a new job the current record still belongs to the previous project; AfterWrite carries
    // this value over into the new record.
    Projects::CurProj().ViewPrefs = word;
    AfterWrite(proj, textutil::TrimBlanks(C("txtJTitle").text), Mode != 0);
}

// Copies the form into curJobInfo, cutting several texts to a fixed width. ViewPrefs is left to
// SaveJob, which has already worked out the word.
void ProjProps::FillJobInfo() {
    JobInfo& info = curJobInfo;
    info.Title = Cut(textutil::TrimBlanks(C("txtJTitle").text), 66);
    info.Contract = Cut(textutil::TrimBlanks(C("txtContract").text), 17);
    info.Location = textutil::TrimBlanks(C("txtLocation").text);
    info.pSpecifier = Cut(C("cbSpecs").text, 51);
    info.SubType = Checked("chkUniformat") ? 1 : 0;
    UpdateSpecifierList();
    info.DivSpecs0to16 = PackSpecifiers(0, 16);
    info.DivSpecs17to49 = PackSpecifiers(17, 49);
    info.disc = Cut(textutil::TrimBlanks(C("txtDisc").text), 22);
    info.Comments = textutil::TrimBlanks(C("txtCmnts").text);
    info.SubFmt = fraFormatTag;
    const std::string master = textutil::TrimBlanks(C("cbMaster").text);
    // An empty box keeps the stored master, as happens when LoadExistingJob found it not
    // connected.
    if (!master.empty()) info.DefMaster = master;
    info.CoverFlag = Checked("chkSGMLCover") || Checked("chkRCover") ? "1" : "0";
    // Without a cover only the flag changes; the stored file name stays.
    if (info.CoverFlag == "1") info.CoverFile = CoverFileOnSave();
    info.AmdLevel = Cut(C("txtAmdLev").text, 30);
    // Greatest length of each grid column, in the order of the cells written below: a first cell
    // of 25 characters keeps 21.
    static constexpr std::size_t kWidths[kGridCols] = {21, 4, 9, 9, 9, 5};
    for (int r = 0; r < 5; ++r) {
        const auto& row = grid[static_cast<std::size_t>(r + 1)];
        std::array<std::string, kGridCols> cells;
        // A row with a blank first cell is stored blank throughout, even if its other cells hold
        // text.
        const bool blank = textutil::TrimBlanks(row[0]).empty();
        for (int c = 0; c < kGridCols; ++c)
            if (!blank) cells[c] = Cut(textutil::TrimBlanks(row[static_cast<std::size_t>(c)]), kWidths[c]);
        JobCycle& entry = info.Rev[r];
        SetField(entry.operator_, cells[0], ' ');
        SetField(entry.pct, cells[1], ' ');
        SetField(entry.date_recvd, cells[2], ' ');
        SetField(entry.date_due, cells[3], ' ');
        SetField(entry.date_delvd, cells[4], ' ');
        SetField(entry.hours, cells[5], ' ');
    }
    info.NextDue = textutil::TrimBlanks(C("medDate").text);
    // The tag is text; atoi makes 0 of an empty or non-numeric one.
    info.Status = static_cast<std::int16_t>(std::atoi(fraStatusTag.c_str()));
}

void ProjProps::UpdateSpecifierList() {
    const std::string typed = C("cbSpecs").text;
    const std::string trimmed = textutil::TrimBlanks(typed);
    if (trimmed.empty()) return;
    // The saved list as it stands now, so the name goes to the first free key.
    int count = 0;
    // Keys count up from 0 and the first empty entry ends the list. With 0, 1 and 2 filled, a new
    // name goes to 3, and one already listed is not added twice.
    for (;; ++count) {
        const std::string entry = Tools::ReadEntry(LoadData::kSpecifiers, count);
        if (entry.empty()) break;
        if (entry == typed) return;
    }
    Tools::WriteEntry(LoadData::kSpecifiers, count, trimmed);
}

std::string ProjProps::CoverFileOnSave() {
    const std::string typed = C("txtCover").text;
    if (typed.empty()) return {};
    std::string file = typed;
    // A name without a known ending gets one from the chosen cover kind: "cover" becomes
    // "cover.rtf" with chkRCover ticked and "cover.tpl" otherwise, while "COVER.RTF" stays as
    // typed.
    if (!EndsWithNoCase(file, ".rtf") && !EndsWithNoCase(file, ".tpl")) file += Checked("chkRCover") ? ".rtf" : ".tpl";
    CreateCvrIfMissing(Projects::CurProj().path + "\\pulldata\\" + file);
    return file;
}

// Joins the specifiers of a division range, each cut to 29 characters and followed by a bar. An
// empty one still leaves its bar, so position gives the division: with only division 1 set to ABC,
// the range from 0 starts "|ABC|".
std::string ProjProps::PackSpecifiers(int first, int last) const {
    std::string packed;
    for (int i = first; i <= last; ++i) packed += Cut(textutil::TrimBlanks(SpecText(i)), 29) + "|";
    return packed;
}

std::string ProjProps::SpecText(int division) const {
    // A plain find, so a division without a box reads as empty and no control is added to the map.
    const auto found = controls_.find(Indexed("cbSpec", division));
    return found == controls_.end() ? std::string() : found->second.text;
}

// Copies the text boxes and packed specifiers into curMasterInfo. Format code, SubType and
// ViewPrefs are set by SaveMaster afterwards.
void ProjProps::FillMasterInfo() {
    MasterInfo& info = curMasterInfo;
    SetField(info.Title, C("txtMTitle").text, ' ');
    SetField(info.pSpecifier, C("cbMSpecs").text, ' ');
    SetField(info.Version, textutil::TrimBlanks(C("txtVersion").text), ' ');
    SetField(info.disc, textutil::TrimBlanks(C("txtMDisc").text), ' ');
    SetField(info.DivSpecs0to16, PackSpecifiers(0, 16), ' ');
    SetField(info.DivSpecs17to49, PackSpecifiers(17, 49), ' ');
    SetField(info.Comments, C("txtMComments").text, ' ');
}

// Follows the same path as SaveJob: checks, record, disk, then memory. In addition the list of
// masters is reread before AfterWrite looks up the name.
void ProjProps::SaveMaster() {
    ProjRec proj = Projects::CurProj();
    const std::string name = C("txtMName").text;
    if (Mode == 0) {
        proj = ProjRec{.Name = name, .PType = Projects::kMaster, .path = C("cbMDirs").text + "\\Masters\\" + name};
        // Every check comes before anything is made.
        if (!NameFree(name, "Master")) return;
        if (!FolderFree(proj, "cbMDirs", "txtMName")) return;
    }
    FillMasterInfo();
    VeriSubFmt(1);
    const int option = ChosenIndex("optMformat", 0, 3);
    // Inverse of the choice in LoadExistingMaster: options 0, 1 and 2 give codes 1, 3 and 2, and
    // option 3 or no option gives 4.
    SetField(curMasterInfo.SubFmt, option == 0 ? "1" : option == 1 ? "3" : option == 2 ? "2" : "4", ' ');
    curMasterInfo.SubType = Checked("chkMUniformat") ? 1 : 0;
    if (Mode != 0) proj.path = C("lblMPath").caption;
    std::int32_t word = curMasterInfo.ViewPrefs;
    printWord_ = 0;
    // Missing units stop the save here; curMasterInfo is already filled, but nothing has gone to
    // disk.
    if (!SetProjectViewPrefs(word, printWord_, 'M')) return;
    curMasterInfo.ViewPrefs = word;
    const bool written = Mode == 0 ? CreateNewMaster(proj) : FileIO::SetMasterInfo(proj, curMasterInfo);
    if (!written) {
        // The write reports only true or false, so an error is put into Err for MyErr to show.
        vb::Err().SetFrom(vb::Error(75, "Path/File access error"));
        // A failed update closes the form with OK false. A failed new master keeps it open at the
        // directory list, so another place can be tried; BuildInPlace has by then tried to remove
        // its half-made folder.
        if (Mode != 0) {
            Lib::MyErr(" while attempting to update Master " + name +
                       ".  The new Master properties will not be saved.");
            OK = false;
            hidden = true;
        } else {
            Lib::MyErr(
                " while attempting to write the new Master to the disk.  The problem may be due to the "
                "directory in which you have chosen to create the new Master.  Selecting a different "
                "directory may fix the problem.");
            focus = "cbMDirs";
        }
        vb::Err().Clear();
        return;
    }
    Projects::CurProj().ViewPrefs = word;
    C("btnOK").enabled = true;
    proj.Name = name;
    FileIO::SaveMasterInfo(proj.path);
    LoadData::ReadMasters();
    AfterWrite(proj, textutil::TrimBlanks(C("txtMTitle").text));
}

// Brings the project in memory into line with the disk, moves it if a new directory was confirmed,
// and closes the form with OK. `printConfigStored` says that the print configuration went out with
// the job's files.
void ProjProps::AfterWrite(const ProjRec& proj, const std::string& title, bool printConfigStored) {
    ProjRec& current = Projects::CurProj();
    if (Mode == 0) {
        // The caller has put the new word into the current record, which is about to be replaced,
        // so it is saved and put back.
        const std::int32_t viewPrefs = current.ViewPrefs;
        current = ProjRec{.Name = proj.Name, .PType = proj.PType, .path = win::FoldCase(proj.path)};
        current.ViewPrefs = viewPrefs;
    }
    current.Title = title;
    std::int32_t type = 0;
    std::string workFolder, projPath;
    const std::int32_t index = Lib::ProjNameInUse(current.Name, true, type, workFolder, projPath);
    // Only an index above 0 names an entry whose title can be updated.
    if (index > 0) Lib::UpdateCProjTitle(index, type, true);
    if (bChangeWorkDir) {
        // `current` refers to the current project itself, so MoveProject's new path is already in
        // place when StorePrintConfig reads it below.
        MoveProject(current);
        bChangeWorkDir = false;
    }
    OK = true;
    hidden = true;
    if (!printConfigStored) StorePrintConfig(printWord_);
}

bool ProjProps::VeriSource() {
    const bool force = Tools::ReadSwitch(MainWindow::Persisted::kForceSource);
    // Only a new job with an empty source is stopped, and only while the switch is on; masters and
    // existing jobs pass at once.
    if (!force || PType != Projects::kJob || Mode != 0 || !C("txtDisc").text.empty()) return true;
    tabProps_Click(1);
    focus = "tabProps";
    auto box = CommonForms::NewWarning();
    box->SetCaption("Source Required");
    box->SetMessage(
        "You must enter the Source (DVX#, WEB, JobName, etc.) from which this Job is based.  Click OK "
        "to return to the Project Properties Dialog Box and enter the source.");
    box->SetCheckCaption("Do not show this message again.");
    box->SetCheckVisible(true);
    // The box is given the section and key of the same switch that is read above. The setting is
    // read back after it closes, so the copy in memory follows what is stored.
    box->RegSection = MainWindow::Persisted::kForceSource.section;
    box->RegKey = MainWindow::Persisted::kForceSource.key;
    box->bCheckIsTrue = false;
    box->Show(hWnd);
    MainWindow::Settings().bForceSource =
        Tools::ReadSetting(MainWindow::Persisted::kForceSource, MainWindow::Settings().bForceSource) == "True";
    // Refused even if the user has just ticked the box; the next OK reads the switch again.
    return false;
}

// Fits the specifier boxes to the chosen MasterFormat edition. Depending on bNoSpecsForUnusedDivs,
// boxes of unused divisions are disabled, or stay as they are and say so in a tooltip. Divisions
// below 15 are not touched.
void ProjProps::CheckUnusedDivSpecs() {
    const bool mf95 = Checked("optMF95");
    const std::int32_t edition = mf95 ? 0 : ViewPrefs::MF2010;
    const bool noSpecs = MainWindow::Settings().bNoSpecsForUnusedDivs;
    for (int division = 15; division < kDivisions; ++division) {
        std::string title;
        try {
            title = UsedDivisionTitle(division, edition);
        } catch (const vb::Error&) {
            // A title lookup that fails skips this division, leaving its box as it was, and the
            // rest are still handled.
            continue;
        }
        Control& box = C(Indexed("cbSpec", division));
        if (noSpecs) {
            box.enabled = C(Indexed("lblDiv", division)).enabled = !title.empty();
            box.toolTip.clear();
        } else if (!title.empty()) {
            box.toolTip.clear();
        } else {
            box.toolTip =
                "Division " + std::to_string(division) + " is not used for MasterFormat " + (mf95 ? "1995" : "2004");
        }
    }
    // Under the 1995 edition the second and third division pages are closed as a whole; without
    // the setting their state is not changed.
    if (noSpecs) divPageEnabled[1] = divPageEnabled[2] = !mf95;
}

}  // namespace Properties
