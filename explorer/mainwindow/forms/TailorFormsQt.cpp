#include "explorer/mainwindow/forms/TailorFormsQt.h"

#include <memory>
#include <utility>

#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/tailoring/forms/frmTailorProject.h"

namespace MainWindowForms {

void RegisterTailorForms() {
    Makers makers = RegisterMakers({});
    makers.frmTailorProject = [] { return std::make_unique<TailoringForms::frmTailorProject>(); };
    RegisterMakers(std::move(makers));
}

}  // namespace MainWindowForms
