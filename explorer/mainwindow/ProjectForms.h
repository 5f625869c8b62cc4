#pragma once
// The dialogs the project commands open, as headless code sees them: each form's public
// members and one maker per form. A form whose part of the system registers no maker yet
// is a stand-in shown under the form's name, which the running program answers with one
// box and Cancel.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace ProjectForms {

// frmProjProps: creates a project (Mode 0, of type PType) or edits the current one.
class ProjPropsForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmProjProps"; }
    std::string FormTitle() const override { return "Project Properties"; }
    std::int16_t Mode = 0;
    std::int32_t PType = 0;
    // True after it saved (Cancel reports bOverrideOK here).
    bool OK = false;
    // True when working directories or connected masters were changed from inside it.
    bool bOverrideOK = false;
};

// frmAdd: the wizard that adds sections (AddingSections) or documents (AddingOthDocs) to
// TargetProj.
class AddForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmAdd"; }
    std::string FormTitle() const override { return "Add Sections"; }
    bool AddingSections = false;
    bool AddingOthDocs = false;
    bool OK = false;
};

// frmDuplicate: duplicates SourceProj into the TargetProj it gathers; OK once it did.
class DuplicateForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmDuplicate"; }
    std::string FormTitle() const override { return "Duplicate Project: Name"; }
    bool OK = false;
};

// frmAbout: the About box; it closes itself.
class AboutForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmAbout"; }
    std::string FormTitle() const override { return "About Quillmark"; }
};

struct Makers {
    std::function<std::unique_ptr<ProjPropsForm>()> frmProjProps;
    std::function<std::unique_ptr<AddForm>()> frmAdd;
    std::function<std::unique_ptr<DuplicateForm>()> frmDuplicate;
    std::function<std::unique_ptr<AboutForm>()> frmAbout;
};

// Installs the makers; a maker left empty gives the stand-in.
void RegisterMakers(Makers makers);

std::unique_ptr<ProjPropsForm> NewProjProps();
std::unique_ptr<AddForm> NewAdd();
std::unique_ptr<DuplicateForm> NewDuplicate();
std::unique_ptr<AboutForm> NewAbout();

}  // namespace ProjectForms
