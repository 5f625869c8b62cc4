#include "explorer/mainwindow/forms/ProjectFormsQt.h"

#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/forms/frmAbout.h"
#include "explorer/sections/forms/frmDuplicate.h"

namespace ProjectFormsQt {

namespace {

// The duplicate dialog of the section operations, loaded for one showing.
class DuplicateDialog : public ProjectForms::DuplicateForm {
public:
    int RunModal() override {
        frmDuplicate dialog;
        dialog.Form_Load();
        const int result = dialog.exec();
        OK = dialog.OK;
        return result;
    }
};

}  // namespace

void RegisterProjectForms() {
    ProjectForms::RegisterMakers({
        .frmDuplicate = [] { return std::make_unique<DuplicateDialog>(); },
        .frmAbout = [] { return std::make_unique<frmAbout>(); },
    });
}

}  // namespace ProjectFormsQt
