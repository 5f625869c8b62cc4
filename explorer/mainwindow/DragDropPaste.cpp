/*
 * Copies files into a project of the tree, whether they come from outside the program, from the
 * clipboard or from the file list, and starts the wizard when one project is dropped on another.
 * Outside files and pasted ones meet in HandleDragPaste, where AddFiles finds the project, groups
 * the files by source folder and has CopyTaken merge them. Drops from inside the program go
 * through tvProjects_DragDrop instead. Both routes fill the shared TargetProj and finish by
 * emptying its name and the tree's drop highlight, so neither is left over for the next drop.
 */
#include "explorer/mainwindow/DragDropPaste.h"

#include <memory>

#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/SortCollection.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Lib_Clipboard.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/mainwindow/KeyCodes.h"
#include "explorer/mainwindow/ProjectCommands.h"
#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/TreeEvents.h"
#include "explorer/mainwindow/TreeProjectCommands.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Merge.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {
namespace {

using DebugTrace::TraceScope;

// The files taken from one folder.
struct FolderFiles {
    std::string folder;
    // Held by shared pointer, so a copy of the group refers to the same collection.
    std::shared_ptr<SortCollection> sections = std::make_shared<SortCollection>();
    // File names with their extension: documents or PDF files, never both in one run, since
    // AddFiles looks for PDF files only when nothing else was taken.
    std::vector<std::string> others;
};

// Groups files by source folder, because the merge calls take one folder and a list of names.
// C:\A\1.sec, C:\a\2.sec and C:\B\3.sec make two groups, as folder names are compared without
// case. The reference For returns holds only until its next call, which may grow the vector.
class TakenFiles {
public:
    // The group of the file's folder, a new one for a folder not met yet.
    FolderFiles& For(const std::string& path) {
        const std::string folder = Lib::GetFolderFromPath(path);
        for (FolderFiles& group : groups_)
            if (win::EqualNoCase(group.folder, folder)) return group;
        groups_.push_back(FolderFiles{.folder = folder});
        return groups_.back();
    }
    bool Empty() const { return groups_.empty(); }
    std::vector<FolderFiles>& Groups() { return groups_; }

private:
    std::vector<FolderFiles> groups_;
};

// The extension must arrive in lower case. The file itself is examined last, after the extension
// and name have passed. ValidateDroppedFiles is looser: it takes any nonzero result for the name
// and does not look into the file, so the copy effect is no promise that the file is taken.
bool IsSectionFile(const std::string& path, const std::string& name, const std::string& ext) {
    std::string head;
    return ext == ".sec" && ExternalPrograms_Quillmark::IsValidSectionName_ZZ(name) > 0 &&
           FileIO::IsQMSGMLSec(path, "", head) != 0;
}

// Only a job takes documents; on a master a .tpl file is passed over.
bool IsDocumentFile(const std::string& path, const std::string& name, const std::string& ext, const ProjRec& target) {
    std::string head;
    return ext == ".tpl" && target.PType == Projects::kJob && Lib::ValidQMFileName(name) &&
           FileIO::IsQMSGMLDoc(path, head) != 0;
}

// The folder that PDF files dropped on the node go to; empty for a node that is none.
std::string PdfTargetFolder(const TreeNode& node, const ProjRec& target) {
    // A level 3 node adds its own text: a node "Drafts" under "PDF Files" gives the project's PDF
    // folder followed by \Drafts.
    if (GetNodeLevel(node) == 2 && node.text == "PDF Files") return Lib::QmPDFDir(target);
    if (GetNodeLevel(node) == 3 && node.parent->text == "PDF Files") return Lib::QmPDFDir(target) + "\\" + node.text;
    return "";
}

void TakeSectionsAndDocuments(const std::vector<std::string>& files, const ProjRec& target, TakenFiles& taken) {
    for (const std::string& path : files) {
        const std::string name = Lib::GetFileFromPath(path, true);
        const std::string ext = win::LowerCase(Lib::GetFileExt(path));
        // Sections are listed by bare name, documents with a lower-case extension put back, so
        // LETTER.TPL is listed as LETTER.tpl. A file that is neither is skipped silently.
        if (IsSectionFile(path, name, ext)) taken.For(path).sections->Add(name, 0);
        else if (IsDocumentFile(path, name, ext, target)) taken.For(path).others.push_back(name + ".tpl");
    }
}

void TakePdfFiles(const std::vector<std::string>& files, TakenFiles& taken) {
    for (const std::string& path : files) {
        const std::string fileName = Lib::GetFileFromPath(path, false);
        // Names that IsOurPDF recognizes are left out. The case folding serves that test only; the
        // name is stored as spelled.
        if (win::LowerCase(Lib::GetFileExt(path)) == ".pdf" && !Print::IsOurPDF(win::FoldCase(fileName)))
            taken.For(path).others.push_back(fileName);
    }
}

// Copies the sections, then (unless a copy stopped) the other files, folder by folder; the
// sections copied and the other files copied, each negative when that copy stopped.
std::pair<std::int16_t, std::int16_t> CopyTaken(TakenFiles& taken, const ProjRec& target,
                                                const std::string& pdfFolder) {
    std::int16_t sections = 0;
    for (FolderFiles& group : taken.Groups()) {
        if (group.sections->Count() == 0) continue;
        const std::int16_t copied = FileIO::MergeSections(Projects::CurProj(), target, *group.sections, group.folder);
        // A stopped section copy ends the whole run, and the counts of earlier folders are not
        // reported: folders giving 3 and then -1 return {-1, 0}, although the first folder's copy
        // has been made.
        if (copied < 0) return {copied, 0};
        sections = static_cast<std::int16_t>(sections + copied);
    }
    std::int16_t others = 0;
    for (const FolderFiles& group : taken.Groups()) {
        if (group.others.empty()) continue;
        // An empty pdfFolder is the sign that the names are documents, so the caller must leave it
        // empty unless it collected PDF files.
        const std::int16_t copied =
            pdfFolder.empty() ? FileIO::MergeOtherDocs(Projects::CurProj(), target, group.others, group.folder)
                              : FileIO::MergePDFFiles(target, pdfFolder, group.folder, group.others);
        // The section count survives a stop here: 2 sections and a stopped document copy return
        // {2, -1}, which AddFiles still shows as something added.
        if (copied < 0) return {sections, copied};
        others = static_cast<std::int16_t>(others + copied);
    }
    return {sections, others};
}

// Shows what was added: the target node clicked and selected, the views refreshed when the
// current project received the files, a PDF folder's node selected again.
void ShowAdded(ExplorerState& state, MainWindowView& view, const TreeNode& node, const ProjRec& target, bool pdf) {
    TreeNode& shown = const_cast<TreeNode&>(node);
    // Copied before the click and the refresh, so selecting the PDF folder afterwards does not
    // depend on the node still being there.
    const std::string subFolder = GetNodeLevel(node) == 3 ? node.text : "";
    tvProjects_NodeClick(state, view, shown);
    state.tree.selected = &shown;
    // Tested after the click, so the comparison is with whatever project the click left current.
    if (target.Name == Projects::CurProj().Name) mnuViewRefresh_Click(state, view);
    if (pdf) SetToPDF(state, view, subFolder);
}

void AddFiles(ExplorerState& state, MainWindowView& view, const std::vector<std::string>* files, const TreeNode* node,
              ProjRec& target) {
    // The node given wins, then the drop highlight, then the selection; a paste from the clipboard
    // gives none and relies on the last two.
    if (node == nullptr) node = state.tree.dropHighlight;
    if (node == nullptr) node = state.tree.selected;
    if (node == nullptr) return;
    // A second pointer, because GetProjectNode moves the one it is given up to the project, while
    // node must stay where the drop fell to tell which PDF folder is meant.
    const TreeNode* projectNode = node;
    if (GetProjectNode(target, projectNode, GetNodeLevel(*node)) != 1) {
        ui::ShowMessage("To paste files from outside the Quillmark Explorer, you must first select a Job or Master",
                        "Could Not Add Files", win::MB_OK | win::MB_ICONEXCLAMATION);
        return;
    }
    if (files == nullptr) {
        ui::CurrentHandler().Beep();
        return;
    }
    TakenFiles taken;
    TakeSectionsAndDocuments(*files, target, taken);
    std::string pdfFolder;
    // PDF files are considered only when no section or document was found, so dropping two
    // sections with one PDF file copies the sections alone.
    if (taken.Empty()) {
        pdfFolder = PdfTargetFolder(*node, target);
        bool exists = false;
        // The folder must exist and be writable. Clearing it otherwise keeps CopyTaken and
        // ShowAdded from treating the run as a PDF copy.
        if (!pdfFolder.empty() && Lib::ExistsWritableFolder(pdfFolder, exists)) TakePdfFiles(*files, taken);
        else pdfFolder.clear();
    }
    const auto [sections, others] = CopyTaken(taken, target, pdfFolder);
    // Zero or negative on both sides means there is nothing to show. The beep is for files of no
    // usable kind; when files were taken but none copied, no beep is added here.
    if (sections < 1 && others < 1) {
        if (taken.Empty()) ui::CurrentHandler().Beep();
        return;
    }
    ShowAdded(state, view, *node, target, !pdfFolder.empty());
}

}  // namespace

// The pointer is passed by reference and moves for the caller too: a level 3 node comes back as
// its project node with the result 1. A level 0 node returns 0 and leaves proj alone, and a null
// node returns the level it was called with.
int GetProjectNode(ProjRec& proj, const TreeNode*& node, int level) {
    if (node == nullptr) return level;
    if (level < 0) level = GetNodeLevel(*node);
    if (level == 2 || level == 3) {
        while (node->parent != nullptr && GetNodeLevel(*node) > 1) node = node->parent;
        level = 1;
    }
    if (level != 1) return level;
    // Only these three fields are filled; the others keep what proj held before, which matters for
    // the shared TargetProj.
    proj.Name = node->text;
    proj.PType = node->tag == "1" ? Projects::kJob : Projects::kMaster;
    proj.path = node->key;
    return level;
}

// Judges by name and extension alone and stops at the first match, so one usable file among many
// is enough for the copy effect.
std::int32_t ValidateDroppedFiles(const std::vector<std::string>& files) {
    try {
        for (const std::string& path : files) {
            const std::string name = Lib::GetFileFromPath(path, true);
            const std::string ext = win::LowerCase(Lib::GetFileExt(path));
            if (ext == ".pdf" || (ext == ".tpl" && Lib::ValidQMFileName(name)) ||
                (ext == ".sec" && ExternalPrograms_Quillmark::IsValidSectionName_ZZ(name) != 0))
                return 1;
        }
    } catch (const vb::Error&) {
        // An error during the test counts as no usable file and is not shown.
        vb::Err().Clear();
    }
    return 0;
}

void HandleDragPaste(ExplorerState& state, MainWindowView& view, const std::vector<std::string>* files,
                     const TreeNode* node) {
    TraceScope trace(3, "frmMain:Sub HandleDragPaste");
    ProjRec& target = Projects::TargetProj();
    try {
        AddFiles(state, view, files, node, target);
    } catch (const vb::Error&) {
        vb::Err().Clear();
        ui::ShowMessage("Unable to add files", "Files Not Added", win::MB_OK | win::MB_ICONEXCLAMATION);
    }
    // Reached after an error and after each early return of AddFiles, so the shared target is
    // emptied in those cases as well.
    target.Name.clear();
    state.tree.dropHighlight = nullptr;
}

void AcceptOleDropFiles(ExplorerState& state, MainWindowView& view, const std::vector<std::string>& files,
                        const TreeNode* node) {
    TraceScope trace(3, "frmMain:Sub AcceptOleDropFiles");
    HandleDragPaste(state, view, &files, node);
}

void PasteClipboardFiles(ExplorerState& state, MainWindowView& view) {
    std::vector<std::string> files;
    if (Lib::GetClipboardFiles(view.WindowHandle(), &files)) HandleDragPaste(state, view, &files, nullptr);
    else ui::CurrentHandler().Beep();
}

namespace {

// The wizard on the target project with the dragged one named as its source, neither of its
// modes set; the current project is the selected one again afterwards.
void DropProject(ExplorerState& state, MainWindowView& view, const TreeNode* node) {
    ProjRec dragged;
    const TreeNode* from = state.tree.selected;
    const TreeNode* onto = node;
    ProjRec target;
    // The order matters: GetProjectNode moves onto up to its project before the keys are compared,
    // so dropping a project on one of its own sub nodes also counts as dropping it on itself and
    // beeps.
    if (from == nullptr || GetNodeLevel(*from) != 1 || GetProjectNode(target, onto, -1) != 1 ||
        win::EqualNoCase(from->key, onto->key)) {
        ui::CurrentHandler().Beep();
        return;
    }
    GetProjectNode(dragged, from, 1);
    // A copy, since SetCurProj replaces the current project for as long as the wizard runs.
    const ProjRec before = Projects::CurProj();
    SetCurProj(*onto);
    // The source is set before the wizard is created, so it is in place from the form's
    // construction on.
    Projects::gDropSourceName() = dragged.Name;
    Projects::gDropSourceType() = dragged.PType;
    const std::unique_ptr<ProjectForms::AddForm> wizard = ProjectForms::NewAdd();
    ui::ShowModal(*wizard);
    Projects::gDropSourceName().clear();
    // Put back before the refresh, which therefore runs with the original project current.
    Projects::CurProj() = before;
    if (wizard->OK) mnuViewRefresh_Click(state, view);
}

}  // namespace

void tvProjects_DragDrop(ExplorerState& state, MainWindowView& view, const std::string& source) {
    TraceScope trace(3, "frmMain:Sub tvProjects_DragDrop");
    ProjRec& target = Projects::TargetProj();
    const TreeNode* node = state.tree.dropHighlight;
    if (node != nullptr && source == kTreeDragSource) {
        // Cleared before the wizard opens; the local node pointer keeps the drop target.
        state.tree.dropHighlight = nullptr;
        DropProject(state, view, node);
    } else if (node != nullptr && source == kListDragSource) {
        const int targetLevel = GetProjectNode(target, node, -1);
        int selectedLevel = state.tree.selected == nullptr ? -1 : GetNodeLevel(*state.tree.selected);
        // The rows under "Found Files" may be dragged like those of a project node, so its level 2
        // is treated as 1.
        if (selectedLevel == 2 && state.tree.selected->text == "Found Files") selectedLevel = 1;
        if (selectedLevel == 1 && targetLevel == 1) {
            SortCollection sections;
            std::vector<std::string> others;
            for (const ListRow& row : state.list.rows) {
                if (!row.selected) continue;
                // The tag is added only when the text has no dot: LETTER with the tag .tpl becomes
                // LETTER.tpl, while REPORT.rpt stays as it is.
                if (row.tag == ".sec") sections.Add(row.text, 0);
                else others.push_back(row.text.find('.') == std::string::npos ? row.text + row.tag : row.text);
            }
            std::int16_t copied = 0;
            if (sections.Count() > 0) copied = FileIO::MergeSections(Projects::CurProj(), target, sections, "");
            // As in CopyTaken, a negative result from the sections keeps the other files from
            // being copied.
            if (!others.empty() && copied >= 0) FileIO::MergeOtherDocs(Projects::CurProj(), target, others, "");
        } else {
            ui::CurrentHandler().Beep();
        }
    }
    target.Name.clear();
    state.tree.dropHighlight = nullptr;
}

void tvProjects_KeyPress(ExplorerState& state, MainWindowView& view, std::int16_t keyAscii) {
    TraceScope trace(3, "frmMain:Sub tvProjects_KeyPress");
    DebugTrace::TraceMsg(3, "KeyAscii = " + std::to_string(keyAscii), DebugTrace::DATA);
    if (keyAscii == kCtrlV) PasteClipboardFiles(state, view);
}

void tvProjects_KeyUp(ExplorerState& state, MainWindowView& view, std::int16_t keyCode, std::int16_t shift) {
    TraceScope trace(3, "frmMain:Sub tvProjects_KeyUp");
    if (keyCode != kDelete) {
        Form_KeyUp(state, view, keyCode, shift);
        return;
    }
    // Delete with any modifier is swallowed, neither deleting nor passed on to the window.
    if (shift != 0) return;
    const TreeNode* node = state.tree.selected;
    const int level = node == nullptr ? -1 : GetNodeLevel(*node);
    // Without a selection the level is -1, which beeps like levels 0 and 2. A level 3 node outside
    // "PDF Files" is ignored without a beep.
    if (level == 1) CheckAndDeleteProj(state, view);
    else if (level == 3 && node->parent->text == "PDF Files") mnuProjectsRightPDFDelSub_Click(state, view);
    else if (level != 3) ui::CurrentHandler().Beep();
}

}  // namespace MainWindow
