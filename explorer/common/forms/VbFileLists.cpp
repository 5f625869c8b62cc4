/*
 * Three list widgets lead from a drive to a folder to its files. They do not know each other; each
 * reports a choice through a callback, and its owner can pass the value on to the next. Setting a
 * drive or folder from code throws a vb::Error when it cannot be reached, while a double click or
 * the "folder" property swallows that error and leaves the folder list as it was. Folder and file
 * lists are read from disk again on each refill.
 */
#include "explorer/common/forms/VbFileLists.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>

#include <vector>

#include "explorer/base/Lib_Paths.h"
#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/vb_error.h"
#include "platform/volumes.h"

namespace {

// Either one of the two attributes is enough to keep an entry out.
constexpr win::DWORD kUnlisted = win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM;

[[noreturn]] void DeviceUnavailable() { throw vb::Error(68); }
[[noreturn]] void PathNotFound() { throw vb::Error(76); }
[[noreturn]] void DeviceIoError() { throw vb::Error(57); }

std::string RootOf(char letter) { return std::string(1, letter) + ":\\"; }

// The names of a folder's entries that are folders (wantFolders) or files, neither hidden
// nor system, in the order the folder search gives (name order without case).
std::vector<std::string> Entries(const std::string& folder, bool wantFolders) {
    std::vector<std::string> names;
    win::WIN32_FIND_DATA data{};
    // A root already ends in a backslash: "C:\" gives "C:\*", and "C:\Data" gives "C:\Data\*".
    const std::string pattern = folder + (folder.ends_with('\\') ? "*" : "\\*");
    const win::HANDLE search = win::FindFirstFile(pattern.c_str(), &data);
    // A folder that cannot be searched looks the same to the caller as an empty one.
    if (search == win::INVALID_HANDLE_VALUE) return names;
    // The first entry came with FindFirstFile, so it is handled before the next is fetched.
    do {
        const std::string name = data.cFileName;
        const bool folderEntry = (data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folderEntry == wantFolders && (data.dwFileAttributes & kUnlisted) == 0 && name != "." && name != "..")
            names.push_back(name);
    } while (win::FindNextFile(search, &data));
    win::FindClose(search);
    return names;
}

// Tries the patterns between semicolons one by one. For "*.txt;*.doc" the pieces are 0 to 5 and 6
// to 11; start then becomes 12, past the size of 11, and the loop ends.
bool MatchesAny(const std::string& patterns, const std::string& name) {
    std::size_t start = 0;
    while (start <= patterns.size()) {
        const std::size_t end = std::min(patterns.find(';', start), patterns.size());
        if (win::MatchesPattern(patterns.substr(start, end - start), name)) return true;
        start = end + 1;
    }
    return false;
}

// A root's drive is ready when its folder is there (a removable drive may have no disk); a
// device that fails as it is read is not a drive without its disk.
void CheckDriveReady(char letter) {
    char label[256];
    // The label is not used; the call only probes the drive. The error code has to be read
    // straight after it, before another call can replace it.
    if (win::GetVolumeInformation(RootOf(letter).c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0))
        return;
    if (win::GetLastError() == win::ERROR_IO_DEVICE) DeviceIoError();
    DeviceUnavailable();
}

}  // namespace

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    for (const win::Drive& drive : win::AllDrives()) {
        // The entry reads like "c: [label]". SetDrive relies on the letter and colon being its
        // first two characters.
        std::string text(1, static_cast<char>(drive.letter - 'A' + 'a'));
        text += ":";
        if (!drive.label.empty()) text += " [" + drive.label + "]";
        addItem(ui::toQt(text));
    }
    char current[win::MAX_PATH];
    win::GetCurrentDirectory(sizeof current, current);
    try {
        SetDrive(current);
    } catch (const vb::Error&) {
        // A current folder on no drive of the map leaves the first drive chosen.
    }
    // Connected after the first drive has been chosen, so construction triggers no callback.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (onChange) onChange();
    });
}

std::string DriveListBox::Drive() const { return ui::fromQt(currentText()); }

// Only the first two characters count, so "C:", "C:\Data" and an entry's own text all choose the
// same drive.
void DriveListBox::SetDrive(const std::string& drive) {
    const std::string wanted = win::FoldCase(drive.substr(0, 2));
    for (int i = 0; i < count(); ++i) {
        if (win::FoldCase(ui::fromQt(itemText(i)).substr(0, 2)) != wanted) continue;
        setCurrentIndex(i);
        return;
    }
    DeviceUnavailable();
}

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
    char current[win::MAX_PATH];
    win::GetCurrentDirectory(sizeof current, current);
    path_ = current;
    if (const char letter = win::DriveLetterOf(path_)) lastOnDrive_[letter] = path_;
    setProperty("takesFolder", true);
    Fill();
    connect(this, &QListWidget::itemDoubleClicked, this, &DirListBox::Open);
}

bool DirListBox::event(QEvent* e) {
    // Setting the dynamic property "folder" on the widget works like a call of SetPath, without
    // the caller needing this class.
    if (e->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "folder") {
        try {
            SetPath(ui::fromQt(property("folder").toString()));
        } catch (const vb::Error&) {
            // A folder that is not there leaves the list where it was.
        }
        return true;
    }
    return QListWidget::event(e);
}

// All checks come before the first assignment, so a throw leaves path, list and remembered folders
// unchanged.
void DirListBox::SetPath(const std::string& path) {
    const char letter = win::DriveLetterOf(path);
    if (letter == 0) PathNotFound();
    CheckDriveReady(letter);
    // "d:" and the drive list's "d: [label]" name only a drive. They lead to the folder last shown
    // on it, if that still exists, or else to its root; "d:\Data" is taken as a path.
    const bool driveOnly = path.size() <= 2 || path[2] == ' ';
    const auto last = lastOnDrive_.find(letter);
    const std::string full = !driveOnly ? win::FullWindowsPath(path)
                             : last != lastOnDrive_.end() && Lib::ExistsFolder(last->second) ? last->second
                                                                                             : RootOf(letter);
    if (!Lib::ExistsFolder(full)) PathNotFound();
    const bool changed = !win::EqualNoCase(full, path_);
    path_ = full;
    lastOnDrive_[letter] = full;
    Fill();
    // The list is refilled even for the same folder, which refreshes it, but the callback runs
    // only for a different one, compared without case.
    if (changed && onChange) onChange();
}

void DirListBox::InsertEntry(int index, const std::string& name) {
    auto* item = new QListWidgetItem(ui::toQt(name));
    // The entry carries its full path, which Open uses when it is double-clicked.
    item->setData(Qt::UserRole, ui::toQt(Lib::CreatePathName(path_, name)));
    insertItem(index, item);
}

std::string DirListBox::EntryText(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry == nullptr ? std::string() : ui::fromQt(entry->text());
}

// Shows the path's own levels first, then the subfolders. "C:\Docs\Work" gives "C:\", "Docs" and
// "Work", followed by what is in Work.
void DirListBox::Fill() {
    clear();
    std::string level = path_.substr(0, 3);
    auto* root = new QListWidgetItem(ui::toQt(level));
    root->setData(Qt::UserRole, ui::toQt(level));
    addItem(root);
    for (std::size_t start = 3; start < path_.size();) {
        const std::size_t end = std::min(path_.find('\\', start), path_.size());
        InsertEntry(count(), path_.substr(start, end - start));
        // InsertEntry joined the name to the current folder, which is wrong for a level of the
        // path itself, so the path up to that level replaces it.
        item(count() - 1)->setData(Qt::UserRole, ui::toQt(path_.substr(0, end)));
        start = end + 1;
    }
    const std::vector<std::string> folders = Entries(path_, true);
    for (const std::string& name : folders) InsertEntry(count(), name);
    // Counts the subfolders only, not the levels above them.
    listCount_ = static_cast<int>(folders.size());
}

void DirListBox::Open(QListWidgetItem* item) {
    try {
        // The path is copied out of the item first, because the refill in SetPath deletes the
        // items, this one included.
        SetPath(ui::fromQt(item->data(Qt::UserRole).toString()));
    } catch (const vb::Error&) {
        // A folder that went away meanwhile stays unopened.
    }
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (onDblClick) onDblClick();
    });
}

// The folder is not checked; one that does not exist just gives an empty list.
void FileListBox::SetPath(const std::string& path) {
    path_ = path;
    Fill();
}

void FileListBox::SetPattern(const std::string& pattern) {
    pattern_ = pattern;
    Fill();
}

std::string FileListBox::FileName() const {
    const QListWidgetItem* item = currentItem();
    return item == nullptr ? std::string() : ui::fromQt(item->text());
}

void FileListBox::Fill() {
    clear();
    // Without this check an empty path would turn into the search "\*", the root of the current
    // drive.
    if (path_.empty()) return;
    for (const std::string& name : Entries(path_, false))
        if (MatchesAny(pattern_, name)) addItem(ui::toQt(name));
}
