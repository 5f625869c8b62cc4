/*
 * Fills the properties form for a new or existing job or master, and converts the view-preference
 * word to and from the option buttons. Form_Load settles the project type, branches to the job or
 * master path and ends with the steps common to both. Records read from disk land in curJobInfo or
 * curMasterInfo, and the controls are filled from there. Combo lists have to be filled before an
 * entry can be looked up in them, which fixes the order of many steps. The work is cut into steps
 * under RunStep, so one that fails is reported and the following ones still run.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/JobFileSet.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Lists.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/properties/ProjProps.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Properties {

namespace {

// Runs one step of the load under the standard error report; a failing step reports its
// phrase, clears OK and the load goes on.
template <class Step>
void RunStep(ProjProps& dialog, const std::string& phrase, Step step) {
    try {
        step();
    } catch (const vb::Error& error) {
        // MyErr is given only the phrase, so the error itself is placed in the shared Err object
        // first and cleared afterwards, lest a later report pick it up.
        vb::Err().SetFrom(error);
        Lib::MyErr(phrase);
        vb::Err().Clear();
        dialog.OK = false;
    } catch (const std::exception& error) {
        // Other exceptions carry no error number, so they are reported under 5 with their own
        // text.
        vb::Err().SetFrom(vb::Error(5, error.what()));
        Lib::MyErr(phrase);
        vb::Err().Clear();
        dialog.OK = false;
    }
}

// The present moment as "m/d/yy h:mm ampm" in lower case.
std::string NowStamp() {
    win::SYSTEMTIME t{};
    win::GetLocalTime(&t);
    char text[40];
    // Hours 0 and 12 both show as 12: 0:05 becomes "12:05 am" and 13:05 becomes "1:05 pm".
    const int hour = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    std::snprintf(text, sizeof text, "%d/%d/%02d %d:%02d %s", t.wMonth, t.wDay, t.wYear % 100, hour, t.wMinute,
                  t.wHour < 12 ? "am" : "pm");
    return text;
}

}  // namespace

// Mode must be set before this runs, and for a new project PType as well; an existing project's
// type is read from the current project.
void ProjProps::Form_Load() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub Form_Load");
    std::string phrase = " while attempting to display Project Properties.";
    RunStep(*this, phrase, [&] {
        EditRow = EditCol = -1;
        entryOpen = false;
        StampArmed = true;
        NameRecheck = false;
        SpecBoxIndex = 0;
        bSettingControls = false;
        C("btnPrint").enabled = true;
        if (Mode == 0) {
            caption = "Create New " + TypeWord(PType);
            // Jobs and masters have separate date labels, index 1 for a job and 0 for a master.
            C(Indexed("lblDate", PType == Projects::kJob ? 1 : 0)).caption = NowStamp();
        } else {
            // Must be settled before the branch below, which picks the job or master path by
            // PType.
            PType = Projects::CurProj().PType;
            caption = "Properties for " + std::string(PType == Projects::kJob ? "Job: " : "Master: ") +
                      Projects::CurProj().Name;
        }
        C("Label4").caption = TypeWord(PType) + " Options";
    });
    // Read once here and handed to cbSpecs or cbMSpecs by whichever path follows.
    specifiers_ = LoadData::LoadSpecifiers();
    if (PType == Projects::kJob) LoadJob();
    else LoadMaster();
    // Comes last because it lowers the ignore-clicks state and opens the tab that LoadJob or
    // LoadMaster has put in tabProps.
    LoadCommonEnd();
}

void ProjProps::LoadJob() {
    std::string phrase = " while attempting to display Job Properties.";
    RunStep(*this, phrase, [&] {
        pageVisible[0] = false;
        // A job opens on tab 1, as page 0 has just been hidden; LoadMaster opens on 0 and hides 1.
        tabProps = 1;
        C("cbJDirs").visible = true;
    });
    RunStep(*this, " while attempting to load Specifiers for Job Properties display.",
            [&] { C("cbSpecs").items = specifiers_; });
    // Both LoadExistingJob and LoadNewJob look up a master in this list, so it is filled before
    // either runs.
    RunStep(*this, " while attempting to load Masters for Job Properties display.",
            [&] { C("cbMaster").items = ConnectedMasterNames(); });
    if (Mode != 0) {
        // SaveJobFiles writes a job's files as a staged set, so the set is finished before
        // GetJobInfo reads from the folder.
        FileIO::FinishJobFileSet(Projects::CurProj());
        LoadExistingJob();
    } else LoadNewJob();
}

// Gives the index of the first directory in list order that holds the folder, or -1 if none does.
int ProjProps::MatchWorkDir(const std::vector<std::string>& dirs, const std::string& folder) const {
    // Whole path elements without regard to case: "C:\QM" is not the directory of "C:\QM2\JOBS\X".
    for (std::size_t i = 0; i < dirs.size(); ++i)
        if (OutputFolders::LiesWithin(folder, dirs[i])) return static_cast<int>(i);
    return -1;
}

void ProjProps::LoadExistingJob() {
    const ProjRec& proj = Projects::CurProj();
    RunStep(*this, " while attempting to display existing Job Properties.", [&] {
        C("txtJName").text = proj.Name;
        C("lblDate(1)").caption = Lib::MyDateTime(proj.path);
    });
    RunStep(*this, " while attempting to obtain Job information.", [&] {
        // The steps below all draw on this record. If the read fails, they still run with whatever
        // curJobInfo then holds.
        FileIO::GetJobInfo(proj, curJobInfo);
        C("txtContract").text = textutil::TrimBlanks(curJobInfo.Contract);
        C("txtJTitle").text = textutil::TrimBlanks(curJobInfo.Title);
        C("txtLocation").text = textutil::TrimBlanks(curJobInfo.Location);
        // The argument tells the four cases apart: 1 existing job, 2 existing master, 3 new job, 4
        // new master.
        ListSpecifiersOnForm(1);
        C("txtDisc").text = textutil::TrimBlanks(curJobInfo.disc);
    });
    RunStep(*this, " while attempting to display existing Job Properties (2).", [&] {
        lViewPrefs = curJobInfo.ViewPrefs;
        LoadProjectViewPrefs(lViewPrefs, 'F');
        C("txtCmnts").text = curJobInfo.Comments;
    });
    // The list must be in place before the next step matches the job's path against it.
    RunStep(*this, " while attempting to load working directories for existing Job Properties.",
            [&] { FillWorkDirs("cbJDirs", false); });
    std::string phrase = " while attempting to display existing Job Properties (3).";
    RunStep(*this, phrase, [&] {
        Control& dirs = C("cbJDirs");
        const int match = MatchWorkDir(dirs.items, proj.path);
        if (match >= 0) Choose("cbJDirs", match);
        // Taken from the combo's text and not from the path, since cbJDirs_Click compares it with
        // that text. Without a match it is empty, and a later choice of directory raises no
        // question.
        sOrigWorkDir = dirs.text;
        const std::string defMaster = Print::MyTrim(curJobInfo.DefMaster);
        const int master = LoadData::FindEntry(C("cbMaster").items, defMaster);
        if (master >= 0) {
            Choose("cbMaster", master);
        } else {
            ui::ShowMessage("The Primary Master for this job is set to \"" + defMaster +
                                "\", which is not currently connected.  Either connect this master to make it "
                                "available using the Connect Master dialog box, or select a different Primary "
                                "Master.",
                            Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
            // The box is left empty. If the user picks nothing, FillJobInfo sees the empty text
            // and keeps the stored master name.
            C("cbMaster").listIndex = -1;
            C("cbMaster").text.clear();
        }
        // Inverse of OptionToSubFmt: code 1 selects option 0, code 2 option 2, code 3 option 1 and
        // code 4 option 3. Slot 0 is only a filler, because code 0 selects nothing.
        static constexpr int kOptionOfCode[] = {-1, 0, 2, 1, 3};
        const std::string code = textutil::TrimBlanks(curJobInfo.SubFmt);
        int value = 0;
        // Text that is blank or does not start with a digit counts as 0, so the job shows no
        // format chosen.
        if (!code.empty() && std::isdigit(static_cast<unsigned char>(code[0]))) value = std::atoi(code.c_str());
        // Guards the table lookup. A code such as 7 raises error 9, which RunStep reports; this
        // comes last in the step, so directory and master are already set.
        if (value < 0 || value > 4) throw vb::Error(9);
        if (value > 0) Select(Indexed("optFormat", kOptionOfCode[value]));
    });
    RunStep(*this, " while attempting to display existing Job Properties (4).", [&] {
        // Marks the change as made by the program and not by the user while the box is set.
        bSettingControls = true;
        SetCheck("chkUniformat", curJobInfo.SubType != 0);
        bSettingControls = false;
        C("txtCover").text = Print::MyTrim(curJobInfo.CoverFile);
        storedCover = Print::FileNameFromPath(C("txtCover").text, 0, 0);
        chkCoverLtr(Print::MyTrim(curJobInfo.CoverFlag) == "1");
        // A status outside 0 to 6 has no button, so none is selected.
        if (curJobInfo.Status >= 0 && curJobInfo.Status <= 6) Select(Indexed("optStatus", curJobInfo.Status));
        C("txtAmdLev").text = Print::MyTrim(curJobInfo.AmdLevel);
        EnableAmdLev(curJobInfo.Status);
        C("medDate").text = Print::MyTrim(curJobInfo.NextDue);
    });
    RunStep(*this, " while attempting to display existing Job schedule.", [&] {
        for (int r = 0; r < 5; ++r) {
            const JobCycle& entry = curJobInfo.Rev[r];
            // The five stored cycles go to grid rows 1 to 5; row 0 is not touched here.
            auto& row = grid[static_cast<std::size_t>(r + 1)];
            // The first field decides for the whole cycle: if it is empty, the row is cleared
            // whatever the other fields hold. FillJobInfo applies the same rule when saving.
            if (entry.operator_[0] == '\0') {
                row.fill("");
                continue;
            }
            row = {FieldText(entry.operator_), FieldText(entry.pct),        FieldText(entry.date_recvd),
                   FieldText(entry.date_due),  FieldText(entry.date_delvd), FieldText(entry.hours)};
        }
    });
    RunStep(*this, " while attempting to display existing Job Properties (5).", [&] {
        selection = {"txtJTitle", 0, static_cast<int>(C("txtJTitle").text.size())};
    });
}

// Reloads a directory combo and drops its selection, so callers that want to keep a choice must
// select it again. With selectDefault the default directory is chosen, provided it is in the list.
void ProjProps::FillWorkDirs(const char* combo, bool selectDefault) {
    Control& dirs = C(combo);
    dirs.items = LoadData::LoadWorkDirs();
    dirs.listIndex = -1;
    dirs.text.clear();
    if (!selectDefault) return;
    const int index = LoadData::FindEntry(dirs.items, Lib::GetDefWDir());
    if (index >= 0) Choose(combo, index);
}

// Gives a new project the MasterFormat edition and numbering of a master's word; units and
// revisions are not touched.
void ProjProps::ShowFormatAndNumbering(std::int32_t masterWord) {
    Select(masterWord & ViewPrefs::MF2010 ? "optMF04" : "optMF95");
    Select(masterWord & ViewPrefs::AlphaNumbering ? "optAlphaNum" : "optNumeric");
}

void ProjProps::LoadNewJob() {
    RunStep(*this, " while attempting to display new Job Properties.", [&] {
        pageVisible[2] = false;
        C("Frame3").visible = false;
        // If the default master is not connected, the box stays without a choice.
        const int master = LoadData::FindEntry(C("cbMaster").items, Projects::sDefMaster());
        if (master >= 0) Choose("cbMaster", master);
    });
    RunStep(*this, " while attempting to load working directories for new Job.",
            [&] { FillWorkDirs("cbJDirs", true); });
    RunStep(*this, " while attempting to display new Job Properties (2).", [&] {
        // CoverFileOnSave writes below the current project's folder, and a new job becomes the
        // current project only in AfterWrite, so no cover can be asked for yet.
        C("chkSGMLCover").enabled = C("chkRCover").enabled = false;
        C("btnPrint").visible = false;
        for (int r = 1; r <= 5; ++r) grid[static_cast<std::size_t>(r)].fill("");
    });
    RunStep(*this, " while attempting to display new Job Properties (3).", [&] {
        ListSpecifiersOnForm(3);
        // A new job starts with English units, while LoadNewMaster starts with option 3, which
        // stands for both.
        Select("optUnit(1)");
        SetCheck("chkViewForPrint", true);
        SetCheck("chkRevEdit", true);
        ShowFormatAndNumbering(FileIO::GetMasterJobViewPrefs(Projects::sDefMaster()));
    });
}

void ProjProps::LoadMaster() {
    RunStep(*this, " while attempting to display Master Properties.", [&] {
        tabProps = 0;
        pageVisible[1] = pageVisible[2] = pageVisible[5] = false;
        pageVisible[3] = true;
    });
    RunStep(*this, " while attempting to load Specifiers for Master Properties.",
            [&] { C("cbMSpecs").items = specifiers_; });
    // A new master needs the directory list at once. For an existing one it appears only after the
    // read-only test in LoadExistingMaster.
    C("cbMDirs").visible = Mode == 0;
    if (Mode != 0) LoadExistingMaster();
    else LoadNewMaster();
}

void ProjProps::LoadExistingMaster() {
    const ProjRec& proj = Projects::CurProj();
    RunStep(*this, " while attempting to display existing Master properties.", [&] {
        C("txtMName").text = proj.Name;
        C("lblDate(0)").caption = Lib::MyDateTime(proj.path);
        C("lblMPath").caption = proj.path;
    });
    bool shortHeader = false;
    RunStep(*this, " while attempting to read Master information for existing Master properties.", [&] {
        FileIO::GetMasterInfo(proj, curMasterInfo, "");
        // Decides below whether the word stored with the master is shown ('F') or the editor
        // defaults replace it ('D').
        shortHeader = Projects::bDefaultViewPrefs();
    });
    RunStep(*this, " while attempting to display existing Master properties (2).", [&] {
        C("txtMTitle").text = FieldText(curMasterInfo.Title);
        C("txtVersion").text = FieldText(curMasterInfo.Version);
        C("txtMDisc").text = FieldText(curMasterInfo.disc);
        C("txtMComments").text = FieldText(curMasterInfo.Comments);
        SetCheck("chkMUniformat", curMasterInfo.SubType != 0);
    });
    RunStep(*this, " while attempting to load working directories for existing Master properties.", [&] {
        // A read-only master keeps its path as a plain label and gets no directory list, so it
        // cannot be moved from here; the edition buttons and the unified box are locked too.
        if (Lib::CMasterHasAttribute(proj.Name, ConnectedMaster::kReadOnly)) {
            C("chkMUniformat").enabled = C("optMF04").enabled = C("optMF95").enabled = false;
            C("cmdMWorkingDirs").visible = false;
            return;
        }
        C("cbMDirs").visible = true;
        C("lblMPath").visible = false;
        FillWorkDirs("cbMDirs", false);
        const int match = MatchWorkDir(C("cbMDirs").items, proj.path);
        if (match >= 0) Choose("cbMDirs", match);
        // As for a job, the combo's own text is the value that cbMDirs_Click compares with.
        sOrigWorkDir = C("cbMDirs").text;
        C("cmdMWorkingDirs").visible = true;
    });
    RunStep(*this, " while attempting to set Submittal Register format for existing Master properties.", [&] {
        const std::string code = FieldText(curMasterInfo.SubFmt);
        // The same pairing as for jobs, but an unknown or blank code falls to option 3 instead of
        // raising an error.
        const int option = code == "1" ? 0 : code == "3" ? 1 : code == "2" ? 2 : 3;
        Select(Indexed("optMformat", option));
        ListSpecifiersOnForm(2);
        selection = {"txtMName", 0, static_cast<int>(C("txtMName").text.size())};
        lViewPrefs = curMasterInfo.ViewPrefs;
        LoadProjectViewPrefs(lViewPrefs, shortHeader ? 'D' : 'F');
    });
}

void ProjProps::LoadNewMaster() {
    RunStep(*this, " while attempting to display new Master properties.", [&] {
        C("lblSource").visible = C("txtMDisc").visible = false;
        FillWorkDirs("cbMDirs", true);
        ListSpecifiersOnForm(4);
        C("btnPrint").visible = false;
        Select("optUnit(3)");
        SetCheck("chkViewForPrint", true);
        SetCheck("chkRevEdit", true);
        ShowFormatAndNumbering(FileIO::GetMasterJobViewPrefs(Projects::sDefMaster()));
    });
}

void ProjProps::LoadCommonEnd() {
    RunStep(*this, " while attempting to display Project Properties (2).", [&] {
        C("btnSpAdd").enabled = false;
        // An existing project has had its format set from its record by now; only a new one needs
        // the default.
        if (Mode == 0) DefaultSubFormat();
        const std::string type = PType == Projects::kJob ? "Job" : "Master";
        C("tabDivSpecs").toolTip =
            std::string(MainWindow::Settings().bNoSpecsForUnusedDivs
                            ? "Currently, you may not change specifiers for divisions not used in this "
                            : "Currently, you may change specifiers for divisions not used in in this ") +
            type +
            "'s CSI MasterFormat.  Change this setting on the Specifiers tab of the Options dialog, "
            "available from the Setup menu.";
        // Lowered only after the controls are filled, because cbMaster_Click and FormatChosen hold
        // back their format check while it is raised.
        Print::IgnoreClicks::Lower(Print::SharedClicks());
        C("chkViewForPrint").caption = "Use this setting when printing this " + type;
        tabProps_Click(tabProps);
    });
}

// Shows the word on the form. Kind 'D' first overwrites the caller's word with the editor
// defaults, without the print bit, and raises bDefaultViewPrefs, which makes btnOK_Click tell the
// user about those defaults. Any other kind shows the word as given.
void ProjProps::LoadProjectViewPrefs(std::int32_t& word, char kind) {
    bDefaultViewPrefs = false;
    if (kind == 'D') {
        Lib::GetEditorDefaults(word);
        bDefaultViewPrefs = true;
        word &= ~ViewPrefs::PrintWithView;
    }
    bSettingControls = true;
    // Neither unit bit set means both units, option 3. If both bits are set, Metric wins.
    if (!(word & (ViewPrefs::English | ViewPrefs::Metric))) Select("optUnit(3)");
    else if (word & ViewPrefs::Metric) Select("optUnit(2)");
    else Select("optUnit(1)");
    bSettingControls = false;
    SetCheck("chkViewForPrint", (word & ViewPrefs::PrintWithView) != 0);
    SetCheck("chkRevEdit", (word & ViewPrefs::Revisions) != 0);
    Select(word & ViewPrefs::MF2010 ? "optMF04" : "optMF95");
    Select(word & ViewPrefs::AlphaNumbering ? "optAlphaNum" : "optNumeric");
}

// Collects the form's choices into two words: `word` gets all the preferences, `printWord` only
// units and numbering. Returns false, leaving both untouched, when no unit is chosen and the
// setting for this kind demands one.
bool ProjProps::SetProjectViewPrefs(std::int32_t& word, std::int32_t& printWord, char kind) {
    if (ChosenIndex("optUnit", 1, 3) < 0) {
        const std::string setting =
            Tools::QMGetSetting(Tools::kAppName, "Settings", kind == 'J' ? "JUOMSpecified" : "MUOMSpecified", "");
        if (setting == "True") return false;
        // Where the setting does not demand a choice, English is filled in and shown.
        Select("optUnit(1)");
        Redraw();
    }
    // Changes one bit and leaves the rest, so preferences of a stored word that have no control
    // here survive.
    auto put = [](std::int32_t& w, std::int32_t bit, bool on) { w = on ? (w | bit) : (w & ~bit); };
    const bool english = Checked("optUnit(1)");
    const bool metric = Checked("optUnit(2)");
    for (std::int32_t* w : {&word, &printWord}) {
        // Option 3 makes both tests false, so both bits are cleared, which LoadProjectViewPrefs
        // reads back as option 3.
        put(*w, ViewPrefs::English, english);
        put(*w, ViewPrefs::Metric, metric);
        put(*w, ViewPrefs::AlphaNumbering, Checked("optAlphaNum"));
    }
    put(word, ViewPrefs::PrintWithView, Checked("chkViewForPrint"));
    put(word, ViewPrefs::Revisions, Checked("chkRevEdit"));
    put(word, ViewPrefs::MF2010, Checked("optMF04"));
    return true;
}

}  // namespace Properties
