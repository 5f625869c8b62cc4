/*
 * Raises an input prompt marked with kMaskedInput through the handler in force and returns its
 * answer or cancel unchanged.
 */
#include "platform/ui_password.h"

#include "platform/ui.h"

namespace ui {

std::optional<std::string> PasswordBox(std::string_view prompt, std::string_view title) {
    const Prompt p{
        .kind = PromptKind::InputBox, .title = std::string(title), .text = std::string(prompt), .type = kMaskedInput};
    return HandlerInForce()->InputBox(p);
}

}  // namespace ui
