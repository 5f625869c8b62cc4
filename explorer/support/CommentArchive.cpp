/*
 * Lets the user pick saved change requests from a folder and deletes or prints them. ExistChgReq
 * drives it: it starts at the Comment Archive, turns to the folder browser when that folder is
 * missing or holds no requests, and goes round until the work is done or the user gives up. The
 * texts of the chosen operation come from one Operation row, which Pick puts into the selection
 * dialog. Deletion passes the picked names through WithBackups first, while printing hands them to
 * PrintAll as they are.
 */
#include "explorer/support/CommentArchive.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "explorer/base/CommonForms.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/projects/FolderEntries.h"
#include "explorer/support/ChangeRequest.h"
#include "platform/ui.h"

namespace Support {

namespace {

constexpr const char* kForms = "Change Request Forms";
constexpr std::int32_t kHelpContext = 8400;
// Silent, without asking, to the recycle bin.
constexpr std::int32_t kDeleteFlags = 84;
// OK and Cancel stand centred once Help is hidden.
constexpr std::int32_t kOKLeft = 703;
constexpr std::int32_t kCancelLeft = 2267;

// The texts that name the operation.
struct Operation {
    const char* word;
    // Follows "to be" directly, so it starts with a blank; noteEnd follows "will be " and starts
    // without one.
    const char* promptEnd;
    const char* noteEnd;
    const char* op;
    // Ends with a blank because kForms is joined straight on, giving "Delete Change Request Forms"
    // as a title.
    const char* verb;
};
constexpr Operation kDelete = {"Deletion", " removed from the Comments Archive:",
                               "removed, as will any file of the same name with a .BAK extention.", "delete",
                               "Delete "};
constexpr Operation kPrint = {"Printing", " printed:", "printed to your default printer.", "print", "Print "};

// Gives bare names without the folder, so callers must join the folder on again. A subfolder whose
// name matches the pattern is skipped.
std::vector<std::string> Requests(const std::string& folder) {
    std::vector<std::string> names;
    for (const ProjectFolders::FolderEntry& entry : ProjectFolders::ListFolder(folder + "\\*.tpl"))
        if (!entry.IsFolder()) names.push_back(entry.name);
    return names;
}

// The names the user leaves selected; nothing when the dialog was cancelled.
std::optional<std::vector<std::string>> Pick(win::HWND owner, const Operation& operation,
                                             const std::vector<std::string>& names) {
    std::unique_ptr<CommonForms::HitSectionsForm> form = CommonForms::NewHitSections();
    // The dialog gets its own copy of the names and the selection is read back from that same list
    // after Show, so the caller's list stays complete.
    form->Seclist = std::make_shared<std::vector<std::string>>(names);
    form->bNoneSelected = true;
    form->sCaption = std::string("Confirm Selections for ") + operation.word;
    form->sOp = operation.op;
    form->sType = "Change Request";
    form->sPrompt = std::string("Please select the ") + kForms + " to be" + operation.promptEnd;
    form->sNote = std::string("Note: Selections made will be ") + operation.noteEnd;
    form->bHelpHidden = true;
    form->iOKLeft = kOKLeft;
    form->iCancelLeft = kCancelLeft;
    form->Show(owner);
    if (!form->OK) return std::nullopt;
    return *form->Seclist;
}

// The chosen names with the backups that exist beside them.
std::vector<std::string> WithBackups(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
        files.push_back(name);
        // "Plan.tpl" gives "Plan.BAK". A backup is listed only when it is there, so the deletion
        // is not handed a name that does not exist.
        const std::string backup = ChangeRequestBackupName(name);
        if (Lib::ExistsFile(folder + "\\" + backup)) files.push_back(backup);
    }
    return files;
}

// One request that fails to print does not stop the others: it gets its own message and the loop
// goes on, so the closing count covers the successes alone.
void PrintAll(win::HWND owner, const std::string& folder, const std::vector<std::string>& names) {
    std::int32_t printed = 0;
    for (const std::string& name : names) {
        const std::string path = folder + "\\" + name;
        if (Print::PrintSGMLFile(static_cast<std::uint32_t>(owner), path, "", "", "", "|Page {page}|")) {
            ++printed;
            continue;
        }
        ui::ShowMessage("Unable to print Change Request " + path +
                            ".  Please check to be sure that your default Windows printer is working properly.",
                        "Change Request", win::MB_OK | win::MB_ICONEXCLAMATION);
    }
    // With nothing printed there is no summary, since each failure has already been told; an empty
    // selection also ends here.
    if (printed == 0) return;
    std::int16_t capital = 1;
    // The wording follows the count: 1 ends in "form was printed", 3 in "forms were printed".
    ui::ShowMessage(Lib::NumToWord(printed, capital) + " Change Request form" + (printed == 1 ? " was" : "s were") +
                        " printed on your default printer.",
                    "Change Request", win::MB_OK | win::MB_ICONINFORMATION);
}

// Another folder of requests, from the folder browser; nothing when cancelled.
std::optional<std::string> BrowseForArchive() {
    // The browser opens on the program folder. Its first three characters serve as the drive, so
    // "C:\Programs" gives "C:\".
    Lib::DirBrowseRequest request =
        RequestsBrowser("Browse for Comment Archive Directory", Startup::Globals().sProgramFolder, 3);
    request.helpID = kHelpContext;
    return Lib::BrowseForDir(request);
}

}  // namespace

// A folder shorter than driveLength, even an empty one, is accepted: substr from position 0 then
// yields all there is.
Lib::DirBrowseRequest RequestsBrowser(const std::string& caption, const std::string& folder, std::size_t driveLength) {
    Lib::DirBrowseRequest request;
    request.caption = caption;
    request.drive = folder.substr(0, driveLength);
    request.dirListPath = folder;
    request.filePattern = "*.tpl";
    return request;
}

// Each pass of the loop handles one folder. It ends on a cancel, a "No", a finished deletion or a
// print run; a newly browsed folder or a failed deletion starts another pass.
void ExistChgReq(win::HWND owner, bool deleteForms) {
    DebugTrace::TraceScope trace(3, "FileIO:Sub ExistChgReq");
    const Operation& operation = deleteForms ? kDelete : kPrint;
    std::string folder = CommentArchiveFolder();
    for (;;) {
        // The empty name must be caught before listing, because Requests would otherwise search
        // "\*.tpl", the root of the current drive.
        bool browse = folder.empty() || !Lib::ExistsFolder(folder);
        if (!browse) {
            const std::vector<std::string> names = Requests(folder);
            if (names.empty()) {
                if (ui::ShowMessage(std::string("The Comments Archive is empty.  Would you like to find ") + kForms +
                                        " in some location?",
                                    std::string(operation.verb) + kForms,
                                    win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
                    return;
                // A "Yes" drops through to the browser below, the same way a missing folder does.
                browse = true;
            } else {
                const std::optional<std::vector<std::string>> chosen = Pick(owner, operation, names);
                if (!chosen) return;
                if (!deleteForms) return PrintAll(owner, folder, *chosen);
                // On failure the loop lists the same folder again, so files that did go are no
                // longer offered and the user can retry or cancel.
                if (Tools::DeleteFileCollection(folder, WithBackups(folder, *chosen), "", kDeleteFlags)) {
                    ui::ShowMessage("Change Request Forms successfully deleted", "Deleting Change Request Forms",
                                    win::MB_OK);
                    return;
                }
                continue;
            }
        }
        const std::optional<std::string> chosen = BrowseForArchive();
        if (!chosen) return;
        // The browsed folder gets the same checks as the archive did, so one without requests
        // brings the question up again.
        folder = *chosen;
    }
}

}  // namespace Support
