/*
 * Binds each shared dialog's name to a maker, a lambda that builds a new form and hands its
 * ownership over as a unique_ptr.
 */
#include "explorer/common/forms/CommonFormsQt.h"

#include "explorer/base/CommonForms.h"
#include "explorer/common/forms/dlgConfirmOverwrite.h"
#include "explorer/common/forms/frmHitSections.h"
#include "explorer/common/forms/frmInput.h"
#include "explorer/common/forms/frmOkAll.h"
#include "explorer/common/forms/frmWarning.h"
#include "platform/qt/qt_form_catalog.h"

namespace CommonFormsQt {

void RegisterCommonForms() {
    // The designated initialisers must stay in the order the members are declared. The lambdas
    // capture nothing, so they remain usable after this function returns.
    CommonForms::RegisterMakers({
        .frmWarning = ui::Cataloged("frmWarning", [] { return std::make_unique<frmWarning>(); }),
        .frmOkAll = ui::Cataloged("frmOkAll", [] { return std::make_unique<frmOkAll>(); }),
        .frmInput = ui::Cataloged("frmInput", [] { return std::make_unique<frmInput>(); }),
        .dlgConfirmOverwrite =
            ui::Cataloged("dlgConfirmOverwrite", [] { return std::make_unique<dlgConfirmOverwrite>(); }),
        .frmHitSections = ui::Cataloged("frmHitSections", [] { return std::make_unique<frmHitSections>(); }),
    });
}

}  // namespace CommonFormsQt
