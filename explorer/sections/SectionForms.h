#pragma once
// The section operations' dialogs as the headless code sees them: the members a caller
// sets and reads, and a maker per dialog that the forms library registers at start.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace SectionForms {

// frmRename: a new number for sSection, with the three options.
class RenameForm : public ui::ModalForm {
public:
    std::string sSection;
    std::string sNewSection;
    bool OK = false;
    bool chgHdr = false;
    bool chgScn = false;
    bool chgTxt = false;
    bool bPrompted = false;
    // Form_Load, once sSection is set.
    virtual void Load() = 0;
};

// frmSecProps: the current project's sections, DefSection shown first (empty: the first).
class SecPropsForm : public ui::ModalForm {
public:
    std::string DefSection;
};

struct Makers {
    std::function<std::unique_ptr<RenameForm>()> frmRename;
    std::function<std::unique_ptr<SecPropsForm>()> frmSecProps;
};

// Installs the makers (the forms library does it at program start); answers the ones they
// replace, so a caller can put them back.
Makers RegisterMakers(Makers makers);

// A fresh form; vb::Error 429 when no maker is registered.
std::unique_ptr<RenameForm> NewRename();
std::unique_ptr<SecPropsForm> NewSecProps();

}  // namespace SectionForms
