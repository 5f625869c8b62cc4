#pragma once
// The drive, folder and file lists of the explorer's folder browser, over the platform's
// drives and Windows paths. Setting a drive or folder that cannot be reached raises the
// VB error a list raises: 68 for a drive that is not ready, 76 for a folder not found.
#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <map>
#include <string>

// The drive list: one entry per drive of the map, "c: [LABEL]" (or "c:" without a label),
// the current folder's drive chosen at first.
class DriveListBox : public QComboBox {
public:
    explicit DriveListBox(QWidget* parent = nullptr);
    // The chosen entry's text.
    std::string Drive() const;
    // Chooses the drive of the text's first two characters; 68 when the map has none.
    void SetDrive(const std::string& drive);
    // Runs after every change of the chosen drive.
    std::function<void()> onChange;
};

// The folder list: the folder's drive root and each level down to the folder itself,
// then its sub-folders (neither hidden nor system) in name order.
class DirListBox : public QListWidget {
public:
    explicit DirListBox(QWidget* parent = nullptr);
    // The folder shown, "C:\" for a root.
    const std::string& Path() const { return path_; }
    // Shows the folder. A drive alone ("c:" or "c: [LABEL]") names the folder last shown
    // on that drive, else its root.
    void SetPath(const std::string& path);
    // The number of sub-folders the last listing found.
    int ListCount() const { return listCount_; }
    // Inserts a sub-folder entry by name at a place of the underlying list.
    void InsertEntry(int index, const std::string& name);
    // The name shown by an entry of the underlying list.
    std::string EntryText(int index) const;
    std::function<void()> onChange;

protected:
    // A script's "set" gives the folder as the dynamic property "folder".
    bool event(QEvent* e) override;

private:
    void Fill();
    void Open(QListWidgetItem* item);
    std::string path_;
    int listCount_ = 0;
    std::map<char, std::string> lastOnDrive_;
};

// The file list: the files of a folder that match the pattern (patterns separated by
// ";"), neither hidden nor system, in name order.
class FileListBox : public QListWidget {
public:
    explicit FileListBox(QWidget* parent = nullptr);
    const std::string& Path() const { return path_; }
    void SetPath(const std::string& path);
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(const std::string& pattern);
    // The chosen file's name, empty when none is chosen.
    std::string FileName() const;
    std::function<void()> onDblClick;

private:
    void Fill();
    std::string path_;
    std::string pattern_ = "*.*";
};
