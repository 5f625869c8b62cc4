/*
 * Fills a tree, a list view or a plain list of names with projects found on disk or held in
 * gCnMasters. LoadProjects scans the working directories and LoadMasters walks the connected
 * masters; both build a ProjRec and pass it to AddProjectToView, which writes nodes or a row and
 * may put a title into the record. The caller then keeps that result, in gJobs or in the connected
 * master. Connected masters go in first, because LoadProjects skips keys the view already has and
 * hangs unconnected masters under the same root. AddPDFKids runs last, once the project nodes
 * exist.
 */
#include "explorer/projects/LoadData_Views.h"

#include <cmath>

#include "explorer/base/ModuleState.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Screen.h"
#include "explorer/base/SortCollection.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/FolderEntries.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace LoadData {

namespace {

using DebugTrace::TraceScope;
using MainWindow::ExplorerList;
using MainWindow::ExplorerTree;
using MainWindow::ListRow;
using MainWindow::TreeNode;

constexpr std::int16_t kRootSelectedImage = 25;
constexpr std::int16_t kLostMastersImage = 33;

// A sub-folder picture: below 3 the project's own closed picture.
std::int16_t SubFolderImage(std::int16_t setting, std::int16_t projectImage) {
    return setting < 3 ? projectImage : setting;
}

// Folds byte by byte, so the length stays the same and a position found in the result also fits
// the original text, which PathColumn relies on.
std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) c = win::FoldChar(c);
    return upper;
}

// Closed pictures only; callers pass each number plus one as the open or selected picture.
struct Images {
    std::int16_t closed, processed, pdf, word;
};

// With closed 7, a PDF setting of 0 gives the PDF nodes picture 7, while a setting of 12 gives
// them 12.
Images ImagesFor(std::int16_t closed) {
    const auto& c = Colors();
    return {closed, SubFolderImage(c.PRNFolders, closed), SubFolderImage(c.PDFFolders, closed),
            SubFolderImage(c.WQUILLFolders, closed)};
}

// The working-directory part of a project path: before "\Jobs\" or "\masters".
std::string PathColumn(const ProjRec& proj) {
    const std::string upper = Upper(proj.path);
    std::size_t at = upper.find(proj.PType == Projects::kJob ? "\\JOBS\\" : "\\MASTERS");
    // A connected master outside a masters folder shows its parent folder.
    if (at == std::string::npos) return win::ParentFolder(proj.path);
    // Cuts the original text, so its letter case is kept: C:\Work\Jobs\A1 gives C:\Work.
    return proj.path.substr(0, at);
}

// The header records of one row, read at most once.
class RowRecords {
public:
    // Keeps a reference, so the project must outlive this object.
    explicit RowRecords(const ProjRec& proj) : proj_(proj) {}
    const JobInfo& Job() {
        Read();
        return job_;
    }
    const MasterInfo& Master() {
        Read();
        return master_;
    }

private:
    void Read() {
        if (read_) return;
        read_ = true;
        // Only the record of the row's own type is read. Asking a master row for Job() returns a
        // record that no file has filled.
        if (proj_.PType == Projects::kJob) FileIO::GetJobInfo(proj_, job_);
        else FileIO::GetMasterInfo(proj_, master_, "");
    }
    const ProjRec& proj_;
    bool read_ = false;
    JobInfo job_;
    MasterInfo master_{};
};

// Returns the word itself or an empty text, so callers test for empty. The search is
// case-sensitive and finds the word anywhere in the header.
std::string Has(const std::string& header, const char* word) {
    return header.find(word) != std::string::npos ? word : "";
}

// The first matching word decides, so the order of the tests matters for a header holding two of
// them; an unknown header gives an empty cell. Columns such as Path and Created never touch
// records, which spares the header read for a list showing only those.
std::string ProjectColumn(const std::string& header, ProjRec& proj, RowRecords& records) {
    const bool job = proj.PType == Projects::kJob;
    if (!Has(header, "Title").empty()) {
        proj.Title = job ? Print::MyTrim(records.Job().Title) : FieldText(records.Master().Title);
        // LoadProjects stores the record in gJobs afterwards, and LoadMasters copies title and
        // mark back to the connected master.
        proj.CheckedTitle = true;
        return proj.Title;
    }
    if (!Has(header, "Path").empty()) return PathColumn(proj);
    if (!Has(header, "Created").empty()) return Lib::MyDateTime(proj.path);
    if (!Has(header, "Status").empty()) {
        const auto& stages = ReviewStatusList();
        // A negative status would become a huge number here, so the single size test below covers
        // both ends: 2 gives "60%", 7 gives an empty cell.
        const std::size_t status = static_cast<std::size_t>(records.Job().Status);
        return status < stages.size() ? stages[status] : std::string();
    }
    if (!Has(header, "Amendment Level").empty()) return Print::MyTrim(records.Job().AmdLevel);
    if (!Has(header, "Next Due Date").empty()) return records.Job().NextDue;
    if (!Has(header, "Version").empty()) return FieldBytes(records.Master().Version);
    if (!Has(header, "Specifier").empty())
        return job ? Print::MyTrim(records.Job().pSpecifier) : FieldText(records.Master().pSpecifier);
    if (!Has(header, "Location").empty()) return records.Job().Location;
    if (!Has(header, "Contract").empty()) return records.Job().Contract;
    return {};
}

void AddProjectRow(ExplorerList& list, ProjRec& proj, std::int16_t closedImage) {
    // The upper-cased path is the key that ViewHasKey looks up; tree nodes use the same form.
    ListRow& row = list.Add(proj.Name, Upper(proj.path), std::to_string(proj.PType), closedImage);
    RowRecords records(proj);
    // Column 0 is the name given to Add, so sub items start at 1. The list's columns must be set
    // up before the load, as they decide what is read.
    for (std::size_t c = 1; c < list.columns.size(); ++c)
        row.subItems.push_back(ProjectColumn(list.columns[c].header, proj, records));
}

// Null when that root has not been added yet.
TreeNode* RootOf(ExplorerTree& tree, std::int32_t PType) {
    return tree.Find(PType == Projects::kJob ? "Jobs" : "Masters");
}

bool ViewHasKey(const ProjectView& view, const std::string& key) {
    if (view.tree) return view.tree->Find(key) != nullptr;
    return view.list && view.list->HasKey(key);
}

// The folder's sub folder names, upper-cased, in listing order.
std::vector<std::string> SubFolders(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : ProjectFolders::ListFolder(win::WithTrailingBackslash(folder) + "*"))
        if (entry.IsFolder()) names.push_back(Upper(entry.name));
    return names;
}

// Job search hits carried over from the old list by name.
void TakeOverHits(ProjRec& proj, const std::vector<ProjRec>& oldJobs) {
    // Compares name and type but not the path. Item 0 is the blank record LoadProjects puts at the
    // front, so the search starts at 1; the first match wins.
    for (std::size_t i = 1; i < oldJobs.size(); ++i) {
        if (oldJobs[i].Name == proj.Name && oldJobs[i].PType == proj.PType) {
            proj.FoundFiles = oldJobs[i].FoundFiles;
            proj.LastFound = oldJobs[i].LastFound;
            return;
        }
    }
}

}  // namespace

// Empty until BuildReviewStatusList runs, which leaves the Status column blank until then.
std::vector<std::string>& ReviewStatusList() {
    static ModuleState<std::vector<std::string>> stages;
    return *stages;
}

// A job's status is the index into this list, so inserting or reordering stages would change what
// existing jobs show.
void BuildReviewStatusList() { ReviewStatusList() = {"None", "30%", "60%", "90%", "Final", "Bid", "Amendment"}; }

// Does nothing for a view that holds only items. FoundFiles must be set before the call, since it
// decides on the "Found Files" node, whereas Title may be filled in by the call.
void AddProjectToView(const ProjectView& view, ProjRec& proj, std::int16_t closedImage, std::int16_t openImage,
                      std::int16_t processedImage, std::int16_t pdfImage, std::int16_t wordImage) {
    TraceScope trace(4, "LoadData:Sub AddProjectToView");
    if (view.list) {
        AddProjectRow(*view.list, proj, closedImage);
        return;
    }
    if (!view.tree) return;
    ExplorerTree& tree = *view.tree;
    TreeNode* root = RootOf(tree, proj.PType);
    TreeNode& node = tree.Add(root, Upper(proj.path), proj.Name, std::to_string(proj.PType), closedImage, openImage);
    tree.Add(&node, "", "Processed Files", "", processedImage, processedImage + 1);
    const std::string pdf = Lib::QmPDFDir(proj);
    // The folder goes into the node's tag, where AddPDFKidsToNode reads it back; a project without
    // the folder gets no such node.
    if (Lib::ExistsFolder(pdf)) tree.Add(&node, "", "PDF Files", pdf, pdfImage, pdfImage + 1);
    const std::string word = Lib::QmWQUILLDir(proj);
    if (Lib::ExistsFolder(word)) tree.Add(&node, "", "Word Files", word, wordImage, wordImage + 1);
    if (proj.FoundFiles) tree.Add(&node, "", "Found Files", "", closedImage, openImage);
}

// Adds one level of folders below the path in the node's tag. A node that already has children is
// left alone, so a repeated call makes no duplicates; the result is true when at least one folder
// was added.
bool AddPDFKidsToNode(ExplorerTree& tree, TreeNode& pdfNode, std::int16_t image, std::int16_t selectedImage) {
    if (!pdfNode.children.empty()) return false;
    const std::string folder = win::WithTrailingBackslash(pdfNode.tag);
    bool added = false;
    for (const std::string& name : SubFolders(folder)) {
        tree.Add(&pdfNode, "", name, folder + name, image, selectedImage);
        added = true;
    }
    return added;
}

std::int16_t AddPDFKids(ExplorerTree& tree, std::int32_t PType, std::int16_t image, std::int16_t selectedImage) {
    TreeNode* root = RootOf(tree, PType);
    if (root == nullptr) return 0;
    std::int16_t count = 0;
    // Under the Masters root this also visits connected masters loaded earlier; their filled nodes
    // keep their children and pictures.
    for (const auto& project : root->children) {
        TreeNode* pdf = project->Child("PDF Files");
        if (pdf && AddPDFKidsToNode(tree, *pdf, image, selectedImage)) ++count;
    }
    return count;
}

std::int32_t LoadProjects(std::int32_t PType, const ProjectView& view) {
    TraceScope trace(3, "LoadData:Function LoadProjects");
    const bool jobs = PType == Projects::kJob;
    const std::string rootName = jobs ? "Jobs" : "Masters";
    Screen::SetMousePointer(Screen::vbHourglass);
    // Item 0 stays blank so that jobs count from 1. The list is built aside because the old one
    // must still supply the search hits.
    std::vector<ProjRec> newJobs(1);
    const std::int16_t closed = jobs ? Colors().JobFolders : Colors().DisconnectedMasters;
    const Images images = ImagesFor(closed);
    std::int32_t count = 0;
    bool found = false;
    try {
        if (view.tree) {
            TreeNode* root = nullptr;
            if (jobs) {
                // Picture numbers run on from the folder colour: the number itself is closed, plus
                // 1 is open, plus 2 is the root.
                root = &view.tree->Add(nullptr, "Jobs", "Jobs", "1", Colors().JobFolders + 2, kRootSelectedImage,
                                       !view.tree->Empty());
            } else if ((root = RootOf(*view.tree, PType)) == nullptr) {
                // LoadMasters normally adds this root, so its absence is reported; the substitute
                // still lets the unconnected masters be shown.
                Lib::MyErr(" while loading unconnected Masters");
                root = &view.tree->Add(nullptr, "Masters", "Masters", "0", kLostMastersImage, kRootSelectedImage);
            }
            root->sorted = true;
        }
        // A folder counts as a project only when it holds this file.
        const std::string marker = jobs ? "\\pulldata\\wjob.hdr" : "\\pull.tbl";
        const std::vector<ProjRec>& oldJobs = Projects::gJobs();
        for (const std::string& workDir : Projects::gWorkDirs()) {
            const std::string scan = Upper(workDir) + (jobs ? "\\JOBS\\" : "\\MASTERS\\");
            for (const auto& entry : ProjectFolders::ListFolder(scan + "*")) {
                // Set before the tests below, so one stray file in a scan folder leads to 0, while
                // no entry at all leads to -1.
                found = true;
                const std::string name = Upper(entry.name);
                // The key test drops masters already shown as connected, and projects met again
                // when a working directory is listed twice.
                if (!entry.IsFolder() || !Lib::ExistsFile(scan + name + marker) || ViewHasKey(view, scan + name))
                    continue;
                ProjRec proj{.Name = name, .PType = PType, .path = scan + name};
                if (jobs) TakeOverHits(proj, oldJobs);
                AddProjectToView(view, proj, images.closed, images.closed + 1, images.processed, images.pdf,
                                 images.word);
                // Copied only after the view is filled, so that a title read for a list row is
                // kept with the job.
                if (jobs) newJobs.push_back(proj);
                ++count;
            }
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while loading " + rootName + ".");
        Screen::SetMousePointer(Screen::vbDefault);
        // The jobs read before the error replace the old list, in step with what the view already
        // shows.
        if (jobs) Projects::gJobs() = std::move(newJobs);
        return -1;
    }
    Screen::SetMousePointer(Screen::vbDefault);
    if (view.tree) AddPDFKids(*view.tree, PType, images.pdf, images.pdf + 1);
    if (jobs) Projects::gJobs() = std::move(newJobs);
    return found ? count : -1;
}

std::int16_t LoadMasters(const ProjectView& view) {
    TraceScope trace(3, "LoadData:Function LoadMasters");
    const Images images = ImagesFor(Colors().MasterFolders);
    Screen::SetMousePointer(Screen::vbHourglass);
    std::int16_t count = 0;
    try {
        if (view.tree) {
            TreeNode& root =
                view.tree->Add(nullptr, "Masters", "Masters", "0", Colors().MasterFolders + 2, kRootSelectedImage);
            root.sorted = true;
        }
        for (const ConnectedMasterRef& master : *Projects::gCnMasters()) {
            const std::string name = Upper(Print::FileNameFromPath(master->path(), 0, 0));
            if (view.items) {
                // Names go in without a check that the folder exists, so a master that a tree or
                // list would leave out is still named and counted here.
                view.items->push_back(name);
                ++count;
                continue;
            }
            if (!Lib::ExistsFolder(master->path())) continue;
            ProjRec proj{.Name = name, .PType = Projects::kMaster, .path = master->path()};
            proj.FoundFiles = master->FoundFiles();
            proj.LastFound = master->LastFound();
            AddProjectToView(view, proj, images.closed, images.closed + 1, images.processed, images.pdf, images.word);
            // Has to follow AddProjectToView, because a Title column sets the mark there. The
            // master's title is overwritten only when one was read.
            master->CheckedTitle(proj.CheckedTitle);
            if (proj.CheckedTitle) master->Title(proj.Title);
            ++count;
        }
    } catch (const vb::Error& error) {
        Screen::SetMousePointer(Screen::vbDefault);
        ui::ShowMessage("LoadMasters error!  " + std::to_string(error.Number()) + ": " + error.Description(),
                        Startup::AppTitle(), win::MB_OK);
        // Projects added before the error stay in the view although the result is 0.
        return 0;
    }
    Screen::SetMousePointer(Screen::vbDefault);
    if (view.tree) AddPDFKids(*view.tree, Projects::kMaster, images.pdf, images.pdf + 1);
    return count;
}

// Length is counted in bytes; pixel widths come in only with CheckHorzSizeListBox.
std::string GetLongestListBoxString(const std::vector<std::string>& items) {
    TraceScope trace(4, "LoadData:Function GetLongestListBoxString");
    std::string longest;
    for (const std::string& item : items)
        if (item.size() > longest.size()) longest = item;
    return longest;
}

std::int32_t CheckHorzSizeListBox(win::HWND listBox, double listWidthTwips, const std::string& text,
                                  const std::function<double(const std::string&)>& measurePixels) {
    TraceScope trace(4, "LoadData:Function CheckHorzSizeListBox");
    constexpr double kTwipsPerPixel = 15;
    constexpr std::int32_t LB_SETHORIZONTALEXTENT = 404;
    try {
        // Every rounding here takes halves to the even number, as VB rounds.
        const auto round = [](double value) { return static_cast<std::int32_t>(std::nearbyint(value)); };
        const std::int32_t a = round(listWidthTwips / kTwipsPerPixel);
        const std::int32_t b = round(measurePixels(text + "     "));
        // A list of 3000 twips is 200 pixels wide; text measuring 270 gives 70 / 35 + 270 = 272,
        // which is sent and returned. Text measuring 150 gives an extent of 150 and the result 0.
        const std::int32_t extent = a < b ? round((b - a) / 35.0 + b) : b;
        // Sent even when the text fits, so that an extent left from longer items shrinks again.
        ExternalPrograms_Windows::SendMessageLong_ZZ(listBox, LB_SETHORIZONTALEXTENT, extent, 0);
        return a < extent ? extent : 0;
    } catch (const vb::Error&) {
        return 0;
    }
}

}  // namespace LoadData
