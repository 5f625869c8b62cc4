#pragma once
// The forms a user can open, each by its name with an opener that makes it through its
// registered maker and shows it as its command does, so that a walk over every form
// (typing into each box, fitting each caption) finds a form from its registration alone.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui.h"

namespace ui {

struct CatalogedForm {
    std::string name;
    std::function<void()> open;
};

// Adds the form, or replaces the opener of a form of that name.
void CatalogForm(const std::string& name, std::function<void()> open);
const std::vector<CatalogedForm>& FormCatalog();

// Shows a made form as its command does: through its own Show where its interface has
// one, else modally through the UI seam.
template <class Form>
void OpenMadeForm(Form& form) {
    if constexpr (requires { form.Show(); }) form.Show();
    else if constexpr (std::is_base_of_v<ModalForm, Form>) ShowModal(form);
}

// A registered maker, cataloged under the name and handed back unchanged, so that
// registering a form catalogs it.
template <class Maker>
Maker Cataloged(const std::string& name, Maker make) {
    CatalogForm(name, [make] {
        auto form = make();
        if (form) OpenMadeForm(*form);
    });
    return make;
}

}  // namespace ui
