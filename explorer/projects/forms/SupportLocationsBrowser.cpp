#include "explorer/projects/forms/SupportLocationsBrowser.h"

#include "explorer/common/forms/frmDirBrowse.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/volumes.h"

namespace ProjectsForms {

namespace {

// The drive list set as the browser loads: a drive that the map lacks or that is not ready
// cannot be selected, and the browser keeps its own.
void SelectDrive(frmDirBrowse& form, const std::string& drive) {
    char label[256];
    if (drive.empty() || !win::GetVolumeInformation((drive.substr(0, 1) + ":\\").c_str(), label, sizeof label, nullptr,
                                                    nullptr, nullptr, nullptr, 0))
        return;
    try {
        form.Drive1->SetDrive(drive);
    } catch (const vb::Error&) {
    }
}

// Loads the browser as the request says and shows it modally; the chosen folder on OK.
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
    form.File1->SetPattern(request.filePattern);
    form.File1->setEnabled(request.fileListEnabled);
    form.btnHelp->setVisible(request.helpVisible);
    SelectDrive(form, request.drive);
    if (!request.dirListPath.empty()) form.Dir1->SetPath(request.dirListPath);
    if (request.beforeShow) request.beforeShow(form.Drive1->Drive());
    ui::ShowModal(form);
    if (!form.OK) return std::nullopt;
    if (request.fileListEnabled && request.fileChosen) request.fileChosen(form.File1->FileName());
    return form.path;
}

}  // namespace

void InstallDirBrowser() { Lib::SetDirBrowser(&Browse); }

}  // namespace ProjectsForms
