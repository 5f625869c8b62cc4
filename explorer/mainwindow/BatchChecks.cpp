/*
 * Guards that decide whether a command may go ahead and on which sections. A refusal is shown to
 * the user here and reaches the caller as a null collection, so callers need no message of their
 * own.
 */
#include "explorer/mainwindow/BatchChecks.h"

#include <memory>

#include "explorer/base/StartupGlobals.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/projects/CnMasters.h"
#include "platform/ui.h"

namespace MainWindow {

namespace {
constexpr std::int16_t kReadOnlyMaster = 4;
}  // namespace

bool WritableProject(const ProjRec& proj) {
    if (proj.Name.empty()) return false;
    // A job passes without the attribute lookup, which is made for other project types only.
    return proj.PType == Projects::kJob || !Lib::CMasterHasAttribute(proj.Name, kReadOnlyMaster);
}

void Refuse(const std::string& text) {
    ui::CurrentHandler().Beep();
    ui::ShowMessage(text, Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
}

SortCollectionRef GatherSections(const ExplorerState& state, bool all, const std::string& noneText) {
    auto sorted = std::make_shared<SortCollection>();
    std::string folder;
    GetSelections(state, nullptr, sorted.get(), nullptr, folder, all);
    if (sorted->Count() > 0) return sorted;
    Refuse(noneText);
    return nullptr;
}

SortCollectionRef WritableSections(const ExplorerState& state, bool all, const std::string& refusal,
                                   const std::string& noneText) {
    // The project is tested first, so the user sees at most one refusal.
    if (WritableProject(Projects::CurProj())) return GatherSections(state, all, noneText);
    Refuse(refusal);
    return nullptr;
}

}  // namespace MainWindow
