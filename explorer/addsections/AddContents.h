#pragma once
// The add-sections wizard's list of the project's contents and its pending actions: the
// rows as structured fields, how the list is filled from a job's outline and pull table or
// from a project's documents, the rule that enables OK, sorting by a column and Undo.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "explorer/projects/ProjRec.h"

namespace AddSecs {

// The action texts of the contents list.
inline constexpr const char* kAddSection = "Add Section";
inline constexpr const char* kOverwriteSection = "Overwrite Section";
inline constexpr const char* kDelete = "Delete";
inline constexpr const char* kAddTemplate = "Add Template";
inline constexpr const char* kOverwriteTemplate = "Overwrite Template";
inline constexpr const char* kAddDocument = "Add QM Document";
inline constexpr const char* kUnknownStatus = "???";
inline constexpr const char* kDone = "Done";
inline constexpr const char* kError = "Error";

// True for the actions that add an item: a section, a template or a document.
inline bool IsAddition(const std::string& action) {
    return action == kAddSection || action == kAddTemplate || action == kAddDocument;
}

// One row: Origin is where the item is taken from (a folder, a template's folder, a file).
struct OutlineRow {
    std::string Action;
    std::string Source;
    std::string Section;
    std::string Title;
    std::string Origin;
    bool selected = false;
    bool operator==(const OutlineRow&) const = default;
};

// The column keys of the list, in their order.
enum class OutlineColumn { Action = 0, Source = 1, Section = 2, Title = 3 };

// What the list needs of the job being filled (read once when the wizard opens).
struct ContentsTarget {
    ProjRec proj;
    std::string primaryMaster;  // the job's default master, trimmed
    std::int32_t subType = 0;   // the job's submittal type
};

class ContentsList {
public:
    std::vector<OutlineRow> rows;
    OutlineColumn sortColumn = OutlineColumn::Section;
    bool sortDescending = false;

    // SaveItem_ToOutline: appends one pending row.
    void SaveItem(const std::string& action, const std::string& source, const std::string& section,
                  const std::string& title, const std::string& origin);
    // CheckEnableOK: some row holds an action.
    bool HasPending() const;
    // The first row whose Section is the number and whose Action is not "Delete".
    OutlineRow* Matching(const std::function<bool(const std::string&)>& sameSection);
    // A row whose Action is not "Delete" and whose Section is the number, compared exactly.
    bool HoldsSection(const std::string& section) const;

    // lvOutline_ColumnClick: "Action" sorts descending, every other column ascending.
    void ColumnClick(OutlineColumn column);
    void Sort();

    // The caption of the Undo item for the selected row; empty when there is nothing to undo.
    std::string UndoCaption() const;
    // mnuUndoOutlineAction_Click's change after Yes on the selected row; the numbers whose
    // in-project marks go back to blank (an addition undone that had no paired row).
    std::vector<std::string> Undo();
    // The question Undo asks first.
    std::string UndoQuestion() const;
    int SelectedIndex() const;

    // LoadSecContents: from the pull table and, for a job, its outline; a new job gets the
    // two default sections of its primary master.
    void LoadSecContents(const ContentsTarget& target);
    // LoadOthDocContents: the project's documents with that extension.
    void LoadOthDocContents(const ProjRec& proj, const std::string& ext);

private:
    void AddDefaultSections(const ContentsTarget& target);
};

// The action text of an outline status: 1 none, 2 add, 3 delete, 4 overwrite, else "???".
std::string ActionOfStatus(std::int32_t status);

// GetFileList: the names, without extension, of the folder's files ending in ext, in the
// order the folder lists them.
std::vector<std::string> GetFileList(const std::string& folder, const std::string& ext);

}  // namespace AddSecs
