#include "explorer/sections/forms/SectionFormsQt.h"

#include "explorer/sections/SectionForms.h"
#include "explorer/sections/forms/frmRename.h"

namespace SectionFormsQt {

void RegisterSectionForms() {
    SectionForms::RegisterMakers({
        .frmRename = [] { return std::make_unique<frmRename>(); },
    });
}

}  // namespace SectionFormsQt
