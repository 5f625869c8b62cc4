#pragma once
// Filling the explorer's views with projects and their files: the jobs of the working
// directories, the connected and unconnected masters, a project's sub nodes and PDF sub
// folders, its sections from the pull table and the files of its folders.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "explorer/base/ExplorerViews.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/projects/ProjRec.h"
#include "platform/win_types.h"

class SortCollection;

namespace LoadData {

// The icon colours of the main window's settings.
inline const MainWindow::IconColors& Colors() { return MainWindow::Settings().colors; }

// The view a load fills: a tree, a list view, or (masters only) a list or combo box.
struct ProjectView {
    MainWindow::ExplorerTree* tree = nullptr;
    MainWindow::ExplorerList* list = nullptr;
    std::vector<std::string>* items = nullptr;
};

// The review stages "None" ... "Amendment"; a job's status s is item s + 1.
std::vector<std::string>& ReviewStatusList();
void BuildReviewStatusList();

// Jobs (PType 1) or unconnected masters (0): the number added, -1 when no scan folder held
// an entry or the load was cancelled, 0 when listing a scan folder failed. A job load
// rebuilds gJobs.
std::int32_t LoadProjects(std::int32_t PType, const ProjectView& view);
// The connected masters; the count added.
std::int16_t LoadMasters(const ProjectView& view);
// One project node with its sub nodes, or one row with its columns.
void AddProjectToView(const ProjectView& view, ProjRec& proj, std::int16_t closedImage, std::int16_t openImage,
                      std::int16_t processedImage, std::int16_t pdfImage, std::int16_t wordImage);
// The sub folders of the "PDF Files" nodes under the root of PType; the projects that got one.
std::int16_t AddPDFKids(MainWindow::ExplorerTree& tree, std::int32_t PType, std::int16_t image,
                        std::int16_t selectedImage);
bool AddPDFKidsToNode(MainWindow::ExplorerTree& tree, MainWindow::TreeNode& pdfNode, std::int16_t image,
                      std::int16_t selectedImage);

// The project's sections (and documents): pull-table lines read plus documents listed.
// Without a list the names go into text, each ended by a NUL, then two more NULs.
std::int16_t LoadSections(const ProjRec& proj, MainWindow::ExplorerList* list, std::int16_t indent, bool withDocuments,
                          std::string* text, SortCollection* filter);
// The section file's date (its DTE element, trimmed); empty when it has none.
std::string GetSecDate(const std::string& file);
// The agency that prepares the section: from its name, else its PRA header element.
std::string GetSecPRA(const std::string& file);
// The project's specifiers of divisions 0 to 49, "|" between them; 49 "|" when unreadable.
std::string GetDivSpecifiers(const ProjRec& proj);
// The entry of the division in that list; empty beyond its last entry.
std::string ExtractSpecifier(std::int32_t division, const std::string& list);

// The files of one of the project's folders whose names end with ext; the count listed.
std::int16_t LoadFileData(const std::string& ext, const ProjRec& proj, MainWindow::ExplorerList& list, bool clear,
                          std::int16_t kind, const std::string& folder, std::int16_t icon, SortCollection* filter);
// The processed files (print, reports, tables of contents, scopes).
std::int16_t LoadPrntData(const ProjRec& proj, MainWindow::ExplorerList& list);
// The PDF (Word: .doc, then .docx) files of the folder, the project's PDF (Word) folder
// when empty.
std::int16_t LoadPDFData(const ProjRec& proj, MainWindow::ExplorerList& list, const std::string& folder);
std::int16_t LoadWQUILLData(const ProjRec& proj, MainWindow::ExplorerList& list, const std::string& folder);

// The longest item of a list box (the first of equal ones); empty for an empty list.
std::string GetLongestListBoxString(const std::vector<std::string>& items);
// Sets the list box's horizontal scroll extent for the text followed by five blanks, widened
// by a 35th of what the list lacks (LB_SETHORIZONTALEXTENT); the extent when it is wider
// than the list, else 0, and 0 on any error. measurePixels gives a text's width in the
// form's font.
std::int32_t CheckHorzSizeListBox(win::HWND listBox, double listWidthTwips, const std::string& text,
                                  const std::function<double(const std::string&)>& measurePixels);

}  // namespace LoadData
