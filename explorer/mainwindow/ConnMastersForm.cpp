/*
 * Searches folders for masters, lets the user check the ones to connect and pick a primary one,
 * and saves the choice. Form_Load only marks the form as searching; Timer1_Timer does the first
 * search and checks the masters already connected, and btnScan_Click adds finds from a chosen
 * folder. Both go through FindPulls and then BSort. The list keeps each master as one tabbed text,
 * which ParseMaster turns back into a folder, while the combo holds the names of checked masters.
 * Since FindPulls pumps messages, click handlers can run in the middle of a search; busy_ and
 * stop_ exist for that.
 */
#include <algorithm>
#include <cmath>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/FolderEntries.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "platform/cp1252.h"
#include "platform/file_links.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/volumes.h"

namespace MainWindowForms {

namespace {

using DebugTrace::TraceScope;

// Separates the paragraphs of a message.
constexpr const char* kTwoBreaks = "\r\n\r\n";
// Folder length from which EntryFor adds no more padding tabs.
constexpr std::size_t kPathColumn = 38;

// The entry's name: its text before the first tab.
std::string EntryName(const std::string& entry) { return entry.substr(0, entry.find('\t')); }

// The last element of a master folder, climbing over "pulldata".
std::string MasterName(const std::string& folder) { return Print::FileNameFromPath(folder, 1, 0); }

// Seconds since midnight, as VB's Timer counts them.
double SecondsSinceMidnight() {
    // Local time, so 01:02:03.5 gives 3723.5. The count starts again at zero at midnight.
    win::SYSTEMTIME now{};
    win::GetLocalTime(&now);
    return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
}

// The sub folders that are neither hidden nor system, in alphabetical order.
std::vector<std::string> VisibleSubFolders(const std::string& folder) {
    std::vector<std::string> names;
    // The star is appended directly, so the folder must come with its trailing backslash.
    for (const auto& entry : ProjectFolders::ListFolder(folder + "*")) {
        if (!entry.IsFolder()) continue;
        // A link to a folder is never followed: it may lead back up the tree or into
        // another drive. Hidden and system folders (the kernel's own among them) hold no
        // masters.
        if ((entry.attributes &
             (win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM | win::FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        names.push_back(entry.name);
    }
    // Compared in upper case, so that the case of a name does not affect the order.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    return names;
}

bool JobUses(const std::string& name) {
    // The call demands these three as outputs; only its return value matters here.
    std::int32_t pType = 0;
    std::string workFolder, projPath;
    return Lib::ProjNameInUse(name, false, pType, workFolder, projPath) > 0;
}

}  // namespace

std::string ConnMastersForm::EntryFor(const std::string& folder) {
    const std::size_t at = Upper(folder).find("\\MASTERS\\");
    if (at == std::string::npos) return {};
    const std::string name = folder.substr(at + 9);
    std::string entry = name + '\t';
    // Short names get a second tab so that the folders line up. ParseMaster has to allow for one
    // tab or two.
    if (name.size() <= 4) entry += '\t';
    entry += folder.substr(0, at + 8);
    // The test also keeps the unsigned subtraction from wrapping. A folder of 19 characters gives
    // (38 - 19) / 4 = 4.75, rounded to 5 tabs.
    if (folder.size() < kPathColumn) {
        const double tabs = std::nearbyint(static_cast<double>(kPathColumn - folder.size()) / 4.0);
        entry += std::string(static_cast<std::size_t>(tabs), '\t');
    }
    // The two closing tabs are there even without padding, so the folder part always ends at a
    // tab.
    return Upper(entry + "\t\t");
}

// Reverses EntryFor: the text between the tabs, a backslash, then the name, which gives
// C:\WORK\MASTERS\ABC again, in upper case. A text without a tab comes back unchanged.
std::string ConnMastersForm::ParseMaster(const std::string& entry) {
    const std::size_t first = entry.find('\t');
    if (first == std::string::npos) return entry;
    const std::size_t next = entry.find('\t', first + 1);
    const std::size_t start = next == first + 1 ? next + 1 : first + 1;
    const std::size_t end = entry.find('\t', start);
    return entry.substr(start, end == std::string::npos ? std::string::npos : end - start) + "\\" +
           entry.substr(0, first);
}

std::string ConnMastersForm::ComboText() const {
    // An index of -1 means that nothing is selected and reads as an empty name.
    return cbDefMasterIndex >= 0 ? cbDefMaster[static_cast<std::size_t>(cbDefMasterIndex)] : std::string();
}

// Inserts at the sorted place. That may shift the selected item, so the selection is remembered as
// text and looked up again: with A and C listed and C selected, adding B moves the index from 1 to
// 2.
void ConnMastersForm::AddToCombo(const std::string& name) {
    const std::string selected = ComboText();
    cbDefMaster.insert(std::upper_bound(cbDefMaster.begin(), cbDefMaster.end(), name), name);
    auto at = std::find(cbDefMaster.begin(), cbDefMaster.end(), selected);
    cbDefMasterIndex = selected.empty() || at == cbDefMaster.end() ? -1 : static_cast<int>(at - cbDefMaster.begin());
}

void ConnMastersForm::RemoveFromCombo(const std::string& name) {
    const std::string selected = ComboText();
    auto at = std::find(cbDefMaster.begin(), cbDefMaster.end(), name);
    // An unknown name leaves both list and selection as they were.
    if (at == cbDefMaster.end()) return;
    cbDefMaster.erase(at);
    auto kept = std::find(cbDefMaster.begin(), cbDefMaster.end(), selected);
    cbDefMasterIndex =
        selected == name || kept == cbDefMaster.end() ? -1 : static_cast<int>(kept - cbDefMaster.begin());
}

void ConnMastersForm::Form_Load() {
    // Makes lstMasters_ItemCheck ignore clicks while the first search is still filling the list.
    busy_ = true;
    searching = true;
    ModelChanged();
}

void ConnMastersForm::AddOne(const std::string& folder) {
    const std::string entry = EntryFor(folder);
    if (!entry.empty()) lstMasters.push_back({entry, false});
}

// Walks the tree depth first and adds each folder that holds pull.tbl. It returns early once stop_
// is set, so after a Stop the roots still waiting in Timer1_Timer end at once too.
void ConnMastersForm::FindPulls(const std::string& root) {
    if (stop_) return;
    const std::string folder = win::WithTrailingBackslash(root);
    if (!Lib::ExistsFolder(folder)) {
        ui::ShowMessage(std::string("The following directory cannot be found:") + kTwoBreaks + folder + kTwoBreaks +
                            "Check that the directory exists and is accessible.",
                        Startup::AppTitle(), win::MB_OK | win::MB_ICONEXCLAMATION);
        return;
    }
    lblDir = folder;
    SearchFoldersChanged();
    for (const std::string& name : VisibleSubFolders(folder)) {
        const std::string sub = folder + name;
        const bool belowMaster =
            Upper(sub).find("\\MASTERS\\") != std::string::npos && Upper(MasterName(root)) != "MASTERS";
        // Lets a click on Stop reach btnCancel_Click during the walk, which is why stop_ is tested
        // right after it.
        PumpMessages();
        if (stop_) return;
        if (belowMaster) continue;
        lblSearchDir = sub;
        SearchFoldersChanged();
        FindPulls(sub);
    }
    // The trailing backslash is removed because it would otherwise become part of the name in the
    // entry.
    if (Lib::ExistsFile(folder + "pull.tbl")) AddOne(win::NoTrailingBackslash(folder));
    // Tells BSort that a folder has been walked to its end; without it BSort only sorts and leaves
    // duplicates in place.
    chk = true;
}

// Sorts the list and, once chk is set, merges equal entries, which arise when a scan finds a
// master that is already listed.
void ConnMastersForm::BSort() {
    busy_ = true;
    // Equal texts must end up side by side, since the loop below compares neighbours only.
    std::stable_sort(lstMasters.begin(), lstMasters.end(),
                     [](const CheckedEntry& a, const CheckedEntry& b) { return Upper(a.text) < Upper(b.text); });
    if (chk) {
        // After a removal the same place is compared again, so that a run of equal entries
        // leaves one.
        for (std::size_t i = 0; i + 1 < lstMasters.size();) {
            if (lstMasters[i].text.empty() || Upper(lstMasters[i + 1].text) != Upper(lstMasters[i].text)) {
                ++i;
                continue;
            }
            // Keeps the checked one of two equal entries, so a rescan does not lose a check mark.
            // If the first is checked the second goes, otherwise the first goes.
            lstMasters.erase(lstMasters.begin() + static_cast<long>(lstMasters[i].checked ? i + 1 : i));
        }
        for (std::size_t j = 0; j + 1 < cbDefMaster.size();) {
            if (cbDefMaster[j] == cbDefMaster[j + 1]) RemoveFromCombo(cbDefMaster[j + 1]);
            else ++j;
        }
    }
    busy_ = false;
}

void ConnMastersForm::Timer1_Timer() {
    TraceScope trace(3, "frmConnMasters:Sub Timer1_Timer()");
    ui::SetPointer(ui::Pointer::ArrowWait);
    const double start = SecondsSinceMidnight();
    for (const std::string& dir : Projects::gWorkDirs()) FindPulls(win::WithTrailingBackslash(dir) + "Masters\\");
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const std::string root = std::string(1, letter) + ":\\";
        const win::UINT type = win::GetDriveType(root.c_str());
        // Only network and CD-ROM drives are searched by letter; local disks are covered through
        // the work folders above.
        if (type != win::DRIVE_REMOTE && type != win::DRIVE_CDROM) continue;
        const std::string label = Lib::GetVolLabel(root);
        // The label must begin with DVX and end in A, so DVX1A passes and DVX1B does not. The
        // empty test comes before back(), which may not be called on an empty string.
        if (Lib::ExistsFolder(root + "qmsgml") && label.compare(0, 3, "DVX") == 0 && !label.empty() &&
            label.back() == 'A')
            FindPulls(root + "qmsgml\\masters\\");
    }
    for (const ConnectedMasterRef& master : *Projects::gCnMasters()) {
        auto entry = std::find_if(lstMasters.begin(), lstMasters.end(), [&](const CheckedEntry& e) {
            return win::EqualNoCase(ParseMaster(e.text), master->path());
        });
        // A connected master that the search did not meet is still listed, provided its pull.tbl
        // can be found.
        if (entry == lstMasters.end() && Lib::ExistsFile(master->path() + "\\pull.tbl")) {
            const std::size_t before = lstMasters.size();
            AddOne(master->path());
            // AddOne adds nothing for a path without \MASTERS\, so the size is compared first;
            // otherwise the last row, a different master, would be checked.
            if (lstMasters.size() > before) entry = lstMasters.end() - 1;
        }
        if (entry == lstMasters.end()) continue;
        entry->checked = true;
        AddToCombo(MasterName(master->path()));
    }
    // Has to come before the lookup below, because removing duplicates changes the combo's
    // indexes.
    BSort();
    auto def = std::find(cbDefMaster.begin(), cbDefMaster.end(), Projects::sDefMaster());
    if (def != cbDefMaster.end()) {
        cbDefMaster_Click(static_cast<int>(def - cbDefMaster.begin()));
    } else {
        cbDefMasterIndex = -1;
        // Without a primary master the form cannot be confirmed until one is chosen.
        btnOKEnabled = false;
        if (!Projects::sDefMaster().empty())
            ui::ShowMessage("The Primary Master '" + Projects::sDefMaster() +
                                "' is not currently connected.  Please select a Primary Master.",
                            Startup::AppTitle(), win::MB_OK);
    }
    const long elapsed = static_cast<long>(SecondsSinceMidnight() - start);
    lblTotal = "Search Time: " + std::to_string(elapsed) +
               " seconds         Total Found: " + std::to_string(lstMasters.size());
    lblTotalShown = true;
    btnScanEnabled = true;
    btnCancelCaption = "Cancel";
    searching = false;
    busy_ = false;
    ui::SetPointer(ui::Pointer::Default);
    ModelChanged();
}

void ConnMastersForm::btnScan_Click() {
    btnCancelCaption = "Stop";
    lblTotalShown = false;
    // An earlier Stop leaves this set, and FindPulls would then return at once.
    stop_ = false;
    scanLabelsShown = true;
    ModelChanged();
    Lib::DirBrowseRequest request;
    request.caption = "Scan for Masters";
    request.helpID = 9200;
    request.pathBoxEnabled = false;
    const std::optional<std::string> chosen = Lib::BrowseForDir(request);
    double start = 0, end = 0;
    if (chosen) {
        ui::SetPointer(ui::Pointer::ArrowWait);
        start = std::nearbyint(SecondsSinceMidnight());
        FindPulls(*chosen);
    }
    // btnCancel_Click decides by this caption, so it must be back before the user can click again
    // to close the form.
    btnCancelCaption = "Cancel";
    BSort();
    if (chosen) end = std::nearbyint(SecondsSinceMidnight());
    ui::SetPointer(ui::Pointer::Default);
    // Both times are rounded before subtracting: 10.6 and 15.4 count as 11 and 15, giving 4
    // seconds. If no folder was chosen both are 0.
    lblTotal = "Search Time:  " + std::to_string(static_cast<long>(end - start)) +
               " seconds       Total Found: " + std::to_string(lstMasters.size());
    lblTotalShown = true;
    ModelChanged();
}

void ConnMastersForm::cbDefMaster_Click(int index) {
    cbDefMasterIndex = index;
    btnOKEnabled = !ComboText().empty();
    ModelChanged();
}

void ConnMastersForm::lstMasters_ItemCheck(int index) {
    if (busy_) return;
    // The row already carries its new state when this runs, so an unchecked entry means that the
    // user has just removed the mark.
    CheckedEntry& entry = lstMasters[static_cast<std::size_t>(index)];
    const std::string name = EntryName(entry.text);
    if (!entry.checked) {
        // Asked before RemoveFromCombo, which clears the selection this test compares with.
        if (name == ComboText())
            ui::ShowMessage(
                "You are disconnecting your Primary Master. You will have to select a "
                "new Primary Master.",
                Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
        RemoveFromCombo(name);
        btnOKEnabled = !ComboText().empty();
    } else {
        for (std::size_t i = 0; i < lstMasters.size(); ++i) {
            // Names must be unique among checked rows, because the combo and the primary master
            // know a master by name only. The same name in two folders has its second check
            // undone, and the combo is left alone.
            if (static_cast<int>(i) == index || !lstMasters[i].checked || EntryName(lstMasters[i].text) != name)
                continue;
            ui::ShowMessage("You cannot select more than one Master with the same name.", Startup::AppTitle(),
                            win::MB_OK);
            entry.checked = false;
            ModelChanged();
            return;
        }
        AddToCombo(name);
        // The first master to be checked becomes the primary one, which also enables OK.
        if (cbDefMaster.size() == 1) cbDefMaster_Click(0);
    }
    ModelChanged();
}

void ConnMastersForm::btnCancel_Click() {
    if (btnCancelCaption == "Stop") {
        stop_ = true;
        // btnOK_Click looks for the word "Interrupted" in this caption, so the two texts must
        // change together.
        caption = "Connect Masters - Interrupted";
        BSort();
        ModelChanged();
        return;
    }
    OK = false;
    Hide();
}

void ConnMastersForm::btnOK_Click() {
    TraceScope trace(3, "frmConnMasters:Sub btnOK_Click()");
    if (caption.find("Interrupted") != std::string::npos) {
        ui::CurrentHandler().Beep();
        if (ui::ShowMessage("The initial search for Connected and Available Masters was "
                            "interrupted by the user, which means it is possible not all "
                            "Connected Masters were displayed.  Are you sure you want to use the "
                            "displayed list of checked Masters as the Connected Masters?",
                            Startup::AppTitle(), win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
            return;
    }
    ui::BusyCursor busy;
    bool stayOpen = false;
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < lstMasters.size(); ++i) {
        if (!lstMasters[i].checked) continue;
        const std::string folder = ParseMaster(lstMasters[i].text);
        const std::string name = Upper(MasterName(folder));
        if (!JobUses(name)) {
            folders.push_back(folder);
            continue;
        }
        std::string text = "Master name " + name + " conflicts with an existing Job name, and so cannot be connected.";
        if (Upper(ComboText()) == name) {
            // Cleared first, so that the selection stays empty if no name in the combo is free of
            // a job conflict.
            cbDefMasterIndex = -1;
            auto free = std::find_if(cbDefMaster.begin(), cbDefMaster.end(),
                                     [&](const std::string& item) { return !JobUses(Upper(item)); });
            if (free != cbDefMaster.end()) {
                cbDefMasterIndex = static_cast<int>(free - cbDefMaster.begin());
                text += "  " + *free + " is now selected as your Default Master.";
            } else {
                text += "  You will have to select another Default Master.";
            }
            // Only a conflict on the primary master keeps the form open, so the user can see or
            // change the replacement; other conflicts are reported and dropped.
            stayOpen = true;
        }
        ui::ShowMessage(text, "Master Name Conflict", win::MB_OK | win::MB_ICONEXCLAMATION);
        lstMasters[i].checked = false;
        // Runs the same steps as a click, taking the name out of the combo. The selection has
        // already moved off this name, so the warning about the primary master does not appear.
        // List rows are not removed, so i stays valid.
        lstMasters_ItemCheck(static_cast<int>(i));
    }
    // Done before the stayOpen test, so the conflict-free folders are handed over even when the
    // form stays open.
    FileIO::ReplaceMasters(folders, ComboText());
    LoadData::ReadMasters();
    ModelChanged();
    if (stayOpen) return;
    OK = true;
    Hide();
}

}  // namespace MainWindowForms
