#include "explorer/sections/forms/SectionFormsQt.h"

#include "explorer/sections/SectionForms.h"
#include "explorer/sections/forms/frmRename.h"
#include "explorer/sections/forms/frmSecProps.h"

namespace SectionFormsQt {

void RegisterSectionForms() {
    SectionForms::RegisterMakers({
        .frmRename = [] { return std::make_unique<frmRename>(); },
        .frmSecProps = [] { return std::make_unique<frmSecProps>(); },
    });
}

}  // namespace SectionFormsQt
