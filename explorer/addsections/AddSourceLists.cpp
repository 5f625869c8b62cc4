/*
 * Builds the plain row lists that the wizard shows from master and job listings, template folders,
 * pull tables and document files. A chosen project first becomes a source with a section folder
 * and one MasterFormat bit; its pull table is then split into division rows, and those rows carry
 * their sections along, so listing a division's sections needs no second read of the table.
 * Section and document rows are compared with the project's contents as they are made. Nothing is
 * kept between calls: the division, section and document functions append to the caller's list,
 * and the others return new rows.
 */
#include "explorer/addsections/AddSourceLists.h"

#include "explorer/base/ExplorerViews.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/text.h"

namespace AddSecs {

namespace {

using DebugTrace::TraceScope;

// The in-project marker of a number or name, compared exactly with the contents' Sections.
std::string Marker(const ContentsList& contents, const std::string& name) {
    // The compare is exact, with no trimming or change of case. For sections the result matters
    // beyond display, because TransferSelectedSections looks for an existing row only when the
    // item carries "*".
    for (const OutlineRow& row : contents.rows)
        if (row.Section == name) return "*";
    return " ";
}

}  // namespace

std::vector<ProjectRow> LoadSourceProjects(std::int32_t pType, bool withExtras, const std::string& ownKey) {
    TraceScope trace(3, "frmAdd:Function LoadSourceProjects");
    MainWindow::ExplorerList list;
    list.columns = Lib::ParseColumnLayout("Name,1500,Title,3000,Path,2000");
    const LoadData::ProjectView view{nullptr, &list, nullptr};
    if (pType == Projects::kMaster) LoadData::LoadMasters(view);
    else LoadData::LoadProjects(Projects::kJob, view);
    std::vector<ProjectRow> rows;
    for (const MainWindow::ListRow& row : list.rows) {
        // Only ownKey is folded here, so the test relies on the list's keys being in capitals
        // already. An empty ownKey leaves no project out.
        if (!ownKey.empty() && row.key == win::FoldCase(ownKey)) continue;
        ProjectRow out{row.text, row.subItems.size() > 0 ? row.subItems[0] : "",
                       row.subItems.size() > 1 ? row.subItems[1] : "", row.key, row.tag};
        // ProjectRow::ReadOnly looks at the last character of the tag, so the extras must stay at
        // its end; text appended after them would change the answer.
        if (pType == Projects::kMaster && withExtras) out.tag += "," + Lib::GetMasterExtras(row.key);
        rows.push_back(std::move(out));
    }
    return rows;
}

std::vector<TemplateRow> LoadTemplates(int kind) {
    TraceScope trace(3, kind == 1 ? "LoadData:Function LoadSecTemplates" : "LoadData:Function LoadOthDocTemplates");
    MainWindow::ExplorerList list;
    list.columns = Lib::ParseColumnLayout("Template,1500,Title,3000,Date Modified,1500,Path,2000");
    const ProjRec none{};
    for (const std::string& dir : Projects::gWorkDirs()) {
        const std::string folder = kind == 1 ? Lib::GetSecTemplateDir(win::NoTrailingBackslash(dir))
                                             : Lib::GetOthDocTemplateDir(win::NoTrailingBackslash(dir));
        // Every folder is loaded into the same list, which keeps the rows in working-directory
        // order. A directory without a template folder adds nothing.
        if (!folder.empty()) LoadData::LoadFileData(".tpl", none, list, false, 1, folder, 0, nullptr);
    }
    std::vector<TemplateRow> rows;
    for (const MainWindow::ListRow& row : list.rows)
        rows.push_back({row.text, row.subItems.at(0), row.subItems.at(2), row.subItems.at(1), row.tag});
    return rows;
}

bool IsSectionNumber(const std::string& number) {
    // Numbers are later joined to a folder to form file names, so separators, colons and ".." are
    // turned away before the library is asked; "..\01300" fails here.
    if (number.empty() || number.find_first_of("\\/:") != std::string::npos || number.find("..") != std::string::npos)
        return false;
    return ExternalPrograms_Quillmark::IsValidSectionName_ZZ(number) != 0;
}

SourceProject MasterSource(const std::string& name, const std::string& folder, bool readOnly) {
    ProjRec proj;
    proj.Name = name;
    proj.PType = Projects::kMaster;
    proj.path = folder;
    const std::int32_t prefs = FileIO::GetProjectViewPrefs(proj, "");
    return {name, folder, readOnly, prefs & Lib::kMasterFormat2010};
}

SourceProject JobSource(const std::string& name, const std::string& folder) {
    ProjRec proj;
    proj.Name = name;
    proj.PType = Projects::kJob;
    proj.path = folder;
    JobOthInfo info;
    FileIO::GetJobOthInfo(proj, info, "");
    // Only the one MasterFormat bit is kept from the preferences. Jobs are given as not read-only,
    // so AddSectionRows takes their titles from the section files.
    return {name, folder + "\\PULLDATA", false, info.ViewPrefs & Lib::kMasterFormat2010};
}

void AddDivisionRows(std::vector<DivisionRow>& list, const SourceProject& project) {
    TraceScope trace(3, "frmAdd:Sub AddDivisionToLV");
    std::vector<PullTblEntry> entries;
    if (!FileIO::ReadPullTable(project.sectionFolder, entries, nullptr)) return;
    std::int16_t previous = -1;
    for (const PullTblEntry& entry : entries) {
        const std::string number = Print::MyTrim(entry.Section);
        if (!IsSectionNumber(number)) continue;
        const std::int16_t division = Lib::GetDivNumber(number);
        // A new row starts whenever the division changes, so entries in divisions 1, 1, 2, 1 give
        // three rows, the last a second row for division 1. The empty test must come first because
        // back() needs an element. Entries skipped as invalid leave previous alone and so do not
        // break a run.
        if (list.empty() || division != previous || list.back().project != project.name) {
            list.push_back({project.name,
                            Lib::GetDivNumStr(division),
                            Lib::GetDivTitle(division, project.masterFormatBit),
                            project.sectionFolder,
                            project.readOnly,
                            {}});
        }
        list.back().sections.push_back({number, Print::MyTrim(entry.Title)});
        previous = division;
    }
}

bool AddSectionRows(std::vector<ItemRow>& list, const DivisionRow& division, const ContentsList& contents) {
    TraceScope trace(3, "frmAdd:Sub AddSectionToLV");
    bool marked = false;
    for (const PullTblEntry& section : division.sections) {
        ItemRow row{division.project, section.Section, Marker(contents, section.Section), section.Title,
                    division.sectionFolder};
        // The pull table's title is used only for a read-only source that has one; otherwise the
        // title is read from the .sec file itself.
        if (!division.readOnly || row.title.empty())
            row.title = Lib::GetSecTitle(division.sectionFolder + "\\" + section.Section + ".sec", "", "");
        marked = marked || row.marker == "*";
        list.push_back(std::move(row));
    }
    return marked;
}

bool AddDocumentRows(std::vector<ItemRow>& list, const std::string& project, const std::string& folder,
                     const ContentsList& contents) {
    TraceScope trace(3, "frmAdd:Sub AddOthDocToLV");
    bool marked = false;
    for (const std::string& name : GetFileList(folder, ".tpl")) {
        const std::string file = folder + "\\" + name + ".tpl";
        std::string head;
        if (FileIO::IsQMSGMLDoc(file, head) == 0) continue;
        // For documents the last field is the whole file path, not the folder, and it later
        // becomes the row's origin.
        ItemRow row{project, name, Marker(contents, name), Lib::GetSecTitle(file, "", ""), file};
        marked = marked || row.marker == "*";
        list.push_back(std::move(row));
    }
    return marked;
}

}  // namespace AddSecs
