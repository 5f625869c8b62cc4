/*
 * Keeps the project properties dialog as named control records and reproduces how its controls
 * react to the user. Construction first fills the control map from a table, then records option
 * groups and the click reactions. After that, user actions arrive by control name: the state is
 * updated first, then the reaction registered under that name runs and reads the new state. Plain
 * boxes toggle, while options switch off the rest of their group. Page changes, Ctrl+Tab and the
 * help lookup depend on the current page, on whether the project is new, and on its type.
 */
#include "explorer/properties/ProjProps.h"

#include <stdexcept>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "platform/ui.h"

namespace Properties {

namespace {

// One row of the table that AddControls copies into controls_. The name becomes the map key, so
// two rows with the same name would share one control and the later row would win.
struct ControlRow {
    const char* name;
    const char* caption;
    int maxLength;
};

// The dialog's single controls with their design captions and input limits.
constexpr ControlRow kControls[] = {
    {"btnPrint", "Print...", 0},
    {"btnOK", "OK", 0},
    {"btnCancel", "Cancel", 0},
    {"Command3", "Help", 0},
    {"txtJName", "Job Name:", 16},
    {"txtJTitle", "Title:", 65},
    {"txtContract", "Contract:", 16},
    {"txtLocation", "Location:", 50},
    {"cbSpecs", "Specifier:", 0},
    {"txtDisc", "Source:", 21},
    {"lblDisc", "Source:", 0},
    {"cbJDirs", "Path:", 0},
    {"cmdJWorkingDirs", "&Working Directories", 0},
    {"Frame2", "Primary Master", 0},
    {"cbMaster", "Name:", 0},
    {"cmdMasterList", "Connect &Masters", 0},
    {"fraFormat", "Submittal Register Format", 0},
    {"chkUniformat", "Unified Submittal &Description", 0},
    {"Frame3", "Cover Page", 0},
    {"chkSGMLCover", "&QM Cover Page", 0},
    {"chkRCover", "&RTF Cover Page", 0},
    {"Label13", "File Na&me:", 0},
    {"txtCover", "", 256},
    {"btnEdit", "New/&Edit...", 0},
    {"btnCopy", "Select/C&opy...", 0},
    {"fraStatus", "Review Status", 0},
    {"txtAmdLev", "", 30},
    {"lblAmdLev", "Level:", 0},
    {"medDate", "Next &Due Date:", 0},
    {"grdCycle", "Job Cycle", 0},
    {"btnAdd", "&Add/Change", 0},
    {"txtInputDate", "", 10},
    {"cmd1Ok", "Add", 0},
    {"cmdCanDate", "Cancel", 0},
    {"btnCalendar", "&Calendar...", 0},
    {"tabDivSpecs", "", 0},
    {"frmSpec", "Frequently Used Specifiers", 0},
    {"btnSpAdd", "Add Selected", 0},
    {"btnMod", "Modify...", 0},
    {"Label4", "Job Options", 0},
    {"frmMeasure", "Units of Measure", 0},
    {"chkViewForPrint", "&Use this setting when printing this Job", 0},
    {"mfFrame", "CSI MasterFormat Version", 0},
    {"optMF95", "MasterFormat 199&5", 0},
    {"optMF04", "MasterFormat 20&10", 0},
    {"chkRevEdit", "Use &Revisions", 0},
    {"frmFormat", "Paragraph Format for Automatically Numbered Sections", 0},
    {"optNumeric", "Numeric", 0},
    {"optAlphaNum", "Alphanumeric", 0},
    {"txtCmnts", "", 0},
    {"txtMName", "Master Name:", 16},
    {"txtMTitle", "Title:", 0},
    {"cbMSpecs", "Specifier:", 0},
    {"txtVersion", "Version:", 10},
    {"txtMDisc", "", 0},
    {"lblSource", "Source:", 0},
    {"lblMPath", "", 0},
    {"cbMDirs", "Path:", 0},
    {"cmdMWorkingDirs", "&Working Directories", 0},
    {"framFormat", "Submittal  &Register Format", 0},
    {"chkMUniformat", "Unified Submttal &Description", 0},
    {"txtMComments", "Comments:", 1024},
};

// Shared by the optFormat and optMformat groups. The position here is the option's index, which is
// also the value handed to FormatChosen.
constexpr const char* kFormatCaptions[] = {"&Dret", "&Vora", "Be&xo", "&RVDM"};
// The order matters: the position is the index stored in fraStatusTag and passed to EnableAmdLev.
// Adding a caption also means raising the limits of 7 and 6 in AddControls.
constexpr const char* kStatusCaptions[] = {"N&one", "&30%", "&60%", "&90%", "&Final", "&Bid", "A&mendment"};
// These options are numbered from 1, so caption 0 belongs to optUnit(1) and "&Both" to optUnit(3),
// the one with a warning attached.
constexpr const char* kUnitCaptions[] = {"&English", "&Metric", "&Both"};
// Pages 0 and 1 carry the same caption, trailing blank included. Form_Click trims the blank before
// comparing, and HelpContext treats the two pages as one.
constexpr const char* kPageCaptions[] = {"General ", "General ", "Schedule", "Specifiers", "Options", "Comments"};

// Pads to two digits, so 7 gives "07" and 12 gives "12".
std::string DivisionNumber(int division) { return (division < 10 ? "0" : "") + std::to_string(division); }

}  // namespace

// Builds the key under which a member of a control array is stored, for example "optUnit" and 3
// give "optUnit(3)". The parenthesis matters, because C uses it to tell an indexed name from a
// plain one.
std::string ProjProps::Indexed(const char* name, int index) {
    return std::string(name) + "(" + std::to_string(index) + ")";
}

// AddControls has to run before the tooltips are set, because C throws for a plain name that is
// not in the map yet.
ProjProps::ProjProps() {
    for (int i = 0; i < kPageCount; ++i) {
        pageCaption[static_cast<std::size_t>(i)] = kPageCaptions[i];
        pageVisible[static_cast<std::size_t>(i)] = true;
    }
    AddControls();
    C("btnPrint").toolTip = "Prints a report of all of the properties pertaining to the current job.";
    C("frmFormat").toolTip =
        "These options apply only to those Sections designated as using automatic paragraph numbering";
    C("optNumeric").toolTip = "Example: 1.1.1.1  Numeric format IS COMPATIBLE with older Quillmark Sections.";
    C("optAlphaNum").toolTip =
        "Example: 1.01 A.1.  Alphanumeric format IS NOT COMPATIBLE with older Quillmark Sections.";
    C("txtAmdLev").text = "A";
    // Row 0 of the grid holds the headings. This list needs at least kGridCols entries, since the
    // loop reads one per column.
    static constexpr const char* kTitles[] = {"Operator", "%", "Received", "Due", "Delivered", "Hours"};
    for (int col = 0; col < kGridCols; ++col) grid[0][static_cast<std::size_t>(col)] = kTitles[col];
}

// Writes captions and states straight into the records, so no click reaction runs during setup.
// The reactions capture this, so they are valid only as long as this object stays alive at the
// same address.
void ProjProps::AddControls() {
    for (const ControlRow& row : kControls) {
        Control& control = controls_[row.name];
        control.caption = row.caption;
        control.maxLength = row.maxLength;
    }
    for (const char* entry : {"txtInputDate", "cmd1Ok", "cmdCanDate"}) C(entry).visible = false;
    for (int i = 0; i < 4; ++i) {
        C(Indexed("optFormat", i)).caption = kFormatCaptions[i];
        C(Indexed("optMformat", i)).caption = kFormatCaptions[i];
    }
    for (int i = 0; i < 7; ++i) C(Indexed("optStatus", i)).caption = kStatusCaptions[i];
    for (int i = 1; i <= 3; ++i) C(Indexed("optUnit", i)).caption = kUnitCaptions[i - 1];
    for (int i = 0; i < 2; ++i) C(Indexed("lblDate", i)).caption = "";
    for (int i = 0; i < kDivisions; ++i) {
        // The call is made for its side effect: looking up an indexed name creates the control,
        // here with default values.
        C(Indexed("cbSpec", i));
        C(Indexed("lblDiv", i)).caption = "Division " + DivisionNumber(i) + ":";
    }
    AddOptionGroup("optFormat", 0, 3);
    AddOptionGroup("optMformat", 0, 3);
    AddOptionGroup("optStatus", 0, 6);
    AddOptionGroup("optUnit", 1, 3);
    // These options have plain names without an index, so they join their groups one by one
    // instead of through AddOptionGroup.
    for (const char* option : {"optMF95", "optMF04"}) AddToGroup(option, "mf");
    for (const char* option : {"optNumeric", "optAlphaNum"}) AddToGroup(option, "numbering");

    for (int i = 0; i < 4; ++i) {
        clicks_[Indexed("optFormat", i)] = [this, i] { FormatChosen("optFormat", "chkUniformat", i); };
        clicks_[Indexed("optMformat", i)] = [this, i] { FormatChosen("optMformat", "chkMUniformat", i); };
    }
    for (int i = 0; i < 7; ++i)
        clicks_[Indexed("optStatus", i)] = [this, i] {
            fraStatusTag = std::to_string(i);
            EnableAmdLev(i);
        };
    // Warns only for jobs, and only when bSettingControls is off, so that filling the dialog from
    // code does not raise the message.
    clicks_["optUnit(3)"] = [this] {
        if (bSettingControls || PType != Projects::kJob) return;
        ui::ShowMessage(
            "Displaying both English and Metric units of measure in your Job can lead to erroneous "
            "specifications.   English and Metric measurements in the Ravendel Guide Masters (RVDM) may be "
            "inconsistent or incompatible.  Quillmark supports this option for customers with an inescapable "
            "requirement for it, but both the RVDM Working Group and the Velmora strongly discourage the "
            "practice of showing both units of measure in Job specifications.",
            "Incompatible Units of Measure", win::MB_OK | win::MB_ICONEXCLAMATION);
    };
    clicks_["optMF95"] = clicks_["optMF04"] = [this] { CheckUnusedDivSpecs(); };
    clicks_["chkUniformat"] = [this] {
        if (!bSettingControls) CheckSubTyp();
    };
    // Clearing the other box first is essential. Its own reaction runs CheckCover(".rtf", false),
    // which disables the cover fields; the CheckCover call below then enables them again for the
    // new kind. In the opposite order the fields would end up disabled although a cover kind is
    // chosen.
    clicks_["chkSGMLCover"] = [this] {
        if (Checked("chkSGMLCover")) SetCheck("chkRCover", false);
        CheckCover(".tpl", Checked("chkSGMLCover"));
    };
    clicks_["chkRCover"] = [this] {
        if (Checked("chkRCover")) SetCheck("chkSGMLCover", false);
        CheckCover(".rtf", Checked("chkRCover"));
    };
}

// Both bounds are inclusive, and the group takes the array's own name.
void ProjProps::AddOptionGroup(const char* name, int first, int last) {
    for (int i = first; i <= last; ++i) AddToGroup(Indexed(name, i), name);
}

// Keeps the two maps in step: groupOf_ leads from an option to its group, membersOf_ from the
// group to its options. Select needs both, so options should be registered only through here.
void ProjProps::AddToGroup(const std::string& option, const std::string& group) {
    groupOf_[option] = group;
    membersOf_[group].push_back(option);
}

Control& ProjProps::C(const std::string& name) {
    const auto found = controls_.find(name);
    if (found != controls_.end()) return found->second;
    // Indexed controls come into being with their group; any other name is unknown.
    if (name.find('(') == std::string::npos) throw std::out_of_range("frmProjProps has no control " + name);
    return controls_[name];
}

// The const lookup cannot create anything, so at throws for a missing name even when that name is
// indexed.
const Control& ProjProps::C(const std::string& name) const { return controls_.at(name); }

// An empty result means the control is not an option, which is how Click decides between toggling
// and selecting.
std::string ProjProps::GroupOf(const std::string& name) const {
    const auto found = groupOf_.find(name);
    return found == groupOf_.end() ? std::string() : found->second;
}

// A control without a registered reaction is normal, and the call then does nothing.
void ProjProps::RunClick(const std::string& name) {
    const auto found = clicks_.find(name);
    if (found != clicks_.end()) found->second();
}

// The user's click. A plain control is toggled before its reaction runs, because reactions such as
// the one for chkRCover read the new state.
void ProjProps::Click(const std::string& name) {
    if (GroupOf(name).empty()) {
        C(name).checked = !C(name).checked;
        RunClick(name);
    } else {
        // A click on an option runs its reaction even when it is chosen already.
        if (C(name).checked) RunClick(name);
        else Select(name);
    }
}

// Sets a box from code. The reaction runs only on a real change, so setting a box to the state it
// already has leaves the other fields untouched.
void ProjProps::SetCheck(const std::string& name, bool checked) {
    Control& box = C(name);
    if (box.checked == checked) return;
    box.checked = checked;
    RunClick(name);
}

// The other options are cleared directly, without their reactions, so one selection causes one
// reaction, and it sees the group already settled.
void ProjProps::Select(const std::string& option) {
    if (C(option).checked) return;
    // Its group's other options are cleared (every option belongs to a group).
    if (const auto group = membersOf_.find(GroupOf(option)); group != membersOf_.end())
        for (const std::string& other : group->second)
            if (other != option) C(other).checked = false;
    C(option).checked = true;
    RunClick(option);
}

// Returns -1 when no option in the inclusive range is chosen, so callers must check before using
// the result as an index.
int ProjProps::ChosenIndex(const char* group, int first, int last) const {
    for (int i = first; i <= last; ++i)
        if (C(Indexed(group, i)).checked) return i;
    return -1;
}

// Sets index and text before the reaction runs, so that it sees the new choice. An index outside
// the list, such as -1 or 3 with three items, is kept in listIndex but leaves the text empty.
void ProjProps::Choose(const std::string& combo, int index) {
    Control& box = C(combo);
    box.listIndex = index;
    box.text = index >= 0 && index < static_cast<int>(box.items.size()) ? box.items[static_cast<std::size_t>(index)]
                                                                        : std::string();
    struct Reaction {
        const char* combo;
        void (ProjProps::*react)();
    };
    static constexpr Reaction kReactions[] = {
        {"cbMaster", &ProjProps::cbMaster_Click},
        {"cbJDirs", &ProjProps::cbJDirs_Click},
        {"cbMDirs", &ProjProps::cbMDirs_Click},
    };
    for (const Reaction& reaction : kReactions)
        if (combo == reaction.combo) (this->*reaction.react)();
}

// tabProps must be set first, because Form_Click reads it to decide about the cover frame.
// Afterwards only the current page's frame is enabled.
void ProjProps::tabProps_Click(int page) {
    tabProps = page;
    Form_Click();
    for (int i = 0; i < kPageCount; ++i) frameEnabled[static_cast<std::size_t>(i)] = i == tabProps;
}

// Hides the cover page frame in just one case: a new job showing a page captioned General.
void ProjProps::Form_Click() {
    const bool general = textutil::TrimBlanks(pageCaption[static_cast<std::size_t>(tabProps)]) == "General";
    C("Frame3").visible = !(NewJob() && general);
}

// Ctrl+Tab moves forward and Ctrl+Shift+Tab back, wrapping at the ends and skipping hidden pages.
// Going back adds kPageCount - 1 to avoid a negative remainder: with six pages, page 0 gives (0 +
// 5) % 6 = 5. The limit on tries ends the loop even if no page is visible. True means the key was
// handled.
bool ProjProps::Form_KeyDown(bool ctrl, bool shift, bool tab) {
    if (!ctrl || !tab) return false;
    int page = tabProps;
    for (int tries = 0; tries < 21; ++tries) {
        page = (page + (shift ? kPageCount - 1 : 1)) % kPageCount;
        if (pageVisible[static_cast<std::size_t>(page)]) break;
    }
    tabProps_Click(page);
    return true;
}

// A selection inside a division specifier box is dropped when the division page changes;
// selections in other boxes stay.
void ProjProps::tabDivSpecs_Click(int page) {
    tabDivSpecs = page;
    if (selection.box.rfind("cbSpec(", 0) == 0) selection = {};
}

std::int32_t ProjProps::HelpContext() const {
    // Rows: General, Schedule, Specifiers, Options, Comments; columns: new master, new job,
    // existing master, existing job.
    static constexpr std::int32_t kContexts[5][4] = {{1050, 1250, 1150, 1350},
                                                     {1400, 1400, 1400, 1400},
                                                     {1100, 1300, 1200, 1450},
                                                     {1075, 1575, 1275, 1375},
                                                     {1550, 1550, 1500, 1500}};
    // Pages 0 and 1 share row 0, and later pages move up by one. For an existing job on page 3,
    // the row is 2 and the column 2 + 1 = 3, which gives 1450.
    const int row = tabProps <= 1 ? 0 : tabProps - 1;
    const int col = (Mode == 0 ? 0 : 2) + (PType == Projects::kJob ? 1 : 0);
    return kContexts[row][col];
}

void ProjProps::Command3_Click() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub Command3_Click");
    QMHelp::DisplayHelp(hWnd, HelpContext());
}

}  // namespace Properties
