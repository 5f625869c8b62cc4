#pragma once
// The wizard's source lists: the divisions of chosen masters and jobs, read from their pull
// tables into one row per run of a division, and the sections or documents of chosen
// divisions and jobs, each row kept as fields (never joined into one text), marked when the
// project's contents already name it. Pull-table numbers that are no section number (or hold a
// path element) are not listed, so no path made from them leaves its folder.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/addsections/AddContents.h"
#include "explorer/projects/PullTable.h"

namespace AddSecs {

// One chosen project of the first list.
struct SourceProject {
    std::string name;
    std::string sectionFolder;  // a master's folder, a job's folder + "\PULLDATA"
    bool readOnly = false;
    std::int32_t masterFormatBit = 0;
};

struct DivisionRow {
    std::string project;
    std::string divNumber;  // GetDivNumStr's text
    std::string title;
    std::string sectionFolder;
    bool readOnly = false;
    std::vector<PullTblEntry> sections;  // number trimmed, the pull table's title
    bool selected = false;
};

// A row of the item list: a section (folder the section folder) or a document (path the
// document file).
struct ItemRow {
    std::string project;
    std::string name;
    std::string marker = " ";
    std::string title;
    std::string folder;  // sections: the folder holding the file; documents: the file's path
    bool selected = false;
};

// AddDivisionToLV: the project's divisions, one row for each run of sections of one
// division in pull-table order.
void AddDivisionRows(std::vector<DivisionRow>& list, const SourceProject& project);
// AddSectionToLV: the division's sections; true when a row was marked as in the project.
bool AddSectionRows(std::vector<ItemRow>& list, const DivisionRow& division, const ContentsList& contents);
// AddOthDocToLV: the job's documents (".tpl" files that are documents).
bool AddDocumentRows(std::vector<ItemRow>& list, const std::string& project, const std::string& folder,
                     const ContentsList& contents);

// The source project of a master's or job's row: its folder, the read-only flag and the
// MasterFormat bit of its view preferences.
SourceProject MasterSource(const std::string& name, const std::string& folder, bool readOnly);
SourceProject JobSource(const std::string& name, const std::string& folder);

// A row of the first list: a master (tag "0," + its extras) or a job (tag "1").
struct ProjectRow {
    std::string name;
    std::string title;
    std::string path;  // the working directory that holds it
    std::string key;   // the project's folder in capitals
    std::string tag;
    bool selected = false;
    bool ReadOnly() const { return !tag.empty() && tag.back() == 'y'; }
};

// The connected masters (with extras unless plain, as after "Find more Masters...") or the
// jobs of the active working directories, less the row whose key is ownKey.
std::vector<ProjectRow> LoadSourceProjects(std::int32_t pType, bool withExtras, const std::string& ownKey);

// LoadSecTemplates (kind 1) and LoadOthDocTemplates (kind 2): the ".tpl" files of the
// template folder of every active working directory, with their titles and dates, in
// working-directory order and each folder's listing order.
struct TemplateRow {
    std::string name;
    std::string title;
    std::string folder;
    std::string modified;  // "m/d/yy h:mm am"
    std::string ext = ".tpl";
    std::string File() const { return folder + "\\" + name + ext; }
};
std::vector<TemplateRow> LoadTemplates(int kind);

// True for a number the tag library takes as a section number (and no path element).
bool IsSectionNumber(const std::string& number);

}  // namespace AddSecs
