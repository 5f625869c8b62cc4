/*
 * Hands the Qt classes of the two section dialogs to the makers' store; each lambda builds a new
 * form per call, and makers registered earlier are replaced and dropped.
 */
#include "explorer/sections/forms/SectionFormsQt.h"

#include "explorer/sections/SectionForms.h"
#include "explorer/sections/forms/frmRename.h"
#include "explorer/sections/forms/frmSecProps.h"
#include "platform/qt/qt_form_catalog.h"

namespace SectionFormsQt {

void RegisterSectionForms() {
    SectionForms::RegisterMakers({
        .frmRename = ui::Cataloged("frmRename", [] { return std::make_unique<frmRename>(); }),
        .frmSecProps = ui::Cataloged("frmSecProps", [] { return std::make_unique<frmSecProps>(); }),
    });
}

}  // namespace SectionFormsQt
