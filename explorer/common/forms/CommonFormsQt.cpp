#include "explorer/common/forms/CommonFormsQt.h"

#include <QApplication>
#include <QCursor>

#include "explorer/common/CommonForms.h"
#include "explorer/common/Screen.h"
#include "explorer/common/forms/dlgConfirmOverwrite.h"
#include "explorer/common/forms/frmHitSections.h"
#include "explorer/common/forms/frmInput.h"
#include "explorer/common/forms/frmOkAll.h"
#include "explorer/common/forms/frmWarning.h"

namespace CommonFormsQt {

namespace {

// One override cursor stands for the screen's pointer; the default pointer has none.
void ShowPointer(int pointer) {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    if (pointer == Screen::vbHourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (pointer == Screen::vbArrowHourglass) QApplication::setOverrideCursor(Qt::BusyCursor);
}

}  // namespace

void RegisterCommonForms() {
    CommonForms::RegisterMakers({
        .frmWarning = [] { return std::make_unique<frmWarning>(); },
        .frmOkAll = [] { return std::make_unique<frmOkAll>(); },
        .frmInput = [] { return std::make_unique<frmInput>(); },
        .dlgConfirmOverwrite = [] { return std::make_unique<dlgConfirmOverwrite>(); },
        .frmHitSections = [] { return std::make_unique<frmHitSections>(); },
    });
    Screen::SetPointerDisplay(&ShowPointer);
}

}  // namespace CommonFormsQt
