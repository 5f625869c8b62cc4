#pragma once
// A masked input box for a secret: the answer is never shown, logged or kept by the layer.
#include <optional>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace ui {

// The input box's type bit that masks what is typed.
constexpr win::UINT kMaskedInput = 0x1;

// The text entered in a masked input box, or nothing when cancelled.
std::optional<std::string> PasswordBox(std::string_view prompt, std::string_view title);

}  // namespace ui
