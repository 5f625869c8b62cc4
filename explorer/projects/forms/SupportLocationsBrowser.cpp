#include "explorer/projects/forms/SupportLocationsBrowser.h"

#include "explorer/common/forms/frmDirBrowse.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"

namespace ProjectsForms {

namespace {

// Loads the browser as the request says, with the file list empty and disabled, and
// shows it modally; the chosen folder on OK.
std::optional<std::string> Browse(const Lib::DirBrowseRequest& request) {
    frmDirBrowse form;
    form.setWindowTitle(ui::toQt(request.caption));
    form.ShowHiddenFolders_b_G = request.ShowHiddenFolders_b_G;
    form.dirErrChk = request.dirErrChk;
    form.driveErrChk = request.driveErrChk;
    form.sForcePath = request.sForcePath;
    form.HelpID = request.helpID;
    form.bDoNotCreate = request.bDoNotCreate;
    form.txtPath->setEnabled(request.pathBoxEnabled);
    form.File1->setEnabled(true);
    form.File1->SetPattern(".");
    form.File1->setEnabled(false);
    if (!request.dirListPath.empty()) form.Dir1->SetPath(request.dirListPath);
    ui::ShowModal(form);
    if (!form.OK) return std::nullopt;
    return form.path;
}

}  // namespace

void InstallDirBrowser() {
    Lib::SetDirBrowser(&Browse);
}

}  // namespace ProjectsForms
