/*
 * Stores the results of a search or a revision run twice, in the current project and in its list
 * entry, and shows them as a tree node. The Keep functions share KeepInRecord, which picks the job
 * or the connected master to update.
 */
#include "explorer/mainwindow/ProjectHits.h"

#include "explorer/base/MainWindowSettings.h"
#include "explorer/mainwindow/ProjectCommands.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"

namespace MainWindow {

namespace {

// The current project's own record: its job entry or its connected master, when the name
// finds one of the project's kind.
void KeepInRecord(const std::function<void(ProjRec&)>& job, const std::function<void(ConnectedMaster&)>& master) {
    const ProjRec& proj = Projects::CurProj();
    const bool isJob = proj.PType == Projects::kJob;
    std::int32_t pType = 0;
    std::string workFolder, projPath;
    const std::int32_t index = Lib::ProjNameInUse(proj.Name, !isJob, pType, workFolder, projPath);
    // The index is valid only for the list of the kind found. A name that is not found, or that
    // belongs to the other kind, is skipped, so no foreign entry is overwritten.
    if (index <= 0 || pType != proj.PType) return;
    if (isJob) job(Projects::gJobs().at(static_cast<std::size_t>(index)));
    else master(*Projects::gCnMasters()->Item(index));
}

}  // namespace

void KeepFoundFiles(const SortCollectionRef& files, const std::string& lastFound) {
    ProjRec& proj = Projects::CurProj();
    proj.FoundFiles = files;
    proj.LastFound = lastFound;
    KeepInRecord(
        [&](ProjRec& job) {
            job.FoundFiles = files;
            job.LastFound = lastFound;
        },
        [&](ConnectedMaster& master) {
            master.FoundFiles(files);
            master.LastFound(lastFound);
        });
}

void KeepRevisedFiles(const SortCollectionRef& files) {
    Projects::CurProj().RevisedFiles = files;
    KeepInRecord([&](ProjRec& job) { job.RevisedFiles = files; },
                 [&](ConnectedMaster& master) { master.RevisedFiles(files); });
}

void ShowHitsNode(ExplorerState& state, MainWindowView& view, const std::string& text) {
    // A node that is found has also been clicked, so nothing is left to do. On failure the
    // selection is unchanged, and the climb below starts from it.
    if (state.iProjectView != 1 && SetToSubNode(state, view, text, true)) return;
    TreeNode* project = state.tree.selected;
    if (project == nullptr) return;
    while (project->parent != nullptr && project->Level() > 1) project = project->parent;
    const ProjRec& proj = Projects::CurProj();
    const IconColors& colors = Settings().colors;
    const std::int16_t image = proj.PType == Projects::kJob ? colors.JobFolders : colors.MasterFolders;
    // Uses the folder picture and, for the selected state, the index after it, as connecting a
    // master does.
    TreeNode& node = state.tree.Add(project, "", text, Lib::GetSectionsDir(proj, false), image,
                                    static_cast<std::int16_t>(image + 1));
    node.expanded = true;
    state.tree.selected = &node;
    tvProjects_NodeClick(state, view, node);
}

}  // namespace MainWindow
