/*
 * Turns the selected tree node into the current project, a filled file list and the captions,
 * colours and status texts that go with it. tvProjects_NodeClick is the centre: it resets the
 * list, branches on the node's level and then updates colours, menus, status bar and view in turn.
 * mnuViewRefresh_Click rebuilds the tree, finds the earlier selection by key and text and goes
 * through the same click. They share one ExplorerState and the record behind Projects::CurProj(),
 * which SetCurProj fills from a project node.
 */
#include "explorer/mainwindow/MainExplorer.h"

#include "explorer/addsections/AddExecute.h"
#include "explorer/base/DebugTrace.h"
#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/SortCollection.h"
#include "explorer/base/TraceScope.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/ViewCommands.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/JobFileSet.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/SectionNumbers.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;

// The sub nodes a refresh selects again. Another one, such as "Revised Files", comes back as its
// project.
constexpr const char* kSubNodes[] = {"Processed Files", "PDF Files", "Word Files", "Found Files"};

const TreeNode* TopNode(const TreeNode& node) {
    const TreeNode* top = &node;
    while (top->parent) top = top->parent;
    return top;
}

bool UnderJobs(const TreeNode& node) { return TopNode(node)->text == "Jobs"; }

// Saves the list's columns and builds those of the view, unless the list shows it already.
void UseColumns(ExplorerList& list, const std::string& viewName) {
    // Views of the same name share their columns: from one project to the next the name stays
    // "Sections", and while its columns are there nothing is saved or parsed.
    if (!list.columns.empty() && list.tag == viewName) return;
    // The old layout has to be stored under the old tag, so this comes before both are replaced.
    if (!list.columns.empty() && !list.tag.empty()) Lib::StoreLayout(list.tag, Lib::JoinColumnLayout(list.columns));
    list.columns = Lib::ParseColumnLayout(Lib::StoredLayout(viewName));
    list.tag = viewName;
}

std::string ProjectCaption() {
    const ProjRec& proj = Projects::CurProj();
    // Name A1 with title Pump gives "Contents of 'A1 - Pump'", and without a title "Contents of
    // 'A1'".
    return "Contents of '" + proj.Name + (proj.Title.empty() ? "'" : " - " + proj.Title + "'");
}

// The colour sub-menu of the top node's kind.
void TopNodeColors(ExplorerState& state, const TreeNode& node) {
    const IconColors& colors = Settings().colors;
    if (UnderJobs(node)) {
        state.folderColorCaption = "Jobs &Icon Color";
        state.folderColorCode = colors.JobFolders;
    } else {
        state.folderColorCaption = "Masters &Icon Color";
        state.folderColorCode = colors.MasterFolders;
    }
}

void ClickRoot(ExplorerState& state, const TreeNode& node) {
    UseColumns(state.list, node.text);
    // Just the list is handed over, so the loaders fill rows; mnuViewRefresh_Click hands over just
    // the tree.
    LoadData::ProjectView view{.list = &state.list};
    TopNodeColors(state, node);
    if (node.text == "Jobs") {
        LoadData::LoadProjects(Projects::kJob, view);
    } else {
        LoadData::LoadMasters(view);
        if (!Settings().bConnectedMastersOnly) LoadData::LoadProjects(Projects::kMaster, view);
    }
    // Overrides the true that tvProjects_NodeClick sets before it branches, as acceptsDrops does
    // below.
    state.multiSelect = false;
    // An empty name means no current project to UpdateSB and to the refresh. The other fields keep
    // their old values, so test Name or path before using them.
    Projects::CurProj().Name.clear();
    Projects::CurProj().path.clear();
    state.listCaption = "Contents of '" + std::string(node.text == "Jobs" ? "Jobs" : "Masters") + "'";
    state.acceptsDrops = false;
}

void ClickProject(ExplorerState& state, const TreeNode& node) {
    TopNodeColors(state, node);
    UseColumns(state.list, "Sections");
    // Must come before the sections are loaded: it replaces the whole record and would put
    // SecCount back to -1.
    SetCurProj(node);
    Projects::CurProj().SecCount = LoadData::LoadSections(Projects::CurProj(), &state.list, 0, true, nullptr, nullptr);
    state.listCaption = ProjectCaption();
}

// Gives the name under which the column layout is stored. Search and revision results share the
// layout of a project's sections; "PDF Files" and unknown names get "Files".
std::string SubNodeColumns(const std::string& text) {
    if (text == "Word Files" || text == "Processed Files") return text;
    if (text == "Found Files" || text == "Revised Files" || text == "Removed Change Notices") return "Sections";
    return "Files";
}

// The sections of a search or revision collection; nothing for none or an empty one.
void ListCollection(ExplorerState& state, const SortCollectionRef& sections) {
    if (!sections || sections->Count() == 0) return;
    LoadData::LoadSections(Projects::CurProj(), &state.list, 0, true, nullptr, sections.get());
}

void ClickSubNode(ExplorerState& state, const TreeNode& node) {
    const IconColors& colors = Settings().colors;
    UseColumns(state.list, SubNodeColumns(node.text));
    // The record is refilled only for a node of another project. For the same project SetCurProj
    // would throw away the section count and reread the title and view settings.
    if (node.parent->key != Projects::CurProj().path) SetCurProj(*node.parent);
    ProjRec& proj = Projects::CurProj();
    if (node.text == "Processed Files") {
        state.folderColorCaption = "Processed Folder &Icon Color";
        state.folderColorCode = colors.PRNFolders;
        LoadData::LoadPrntData(proj, state.list);
    } else if (node.text == "Word Files") {
        state.folderColorCaption = "Word Folder &Icon Color";
        state.folderColorCode = colors.WQUILLFolders;
        LoadData::LoadWQUILLData(proj, state.list, node.tag);
    } else if (node.text == "PDF Files") {
        state.folderColorCaption = "PDF Folder &Icon Color";
        state.folderColorCode = colors.PDFFolders;
        LoadData::LoadPDFData(proj, state.list, node.tag);
    } else if (node.text == "Revised Files") {
        TopNodeColors(state, node);
        ListCollection(state, proj.RevisedFiles);
    } else if (node.text == "Found Files" || node.text == "Removed Change Notices") {
        // Both kinds of node list the project's FoundFiles; the caption built below tells them
        // apart.
        TopNodeColors(state, node);
        ListCollection(state, proj.FoundFiles);
    }
    state.listCaption = "Contents of '" + proj.Name + ": " + node.text + "'";
    if (node.text == "Found Files") state.listCaption += " (last search term was '" + proj.LastFound + "')";
}

// Handles nodes at level 3 and deeper. Below "PDF Files" the node's tag is passed on to load its
// files; under another parent the list stays empty and just the caption changes.
void ClickPdfSubFolder(ExplorerState& state, const TreeNode& node) {
    const bool underPdf = node.parent->text == "PDF Files";
    if (underPdf) {
        state.folderColorCaption = "PDF Folder &Icon Color";
        state.folderColorCode = Settings().colors.PDFFolders;
    }
    // The project is two levels up here, against one level in ClickSubNode.
    if (node.parent->parent->key != Projects::CurProj().path) SetCurProj(*node.parent->parent);
    UseColumns(state.list, "Files");
    if (underPdf) LoadData::LoadPDFData(Projects::CurProj(), state.list, node.tag);
    state.listCaption = "Contents of '" + Projects::CurProj().Name + ": " + node.text + "'";
}

// A sub node's colour code of 0 takes the code of its top node's kind.
void DefaultColorCode(ExplorerState& state, const TreeNode& node) {
    if (state.folderColorCode != 0) return;
    state.folderColorCode = UnderJobs(node) ? Settings().colors.JobFolders : Settings().colors.MasterFolders;
}

// Works from the project node that the refresh has just selected. On false the selection has not
// moved, so the project stays selected when its sub node is gone.
bool SelectSubNode(ExplorerState& state, const std::string& text) {
    TreeNode* project = state.tree.selected;
    if (project == nullptr || GetNodeLevel(*project) != 1) return false;
    TreeNode* child = project->Child(text);
    if (child == nullptr) return false;
    project->expanded = true;
    state.tree.selected = child;
    return true;
}

}  // namespace

ExplorerState& Explorer() {
    static ModuleState<ExplorerState> state;
    return *state;
}

// Level 0 is a root such as "Jobs", 1 a project, 2 a sub node such as "PDF Files" and 3 a folder
// below that.
int GetNodeLevel(const TreeNode& node) { return node.Level(); }

// Expects a project node, whose text is the name, whose key is the path and whose tag is "1" for a
// job. A caller with a deeper node passes its ancestor at level 1.
void SetCurProj(const TreeNode& node) {
    TraceScope trace(3, "frmMain:Sub SetCurProj");
    ProjRec& proj = Projects::CurProj();
    // Starting from an empty record keeps titles, hits and revision lists of the previous project
    // out of this one.
    proj = ProjRec{};
    proj.Name = node.text;
    proj.path = node.key;
    proj.PType = node.tag == "1" ? Projects::kJob : Projects::kMaster;
    // A properties OK cut short between its files is finished or undone before they are read.
    FileIO::FinishJobFileSet(proj);
    proj.Title = FileIO::GetProjectTitle(proj, "");
    proj.ViewPrefs = FileIO::GetProjectViewPrefs(proj, "");
    std::int32_t pType = 0;
    std::string workFolder, projPath;
    const std::int32_t index =
        Lib::ProjNameInUse(proj.Name, proj.PType == Projects::kMaster, pType, workFolder, projPath);
    // The hits of an unconnected master stay empty rather than those of the last project.
    if (index > 0 && pType == proj.PType) {
        if (proj.PType == Projects::kJob) {
            const auto& jobs = Projects::gJobs();
            // The index is used as it is, and since it is above 0 here, entry 0 is never read. The
            // bounds test covers a job list shorter than the index.
            if (static_cast<std::size_t>(index) < jobs.size()) {
                proj.FoundFiles = jobs[static_cast<std::size_t>(index)].FoundFiles;
                proj.LastFound = jobs[static_cast<std::size_t>(index)].LastFound;
            }
        } else if (ConnectedMasterRef master = Projects::gCnMasters()->Item(index)) {
            proj.FoundFiles = master->FoundFiles();
            proj.LastFound = master->LastFound();
        }
    }
    // -1 until LoadSections returns a real count.
    proj.SecCount = -1;
    // An add of sections that was cut short leaves its record; the project's lists are
    // then rebuilt from the files it holds.
    AddSecs::RecoverInterruptedAdd(proj);
}

namespace {

// Parents come before their children, with two spaces per level and "* " before the selected node:
// a selected project A1 at level 1 gives "  * A1".
void NodeLines(const ExplorerState& state, const TreeNode& node, std::string& text) {
    text += std::string(static_cast<std::size_t>(2 * node.Level()), ' ');
    if (&node == state.tree.selected) text += "* ";
    text += node.text + "\n";
    for (const auto& child : node.children) NodeLines(state, *child, text);
}

}  // namespace

// Writes the tree first, then a line with the list's tag, then one line per row with its cells
// parted by tabs.
std::string SnapshotText(const ExplorerState& state) {
    std::string text;
    for (const auto& root : state.tree.Roots()) NodeLines(state, *root, text);
    text += "list " + state.list.tag + "\n";
    for (const ListRow& row : state.list.rows) {
        text += row.text;
        for (const std::string& item : row.subItems) text += "\t" + item;
        text += "\n";
    }
    return text;
}

// An unknown key leaves the selection as it was and returns false, which the refresh uses to try
// its fallback.
bool SelectNode(ExplorerState& state, const std::string& key) {
    TreeNode* node = state.tree.Find(key);
    if (node == nullptr) return false;
    state.tree.selected = node;
    return true;
}

// Clearing the tree destroys its nodes, so the selection and the open roots are first noted as
// texts, keys and flags, and then looked up again in the new tree.
void mnuViewRefresh_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuViewRefresh_Click");
    std::string subNode, pdfSubFolder;
    for (const char* text : kSubNodes)
        if (subNode.empty() && IsNodeSelected(state, text, 0)) subNode = text;
    // The sub nodes themselves were tested above, so a match here means a child of "PDF Files" is
    // selected, and its name is kept as well.
    if (subNode.empty() && IsNodeSelected(state, "PDF Files", 1)) {
        subNode = "PDF Files";
        pdfSubFolder = state.tree.selected->text;
    }
    Settings().bRefreshAfterProps = false;
    if (state.iProjectView == 1) {
        RefreshSingle(state, view);
        return;
    }
    const TreeNode* mastersRoot = state.tree.Find("Masters");
    const TreeNode* jobsRoot = state.tree.Find("Jobs");
    const bool mastersOpen = mastersRoot && mastersRoot->expanded;
    const bool jobsOpen = jobsRoot && jobsRoot->expanded;
    std::string key, fallback;
    const ProjRec& proj = Projects::CurProj();
    if (!proj.Name.empty()) {
        // The current project goes before the selected node. The fallback is the root of its type,
        // used when the project is no longer in the tree.
        key = proj.path;
        fallback = Lib::ProjType(proj, false) + "s";
    } else if (const TreeNode* selected = state.tree.selected) {
        const int level = GetNodeLevel(*selected);
        // Without a current project, a node at level 2 or 3 is traced back to its project, by one
        // or two parents; a root or project stands for itself.
        const TreeNode* project = level >= 2 ? (level == 2 ? selected->parent : selected->parent->parent) : nullptr;
        key = project ? project->key : selected->key;
        if (level != 1) fallback = TopNode(*selected)->key;
    }
    // From here on the node pointers taken above are stale, which is why the expanded flags were
    // copied.
    state.tree.Clear();
    LoadData::ProjectView tree{.tree = &state.tree};
    LoadData::LoadProjects(Projects::kJob, tree);
    LoadData::LoadMasters(tree);
    if (!Settings().bConnectedMastersOnly) LoadData::LoadProjects(Projects::kMaster, tree);
    if (TreeNode* masters = state.tree.Find("Masters")) masters->expanded = mastersOpen;
    if (TreeNode* jobs = state.tree.Find("Jobs")) jobs->expanded = jobsOpen;
    // With nothing to go back to, the first root is selected.
    if (key.empty()) {
        if (!state.tree.Empty()) state.tree.selected = state.tree.Roots().front().get();
    } else if (!SelectNode(state, key) && !fallback.empty()) {
        SelectNode(state, fallback);
    }
    // Each step depends on the one before: first the project, then its sub node, then the PDF sub
    // folder. When one is gone, the selection stays at the level reached.
    if (!subNode.empty() && SelectSubNode(state, subNode) && !pdfSubFolder.empty()) {
        if (TreeNode* sub = state.tree.selected->Child(pdfSubFolder)) {
            state.tree.selected->expanded = true;
            state.tree.selected = sub;
        }
    }
    // With bSkipNodeClick set the list is not reloaded, and the view is just told to redraw.
    if (!state.bSkipNodeClick && state.tree.selected) {
        tvProjects_NodeClick(state, view, *state.tree.selected);
    } else {
        view.ViewsChanged();
    }
}

void tvProjects_NodeClick(ExplorerState& state, MainWindowView& view, TreeNode& node) {
    TraceScope trace(3, "frmMain:Sub tvProjects_NodeClick");
    // A second click on the same node does nothing. The generation is compared too, because a node
    // of a rebuilt tree may lie at the address of an old one.
    if (state.lastClicked == &node && state.lastClickedGeneration == state.tree.Generation()) return;
    state.lastClicked = &node;
    state.lastClickedGeneration = state.tree.Generation();
    state.tree.selected = &node;
    state.list.Clear();
    // Defaults for the branches below, set first so that a branch changes just what differs.
    state.folderColorCode = Settings().colors.JobFolders;
    state.multiSelect = true;
    state.acceptsDrops = true;
    switch (GetNodeLevel(node)) {
        // Levels 0 and 1 need no DefaultColorCode, as they take the colour of their top node's
        // kind directly.
        case 0:
            ClickRoot(state, node);
            break;
        case 1:
            ClickProject(state, node);
            break;
        case 2:
            ClickSubNode(state, node);
            DefaultColorCode(state, node);
            break;
        default:
            ClickPdfSubFolder(state, node);
            DefaultColorCode(state, node);
            break;
    }
    // These calls follow the branch because they depend on its results: the colour code, the
    // current project and the number of rows.
    ShowFolderColors(state);
    SetMenus(state);
    UpdateSB(state, view);
    view.ViewsChanged();
}

void UpdateSB(ExplorerState& state, MainWindowView& view) {
    const ProjRec& proj = Projects::CurProj();
    state.panelName = proj.Name;
    if (!proj.Name.empty()) {
        state.panelTitle = proj.Title;
        state.caption = "Quillmark - " + proj.Name;
    } else {
        state.panelTitle.clear();
        state.caption = "Quillmark";
    }
    state.caption = DebugTrace::TraceCaption(state.caption);
    const std::size_t items = CurrentList(state).rows.size();
    // One item gives "1 File", and 0 or 2 give "0 Files" and "2 Files".
    const auto counted = [items](const char* word) {
        return std::to_string(items) + " " + word + (items == 1 ? "" : "s");
    };
    const bool projects = state.list.tag == "Jobs" || state.list.tag == "Masters";
    // In a list of projects with none current, the name panel carries the count, for example "3
    // Jobs", and the count panel is emptied.
    if (state.iProjectView != 1 && projects && proj.Name.empty()) {
        const bool jobs = state.tree.selected && state.tree.selected->text == "Jobs";
        state.panelName = counted(jobs ? "Job" : "Master");
        state.panelCount.clear();
    } else {
        // Project view 1 without a project shows no count, rather than "0 Files".
        state.panelCount = proj.Name.empty() && state.iProjectView == 1 ? std::string() : counted("File");
    }
    view.SetStatusPanel("name", state.panelName);
    view.SetStatusPanel("title", state.panelTitle);
    view.SetStatusPanel("count", state.panelCount);
    view.SetCaption(state.caption);
}

// In project view 1 the tab number, written as text, stands in for the node; without a selected
// node the result is empty.
std::string GetSelectedNode(const ExplorerState& state, int currentTab) {
    if (state.iProjectView == 1) return std::to_string(currentTab);
    return state.tree.selected ? state.tree.selected->text : std::string();
}

// Project view 1 gives false whatever is asked. A nonzero chkParent also accepts a direct child:
// with a folder below "PDF Files" selected, "PDF Files" matches with 1 but not with 0.
bool IsNodeSelected(const ExplorerState& state, const std::string& checkStr, int chkParent) {
    const TreeNode* node = state.tree.selected;
    if (state.iProjectView == 1 || node == nullptr) return false;
    if (node->text == checkStr) return true;
    return chkParent != 0 && node->parent && node->parent->text == checkStr;
}

}  // namespace MainWindow
