// The section dialogs carry their names and those of their controls, so that scripted steps
// reach them; a label with a mnemonic leads to its control.
#include <gtest/gtest.h>

#include "explorer/common/tests/form_names_check.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/sections/SectionForms.h"
#include "explorer/sections/forms/SectionFormsQt.h"
#include "explorer/sections/forms/frmDuplicate.h"
#include "explorer/sections/forms/frmOutline.h"

namespace {

using formstest::ExpectNamed;

class SectionFormNames : public formstest::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        SectionFormsQt::RegisterSectionForms();
    }
    void TearDown() override {
        SectionForms::RegisterMakers({});
        FormsTest::TearDown();
    }
};

TEST_F(SectionFormNames, EverySectionFormNamesItsControls) {
    ExpectNamed(*SectionForms::NewRename());
    ExpectNamed(*SectionForms::NewSecProps());
    frmDuplicate duplicate;
    ExpectNamed(duplicate);
    frmOutline outline;
    ExpectNamed(outline);
}

}  // namespace
