#include "explorer/mainwindow/forms/ProjectFormsQt.h"

#include <optional>

#include "explorer/addsections/SectionTemplate.h"
#include "explorer/addsections/forms/frmAdd.h"
#include "explorer/addsections/forms/frmTemplates.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/ToolsForms.h"
#include "explorer/mainwindow/forms/frmAbout.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/properties/forms/frmCalendar.h"
#include "explorer/properties/forms/frmProjProps.h"
#include "explorer/sections/forms/frmDuplicate.h"
#include "explorer/support/forms/frmMail.h"
#include "explorer/support/forms/frmSWChange.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"

namespace ProjectFormsQt {

namespace {

// The duplicate dialog of the section operations, loaded for one showing; the window
// itself, so that a script works its controls.
class DuplicateDialog : public frmDuplicate, public ProjectForms::DuplicateForm {
public:
    std::string FormName() const override { return frmDuplicate::FormName(); }
    std::string FormTitle() const override { return frmDuplicate::FormTitle(); }
    int RunModal() override {
        Form_Load();
        const int result = exec();
        ProjectForms::DuplicateForm::OK = frmDuplicate::OK;
        return result;
    }
};

// The properties dialog, its working-directory, master and option dialogs those of the
// main window. The members of the opener are handed in before the load and back after it.
class ProjPropsDialog : public frmProjProps, public ProjectForms::ProjPropsForm {
public:
    ProjPropsDialog() {
        calls.workDirs = [] {
            auto form = MainWindowForms::NewWorkDirs();
            ui::ShowModal(*form);
            return form->OK;
        };
        calls.connMasters = [](std::string&) {
            auto form = MainWindowForms::NewConnMasters();
            ui::ShowModal(*form);
            return form->OK;
        };
        calls.options = [] {
            auto form = MainWindowForms::NewOptions();
            form->ShowSpecifiersPage();
            ui::ShowModal(*form);
        };
    }
    std::string FormName() const override { return "frmProjProps"; }
    std::string FormTitle() const override { return "Project Properties"; }
    int RunModal() override {
        Properties::ProjProps::Mode = ProjectForms::ProjPropsForm::Mode;
        Properties::ProjProps::PType = ProjectForms::ProjPropsForm::PType;
        Load();
        visible = true;
        const int result = exec();
        ProjectForms::ProjPropsForm::OK = Properties::ProjProps::OK;
        ProjectForms::ProjPropsForm::bOverrideOK = Properties::ProjProps::bOverrideOK;
        return result;
    }
};

// The add-sections wizard, its find-more dialogs and template manager those of the main
// window; the opener's mode goes in before the load and OK comes back after it.
class AddDialog : public frmAdd, public ProjectForms::AddForm {
public:
    AddDialog() {
        calls.connMasters = [] {
            auto form = MainWindowForms::NewConnMasters();
            ui::ShowModal(*form);
            return form->OK;
        };
        calls.workDirs = [] {
            auto form = MainWindowForms::NewWorkDirs();
            ui::ShowModal(*form);
            return form->OK;
        };
        calls.templates = [](int kind) {
            auto form = MainWindowForms::NewTemplates();
            form->TempType = static_cast<std::int16_t>(kind);
            ui::ShowModal(*form);
        };
    }
    std::string FormName() const override { return "frmAdd"; }
    std::string FormTitle() const override { return "Add Sections"; }
    int RunModal() override {
        frmAdd::AddingSections = ProjectForms::AddForm::AddingSections;
        frmAdd::AddingOthDocs = ProjectForms::AddForm::AddingOthDocs;
        Form_Load();
        const int result = exec();
        ProjectForms::AddForm::OK = frmAdd::OK;
        return result;
    }
};

// The template manager of the kind its opener sets.
class TemplatesDialog : public frmTemplates, public MainWindowForms::TemplatesForm {
public:
    std::string FormTitle() const override { return ui::fromQt(windowTitle()); }
    int RunModal() override { return Manager(TempType); }
};

// The date picker of Tools > Calendar.
class ToolsCalendar : public frmCalendar, public MainWindowForms::CalendarForm {
public:
    int RunModal() override {
        SetValue(Value);
        return exec();
    }
};

}  // namespace

void RegisterProjectForms() {
    // All Tools makers at once: a later registration replaces the earlier.
    MainWindowForms::RegisterToolsMakers({
        .frmSWChange = ui::Cataloged("frmSWChange", [] { return std::make_unique<SupportForms::frmSWChange>(); }),
        .frmCalendar = ui::Cataloged("frmCalendar", [] { return std::make_unique<ToolsCalendar>(); }),
        .frmTemplates = ui::Cataloged("frmTemplates", [] { return std::make_unique<TemplatesDialog>(); }),
        .frmMail = ui::Cataloged("frmMail", [] { return std::make_unique<SupportForms::frmMail>(); }),
    });
    // The template manager cataloged as Tools > Section Templates opens it: on its kind.
    ui::CatalogForm("frmTemplates", [] {
        auto form = MainWindowForms::NewTemplates();
        form->TempType = AddSecs::kSectionTemplate;
        ui::ShowModal(*form);
    });
    // The mail dialog cataloged as Sections > E-mail opens it: made, loaded, then shown.
    ui::CatalogForm("frmMail", [] {
        auto form = MainWindowForms::NewMail();
        ui::ShowModal(*form);
    });
    ProjectForms::RegisterMakers({
        .frmProjProps = ui::Cataloged("frmProjProps", [] { return std::make_unique<ProjPropsDialog>(); }),
        .frmAdd = ui::Cataloged("frmAdd", [] { return std::make_unique<AddDialog>(); }),
        .frmDuplicate = ui::Cataloged("frmDuplicate",
                                      [] {
                                          // Shown through the opener's interface, as the command shows it.
                                          return std::unique_ptr<ProjectForms::DuplicateForm>(
                                              std::make_unique<DuplicateDialog>());
                                      }),
        .frmAbout = ui::Cataloged("frmAbout", [] { return std::make_unique<frmAbout>(); }),
    });
    // The properties dialog as New Job, New Master and Properties open it: New Job and
    // Properties hold the click guard over the load; Properties needs a current project.
    struct Opening {
        const char* name;
        std::int16_t mode;
        std::int32_t type;
        bool guarded;
    };
    static constexpr Opening kOpenings[] = {
        {"frmProjProps", 0, Projects::kJob, true},
        {"frmProjProps (master)", 0, Projects::kMaster, false},
        {"frmProjProps (properties)", 1, Projects::kJob, true},
    };
    for (const Opening& opening : kOpenings)
        ui::CatalogForm(opening.name, [opening] {
            if (opening.mode == 1 && Projects::CurProj().Name.empty()) return;
            std::optional<Print::IgnoreClicks> ignore;
            if (opening.guarded) ignore.emplace(Print::SharedClicks());
            ProjPropsDialog form;
            form.ProjectForms::ProjPropsForm::Mode = opening.mode;
            form.ProjectForms::ProjPropsForm::PType = opening.type;
            ui::ShowModal(form);
        });
}

}  // namespace ProjectFormsQt
