#pragma once
// Script steps for a form that is shown without waiting: such a form is worked from its
// script line once it shows, as a modal form is when ShowModal runs it.
#include <optional>
#include <string>

namespace ui {

// The steps of a "form <FormName>:" line when it is the next unread line of the script in
// force (logged as the form's prompt); nothing otherwise.
std::optional<std::string> TakeModelessFormSteps(const std::string& formName, const std::string& title);

}  // namespace ui
