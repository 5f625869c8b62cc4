#pragma once
// The keys the file list and the project tree handle themselves: Ctrl+V as its typed
// character code and Delete as its key code.
#include <cstdint>

namespace MainWindow {

inline constexpr std::int16_t kCtrlV = 22;
inline constexpr std::int16_t kDelete = 46;

}  // namespace MainWindow
