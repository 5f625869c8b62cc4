#pragma once
// "OK" or "OK to All" for one of a series of conflicts (frmOkAll).
#include <cstdint>
#include <string>

namespace Tools {

// Shows the message in frmOkAll; 1 after "OK", 2 after "OK to All", 0 when the box was
// closed by its frame. The number is not looked at.
std::int16_t OkAll(const std::string& message, std::int32_t number);

}  // namespace Tools
