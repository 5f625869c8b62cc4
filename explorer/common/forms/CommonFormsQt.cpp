#include "explorer/common/forms/CommonFormsQt.h"

#include "explorer/base/CommonForms.h"
#include "explorer/common/forms/dlgConfirmOverwrite.h"
#include "explorer/common/forms/frmHitSections.h"
#include "explorer/common/forms/frmInput.h"
#include "explorer/common/forms/frmOkAll.h"
#include "explorer/common/forms/frmWarning.h"

namespace CommonFormsQt {

void RegisterCommonForms() {
    CommonForms::RegisterMakers({
        .frmWarning = [] { return std::make_unique<frmWarning>(); },
        .frmOkAll = [] { return std::make_unique<frmOkAll>(); },
        .frmInput = [] { return std::make_unique<frmInput>(); },
        .dlgConfirmOverwrite = [] { return std::make_unique<dlgConfirmOverwrite>(); },
        .frmHitSections = [] { return std::make_unique<frmHitSections>(); },
    });
}

}  // namespace CommonFormsQt
