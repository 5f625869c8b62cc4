#pragma once
// The toggle keys beyond Caps Lock (platform/window.h) whose state GetKeyState reports.
namespace win {

constexpr int VK_NUMLOCK = 0x90;

}  // namespace win
