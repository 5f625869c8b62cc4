/*
 * Saves an editor document, keeps an automatic backup of it, and offers that backup when the file
 * is next opened. OnSaveDocument validates if asked, lifts the view's filters and calls SaveFile,
 * which replaces the file and then updates path, title and undo. AutoBackup goes through
 * OnSaveDocument with writingBackup_ set, so only WriteBackupCopy runs. The backup's name ends in
 * "$"; while a loaded backup stands in for the file, the last saved version waits under a name
 * ending in "!". backupState_ carries this from CheckForBackup to SaveFile.
 */
#include <algorithm>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/core/qm_editor_doc.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace editor {

namespace {

constexpr win::DWORD kReadWrite = win::GENERIC_READ | win::GENERIC_WRITE;

void SaveError(const char* text, const char* title) { ui::ShowMessage(text, title, win::MB_OK | win::MB_ICONERROR); }

// The file name after the last "\" or ":".
std::string FileTitle(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Gives -2 when the log is open and cannot be closed. OnSaveDocument takes a negative result as
// not validated and 0 as errors found, and saves in either case.
int CQMEditorDoc::ValidateIntoLog(const std::string& path, const std::string& log) {
    DocumentFiles* files = CQMEditorApp::Files();
    if (files != nullptr && !files->CloseDocumentFile(log)) return -2;
    return Validate(log, path);
}

bool CQMEditorDoc::AskToSeeValidationLog(const std::string& path, const std::string& log) {
    if (ui::ShowMessage("Validation errors found.  Please view the file " + log +
                            " to see the errors.\n\nWould you like to see this file?",
                        FileTitle(path), win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES) {
        return true;
    }
    win::DeleteFile(log.c_str());
    return false;
}

int CQMEditorDoc::OnSaveDocument(const char* path) {
    const std::string target = path != nullptr ? path : GetPathName();
    // A backup leaves here, before a cell edit is ended or a question asked, so the automatic copy
    // does not interrupt the user.
    if (writingBackup_) return WriteBackupCopy();
    // An open cell edit ends as a loss of focus ends it, so the file holds what shows.
    for (QMCug* grid : grids_) grid->FinishEdit(true);
    const EditorOptions& o = Options();
    const std::string title = FileTitle(target);
    std::string logToShow;
    if (o.validate != 0 && !Frame().batch && !validationLog_) {
        std::string log;
        GetValidationLogPath(target, log, 310);
        const int valid = ValidateIntoLog(target, log);
        if (valid < 0) {
            ui::ShowMessage(
                "Cannot validate file " + target + " with log file open. File will be saved without validation.",
                "Unable to Validate", win::MB_OK | win::MB_ICONWARNING);
        } else if (valid == 0 && AskToSeeValidationLog(target, log)) {
            logToShow = log;
        }
    }
    // Hidden tailoring options stay in the file unless they are to be dropped.
    bool drop = o.stripHiddenTai == 2;
    const bool hidden = std::any_of(tailoringOptions_.begin(), tailoringOptions_.end(),
                                    [](const TailoringOptionEntry& t) { return t.selected == 0; });
    // With stripHiddenTai at 2 hidden options are dropped unasked, at 1 the user decides here, and
    // otherwise they are kept.
    if (hidden && o.stripHiddenTai == 1) {
        drop = ui::ShowMessage(
                   "You have hidden Tailoring Options in this document. These options will "
                   "be deleted unless you choose 'No' to retain them in the saved "
                   "document.\n\nDelete hidden Tailoring Options?",
                   title, win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
    }
    std::vector<StackEntry*> shown;
    std::vector<TailoringOptionEntry> saved = tailoringOptions_;
    // To keep hidden options, their elements lose kFilteredOut for the write and each option
    // counts as selected, because RemoveHiddenOptions drops names whose selected is 0. The two
    // lists above hold what must be put back.
    if (hidden && !drop) {
        for (StackEntry* e = Head(); e != nullptr; e = e->next) {
            if (e->IsFilteredOut()) {
                e->flags &= ~kFilteredOut;
                shown.push_back(e);
            }
        }
        for (TailoringOptionEntry& t : tailoringOptions_) t.selected = 1;
    }
    // Notes, headers, deleted text and both unit systems are written whatever the view hides.
    ShowAllHidden(false, nullptr, 0);
    const int result = SaveFile(target);
    // Flags and options go back whether or not SaveFile succeeded, so a failed save does not
    // change what the user had hidden.
    for (StackEntry* e : shown) e->flags |= kFilteredOut;
    tailoringOptions_ = saved;
    if (GetView() != nullptr) GetView()->RestoreViewFilters();
    if (!logToShow.empty() && CQMEditorApp::Files() != nullptr) CQMEditorApp::Files()->OpenDocumentFile(logToShow);
    return result;
}

int CQMEditorDoc::SaveFile(const std::string& path) {
    const std::string oldPath = GetPathName();
    const bool saveAs = oldPath.empty() || !win::IsSameFile(path, oldPath);
    if (!saveAs && IsReadOnly()) {
        SaveError("File is opened for reading only.  Use File - Save As to save changes.", "File Save");
        return 0;
    }
    const EditorOptions& o = Options();
    const bool xml = o.useXmlFormat != 0;
    int head = saveAs ? 0 : headLength_;
    // The old head is reused only by a plain save in an unchanged form, outside batch runs. Its
    // length must suit the form as well: 35 passes only for the non-XML form, any other nonzero
    // length only for XML.
    const bool keepHead = head != 0 && IsXmlForm() == xml && (xml ? head != 35 : head == 35) && !Frame().batch;
    if (!keepHead) head = 0;
    std::string bytes;
    if (keepHead) {
        std::optional<std::string> old = win::ReadFileBytes(path);
        if (!old || static_cast<int>(old->size()) < head) {
            SaveError("Error Manipulating File.", "File Open");
            return 0;
        }
        // A head naming another root than the tag file's would stand before the tag file's
        // root, and the file would not open again: a fresh head is written in its place.
        SectionHead parsed;
        // The parsed length must also equal headLength_. If the file now starts differently, bytes
        // stays empty and WriteBody is given a head of 0.
        if (ParseSectionHead(*old, parsed) == head && parsed.root == RootName())
            bytes = old->substr(0, static_cast<std::size_t>(head));
        else head = 0;
    }
    const bool wasXml = IsXmlForm();
    // WriteTable sets this when a grid yields no markup; clearing it keeps an earlier failure from
    // spoiling this save.
    tableWriteFailed_ = false;
    if (GetView() != nullptr) GetView()->BroadcastToGrids(false);
    const int newHead = WriteBody(bytes, head, 0);
    if (GetView() != nullptr) GetView()->BroadcastToGrids(true);
    // The new version goes beside the file and is renamed over it; a failure leaves the
    // old file whole.
    win::AtomicWriter writer(path);
    // The tests run from left to right, so after a failed table neither Write nor Commit is called
    // and the target is not replaced.
    if (tableWriteFailed_ || !writer.IsOpen() || !writer.Write(bytes) || !writer.Commit()) {
        SetXmlForm(wasXml);
        SaveError("Error Saving File.", "File Save");
        return 0;
    }
    CloseFile();
    file_ = win::CreateFile(path.c_str(), kReadWrite, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING,
                            win::FILE_ATTRIBUTE_NORMAL, 0);
    SetAccess(true);
    headLength_ = newHead;
    // After a backup was loaded, the last saved version lies under the "!" name. Save As gives it
    // back to the old path; a plain save has just superseded it, so it is deleted.
    if (backupState_ != 0) {
        if (saveAs && !oldPath.empty()) {
            win::DeleteFile(oldPath.c_str());
            win::MoveFile(BackupName(oldPath, '!').c_str(), oldPath.c_str());
        } else {
            win::DeleteFile(BackupName(path, '!').c_str());
        }
        backupState_ = 0;
    }
    if (saveAs && !oldPath.empty()) win::DeleteFile(BackupName(oldPath, '$').c_str());
    // Comes after SetAccess and the reset of backupState_, because UpdateTitle picks its suffix
    // from them.
    SetPathName(path);
    if (undo_ != nullptr) undo_->Reset();
    // Must come before the modified flag is cleared, since AutoBackup does nothing for an
    // unmodified document.
    AutoBackup();
    SetModifiedFlag(false);
    return 1;
}

void CQMEditorDoc::SetPathName(const std::string& path) {
    CDocument::SetPathName(path);
    UpdateTitle(path);
}

// The stored path wins, and the argument counts only while there is none.
void CQMEditorDoc::UpdateTitle(const std::string& path) {
    std::string title = GetPathName().empty() ? path : GetPathName();
    title = win::LowerCase(title.substr(0, 259));
    if (backupState_ != 0 && backupState_ != 2) title += " (BACKUP)";
    else if (IsReadOnly() || readOnlySwitch_) title += " (READ ONLY)";
    SetTitle(title);
}

// Only the last character changes, so "plan.sgm" with '$' gives "plan.sg$" in the same folder.
std::string CQMEditorDoc::BackupName(const std::string& path, char last) {
    if (path.empty()) return path;
    std::string name = path;
    name.back() = last;
    return name;
}

// The copy gets a fresh head, and the length WriteBody returns is ignored so that headLength_
// still describes the real file.
int CQMEditorDoc::WriteBackupCopy() {
    if (!backupsEnabled_ || GetPathName().empty()) return 0;
    std::string bytes;
    const bool wasXml = IsXmlForm();
    WriteBody(bytes, 0, 0);
    SetXmlForm(wasXml);
    return win::ReplaceFileBytes(BackupName(GetPathName(), '$'), bytes) ? 1 : 0;
}

void CQMEditorDoc::AutoBackup() {
    if (!IsModified()) return;
    writingBackup_ = true;
    OnSaveDocument(GetPathName().c_str());
    writingBackup_ = false;
}

// Returns 0 to go on opening and 1 to give up, which leaves backupState_ at 2. State 1 means a
// backup was loaded under the document's own path.
int CQMEditorDoc::CheckForBackup(const std::string& path) {
    const char* title = "Automatic Backup";
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.rfind('\\');
    // Such a name could clash with a backup's own. The dot must follow the last backslash, so
    // "C:\a.b\file$" is not refused here.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < path.size() &&
        (path.back() == '$' || path.back() == '!')) {
        ui::ShowMessage("Unable to open file " + path +
                            ".\nFinal character of file extension must not be a dollar sign ($) or "
                            "an exclamation mark (!).",
                        title, win::MB_OK | win::MB_ICONERROR);
        backupState_ = 2;
        return 1;
    }
    const std::string copy = BackupName(path, '$');
    const std::string previous = BackupName(path, '!');
    if (win::GetFileAttributes(copy.c_str()) == win::INVALID_FILE_ATTRIBUTES) return 0;
    const bool hasPrevious = win::GetFileAttributes(previous.c_str()) != win::INVALID_FILE_ATTRIBUTES;
    // Both copies exist when a session that had loaded the backup ended without saving. The path
    // then holds the loaded backup and "!" the last saved version, so the user must confirm before
    // the path is deleted.
    auto confirmAbnormalEnd = [&]() {
        int answer = ui::ShowMessage(
            "It appears that this program terminated abnormally (failed) while you were "
            "previously editing an automatic backup copy of the file.  Is this correct?",
            title, win::MB_YESNO | win::MB_ICONQUESTION);
        if (answer != win::IDYES) {
            ui::ShowMessage(
                "Unable to determine which file is current.  Please contact QUILLMARK "
                "for assistance.",
                "Too Many Backup Files", win::MB_OK | win::MB_ICONERROR);
        }
        return answer == win::IDYES;
    };
    int answer = ui::ShowMessage("Automatic backup copy of this file has been found.  Load the backup copy?", title,
                                 win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    if (answer == win::IDCANCEL) {
        backupState_ = 2;
        return 1;
    }
    if (answer == win::IDYES) {
        backupState_ = 2;
        if (!hasPrevious) {
            if (!win::MoveFile(path.c_str(), previous.c_str())) {
                ui::ShowMessage("Could not rename previously saved file.", title, win::MB_OK | win::MB_ICONERROR);
                return 1;
            }
        } else {
            if (!confirmAbnormalEnd()) return 1;
            win::DeleteFile(path.c_str());
        }
        std::optional<std::string> text = win::ReadFileBytes(copy);
        if (!text) {
            ui::ShowMessage("Could not read automatic backup file.", title, win::MB_OK | win::MB_ICONERROR);
            return 1;
        }
        CloseFile();
        if (!win::ReplaceFileBytes(path, *text)) {
            ui::ShowMessage("Could not create " + path + ". Check file access.", title, win::MB_OK | win::MB_ICONERROR);
            return 1;
        }
        backupState_ = 1;
        const bool writable = win::MayWrite(path);
        SetAccess(writable);
        if (writable) SetModifiedFlag(true);
        return 0;
    }
    backupState_ = 0;
    // The user declined the backup, but the path still holds one loaded earlier, so the "!"
    // version takes its place again.
    if (hasPrevious) {
        backupState_ = 2;
        if (!confirmAbnormalEnd()) return 1;
        win::DeleteFile(path.c_str());
        win::MoveFile(previous.c_str(), path.c_str());
        backupState_ = 0;
    }
    return 0;
}

}  // namespace editor
