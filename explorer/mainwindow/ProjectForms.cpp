/*
 * Holds one set of dialog makers for the whole program; RegisterMakers replaces the set as a
 * whole, and the New functions hand their maker to MainWindowForms::Make.
 */
#include "explorer/mainwindow/ProjectForms.h"

#include "explorer/mainwindow/MainWindowForms.h"

namespace ProjectForms {

namespace {

// Built on first use, so registration does not depend on static initialisation order.
Makers& Registered() {
    static Makers makers;
    return makers;
}

}  // namespace

void RegisterMakers(Makers makers) { Registered() = std::move(makers); }

std::unique_ptr<ProjPropsForm> NewProjProps() { return MainWindowForms::Make(Registered().frmProjProps); }
std::unique_ptr<AddForm> NewAdd() { return MainWindowForms::Make(Registered().frmAdd); }
std::unique_ptr<DuplicateForm> NewDuplicate() { return MainWindowForms::Make(Registered().frmDuplicate); }
std::unique_ptr<AboutForm> NewAbout() { return MainWindowForms::Make(Registered().frmAbout); }

}  // namespace ProjectForms
