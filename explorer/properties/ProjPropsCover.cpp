// The job's cover page, the division specifiers with the frequently used list, and the rules
// of the text boxes.
#include <cerrno>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/CommonForms.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/printing/WordPublishForms.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Lists.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/properties/ProjProps.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

namespace Properties {

namespace {

// Simply the last four characters in lower case, so "Cover.RTF" gives ".rtf", but "a.html" gives
// "html" without a dot. Names shorter than four characters give an empty string, which matches
// neither cover kind.
std::string Extension(const std::string& name) {
    return name.size() >= 4 ? win::LowerCase(name.substr(name.size() - 4)) : std::string();
}

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
// The longest specifier in characters. It limits both what is read from the stored data and what
// can be typed into a division box.
constexpr int kSpecifierWidth = 29;

}  // namespace

// The opening part of an empty document, in XML or SGML according to the user's setting. It leaves
// the root element open, and CreateCvrIfMissing adds the closing tag.
std::string NewDocumentHead() {
    const StartupGlobals& g = Startup::Globals();
    return MainWindow::Settings().bUseXMLFormat ? g.sXmlDeclaration + g.sXmlDocRoot : g.sSgmlDocHead + "<DOC>";
}

std::string ProjProps::PullDataFolder() const { return Projects::CurProj().path + "\\PULLDATA"; }

// Sets the two cover boxes from the name already in txtCover. It writes checked directly instead
// of using SetCheck, so CheckCover does not run and cannot replace that name. A name with neither
// extension leaves both boxes clear and the buttons disabled.
void ProjProps::chkCoverLtr(bool used) {
    if (!used) {
        C("btnEdit").enabled = C("btnCopy").enabled = false;
        C("chkSGMLCover").checked = C("chkRCover").checked = false;
        return;
    }
    const std::string name = C("txtCover").text;
    C("chkRCover").checked = !name.empty() && Extension(name) == ".rtf";
    C("chkSGMLCover").checked = !name.empty() && Extension(name) == ".tpl";
    C("btnEdit").enabled = C("btnCopy").enabled = Checked("chkRCover") || Checked("chkSGMLCover");
}

// Reacts to a cover box being set or cleared. On choosing a kind, the name comes from storedCover
// unless that has the other kind's extension: with "front.rtf" stored, choosing ".tpl" empties the
// box, and choosing ".rtf" brings the name back.
void ProjProps::CheckCover(const std::string& kind, bool chosen) {
    C("Label13").enabled = C("txtCover").enabled = C("btnCopy").enabled = chosen;
    Control& name = C("txtCover");
    if (chosen) {
        const std::string other = kind == ".tpl" ? ".rtf" : ".tpl";
        name.text = storedCover.empty() || Extension(storedCover) == other ? std::string() : storedCover;
        C("btnEdit").enabled = !name.text.empty();
    } else {
        C("btnEdit").enabled = false;
        // When the kind is cleared, a name survives only if that file exists in the job's PULLDATA
        // folder.
        if (!name.text.empty() && !Lib::ExistsFile(PullDataFolder() + "\\" + name.text)) name.text.clear();
    }
    checkChecks();
}

// With neither cover kind chosen there is nothing to copy or edit, so both buttons go off. If one
// box is still set, the buttons keep the state they have.
void ProjProps::checkChecks() {
    if (Checked("chkSGMLCover") || Checked("chkRCover")) return;
    C("btnCopy").enabled = C("btnEdit").enabled = false;
}

// An existing file is left alone. A missing .tpl gets a minimal document, that is the head, a line
// break and the closing tag, while any other kind is created with no content. A failed write is
// shown to the user, and the error is then cleared so that it does not linger for later code.
void ProjProps::CreateCvrIfMissing(const std::string& path) {
    if (Lib::ExistsFile(path)) return;
    const std::string marker = Startup::LineBreakOf(Startup::Globals(), MainWindow::Settings().bUseXMLFormat);
    const std::string bytes = Extension(path) == ".tpl" ? NewDocumentHead() + marker + "</DOC>\r\n" : std::string();
    if (win::ReplaceFileBytes(path, bytes)) return;
    vb::Err().SetFrom(vb::Error(75, "Path/File access error"));
    Lib::MyErr(" while attempting to create blank cover file " + path);
    vb::Err().Clear();
}

// Opens the cover under the typed name. The extension decides the kind and the boxes follow it;
// without a known extension, the boxes decide the extension. A template goes to the program's own
// editor, an RTF file to the application registered for it.
void ProjProps::btnEdit_Click() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub btnEdit_Click");
    Control& name = C("txtCover");
    // Cuts a typed path down to its file name, because the folder is added further down.
    name.text = Print::FileNameFromPath(name.text, 0, 0);
    if (name.text.empty()) return;
    std::string kind = Extension(name.text);
    if (kind == ".rtf" || kind == ".tpl") {
        const bool rtf = kind == ".rtf";
        // Kept because SetCheck can run CheckCover, which refills txtCover from storedCover and
        // may leave it empty. The typed name is then put back.
        const std::string typed = name.text;
        SetCheck(rtf ? "chkRCover" : "chkSGMLCover", true);
        SetCheck(rtf ? "chkSGMLCover" : "chkRCover", false);
        name.enabled = C("Label13").enabled = true;
        if (name.text.empty()) name.text = typed;
    } else {
        // The extension is added to the whole name: "cover" becomes "cover.tpl", or "cover.rtf"
        // when the RTF box is set.
        kind = Checked("chkRCover") ? ".rtf" : ".tpl";
        name.text += kind;
    }
    const std::string path = Lib::GetSectionsDir(Projects::CurProj(), false) + "\\" + name.text;
    if (kind == ".tpl") {
        CreateCvrIfMissing(path);
        Lib::RunEditor(path, 0, 0, 0, 0, 0);
        return;
    }
    // With no application registered for .rtf files, the built-in editor opens as a modal window
    // instead.
    if (Lib::fGetAppPath(".rtf").empty()) {
        auto editor = WordPublishing::NewRtfEditor();
        editor->fName = name.text;
        ui::ShowModal(*editor);
        return;
    }
    // A setting that was never written reads as empty and counts like "False", so the reminder
    // appears until the user has turned it off.
    const std::string shown = Tools::QMGetSetting(Tools::kAppName, "Settings", "RTFShow", "");
    if (shown == "False" || shown.empty()) {
        auto box = CommonForms::NewWarning();
        box->SetCaption("Reminder: Save as RTF");
        box->SetSubTitle("NOTE:");
        box->SetMessage(
            "Quillmark will now launch your default RTF editing application.  Please be sure to save "
            "this file using a file type of Rich Text Format (.rtf file extension).");
        box->SetCheckCaption("Do not show this dialog box again.");
        box->SetCheckVisible(true);
        box->RegKey = "RTFShow";
        box->bCheckIsTrue = true;
        box->Show(hWnd);
    }
    // The file has to exist before the shell is asked to open it.
    CreateCvrIfMissing(path);
    ExternalPrograms_Windows::ShellExecute_ZZ(static_cast<std::int32_t>(hWnd), "open", path, nullptr, nullptr, 1);
}

// Copies a cover picked by the user into PULLDATA and enters its name. Without a browse callback
// the call ends just as if the user had cancelled.
void ProjProps::btnCopy_Click() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub btnCopy_Click");
    const std::string kind = Checked("chkSGMLCover") ? "TPL" : "RTF";
    const std::string folder = PullDataFolder();
    const CoverBrowse browse{"Copy " + kind + " Cover Letter", Lib::GetDriveFromPath(folder, true), folder, "*." + kind,
                             1600};
    const auto chosen = calls.browseCover ? calls.browseCover(browse) : std::nullopt;
    if (!chosen || chosen->second.empty()) return;
    // The cover is the chosen file's last name element, so it always lands in PULLDATA.
    const std::string file = win::LeafName(chosen->second);
    // These names denote folders, not files, and would lead the target path away from a file in
    // PULLDATA.
    if (file.empty() || file == "." || file == "..") return;
    const std::string source = win::NoTrailingBackslash(chosen->first) + "\\" + file;
    const std::string target = folder + "\\" + file;
    // Only a copy onto itself counts as done without copying.
    const bool same = win::FoldCase(source) == win::FoldCase(target);
    // Picking the file that is already in PULLDATA skips the copy, but its name is still entered
    // below. If a copy fails, the old name stays in the box.
    if (!same && !win::CopyFile(source.c_str(), target.c_str(), false)) {
        vb::Err().SetFrom(vb::Error(75, "Path/File access error"));
        Lib::MyErr(" while trying to copy the " + kind + " file.");
        vb::Err().Clear();
        return;
    }
    C("txtCover").text = file;
    // Assigning the text does not trigger a change reaction, so it is called here to bring btnEdit
    // up to date.
    Changed("txtCover");
}

// Fills the division boxes. Mode 1 reads the job's stored specifiers, mode 2 the master's; other
// modes have nothing stored, and each box gets a single blank. Stored entries follow division
// order, and each must end with "|": "Ann|Bob|" puts Ann in division 0, Bob in division 1, and
// leaves the rest empty.
void ProjProps::ListSpecifiersOnForm(int mode) {
    std::string stored;
    // The two fields are read as one run of entries, so the second field starts at division 17
    // only if the first contains exactly 17 bars.
    if (mode == 1) stored = Print::MyTrim(curJobInfo.DivSpecs0to16) + Print::MyTrim(curJobInfo.DivSpecs17to49);
    if (mode == 2)
        stored = Print::MyTrim(FieldBytes(curMasterInfo.DivSpecs0to16)) +
                 Print::MyTrim(FieldBytes(curMasterInfo.DivSpecs17to49));
    const std::string lead = mode == 1   ? textutil::TrimBlanks(curJobInfo.pSpecifier)
                             : mode == 2 ? FieldText(curMasterInfo.pSpecifier)
                                         : std::string();
    if (!lead.empty()) C(mode == 1 ? "cbSpecs" : "cbMSpecs").text = lead;
    std::size_t position = 0;
    for (int i = 0; i < kDivisions; ++i) {
        Control& box = C(Indexed("cbSpec", i));
        box.items = specifiers_;
        if (stored.empty()) {
            box.text = " ";
            continue;
        }
        const std::size_t bar = stored.find('|', position);
        if (bar == std::string::npos) {
            box.items.emplace_back();
        } else {
            // An overlong entry is cut to 29 characters, but the position still moves past its
            // bar, so the following divisions stay aligned.
            box.items.push_back(stored.substr(position, std::min<std::size_t>(bar - position, kSpecifierWidth)));
            position = bar + 1;
        }
        box.text = box.items.back();
    }
}

// Remembers the box, because btnSpAdd_Click adds the specifier from the one that last had the
// focus.
void ProjProps::cbSpec_GotFocus(int index) {
    SpecBoxIndex = index;
    C("btnSpAdd").enabled = !SpecText(index).empty();
}

// Reacts from the 30th character on. Blanks are trimmed before the cut, so they do not use up the
// 29 characters that are kept.
void ProjProps::cbSpec_Change(int index) {
    Control& box = C(Indexed("cbSpec", index));
    C("btnSpAdd").enabled = !box.text.empty();
    if (box.text.size() < kSpecifierWidth + 1) return;
    ui::ShowMessage("The maximum length permitted for the Specifier field is 29 characters.", "Maximum Field Length",
                    win::MB_OK | win::MB_ICONINFORMATION);
    box.text = textutil::TrimBlanks(box.text).substr(0, kSpecifierWidth);
}

// Reloads the choices without losing edits. ListSpecifiersOnForm overwrites the boxes with stored
// values, so their texts are saved first and put back afterwards.
void ProjProps::RefillSpecifiers() {
    std::array<std::string, kDivisions> texts;
    for (int i = 0; i < kDivisions; ++i) texts[static_cast<std::size_t>(i)] = SpecText(i);
    specifiers_ = LoadData::LoadSpecifiers();
    // New projects get 3 or 4, for which ListSpecifiersOnForm reads no stored entries.
    const int mode = Mode != 0 ? (PType == Projects::kJob ? 1 : 2) : (PType == Projects::kJob ? 3 : 4);
    ListSpecifiersOnForm(mode);
    for (int i = 0; i < kDivisions; ++i) C(Indexed("cbSpec", i)).text = texts[static_cast<std::size_t>(i)];
    Redraw();
}

// Adds the specifier to the saved list unless it is there already, ignoring case and surrounding
// blanks, so "ann" is not added beside "Ann".
void ProjProps::btnSpAdd_Click() {
    const std::string name = SpecText(SpecBoxIndex);
    if (name.empty()) return;
    const std::vector<std::string> saved = LoadData::LoadSpecifiers();
    const std::string wanted = win::FoldCase(textutil::TrimBlanks(name));
    for (const std::string& entry : saved)
        if (win::FoldCase(textutil::TrimBlanks(entry)) == wanted) return;
    // Entries are numbered from 0, so the current count is the number of the next one.
    Tools::WriteEntry(LoadData::kSpecifiers, static_cast<int>(saved.size()), textutil::TrimBlanks(name));
    RefillSpecifiers();
}

void ProjProps::btnMod_Click() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub btnMod_Click");
    if (calls.options) calls.options();
    RefillSpecifiers();
}

// Selects the text of a box on entry. In an existing project the name is fixed, so focus and
// selection move on to the title box.
void ProjProps::GotFocus(const std::string& box) {
    focus = box;
    auto selectAll = [&](const std::string& name) { selection = {name, 0, static_cast<int>(C(name).text.size())}; };
    if (box == "txtJName" || box == "txtMName") {
        const char* title = box == "txtJName" ? "txtJTitle" : "txtMTitle";
        if (Mode != 0) {
            focus = title;
            selectAll(title);
        } else {
            selectAll(box);
        }
        return;
    }
    if (box == "medDate") {
        medDate_GotFocus();
        return;
    }
    static const char* const kSelectAll[] = {"txtJTitle", "txtMTitle",  "txtContract", "txtLocation",
                                             "txtDisc",   "txtVersion", "txtCover"};
    for (const char* name : kSelectAll)
        if (box == name) selectAll(box);
}

// Returns the key to accept, or 0 to reject it. A cover name stops taking printable characters at
// 64, while control keys below 32 still pass.
int ProjProps::KeyPress(const std::string& box, int key) {
    if (box == "txtJName" || box == "txtMName") {
        const int taken = Lib::ValidProjNameCharacter(static_cast<std::int16_t>(key));
        if (taken == 0)
            ui::ShowMessage("Project Names may only contain letters and numbers and can not contain spaces.",
                            Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
        return taken;
    }
    // Backspace is let through, so a full cover name can still be shortened.
    if (box == "txtCover" && key != kBackspace && key >= 32 && textutil::TrimBlanks(C(box).text).size() >= 64) return 0;
    (void)kEnter;
    return key;
}

// For an existing project, locks the name and selects the title. For a new one, a name already in
// use turns red and blocks OK and Print until it is changed; this check runs only while
// NameRecheck is set.
void ProjProps::NameChanged(const char* nameBox, const char* titleBox) {
    if (Mode != 0) {
        C(nameBox).locked = true;
        selection = {titleBox, 0, static_cast<int>(C(titleBox).text.size())};
        return;
    }
    if (!NameRecheck) return;
    std::int32_t type = 0;
    std::string workFolder, projPath;
    const bool inUse = Lib::ProjNameInUse(C(nameBox).text, true, type, workFolder, projPath) != 0;
    C(nameBox).red = inUse;
    C("btnOK").enabled = C("btnPrint").enabled = !inUse;
}

// Passes a text change on to the rule for that box. For "cbSpec(12)", skipping seven characters
// leaves "12)", and atoi stops at the parenthesis and gives 12.
void ProjProps::Changed(const std::string& box) {
    if (box == "txtJName") NameChanged("txtJName", "txtJTitle");
    else if (box == "txtMName") NameChanged("txtMName", "txtMTitle");
    else if (box == "txtCover") C("btnEdit").enabled = !textutil::TrimBlanks(C(box).text).empty();
    else if (box.rfind("cbSpec(", 0) == 0) cbSpec_Change(std::atoi(box.c_str() + 7));
}

// Leaving a comments box arms the stamp again. The focus is cleared only if it still names this
// box, so a box that has already taken it keeps it.
void ProjProps::LostFocus(const std::string& box) {
    static const char* const kTrimmed[] = {"txtContract", "txtLocation", "txtDisc", "txtVersion", "txtCover"};
    for (const char* name : kTrimmed)
        if (box == name) C(box).text = textutil::TrimBlanks(C(box).text);
    if (box == "txtDisc") C("lblDisc").red = false;
    if (box == "txtCmnts" || box == "txtMComments") StampArmed = true;
    if (focus == box) focus.clear();
}

// Puts a date and time stamp above the existing comments on the first click, then disarms itself
// so that further clicks add nothing until a comments box has been left.
void ProjProps::CommentsClick(const std::string& box) {
    if (!StampArmed) return;
    win::SYSTEMTIME now{};
    win::GetLocalTime(&now);
    const std::string time = vb::LongTimeText(now);
    // The time without its seconds, keeping the AM/PM designator where the locale has one.
    std::string shortTime = time;
    // Drops the last colon and the two digits after it: "3:07:45 PM" becomes "3:07" plus " PM".
    // The min keeps substr within range if the text ends sooner.
    const auto seconds = time.rfind(':');
    if (seconds != std::string::npos)
        shortTime = time.substr(0, seconds) + time.substr(std::min(time.size(), seconds + 3));
    const std::string stamp = vb::ShortDateText(now) + " " + shortTime + " - ";
    Control& comments = C(box);
    comments.text = stamp + "\r\n\r\n" + comments.text;
    // An empty selection right after the stamp, so typing continues on the stamp's own line.
    selection = {box, static_cast<int>(stamp.size()), 0};
    StampArmed = false;
}

}  // namespace Properties
