// Every form the makers register carries its name, and each of its controls the name the
// code knows it by, so that scripted steps reach them; a label with a mnemonic leads to a
// control.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "explorer/base/CommonForms.h"
#include "explorer/common/tests/form_names_check.h"
#include "explorer/common/tests/forms_fixture.h"

namespace {

using formstest::ExpectNamed;

class FormNames : public formstest::FormsTest {};

TEST_F(FormNames, EveryRegisteredFormNamesItsControls) {
    const std::vector<std::function<std::unique_ptr<ui::ModalForm>()>> makers = {
        [] { return CommonForms::NewWarning(); }, [] { return CommonForms::NewOkAll(); },
        [] { return CommonForms::NewInput(); }, [] { return CommonForms::NewConfirmOverwrite(); },
        [] { return CommonForms::NewHitSections(); }};
    for (const auto& make : makers) ExpectNamed(*make());
}

}  // namespace
