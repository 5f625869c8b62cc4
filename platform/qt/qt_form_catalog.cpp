/*
 * Keeps one shared list of forms, in order of first registration.
 */
#include "platform/qt/qt_form_catalog.h"

namespace ui {

namespace {

std::vector<CatalogedForm>& Catalog() {
    // Built on first call, so registrations during static initialization find it ready.
    static std::vector<CatalogedForm> forms;
    return forms;
}

}  // namespace

void CatalogForm(const std::string& name, std::function<void()> open) {
    for (CatalogedForm& form : Catalog())
        if (form.name == name) {
            form.open = std::move(open);
            return;
        }
    Catalog().push_back({name, std::move(open)});
}

// The live list: cataloging a new name can invalidate a caller's iterators.
const std::vector<CatalogedForm>& FormCatalog() { return Catalog(); }

}  // namespace ui
