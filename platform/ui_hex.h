#pragma once
// A number as the prompts show it in hexadecimal: "0x" and upper-case digits.
#include <cstdio>
#include <string>

#include "platform/win_types.h"

namespace ui {

inline std::string Hex(win::DWORD value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(value));
    return buf;
}

}  // namespace ui
